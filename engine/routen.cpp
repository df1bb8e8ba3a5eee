// The routes: straight legs from route point to route point in the route's colour, a
// triangle at the start, circles at the points within and a small box at the end, the route
// points in the hit map and marked as route points for the waypoint pass, and the leg texts
// (time and speed, distance and bearing, instruction), running sums and the route's name
// handed to the deferred label list, which the waypoint pass places.
#include <cmath>
#include <string>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tempo.h"
#include "draw/projektion.h"
#include "draw/mark_bereich.h"
#include "draw/routen_zeichnen.h"
#include "draw/track_marken.h"
#include "draw/treffer.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "geo/geodesy.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace engine {

namespace {

constexpr int txt_routen = 5080;
constexpr int txt_ohne_tempo = 5090;
constexpr int32_t weiss = 0xFFFFFF;

app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }

// The leg texts of one route point: t1 and t2 at the leg's middle, ts at the point.
struct Texte {
    std::string t1, t2, ts;
};

} // namespace

Schritt routen_zeichnen(Durchgang& d) {
    model::ModelState& m = model::state();
    app::AppState& a = app::state();
    const app::ZeichStControls& st = panel();
    const std::array<int16_t, 22>& fs = a.zeich_einst.font_size;
    draw::Zeichnung& zn = draw::state().zeichnung;
    print::PrintState& pr = print::state();
    platform::Zeichenflaeche& f = d.fenster();
    const bool drucken = d.ziel == 1;
    const bool farbig = drucken && a.druck_sw;

    // 1. No waypoint is a route point until a drawn route reaches it.
    for (int32_t i = 0; i <= m.wayp_max; ++i) m.wayp[static_cast<size_t>(i)].draw_state = 0;
    if (st.zeigen_r.value != 1 && st.zeigen_r.value != 2) return Schritt::weiter;

    // 2. The stage on the operations window.
    if (stufe_beginnen(app::res_txt(txt_routen))) return Schritt::abschluss;

    // 3. Line widths.
    f.draw_width = fs[12];
    if (drucken) d.drucker().draw_width = fs[13];

    const float fb = zn.feld_breite, fh = zn.feld_hoehe;
    const float r_fenster = fs[20] / 5.0f, r_drucker = fs[21] / 10.0f;
    const bool zeiten = st.zeigen_rd.value != 0, strecken = st.zeigen_rs.value != 0;
    const bool je_strecke = st.zeigen_rz.value == 1, summen = st.zeigen_rsum.value == 1;
    const bool anweisungen = st.zeigen_rt.value != 0, namen = st.zeigen_rn.value == 1;
    const bool unterlage = st.zeigen_k.value != 0 && st.zeigen_k_w.value != 0;
    const bool halbdurchsichtig = fs[19] != 0;
    const draw::RoutenPunkte punkte;
    bool mit_tempo = false;
    Takt takt(d);
    const float teiler = m.route_max > 0 ? static_cast<float>(m.route_max) : 1.0f;

    auto kreis = [&](float x, float y) {
        f.circle(x, y, r_fenster);
        if (drucken) d.drucker().circle(x, y, r_drucker);
    };
    auto raster = [&](int16_t modus) {
        f.draw_mode = modus;
        if (drucken) d.drucker().draw_mode = modus;
    };

    for (int32_t r = 0; r <= m.route_max; ++r) {
        // A copy: events run within the route, and a route deleted there leaves no record
        // behind.
        const model::route_rec rt = m.route[static_cast<size_t>(r)];
        std::string keys = rt.keys, tempi = rt.speeds, korr = rt.korr, anw = rt.instr;
        if (!draw::route_gewaehlt(r, true)) keys.clear();
        const int32_t c = app::color_rgb(rt.color);
        f.set_fore_color(c);
        const int32_t n = app::token_count(keys, "$");
        int32_t k = 0;
        float summe_dist = 0;
        double summe_zeit = 0;
        // The last route point found in this route: a point is joined only to it.
        bool vorher = false;
        float px = 0, py = 0;
        geo::pos_rec pp;

        while (!keys.empty()) {
            const std::string key = app::get_token(keys, "$");
            const std::string tempo_text = app::get_token(tempi, "$");
            const std::string korr_text = app::get_token(korr, "$");
            const std::string anw_text = app::get_token(anw, "$");
            ++k;
            const int32_t j = punkte.index(key);
            float x = 0, y = 0;
            if (j >= 0) draw::wp_xy(j, x, y);
            // A waypoint the projection cannot place is left out like a missing one.
            if (j >= 0 && x != draw::nicht_zeichenbar && y != draw::nicht_zeichenbar) {
                model::wayp_rec& w = m.wayp[static_cast<size_t>(j)];
                if (farbig) {
                    d.drucker().set_fore_color(c);
                    pr.druck_farbe = c;
                }
                const geo::pos_rec p{w.lat, w.lon};
                const bool nah = std::fabs(x) <= 2 * fb && std::fabs(y) <= 2 * fh;

                if (k > 1 && vorher) {
                    // The leg, over a white underlay on a map.
                    if (unterlage) {
                        f.draw_width = static_cast<int16_t>(3 * fs[12]);
                        if (drucken) {
                            d.drucker().draw_width = static_cast<int16_t>(5 * fs[13]);
                            d.drucker().set_fore_color(weiss);
                            pr.druck_farbe = weiss;
                        }
                        draw::linie_clip(f, px, py, x, y, weiss);
                        if (drucken) draw::linie_clip(d.drucker(), px, py, x, y, pr.druck_farbe);
                        f.draw_width = fs[12];
                        if (drucken) {
                            d.drucker().draw_width = fs[13];
                            pr.druck_farbe = farbig ? c : 0;
                            d.drucker().set_fore_color(pr.druck_farbe);
                        }
                    }
                    if (halbdurchsichtig) raster(platform::mode_mask_pen);
                    draw::linie_clip(f, px, py, x, y, c);
                    if (drucken) draw::linie_clip(d.drucker(), px, py, x, y, pr.druck_farbe);
                    raster(platform::mode_copy_pen);

                    // The leg's texts.
                    Texte t;
                    // The leg's length and bearing, for the times and the distances alike.
                    float dist = 0;
                    int16_t peil = 0;
                    if (zeiten || strecken) geo::dist_int(p, pp, dist, peil);
                    if (zeiten) {
                        const double v = platform::Val(tempo_text);
                        if (v > 0) {
                            mit_tempo = true;
                            const double sek = dist / v * a.fakt_dist / 1000.0 * 3600.0;
                            if (je_strecke) {
                                t.t1 = platform::Trim(app::duration_text(
                                    static_cast<int32_t>(platform::round_half_even(sek)), false));
                                const float w_einheit = static_cast<float>(v * 1000.0 / a.fakt_speed);
                                t.t2 = app::tempo_text(w_einheit, 1000, "");
                            }
                            if (summe_zeit >= 0) {
                                summe_zeit += sek;
                                if (summen)
                                    t.ts = platform::Trim(app::duration_text(
                                        static_cast<int32_t>(platform::round_half_even(summe_zeit)), false));
                            }
                        } else {
                            summe_zeit = -1;
                        }
                    }
                    if (strecken) {
                        summe_dist += dist;
                        if (je_strecke) {
                            if (!t.t1.empty()) t.t1 += " ";
                            t.t1 += app::format_sig3(dist, false) + a.einheit_dist_text +
                                    platform::Format(geo::angle_add(peil, korr_text), " 000") + "\xB0";
                        }
                        if (summen) {
                            if (!t.ts.empty()) t.ts += " ";
                            t.ts += app::format_sig3(summe_dist, false) + a.einheit_dist_text;
                        }
                    }
                    if (anweisungen) t.t2 = t.t2.empty() ? anw_text : t.t2 + "\t" + anw_text;
                    if (nah) {
                        if (!(t.t1 + t.t2).empty())
                            draw::beschriftung_liste(t.t1, t.t2, (x + px) / 2, (y + py) / 2, c);
                        if (!t.ts.empty()) draw::beschriftung_liste(t.ts, "", x, y, c);
                    }
                }

                // The marks of the route point.
                if (nah) {
                    if (k == 1) {
                        draw::punkt_kreuz(x, y, d.ziel);
                    } else if (k < n) {
                        kreis(x, y);
                    } else {
                        f.line(x - 2, y - 2, x + 2, y + 2, std::nullopt, platform::LinienArt::box);
                        if (drucken)
                            d.drucker().line(x - 1, y - 1, x + 1, y + 1, static_cast<uint32_t>(pr.druck_farbe),
                                             platform::LinienArt::box);
                    }
                    // The circle of the point before lies on top of the leg just drawn.
                    if (k > 2 && vorher) kreis(px, py);
                    if (namen && k == 2 && vorher)
                        draw::beschriftung_liste(model::route_name(rt), "", (3 * px + x) / 4, (3 * py + y) / 4, c);
                    if (x >= 0 && x <= zn.pixel_treffer.ub_x() && y >= 0 && y <= zn.pixel_treffer.ub_y()) {
                        zn.pixel_treffer.at(static_cast<int32_t>(platform::round_half_even(x)),
                                            static_cast<int32_t>(platform::round_half_even(y)), 0) = 1000;
                        d.inhalt_flags |= 2;
                    }
                }
                px = x;
                py = y;
                pp = p;
                vorher = true;
                w.draw_state = 1;
            }
            if (takt.schritt(static_cast<float>(r) / teiler)) return Schritt::abschluss;
        }
    }

    if (st.zeigen_rd.value == 1 && !mit_tempo) d.hinweis_text = app::res_txt(txt_ohne_tempo);
    f.draw_width = 1;
    if (drucken) d.drucker().draw_width = 1;
    return Schritt::weiter;
}

} // namespace engine
