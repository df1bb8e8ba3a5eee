#include "draw/track_values.h"

#include <climits>

#include "app/jobs.h"
#include "draw/current_point.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "platform/boxes.h"
#include "platform/events.h"

namespace draw {

namespace {
// Sums of seconds stay within 2^30 of zero; an interval that would take a sum there is left
// out. Times that jump back by decades (a damaged file, a receiver's bad clock) give negative
// intervals: without the lower bound two such jumps would take the sum out of 32 bits.
constexpr float summen_grenze = 1073741824.0f;

bool addierbar(int64_t dt, int32_t summe) {
    const float s = static_cast<float>(dt) + static_cast<float>(summe);
    const int64_t genau = dt + summe;
    return dt >= INT32_MIN && dt <= INT32_MAX && s < summen_grenze && s > -summen_grenze &&
           genau >= INT32_MIN && genau <= INT32_MAX;
}

// The running values as they stand at one point: distance, elapsed and moving time, and
// the time the next interval counts from (the track's last timed point).
struct Laufend {
    float d = 0;
    int32_t e = 0, m = 0;
    int32_t r = 0;
};

// Moves the running values on from point i - 1 to point i and stores them in point i.
void weiter(std::vector<trackp_rec>& t, int32_t i, Laufend& l) {
    trackp_rec& p = t[static_cast<size_t>(i)];
    if (p.trk_start != 0) {
        l = Laufend{0, 0, 0, p.time};
    } else {
        const trackp_rec& v = t[static_cast<size_t>(i) - 1];
        float dist = 0, bear = 0;
        geo::dist_bear(geo::pos_rec{p.lat, p.lon}, geo::pos_rec{v.lat, v.lon}, dist, bear);
        l.d += dist;
        if (p.time > 0) {
            // A track whose first points have no time measures from its first timed
            // point, not from the epoch.
            if (l.r > 0) {
                const int64_t dt = static_cast<int64_t>(p.time) - l.r;
                if (addierbar(dt, l.e)) l.e += static_cast<int32_t>(dt);
                if (p.seg_start != -1 && addierbar(dt, l.m)) l.m += static_cast<int32_t>(dt);
            }
            l.r = p.time;
        }
    }
    p.cum_dist = l.d;
    p.cum_time = l.e;
    p.cum_moving = l.m;
}

void am_anfang(trackp_rec& p) {
    p.cum_dist = 0;
    p.cum_time = 0;
    p.cum_moving = 0;
}

// The running values of every point; with abbrechbar a stop of the job ends them (false).
bool kumulieren(bool abbrechbar) {
    DrawState& s = state();
    ++s.trackp_revision;
    s.kumulieren_offen = true;
    if (s.trackp_max >= 0) {
        std::vector<trackp_rec>& t = s.trackp;
        Laufend l;
        l.r = t[0].time;
        am_anfang(t[0]);
        for (int32_t i = 1; i <= s.trackp_max; ++i) {
            if (abbrechbar) {
                if (i % kumulieren_halt_abstand == 0) platform::DoEvents();
                if (app::jobs().job_abbruch != 0) return false;
            }
            weiter(t, i, l);
        }
    }
    s.kumulieren_offen = false;
    return true;
}
} // namespace

void track_kumulieren() { kumulieren(false); }

bool track_kumulieren_abbrechbar() { return kumulieren(true); }

void track_kumuliert_sichern() {
    if (state().kumulieren_offen) kumulieren(false);
}

void track_kumulieren_punkt(int32_t i) {
    DrawState& s = state();
    if (i < 0 || i > s.trackp_max) return;
    // The point before holds no values yet: all are computed, this one with them.
    if (s.kumulieren_offen) {
        kumulieren(false);
        return;
    }
    ++s.trackp_revision;
    std::vector<trackp_rec>& t = s.trackp;
    if (i == 0) {
        am_anfang(t[0]);
        return;
    }
    const trackp_rec& v = t[static_cast<size_t>(i) - 1];
    Laufend l{v.cum_dist, v.cum_time, v.cum_moving, 0};
    // The interval counts from the last point before with a time, or from its track's start.
    int32_t j = i - 1;
    while (j > 0 && t[static_cast<size_t>(j)].time <= 0 && t[static_cast<size_t>(j)].trk_start == 0) --j;
    l.r = t[static_cast<size_t>(j)].time;
    weiter(t, i, l);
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
