#include "draw/point_values.h"

#include <algorithm>
#include <array>
#include <vector>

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

// The distance of the track leg from point k to point k + 1 in the current distance unit,
// kept per leg with the two positions and the unit it was formed for: a drawing pass asks
// for every leg once per point and again on the next pass, and a changed point or unit
// forms it anew.
struct Strecke {
    int32_t lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    double fakt = 0;
    float d = 0;
    bool da = false;
};

// The sphere point of the last position asked for: consecutive legs share a point.
struct LetzterPunkt {
    int32_t lat = 0, lon = 0;
    bool da = false;
    geo::Kugelpunkt k;
};

const geo::Kugelpunkt& kugel(const trackp_rec& p, LetzterPunkt& l) {
    if (!l.da || l.lat != p.lat || l.lon != p.lon) {
        l.k = geo::kugelpunkt(pos(p));
        l.lat = p.lat;
        l.lon = p.lon;
        l.da = true;
    }
    return l.k;
}

float abstand_bein(const std::vector<trackp_rec>& t, int32_t k) {
    thread_local std::vector<Strecke> beine;
    thread_local LetzterPunkt l0, l1;
    const trackp_rec& a = t[static_cast<size_t>(k)];
    const trackp_rec& b = t[static_cast<size_t>(k) + 1];
    const double fakt = app::state().fakt_dist;
    if (beine.size() < t.size()) beine.resize(t.size());
    Strecke& s = beine[static_cast<size_t>(k)];
    if (s.da && s.lat0 == a.lat && s.lon0 == a.lon && s.lat1 == b.lat && s.lon1 == b.lon && s.fakt == fakt)
        return s.d;
    // The origin of this leg is most often the target of the leg before.
    const geo::Kugelpunkt ka = (l1.da && l1.lat == a.lat && l1.lon == a.lon) ? l1.k : kugel(a, l0);
    const geo::Kugelpunkt kb = kugel(b, l1);
    s = Strecke{a.lat, a.lon, b.lat, b.lon, fakt, geo::dist_kugel(kb, ka), true};
    return s.d;
}

} // namespace

namespace {

// How trackp_wert ends: a value over a window, the window reaching the track start (text
// 4775), no usable window (empty kind), or times running backwards (the kind kept).
enum class Ende { wert, anfang, keiner, rueckwaerts };

struct Ergebnis {
    Ende ende = Ende::keiner;
    float wert = 0;
    int64_t dauer = 0;  // seconds of the window ("G", "V")
    double laenge = 0;  // metres of track in the window ("S", "K")
};

// The value of kind art ('G', 'V', 'S', 'K') at point i over its averaging window.
Ergebnis berechnen(int32_t i, char art) {
    const std::vector<trackp_rec>& t = state().trackp;
    const app::AppState& a = app::state();
    Ergebnis e;
    const bool strecke = art == 'S' || art == 'K';
    int32_t w = fenster_basis[static_cast<size_t>(std::clamp<int16_t>(a.speed_mittel, 0, 5))];
    if (strecke && w == 1) w = 2;

    const trackp_rec& p = t.at(static_cast<size_t>(i));
    const bool p_zeit = app::has_time(p.time);
    int32_t j = i;
    double laenge = 0; // metres of track from point j to point i
    while (j >= 0) {
        const trackp_rec& q = t[static_cast<size_t>(j)];
        if (p_zeit && app::has_time(q.time) && q.time > p.time) {
            e.ende = Ende::rueckwaerts;
            return e;
        }
        if (q.trk_start != 0 || j == 0) {
            e.ende = Ende::anfang;
            return e;
        }
        if (strecke) {
            if (j < i) {
                laenge += static_cast<double>(abstand_bein(t, j)) * a.fakt_dist;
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
    const int64_t dauer = p_zeit && app::has_time(anfang.time) ? static_cast<int64_t>(p.time) - anfang.time : 0;
    e.dauer = dauer;
    e.laenge = laenge;
    if (strecke ? laenge < 20.0 : dauer <= 0) return e;

    if (art == 'K') {
        float d = 0;
        int16_t kurs = 0;
        e.wert = geo::dist_int(pos(p), pos(anfang), d, kurs);
    } else if (art == 'G') {
        double summe = 0;
        for (int32_t k = j; k < i; ++k)
            summe += abstand_bein(t, k);
        e.wert = static_cast<float>(summe / static_cast<double>(dauer) * 3600.0 / a.fakt_speed * a.fakt_dist);
        if (a.einheit_speed >= 3) e.wert = e.wert > 1 ? 60.0f / e.wert : 60.0f;
    } else {
        double hoehe = 0; // metres climbed from point j to point i
        for (int32_t k = j; k < i; ++k) {
            const trackp_rec& von = t[static_cast<size_t>(k)];
            const trackp_rec& bis = t[static_cast<size_t>(k) + 1];
            if (von.alt == alt_none || bis.alt == alt_none) return e;
            hoehe += bis.alt - von.alt;
        }
        if (art == 'V') e.wert = static_cast<float>(hoehe / static_cast<double>(dauer) * 60.0 / a.fakt_hoehe);
        else e.wert = laenge > 0 ? static_cast<float>(hoehe / laenge * 100.0) : 0.0f;
    }
    e.ende = Ende::wert;
    return e;
}

char buchstabe(const std::string& art) { return art.empty() ? 'G' : art[0]; }

} // namespace

float trackp_wert(int32_t i, std::string& art) {
    if (art.empty()) art = "G";
    const Ergebnis e = berechnen(i, art[0]);
    const app::AppState& a = app::state();
    switch (e.ende) {
    case Ende::rueckwaerts: return 0;
    case Ende::anfang: art = app::res_txt(4775); return 0;
    case Ende::keiner: art.clear(); return 0;
    case Ende::wert: break;
    }
    if (art == "S" || art == "K") {
        const std::string l = platform::RTrim(app::format_dec(static_cast<float>(e.laenge / a.fakt_hoehe), 20));
        art = " " + app::res_txt(4770, l, a.einheit_hoehe_text);
    } else if (e.dauer < 60) {
        art = " " + app::res_txt(4770, static_cast<long long>(e.dauer), "s");
    } else {
        art = " " + app::res_txt(4770, static_cast<long long>(e.dauer / 60), "min");
    }
    return e.wert;
}

float trackp_wert_zahl(int32_t i, const std::string& art, bool& ohne_wert) {
    const Ergebnis e = berechnen(i, buchstabe(art));
    ohne_wert = e.ende == Ende::keiner;
    return e.ende == Ende::wert ? e.wert : 0.0f;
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
