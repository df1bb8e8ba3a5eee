/*
 * Converts between drawing points and picture pixels and carries the panel's values into the
 * calibration. Both conversions interpolate between the corners of map 0 and take the picture size
 * from the labels of point 1. cal_punkt_setzen reads only the panel, so the callers must first
 * have filled cal_pos and the sliders; it then places the view, draws and marks the result as
 * computed.
 */
#include "draw/cal_punkt.h"

#include <cmath>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_cal.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "platform/locale.h"
#include "platform/number.h"
#include "print/druck_hilfen.h"

namespace draw {

namespace {

// The number after the "/" of a point label's caption.
double nach_strich(const std::string& caption) {
    return platform::Val(app::comma_to_point(app::get_token_n(caption, "/", 2)));
}
// The pixel number before the "/": in "350,5/2000" this is 350.5 and the picture size is 2000.
double vor_strich(const std::string& caption) {
    return platform::Val(app::comma_to_point(app::get_token_n(caption, "/", 1)));
}

void ecken(float& x00, float& y00, float& xWH, float& yWH) {
    const karte_rec& m = ansicht().karten[0];
    wgs_to_screen(m.pos00, x00, y00, -1);
    wgs_to_screen(m.posWH, xWH, yWH, -1);
}

// The view box and map 0's area do not overlap.
bool abseits() {
    // The comparisons are strict, so areas that merely touch count as overlapping.
    const auto& g = geo::state();
    const karte_rec& m = ansicht().karten[0];
    return g.box_max.lon < m.pos00.lon || g.box_min.lon > m.posWH.lon || g.box_max.lat < m.pos00.lat ||
           g.box_min.lat > m.posWH.lat;
}

// Moves the view box, keeping its size, so that its south-west corner is reference point 0.
void box_auf_punkt() {
    auto& g = geo::state();
    const geo::pos_rec p = kalibrierung().cal_punkt[0].pos;
    // The difference is taken in 64 bits because two int32_t longitudes may lie too far apart for
    // 32. Both maxima must be computed before box_min is overwritten: 10 to 30 moved to 50 becomes
    // 50 to 70.
    g.box_max.lon = static_cast<int32_t>(static_cast<int64_t>(g.box_max.lon) - g.box_min.lon + p.lon);
    g.box_max.lat = static_cast<int32_t>(static_cast<int64_t>(g.box_max.lat) - g.box_min.lat + p.lat);
    g.box_min = p;
}

} // namespace

void calpunkt1_xy(float sx, float sy, float& px, float& py) {
    float x00 = 0, y00 = 0, xWH = 0, yWH = 0;
    ecken(x00, y00, xWH, yWH);
    const CalPanel& pn = kalibrierung().panel;
    // With corners at 100 and 500 on the screen and a width of 2000, sx 200 gives 100 * 2000 / 400
    // = 500.
    px = static_cast<float>((sx - x00) * nach_strich(pn.x[0]) / (xWH - x00));
    py = static_cast<float>((sy - y00) * nach_strich(pn.y[0]) / (yWH - y00));
}

void calpunkt2_xy(float px, float py, float& sx, float& sy) {
    float x00 = 0, y00 = 0, xWH = 0, yWH = 0;
    ecken(x00, y00, xWH, yWH);
    const CalPanel& pn = kalibrierung().panel;
    const double W = nach_strich(pn.x[0]), H = nach_strich(pn.y[0]);
    if (W != 0) sx = static_cast<float>((xWH - x00) * px / W + x00);
    if (H != 0) sy = static_cast<float>((yWH - y00) * py / H + y00);
}

std::string zahl_text(float v) {
    std::string s = platform::Format(v, "0.0", platform::locale().decimal);
    // Drops the zero together with the separator: "12.0" becomes "12", while "12.5" stays.
    if (!s.empty() && s.back() == '0') s.resize(s.size() >= 2 ? s.size() - 2 : 0);
    return s;
}

void cal_modus_setzen() {
    Kalibrierung& c = kalibrierung();
    // At -1 changes are not recorded, so neither the button nor the blink state is touched.
    if (c.cal_geaendert == -1) return;
    c.cal_geaendert = 1;
    c.panel.vorschau_caption = app::res_txt(5190);
    c.panel.standard_knopf = 1;
    if (c.panel.zeigen_pend) {
        if (c.blink_neu) c.blink_neu();
        c.blink_cal = -1;
    }
}

void cal_punkt_setzen() {
    Kalibrierung& c = kalibrierung();
    CalPanel& pn = c.panel;
    auto& st = app::state().zeich_einst.zeich_st;
    for (int i = 0; i < 2; ++i) {
        calp_rec& p = c.cal_punkt[i];
        p.x = vor_strich(pn.x[i]);
        p.y = vor_strich(pn.y[i]);
        p.text = pn.wayp[i];
        p.pos = pn.cal_pos[i];
    }
    // Slider 15 gives a stretch of 1.5, slider 10 a shear of 0.5. Values set directly in
    // cal_dehnung or cal_scherung are overwritten here.
    c.cal_dehnung = pn.dehn_w / 10.0f;
    c.cal_scherung = pn.Scher_w / 20.0f;
    int16_t& status = state().zeichnung.karte_status;
    // The switch to the first scale happens only while the status is below 3; later previews keep
    // the scale the user has chosen.
    if (status < 3) {
        st.Massstab_akt = {true, false, false};
        if (c.uebersicht_gewaehlt) c.uebersicht_gewaehlt();
    }
    status = 3;

    if (st.Massstab_akt[1]) {
        // The print sheet is centred on reference point 0 to a tenth of a sheet.
        const Zeichnung& z = state().zeichnung;
        float sx = 0, sy = 0;
        wgs_to_screen(c.cal_punkt[0].pos, sx, sy, -1);
        // The offset from the sheet's middle in sheet widths, rounded to tenths: at 280 of 400
        // inside the margin it is 0.7 - 0.5 = 0.2. Below, dy is subtracted where dx is added.
        const double dx = platform::round_half_even(((sx - z.rand_links) / z.innen_breite - 0.5) * 10) / 10;
        const double dy = platform::round_half_even(((sy - z.rand_oben) / z.innen_hoehe - 0.5) * 10) / 10;
        auto& p = print::state();
        p.blatt_pos_x = static_cast<float>(p.blatt_pos_x + dx);
        p.blatt_pos_y = static_cast<float>(p.blatt_pos_y - dy);
        print::blatt_rollbalken();
    } else if (abseits()) {
        box_auf_punkt();
    }

    // The preview on the screen, through the drawing job's own entry (no modal window).
    if (const app::JobEntry* e = app::job_entry("ZEI"); e && e->run) e->run("0");

    // Tested again after the preview has run; if the view and the map still lie apart, the box is
    // moved and a second drawing is ordered.
    if (st.Massstab_akt[2] && abseits()) {
        box_auf_punkt();
        const int16_t modus = 0;
        zeich_auftrag(modus);
    }
    // 2 means computed but not saved: zeigen_pend_click then starts no further preview, yet cancel
    // still treats it as a change.
    c.cal_geaendert = 2;
    pn.vorschau_caption = app::res_txt(5610);
    pn.standard_knopf = 0;
    cal_check();
}

} // namespace draw
