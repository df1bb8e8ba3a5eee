#pragma once
// Distances, bearings and destination points on the sphere of radius 6378137 m, and the
// inverse trigonometric functions the position services use. Routines that relate two
// positions take the target first and the origin second; the bearing is the initial
// bearing at the origin toward the target, in degrees clockwise from north; distances are
// in the current distance unit (metres / app::state().fakt_dist).
#include <cstdint>
#include <string>

#include "geo/state.h"

namespace geo {

// The angle of the vector (x, y) in radians: the denominator comes first.
double atan2(double x, double y);
// Throw platform::Error for an argument beyond +-1.
double arcsin(double x);
float arccos(double& x);

// a plus the number in s, rounded, in 0 .. 359.
int16_t angle_add(int16_t a, const std::string& s);

// Exact great circle.
void dist_bear(const pos_rec& target, const pos_rec& origin, float& dist, float& bearing);
// A position as a point on the unit sphere (the terms of dist_bear's chord).
struct Kugelpunkt {
    double x = 0, y = 0, z = 0;
};
Kugelpunkt kugelpunkt(const pos_rec& p);
// dist_bear's distance alone, from the two positions' sphere points: the same number,
// without the bearing's cost.
float dist_kugel(const Kugelpunkt& target, const Kugelpunkt& origin);
// dist_bear with the bearing rounded to whole degrees (also the result).
int16_t dist_int(const pos_rec& target, const pos_rec& origin, float& dist, int16_t& bearing);
// Fast approximation for short distances (the longitude difference is not wrapped).
void dist_schnell(const pos_rec& target, const pos_rec& origin, float& dist, float& bearing);

// Destination point; errors are reported (" in dist_to_wgs"), `to` then keeps its value.
void dist_to_wgs(float dist, float bearing, const pos_rec& from, pos_rec& to);
// Short-distance form.
void dist_to_wgs_dir(float dist, float bearing, const pos_rec& from, pos_rec& to);

// The waypoint editor's placement by distance and bearing from its reference point: reads
// and writes the editor fields of state() (wp_dist, wp_bear, ... wp_lat_rel).
void get_dist();

} // namespace geo
