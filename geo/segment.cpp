#include "geo/segment.h"

#include <cmath>
#include <limits>

#include "app/state.h"
#include "geo/geodesy.h"
#include "geo/lambert.h"
#include "geo/pos_text.h"
#include "platform/error.h"
#include "platform/number.h"

namespace geo {

namespace {

// Runs one step of a computation whose failures are skipped: the values it would have
// written keep what they had.
template <class F>
void versuche(F&& schritt) {
    try {
        schritt();
    } catch (const std::exception&) {
    }
}

// A difference of two 32-bit values; throws when it leaves the 32-bit range.
int32_t differenz(int32_t a, int32_t b) {
    const int64_t d = static_cast<int64_t>(a) - b;
    if (d > std::numeric_limits<int32_t>::max() || d < std::numeric_limits<int32_t>::min())
        throw platform::Overflow();
    return static_cast<int32_t>(d);
}

double quot(double a, double b) {
    if (b == 0) throw platform::Error("Division by zero");
    return a / b;
}

bool zwischen(double x, double a, double b) { return x >= std::min(a, b) && x <= std::max(a, b); }

} // namespace

float abstand_strecke(const pos_rec& a, const pos_rec& b, const pos_rec& p) {
    float d = 0, b1 = 0, e = 0, b2 = 0, r = 0;
    versuche([&] { dist_schnell(a, p, d, b1); });
    versuche([&] { dist_schnell(a, b, e, b2); });
    const double delta = (static_cast<double>(b1) - b2) * deg_rad;
    const double along = d * std::cos(delta);
    if (along < 0) {
        r = d;
    } else if (along > e) {
        float bb = 0;
        versuche([&] { dist_schnell(b, p, r, bb); });
    } else {
        r = static_cast<float>(std::fabs(d * std::sin(delta)));
    }
    return r;
}

bool strecken_schnitt(const pos_rec& p0, const pos_rec& p1, const pos_rec& p2,
                      const pos_rec& p3) {
    // u = lat, v = lon: u = m v + c for a segment with a slope.
    double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
    const bool hat1 = p1.lon != p0.lon, hat2 = p3.lon != p2.lon;
    if (hat1) {
        versuche([&] { m1 = quot(differenz(p1.lat, p0.lat), differenz(p1.lon, p0.lon)); });
        c1 = p0.lat - m1 * p0.lon;
    }
    if (hat2) {
        versuche([&] { m2 = quot(differenz(p3.lat, p2.lat), differenz(p3.lon, p2.lon)); });
        c2 = p2.lat - m2 * p2.lon;
    }
    if ((hat1 && hat2 && m1 == m2) || (!hat1 && !hat2)) return false;
    int32_t vi = 0, ui = 0;
    if (!hat1) {
        vi = p0.lon;
        versuche([&] { ui = platform::CLng(m2 * p0.lon + c2); });
    } else if (!hat2) {
        vi = p2.lon;
        versuche([&] { ui = platform::CLng(m1 * p2.lon + c1); });
    } else {
        versuche([&] { vi = platform::CLng(quot(c2 - c1, m1 - m2)); });
        versuche([&] { ui = platform::CLng(m1 * vi + c1); });
    }
    return zwischen(vi, p0.lon, p1.lon) && zwischen(vi, p2.lon, p3.lon) &&
           zwischen(ui, p0.lat, p1.lat) && zwischen(ui, p2.lat, p3.lat);
}

namespace {

constexpr float nicht_plaziert = -1e20f;

// Northing of a grid text in UTM and MGRS counted negative south of the equator.
double nord_wert(const std::string& zone, const std::string& y, int16_t fmt) {
    double n = platform::Val(y);
    if (fmt == 3 || fmt == 4) {
        const std::string suedlich = "CDEFGHJKLM";
        const bool sued = (zone.size() > 1 && suedlich.find(zone[1]) != std::string::npos) ||
                          (zone.size() > 2 && suedlich.find(zone[2]) != std::string::npos);
        if (sued) n -= app::state().gitter_km ? 10000 : 10000000;
    }
    return n;
}

// Plane coordinates of the drawing's projection modes, used until the drawing installs
// its own wgs_to_xy_m.
void ebene_xy(const pos_rec& p, float& x, float& y, const pos_rec& bmin, const pos_rec& bmax) {
    auto& st = state();
    constexpr double R = 6378137.0;
    const double phi = p.lat * semi_rad, lam = p.lon * semi_rad;
    const double phimin = bmin.lat * semi_rad, lammin = bmin.lon * semi_rad;
    switch (st.proj_modus) {
    case 0: {
        float p0 = 0, p1 = 1000, p2 = 1000, l0 = 0;
        double xx = 0, yy = 0;
        lambert_hin(phi, lam, xx, yy, p0, p1, p2, l0);
        x = static_cast<float>(xx);
        y = static_cast<float>(yy);
        return;
    }
    case 1: {
        if (p.lat >= 1070000000 || p.lat <= -1070000000) {
            x = y = nicht_plaziert;
            return;
        }
        const double c = std::cos((bmin.lat * semi_rad + bmax.lat * semi_rad) / 2);
        x = static_cast<float>((lam - lammin) * R * c);
        y = static_cast<float>((std::log(std::tan(phi / 2 + PI / 4)) -
                                std::log(std::tan(phimin / 2 + PI / 4))) * R * c);
        return;
    }
    case 2: {
        const double lamm = bmax.lon * semi_rad / 2 + bmin.lon * semi_rad / 2;
        y = static_cast<float>((phi - phimin) * R);
        x = static_cast<float>(R * ((lamm - lammin) * std::cos(phimin) + (lam - lamm) * std::cos(phi)));
        return;
    }
    default: {
        const int16_t fmt = st.proj_modus;
        std::string z0, e0, n0, z1, e1, n1;
        pos_text(bmin, z0, e0, n0, 1, fmt);
        const double nn0 = nord_wert(z0, n0, fmt);
        pos_text(p, z1, e1, n1, 1, fmt);
        if (e1.empty() || n1.empty()) {
            x = y = nicht_plaziert;
            return;
        }
        double xx = platform::Val(e1) - platform::Val(e0), yy = nord_wert(z1, n1, fmt) - nn0;
        if (app::state().gitter_km) {
            xx *= 1000;
            yy *= 1000;
        }
        x = static_cast<float>(xx);
        y = static_cast<float>(yy);
    }
    }
}

// Restores the drawing's projection mode when the area computation ends, however it ends.
struct ProjModusScope {
    int16_t alt;
    ProjModusScope() : alt(state().proj_modus) {}
    ~ProjModusScope() { state().proj_modus = alt; }
};

} // namespace

std::string flaeche(const std::vector<pos_rec>& pts, int32_t n) {
    auto& st = state();
    if (n < 0 || pts.empty() || static_cast<size_t>(n) >= pts.size()) return "??? ";
    ProjModusScope scope;
    st.proj_modus = st.posform > 2 ? st.posform : 2;
    std::string zone, xt, yt;
    pos_text(pts[0], zone, xt, yt, 0, -1);
    if (xt.empty() || yt.empty()) return "??? ";
    double s = 0;
    float xv = 0, yv = 0; // the previous vertex; pts[0] lies at (0, 0)
    for (int32_t k = 1; k <= n; ++k) {
        float x = 0, y = 0;
        if (st.wgs_to_xy_m)
            st.wgs_to_xy_m(pts[k], x, y, pts[0], pts[0]);
        else
            ebene_xy(pts[k], x, y, pts[0], pts[0]);
        if (x == nicht_plaziert || y == nicht_plaziert) return "??? ";
        s += static_cast<double>(y) * xv - static_cast<double>(x) * yv;
        xv = x;
        yv = y;
    }
    const double area = std::fabs(s) / 2 / (static_cast<double>(app::state().fakt_dist) * app::state().fakt_dist);
    return sig_format(area, 6);
}

std::string sig_format(double v, int16_t digits) {
    const int e = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v))));
    const int k = digits - e - 1;
    std::string muster = "0";
    if (k > 0) muster = "0." + std::string(static_cast<size_t>(k), '0');
    return platform::Format(v, muster);
}

} // namespace geo
