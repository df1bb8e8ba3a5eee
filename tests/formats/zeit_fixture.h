#pragma once
// A time value (seconds since 1989-12-31 00:00 UTC) of a calendar date and time of day, for
// the tests of formats that write dates.
#include <cmath>
#include <cstdint>

#include "app/times.h"
#include "platform/date.h"

namespace formatstest {

inline int32_t zeit(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    const platform::Date t = platform::DateSerial(y, m, d) + platform::TimeSerial(h, mi, s);
    return static_cast<int32_t>(std::lround((t - app::zeit_basis) * 86400.0));
}

} // namespace formatstest
