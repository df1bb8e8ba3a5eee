#include "geo/segment.h"

#include <cmath>
#include <limits>

#include "app/state.h"
#include "geo/geodesy.h"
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

// Restores the drawing's projection mode and the zone it keeps when the area computation
// ends, however it ends: the area can be asked for while a drawing pass waits for events.
struct ProjModusScope {
    int16_t alt;
    int16_t zone;
    std::string zone_text;
    ProjModusScope()
        : alt(state().proj_modus), zone(state().letzte_zone), zone_text(state().letzte_zone_text) {}
    ~ProjModusScope() {
        state().proj_modus = alt;
        state().letzte_zone = zone;
        state().letzte_zone_text = zone_text;
    }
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
        if (!st.wgs_to_xy_m) return "??? ";
        st.wgs_to_xy_m(pts[k], x, y, pts[0], pts[0]);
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
