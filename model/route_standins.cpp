#include "model/route_standins.h"

#include "app/helpers.h"
#include "app/state.h"
#include "platform/number.h"

namespace model {

RouteStandins& route_standin() {
    static RouteStandins s;
    return s;
}

void reset_route_standins() {
    RouteStandins& s = route_standin();
    reset_routen_fenster();
    s.zeich_st = ZeichStRoutesStandin{};
    s.routen_zeichnen = nullptr;
}

std::string tempo_text(float v, int16_t limit, const std::string& suffix) {
    const app::AppState& s = app::state();
    std::string t;
    if (s.einheit_speed >= 3) {
        float p = v > 1 ? 60.0f / v : 60.0f;
        std::string m = platform::Format(static_cast<double>(platform::Fix(p)), "00");
        t = m + ":" + platform::Format((p - static_cast<float>(platform::Val(m))) * 60.0f, "00 ");
    } else {
        t = app::format_dec(v, limit);
    }
    if (suffix != "-") t += s.einheit_speed_text + suffix;
    return t;
}

float std_min_parse(const std::string& text) {
    const size_t doppel = text.find(':');
    const float h = static_cast<float>(platform::Val(app::comma_to_point(text.substr(0, doppel))));
    if (doppel == std::string::npos || doppel + 1 >= text.size()) return h;
    const float m = static_cast<float>(platform::Val(app::comma_to_point(text.substr(doppel + 1))));
    const float vorzeichen = h > 0 ? 1.0f : (h < 0 ? -1.0f : 0.0f);
    return h + vorzeichen * m / 60.0f;
}

} // namespace model
