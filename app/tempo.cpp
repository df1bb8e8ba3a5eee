#include "app/tempo.h"

#include <cmath>

#include "app/helpers.h"
#include "app/state.h"
#include "app/times.h"
#include "platform/number.h"
#include "platform/text.h"

namespace app {

std::string tempo_text(float v, int limit, const std::string& suffix) {
    const AppState& s = state();
    std::string t;
    if (s.einheit_speed >= 3) {
        // Decimal minutes as minutes and seconds, like decimal hours as hours and minutes.
        t = std_min_text(v > 1 ? 60.0f / v : 60.0f);
    } else {
        t = format_dec(v, limit);
    }
    if (suffix != "-") t += s.einheit_speed_text + suffix;
    return t;
}

float std_min_parse(const std::string& text) {
    const size_t doppel = text.find(':');
    const float h = static_cast<float>(platform::Val(comma_to_point(text.substr(0, doppel))));
    if (doppel == std::string::npos || doppel + 1 >= text.size()) return h;
    const float m = static_cast<float>(platform::Val(text.substr(doppel + 1)));
    // The sign comes from the text, so that hours of 0 keep their minutes.
    const bool negativ = platform::LTrim(text).rfind('-', 0) == 0;
    const float betrag = std::fabs(h) + m / 60.0f;
    return negativ ? -betrag : betrag;
}

} // namespace app
