#pragma once
// Speeds as the user reads and types them: a number in the speed unit, or with a pace unit
// (min/km, min/mi) minutes and seconds per distance unit; and numbers typed as "h:mm".
#include <string>

namespace app {

// Speed v (distance units of the speed unit per hour) as text: with a pace unit
// (state().einheit_speed 3 or more) the pace 60 / v (60 for v of 1 or less) as "mm:ss "
// with the seconds rounded first, so 5.995 minutes read "06:00 "; otherwise format_dec of v
// with limit. Unless suffix is "-", the speed unit's name and the suffix follow.
std::string tempo_text(float v, int limit, const std::string& suffix);

// A number that may be typed as hours and minutes: the part before the first ":" (a decimal
// comma allowed) is h; when text follows the ":", its number m adds m / 60 away from zero,
// the sign being that of the text's leading "-" (5:30 gives 5.5, -1:30 -1.5, 0:30 0.5,
// -0:30 -0.5, 1:30:15 1.5, "1:" 1); without ":" the number itself; no number gives 0.
float std_min_parse(const std::string& text);

} // namespace app
