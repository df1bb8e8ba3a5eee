/*
 * Computes distances, bearings and destinations on a sphere, with positions as integer semicircle
 * values and distances in units of fakt_dist metres. dist_bear and the faster dist_schnell go from
 * two points to distance and bearing; dist_to_wgs goes the other way and hands short distances to
 * dist_to_wgs_dir. get_dist runs that second path on the texts in the shared state and stores the
 * resulting position texts there. Invalid arithmetic is thrown by quot and wurzel; the destination
 * functions and get_dist catch and report it, while the others pass it on to their caller.
 */
#include "geo/geodesy.h"

#include <cmath>

#include "app/helpers.h"
#include "app/state.h"
#include "geo/pos_text.h"
#include "platform/error.h"
#include "platform/number.h"

namespace geo {

namespace {

// Metres; the same value as the WGS 84 semi-major axis in the datum table code.
constexpr double erd_radius = 6378137.0;

// Floating-point division by zero would quietly yield infinity or NaN; throwing stops the
// calculation before such a value reaches a position.
double quot(double a, double b) {
    if (b == 0) throw platform::Error("Division by zero");
    return a / b;
}

double wurzel(double x) {
    // NaN needs its own test because it compares false with 0.
    if (x < 0 || std::isnan(x)) throw platform::Error("Invalid procedure call or argument");
    return std::sqrt(x);
}

// Radians to a semicircle value, halves to even.
int32_t semi(double rad) { return platform::CLng(rad / semi_rad); }

} // namespace

// Takes x before y, the reverse of std::atan2. The result lies above -PI and up to PI, and (0, 0)
// gives 0. For (-1, -1) the quotient gives 45 degrees, and subtracting PI turns it into -135.
double atan2(double x, double y) {
    if (x > 0) return std::atan(y / x);
    if (x == 0) {
        if (y == 0) return 0;
        return y > 0 ? PI / 2 : -PI / 2;
    }
    return y >= 0 ? std::atan(y / x) + PI : std::atan(y / x) - PI;
}

double arcsin(double x) {
    // At 1 and -1 the root below is 0 and quot would throw, so both ends are answered directly.
    // Arguments beyond them throw in wurzel.
    if (x == 1) return PI / 2;
    if (x == -1) return -PI / 2;
    return std::atan(quot(x, wurzel(1 - x * x)));
}

float arccos(double& x) {
    if (x == 1) return 0;
    if (x == -1) return static_cast<float>(PI);
    // The arctangent gives minus the arcsine, and PI / 2 shifts it into 0 to PI: 0.5 gives -30 +
    // 90 = 60 degrees.
    return static_cast<float>(std::atan(quot(-x, wurzel(1 - x * x))) + PI / 2);
}

int16_t angle_add(int16_t a, const std::string& s) {
    // The result is a whole number of degrees from 0 to 359: 350 with "20" gives 370 and then 10,
    // 10 with "-30" gives -20 and then 340.
    int32_t r = platform::CLng(a + platform::Val(s));
    while (r < 0) r += 360;
    return static_cast<int16_t>(r % 360);
}

namespace {

// The origin's terms of dist_bear, kept for the last origin: a list's distances all come from
// the one reference point.
struct UrsprungTerme {
    int32_t lat = 0, lon = 0;
    // Marks the terms as filled; without it a first origin at 0, 0 would match the initial zeros
    // and return unset terms.
    bool da = false;
    double po = 0, lo = 0, to = 0, sin_to = 0, cos_to = 0, cos_po = 0, cos_lo = 0, sin_lo = 0, sin_po = 0;
};

const UrsprungTerme& ursprung_terme(const pos_rec& origin) {
    // One copy per thread, so threads do not overwrite each other's terms. The returned reference
    // holds the new terms as soon as the same thread asks for another origin.
    thread_local UrsprungTerme u;
    if (u.da && u.lat == origin.lat && u.lon == origin.lon) return u;
    u.lat = origin.lat;
    u.lon = origin.lon;
    u.po = origin.lat * semi_rad;
    u.lo = origin.lon * semi_rad;
    u.to = PI / 2 - u.po;
    // At the pole itself the colatitude is nudged off zero, as dist_bear does for the target.
    if (u.to == 0) u.to = 1e-8;
    u.sin_to = std::sin(u.to);
    u.cos_to = std::cos(u.to);
    u.cos_po = std::cos(u.po);
    u.cos_lo = std::cos(u.lo);
    u.sin_lo = std::sin(u.lo);
    u.sin_po = std::sin(u.po);
    u.da = true;
    return u;
}

} // namespace

// The point on the unit sphere in Cartesian coordinates, so that dist_kugel needs no trigonometry
// on latitudes and longitudes.
Kugelpunkt kugelpunkt(const pos_rec& p) {
    const double phi = p.lat * semi_rad, lam = p.lon * semi_rad;
    return Kugelpunkt{std::cos(phi) * std::cos(lam), std::cos(phi) * std::sin(lam), std::sin(phi)};
}

float dist_kugel(const Kugelpunkt& target, const Kugelpunkt& origin) {
    const double dx = target.x - origin.x;
    const double dy = target.y - origin.y;
    const double dz = target.z - origin.z;
    const double sehne = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Half the chord is the sine of half the central angle. This stays precise for close points,
    // where an arc cosine near 1 loses digits. For 90 degrees the chord is 1.4142, its half
    // 0.7071, and twice 45 degrees is the angle.
    const double winkel = 2 * arcsin(sehne / 2);
    return static_cast<float>(winkel * erd_radius / app::state().fakt_dist);
}

void dist_bear(const pos_rec& target, const pos_rec& origin, float& dist, float& bearing) {
    const UrsprungTerme& u = ursprung_terme(origin);
    const double pt = target.lat * semi_rad, lt = target.lon * semi_rad;
    const double lo = u.lo;
    double tt = PI / 2 - pt;
    const double to = u.to;
    // Keeps the cotangent below finite when the target is the north pole.
    if (tt == 0) tt = 1e-8;
    const double dl = lt - lo;
    double alpha;
    if (dl == 0) {
        // On the same meridian the sine of dl would be a zero divisor. A larger colatitude means
        // the target lies south; identical points give bearing 0.
        alpha = (to - tt < 0) ? PI : 0;
    } else {
        // Next to the equator the cotangent of the colatitude is taken as 0.
        const double cot_t = std::fabs(pt) <= 1e-6 ? 0 : quot(1, std::tan(tt));
        const double c = quot(u.sin_to * cot_t - u.cos_to * std::cos(dl), std::sin(dl));
        alpha = PI / 2 - std::atan(c);
        // The arctangent leaves alpha between 0 and PI, which is an eastward course, so a target
        // to the west is turned by PI. Beyond half a turn the short way runs across the 180 degree
        // meridian and needs another PI. On the equator from 170 to -170 degrees, dl is -340 and
        // alpha is 90 - 180 - 180 = -270, which becomes 90, due east.
        if (dl < 0) alpha -= PI;
        if (std::fabs(dl) > PI) alpha -= PI;
    }
    dist = dist_kugel(kugelpunkt(target), Kugelpunkt{u.cos_po * u.cos_lo, u.cos_po * u.sin_lo, u.sin_po});
    float b = static_cast<float>(alpha / deg_rad);
    if (b < 0) b += 360;
    bearing = b;
}

int16_t dist_int(const pos_rec& target, const pos_rec& origin, float& dist, int16_t& bearing) {
    float b = 0;
    dist_bear(target, origin, dist, b);
    // Rounding can carry a bearing just below 360 up to 360, so the whole-degree range includes
    // both 0 and 360.
    bearing = platform::CInt(b);
    return bearing;
}

void dist_schnell(const pos_rec& target, const pos_rec& origin, float& dist, float& bearing) {
    const float pt = static_cast<float>(target.lat * semi_rad);
    const float lt = static_cast<float>(target.lon * semi_rad);
    const float po = static_cast<float>(origin.lat * semi_rad);
    const float lo = static_cast<float>(origin.lon * semi_rad);
    const float dphi = pt - po;
    // The longitude difference is shrunk by the cosine of the mean latitude. It then forms a
    // right-angled spherical triangle with the latitude difference, whose hypotenuse is the
    // distance.
    const float dx = static_cast<float>((lt - lo) * std::cos(static_cast<double>(pt + po) / 2));
    double c = std::cos(static_cast<double>(dx)) * std::cos(static_cast<double>(dphi));
    dist = static_cast<float>(arccos(c) * erd_radius / app::state().fakt_dist);
    float b = static_cast<float>(
        atan2(std::sin(static_cast<double>(dphi)), std::tan(static_cast<double>(dx))) / deg_rad);
    if (b < 0) b += 360;
    bearing = b;
}

namespace {

// The two pole crossings and the final rounding shared by both destination forms.
void pol_ueberquert(double& phi2, double& lam2) {
    // A latitude past the pole is reflected and continues on the opposite meridian: 95 degrees
    // becomes 85 with the longitude turned by 180. The longitude may leave its range here, so
    // callers normalise it afterwards.
    if (phi2 > PI / 2) {
        phi2 = PI - phi2;
        lam2 += PI;
    } else if (phi2 < -PI / 2) {
        phi2 = -PI - phi2;
        lam2 += PI;
    }
}

void dist_to_wgs_dir_rechnen(float dist, float bearing, const pos_rec& from, pos_rec& to) {
    const float c = static_cast<float>(dist * app::state().fakt_dist / erd_radius);
    const double beta = bearing * deg_rad;
    const double phi1 = from.lat * semi_rad, lam1 = from.lon * semi_rad;
    // Splits the way into a north leg and an east leg of a right-angled triangle. The east leg
    // becomes a longitude step on division by the cosine of the middle latitude.
    const double dphi = std::atan(std::tan(static_cast<double>(c)) * std::cos(beta));
    const double dlam =
        quot(arcsin(std::sin(static_cast<double>(c)) * std::sin(beta)), std::cos(phi1 + dphi / 2));
    double phi2 = phi1 + dphi, lam2 = lam1 + dlam;
    pol_ueberquert(phi2, lam2);
    // Next to a pole the longitude step can be huge: bring it near the range at once, so
    // that the loops below stay short.
    if (std::fabs(lam2) > 64 * PI) lam2 = std::fmod(lam2, 2 * PI);
    while (lam2 > PI) lam2 -= 2 * PI;
    while (lam2 < -PI) lam2 += 2 * PI;
    pos_rec r;
    r.lat = semi(phi2);
    r.lon = semi(lam2);
    // Assigned last, so a conversion that throws leaves the caller's position unchanged.
    to = r;
}

// The bearing at the start toward a candidate colatitude theta at longitude difference dlam.
double kurs_zu(double theta1, double theta, double dlam) {
    double a;
    if (std::fabs(PI / 2 - theta) > 1e-6)
        a = PI / 2 - std::atan(quot(std::sin(theta1) * quot(1, std::tan(theta)) -
                                        std::cos(dlam) * std::cos(theta1),
                                    std::sin(dlam)));
    else
        a = PI / 2 - std::atan(quot(-std::cos(theta1) * std::cos(dlam), std::sin(dlam)));
    // Same half-turn for westward courses as in dist_bear, then brought to 0 to 2 PI so that it
    // can be compared with the wanted bearing.
    if (dlam < 0) a -= PI;
    if (a < 0) a += 2 * PI;
    return a;
}

} // namespace

// After a reported error the target keeps the value it had before the call.
void dist_to_wgs_dir(float dist, float bearing, const pos_rec& from, pos_rec& to) {
    try {
        dist_to_wgs_dir_rechnen(dist, bearing, from, to);
    } catch (const std::exception& e) {
        platform::report_error(e, "dist_to_wgs_dir");
    }
}

namespace {

void dist_to_wgs_rechnen(float dist, float bearing, const pos_rec& from, pos_rec& to) {
    if (dist == 0) {
        // A plain copy keeps the position exact, with no rounding through radians.
        to = from;
        return;
    }
    // The limit is one distance unit, not one metre.
    if (std::fabs(dist) < 1.0f) {
        dist_to_wgs_dir(dist, bearing, from, to);
        return;
    }
    if (std::fabs(bearing) > 1e6f) bearing = std::fmod(bearing, 360.0f); // loops stay short
    while (bearing < 0) bearing += 360;
    while (bearing >= 360) bearing -= 360;
    const double beta = bearing * deg_rad;
    const double c = static_cast<double>(dist) * app::state().fakt_dist / erd_radius;
    const double phi1 = from.lat * semi_rad, lam1 = from.lon * semi_rad;
    const double theta1 = PI / 2 - phi1;
    double theta2, dlam;
    // Due north and south are solved directly, because the sine of the bearing is the divisor in
    // the general case. From 80 degrees north, 20 degrees further north gives colatitude -10 and
    // latitude 100, which pol_ueberquert folds back to 80.
    if (bearing == 0) {
        theta2 = theta1 - c;
        dlam = 0;
    } else if (bearing == 180) {
        theta2 = theta1 + c;
        dlam = 0;
    } else {
        dlam = PI / 2 - std::atan(quot(std::sin(theta1) * quot(1, std::tan(c)) -
                                           std::cos(theta1) * std::cos(beta),
                                       std::sin(beta)));
        if (bearing > 180) dlam -= PI;
        // Along the equator the quotient is 1 and rounding may carry it just beyond;
        // only a real overshoot is an invalid argument.
        double q = quot(std::sin(c) * std::sin(beta), std::sin(dlam));
        if (std::fabs(q) > 1 && std::fabs(q) < 1 + 1e-9) q = q > 0 ? 1 : -1;
        // The sine fits two colatitudes, one on each side of the equator. The one whose starting
        // bearing is nearer to beta is taken, ta on a tie. From 0, 0 at 45 degrees over a quarter
        // circle the candidates 45 and 135 give bearings 45 and 135, so ta wins and the latitude
        // is 45 north.
        const double ta = arcsin(q);
        const double tb = PI - ta;
        const double aa = kurs_zu(theta1, ta, dlam);
        const double ab = kurs_zu(theta1, tb, dlam);
        theta2 = std::fabs(aa - beta) > std::fabs(ab - beta) ? tb : ta;
    }
    double phi2 = PI / 2 - theta2, lam2 = lam1 + dlam;
    pol_ueberquert(phi2, lam2);
    if (lam2 >= PI)
        lam2 -= 2 * PI;
    else if (lam2 < -PI)
        lam2 += 2 * PI;
    pos_rec r;
    r.lat = semi(phi2);
    r.lon = semi(lam2);
    to = r;
}

} // namespace

void dist_to_wgs(float dist, float bearing, const pos_rec& from, pos_rec& to) {
    try {
        dist_to_wgs_rechnen(dist, bearing, from, to);
    } catch (const std::exception& e) {
        platform::report_error(e, "dist_to_wgs");
    }
}

void get_dist() {
    auto& st = state();
    try {
        float d = static_cast<float>(platform::Val(app::comma_to_point(st.wp_dist)));
        // The entry is then a map length in millimetres: 40 at scale 50000 is 2000 metres, which
        // is divided by the metres per unit.
        if (st.wp_massstab_akt)
            d = static_cast<float>(d * static_cast<double>(app::state().massstab_vorgabe) / 1000 / app::state().fakt_dist);
        const float b = static_cast<float>(platform::Val(app::comma_to_point(st.wp_bear)));
        pos_rec p;
        dist_to_wgs(d, b, st.wp_form_ref, p);
        std::string zone, x, y;
        pos_text(p, zone, x, y, 0, -1);
        st.wp_zone = zone;
        // A tab separates the absolute text from the relative one. Without a tab the whole text is
        // absolute and the relative field is emptied; the npos test is needed because npos + 1
        // wraps to 0 and would copy the whole text.
        const auto tx = x.find('\t'), ty = y.find('\t');
        st.wp_lon = x.substr(0, tx);
        st.wp_lon_rel = tx == std::string::npos ? std::string() : x.substr(tx + 1);
        st.wp_lat = y.substr(0, ty);
        st.wp_lat_rel = ty == std::string::npos ? std::string() : y.substr(ty + 1);
    } catch (const std::exception& e) {
        platform::report_error(e, "get_dist");
    }
}

} // namespace geo
