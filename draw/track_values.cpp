#include "draw/track_values.h"

#include <climits>

#include "draw/current_point.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "platform/boxes.h"

namespace draw {

namespace {
// Sums of seconds stay below 2^30; an interval that would reach it is left out.
constexpr float summen_grenze = 1073741824.0f;

bool addierbar(int64_t dt, int32_t summe) {
    return dt >= INT32_MIN && dt <= INT32_MAX &&
           static_cast<float>(dt) + static_cast<float>(summe) < summen_grenze;
}
} // namespace

void track_kumulieren() {
    DrawState& s = state();
    ++s.trackp_revision;
    if (s.trackp_max < 0) return;
    std::vector<trackp_rec>& t = s.trackp;
    float d = 0;
    int32_t e = 0, m = 0;
    int32_t r = t[0].time;
    t[0].cum_dist = 0;
    t[0].cum_time = 0;
    t[0].cum_moving = 0;
    for (int32_t i = 1; i <= s.trackp_max; ++i) {
        trackp_rec& p = t[static_cast<size_t>(i)];
        if (p.trk_start != 0) {
            d = 0;
            e = 0;
            m = 0;
            r = p.time;
        } else {
            const trackp_rec& v = t[static_cast<size_t>(i) - 1];
            float dist = 0, bear = 0;
            geo::dist_bear(geo::pos_rec{p.lat, p.lon}, geo::pos_rec{v.lat, v.lon}, dist, bear);
            d += dist;
            if (p.time > 0) {
                // A track whose first points have no time measures from its first timed
                // point, not from the epoch.
                if (r > 0) {
                    const int64_t dt = static_cast<int64_t>(p.time) - r;
                    if (addierbar(dt, e)) e += static_cast<int32_t>(dt);
                    if (p.seg_start != -1 && addierbar(dt, m)) m += static_cast<int32_t>(dt);
                }
                r = p.time;
            }
        }
        p.cum_dist = d;
        p.cum_time = e;
        p.cum_moving = m;
    }
}

void trackp_schritt(int16_t art) {
    const DrawState& s = state();
    const int32_t schritt = art % 2 == 0 ? -1 : 1;
    const int art_punkt = art / 2;
    int32_t i = trackp_akt() + schritt;
    if (i < 0 || i > s.trackp_max) {
        platform::Beep();
        return;
    }
    while (i != 0 && i != s.trackp_max) {
        const trackp_rec& p = s.trackp[static_cast<size_t>(i)];
        if (art_punkt == 0 && (p.seg_start != 0 || p.trk_start > 0)) break;
        if (art_punkt == 1 && p.trk_start > 0) break;
        if (art_punkt == 2 && !p.text.empty()) break;
        i += schritt;
    }
    trackp_akt_setzen(i);
}

} // namespace draw
