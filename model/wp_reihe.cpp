/*
 * Lays new waypoints along the line between the first two marked list entries. The texts in param
 * fix the spacing; a loop then adds it up, turns each sum into a position seen from the start
 * waypoint and hands that to wayp_import. A last import call, made after a cancel too, yields the
 * summary text.
 */
#include "model/wp_reihe.h"

#include <cmath>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "geo/geodesy.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"

namespace model {

void fill_do(std::string& param) {
    try {
        ModelState& s = state();
        wp_count_show();
        const std::string abstand_text = app::get_token(param, "\t");
        const std::string anzahl_text = param;

        int32_t ia = -1, ib = -1;
        // Stops at the second marked row; further marks have no effect.
        for (int32_t i = 0; i <= s.wayp_max && ib < 0; ++i) {
            if (!wp_lv_selected(i)) continue;
            if (ia < 0) ia = i;
            else ib = i;
        }
        if (ib < 0) return;
        // Copies, because the swap must not reorder the list and the imports below may grow the
        // vector.
        wayp_rec a = s.wayp[static_cast<size_t>(ia)];
        wayp_rec b = s.wayp[static_cast<size_t>(ib)];
        // The row starts at the waypoint nearer to the reference point.
        if (b.dist < a.dist) std::swap(a, b);
        const geo::pos_rec pa{a.lat, a.lon}, pb{b.lat, b.lon};
        float d = 0, kurs = 0;
        geo::dist_bear(pb, pa, d, kurs);

        float abstand = static_cast<float>(platform::Val(app::comma_to_point(abstand_text)));
        // Without a positive spacing the count decides: 4 points over a distance of 10 give 10 / 5
        // = 2, hence points at 2, 4, 6 and 8.
        if (!(abstand > 0))
            abstand = d / static_cast<float>(platform::Val(app::comma_to_point(anzahl_text)) + 1);
        // Two waypoints at one place, or no usable spacing, would never end the row.
        if (!(d > 0) || !(abstand > 0) || !std::isfinite(abstand)) {
            platform::Beep();
            return;
        }

        // The new waypoints carry the moment they were made, in UTC as every time stamp.
        const int32_t jetzt = platform::CLng((platform::NowUtc() - app::zeit_basis) * 86400.0);
        app::JobState& job = app::jobs();
        float p = 0;
        int32_t anzahl = 0;
        double letzte = platform::Timer();
        wayp_io_rec rec;
        while (job.job_abbruch <= 0) {
            p += abstand;
            // The tenth of a spacing absorbs rounding in the summed p, which could otherwise put a
            // point onto the end waypoint: with d = 10 and spacing 2 the limit is 9.8.
            if (p > d - abstand / 10) break;
            rec = wayp_io_rec{};
            rec.name = "F-001";
            name_eindeutig(rec.name, "", -1, "");
            rec.comment = "&G";
            geo::pos_rec q;
            geo::dist_to_wgs(p, kurs, pa, q);
            rec.lat = q.lat;
            rec.lon = q.lon;
            rec.time = jetzt;
            rec.alt = alt_none;
            wayp_import(rec, -1);
            s.wayp_geaendert = true;
            ++anzahl;
            // Events run about once a second, which lets a cancel reach job_abbruch; points
            // already imported stay.
            if (platform::Timer() - letzte >= 1.0) {
                letzte = platform::Timer();
                app::op_balken(p / d);
                app::op_anz(app::res_txt(2000, anzahl));
                platform::DoEvents();
            }
        }
        wayp_io_rec ende;
        wayp_import(ende, 3);
        app::op_anz(ende.comment);
        app::op2_anz(ende.comment);
        wp_count_show();
    } catch (const std::exception& e) {
        platform::report_error(e, "fill_do");
    }
}

} // namespace model
