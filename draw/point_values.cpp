#include "draw/point_values.h"

#include <algorithm>
#include <array>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "platform/number.h"
#include "platform/text.h"

namespace draw {

namespace {

// The window base in seconds for each step of the averaging setting.
constexpr std::array<int32_t, 6> fenster_basis = {1, 5, 10, 20, 60, 300};

geo::pos_rec pos(const trackp_rec& p) { return geo::pos_rec{p.lat, p.lon}; }

// Distance from a to b in the current distance unit.
float abstand(const trackp_rec& a, const trackp_rec& b) {
    float d = 0;
    int16_t kurs = 0;
    geo::dist_int(pos(b), pos(a), d, kurs);
    return d;
}

} // namespace

float trackp_wert(int32_t i, std::string& art) {
    const std::vector<trackp_rec>& t = state().trackp;
    const app::AppState& a = app::state();
    if (art.empty()) art = "G";
    const bool strecke = art == "S" || art == "K";
    int32_t w = fenster_basis[static_cast<size_t>(std::clamp<int16_t>(a.speed_mittel, 0, 5))];
    if (strecke && w == 1) w = 2;

    const trackp_rec& p = t.at(static_cast<size_t>(i));
    int32_t j = i;
    double laenge = 0; // metres of track from point j to point i
    while (j >= 0) {
        const trackp_rec& q = t[static_cast<size_t>(j)];
        if (app::has_time(q.time) && app::has_time(p.time) && q.time > p.time) return 0;
        if (q.trk_start != 0 || j == 0) {
            art = app::res_txt(4775);
            return 0;
        }
        if (strecke) {
            if (j < i) {
                laenge += static_cast<double>(abstand(q, t[static_cast<size_t>(j) + 1])) * a.fakt_dist;
                if (laenge >= 10.0 * w) break;
            }
        } else {
            if (!app::has_time(q.time)) {
                ++j;
                break;
            }
            if (static_cast<int64_t>(p.time) - q.time >= w) break;
        }
        --j;
    }
    if (j > i) j = i;
    const trackp_rec& anfang = t[static_cast<size_t>(j)];
    // Every point of a time window carries a time; point i itself may lack one (then j = i).
    const int64_t dauer = app::has_time(p.time) && app::has_time(anfang.time)
                              ? static_cast<int64_t>(p.time) - anfang.time
                              : 0;
    if (strecke ? laenge < 20.0 : dauer <= 0) {
        art.clear();
        return 0;
    }

    float wert = 0;
    if (art == "K") {
        float d = 0;
        int16_t kurs = 0;
        wert = geo::dist_int(pos(p), pos(anfang), d, kurs);
    } else if (art == "G") {
        double summe = 0;
        for (int32_t k = j; k < i; ++k)
            summe += abstand(t[static_cast<size_t>(k)], t[static_cast<size_t>(k) + 1]);
        wert = static_cast<float>(summe / static_cast<double>(dauer) * 3600.0 / a.fakt_speed * a.fakt_dist);
        if (a.einheit_speed >= 3) wert = wert > 1 ? 60.0f / wert : 60.0f;
    } else {
        double hoehe = 0; // metres climbed from point j to point i
        for (int32_t k = j; k < i; ++k) {
            const trackp_rec& von = t[static_cast<size_t>(k)];
            const trackp_rec& bis = t[static_cast<size_t>(k) + 1];
            if (von.alt == alt_none || bis.alt == alt_none) {
                art.clear();
                return 0;
            }
            hoehe += bis.alt - von.alt;
        }
        if (art == "V") wert = static_cast<float>(hoehe / static_cast<double>(dauer) * 60.0 / a.fakt_hoehe);
        else wert = laenge > 0 ? static_cast<float>(hoehe / laenge * 100.0) : 0.0f;
    }

    if (strecke) {
        const std::string l = platform::RTrim(app::format_dec(static_cast<float>(laenge / a.fakt_hoehe), 20));
        art = " " + app::res_txt(4770, l, a.einheit_hoehe_text);
    } else if (dauer < 60) {
        art = " " + app::res_txt(4770, static_cast<long long>(dauer), "s");
    } else {
        art = " " + app::res_txt(4770, static_cast<long long>(dauer / 60), "min");
    }
    return wert;
}

std::string wert_text(int32_t i, const std::string& art) {
    const app::AppState& a = app::state();
    // 0 ground speed, 1 vertical speed, 2 slope, 3 course
    const size_t nr = art.empty() ? 0 : std::string("VSK").find(art) + 1;
    std::string fenster = art;
    const float v = trackp_wert(i, fenster);
    if (fenster == app::res_txt(4775)) return fenster;
    if (nr == 3) return platform::Format(v, "0") + "\xB0 " + fenster;
    if (nr == 0 && a.einheit_speed >= 3) return app::std_min_text(v) + a.einheit_speed_text + fenster;
    switch (nr) {
    case 1: return app::format_dec(v, 100) + a.einheit_hoehe_text + "/min";
    case 2: return app::format_dec(v, 100) + " %" + fenster;
    default: return app::format_dec(v, 100) + a.einheit_speed_text + fenster;
    }
}

} // namespace draw
