#include "engine/massstab.h"

#include <algorithm>
#include <cmath>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "platform/boxes.h"
#include "platform/number.h"

namespace engine {

namespace {

// A box coordinate moved by d, kept when the result would not fit 32 bits.
void verschieben(int32_t& v, double d) {
    const double r = std::nearbyint(v - std::nearbyint(d));
    if (r >= -2147483648.0 && r <= 2147483647.0) v = static_cast<int32_t>(r);
}

// Moves the view box right by half the room its north-east corner leaves empty on the
// right, and up by half the room it leaves at the top, each when that room is more than a
// tenth of the inner area.
void mitte_nach_nordosten() {
    auto& g = geo::state();
    const auto& a = draw::state().zeichnung;
    float xs = 0, ys = 0;
    draw::wgs_to_screen(g.box_max, xs, ys, -1);
    geo::pos_rec q;
    draw::xy_to_wgs(a.innen_breite, a.rand_oben, q, 0);
    if (xs == draw::nicht_zeichenbar || ys == draw::nicht_zeichenbar) return;
    if (xs - a.rand_links < 0.9 * a.innen_breite) {
        const double f = (a.innen_breite - xs + a.rand_links) / static_cast<double>(a.innen_breite) / 2 *
                         (static_cast<double>(q.lon) - g.box_min.lon);
        verschieben(g.box_min.lon, f);
        verschieben(g.box_max.lon, f);
    }
    if (ys - a.rand_oben > 0.1 * a.innen_hoehe) {
        const double dl = (ys - a.rand_oben) / static_cast<double>(a.innen_hoehe) / 2 *
                          (static_cast<double>(q.lat) - g.box_min.lat);
        verschieben(g.box_min.lat, dl);
        verschieben(g.box_max.lat, dl);
    }
}

// In a grid the box's edges are not the grid's lines: the north-west corner can stand
// higher than the north-east one, the south-east one below the south-west one. The overview
// there fits and centres what the box's four corners span: their least and greatest x and y,
// on the bent plane (k = -2, the south-west corner at 0, 0) or on the drawing (k = -1).
// False when no corner is drawable.
struct Ausdehnung {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
bool gitter_ecken(int16_t k, Ausdehnung& a) {
    const auto& g = geo::state();
    const geo::pos_rec ecken[] = {g.box_min, g.box_max, {g.box_max.lat, g.box_min.lon}, {g.box_min.lat, g.box_max.lon}};
    bool da = false;
    for (const geo::pos_rec& p : ecken) {
        float x = 0, y = 0;
        draw::wgs_to_screen(p, x, y, k);
        if (x == draw::nicht_zeichenbar || y == draw::nicht_zeichenbar) continue;
        a = da ? Ausdehnung{std::min(a.x0, x), std::min(a.y0, y), std::max(a.x1, x), std::max(a.y1, y)}
               : Ausdehnung{x, y, x, y};
        da = true;
    }
    return da;
}

// Moves the view box so that the corners' span lies in the middle of the inner area. The
// box moves on the grid itself, so that the drawing keeps its shape on the sheet.
void gitter_mitte() {
    auto& g = geo::state();
    const auto& a = draw::state().zeichnung;
    Ausdehnung e;
    float xm = 0, ym = 0;
    draw::wgs_to_screen(g.box_max, xm, ym, -2);
    if (!gitter_ecken(-1, e) || xm == draw::nicht_zeichenbar || a.massstab <= 0) return;
    // The drawing moves right by dx and down by dy millimetres: the box's origin west and
    // north by as many metres of the ground.
    const double dx = ((a.rand_links - e.x0) + (a.rand_links + a.innen_breite - e.x1)) / 2.0;
    const double dy = ((a.rand_oben - e.y0) + (a.rand_oben + a.innen_hoehe - e.y1)) / 2.0;
    const float ox = static_cast<float>(-dx * a.massstab / 1000), oy = static_cast<float>(dy * a.massstab / 1000);
    geo::pos_rec neu_min, neu_max;
    draw::xy_to_wgs(ox, oy, neu_min, -2);
    draw::xy_to_wgs(xm + ox, ym + oy, neu_max, -2);
    if (neu_min.lat >= neu_max.lat || neu_min.lon >= neu_max.lon) return;
    g.box_min = neu_min;
    g.box_max = neu_max;
}

} // namespace

void uebersicht_zentrieren() {
    auto& g = geo::state();
    if (g.proj_modus >= 3)
        gitter_mitte();
    else
        mitte_nach_nordosten();
    g.box_mitte.lat = static_cast<int32_t>(std::nearbyint(g.box_min.lat / 2.0 + g.box_max.lat / 2.0));
    g.box_mitte.lon = static_cast<int32_t>(std::nearbyint(g.box_min.lon / 2.0 + g.box_max.lon / 2.0));
}

int32_t massstab_passend(float x, float y, float innen_breite, float innen_hoehe) {
    const double mx = innen_breite != 0 ? static_cast<double>(x) / innen_breite * 1000 : 0;
    const double my = innen_hoehe != 0 ? static_cast<double>(y) / innen_hoehe * 1000 : 0;
    const double m = my > std::nearbyint(mx) ? my : mx;
    if (!(m < 2147483647.0)) return 2147483647; // a view beyond any scale
    if (m < 0) return 0;
    return static_cast<int32_t>(std::nearbyint(m));
}

int32_t massstab_runden(int32_t m, bool uebersicht) {
    const double step = m >= 2000 ? 500 : 100;
    const double r = std::floor(m / step + (uebersicht ? 0.999 : 0.5)) * step;
    return r > 2147483000.0 ? 2147483000 : static_cast<int32_t>(r);
}

int16_t blatt_maximum(int32_t massstab_uebersicht, int32_t s) {
    if (s <= 0) return 30000;
    const double v = static_cast<double>(massstab_uebersicht) / s;
    if (v < 3000) return static_cast<int16_t>(10 * std::floor(v));
    return 30000;
}

void blatt_maxima_setzen(int16_t neu) {
    auto& p = print::state();
    const int16_t alt_max = p.blatt_y.max, alt_wert = p.blatt_y.value;
    p.blatt_x.max = neu;
    p.blatt_y.max = neu;
    if (neu != alt_max && alt_wert - alt_max + neu >= 0)
        p.blatt_y.value = static_cast<int16_t>(alt_wert - alt_max + neu);
    // A scroll bar keeps its value inside its range.
    for (print::Rollbalken* b : {&p.blatt_x, &p.blatt_y}) {
        if (b->value > b->max) b->value = b->max;
        if (b->value < b->min) b->value = b->min;
    }
}

std::string zeich_caption(int32_t massstab, int16_t karte_status) {
    if (karte_status == 2) return app::res_txt(4980) + " - Pelmoro";
    return app::scale_text(massstab) + " - Pelmoro";
}

Schritt massstab_setzen(Durchgang& d) {
    auto& z = app::state().zeich_einst;
    auto& st = z.zeich_st;
    auto& a = draw::state().zeichnung;
    auto& g = geo::state();
    auto& p = print::state();
    const bool uebersicht = st.Massstab_akt[0];
    const bool fest = st.Massstab_akt[1];

    const bool gitter = uebersicht && g.proj_modus >= 3;
    float breite_m = draw::ansicht().sicht_breite_m, hoehe_m = draw::ansicht().sicht_hoehe_m;
    if (Ausdehnung e; gitter && gitter_ecken(-2, e)) {
        breite_m = e.x1 - e.x0;
        hoehe_m = e.y1 - e.y0;
    }
    int32_t mu = massstab_passend(breite_m, hoehe_m, a.innen_breite, a.innen_hoehe);
    mu = massstab_runden(mu, uebersicht);
    if (!uebersicht && z.cal_modus <= 0 && mu == 0) {
        if (platform::MsgBox(app::res_txt(5185), platform::vbYesNo | platform::vbInformation) ==
            platform::vbYes) {
            st.Massstab_akt = {true, false, false};
            return Schritt::neustart;
        }
    }
    if (mu < 100) mu = 100;
    a.massstab_uebersicht = mu;
    if (app::scale_parse(st.Massstab_feld) < 100) st.Massstab_feld = "100";
    const int32_t s = app::scale_parse(st.Massstab_feld);

    a.massstab = fest ? s : mu;
    if (a.massstab < 100) a.massstab = 100;
    if (!fest) p.blatt_pos_x = p.blatt_pos_y = 0;

    if (uebersicht && (st.zeigen_k.value == 0 || z.web_modus == 0)) uebersicht_zentrieren();

    blatt_maxima_setzen(blatt_maximum(mu, s));
    print::blatt_rollbalken();
    if (!fest) p.blatt_pos_x = p.blatt_pos_y = 0;

    const int32_t m = static_cast<int32_t>(a.massstab);
    z.zeich.Caption = zeich_caption(m, a.karte_status);
    p.zeichnung.massstab = m;
    return Schritt::weiter;
}

} // namespace engine
