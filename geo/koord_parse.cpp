/*
 * Turns the typed zone, x and y texts of a position into a WGS 84 position. koord_parse picks a
 * branch from the format; the branch reads its texts as degrees or as metres from which the grid's
 * false origin is taken, and a grid's projection inverse then gives latitude and longitude in
 * radians on the chosen datum. datum_zu_wgs moves that point to WGS 84 and rounds it into pos.
 * Grid branches add the offset behind a tab to their metres before the inverse, while for degree
 * texts it shifts the finished position. Formats, datums, grids and the series cache live in
 * state(), map scale and units in app::state().
 */
#include "geo/koord_parse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/helpers.h"
#include "app/state.h"
#include "geo/geodesy.h"
#include "geo/lambert.h"
#include "geo/nzmg.h"
#include "geo/pos_text.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace geo {

namespace {

// 100 km squares in rows of five, west to east, starting with the southern row: index mod 5 is the
// column and index div 5 the row. O has index 13, so it lies 300 km east and 200 km north of the
// corner of its 500 km square.
constexpr const char* km100_quadrate = "VWXYZQRSTULMNOPFGHJKABCDE";

// A sum of 32-bit values: beyond the 32-bit range it is an overflow.
int32_t lsum(int64_t v) {
    // Callers add in 64 bits, so partial sums cannot wrap before this test sees them.
    if (v < INT32_MIN || v > INT32_MAX) throw platform::Overflow();
    return static_cast<int32_t>(v);
}

// Used for the scale of a grid record, where 0 must end in an error and not in an infinite
// coordinate.
float quot(float a, float b) {
    if (b == 0) throw platform::Error("Division by zero");
    return a / b;
}

// Zero-based, so that the callers can split the index with Mod and IntDiv; a letter that is not in
// the list gives -1.
long erste_stelle(const char* liste, const std::string& zeichen) {
    return platform::InStr(liste, platform::UCase(zeichen)) - 1;
}

// Geocentric translation from datum d to WGS 84 at height 0, rounded into pos.
void datum_zu_wgs(const datum_rec& d, double phi, double lam, pos_rec& pos) {
    const double s = std::sin(phi);
    const double w = 1 - d.e2 * s * s;
    // Written as a negation so that NaN from a bad datum record fails here as well as zero and
    // negative values.
    if (!(w > 0)) throw platform::Error("Invalid procedure call or argument");
    const double nphi = d.a / std::sqrt(w);
    double X = nphi * std::cos(phi) * std::cos(lam);
    double Y = nphi * std::cos(phi) * std::sin(lam);
    double Z = (1 - d.e2) * nphi * s;
    // The datum shift is a pure translation of the earth-centred coordinates; no rotation or scale
    // is applied.
    X += d.dx;
    Y += d.dy;
    Z += d.dz;
    constexpr double aW = 6378137, bW = 6356752.314243569;
    constexpr double e2W = 0.006694379990644662, e2pW = 0.0067394967427865425;
    // Closed formula back to latitude on the WGS 84 ellipsoid, with theta as auxiliary angle, so
    // no iteration is needed. geo::atan2 takes the denominator first, hence p before Z and X
    // before Y.
    const double p = std::sqrt(X * X + Y * Y);
    const double theta = geo::atan2(p * bW, Z * aW);
    const double l = geo::atan2(X, Y);
    const double st = std::sin(theta), ct = std::cos(theta);
    const double f = geo::atan2(p - e2W * aW * ct * ct * ct, Z + e2pW * bW * st * st * st);
    // Filled apart from pos, so that an overflow in CLng leaves the caller's position unchanged.
    // The unit is 180 degrees / 2^31: latitude 90 becomes 1073741824.
    pos_rec r;
    r.lat = platform::CLng(f / semi_rad);
    // 180 degrees east is the same meridian as 180 degrees west, which the range holds.
    const double lv = platform::round_half_even(l / semi_rad);
    r.lon = lv == 2147483648.0 ? INT32_MIN : platform::CLng(lv);
    pos = r;
}

const tm_series_cache& tm_reihe_inv(const datum_rec& d) {
    auto& c = state().tm_inverse_cache;
    // The key is the two axes alone, so d.n must depend on nothing else. The returned reference
    // points into state() and its contents change with the next call for another ellipsoid.
    if (!c.valid || c.a != d.a || c.b != d.b) {
        const double n = d.n;
        const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
        c.alpha = static_cast<float>((static_cast<double>(d.a) + d.b) / 2 *
                                     (1 + n2 / 4 + n4 / 64));
        c.beta = static_cast<float>(3 * n / 2 - 27 * n3 / 32 + 269 * n5 / 512);
        c.gamma = static_cast<float>(21 * n2 / 16 - 55 * n4 / 32);
        c.a = d.a;
        c.b = d.b;
        c.valid = true;
    }
    return c;
}

// east and north count from the projection centre. The plane point goes back to a rotated sphere
// (bq, lq), is turned into the sphere's normal position (b, l), and only then comes to the
// ellipsoid: the longitude by a division, the latitude by iteration.
void swiss_inv(const datum_rec& d, float east, float north, double& phi, double& lam) {
    const swiss_konstanten k = swiss_konst(d);
    const double sb0 = std::sin(double{k.b0}), cb0 = std::cos(double{k.b0});
    const double bq = 2 * std::atan(std::exp(north / double{k.R})) - PI / 2;
    const double lq = east / double{k.R};
    const double b = arcsin(cb0 * std::sin(bq) + sb0 * std::cos(bq) * std::cos(lq));
    const double l = std::atan(std::sin(lq) / (cb0 * std::cos(lq) - sb0 * std::tan(bq)));
    double f = b;
    for (int i = 0; i < 10; ++i) {
        // dd is the sphere latitude that belongs to the trial latitude f; its distance from the
        // wanted b is the correction for f.
        const double es = k.e * std::sin(f);
        const double dd = 2 * std::atan(k.K * std::pow(std::tan(PI / 4 + f / 2), double{k.alpha}) *
                                        std::pow((1 - es) / (1 + es), double{k.alpha} * k.e / 2)) -
                          PI / 2;
        if (!std::isfinite(dd)) throw platform::Error("Invalid procedure call or argument");
        const bool fertig = std::fabs(static_cast<float>(dd) - static_cast<float>(b)) < 3e-7f;
        // The last correction is applied too: stopping before it leaves up to a metre.
        f = f + b - dd;
        if (fertig) break;
    }
    phi = f;
    lam = l / k.alpha + k.lam0;
}

// Angles in degrees, fe and fn in metres. sp1 and sp2 are the standard parallels, handed to
// lambert_zurueck as phi1 and phi2.
struct lambert_param {
    double sp1, sp2, phi0, lam0, fe, fn;
};

} // namespace

// Strips the hemisphere letter, then splits at the degree sign or, without one, behind the first
// number. "7 30 W" becomes "-7 30", gives -7 and 30 / 60, and returns -7.5 degrees in radians.
double dms_parse(const std::string& s, const std::string& hemi) {
    std::string t = s;
    // What follows the tab is the relative offset, which dist_parse reads; its digits must not
    // count as minutes.
    const size_t tab = t.find('\t');
    if (tab != std::string::npos) t.resize(tab);
    t = platform::Trim(platform::UCase(t));
    const std::string pos_b = hemi.substr(0, 1), neg_b = hemi.size() > 1 ? hemi.substr(1, 1) : "";
    bool negativ = false;
    size_t p = pos_b.empty() ? std::string::npos : t.find(pos_b);
    // The negative letter is looked for only when the positive one is absent. It may stand before
    // or behind the number, since it is cut out and replaced by a leading minus.
    if (p == std::string::npos && !neg_b.empty()) {
        p = t.find(neg_b);
        negativ = p != std::string::npos;
    }
    if (p != std::string::npos) t.erase(p, 1);
    if (negativ) t = "-" + t;
    t = app::comma_to_point(t);

    const long len = platform::Len(t);
    long gp = platform::InStr(t, "\xB0");
    if (gp == 0) {
        size_t i = t.find_first_of("0123456789");
        if (i == std::string::npos) {
            gp = len;
        } else {
            while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.')) ++i;
            // i is the zero-based place behind the number, so i + 1 is the one-based place of the
            // separator. When the number ends the text, the limit to len makes the test below fail
            // and the whole text is read as plain degrees.
            gp = static_cast<long>(i) + 1;
            if (gp > len) gp = len;
        }
    }
    double grad;
    bool nicht_zahl = false;
    if (gp >= 2 && gp < len) {
        double minuten = platform::Val(platform::Mid(t, gp + 1)) / 60;
        const long q = platform::InStr(t, "'");
        if (q >= 2 && q < len) minuten += platform::Val(platform::Mid(t, q + 1)) / 3600;
        // Val of the degree part carries the sign but the minutes do not, so they are turned to
        // match; otherwise -7 and 30 minutes would give -6.5. Testing the text, not the value,
        // keeps the sign of "-0" too.
        if (!t.empty() && t[0] == '-') minuten = -minuten;
        const std::string gt = platform::Left(t, gp - 1);
        nicht_zahl = !platform::IsNumeric(gt);
        grad = platform::Val(gt) + minuten;
    } else {
        grad = platform::Val(t);
    }
    const double grenze = (!hemi.empty() && hemi[0] == 'N') ? 90 : 180;
    if (std::fabs(grad) > grenze || nicht_zahl) platform::Beep();
    return grad * deg_rad;
}

// Checks the form alone and computes no value, so 95 degrees of latitude passes. After one
// hemisphere letter and one sign are removed, the loop takes number, optional sign and blanks in
// turn and collects the numbers in teile.
bool grad_text_lesbar(const std::string& s, const std::string& hemi) {
    std::string t = s.substr(0, s.find('\t'));
    t = platform::Trim(platform::UCase(t));
    for (char h : hemi) {
        const size_t p = t.find(h);
        if (p != std::string::npos) {
            t.erase(p, 1);
            break;
        }
    }
    t = platform::Trim(app::comma_to_point(t));
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t = platform::Trim(t.substr(1));
    const std::string zeichen = "\xB0'\"";
    std::vector<std::string> teile;
    // Index in zeichen of the first sign still allowed: after a minute sign it is 2, so only the
    // second sign may follow. A blank as separator leaves it as it is.
    size_t naechstes_zeichen = 0;
    size_t i = 0;
    while (i < t.size()) {
        size_t j = i;
        while (j < t.size() && ((t[j] >= '0' && t[j] <= '9') || t[j] == '.')) ++j;
        const std::string zahl = t.substr(i, j - i);
        // An empty number means a sign or a letter where digits are due, as in "7 N 5" once an E
        // has been cut out.
        if (zahl.empty() || zahl == "." || std::count(zahl.begin(), zahl.end(), '.') > 1) return false;
        teile.push_back(zahl);
        i = j;
        if (i < t.size()) {
            const size_t z = zeichen.find(t[i]);
            if (z != std::string::npos) {
                // The signs come in their order: degrees, minutes, seconds.
                if (z < naechstes_zeichen) return false;
                naechstes_zeichen = z + 1;
                ++i;
            } else if (t[i] != ' ') {
                return false;
            }
            while (i < t.size() && t[i] == ' ') ++i;
        }
    }
    if (teile.size() > 3) return false;
    // k + 1 < size() and not k < size() - 1, which would wrap around for an empty list.
    for (size_t k = 0; k + 1 < teile.size(); ++k)
        if (teile[k].find('.') != std::string::npos) return false;
    return true;
}

// "456" with 6 digits is filled up to 456000, and "456.789" is read as kilometres, 456789. Leading
// zeros count as digits: with 7 digits "05" is 500000 but "5" is 5000000. A text already long
// enough is taken as it stands.
int32_t grid_num_parse(const std::string& s, int16_t digits) {
    std::string t = app::comma_to_point(platform::Trim(s));
    // Cut before the search for a point, since a point in the offset would turn the metres into
    // kilometres.
    const size_t tab = t.find('\t');
    if (tab != std::string::npos) t.resize(tab);
    if (t.find('.') != std::string::npos) return platform::CLng(platform::Val(t) * 1000);
    t = platform::Trim(t);
    long d = digits - platform::Len(t);
    // The minus sign takes up one character of the length: "-45" with 5 digits needs three zeros
    // to become -45000.
    if (platform::Val(t) < 0) ++d;
    // More zeros than a 32-bit number can hold only overflow.
    if (d > 0) t += std::string(static_cast<size_t>(std::min<long>(d, 40)), '0');
    return platform::CLng(platform::Val(t));
}

int32_t dist_parse(const std::string& s) {
    const size_t tab = s.find('\t');
    if (tab == std::string::npos) return 0;
    const std::string t = platform::Trim(s.substr(tab + 1));
    if (t.empty()) return 0;
    // Millimetres times the scale number give ground millimetres: 12 at 1 : 50000 are 600 m.
    return platform::CLng(platform::Val(t) * app::state().massstab_vorgabe / 1000);
}

// First finds the footpoint latitude ff, the latitude on the central meridian whose arc length is
// N, then corrects it and the longitude by power series in E. E counts from the central meridian,
// so its sign is the side.
void tm_inverse(const datum_rec& d, float E, float N, double lam0, double& phi, double& lam) {
    const auto& c = tm_reihe_inv(d);
    if (c.alpha == 0) throw platform::Error("Division by zero");
    const double y = static_cast<double>(N) / c.alpha;
    const double ff = y + c.beta * std::sin(2 * y) + c.gamma * std::sin(4 * y);
    const double cf = std::cos(ff);
    const double eta2 = d.e2p * cf * cf;
    const double t = std::tan(ff);
    const double t2 = t * t;
    // The radius of curvature across the meridian at ff, written with the second eccentricity.
    const double Nf = static_cast<double>(d.a) * d.a / (d.b * std::sqrt(1 + eta2));
    const double e = E;
    // The series to the fifth order in the longitude and the sixth in the latitude: the wide
    // zones (32V, the Svalbard zones) reach 200 km and more from their central meridian,
    // where the lower orders alone are metres off.
    const double l = lam0 * deg_rad + e / (Nf * cf) +
                     (-1 - 2 * t2 - eta2) * e * e * e / (6 * Nf * Nf * Nf * cf) +
                     (5 + 28 * t2 + 24 * t2 * t2 + 6 * eta2 + 8 * t2 * eta2) * std::pow(e, 5) /
                         (120 * std::pow(Nf, 5) * cf);
    phi = ff + (-1 - eta2) * t * e * e / (2 * Nf * Nf) +
          (5 + 3 * t2 + 6 * eta2 - 6 * t2 * eta2 - 3 * eta2 * eta2 - 9 * t2 * eta2 * eta2) * t *
              std::pow(e, 4) / (24 * std::pow(Nf, 4)) -
          (61 + 90 * t2 + 45 * t2 * t2) * t * std::pow(e, 6) / (720 * std::pow(Nf, 6));
    lam = l;
    // Near a pole cf goes to zero and the longitude terms can grow without limit, which ends here
    // as an error.
    if (!std::isfinite(phi) || !std::isfinite(lam)) throw platform::Overflow();
}

// The texts are taken by value because the branches put zone letters and leading zeros into them.
void koord_parse(std::string zone, std::string x, std::string y, pos_rec& pos, int16_t fmt,
                 int16_t datum) {
    const auto& st = state();
    if (fmt == -1) fmt = st.posform;
    if (datum == -1) datum = st.datum;
    // Tested after the -1 has been replaced, so the selected datum's index goes through the same
    // check.
    if (datum < 0 || static_cast<size_t>(datum) >= st.datum_tab.size())
        throw platform::Error("Subscript out of range");
    const datum_rec& d = st.datum_tab[datum];
    // Blanks around a text never change the position it names.
    zone = platform::Trim(zone);
    x = platform::Trim(x);
    y = platform::Trim(y);

    enum class Zweig { grad, utm, mgrs, gk, swiss, lambert, gb, irl, nz, tm };
    Zweig zweig = Zweig::grad;
    const grid_rec* g = nullptr;
    double k = 1, p0 = 0;
    if (fmt >= posform_builtin_anz) {
        const size_t gi = static_cast<size_t>(fmt - posform_builtin_anz);
        if (gi >= st.grid_tab.size()) throw platform::Error("Subscript out of range");
        g = &st.grid_tab[gi];
        if (g->kind == "   ") {
            zweig = Zweig::tm;
        } else if (g->kind == "L  ") {
            // Zone "5" together with a set g makes the lambert branch below take its parameters
            // from the grid record.
            zone = "5";
            zweig = Zweig::lambert;
        } else {
            // A degree format of the grid table: the text's value is divided by k0 to get degrees,
            // and p0 is the longitude its zero stands for. A k0 of 0 gives a non-finite result,
            // which the check before datum_zu_wgs stops.
            k = g->k0;
            p0 = g->p0;
            const long p = platform::InStr("d  dm dms", g->kind);
            fmt = static_cast<int16_t>(platform::IntDiv(p - 1, 3));
            zweig = Zweig::grad;
        }
    } else {
        switch (fmt) {
        case 3: zweig = Zweig::utm; break;
        case 4: zweig = Zweig::mgrs; break;
        case 5: zweig = Zweig::gk; break;
        case 6: zweig = Zweig::swiss; break;
        case 7: zweig = Zweig::lambert; break;
        case 8: zweig = Zweig::gb; break;
        case 9: zweig = Zweig::irl; break;
        case 10: zweig = Zweig::nz; break;
        default: zweig = Zweig::grad; break;
        }
    }

    // The origin sample of the format.
    if (zone == "org") {
        switch (zweig) {
        case Zweig::grad: x = "0" + x; y = "0" + y; break;
        case Zweig::utm:
        case Zweig::mgrs: zone = "31N"; x = "05" + x; y = "0" + y; break;
        case Zweig::gk: x = "35" + x; y = "0" + y; break;
        case Zweig::swiss: x = "6" + x; y = "2" + y; break;
        case Zweig::lambert: zone = "2"; x = "06" + x; y = "22" + y; break;
        case Zweig::gb: zone = "SO"; x = "0" + x; y = "0" + y; break;
        case Zweig::irl: zone = "R"; x = "0" + x; y = "0" + y; break;
        case Zweig::nz: x = "251" + x; y = "602315" + y; break;
        case Zweig::tm: {
            const double fn = g->p1 < -45 ? static_cast<double>(g->fn) + 5000000 : g->fn;
            // Written with the full seven digits, so grid_num_parse adds no zeros to a small false
            // easting or northing.
            x = platform::Format(g->fe, "0000000") + x;
            y = platform::Format(fn, "0000000") + y;
            break;
        }
        }
    }

    double phi = 0, lam = 0;
    switch (zweig) {
    case Zweig::grad:
        lam = dms_parse(x, "EW") / k + p0 * deg_rad;
        phi = dms_parse(y, "NS") / k;
        break;
    case Zweig::utm:
    case Zweig::mgrs: {
        const bool mgrs = zweig == Zweig::mgrs;
        // Zone and square letters are read in either case, as the British grid's are.
        zone = platform::UCase(zone);
        // A UTM easting typed without its leading zero would be filled up ten times too large:
        // "456" must be 0456000, not 4560000. MGRS is left out, as its five digits count within a
        // square.
        if (!mgrs && app::state().utm_null && platform::Left(x, 1) != "0") x = "0" + x;
        const std::string z2 = platform::Mid(zone, 2, 1);
        // "5N" becomes "05N", so that the number is in the first two characters and the band
        // letter in the third.
        if (!z2.empty() && platform::InStr("ABCDEFGHJKLMNPQRSTUVWXYZ", z2) > 0) zone = "0" + zone;
        // Zone 32 gives 32 * 6 - 183 = 9 degrees east.
        const double lam0 = platform::Val(platform::Left(zone, 2)) * 6 - 183;
        float E, N;
        if (mgrs) {
            E = static_cast<float>(lsum(int64_t{grid_num_parse(x, 5)} - 500000 +
                                        int64_t{mgrs_spalte(zone)} * 100000 + dist_parse(x)));
            N = static_cast<float>(lsum(int64_t{grid_num_parse(y, 5)} +
                                        int64_t{mgrs_zeile(zone)} * 100000 + dist_parse(y)));
        } else {
            E = static_cast<float>(lsum(int64_t{grid_num_parse(x, 7)} - 500000 + dist_parse(x)));
            int64_t n = int64_t{grid_num_parse(y, 7)} + dist_parse(y);
            // Bands C to M lie south of the equator, where northings carry 10000000 m: 6250000
            // becomes -3750000. A zone without a band letter is read as northern.
            if (zone.size() > 2 &&
                platform::InStr("CDEFGHJKLM", platform::UCase(platform::Mid(zone, 3, 1))) > 0)
                n -= 10000000;
            N = static_cast<float>(lsum(n));
        }
        // tm_inverse works at scale 1, so the 0.9996 on the central meridian is taken out first.
        E = static_cast<float>(E / 0.9996);
        N = static_cast<float>(N / 0.9996);
        tm_inverse(d, E, N, lam0, phi, lam);
        break;
    }
    case Zweig::gk: {
        // The first digit of x is the zone, and three times that is the central meridian.
        // "3456789" gives 9 degrees and 456789 - 500000 = -43211 m; no scale is taken out here.
        const double lam0 = platform::Val(platform::Left(x, 1)) * 3;
        const float E = static_cast<float>(
            lsum(int64_t{grid_num_parse(platform::Mid(x, 2), 6)} - 500000 + dist_parse(x)));
        const float N = static_cast<float>(lsum(int64_t{grid_num_parse(y, 7)} + dist_parse(y)));
        tm_inverse(d, E, N, lam0, phi, lam);
        break;
    }
    case Zweig::gb: {
        int64_t E = int64_t{grid_num_parse(x, 5)} - 400000 + dist_parse(x);
        int64_t N = int64_t{grid_num_parse(y, 5)} + 100000 + dist_parse(y);
        // The first letter picks a 500 km square, two to a row from the south. T has index 1, so
        // "TQ" starts at 500 km east and, by Q's index 5, 100 km north.
        const long i = erste_stelle("STNOHJ", platform::Mid(zone, 1, 1));
        E += int64_t{platform::Mod(i, 2)} * 500000;
        N += int64_t{platform::IntDiv(i, 2)} * 500000;
        const long j = erste_stelle(km100_quadrate, platform::Mid(zone, 2, 1));
        E += int64_t{platform::Mod(j, 5)} * 100000;
        N += int64_t{platform::IntDiv(j, 5)} * 100000;
        const float Ef = static_cast<float>(static_cast<float>(lsum(E)) / 0.9996);
        // Northings count from latitude 49, while tm_inverse wants them from the equator. The arc
        // between is true length, so it is added after the division by the scale.
        const float Nf = static_cast<float>(static_cast<float>(lsum(N)) / 0.9996 +
                                            meridian_arc(d, 49 * deg_rad));
        tm_inverse(d, Ef, Nf, -2, phi, lam);
        break;
    }
    case Zweig::irl: {
        int64_t E = int64_t{grid_num_parse(x, 5)} - 200000 + dist_parse(x);
        int64_t N = int64_t{grid_num_parse(y, 5)} - 250000 + dist_parse(y);
        // One letter is enough here, since the whole grid fits into a single 500 km square.
        const long j = erste_stelle(km100_quadrate, platform::Mid(zone, 1, 1));
        E += int64_t{platform::Mod(j, 5)} * 100000;
        N += int64_t{platform::IntDiv(j, 5)} * 100000;
        const float Ef = static_cast<float>(static_cast<float>(lsum(E)) / 1.000035);
        const float Nf = static_cast<float>(static_cast<float>(lsum(N)) / 1.000035 +
                                            meridian_arc(d, 53.5 * deg_rad));
        tm_inverse(d, Ef, Nf, -8, phi, lam);
        break;
    }
    case Zweig::tm: {
        const float E = static_cast<float>(lsum(int64_t{grid_num_parse(x, 7)} - g->fe + dist_parse(x)));
        const float N = static_cast<float>(lsum(int64_t{grid_num_parse(y, 7)} - g->fn + dist_parse(y)));
        const float Ef = quot(E, g->k0);
        const float Nf = static_cast<float>(quot(N, g->k0) + meridian_arc(d, g->p1 * deg_rad));
        tm_inverse(d, Ef, Nf, g->p0, phi, lam);
        break;
    }
    case Zweig::swiss: {
        // A northing that starts with 6 to 9 is taken as one without its leading zero: "85"
        // becomes 085000, not 850000.
        if (app::state().utm_null && platform::Val(platform::Left(y, 1)) > 5) y = "0" + y;
        const float east = static_cast<float>(lsum(int64_t{grid_num_parse(x, 6)} - 600000 + dist_parse(x)));
        const float north = static_cast<float>(lsum(int64_t{grid_num_parse(y, 6)} - 200000 + dist_parse(y)));
        swiss_inv(d, east, north, phi, lam);
        break;
    }
    case Zweig::lambert: {
        const double z = platform::Val(zone);
        // The parameters of zone 2, which hold for every zone text not matched below, an empty one
        // included.
        lambert_param p{45.898918964419, 47.696014502038, 46.8, 2.3372222, 600000, 2200000};
        if (z == 1) p = {48.59852285, 50.39591163, 49.5, 2.3372222, 600000, 1200000};
        else if (z == 3) p = {43.19929127, 44.99609381, 44.1, 2.3372222, 600000, 3200000};
        else if (z == 4) p = {41.56038784, 42.76766347, 42.165, 2.3372222, 234, 4185861};
        // Zone 5 is a datum file grid; the built-in format reads it as zone 2.
        else if (z == 5 && g) p = {g->sp1, g->sp2, g->p1, g->p0, double(g->fe), double(g->fn)};
        const float E = static_cast<float>(
            lsum(int64_t{grid_num_parse(x, 7)} - static_cast<int64_t>(p.fe) + dist_parse(x)));
        const float N = static_cast<float>(
            lsum(int64_t{grid_num_parse(y, 7)} - static_cast<int64_t>(p.fn) + dist_parse(y)));
        // lambert_zurueck takes these by reference because it can fill them in. With phi1 in
        // radians, far from its marker of 1000, it uses them as given.
        float phi0 = static_cast<float>(p.phi0 * deg_rad), phi1 = static_cast<float>(p.sp1 * deg_rad);
        float phi2 = static_cast<float>(p.sp2 * deg_rad), lam0 = static_cast<float>(p.lam0 * deg_rad);
        lambert_zurueck(E, N, lam, phi, phi0, phi1, phi2, lam0);
        break;
    }
    case Zweig::nz: {
        const float E = static_cast<float>(lsum(int64_t{grid_num_parse(x, 7)} - 2510000 + dist_parse(x)));
        const float N = static_cast<float>(lsum(int64_t{grid_num_parse(y, 7)} - 6023150 + dist_parse(y)));
        nzmg_zurueck(E, N, lam, phi);
        break;
    }
    }
    // The last check before pos is written; the degree branch has none of its own.
    if (!std::isfinite(phi) || !std::isfinite(lam)) throw platform::Overflow();
    datum_zu_wgs(d, phi, lam, pos);

    if (zweig == Zweig::grad) {
        // dist_parse gives metres and dist_to_wgs_dir expects the current distance unit: with a
        // fakt_dist of 1000, 600 m go in as 0.6. The x offset runs along bearing 90, the y offset
        // along bearing 0.
        const float dx = static_cast<float>(dist_parse(x) / static_cast<double>(app::state().fakt_dist));
        const float dy = static_cast<float>(dist_parse(y) / static_cast<double>(app::state().fakt_dist));
        // A zero offset leaves the position as it is.
        if (dx != 0) dist_to_wgs_dir(dx, 90, pos, pos);
        if (dy != 0) dist_to_wgs_dir(dy, 0, pos, pos);
    }
}

} // namespace geo
