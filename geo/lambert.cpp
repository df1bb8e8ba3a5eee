/*
 * Converts between latitude and longitude and the plane of a conformal cone with two standard
 * parallels, on the ellipsoid of the selected datum. Both directions first let parameter_ergaenzen
 * fill in missing parameters from the drawn area, then take the cone's constants from konstanten,
 * which keeps them in a separate cache for each direction in state(). lambert_hin catches
 * failures, logs them and returns 0, 0, whereas lambert_zurueck passes them on to its caller.
 */
#include "geo/lambert.h"

#include <cmath>
#include <ctime>

#include "app/helpers.h"
#include "geo/state.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace geo {

namespace {

// As phi1 in radians this is no latitude; it asks for the parameters to be derived from the drawn
// area.
constexpr float marker = 1000;

// Arithmetic with the failures the projection must notice (logarithm of zero, 0/0 ...).
double quot(double a, double b) {
    if (b == 0) throw platform::Error("Division by zero");
    return a / b;
}

double log_(double x) {
    if (!(x > 0)) throw platform::Error("Invalid procedure call or argument");
    return std::log(x);
}

double potenz(double b, double e) {
    const double r = std::pow(b, e);
    if (!std::isfinite(r)) throw platform::Error(std::isnan(r) ? "Invalid procedure call or argument"
                                                               : "Overflow");
    return r;
}

const datum_rec& ellipsoid() {
    const auto& st = state();
    if (st.datum < 0 || static_cast<size_t>(st.datum) >= st.datum_tab.size())
        throw platform::Error("Subscript out of range");
    return st.datum_tab[st.datum];
}

// Falls from 1 at the equator to 0 at the north pole; a parallel's radius on the cone is
// proportional to its power n.
double t_von(double phi, double e) {
    const double es = e * std::sin(phi);
    return quot(std::tan(PI / 4 - phi / 2), potenz((1 - es) / (1 + es), e / 2));
}

double m_von(double phi, double e2) {
    const double s = std::sin(phi);
    const double w = 1 - e2 * s * s;
    if (!(w > 0)) throw platform::Error("Invalid procedure call or argument");
    return std::cos(phi) / std::sqrt(w);
}

// Completes the parameters when phi1 holds the marker. Returns false when the drawn area
// is not valid (the outputs are then 0). lam_w: the western edge, 0 when not completed.
bool parameter_ergaenzen(float& phi0, float& phi1, float& phi2, float& lam0, double& lam_w) {
    lam_w = 0;
    // The completed values go back through the references. A caller that passes the same variables
    // again no longer has the marker, so lam_w is 0 and x counts from lam0 instead of the western
    // edge.
    if (phi1 != marker) return true;
    const auto& st = state();
    if (!st.proj_param.empty()) {
        // Up to two latitudes in degrees, separated by a comma; a blank one is left to the rule
        // below.
        std::string s = st.proj_param;
        const std::string t1 = app::get_token(s, ",");
        if (!platform::Trim(t1).empty()) phi1 = static_cast<float>(platform::Val(t1) * deg_rad);
        const std::string t2 = app::get_token(s, ",");
        if (!platform::Trim(t2).empty()) phi2 = static_cast<float>(platform::Val(t2) * deg_rad);
    }
    if (!(st.box_max.lat > st.box_min.lat) || !(st.box_max.lon > st.box_min.lon)) return false;
    const double sued = st.box_min.lat * semi_rad, nord = st.box_max.lat * semi_rad;
    const double west = st.box_min.lon * semi_rad, ost = st.box_max.lon * semi_rad;
    phi0 = static_cast<float>(sued);
    // The parallels lie a fifth of the height inside the edges: an area from 40 to 50 degrees gets
    // 42 and 48.
    if (phi1 == marker) phi1 = static_cast<float>(0.8 * sued + 0.2 * nord);
    if (phi2 == marker) phi2 = static_cast<float>(0.2 * sued + 0.8 * nord);
    // Equal parallels would make the cone constant 0 / 0, so they are moved apart a little.
    if (phi1 == phi2) {
        phi1 = static_cast<float>(phi1 - 0.0003);
        phi2 = static_cast<float>(phi2 + 0.0003);
    }
    // Parallels mirrored at the equator, as for an area from -20 to 20 degrees, give a cone
    // constant of 0, by which F would be divided.
    if (std::fabs(phi1 + phi2) < 0.0006) phi1 = static_cast<float>(phi1 - 0.0006);
    lam0 = static_cast<float>((west + ost) / 2);
    lam_w = west;
    return true;
}

// The projection constants, recomputed when the datum or a latitude parameter changed.
const lambert_cache& konstanten(lambert_cache& k, float phi0, float phi1, float phi2) {
    const auto& st = state();
    if (k.valid && k.datum == st.datum && k.phi0 == phi0 && k.phi1 == phi1 && k.phi2 == phi2)
        return k;
    const datum_rec& d = ellipsoid();
    // Built in a local copy and stored at the end, so a failure on the way leaves the cache entry
    // as it was.
    lambert_cache n;
    n.datum = st.datum;
    n.phi0 = phi0;
    n.phi1 = phi1;
    n.phi2 = phi2;
    n.e = static_cast<float>(std::sqrt(static_cast<double>(d.e2)));
    const double e = n.e;
    const double m1 = m_von(phi1, d.e2), m2 = m_von(phi2, d.e2);
    const double t1 = t_von(phi1, e), t2 = t_von(phi2, e);
    double t0 = t_von(phi0, e);
    // 90 degrees as a float lies slightly above PI / 2 and makes t0 negative, and a negative base
    // with a fractional exponent has no real power.
    if (t0 < 0) t0 = 0;
    n.n = static_cast<float>(quot(log_(m1 / m2), log_(t1 / t2)));
    n.F = static_cast<float>(quot(m1, n.n * potenz(t1, n.n)));
    n.rho0 = static_cast<float>(d.a * n.F * potenz(t0, n.n));
    // rhoref is the radius of the parallel on which the western edge gets x = 0: phi0 itself, or
    // the area's northern edge when phi0 is south of the equator.
    if (phi0 >= 0) {
        n.rhoref = n.rho0;
    } else {
        const double phin = st.box_max.lat * semi_rad;
        n.rhoref = static_cast<float>(d.a * n.F * potenz(t_von(phin, e), n.n));
    }
    if (!std::isfinite(n.n) || !std::isfinite(n.F) || !std::isfinite(n.rho0))
        throw platform::Error("Overflow");
    n.valid = true;
    k = n;
    return k;
}

void log_zeile(double phi, double lam, float phi0, float phi1, float phi2) {
    auto& st = state();
    if (!st.trace_log) return;
    char zeit[32] = "";
    const std::time_t jetzt = std::time(nullptr);
    std::tm t{};
    localtime_r(&jetzt, &t);
    std::strftime(zeit, sizeof zeit, "%Y-%m-%d %H:%M:%S", &t);
    const std::string z = "lambert error " + std::string(zeit) + " " + platform::CStrPoint(phi) +
                          " " + platform::CStrPoint(lam) + " " + platform::CStrPoint(phi0) + " " +
                          platform::CStrPoint(phi1) + " " + platform::CStrPoint(phi2);
    if (st.trace_write) {
        st.trace_write(z);
    } else {
        platform::LineWriter w("pelmoro.log", true);
        w.write_line(z);
        w.commit();
    }
}

} // namespace

void lambert_hin(double phi, double lam, double& x, double& y, float& phi0, float& phi1,
                 float& phi2, float& lam0) {
    try {
        double lam_w = 0;
        if (!parameter_ergaenzen(phi0, phi1, phi2, lam0, lam_w)) {
            x = 0;
            y = 0;
            return;
        }
        const auto& k = konstanten(state().lambert_hin_cache, phi0, phi1, phi2);
        const double a = ellipsoid().a;
        const double rho = a * k.F * potenz(t_von(phi, k.e), k.n);
        const double theta = k.n * (lam - lam0);
        double xx = rho * std::sin(theta);
        // y is measured from the parallel phi0, so the point at phi0 on the meridian lam0 gets y =
        // 0.
        const double yy = k.rho0 - rho * std::cos(theta);
        // lam_w lies west of lam0, so the sine moves the origin of x from the middle meridian to
        // the western edge.
        if (lam_w != 0) xx -= k.rhoref * std::sin(k.n * (lam_w - lam0));
        if (!std::isfinite(xx) || !std::isfinite(yy)) throw platform::Error("Overflow");
        x = xx;
        y = yy;
    } catch (const std::exception&) {
        log_zeile(phi, lam, phi0, phi1, phi2);
        x = 0;
        y = 0;
    }
}

void lambert_zurueck(float x, float y, double& lam, double& phi, float& phi0, float& phi1,
                     float& phi2, float& lam0) {
    double lam_w = 0;
    if (!parameter_ergaenzen(phi0, phi1, phi2, lam0, lam_w)) {
        lam = 0;
        phi = 0;
        return;
    }
    const auto& k = konstanten(state().lambert_zurueck_cache, phi0, phi1, phi2);
    const double a = ellipsoid().a;
    double xx = x;
    // Takes back the shift that lambert_hin makes, so both need the same drawn area and
    // parameters.
    if (lam_w != 0) xx += k.rhoref * std::sin(k.n * (lam_w - lam0));
    const double dy = k.rho0 - static_cast<double>(y);
    // With a negative n, F is negative too. Giving rho the same sign keeps rho / (a * F) positive
    // for the power below.
    const double sign_n = k.n > 0 ? 1.0 : (k.n < 0 ? -1.0 : 0.0);
    const double rho = sign_n * std::sqrt(xx * xx + dy * dy);
    const double theta = std::atan(quot(xx, dy));
    const double t = potenz(quot(rho, a * k.F), quot(1, k.n));
    const double e = k.e;
    // The latitude for a sphere as first value; the loop adds the ellipsoid's part until a step is
    // below 3e-07 radians, at most ten times.
    double f = PI / 2 - 2 * std::atan(t);
    for (int i = 0; i < 10; ++i) {
        const double es = e * std::sin(f);
        const double f2 = PI / 2 - 2 * std::atan(t * potenz((1 - es) / (1 + es), e / 2));
        const bool fertig = std::fabs(static_cast<float>(f) - f2) < 3e-07;
        // The value of the last step is the result, not the one before it.
        f = f2;
        if (fertig) break;
    }
    phi = f;
    lam = quot(theta, k.n) + lam0;
}

} // namespace geo
