// The waypoints, or the route points alone when only routes are shown: a white disc under
// each shown waypoint over a map, the symbols coloured by the comment's colour suffix (the
// waypoints marked in the main list in red), the symbols in the hit map, the route labels
// the route pass collected, and the waypoint labels in two sweeps.
#include "engine/durchgang.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "draw/beschriftung.h"
#include "draw/projektion.h"
#include "draw/punkt_texte.h"
#include "draw/treffer.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/wegpunkte.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace engine {

namespace {

constexpr int txt_symbole = 5100;
constexpr int txt_markierte = 5110;
constexpr int txt_routen_texte = 5120;
constexpr int txt_erste_runde = 5130;
constexpr int txt_zweite_runde = 5140;

constexpr uint32_t weiss = 0xFFFFFF;
constexpr uint32_t rot = 0xFF;

// draw_state of a waypoint during the pass.
constexpr int16_t ds_aus = 0;
constexpr int16_t ds_routenpunkt = 1;
constexpr int16_t ds_gezeigt = 2;
constexpr int16_t ds_markiert = 3;
constexpr int16_t ds_offen = -1;

app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }

// Starts a stage of the pass: op's drawing cleared, its text, optionally repainted.
void stufe(int txt, bool neu_zeichnen) {
    app::JobWindows& w = app::job_windows();
    w.op_cls();
    if (txt > 0) app::op_anz(app::res_txt(txt));
    if (neu_zeichnen) w.op_refresh();
}

// The label font of a stage: the drawing font at the window's size, the printer's size.
void schrift(Durchgang& d, int idx_fenster, int idx_drucker) {
    const app::DrawSettings& z = app::state().zeich_einst;
    platform::Zeichenflaeche& f = d.fenster();
    f.set_font_size(z.font_size[idx_fenster]);
    f.set_font_name(draw::state().zeichnung.zeich_font);
    f.set_font_size(z.font_size[idx_fenster]);
    if (d.ziel == 1) d.drucker().set_font_size(z.font_size[idx_drucker]);
}

// The head line of a waypoint's label: the symbol's name (when the receiver has a symbol
// set and the panel asks for it) and the name (as the panel asks), trimmed.
std::string kopf_text(const model::wayp_rec& w) {
    const app::ZeichStControls& st = panel();
    std::string t;
    if (app::state().gps_symbolsatz > 0 && st.Zeigen_ws.value != 0)
        t = platform::Trim(app::symb_ext(w.symbol, 0).text) + " ";
    if (st.Zeigen_wn.value == 1 || (st.Zeigen_wn.value == 2 && w.mode == 0)) t += w.name;
    return platform::Trim(t);
}

// Lets the window gather its small circles while the discs and symbols are drawn, and sets
// them however the stages end.
class KreiseSammeln {
public:
    explicit KreiseSammeln(platform::Zeichenflaeche& f) : f_(f) { f_.kreise_sammeln(true); }
    ~KreiseSammeln() { f_.kreise_sammeln(false); }
    KreiseSammeln(const KreiseSammeln&) = delete;
    KreiseSammeln& operator=(const KreiseSammeln&) = delete;

private:
    platform::Zeichenflaeche& f_;
};

} // namespace

uint32_t symbol_farbe(int16_t slot) {
    switch (slot) {
    case 1: case 9: return 0xFF;
    case 2: case 10: return 0xFF00;
    case 3: case 11: return 0xFFFF;
    case 4: case 12: return 0xFF0000;
    case 5: case 13: return 0xFF00FF;
    case 6: case 14: return 0xFFFF00;
    case 7: case 8: return app::state().farbe_standard; // both greys
    case 15: return 0xFFFFFF;
    default: return 0; // black, and no suffix
    }
}

Schritt wegpunkte_zeichnen(Durchgang& d) {
    model::ModelState& m = model::state();
    draw::Zeichnung& zn = draw::state().zeichnung;
    app::ZeichStControls& st = panel();
    const app::DrawSettings& z = app::state().zeich_einst;
    const bool drucken = d.ziel == 1;
    platform::Zeichenflaeche& f = d.fenster();
    const int32_t n = m.wayp_max;
    const float unten = zn.feld_hoehe - zn.rand_oben / 2;
    auto innen = [&](float x, float y) { return x >= 0 && x <= zn.feld_breite && y >= 0 && y <= unten; };
    auto wp = [&](int32_t i) -> model::wayp_rec& { return m.wayp[static_cast<size_t>(i)]; };
    // The progress step after waypoint i; the clock is read every 256 waypoints, which
    // keeps the yields about a second apart at a fraction of the cost.
    auto fortschritt = [n](Takt& t, int32_t i) {
        if ((i & 255) != 255 && i != n) return false;
        return t.schritt(n > 0 ? static_cast<float>(i) / n : 1);
    };

    // Without routes no waypoint is a route point: every waypoint starts the pass not drawn.
    if (st.zeigen_r.value != 1 && st.zeigen_r.value != 2)
        for (int32_t i = 0; i <= n; ++i) wp(i).draw_state = ds_aus;

    // 1. Which waypoints are shown, by their rows in the main list.
    if (st.zeigen_w.value == 1) {
        stufe(txt_symbole, true);
        if (app::jobs().job_abbruch != 0) return Schritt::abschluss;
        const int32_t zeilen = static_cast<int32_t>(std::min<long>(m.Waypl2.Count(), n + 1L));
        for (int32_t r = 0; r < zeilen; ++r) {
            const int32_t k = model::lv_wp_index(r);
            if (k < 0 || k > n) continue;
            const bool markiert = model::lv_selected(r);
            if (st.zeigen_wm.value == 0)
                wp(k).draw_state = markiert ? ds_markiert : ds_gezeigt;
            else if (markiert)
                wp(k).draw_state = ds_markiert;
        }
    }

    if (st.zeigen_w.value == 1 || st.zeigen_r.value >= 1) {
        f.fill_style = platform::fill_solid;
        if (drucken) d.drucker().fill_style = platform::fill_solid;

        // The discs and symbols land at scattered places of the picture: the window sets
        // them band by band when they are all there (or the picture is shown before).
        std::optional<KreiseSammeln> sammeln;
        sammeln.emplace(f);

        // 3. White discs under the shown waypoints, over a map with white borders.
        if ((st.zeigen_k.value & st.zeigen_k_w.value) != 0) {
            f.set_fore_color(weiss);
            f.fill_color = weiss;
            if (drucken) {
                d.drucker().set_fore_color(weiss);
                d.drucker().fill_color = weiss;
                print::state().druck_farbe = weiss;
            }
            Takt t(d);
            for (int32_t i = 0; i <= n; ++i) {
                if (wp(i).draw_state >= ds_gezeigt) {
                    float x = 0, y = 0;
                    draw::wp_xy(i, x, y);
                    if (innen(x, y)) {
                        f.circle(x, y, 2.0f * z.font_size[20] / 5);
                        if (drucken) d.drucker().circle(x, y, z.font_size[21] / 5.0f);
                    }
                }
                if (fortschritt(t, i)) return Schritt::abschluss;
            }
        }

        // 4. Symbols in black outlines.
        f.set_fore_color(0);
        if (drucken) {
            d.drucker().set_fore_color(0);
            d.drucker().fill_color = 0;
            print::state().druck_farbe = 0;
        }
        stufe(0, false);

        // One symbol: its disc and its cells in the hit map.
        auto symbol = [&](int32_t i, float x, float y) {
            f.circle(x, y, z.font_size[20] / 5.0f);
            if (drucken) d.drucker().circle(x, y, 0.5f * z.font_size[21] / 5);
            draw::TrefferKarte& k = zn.pixel_treffer;
            // Whole cells, halves to the even one.
            const int32_t cx = static_cast<int32_t>(std::nearbyint(x)), cy = static_cast<int32_t>(std::nearbyint(y));
            k.at(cx, cy, 0) = 1000;
            draw::treffer_markieren(static_cast<int16_t>(cx), static_cast<int16_t>(cy), i + 1);
        };

        // The symbols land at scattered places of the picture: the pixels of the symbol a few
        // waypoints ahead are fetched while this one is drawn (positions already cached only).
        constexpr int32_t voraus = 8;
        auto vormerken = [&](int32_t j, bool markierte) {
            if (j > n) return;
            const model::wayp_rec& w = wp(j);
            const int16_t ds = w.draw_state;
            const bool dran = markierte ? ds == ds_markiert : ds == ds_gezeigt || ds == ds_routenpunkt;
            if (!dran || w.scr_x == 0 || !innen(w.scr_x, w.scr_y)) return;
            f.circle_vormerken(w.scr_x, w.scr_y, z.font_size[20] / 5.0f);
            zn.pixel_treffer.block_vormerken(static_cast<int32_t>(std::nearbyint(w.scr_x)),
                                             static_cast<int32_t>(std::nearbyint(w.scr_y)), 1);
        };

        // 5. Route points and shown waypoints in the colours of their comments.
        {
            // The colour suffix of the last comment that had one: comments repeat.
            std::string letzter_kommentar;
            int16_t letzte_endung = 255;
            Takt t(d);
            for (int32_t i = 0; i <= n; ++i) {
                vormerken(i + voraus, false);
                const int16_t ds = wp(i).draw_state;
                if (ds == ds_gezeigt || ds == ds_routenpunkt) {
                    float x = 0, y = 0;
                    draw::wp_xy(i, x, y);
                    if (innen(x, y)) {
                        // A comment without "&" has no colour suffix.
                        uint32_t farbe = symbol_farbe(255);
                        if (const std::string& kommentar = wp(i).comment; kommentar.find('&') != std::string::npos) {
                            if (kommentar != letzter_kommentar) {
                                std::string k = kommentar;
                                letzte_endung = app::name_color_suffix(k);
                                letzter_kommentar = kommentar;
                            }
                            farbe = symbol_farbe(letzte_endung);
                        }
                        f.fill_color = farbe;
                        if (drucken) d.drucker().fill_color = farbe;
                        symbol(i, x, y);
                    }
                }
                if (fortschritt(t, i)) return Schritt::abschluss;
            }
        }

        // 6. Marked waypoints: red on the window, black on paper.
        f.fill_color = rot;
        if (drucken) {
            d.drucker().set_fore_color(0);
            d.drucker().fill_color = 0;
            print::state().druck_farbe = 0;
        }
        stufe(txt_markierte, false);
        {
            Takt t(d);
            for (int32_t i = 0; i <= n; ++i) {
                vormerken(i + voraus, true);
                if (wp(i).draw_state == ds_markiert) {
                    float x = 0, y = 0;
                    draw::wp_xy(i, x, y);
                    if (innen(x, y)) symbol(i, x, y);
                }
                if (fortschritt(t, i)) return Schritt::abschluss;
            }
        }

        sammeln.reset();

        // 7. The route labels the route pass collected.
        if (drucken) d.drucker().fill_style = platform::fill_transparent;
        stufe(txt_routen_texte, false);
        schrift(d, 2, 3);
        draw::beschriftung_liste("", "", 0, 0, d.ziel);

        // 8. First sweep: each label close to its point.
        stufe(txt_erste_runde, false);
        f.set_fore_color(0);
        schrift(d, 0, 1);
        f.draw_width = z.font_size[14] > 3 ? platform::CInt(z.font_size[14] / 3.0) : 1;
        if (drucken && app::state().druck_sw) {
            d.drucker().set_fore_color(0);
            print::state().druck_farbe = 0;
        }
        // Without a name, symbol name, comment, position or date to show no label has a
        // text: the texts are not built for each waypoint.
        const bool ohne_text = st.Zeigen_wn.value != 1 && st.Zeigen_wn.value != 2 &&
                               !(app::state().gps_symbolsatz > 0 && st.Zeigen_ws.value != 0) &&
                               st.zeigen_wk.value != 1 && st.zeigen_wk.value != 2 && st.zeigen_wc.value != 1 &&
                               st.zeigen_wd.value != 1;
        {
            Takt t(d);
            for (int32_t i = 0; i <= n; ++i) {
                model::wayp_rec& w = wp(i);
                if (w.draw_state > ds_routenpunkt) {
                    float x = 0, y = 0;
                    draw::wp_xy(i, x, y);
                    if (!innen(x, y)) {
                        w.draw_state = ds_aus;
                    } else {
                        d.inhalt_flags |= 2;
                        const std::string kopf = ohne_text ? std::string() : kopf_text(w);
                        const std::string info = ohne_text ? std::string() : draw::wp_info_text(i, d.ziel);
                        if (kopf.empty() && info.empty())
                            w.draw_state = ds_aus;
                        else
                            w.draw_state = draw::beschriftung_setzen(kopf, info, x, y, 0, i, d.ziel) ? ds_aus : ds_offen;
                    }
                }
                if (fortschritt(t, i)) return Schritt::abschluss;
            }
        }

        // 9. Second sweep: the labels left over, searched farther and forced where allowed.
        stufe(txt_zweite_runde, false);
        {
            Takt t(d);
            for (int32_t i = 0; i <= n; ++i) {
                const model::wayp_rec& w = wp(i);
                if (w.draw_state != ds_aus && w.draw_state != ds_routenpunkt) {
                    float x = 0, y = 0;
                    draw::wp_xy(i, x, y);
                    if (!draw::beschriftung_setzen(kopf_text(w), draw::wp_info_text(i, d.ziel), x, y, 2, i, d.ziel))
                        ++d.ohne_platz;
                }
                if (fortschritt(t, i)) return Schritt::abschluss;
            }
        }
    }

    // 10. The settings the marks and point texts begin with.
    f.fill_style = platform::fill_transparent;
    schrift(d, 6, 7);
    f.set_font_bold(false);
    return Schritt::weiter;
}

} // namespace engine
