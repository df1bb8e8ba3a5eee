#pragma once
// Turns the current route into a track: one point per route point whose waypoint exists, at
// its position and altitude, with times from the legs' speeds (km/h), as a new last track
// that is appended to the tracks in memory or replaces them (the user decides).
namespace draw {

void route_in_track();

} // namespace draw
