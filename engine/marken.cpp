// Along the tracks: the pause labels where a track goes on after a gap, the marks at every
// multiple of a distance, a time interval or an altitude step with their values and extra
// texts, and the texts of the track points, wrapped into two lines when they are long.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/beschriftung.h"
#include "draw/projektion.h"
#include "draw/punkt_texte.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "engine/marken.h"
#include "geo/geodesy.h"
#include "platform/date.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace engine {

namespace {

constexpr int txt_pause = 4630;
constexpr int txt_marken = 5970;
constexpr int txt_punkt_texte = 5170;
constexpr int txt_intervall_falsch = 9760;

app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }

// The frame of the three annotation passes: the points, the targets, the progress.
struct Lauf {
    Durchgang& d;
    draw::DrawState& ds = draw::state();
    platform::Zeichenflaeche& f;
    Takt takt;
    explicit Lauf(Durchgang& dg) : d(dg), f(dg.fenster()), takt(dg) {}

    draw::trackp_rec& p(int32_t j) { return ds.trackp[static_cast<size_t>(j)]; }
    bool hat_zeit(int32_t j) { return p(j).time > 0; }
    bool track_start(int32_t j) { return j >= 0 && j <= ds.trackp_max && p(j).trk_start > 0; }

    // The point's colour on the window and, when printing in colour, on the printer.
    void farbe(int32_t j) {
        const int32_t c = app::color_rgb(p(j).colour);
        f.set_fore_color(c);
        if (d.ziel == 1 && app::state().druck_sw) {
            d.drucker().set_fore_color(c);
            print::state().druck_farbe = c;
        }
    }
    // Inside the field; the distance and altitude marks keep clear of the top margin's
    // height at the bottom.
    bool innen(float x, float y, bool unten_frei = false) {
        const draw::Zeichnung& zn = ds.zeichnung;
        if (x == draw::nicht_zeichenbar || y == draw::nicht_zeichenbar) return false;
        const float unten = unten_frei ? zn.feld_hoehe - zn.rand_oben : zn.feld_hoehe;
        return x >= 0 && x <= zn.feld_breite && y >= 0 && y <= unten;
    }
    void treffer(float x, float y) {
        ds.zeichnung.pixel_treffer.at(static_cast<int32_t>(platform::round_half_even(x)),
                                      static_cast<int32_t>(platform::round_half_even(y)), 0) = 1000;
    }
    // A mark at point j: its circle, its cell, its label with the extra text below.
    void marke(int32_t j, float x, float y, const std::string& l, bool ende) {
        const std::array<int16_t, 22>& fs = app::state().zeich_einst.font_size;
        f.circle(x, y, fs[20] / 5.0f);
        if (d.ziel == 1) d.drucker().circle(x, y, 0.5f * fs[21] / 5.0f);
        treffer(x, y);
        const std::string z = draw::zusatztext(j, ende);
        draw::beschriftung_setzen(l, z, x, y, 1, -1, d.ziel);
        p(j).mark_text = l + " " + z;
    }
    bool schritt(int32_t j) {
        const int32_t n = ds.trackp_max;
        return takt.schritt(n > 0 ? static_cast<float>(j) / static_cast<float>(n) : 1.0f);
    }
};

bool pausen(Lauf& l) {
    for (int32_t j = 1; j <= l.ds.trackp_max; ++j) {
        const draw::trackp_rec& p = l.p(j);
        if (p.seg_start == 0 || p.trk_start != 0) continue;
        // A gap needs the times of both points.
        if (!l.hat_zeit(j) || !l.hat_zeit(j - 1)) continue;
        float x = 0, y = 0;
        draw::trackp_xy(j, x, y);
        const int64_t luecke = static_cast<int64_t>(p.time) - l.p(j - 1).time;
        if (!l.innen(x, y) || luecke < 60) continue;
        l.treffer(x, y);
        std::string text = app::res_txt(txt_pause);
        if (luecke < 2592000) text += " " + platform::Trim(app::duration_text(static_cast<int32_t>(luecke), false));
        l.farbe(j);
        draw::beschriftung_setzen(text, "", x, y, 1, -1, l.d.ziel);
        if (l.schritt(j)) return false;
    }
    return true;
}

// The local time of a point's time, with the offset to UTC looked up once per quarter of an
// hour: every time zone and every switch of daylight saving time falls on a quarter hour.
class OrtsZeit {
public:
    platform::Date operator()(int32_t t) {
        const int32_t v = t >= 0 ? t / 900 : -((899 - t) / 900);
        if (v != viertel_) {
            viertel_ = v;
            t0_ = t;
            lokal0_ = app::time_to_local(t);
        }
        return lokal0_ + (static_cast<double>(t) - t0_) / 86400.0;
    }

private:
    int32_t viertel_ = INT32_MIN;
    int32_t t0_ = 0;
    platform::Date lokal0_ = 0;
};

bool zeitmarken(Lauf& l, int16_t art, int32_t intervall) {
    OrtsZeit ortszeit;
    const int32_t n = l.ds.trackp_max;
    const int mode = art == 3 ? 0 : art == 4 ? 1 : 3;
    const bool tage = art == 3 && l.p(0).time / 86400 != l.p(n).time / 86400;
    const double dauer = intervall / 1440.0;
    double mt = 0;         // the last mark time M
    bool basis = false;    // a base time B is known
    double b = 0;
    bool f = false;
    for (int32_t j = 0; j <= n; ++j) {
        draw::trackp_rec& p = l.p(j);
        p.mark_text.clear();
        if (!l.hat_zeit(j)) continue;
        double t = ortszeit(p.time);
        l.farbe(j);
        if (mode > 0) {
            if (!basis || j == 0 || p.trk_start > 0) {
                b = t;
                basis = true;
            } else if (mode == 1 && p.seg_start != 0 && l.hat_zeit(j - 1)) {
                b = b + t - ortszeit(l.p(j - 1).time);
            }
            t -= b;
        }
        f = f && (p.seg_start != 0 || p.trk_start > 0);
        if (j == 0 || j == n || t >= mt + dauer || t <= mt - 5 * dauer) f = true;
        const bool naechster_start = j < n && l.track_start(j + 1);
        const bool ende = j == 0 || j == n || p.trk_start > 0 || naechster_start;
        if (naechster_start) f = true;
        if (!f) continue;
        int m = platform::Minute(t);
        m -= m % intervall;
        double zeit = platform::Int(t) + m / 1440.0 + platform::Hour(t) / 24.0;
        mt = zeit;
        if (ende) zeit = t;
        float x = 0, y = 0;
        draw::trackp_xy(j, x, y);
        if (!l.innen(x, y)) continue;
        std::string text;
        if (mode == 0) {
            text =
                platform::Format(platform::Hour(zeit), "00") + ":" + platform::Format(platform::Minute(zeit), "00");
            if (tage) text = "(" + std::to_string(platform::Day(zeit)) + ")" + text;
        } else {
            text = platform::Trim(
                app::duration_text(static_cast<int32_t>(platform::round_half_even(zeit * 86400)), false));
        }
        l.marke(j, x, y, text, ende);
        if (l.schritt(j)) return false;
    }
    return true;
}

bool distanzmarken(Lauf& l, int16_t art, double intervall, bool mit_punkt) {
    const int32_t n = l.ds.trackp_max;
    const app::AppState& a = app::state();
    const char* g = mit_punkt ? "0.0" : "0";
    double s = 0, nm = 0;
    for (int32_t j = 0; j <= n; ++j) {
        draw::trackp_rec& p = l.p(j);
        p.mark_text.clear();
        l.farbe(j);
        if (j > 0) {
            const draw::trackp_rec& v = l.p(j - 1);
            float dist = 0;
            int16_t peil = 0;
            geo::dist_int(geo::pos_rec{p.lat, p.lon}, geo::pos_rec{v.lat, v.lon}, dist, peil);
            s += dist;
        }
        if (p.trk_start > 0) s = nm = 0;
        bool f = s >= nm, ende = true;
        if (j < n) {
            const bool naechster_start = l.track_start(j + 1);
            ende = naechster_start || p.trk_start > 0 || j == 0;
            if (naechster_start) f = true;
        } else {
            f = true;
        }
        if (f) {
            // The largest multiple of the interval reached, never below the mark before;
            // a long way without marks is crossed in one step.
            if ((s - nm) / intervall > 2) nm += std::floor((s - nm) / intervall - 1) * intervall;
            while (nm <= s) nm += intervall;
            nm -= intervall;
            const char* h = ende && s > 0 ? (mit_punkt ? "0.00" : "0.0") : g;
            std::string text = std::string(h) == "0" ? platform::Format(platform::Fix(nm), "0")
                                                     : platform::Format(ende ? s : nm, h);
            if (art == 2 || ende) text += " " + a.einheit_dist_text;
            float x = 0, y = 0;
            draw::trackp_xy(j, x, y);
            if (l.innen(x, y, true)) l.marke(j, x, y, text, ende);
            nm += intervall;
        }
        if (l.schritt(j)) return false;
    }
    return true;
}

bool hoehenmarken(Lauf& l, int16_t art, double stufe) {
    const int32_t n = l.ds.trackp_max;
    const app::AppState& a = app::state();
    const float fh = a.fakt_hoehe;
    int32_t v = -32768;
    for (int32_t j = 0; j <= n; ++j) {
        draw::trackp_rec& p = l.p(j);
        p.mark_text.clear();
        l.farbe(j);
        bool f = false;
        std::string text;
        if (j == 0 || j == n) {
            f = true;
            if (p.alt != draw::alt_none) text = platform::CStr(static_cast<float>(p.alt / fh));
        } else if (stufe > 0 && p.alt != draw::alt_none && l.p(j - 1).alt != draw::alt_none) {
            const double a1 = p.alt / fh / stufe, a0 = l.p(j - 1).alt / fh / stufe;
            const int32_t gerundet = static_cast<int32_t>(platform::round_half_even(a1));
            if (std::floor(a1) != std::floor(a0) && v != gerundet) {
                v = gerundet;
                f = true;
                text = platform::Trim(platform::CStr(static_cast<float>(v * stufe)));
            }
        }
        const bool ende = j == 0 || j == n || p.trk_start > 0;
        if (f) {
            // An end without an altitude has no value to which a unit could belong.
            if ((art == 7 || ende) && !text.empty()) text += " " + a.einheit_hoehe_text;
            float x = 0, y = 0;
            draw::trackp_xy(j, x, y);
            if (l.innen(x, y, true)) l.marke(j, x, y, text, ende);
        }
        if (l.schritt(j)) return false;
    }
    return true;
}

} // namespace

bool intervall_lesen(const std::string& text, double& wert) {
    const std::string t = platform::Trim(app::comma_to_point(text));
    if (t.empty()) return false;
    // Read with a point whatever the process's locale; a leading "+" is allowed.
    const char* a = t.data();
    const char* e = t.data() + t.size();
    if (*a == '+') ++a;
    const auto r = std::from_chars(a, e, wert);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(wert);
}

int32_t minuten_intervall(double wert) {
    if (wert <= 0) wert = 1;
    if (wert > 32567) wert = 32567;
    const int32_t i = static_cast<int32_t>(platform::round_half_even(wert));
    // Below half a minute it still means the shortest interval, one minute.
    return i < 1 ? 1 : i;
}

std::string punkt_text_umbrechen(const std::string& text) {
    if (text.size() <= 20) return text;
    std::string s = text;
    // The blank nearest to position 20 (counted from 1), looking left first.
    for (int k = 0; k <= 19; ++k) {
        for (int pos : {20 - k, 20 + k}) {
            if (pos >= 1 && pos <= static_cast<int>(s.size()) && s[static_cast<size_t>(pos - 1)] == ' ') {
                s[static_cast<size_t>(pos - 1)] = '\t';
                return s;
            }
        }
    }
    return s.substr(0, 20) + "\t" + s.substr(20);
}

Schritt marken_zeichnen(Durchgang& d) {
    const app::AppState& a = app::state();
    const app::ZeichStControls& st = panel();
    Lauf l(d);
    const int32_t n = l.ds.trackp_max;
    if (st.zeigen_pausen.value == 1 && n >= 0 && !pausen(l)) return Schritt::abschluss;
    if (n < 0) return Schritt::weiter;

    if (stufe_beginnen(app::res_txt(txt_marken) + "...")) return Schritt::abschluss;
    const int16_t w14 = a.zeich_einst.font_size[14];
    l.f.draw_width = w14 > 3 ? static_cast<int16_t>(platform::round_half_even(w14 / 3.0)) : int16_t{1};
    const int16_t art = st.tr_interv.list_index;
    const std::string& feld = st.zeit_feld;
    bool fertig = true;
    if (art >= 3 && art <= 5) {
        double wert = 0;
        if (!intervall_lesen(feld, wert)) {
            // A typing slip in the interval: no time marks, and the closing note says why.
            if (d.hinweis_text.empty()) d.hinweis_text = app::res_txt(txt_intervall_falsch, feld);
        } else {
            fertig = zeitmarken(l, art, minuten_intervall(wert));
        }
    } else if (art == 1 || art == 2) {
        const std::string t = app::comma_to_point(feld);
        const double wert = platform::Val(t);
        if (wert > 0) fertig = distanzmarken(l, art, wert, t.find('.') != std::string::npos);
    } else if (art == 6 || art == 7) {
        fertig = hoehenmarken(l, art, platform::Val(app::comma_to_point(feld)));
    }
    return fertig ? Schritt::weiter : Schritt::abschluss;
}

Schritt punkt_texte_zeichnen(Durchgang& d) {
    Lauf l(d);
    if (stufe_beginnen(app::res_txt(txt_punkt_texte))) return Schritt::abschluss;
    l.f.set_font_bold(false);
    for (int32_t j = 0; j <= l.ds.trackp_max; ++j) {
        l.farbe(j);
        const std::string& text = l.p(j).text;
        if (text.empty()) continue;
        float x = 0, y = 0;
        draw::trackp_xy(j, x, y);
        if (!l.innen(x, y)) continue;
        draw::beschriftung_setzen("", punkt_text_umbrechen(text), x, y, 1, -1, d.ziel);
        if (l.schritt(j)) return Schritt::abschluss;
    }
    return Schritt::weiter;
}

} // namespace engine
