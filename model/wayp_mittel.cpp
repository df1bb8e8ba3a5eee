/*
 * Three separate operations on the waypoint list: averaging the selected waypoints, replacing the
 * list with one waypoint per named symbol, and making a waypoint the reference point. The
 * averaging leaves the list as it is and returns its result; the symbol list goes through
 * wayp_liste_neu and then wayp_import.
 */
#include "model/wayp_mittel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/restxt.h"
#include "app/symbols.h"
#include "geo/geodesy.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/wayp_delete.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"

namespace model {

namespace {

constexpr int32_t tag_s = 86400;
constexpr int32_t breite_85 = 1014089500; // 85 degrees north in the position unit
constexpr int txt_keine_symbole = 9100;

} // namespace

Mittelwert wp_mittelwert() {
    const ModelState& s = state();
    const platform::ListView& lv = s.Waypl2;
    Mittelwert r;
    // Sums in double and counts in 64 bits: many mean waypoints of many positions each do
    // not overflow.
    double lat = 0, lon = 0, alt = 0;
    int64_t alt_n = 0;
    int64_t tag_start = 0;
    geo::pos_rec anker;
    for (long p = 1; p <= lv.Count(); ++p) {
        if (!lv.Selected(p)) continue;
        const int32_t i = lv_wp_index(static_cast<int32_t>(p - 1));
        if (i < 0 || i > s.wayp_max) continue;
        const wayp_rec& w = s.wayp[static_cast<size_t>(i)];
        // A negative time packs whole days and a count of positions: -172803 is 2 days and a
        // weight of 3. A time from 0 up weighs 1. The negation is done in 64 bits because the
        // lowest 32-bit value has no positive counterpart.
        const int64_t gewicht = w.time >= 0 ? 1 : (-static_cast<int64_t>(w.time)) % tag_s;
        const geo::pos_rec pos{w.lat, w.lon};
        if (r.n == 0) {
            anker = pos;
        } else {
            float d = 0;
            int16_t b = 0;
            // Distances are measured to the first waypoint averaged, not between all pairs.
            geo::dist_int(pos, anker, d, b);
            if (d > 1.0f) r.weit = true;
        }
        lat += static_cast<double>(w.lat) * static_cast<double>(gewicht);
        lon += static_cast<double>(w.lon) * static_cast<double>(gewicht);
        r.n += gewicht;
        // Keeps the latest whole day, whichever sign the time has. Averaging -172803 with a
        // waypoint of time 100 gives 172800 here and a count of 4, so the result's time is
        // -172804.
        tag_start = std::max<int64_t>(tag_start, std::llabs(static_cast<int64_t>(w.time) / tag_s) * tag_s);
        if (w.alt != alt_none) {
            alt += static_cast<double>(w.alt) * static_cast<double>(gewicht);
            // Altitude has its own count, so waypoints without one do not pull the mean down: 100
            // with weight 1 and 200 with weight 3 give 175.
            alt_n += gewicht;
        }
    }
    // With nothing selected the division is skipped, and n and the time stay 0.
    if (r.n > 0) {
        r.pos.lat = static_cast<int32_t>(std::llround(lat / static_cast<double>(r.n)));
        r.pos.lon = static_cast<int32_t>(std::llround(lon / static_cast<double>(r.n)));
    }
    // The cap of 86000 is below the seconds of a day, so a large count cannot spill into the day
    // part when the time is unpacked again.
    r.time = static_cast<int32_t>(-(tag_start + std::min<int64_t>(r.n, 86000)));
    r.hat_hoehe = alt_n > 0;
    if (alt_n > 0) r.hoehe = alt / static_cast<double>(alt_n);
    return r;
}

bool wp_symbol_liste() {
    // Without a symbol table there is nothing to list: say so before the list is replaced.
    if (app::symb_ext(0, 31).num == -1) {
        platform::MsgBox(app::res_txt(txt_keine_symbole), platform::vbExclamation);
        return false;
    }
    // Stops when the user cancels or saving fails, and also when the list still holds waypoints
    // afterwards.
    if (!wayp_liste_neu(0) || state().wayp_max >= 0) return false;
    wayp_io_rec rec;
    for (int32_t k = 0;; ++k) {
        const int32_t code = app::symb_ext(k, 31).num;
        if (code == -1) break;
        const std::string name = app::symb_ext(code, 12).text;
        // k counts on past a symbol without a name, so the number in "SYM007" is the table
        // position and the numbering can have gaps.
        if (name.empty()) continue;
        rec = wayp_io_rec{};
        rec.name = "SYM" + platform::Format(k, "000");
        rec.comment = name;
        rec.lat = breite_85;
        // The code is taken as minutes of longitude, so different codes lie at different places:
        // code 60 is 1 degree, or 11930465 units.
        rec.lon = static_cast<int32_t>(std::llround(code / 60.0 / 180.0 * 2147483648.0));
        rec.mode_symbol = static_cast<int16_t>(code);
        rec.alt = alt_none;
        wayp_import(rec, -1);
    }
    // The closing call gets an empty record; the text shown below is what it leaves in the
    // comment.
    wayp_io_rec ende;
    wayp_import(ende, 3);
    // Every symbol of the table may lack a name: the box then says that nothing came.
    platform::MsgBox(ende.comment.empty() ? app::res_txt(2870) : ende.comment, platform::vbInformation);
    wp_count_show();
    return true;
}

bool refp_setzen(int32_t i) {
    ModelState& s = state();
    const wayp_rec& w = s.wayp.at(static_cast<size_t>(i));
    // Name and position must all match to count as unchanged, so a reference waypoint since
    // renamed or moved is set again. Returning here avoids marking the list as changed for
    // nothing.
    if (s.ref_point.name == w.name && s.ref_point.lat == w.lat && s.ref_point.lon == w.lon) return false;
    standin().form1.refp = w.name;
    // The new point is in place before wp_dist_update runs.
    s.ref_point = refp_rec{w.name, w.lat, w.lon};
    wp_dist_update();
    s.wayp_geaendert = true;
    return true;
}

} // namespace model
