/*
 * Turns track points into a waypoint proposal, either by copying a single point or by averaging a
 * marked range. The averaging makes one pass that sums latitudes, longitude offsets from the first
 * point and known altitudes, and counts visits from the times; the sums are divided and the visits
 * packed into the time field afterwards.
 */
#include "draw/track_mittel.h"

#include <cmath>

#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "platform/number.h"

namespace draw {

namespace {

constexpr int32_t keine_zeit = 2147483647;
constexpr int64_t voll = 4294967296LL; // 360 degrees in semicircles

// Negative times, which are dates without a time of day, count as times here.
bool hat_zeit(int32_t t) { return t != 0 && t != keine_zeit; }

// A longitude difference brought into -180 .. +180 degrees.
int64_t lon_diff(int32_t a, int32_t b) {
    int64_t d = static_cast<int64_t>(a) - b;
    // For 179 minus -179 degrees the raw 358 becomes -2. The raw difference can exceed 32 bits,
    // hence the 64-bit type.
    if (d > voll / 2) d -= voll;
    else if (d < -voll / 2) d += voll;
    return d;
}

} // namespace

model::Mittelwert trackp_als_wp(int32_t i) {
    const trackp_rec& p = state().trackp.at(static_cast<size_t>(i));
    model::Mittelwert r;
    r.n = 1;
    r.pos = {p.lat, p.lon};
    r.time = p.time;
    r.hat_hoehe = p.alt != alt_none;
    r.hoehe = p.alt;
    return r;
}

bool track_mittelwert(int32_t von, int32_t bis, model::Mittelwert& r) {
    const DrawState& d = state();
    r = model::Mittelwert{};
    // The result has already been reset, so a refused range leaves defaults and no stale values.
    if (von < 0 || bis < von || bis > d.trackp_max) return false;
    const trackp_rec& p0 = d.trackp[static_cast<size_t>(von)];
    const geo::pos_rec pos0{p0.lat, p0.lon};
    int64_t lat_summe = 0, lon_summe = 0, hoehe_summe = 0, hoehen = 0;
    int64_t tref = 0;
    bool tref_da = false;
    int32_t besuche = 0;
    int32_t t = 0;
    for (int32_t i = von; i <= bis; ++i) {
        const trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        lat_summe += p.lat;
        lon_summe += lon_diff(p.lon, p0.lon);
        float dist = 0;
        int16_t kurs = 0;
        geo::dist_int(geo::pos_rec{p.lat, p.lon}, pos0, dist, kurs);
        if (dist > 1.0F) r.weit = true;
        // Points without a time take no part in the visits.
        if (hat_zeit(p.time)) {
            if (!tref_da) {
                tref = p.time;
                tref_da = true;
            } else if (p.time >= tref + 1500) {
                // The reference moves only when a visit is counted: times 1000, 2000 and 2600 give
                // one new visit at 2600, and the increment after the loop makes it two.
                ++besuche;
                tref = p.time;
            }
            t = p.time;
        }
        if (p.alt != alt_none) {
            hoehe_summe += p.alt;
            ++hoehen;
        }
    }
    ++besuche;
    const int64_t n = static_cast<int64_t>(bis) - von + 1;
    r.n = n;
    r.pos.lat = static_cast<int32_t>(platform::round_half_even(static_cast<double>(lat_summe) / static_cast<double>(n)));
    int64_t lon = p0.lon + static_cast<int64_t>(platform::round_half_even(static_cast<double>(lon_summe) / static_cast<double>(n)));
    // Points at 179 and -179 degrees have offsets 0 and 2, mean 1; the resulting 180 wraps to
    // -180, which fits 32 bits.
    if (lon >= voll / 2) lon -= voll;
    else if (lon < -voll / 2) lon += voll;
    r.pos.lon = static_cast<int32_t>(lon);
    // A date-only time carries its day in its absolute value.
    const int64_t tag = (t < 0 ? -static_cast<int64_t>(t) : t) / 86400;
    // The cap keeps the count below one day's seconds, so it cannot spill into the day: day 2 with
    // 3 visits is stored as -172803.
    if (besuche > 86399) besuche = 86399;
    r.time = static_cast<int32_t>(-(86400 * tag + besuche));
    r.hat_hoehe = hoehen > 0;
    r.hoehe = hoehen > 0 ? platform::round_half_even(static_cast<double>(hoehe_summe) / static_cast<double>(hoehen)) : 0;
    return true;
}

} // namespace draw
