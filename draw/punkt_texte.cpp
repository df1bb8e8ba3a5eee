#include "draw/punkt_texte.h"

#include <exception>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/point_values.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace draw {

namespace {

constexpr char tab = '\t';

// A comment of 20 characters or more in two lines, split at the blank nearest its middle
// (the lower side first) within six characters of either end; without such a blank the
// word at the middle is cut.
std::string kommentar_zeilen(const std::string& k) {
    const long n = static_cast<long>(k.size());
    if (n < 20) return k;
    long h = n / 2;
    // Positions count from 1, as the split rule reads.
    auto blank = [&](long pos) { return pos >= 1 && pos <= n && k[static_cast<size_t>(pos - 1)] == ' '; };
    for (long d = 0; d <= n / 2 - 6; ++d) {
        if (blank(h - d)) {
            h -= d;
            break;
        }
        if (blank(h + d)) {
            h += d;
            break;
        }
    }
    const size_t rest = static_cast<size_t>(blank(h) ? h : h - 1);
    return k.substr(0, static_cast<size_t>(h - 1)) + tab + k.substr(rest);
}

} // namespace

std::string wp_info_text(int32_t i, int16_t ziel) {
    const model::ModelState& m = model::state();
    if (i < 0 || i > m.wayp_max) return std::string();
    const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
    const app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
    const int16_t f = geo::state().posform;

    bool kommentar = st.zeigen_wk.value == 1 || (st.zeigen_wk.value == 2 && w.mode == 2);
    if (st.zeigen_wkd.value == 1 && ziel != 1) kommentar = false;
    const bool position = st.zeigen_wc.value == 1 && (ziel == 1 || st.zeigen_wkd.value == 0);
    // The comment with its altitude, only when it is shown.
    const std::string k = kommentar ? model::kom_hoehe_i(i) : std::string();

    std::string t;
    if (kommentar) t = kommentar_zeilen(k);

    if (position) {
        std::string zone, x, y;
        geo::pos_text(geo::pos_rec{w.lat, w.lon}, zone, x, y, 0, -1);
        if (!zone.empty()) x = zone + " " + x;
        const std::string& erste = f <= 2 ? y : x;
        const std::string& zweite = f <= 2 ? x : y;
        // With a position the comment shrinks to one line of 16 characters.
        if (kommentar)
            t = erste + " " + zweite + tab + k.substr(0, 16);
        else
            t = erste + tab + zweite;
    }

    // 0 and the list's "no time" value both mean that the waypoint has no time.
    if (st.zeigen_wd.value == 1 && w.time != 0 && w.time != model::time_none) {
        if (!t.empty()) {
            const size_t p = t.find(tab);
            const std::string vorn = p == std::string::npos ? t : t.substr(0, p);
            const std::string hinten = p == std::string::npos ? std::string() : t.substr(p + 1);
            t = vorn + " " + hinten + tab;
        }
        t += app::time_text(w.time, 0);
    }
    return t;
}

std::string zusatztext(int32_t i, bool einheit) {
    try {
        const app::AppState& a = app::state();
        const int32_t art = a.zeich_einst.zeich_st.tr_interv_z.chosen_item_data();
        if (art == zusatz_distanz_einheit || art == zusatz_hoehe_einheit || art == zusatz_tempo_einheit)
            einheit = true;
        track_kumuliert_sichern();
        const DrawState& d = state();
        if (i < 0 || i > d.trackp_max) return std::string();
        const trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        switch (art) {
        case zusatz_distanz:
        case zusatz_distanz_einheit: {
            std::string t = app::format_dec(p.cum_dist, 100);
            if (einheit) t += " " + a.einheit_dist_text;
            return t;
        }
        case zusatz_uhrzeit:
            return platform::FormatDate(app::time_to_local(p.time), "hh:mm");
        case zusatz_fahrzeit:
            return platform::Trim(app::duration_text(p.cum_moving, false));
        case zusatz_gesamtzeit:
            return platform::Trim(app::duration_text(p.cum_time, false));
        case zusatz_hoehe:
        case zusatz_hoehe_einheit: {
            if (p.alt == alt_none) return std::string();
            std::string t = platform::Format(p.alt / a.fakt_hoehe, "0 ");
            if (einheit) t += " " + a.einheit_hoehe_text;
            return t;
        }
        case zusatz_tempo:
        case zusatz_tempo_einheit: {
            std::string kind;
            const float v = trackp_wert(i, kind);
            // A speed taken over a window that reaches back to the track's start is no speed.
            const std::string anfang = app::res_txt(4775);
            if (!anfang.empty() && kind.find(anfang) != std::string::npos) return std::string();
            std::string t = a.einheit_speed >= 3 ? app::std_min_text(v) : app::format_dec(v, 20);
            if (einheit) t += " " + a.einheit_speed_text;
            return t;
        }
        case zusatz_puls:
            return p.pulse == pulse_none ? std::string() : std::to_string(p.pulse);
        default:
            return std::string();
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "zusatztext");
        return std::string();
    }
}

} // namespace draw
