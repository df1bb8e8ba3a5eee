#pragma once
// Plane geometry on positions: distance of a point from a segment, crossing of two
// segments, the area of a polygon, and numbers with a fixed count of significant digits.
#include <cstdint>
#include <string>
#include <vector>

#include "geo/state.h"

namespace geo {

// Distance of p from the segment a-b in distance units (fast distance). Never throws.
float abstand_strecke(const pos_rec& a, const pos_rec& b, const pos_rec& p);

// Whether the segments p0-p1 and p2-p3 have a common point; each pair is (u, v) = (lat, lon).
// Never throws.
bool strecken_schnitt(const pos_rec& p0, const pos_rec& p1, const pos_rec& p2, const pos_rec& p3);

// Area of the polygon pts[0] .. pts[n] in square distance units with six significant digits,
// or "??? " when a point cannot be placed in the current format's plane.
std::string flaeche(const std::vector<pos_rec>& pts, int32_t n);

// v with the given count of significant digits (the locale's decimal separator).
std::string sig_format(double v, int16_t digits);

} // namespace geo
