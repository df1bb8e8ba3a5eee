/*
 * Turns keys and waypoint choices on the calibration panel into the positions of its two reference
 * points, index 0 being point 1. cal_taste and cal_zone_taste filter single keys; a changed box
 * goes to cal_punkt_change, which parses the texts held in kalibrierung().panel. While
 * feinjust().fest is set, a change of point 1 first carries point 2 along through a nested
 * cal_punkt_change for index 1. A chosen waypoint takes the same path as a copy, its position
 * stored directly instead of parsed back.
 */
#include "draw/cal_eingabe.h"

#include <exception>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/translation_text.h"
#include "model/waypoints.h"
#include "draw/cal_feinjust.h"
#include "draw/cal_punkt.h"
#include "draw/karte_cal.h"
#include "geo/datum.h"
#include "geo/geodesy.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"

namespace draw {

namespace {

CalWaypBox g_wayp[2];

bool hat(const std::string& s, char c) { return s.find(c) != std::string::npos; }

// Decides how koppeln reads fest_versatz: as distance and bearing when true, as east and north
// differences in kilometres when false.
bool gradartig() {
    const geo::GeoState& g = geo::state();
    const int16_t f = g.posform;
    if (f <= 2) return true;
    if (f < geo::posform_builtin_anz) return false;
    const size_t k = static_cast<size_t>(f - geo::posform_builtin_anz);
    return k < g.grid_tab.size() && g.grid_tab[k].kind != "   ";
}

// Point 2 kept at the noted offset from point 1.
void koppeln(bool kopie) {
    CalPanel& pn = kalibrierung().panel;
    const Feinjust& fj = feinjust();
    const int16_t f = geo::state().posform;
    geo::pos_rec p;
    geo::koord_parse(pn.zone[0], pn.lon[0], pn.lat[0], p, -1, -1);
    std::string zone, x, y;
    if (gradartig()) {
        geo::pos_rec q = p;
        geo::dist_to_wgs(fj.fest_versatz[0], fj.fest_versatz[1], p, q);
        p = q;
    } else {
        cal_pos_text(p, zone, x, y);
        double e = platform::Val(x), n = platform::Val(y);
        // The offset is in kilometres, so metre values are scaled first: 4512345 becomes 4512.345,
        // and an offset of 1.25 then gives 4513.595.
        if (!app::state().gitter_km) {
            e /= 1000;
            n /= 1000;
        }
        e += fj.fest_versatz[0];
        n += fj.fest_versatz[1];
        x = app::comma_to_point(platform::Format(e, "#.000"));
        y = app::comma_to_point(platform::Format(n, "#.000"));
        geo::koord_parse(zone, x, y, p, -1, -1);
    }
    geo::pos_text(p, zone, x, y, f < 8 ? 1 : 0, -1);
    pn.lon[1] = x;
    pn.lat[1] = y;
    pn.zone[1] = zone;
    cal_punkt_change(1, kopie);
    // Written last, over whatever cal_punkt_change parsed from the formatted text; for a copy
    // nothing was parsed, and this is the only assignment.
    pn.cal_pos[1] = p;
}

} // namespace

void cal_pos_text(const geo::pos_rec& p, std::string& zone, std::string& x, std::string& y) {
    if (geo::state().posform < 8) {
        // Only the zone of this call is kept; the next one overwrites x and y.
        geo::pos_text(geo::state().box_mitte, zone, x, y, 0, -1);
        geo::pos_text(p, zone, x, y, 1, -1);
    } else {
        geo::pos_text(p, zone, x, y, 0, -1);
    }
}

char cal_taste(const std::string& text, int caret, char key, bool lat, bool& beep) {
    beep = false;
    // text[caret - 1] is the character just left of the caret. With format 1 and "48", a blank at
    // caret 2 becomes "." here and the degree sign below; at caret 1 it stays a blank.
    if (caret > 1 && key == ' ' && static_cast<size_t>(caret) <= text.size() &&
        hat("1234567890", text[static_cast<size_t>(caret - 1)]))
        key = '.';
    if (key == '.' || key == ',') {
        switch (geo::state().posform) {
        case 0:
            key = hat(text, '.') ? '\xB0' : '.';
            break;
        case 1:
            key = !hat(text, '\xB0') ? '\xB0' : !hat(text, '.') ? '.' : '\'';
            break;
        case 2:
            key = !hat(text, '\xB0') ? '\xB0' : !hat(text, '\'') ? '\'' : !hat(text, '.') ? '.' : '"';
            break;
        default:
            key = '.';
        }
    }
    // Runs before the refusal test so that small letters are caught too; o and O become E, so a
    // latitude box refuses them.
    static const std::string von = "ewoOns", nach = "EWEENS";
    if (const size_t i = von.find(key); i != std::string::npos) key = nach[i];
    if ((lat && (key == 'E' || key == 'W')) || (!lat && (key == 'N' || key == 'S'))) {
        beep = true;
        platform::Beep();
        return 0;
    }
    return static_cast<char>(platform::ucase_char(static_cast<unsigned char>(key)));
}

char cal_zone_taste(char key) {
    return key == ' ' ? char(0) : static_cast<char>(platform::ucase_char(static_cast<unsigned char>(key)));
}

void cal_punkt_change(int i, bool kopie) {
    try {
        CalPanel& pn = kalibrierung().panel;
        if (i == 0 && feinjust().fest) koppeln(kopie);
        // For a copy, storing the position and checking the calibration are left to the callers,
        // and the waypoint's name stays in the box.
        if (kopie) return;
        pn.wayp[i] = app::res_txt(6370);
        geo::koord_parse(pn.zone[i], pn.lon[i], pn.lat[i], pn.cal_pos[i], -1, -1);
        cal_check();
        cal_modus_setzen();
    } catch (const std::exception& e) {
        platform::MsgBox(e.what() + std::string(" in lat_change"), platform::vbCritical);
    }
}

CalWaypBox& cal_wayp_box(int i) { return g_wayp[i == 0 ? 0 : 1]; }

void cal_wayp_click(int i) {
    CalPanel& pn = kalibrierung().panel;
    CalWaypBox& box = cal_wayp_box(i);
    try {
        const int32_t n = box.gewaehlt;
        if (n < 0 || static_cast<size_t>(n) >= box.namen.size() || static_cast<size_t>(n) >= box.daten.size()) return;
        const int32_t k = box.daten[static_cast<size_t>(n)];
        const auto& m = model::state();
        // The index may be out of date once the waypoints have changed, so the name must still
        // match the panel's.
        if (k >= 0 && k <= m.wayp_max && static_cast<size_t>(k) < m.wayp.size() &&
            m.wayp[static_cast<size_t>(k)].name == pn.wayp[i]) {
            const model::wayp_rec& w = m.wayp[static_cast<size_t>(k)];
            if (!cal_wayp_sperre) {
                const geo::pos_rec p{w.lat, w.lon};
                geo::pos_text(p, pn.zone[i], pn.lon[i], pn.lat[i], 0, -1);
                // Needs the boxes filled just above, because koppeln parses point 1 from their
                // texts.
                cal_punkt_change(i, true);
                pn.cal_pos[i] = p;
            }
            box.tooltip = app::amp_doppeln(platform::LCase(w.comment));
        } else {
            box.tooltip.clear();
            pn.wayp[i].clear();
        }
        pn.zeigen_pend = false;
        cal_check();
        cal_modus_setzen();
    } catch (const std::exception& e) {
        platform::MsgBox(e.what() + std::string(" in wayp_Click"), platform::vbCritical);
    }
}

} // namespace draw
