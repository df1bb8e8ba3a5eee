// The waypoints' proximity areas, the scale bar and the north arrow.
#include "engine/durchgang.h"

#include <cmath>
#include <string>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/wegpunkte.h"
#include "geo/geodesy.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace engine {

namespace {

constexpr int txt_umkreise = 5040;
constexpr uint32_t rot = 0xFF;
constexpr uint32_t weiss = 0xFFFFFF;
constexpr uint32_t magenta = 0xFF00FF;

app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }

} // namespace

double massstab_laenge(float innen_hoehe, double massstab, float fakt_dist) {
    if (fakt_dist <= 0) return 0;
    const double L = innen_hoehe / 3.0 * massstab / fakt_dist / 1000.0;
    if (!(L > 0) || !std::isfinite(L)) return 0;
    return std::pow(10.0, std::floor(std::log10(L)));
}

std::string massstab_text(double laenge, const std::string& einheit) {
    return platform::Trim(platform::CStr(laenge)) + " " + einheit;
}

Schritt umkreise_zeichnen(Durchgang& d) {
    model::ModelState& m = model::state();
    draw::Zeichnung& zn = draw::state().zeichnung;
    const app::AppState& a = app::state();
    const app::ZeichStControls& st = panel();
    const bool drucken = d.ziel == 1;
    platform::Zeichenflaeche& f = d.fenster();

    if (st.zeigen_w.value == 1) {
        app::JobWindows& w = app::job_windows();
        app::op_anz(app::res_txt(txt_umkreise));
        w.op_cls();
        w.op_refresh();
        if (app::jobs().job_abbruch != 0) return Schritt::abschluss;

        f.fill_color = a.farbe_standard;
        if (drucken) {
            if (a.druck_sw) {
                d.drucker().fill_color = a.farbe_standard;
                print::state().druck_farbe = static_cast<int32_t>(a.farbe_standard);
            } else {
                // On a black-and-white printout the disc leaves the paper as it is.
                d.drucker().fill_color = weiss;
            }
        }
        // The rim: red, on a black-and-white printout black.
        const uint32_t rand_drucker = drucken && !a.druck_sw ? 0 : rot;
        Takt t(d);
        const int32_t n = m.wayp_max;
        for (int32_t i = 0; i <= n; ++i) {
            const model::wayp_rec& wp = m.wayp[static_cast<size_t>(i)];
            const bool genommen = wp.prox > 0 && (st.zeigen_wm.value == 0 || model::lv_selected(model::wp_lv_pos(i)));
            if (genommen && zn.massstab > 0) {
                float x = 0, y = 0;
                draw::wp_xy(i, x, y);
                const float r = static_cast<float>(wp.prox * 100000.0 / zn.massstab);
                const bool draussen = x - r > zn.feld_breite || x + r < 0 ||
                                      y - r > zn.feld_hoehe - zn.rand_oben / 2 || y + r < 0;
                if (!draussen) {
                    f.draw_mode = platform::mode_mask_pen;
                    f.fill_style = platform::fill_solid;
                    f.circle(x, y, r, rot);
                    f.draw_mode = platform::mode_copy_pen;
                    if (drucken) {
                        platform::Zeichenflaeche& p = d.drucker();
                        p.fill_style = platform::fill_solid;
                        p.draw_mode = platform::mode_mask_pen;
                        p.circle(x, y, r, rand_drucker);
                        p.draw_mode = platform::mode_copy_pen;
                    }
                }
            }
            if (t.schritt(n > 0 ? static_cast<float>(i) / n : 1)) return Schritt::abschluss;
        }
        if (drucken) {
            d.drucker().fill_style = platform::fill_transparent;
            d.drucker().fill_color = 0;
        }
    }

    f.fill_style = platform::fill_transparent;
    f.fill_color = 0;
    if (drucken) {
        d.drucker().set_font_size(a.zeich_einst.font_size[9]);
        d.drucker().draw_width = 1;
    }
    d.spalte_x = 0;
    d.spalte_y = zn.feld_hoehe;
    return Schritt::weiter;
}

Schritt massstab_balken(Durchgang& d) {
    draw::Zeichnung& zn = draw::state().zeichnung;
    const app::AppState& a = app::state();

    const double laenge = massstab_laenge(zn.innen_hoehe, zn.massstab, a.fakt_dist);
    if (laenge <= 0) return Schritt::weiter;
    const std::string text = massstab_text(laenge, a.einheit_dist_text);

    // The bar runs from B, its length due south of the inner area's top-right corner T, to T.
    const float tx = zn.innen_breite + zn.rand_links, ty = zn.rand_oben;
    geo::pos_rec p, q;
    draw::xy_to_wgs(tx, ty, p, 0);
    geo::dist_to_wgs(static_cast<float>(-laenge), 0, p, q);
    float bx = draw::nicht_zeichenbar, by = draw::nicht_zeichenbar;
    draw::wgs_to_screen(q, bx, by, -1);
    if (bx <= draw::nicht_zeichenbar || by <= draw::nicht_zeichenbar) return Schritt::weiter;

    massstab_balken_zeichnen(d, bx, by, tx, ty, text);
    return Schritt::weiter;
}

void massstab_balken_zeichnen(Durchgang& d, float bx, float by, float tx, float ty, const std::string& text) {
    const app::AppState& a = app::state();
    const bool drucken = d.ziel == 1;
    platform::Zeichenflaeche& f = d.fenster();
    f.draw_width = 8;
    f.line(bx, by + 2, tx, ty - 2, weiss);
    f.draw_width = 1;
    f.set_fore_color(magenta);
    if (drucken && a.druck_sw) {
        d.drucker().set_fore_color(magenta);
        print::state().druck_farbe = magenta;
    }
    const float w = drucken ? d.drucker().text_width(text) : f.text_width(text);
    if (drucken) {
        platform::Zeichenflaeche& p = d.drucker();
        p.draw_width = 20;
        p.line(bx, by, tx, ty, weiss);
        p.draw_width = 1;
    }
    int16_t ziel = d.ziel;
    print::druck_textbox(text, bx - w / 2, by, ziel, weiss, true);

    // Ticks at the tenths, the mark at the south end, the bar and the arrowhead.
    auto striche = [&](platform::Zeichenflaeche& s, std::optional<uint32_t> farbe, float spitze) {
        for (int i = 1; i <= 9; ++i) {
            const float px = bx + (tx - bx) * i / 10, py = by + (ty - by) * i / 10;
            s.line(px, py, px + 1, py, farbe);
        }
        s.line(bx + 1, by, bx - 1, by, farbe);
        s.line(bx, by, tx, ty, farbe);
        s.line(tx, ty, tx - spitze, ty + spitze, farbe);
        s.line(tx, ty, tx + spitze, ty + spitze, farbe);
    };
    striche(f, std::nullopt, 2);
    const float wn = drucken ? d.drucker().text_width("N") : f.text_width("N");
    print::druck_textbox("N", tx - wn / 2, ty - f.text_height("N"), ziel, weiss, true);
    if (drucken) striche(d.drucker(), static_cast<uint32_t>(print::state().druck_farbe), 1);
}

} // namespace engine
