// The waypoint branches of the drawing window's left-button release: marking by modifier
// clicks and selection frames, and moving a dragged waypoint with the other marked ones.
#include "ui/drawing/zeich_wp.h"

#include "draw/routen_zeichnen.h"

#include <cmath>
#include <optional>
#include <vector>

#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/gummiband.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "draw/zeichnung.h"
#include "engine/wegpunkte.h"
#include "formats/jobs.h"
#include "geo/geodesy.h"
#include "model/list_rows.h"
#include "model/route_legs.h"
#include "model/route_standins.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/flaeche.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_wp_intern.h"

namespace ui {

namespace wp_intern {

float kreis_radius() { return app::state().zeich_einst.font_size[20] / 5.0f; }

bool im_feld(float x, float y) {
    const draw::Zeichnung& zn = draw::state().zeichnung;
    return x >= 0 && x <= zn.feld_breite && y >= 0 && y <= zn.feld_hoehe;
}

void kreis_malen(bool markiert, float sx, float sy, const std::string& kommentar) {
    if (!zeich_vorhanden() || !im_feld(sx, sy)) return;
    platform::BildFlaeche& f = zeich_fenster().bild();
    f.fill_style = platform::fill_solid;
    if (markiert) {
        f.fill_color = 0xFF;
    } else {
        std::string k = kommentar;
        f.fill_color = engine::symbol_farbe(app::name_color_suffix(k));
    }
    f.circle(sx, sy, kreis_radius());
    f.fill_color = 0;
    f.fill_style = platform::fill_transparent;
}

void zug_malen(float sx, float sy, float x, float y) {
    if (!zeich_vorhanden()) return;
    platform::BildFlaeche& f = zeich_fenster().bild();
    f.line(sx, sy, x, y);
    f.circle(x, y, kreis_radius());
}

void bild_zeigen() {
    if (zeich_vorhanden()) zeich_fenster().update();
}

void line_loeschen() {
    float x = -1, y = 0;
    int16_t f = 0;
    draw::zoom_rahmen(x, y, f);
}

std::string dist_text(float d, int16_t b) {
    const double r = platform::round_half_even(static_cast<double>(d) * 1000) / 1000;
    return platform::CStr(r) + " " + app::state().einheit_dist_text + "   " + std::to_string(b);
}

void wp_zeit_jetzt(model::wayp_rec& w) {
    // The list keeps UTC times.
    w.time = platform::CLng((platform::NowUtc() - app::zeit_basis) * 86400);
}

} // namespace wp_intern

using namespace wp_intern;

namespace {

app::DrawSettings& einst() { return app::state().zeich_einst; }

// True when the hit map holds no waypoint at the pixel nearest to (sx, sy) inside its
// bounds: such a waypoint is not drawn, and its mark stays.
bool nicht_gezeichnet(float sx, float sy) {
    const draw::TrefferKarte& hm = draw::state().zeichnung.pixel_treffer;
    if (!(sx > 0 && sx <= static_cast<float>(hm.ub_x()) && sy >= 0 && sy <= static_cast<float>(hm.ub_y())))
        return false;
    return hm.at(static_cast<int32_t>(std::nearbyint(sx)), static_cast<int32_t>(std::nearbyint(sy)), 1) == 0;
}

void routen_zeichnen(int16_t modus, int32_t w) {
    if (einst().zeich_status == 0) return;
    draw::routen_zeichnen(modus, w);
}

// Waypoint w moves to p: its routes wiped and redrawn, its time now, its distance and row
// anew (the row at its place in the list), and the reference point with it when it has its
// name.
void wp_setzen(int32_t w, const geo::pos_rec& p) {
    model::ModelState& m = model::state();
    routen_zeichnen(0, w);
    model::wayp_rec& r = m.wayp.at(static_cast<size_t>(w));
    r.lat = p.lat;
    r.lon = p.lon;
    wp_zeit_jetzt(r);
    model::wp_abst_neu(w, true);
    routen_zeichnen(1, w);
    if (r.name == m.ref_point.name) {
        m.ref_point.lat = r.lat;
        m.ref_point.lon = r.lon;
        model::wp_dist_update();
    }
}

void verschieben(MausArgs& a) {
    app::DrawSettings& e = einst();
    model::ModelState& m = model::state();
    const int32_t w = e.treffer_wp;
    float sx = 0, sy = 0;
    draw::wp_xy(w, sx, sy);
    geo::pos_rec p;
    draw::xy_to_wgs(mm_x(a.x), mm_y(a.y), p, 0);
    m.wayp_akt = -1;
    const model::wayp_rec& r = m.wayp.at(static_cast<size_t>(w));
    float d = 0;
    int16_t b = 0;
    geo::dist_int(p, geo::pos_rec{r.lat, r.lon}, d, b);
    int antwort = platform::vbYes;
    if (a.shift == 0)
        antwort = platform::MsgBox(app::res_txt(5500, r.name + " " + platform::Trim(r.comment), dist_text(d, b), "#"),
                                   platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
    line_loeschen();
    if (antwort != platform::vbYes) {
        e.treffer_wp = -1;
        return;
    }
    wp_setzen(w, p);
    float x = 0, y = 0;
    draw::wp_xy(w, x, y);
    if (!im_feld(x, y)) platform::MsgBox(app::res_txt(5510), platform::vbCritical);
    else zug_malen(sx, sy, x, y);
    const float dx = x - sx, dy = y - sy;

    if (model::wp_lv_selected(w)) {
        // The other marked waypoints, in row order, taken before the first of them moves.
        std::vector<int32_t> andere;
        const platform::ListView& lv = m.Waypl2;
        for (long pos = 1; pos <= lv.Count(); ++pos) {
            if (!lv.Selected(pos)) continue;
            const int32_t k = model::lv_wp_index(static_cast<int32_t>(pos - 1));
            if (k != w) andere.push_back(k);
        }
        if (!andere.empty() &&
            platform::MsgBox(app::res_txt(5520, std::to_string(m.wayp_markiert), "#", "#"),
                             platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2) == platform::vbYes) {
            // Many moved rows are shown anew in one pass; a few keep the list's place.
            std::optional<platform::ListView::RowNoticesHeld> in_einem;
            if (andere.size() > 50) in_einem.emplace(m.Waypl2);
            for (const int32_t k : andere) {
                float kx = 0, ky = 0;
                draw::wp_xy(k, kx, ky);
                // A waypoint that cannot be placed on the drawing has no screen place to move
                // from: it stays where it is.
                if (kx <= draw::nicht_zeichenbar || ky <= draw::nicht_zeichenbar) continue;
                geo::pos_rec q;
                draw::xy_to_wgs(kx + dx, ky + dy, q, 0);
                wp_setzen(k, q);
                float nx = 0, ny = 0;
                draw::wp_xy(k, nx, ny);
                if (im_feld(nx, ny)) zug_malen(kx, ky, nx, ny);
            }
        }
    }
    model::Route_set_W_Liste(1);
    m.wayp_geaendert = true;
    e.treffer_wp = -1;
    bild_zeigen();
    // The moved waypoints' symbols and labels at their new places, gone from the old ones,
    // so that the drawing (and its hit map) agrees with the list.
    if (e.zeich_status != 0) draw::zeich_auftrag(0);
}

} // namespace

void wp_klick_zweig(MausArgs& a) {
    app::DrawSettings& e = einst();
    model::ModelState& m = model::state();
    m.wayp_akt = e.treffer_wp;
    float sx = 0, sy = 0;
    draw::wp_xy(m.wayp_akt, sx, sy);
    const float dx = a.x - e.maus_x, dy = e.maus_y - a.y;
    if (dx * dx + dy * dy > a.radius) {
        verschieben(a);
        return;
    }
    line_loeschen();
    if (a.shift == 0) {
        mm_wayp_zeigen(zeich_fenster(), 'B');
        return;
    }
    const int32_t row = model::wp_lv_pos(m.wayp_akt);
    const bool neu = a.shift == 1 ? true : !model::lv_selected(row);
    if (!nicht_gezeichnet(sx, sy)) {
        m.Waypl2.set_selected(row + 1, neu);
        kreis_malen(neu, sx, sy, m.wayp.at(static_cast<size_t>(m.wayp_akt)).comment);
        bild_zeigen();
    }
    model::wp_count_show();
}

void wp_rahmen_zweig(MausArgs& a) {
    app::DrawSettings& e = einst();
    model::ModelState& m = model::state();
    e.treffer_wp = -1;
    if (a.x < e.maus_x) std::swap(a.x, e.maus_x);
    if (a.y < e.maus_y) std::swap(a.y, e.maus_y);
    float x = -1, y = 0;
    int32_t rot = 255;
    draw::gummiband_linie(x, y, rot);
    if (!(a.x >= e.maus_x + a.radius || a.y >= e.maus_y + a.radius)) {
        mm_wayp_zeigen(zeich_fenster(), 'C');
        return;
    }
    model::HourglassPointer sanduhr;
    formats::state().waypl_sperre = true;
    // The frame in sheet units, as the screen positions are.
    const float x0 = mm_x(e.maus_x), x1 = mm_x(a.x), y0 = mm_y(e.maus_y), y1 = mm_y(a.y);
    platform::ListView& lv = m.Waypl2;
    const long zeilen = std::min<long>(lv.Count(), static_cast<long>(m.wayp_max) + 1);
    // The new marks by row (-1 unchanged), set on the list in one pass afterwards.
    std::vector<signed char> marken(static_cast<size_t>(lv.Count()), -1);
    for (long row = 0; row < zeilen; ++row) {
        const int32_t w = model::lv_wp_index(static_cast<int32_t>(row));
        float sx = 0, sy = 0;
        draw::wp_xy(w, sx, sy);
        bool mk = lv.Selected(row + 1);
        const bool innen = x0 <= sx && sx <= x1 && y0 <= sy && sy <= y1;
        if (a.shift == 0) mk = innen;
        else if (a.shift == 1) mk = mk || innen;
        else mk = mk != innen;
        if (mk) m.wayp_akt = w;
        if (nicht_gezeichnet(sx, sy)) continue;
        marken[static_cast<size_t>(row)] = mk ? 1 : 0;
        kreis_malen(mk, sx, sy, m.wayp.at(static_cast<size_t>(w)).comment);
    }
    lv.set_marks([&](long pos, bool jetzt) {
        const signed char v = marken[static_cast<size_t>(pos - 1)];
        return v < 0 ? jetzt : v == 1;
    });
    formats::state().waypl_sperre = false;
    model::wp_count_show();
    bild_zeigen();
}

} // namespace ui
