#pragma once
// A waypoint from the track: the current point, or the mean of the marked range with the
// number of separate visits of that place.
#include <cstdint>

#include "model/wayp_mittel.h"

namespace draw {

// The current track point as a waypoint proposal: its position, time and altitude.
model::Mittelwert trackp_als_wp(int32_t i);

// The mean of track points von .. bis: position (longitudes averaged across 180 degrees),
// the date of the last point with a time and the visits (a point with a time at least 1500 s
// after the last counted one starts another visit; the first pass counts) as the time
// -(86400 * day + visits), the mean altitude, and whether a point lies more than one
// distance unit from the first. False for an empty or reversed range.
bool track_mittelwert(int32_t von, int32_t bis, model::Mittelwert& r);

} // namespace draw
