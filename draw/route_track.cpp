/*
 * Adds the current route to the tracks in memory as one new track, after asking whether the tracks
 * already there stay or go. The questions that can end the job come before anything is discarded
 * or added. Each route key is then resolved to a waypoint, and each later point takes its time
 * from the point stored just before it, so the points have to be stored in route order.
 * track_kumulieren runs once, after the last point is in place.
 */
#include "draw/route_track.h"

#include <cmath>
#include <limits>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/current_point.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "draw/track_values.h"
#include "geo/geodesy.h"
#include "model/list_name.h"
#include "model/route_insert.h"
#include "model/routes.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"

namespace draw {

namespace {

// Seconds in a day: the gap left after a preceding track, and also the start time when there is no
// usable time to follow.
constexpr int32_t ein_tag = 86400;
using app::has_time;
using app::keine_zeit;

} // namespace

void route_in_track() {
    try {
        DrawState& d = state();
        app::AppState& a = app::state();
        model::SaveState& sv = model::save_state();
        const model::ModelState& m = model::state();
        // trackp_max is the index of the last point, so a negative value means there is nothing to
        // keep or replace and no question is asked. Only the answer No leads to discarding.
        if (d.trackp_max >= 0) {
            const int antwort = platform::MsgBox(app::res_txt(5739), platform::vbYesNo | platform::vbQuestion);
            if (antwort == platform::vbNo) {
                if (sv.track_geaendert) {
                    const int sichern =
                        platform::MsgBox(app::res_txt(1060, model::track_name(a.track_datei)),
                                         platform::vbYesNoCancel | platform::vbExclamation);
                    if (sichern == platform::vbCancel) return;
                    // A cancelled or failed save returns before tracks_verwerfen, so the changed
                    // track stays in memory.
                    if (sichern == platform::vbYes && !model::track_datei_speichern(0)) {
                        platform::MsgBox(app::res_txt(1070), platform::vbCritical);
                        return;
                    }
                }
                tracks_verwerfen();
            }
        }
        a.mark_von = 0;
        a.mark_bis = 0;
        // The undo copy is of the track before the route's points.
        trackp_kopie_verwerfen();

        const model::route_rec& r = model::route_ref(m.route_akt);
        const std::vector<std::string> keys = model::dollar_items(r.keys);
        const std::vector<std::string> speeds = model::dollar_items(r.speeds);
        // Stays true until a waypoint is found, so a missing first key does not cost the track its
        // start: with the first of three keys missing, the second one opens the track.
        bool erster = true;
        for (size_t p = 0; p < keys.size(); ++p) {
            const int32_t j = model::wp_of_key(keys[p]);
            if (j < 0) continue;
            const model::wayp_rec& w = m.wayp[static_cast<size_t>(j)];
            trackp_rec neu;
            neu.lat = w.lat;
            neu.lon = w.lon;
            neu.alt = w.alt;
            if (erster) {
                // Read before trackp_max is raised, so this is the end of the preceding track. An
                // end at 100000 gives a start at 186400.
                const int32_t vorher = d.trackp_max >= 0 ? d.trackp[static_cast<size_t>(d.trackp_max)].time : 0;
                // A day after the previous track's end; a time that would not fit counts as none.
                const int64_t t = has_time(vorher) ? static_cast<int64_t>(vorher) + ein_tag : ein_tag;
                neu.time = t < keine_zeit ? static_cast<int32_t>(t) : ein_tag;
                neu.seg_start = -1;
                neu.trk_start = static_cast<int16_t>(r.color + 1);
                ++d.track_max;
                d.track_namen.resize(static_cast<size_t>(d.track_max) + 1);
                d.track_namen[static_cast<size_t>(d.track_max)] = "(" + app::res_txt(3260) + ")";
            } else {
                const trackp_rec& vor = d.trackp[static_cast<size_t>(d.trackp_max)];
                // p also counts keys without a waypoint, which keeps speeds aligned with keys.
                // After a skipped key, the speed of the point reached applies to the whole
                // distance from the last stored point.
                const double v = platform::Val(p < speeds.size() ? speeds[p] : std::string());
                neu.time = 0;
                if (v != 0 && has_time(vor.time)) {
                    float dist = 0;
                    int16_t kurs = 0;
                    geo::dist_int(geo::pos_rec{neu.lat, neu.lon}, geo::pos_rec{vor.lat, vor.lon}, dist, kurs);
                    // If dist times fakt_dist is 10000, that is 10 km; at 60 km/h it adds 600
                    // seconds. A point left without a time passes that on to the points after it.
                    const double t = static_cast<double>(vor.time) +
                                     static_cast<double>(dist) * a.fakt_dist / 1000.0 / v * 3600.0;
                    const double gerundet = platform::round_half_even(t);
                    // A time beyond the range of a time stamp is stored as none.
                    if (gerundet > 0 && gerundet < keine_zeit) neu.time = static_cast<int32_t>(gerundet);
                }
            }
            erster = false;
            neu.trk_no = d.track_max;
            ++d.trackp_max;
            // The vector may already be longer than the points in use, so it only grows here;
            // trackp_max, not the size, marks the end.
            if (d.trackp.size() < static_cast<size_t>(d.trackp_max) + 1) d.trackp.resize(static_cast<size_t>(d.trackp_max) + 1);
            d.trackp[static_cast<size_t>(d.trackp_max)] = neu;
        }
        // The new track exists only in memory: it counts as changed, so that leaving the
        // program or opening another track asks to save it.
        sv.track_geaendert = !erster || sv.track_geaendert;
        track_kumulieren();
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w_track_Click");
    }
}

} // namespace draw
