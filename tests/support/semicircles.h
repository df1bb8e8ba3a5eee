#pragma once
// Degrees to the semicircles positions are kept in, rounded to the nearest, for building
// test data independently of the program's own conversions.
#include <cmath>
#include <cstdint>

namespace testsupport {

inline int32_t semi(double deg) { return static_cast<int32_t>(std::lround(deg / 180.0 * 2147483648.0)); }

} // namespace testsupport
