/*
 * Settles what a drawing pass shows: the projection, the state of the current map and, in the
 * overview, the view box around the chosen objects. sicht_bestimmen runs the steps in order and
 * shares its results through the geo, draw and control panel state. For the overview it empties
 * the box, collects the extent, gives it a minimum size, limits it, sets its centre and then
 * corrects its edges on the projected plane. Other scale modes keep the existing box and only get
 * a new centre. The pass ends early when nothing can be shown or a corner cannot be projected.
 */
#include "engine/sicht.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_bilder.h"
#include "draw/karte_cal.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "engine/blatt.h"
#include "engine/rahmen.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/number.h"
#include "print/druck_hilfen.h"

namespace engine {

namespace {

// The earth's equatorial radius in metres: a distance divided by it is an angle in radians.
constexpr double R = 6378137.0;
using geo::semi_rad;

// Half of a as a real number plus half of b, rounded.
int32_t mitte(int32_t a, int32_t b) { return static_cast<int32_t>(std::nearbyint(a / 2.0 + b / 2.0)); }

// v when it lies strictly inside the 32-bit range.
bool im_bereich(double v) { return v > -2147483648.0 && v < 2147483647.0; }

// The metric x and y of a corner on the bent plane; false when x cannot be drawn.
bool ecke(int32_t lat, int32_t lon, float& x, float& y) {
    // Only x is tested for the mark of an undrawable point, so callers may use y only after a true
    // result.
    x = y = 0;
    draw::wgs_to_screen(geo::pos_rec{lat, lon}, x, y, -2);
    return x != draw::nicht_zeichenbar;
}

// A picture without calibration is placed at the position format's origin, 100 map
// millimetres wide at 1 : 100000 (10 km), with the picture's proportions.
void vorlaeufig_platzieren(draw::karte_rec& k, const std::string& datei) {
    // A reference to the program-wide default scale, changed only for the parsing below. It is put
    // back on both ways out, normal and by exception, or later input would be read at 100000.
    auto& vorgabe = app::state().massstab_vorgabe;
    const int32_t alt = vorgabe;
    vorgabe = 100000;
    try {
        const int16_t slot = draw::karte_lesen(datei, 0);
        if (slot >= 0) {
            const QImage& b = draw::karte_bild(slot);
            k.width = b.width();
            k.height = b.height();
        }
        geo::koord_parse("org", "", "", k.pos00, -1, -1);
        // The height in map millimetres for a width of 100: a picture of 2000 by 1500 pixels gives
        // 75. Without a known width a square is assumed, which also avoids dividing by 0.
        const double hoch = k.width > 0 ? k.height * 100.0 / k.width : 100.0;
        geo::koord_parse("org", "\t100", "\t" + platform::Str(hoch), k.posWH, -1, -1);
    } catch (...) {
        vorgabe = alt;
        throw;
    }
    vorgabe = alt;
}

} // namespace

// Yields 0, 1 or 2 for a degree format and -1 for a metric grid. The first three built-in formats
// are their own kind; later built-in ones are grids. A user grid is judged by its kind text, and
// an index past the table counts as blank and gives -1.
int16_t format_art_von(int16_t i) {
    if (i >= geo::posform_builtin_anz) {
        const auto& grids = geo::state().grid_tab;
        const size_t k = static_cast<size_t>(i - geo::posform_builtin_anz);
        const std::string kind = k < grids.size() ? grids[k].kind : std::string("   ");
        if (kind == "   ") return -1;
        // Each kind takes three characters, so "d  " is found at 0, "dm " at 3 and "dms" at 6,
        // which gives 0, 1 and 2. An unknown text counts as 0.
        const size_t p = std::string("d  dm dms").find(kind);
        if (p == std::string::npos) return 0;
        return static_cast<int16_t>(p / 3); // position counted from 1, minus 1, divided by 3
    }
    if (i >= 3) return -1;
    return i;
}

// The box is turned inside out, with the minimum at the largest value and the maximum at the
// smallest, so that the first point added can define both corners. box_leer recognises the
// untouched state by box_min.lon alone.
void box_leeren() {
    auto& g = geo::state();
    g.box_min = geo::pos_rec{0x7FFFFFFF, 0x7FFFFFFF};
    g.box_max = geo::pos_rec{INT32_MIN, INT32_MIN};
}

bool box_leer() { return geo::state().box_min.lon == 0x7FFFFFFF; }

// A kind of object counts only when it is both shown and ticked for the overview. The box is only
// extended here, so box_leeren must run first.
void ausdehnung_sammeln() {
    auto& g = geo::state();
    const auto& st = app::state().zeich_einst.zeich_st;
    const auto& m = model::state();
    if (st.zeigen_w.value == 1 && st.gesamt_w.value == 1) {
        for (int32_t r = 0; r <= m.wayp_max; ++r) {
            int32_t i = r;
            // With this tick r is a row of the waypoint list, not a waypoint index. Unselected
            // rows are skipped, and the index found for a row is checked against the range before
            // use.
            if (st.gesamt_wm.value == 1) {
                if (!model::lv_selected(r)) continue;
                i = model::lv_wp_index(r);
            }
            if (i < 0 || i > m.wayp_max) continue;
            const auto& w = m.wayp[static_cast<size_t>(i)];
            draw::bbox_erweitern(geo::pos_rec{w.lat, w.lon}, g.box_min, g.box_max);
        }
    }
    if (st.zeigen_r.value >= 1 && st.gesamt_r.value == 1) {
        for (int32_t r = 0; r <= m.route_max; ++r) {
            const auto& rt = m.route[static_cast<size_t>(r)];
            if (rt.color <= 0) continue;
            // A route beyond the end of the selection list counts as selected.
            if (st.zeigen_rm.value != 0 && r < static_cast<int32_t>(st.routen_m_selected.size()) &&
                !st.routen_m_selected[static_cast<size_t>(r)])
                continue;
            // The leading separator lets the search match whole keys only: in "$B12$B1$" the
            // search for "$B1$" finds the second key and not the start of the first. Keys without
            // a waypoint add nothing.
            const std::string liste = "$" + rt.keys;
            for (int32_t i = 0; i <= m.wayp_max; ++i) {
                if (liste.find("$" + model::wayp_key(i) + "$") == std::string::npos) continue;
                const auto& w = m.wayp[static_cast<size_t>(i)];
                draw::bbox_erweitern(geo::pos_rec{w.lat, w.lon}, g.box_min, g.box_max);
            }
        }
    }
    if (st.zeigen_t.value == 1 && st.gesamt_t.value == 1) {
        const auto& d = draw::state();
        for (int32_t i = 0; i <= d.trackp_max; ++i) {
            const auto& p = d.trackp[static_cast<size_t>(i)];
            draw::bbox_erweitern(geo::pos_rec{p.lat, p.lon}, g.box_min, g.box_max);
        }
    }
    if (st.zeigen_k.value == 1 && st.gesamt_k.value == 1) {
        // The current map; the best-map display lists the map folder with the catalogue.
        for (const auto& k : draw::ansicht().karten) {
            if (k.image.empty() && k.cal_file.empty()) continue; // no map loaded
            draw::bbox_erweitern(k.pos00, g.box_min, g.box_max);
            draw::bbox_erweitern(k.posWH, g.box_min, g.box_max);
            // Outside the best-map display the first loaded map is enough; entries without picture
            // and calibration file were skipped before.
            if (st.zeigen_k_best.value == 0) break;
        }
    }
}

// A single point has no width or height, and points on one meridian or parallel lack one of them.
// Such a side is widened by 200000 units in both directions, independently of the other.
void box_mindestgroesse() {
    auto& g = geo::state();
    if (g.box_max.lon == g.box_min.lon) {
        g.box_max.lon = plus_begrenzt(g.box_max.lon, 200000);
        g.box_min.lon = plus_begrenzt(g.box_min.lon, -200000);
    }
    if (g.box_max.lat == g.box_min.lat) {
        g.box_max.lat = plus_begrenzt(g.box_max.lat, 200000);
        g.box_min.lat = plus_begrenzt(g.box_min.lat, -200000);
    }
}

// Neither side may span more than a quarter circle. For each side that does, the user chooses
// which edge stays: yes keeps the western or southern edge and moves the opposite one, no does the
// reverse.
void box_begrenzen() {
    auto& g = geo::state();
    const int32_t viertel = static_cast<int32_t>(std::nearbyint((geo::PI / 2) / semi_rad));
    const auto frage = [](int text) {
        return platform::MsgBox(app::res_txt(text), platform::vbYesNo | platform::vbCritical) == platform::vbYes;
    };
    // The subtraction runs in double, because the difference of two 32-bit positions can exceed
    // the 32-bit range.
    if (std::fabs((static_cast<double>(g.box_max.lon) - g.box_min.lon) * semi_rad) > geo::PI / 2) {
        if (frage(4960))
            g.box_max.lon = plus_begrenzt(g.box_min.lon, viertel);
        else
            g.box_min.lon = plus_begrenzt(g.box_max.lon, -viertel);
    }
    if (std::fabs((static_cast<double>(g.box_max.lat) - g.box_min.lat) * semi_rad) > geo::PI / 2) {
        if (frage(4970))
            g.box_max.lat = plus_begrenzt(g.box_min.lat, viertel);
        else
            g.box_min.lat = plus_begrenzt(g.box_max.lat, -viertel);
    }
}

// The zone remembered is that of the new centre, so this must follow the steps that size the box.
// box_korrigieren may still move edges afterwards; the centre then waits for
// uebersicht_zentrieren.
void box_mitte_setzen() {
    auto& g = geo::state();
    g.box_mitte.lat = mitte(g.box_min.lat, g.box_max.lat);
    g.box_mitte.lon = mitte(g.box_min.lon, g.box_max.lon);
    std::string z, x, y;
    geo::pos_text(g.box_mitte, z, x, y, 0, -1);
    draw::zone_merken(z);
}

// Widens the box where its projected corners stick out of it. False means that a corner cannot be
// projected; an edge may already have moved by then. A new edge outside the 32-bit range is not
// stored, since converting such a double to int32_t is undefined, and the result is still true.
bool box_korrigieren() {
    auto& g = geo::state();
    float xne = 0, yne = 0, xnw = 0, ynw = 0, xse = 0, yse = 0;
    if (!ecke(g.box_max.lat, g.box_max.lon, xne, yne)) return false;
    if (!ecke(g.box_max.lat, g.box_min.lon, xnw, ynw)) return false;
    const double cosmin = std::cos(g.box_min.lat * semi_rad);
    if (xnw < 0) {
        // Metres become longitude units, with the cosine of the southern latitude for the shorter
        // parallels. At 60 degrees and xnw = -6378.137 the western edge moves by 0.001 / 0.5 =
        // 0.002 radians, and the northern edge rises by 1.5 times 0.001. The south-eastern corner
        // is not examined in this case.
        const double lon = g.box_min.lon + xnw / R / semi_rad / cosmin;
        const double lat = g.box_max.lat - 1.5 * xnw / R / semi_rad;
        if (im_bereich(lon) && im_bereich(lat)) {
            g.box_min.lon = static_cast<int32_t>(std::nearbyint(lon));
            g.box_max.lat = static_cast<int32_t>(std::nearbyint(lat));
        }
        return true;
    }
    if (!ecke(g.box_min.lat, g.box_max.lon, xse, yse)) return false;
    if (yse < 0) {
        const double lat = g.box_min.lat + yse / R / semi_rad;
        const double lon = g.box_max.lon - 1.5 * yse / R / semi_rad / cosmin;
        if (im_bereich(lon) && im_bereich(lat)) {
            g.box_min.lat = static_cast<int32_t>(std::nearbyint(lat));
            g.box_max.lon = static_cast<int32_t>(std::nearbyint(lon));
        }
    }
    // The north-eastern corner is projected again because the eastern edge may have just moved;
    // xse still holds the earlier value.
    if (!ecke(g.box_max.lat, g.box_max.lon, xne, yne)) return false;
    if (xse > xne && xne != 0) {
        // The width grows by the ratio of the two x values: xse 110 against xne 100 moves the
        // eastern edge out by a tenth of the width.
        const double lon = g.box_max.lon + (static_cast<double>(xse) / xne - 1) *
                                               (static_cast<double>(g.box_max.lon) - g.box_min.lon);
        if (im_bereich(lon)) g.box_max.lon = static_cast<int32_t>(std::nearbyint(lon));
    }
    return true;
}

Schritt sicht_bestimmen(Durchgang& d) {
    auto& g = geo::state();
    auto& z = app::state().zeich_einst;
    auto& st = z.zeich_st;
    auto& a = draw::ansicht();
    auto& zn = draw::state().zeichnung;

    // 1, 2: the degree kind and the default projection.
    d.format_art = format_art_von(g.posform);
    // A grid format brings its own projection; with a degree format the user's choice applies
    // until the map overrides it below.
    g.proj_modus = d.format_art == -1 ? g.posform : z.proj_wahl;

    // 3: the current map without calibration; the catalogue shrinks to the current map.
    a.karten.resize(1);
    a.karten[0].rotation = 0;
    a.karten[0].stretch = 1;
    a.karten[0].shear = 0;
    // (A web map's world view may have offset it.)
    a.karten[0].off_x = 0;
    a.karten[0].off_y = 0;
    z.zeich.karte_b_visible = false;
    zn.pixel_treffer.dimensionieren(static_cast<int32_t>(std::nearbyint(zn.feld_breite)),
                                    static_cast<int32_t>(std::nearbyint(zn.feld_hoehe)));

    // 4, 5: the current map.
    if (st.zeigen_k.value == 1 && z.web_modus == 0) {
        draw::karte_rec& k = a.karten[0];
        auto& kal = draw::kalibrierung();
        // The status steers the rest: 0 means no map, 1 a picture without calibration, 2 such a
        // picture already on show, and other values a calibrated map. The calibration is read only
        // at 0.
        if (zn.karte_status == 0) {
            draw::karte_cal_lesen("", 0);
            k.image = kal.karte_datei;
            k.cal_file = kal.cal_datei;
            // Without calibration only the picture could be shown: when it is missing too,
            // there is nothing to show.
            if (zn.karte_status == 1 && !platform::file_exists(kal.karte_datei)) zn.karte_status = 0;
        }
        // The map's own projection wins over the user's choice, but only with degree formats. The
        // text before the comma names it, the rest becomes its parameter; an unknown name leaves
        // the mode as it was.
        if (d.format_art >= 0 && !k.proj.empty()) {
            const size_t komma = k.proj.find(',');
            const std::string wort = k.proj.substr(0, komma);
            g.proj_param = komma == std::string::npos ? std::string() : k.proj.substr(komma + 1);
            if (wort == "Conic") g.proj_modus = 0;
            else if (wort == "Mercator") g.proj_modus = 1;
            else if (wort == "Pelmoro old") g.proj_modus = 2;
        }
        if (zn.karte_status == 0) {
            d.hinweis_text = app::res_txt(4910);
            st.zeigen_k.value = 0;
        } else if (zn.karte_status == 1 || zn.karte_status == 2) {
            // Only the first showing switches to the overview. The status is 2 from then on, so a
            // scale mode chosen later is kept.
            if (zn.karte_status == 1) st.Massstab_akt = {true, false, false};
            zn.karte_status = 2;
            if (z.cal_modus != 2) app::op_anz(app::res_txt(4900, 1));
            if (st.zeigen_k_best.value == 0) {
                // A calibration running says so in its panel's hint: the note comes with the
                // pass that opens the panel, not again with every redraw.
                if (z.cal_modus <= 0) d.hinweis_text = app::res_txt(4920);
                // Waypoints, routes, tracks and the grid are switched off, since the provisional
                // place of the picture says nothing about real positions.
                st.zeigen_w.value = 0;
                st.zeigen_r.value = 0;
                st.zeigen_t.value = 0;
                st.zeigen_g.value = 0;
                if (g.proj_modus == 0) g.proj_modus = 1;
            }
            vorlaeufig_platzieren(k, kal.karte_datei);
        } else {
            // The middle of the first two calibration points becomes the centre, and its zone is
            // remembered before cal_set works on the points.
            const auto& p = kal.cal_punkt;
            g.box_mitte.lat = mitte(p[0].pos.lat, p[1].pos.lat);
            g.box_mitte.lon = mitte(p[0].pos.lon, p[1].pos.lon);
            if (st.Massstab_akt[0]) g.box_min = g.box_max = g.box_mitte;
            std::string zt, x, y;
            geo::pos_text(g.box_mitte, zt, x, y, 0, -1);
            draw::zone_merken(zt);
            float s = 0;
            draw::cal_set(p[0], p[1], s, 0);
        }
    } else if (zn.karte_status == 2) {
        // A picture no longer shown goes back to 1, so that its next showing starts in the
        // overview again.
        zn.karte_status = 1;
    }

    if (!st.Massstab_akt[0]) {
        box_mitte_setzen();
        return Schritt::weiter;
    }

    // 6: the extent of the overview.
    const auto& m = model::state();
    if (st.zeigen_r.value >= 1 && m.route_max == -1) d.hinweis_text = app::res_txt(4930);
    // A later hint replaces an earlier one: with neither routes nor tracks loaded, the track text
    // remains.
    if (st.zeigen_t.value == 1 && draw::state().trackp_max < 0) d.hinweis_text = app::res_txt(4409);
    const bool gewaehlt = (st.gesamt_w.value == 1 && st.zeigen_w.value == 1) ||
                          (st.gesamt_r.value == 1 && st.zeigen_r.value >= 1) ||
                          (st.gesamt_t.value == 1 && st.zeigen_t.value == 1) ||
                          (st.gesamt_k.value == 1 && st.zeigen_k.value == 1);
    // If nothing shown is ticked for the overview, one kind is ticked here, in the order tracks,
    // routes, waypoints, map. With nothing shown at all, the box stays empty and the pass ends
    // below.
    if (!gewaehlt) {
        if (st.zeigen_t.value == 1) st.gesamt_t.value = 1;
        else if (st.zeigen_r.value >= 1) st.gesamt_r.value = 1;
        else if (st.zeigen_w.value == 1) st.gesamt_w.value = 1;
        else if (st.zeigen_k.value == 1) st.gesamt_k.value = 1;
    }
    box_leeren();
    if (z.cal_modus != 2) app::op_anz(app::res_txt(4940));
    ausdehnung_sammeln();
    if (box_leer()) {
        d.hinweis_text = app::res_txt(4950);
        // Nothing of the last drawing stays, the current-point marker over it included.
        if (print::state().zeich) zeichnung_leeren(*print::state().zeich);
        z.zeich_status = 0;
        return Schritt::abschluss;
    }
    // The order matters: the limits apply to the widened box, and the centre and its zone are
    // taken from the limited box before its corners are projected.
    box_mindestgroesse();
    box_begrenzen();
    box_mitte_setzen();
    if (!box_korrigieren()) {
        format_meldung();
        return Schritt::abschluss;
    }
    return Schritt::weiter;
}

} // namespace engine
