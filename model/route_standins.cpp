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
    // The leg list keeps its observers (a window showing it); everything else starts anew.
    platform::ListView& lv = s.routen.W_Liste2;
    lv.Clear();
    lv.set_column_count(0);
    lv.set_sort_key(0);
    lv.set_label_edit(false);
    RoutenStandin& r = s.routen;
    r.W_Liste2_top = 420;
    r.W_Liste2_height = 3000;
    r.header_height = 300;
    r.row_height = 240;
    r.top_index = 1;
    r.repaints = 0;
    r.foot.clear();
    r.foot_back = 0x8000000F;
    r.nam.clear();
    r.next_enabled = {false, false};
    r.next_tooltip = {};
    r.Rahmen1.clear();
    r.vonbis = {};
    r.Pfeil = {LineControl{220, 420, 160, 360, false}, LineControl{220, 420, 160, 480, false}};
    r.speed_feld.clear();
    r.korr_feld.clear();
    r.anw.clear();
    r.speed_feld_fokus = r.korr_feld_fokus = r.anw_fokus = false;
    r.m_r_kop = r.m_w_entf = r.m_w_mark = r.m_w_kop = r.m_w_aus = r.m_w_rename = r.m_w_open = false;
    r.Farbe = 0;
    r.m_rlist.assign(1, MenuEntry{});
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

} // namespace model
