/*
 * Draws the frame step of a pass and decides whether screen positions kept from an earlier pass
 * still hold. The step first compares a snapshot of the view with the stored one, then draws the
 * dotted inner frame and the print sheets, and last tests whether the position format can write
 * the view. Sheet boundaries are computed as fractions of the inner area and become window
 * coordinates only while drawing. The view box and the scales must therefore be settled before the
 * step runs. An abort or a failed format test ends the pass early through the returned Schritt.
 */
#include "engine/rahmen.h"

#include <cmath>
#include <string>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/trackpoints.h"
#include "engine/blatt.h"
#include "geo/pos_text.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "print/druck_hilfen.h"

namespace engine {

// Floats are compared exactly, so even the smallest shift counts as a change. A field added to
// VorigeAnsicht must be compared here and filled in ansicht_jetzt, or its change would leave stale
// screen positions in use.
bool operator==(const VorigeAnsicht& a, const VorigeAnsicht& b) {
    return a.posform == b.posform && a.datum == b.datum && a.box_min.lat == b.box_min.lat &&
           a.box_min.lon == b.box_min.lon && a.box_max.lat == b.box_max.lat && a.box_max.lon == b.box_max.lon &&
           a.massstab == b.massstab && a.blatt_pos_x == b.blatt_pos_x && a.blatt_pos_y == b.blatt_pos_y &&
           a.rotation == b.rotation && a.stretch == b.stretch && a.shear == b.shear &&
           a.feld_hoehe == b.feld_hoehe && a.fenster_breite == b.fenster_breite &&
           a.best_boxen == b.best_boxen && a.best_optionen == b.best_optionen && a.proj_modus == b.proj_modus;
}

VorigeAnsicht& vorige_ansicht() {
    static VorigeAnsicht v;
    return v;
}

VorigeAnsicht ansicht_jetzt(float fenster_breite) {
    const auto& g = geo::state();
    const auto& a = draw::ansicht();
    const auto& zn = draw::state().zeichnung;
    const auto& z = app::state().zeich_einst;
    const auto& p = print::state();
    // at() throws on an empty list; sicht_bestimmen resizes the list to one entry.
    const draw::karte_rec& k = a.karten.at(0);
    VorigeAnsicht v;
    v.posform = g.posform;
    v.datum = g.datum;
    v.box_min = g.box_min;
    v.box_max = g.box_max;
    v.massstab = static_cast<int32_t>(zn.massstab);
    v.blatt_pos_x = p.blatt_pos_x;
    v.blatt_pos_y = p.blatt_pos_y;
    v.rotation = k.rotation;
    v.stretch = k.stretch;
    v.shear = k.shear;
    v.feld_hoehe = zn.feld_hoehe;
    v.fenster_breite = fenster_breite;
    // Two switches packed into one number: the first alone gives 1, the second alone 2 and both 3,
    // so one comparison notices either.
    v.best_boxen = static_cast<int16_t>(z.zeich_st.zeigen_k_best.value + 2 * z.zeich_st.zeigen_k_best4.value);
    v.best_optionen = static_cast<int16_t>(z.best_karte_opt[0] + 2 * z.best_karte_opt[1]);
    v.proj_modus = g.proj_modus;
    return v;
}

bool ansicht_pruefen(int16_t ziel, float fenster_breite) {
    const VorigeAnsicht jetzt = ansicht_jetzt(fenster_breite);
    const bool geaendert = ziel == 1 || !(jetzt == vorige_ansicht()) ||
                           app::state().zeich_einst.cal_modus > 0;
    if (!geaendert) return false;
    vorige_ansicht() = jetzt;
    auto& m = model::state();
    // Both the highest index and the vector's size bound the loop, and a maximum of -1 clears
    // nothing.
    for (int32_t i = 0; i <= m.wayp_max && i < static_cast<int32_t>(m.wayp.size()); ++i)
        m.wayp[static_cast<size_t>(i)].scr_x = 0;
    auto& d = draw::state();
    for (int32_t i = 0; i <= d.trackp_max && i < static_cast<int32_t>(d.trackp.size()); ++i)
        d.trackp[static_cast<size_t>(i)].scr_x = 0;
    return true;
}

int32_t blatt_nummer(float pos, float anteil, int32_t massstab, int32_t s) {
    // 1.99 instead of 2 leaves a hundredth of a sheet as slack for rounding. With massstab 100000,
    // s 50000 and pos 0, the fraction 0.5 gives 1 + 1.99 = 2.99, so sheet 2; a sum that lands
    // slightly above 0.5 still gives 2.
    const double v = (std::floor(pos) + anteil) * static_cast<double>(massstab) / s + 1.99;
    return static_cast<int32_t>(std::floor(v));
}

std::vector<Blattgrenze> blatt_grenzen(float pos, int32_t massstab, int32_t s, bool fest) {
    std::vector<Blattgrenze> r;
    if (massstab <= 0 || s <= 0) return r;
    // One sheet as a fraction of the inner area: 50000 / 100000 = 0.5. With pos 0 the boundaries
    // are 0, 0.5 and 1, numbered 1, 2 and 3; with fest they come as 1, 0.5 and 0, numbered 3, 2
    // and 1.
    const float step = static_cast<float>(s) / static_cast<float>(massstab);
    if (!(step > 0)) return r;
    // The loop counts in single precision; 1.1 as the limit keeps a boundary at 1.0 that the
    // sum of steps reaches slightly above it.
    for (float x = pos - std::floor(pos); x <= 1.1f; x += step) {
        const float xx = fest ? 1 - x : x;
        r.push_back({xx, blatt_nummer(pos, xx, massstab, s)});
        // With a tiny step, x + step can round back to x in single precision, and the loop
        // condition alone would never end the loop.
        if (r.size() > 100000) break; // a step too small to draw
    }
    return r;
}

bool blaetter_zeigen(bool maus_modus, int32_t massstab_uebersicht, int32_t s, int16_t karte_status) {
    // 50.0 makes the product a double, so a large s cannot overflow 32 bits. With s = 50000 an
    // overview of 2400000 still shows sheets, one of 2500000 does not. With s = 0 the two scale
    // conditions cannot both hold, so no sheets are drawn.
    return !maus_modus && massstab_uebersicht > s && 50.0 * s > massstab_uebersicht && karte_status != 2;
}

bool format_pruefen() {
    auto& g = geo::state();
    auto& a = draw::ansicht();
    std::string z, x0, y0, x1, y1, x2, y2, xm, ym;
    // The zone of the view's centre is the one the pass fixed last.
    draw::zone_setzen();
    // Each corner is written twice, with 1 and with 0 as the fifth argument. If the two texts
    // differ at either corner, the view counts as crossing a zone.
    geo::pos_text(g.box_max, z, x1, y1, 1, -1);
    geo::pos_text(g.box_max, z, x0, y0, 0, -1);
    int16_t wechsel = (x1 != x0 || y1 != y0) ? -1 : 0;
    geo::pos_text(g.box_min, z, x2, y2, 1, -1);
    geo::pos_text(g.box_min, z, x0, y0, 0, -1);
    if (x2 != x0 || y2 != y0) wechsel = -1;
    // The centre is written last, so that z holds its zone, not a corner's, when zone_merken takes
    // it.
    geo::pos_text(g.box_mitte, z, xm, ym, 0, -1);
    draw::zone_merken(z);
    a.zone_wechsel = wechsel;
    return !(x1.empty() || y1.empty() || x2.empty() || y2.empty() || xm.empty() || ym.empty());
}

void format_meldung() {
    const auto& g = geo::state();
    // The name stays empty when posform lies outside the list, and the message still appears.
    std::string name;
    if (g.posform >= 0 && static_cast<size_t>(g.posform) < g.posform_liste.size())
        name = g.posform_liste[static_cast<size_t>(g.posform)];
    platform::MsgBox(app::res_txt(5030, name), platform::vbCritical);
}

namespace {

// Red sits in the lowest byte: read as RGB, these two values would be swapped.
constexpr uint32_t cyan = 0xFFFF00;
constexpr uint32_t gelb = 0xFFFF;

// The once-a-second yield of the sheet loops; true when the pass must end.
bool takt(Durchgang& d, double& zuletzt) {
    const double jetzt = platform::Timer();
    if (jetzt - zuletzt <= 1) return false;
    const bool ende = nachgeben(d);
    // The clock is read again after the yield, so time spent in events does not count towards the
    // next second.
    zuletzt = platform::Timer();
    return ende;
}

} // namespace

Schritt rahmen_zeichnen(Durchgang& d) {
    auto& z = app::state().zeich_einst;
    auto& st = z.zeich_st;
    auto& zn = draw::state().zeichnung;
    auto& p = print::state();
    platform::Zeichenflaeche& f = d.fenster();

    // 1. A changed view forgets the screen positions.
    ansicht_pruefen(d.ziel, zeich_fenster_breite());

    // 2. Status and font.
    app::op_anz(app::res_txt(5020));
    f.set_font_size(z.font_size[8]);
    f.set_font_name(zeich_font_name());
    f.set_font_size(z.font_size[8]);
    app::job_windows().op_refresh();
    if (app::jobs().job_abbruch != 0) return Schritt::abschluss;

    // 3. The dotted frame of the inner area (window only).
    const float rl = zn.rand_links, ro = zn.rand_oben, ib = zn.innen_breite, ih = zn.innen_hoehe;
    f.draw_style = platform::style_dot;
    f.line(rl, ro, rl, ro + ih, cyan);
    f.refresh();
    f.line(rl + ib, ro, rl + ib, ro + ih, cyan);
    f.line(rl, zn.feld_hoehe - ro - ih, rl + ib, zn.feld_hoehe - ro - ih, cyan);
    f.line(rl, zn.feld_hoehe - ro, rl + ib, zn.feld_hoehe - ro, cyan);
    f.draw_style = platform::style_solid;

    // 4. Black-and-white print.
    if (d.ziel == 1 && !app::state().druck_sw) {
        d.drucker().set_fore_color(0);
        p.druck_farbe = 0;
    }

    // 5. The print sheets.
    const int32_t s = app::scale_parse(st.Massstab_feld);
    const int32_t massstab = static_cast<int32_t>(zn.massstab);
    // The overview's scale decides whether sheets appear, but their boundaries follow the scale of
    // the current drawing.
    if (blaetter_zeigen(st.Massstab_akt[2], static_cast<int32_t>(zn.massstab_uebersicht), s, zn.karte_status)) {
        const bool fest = st.Massstab_akt[1];
        f.set_fore_color(static_cast<int32_t>(cyan));
        if (d.ziel == 1) {
            if (app::state().druck_sw) {
                d.drucker().set_fore_color(static_cast<int32_t>(gelb));
                p.druck_farbe = gelb;
            } else {
                // Without colour, dashes set the sheet lines apart; the solid style returns after
                // both loops.
                d.drucker().draw_style = platform::style_dash;
            }
        }
        const float hz = f.text_height("0");
        double zuletzt = platform::Timer();
        int16_t ziel0 = 0;
        for (const Blattgrenze& b : blatt_grenzen(p.blatt_pos_x, massstab, s, fest)) {
            const float X = rl + b.anteil * ib;
            int16_t achse = 0;
            print::druck_legende(" " + std::to_string(b.nummer), X, zn.feld_hoehe - hz, ziel0, achse);
            // Over a map only a tick in the bottom margin is drawn, otherwise a line across the
            // full height.
            f.line(X, zn.feld_hoehe, X, zn.feld_hoehe - (st.zeigen_k.value == 1 ? ro : zn.feld_hoehe));
            // The sheet bars count 10 per sheet, so the printer gets these lines only at whole
            // sheets: at 30, but not at 35.
            if (d.ziel == 1 && fest && p.blatt_x.value % 10 == 0)
                d.drucker().line(X, 0, X, zn.feld_hoehe, static_cast<uint32_t>(p.druck_farbe));
            if (takt(d, zuletzt)) return Schritt::abschluss;
        }
        for (const Blattgrenze& b : blatt_grenzen(p.blatt_pos_y, massstab, s, fest)) {
            // Fractions count from the bottom while window y grows downwards. With feld_hoehe 500,
            // ih 460 and ro 20, fraction 0 lies at 480 and fraction 1 at 20.
            const float Y = zn.feld_hoehe - b.anteil * ih - ro;
            int16_t achse = -1;
            print::druck_legende(" " + std::to_string(b.nummer), 0, Y - hz, ziel0, achse);
            f.line(0, Y, st.zeigen_k.value == 1 ? rl : zn.feld_breite, Y);
            if (d.ziel == 1 && fest && p.blatt_y.value % 10 == 0)
                d.drucker().line(0, Y, zn.feld_breite, Y, static_cast<uint32_t>(p.druck_farbe));
            if (takt(d, zuletzt)) return Schritt::abschluss;
        }
        if (d.ziel == 1) d.drucker().draw_style = platform::style_solid;
    }

    // 6. The position format can express the view.
    if (!format_pruefen()) {
        format_meldung();
        return Schritt::abschluss;
    }
    return Schritt::weiter;
}

} // namespace engine
