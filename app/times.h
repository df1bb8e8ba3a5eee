#pragma once
// Times, dates and time zones of the program's time values (seconds since 1989-12-31 UTC).
#include <cstdint>
#include "platform/date.h"

namespace app {

// The local date and time of t (platform date type), by the list's time-zone rule.
platform::Date time_to_local(int32_t t);

} // namespace app
