/*
 * Turns a WGS 84 position into zone, x and y texts in the chosen format. The position is first
 * shifted to the selected datum through geocentric coordinates, then handed to the projection or
 * degree format that the format number picks, which writes into local strings that are copied out
 * at the end. Zone number and zone text stay in the shared state, so a call with zone_mode > 0
 * depends on an earlier call that set them. The transverse Mercator formats share one series and
 * its cached coefficients. With relative output, the texts hold the preset and the offset from it
 * in map millimetres.
 */
#include "geo/pos_text.h"

#include <algorithm>
#include <cmath>

#include "app/helpers.h"
#include "app/state.h"
#include "geo/geodesy.h"
#include "geo/koord_parse.h"
#include "geo/lambert.h"
#include "geo/nzmg.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace geo {

namespace {

constexpr char TAB = '\t';
constexpr const char* mgrs_spalten = "ABCDEFGHJKLMNPQRSTUVWXYZ";
// 500-km squares in pairs, west before east, the pairs running from south to north: S T, N O, H J.
constexpr const char* gb_quadrate = "STNOHJ";
// Five rows of five letters, the southernmost row first and west to east within a row, so place =
// 5 * row + column + 1.
constexpr const char* km100_quadrate = "VWXYZQRSTULMNOPFGHJKABCDE";
constexpr const char* suedbaender = "CDEFGHJKLM";
constexpr double wgs_e2 = 0.006694379990644662;
// 84 degrees north and 80 degrees south in semicircles.
constexpr int32_t utm_nord_grenze = 1002159035;
constexpr int32_t utm_sued_grenze = -954437176;

// A number in a pattern; a value that is not finite is an overflow, never a text.
std::string zahl(double v, std::string_view pattern) {
    if (!std::isfinite(v)) throw platform::Overflow();
    return platform::Format(v, pattern);
}

// Offset of a relative text: ground metres to whole millimetres on the map.
std::string mm_text(double metres) {
    // At a scale of 1:50000 an offset of 1230 m is 24.6 mm and is written as 25.
    return std::to_string(platform::CLng(metres / app::state().massstab_vorgabe * 1000));
}

std::string relativ_text(const std::string& vorgabe, double metres) {
    return vorgabe + TAB + mm_text(metres);
}

bool in_text(const char* liste, const std::string& c) {
    // The empty text is refused before the search, so a zone text without a band letter does not
    // count as southern.
    return !c.empty() && platform::InStr(liste, c) > 0;
}

// The datum shift WGS 84 -> selected datum (geocentric translation at height 0).
void wgs_zu_datum(const pos_rec& pos, const datum_rec& d, double& phi, double& lam) {
    const double p_w = pos.lat * semi_rad, l_w = pos.lon * semi_rad;
    const double s = std::sin(p_w);
    const double nq = 6378137.0 / std::sqrt(1 - wgs_e2 * s * s);
    // The record's shifts lead from the datum to WGS 84, so they are subtracted here.
    const double X = nq * std::cos(p_w) * std::cos(l_w) - d.dx;
    const double Y = nq * std::cos(p_w) * std::sin(l_w) - d.dy;
    const double Z = (1 - wgs_e2) * nq * s - d.dz;
    const double a = d.a, b = d.b, e2 = d.e2, e2p = d.e2p;
    const double p = std::sqrt(X * X + Y * Y);
    // geo::atan2 takes the x part first and the y part second, the reverse of std::atan2. theta is
    // the auxiliary (reduced) latitude from which the latitude follows in one step, without
    // iteration.
    const double theta = geo::atan2(p * b, Z * a);
    lam = geo::atan2(X, Y);
    const double st = std::sin(theta), ct = std::cos(theta);
    phi = geo::atan2(p - e2 * a * ct * ct * ct, Z + e2p * b * st * st * st);
}

// Coefficients of the meridian arc series, kept in the shared state and recomputed when a or b
// differs from the cached pair. d.n must belong to the same a and b, as it is not compared. The
// returned reference shows the new values after a call with another ellipsoid.
const tm_series_cache& tm_reihe(const datum_rec& d) {
    auto& c = state().tm_forward_cache;
    if (!c.valid || c.a != d.a || c.b != d.b) {
        const double n = d.n;
        const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
        c.alpha = static_cast<float>((static_cast<double>(d.a) + d.b) / 2 *
                                     (1 + n2 / 4 + n4 / 64));
        c.beta = static_cast<float>(-3 * n / 2 + 9 * n3 / 16 - 3 * n5 / 32);
        c.gamma = static_cast<float>(15 * n2 / 16 - 15 * n4 / 32);
        c.a = d.a;
        c.b = d.b;
        c.valid = true;
    }
    return c;
}

// Series in the longitude difference, to the fourth power for the northing and the third for the
// easting, so accuracy falls with distance from the central meridian. phi and lam are radians,
// lam0 is degrees. Scale factor and false origin are left to the callers, because they differ from
// grid to grid.
void tm_vor(const datum_rec& d, double phi, double lam, double lam0, double& easting,
            double& northing) {
    const double B = meridian_arc(d, phi);
    const float l = static_cast<float>(lam - lam0 * deg_rad);
    const float t = static_cast<float>(std::tan(phi));
    const double c = std::cos(phi);
    const double eta2 = d.e2p * c * c;
    // Radius of curvature across the meridian, written with the polar radius a * a / b.
    const float N = static_cast<float>(static_cast<double>(d.a) * d.a /
                                       (d.b * std::sqrt(1 + eta2)));
    const double lc = l * c;
    const double lc2 = lc * lc;
    const double t2 = static_cast<double>(t) * t;
    northing = B + t / 2.0 * N * lc2 + t / 24.0 * N * lc2 * lc2 * (5 - t2 + 9 * eta2 + 4 * eta2 * eta2);
    easting = N * c * l + N / 6.0 * lc2 * lc * (1 - t2 + eta2);
}

// Grid letters by their 1-based place in a list.
std::string buchstabe(const char* liste, long n) { return platform::Mid(liste, n, 1); }

// References to the caller's strings: the format functions write their results here directly. An
// emptied x or y signals a value outside the grid.
struct Ausgabe {
    std::string& zone;
    std::string& x;
    std::string& y;
};

// A grid easting and northing given in metres, written with the given number of whole-metre
// digits, or in kilometres with three decimals when the grid is shown in kilometres.
void gitter_texte(Ausgabe& o, double E, double N, int stellen_x, int stellen_y) {
    const bool km = app::state().gitter_km;
    // In kilometres a minus sign takes the place of the first leading zero ("-124.470" beside
    // "0512.345"); whole metres keep every digit, as the reading side counts them.
    auto text = [km](double v, int stellen) {
        // With seven digits 512345 m becomes "0512345", or "0512.345" in kilometres; the three
        // decimals keep the whole metres.
        if (!km) return zahl(v, std::string(stellen, '0'));
        v /= 1000;
        return zahl(v, v < 0 ? std::string(std::max(stellen - 4, 1), '0') + ".000"
                             : std::string(stellen - 3, '0') + ".000");
    };
    o.x = text(E, stellen_x);
    o.y = text(N, stellen_y);
}

// --- The formats ---------------------------------------------------------------------

void grad_format(const pos_rec& pos, double phi, double lam, int16_t f, double p0, double k,
                 bool relativ, Ausgabe& o) {
    auto& st = state();
    if (relativ) {
        pos_rec ref;
        // The preset is parsed into a position, so the offset comes from two positions and not
        // from a difference of degree texts.
        koord_parse(st.vorgabe_zone, st.vorgabe_lon, st.vorgabe_lat, ref, -1, -1);
        float dist = 0, bear = 0;
        dist_schnell(pos, ref, dist, bear);
        const double m = static_cast<double>(dist) * app::state().fakt_dist;
        const double b = bear * deg_rad;
        // The bearing counts from north, so the sine gives the east part and the cosine the north
        // part; at 90 degrees the whole distance falls to x.
        o.x = relativ_text(st.vorgabe_lon, m * std::sin(b));
        o.y = relativ_text(st.vorgabe_lat, m * std::cos(b));
    } else {
        // Copies, because latlon_text takes the format by reference and may overwrite it.
        int16_t fx = f, fy = f;
        // p0 moves the zero meridian and k changes the unit: with k = 10/9, 45 degrees are written
        // as 50. Only the longitude is shifted by p0.
        o.x = latlon_text((lam / deg_rad - p0) * k, "E", fx);
        o.y = latlon_text(k * (phi / deg_rad), "N", fy);
        // A format in other units than degrees (grads) shows its own unit sign.
        if (k != 1) {
            o.x = platform::Replace(o.x, "\xB0", "g");
            o.y = platform::Replace(o.y, "\xB0", "g");
        }
    }
    o.zone.clear();
}

void utm_mgrs(const datum_rec& d, double phi, double lam, int16_t f, int16_t zone_mode,
              bool relativ, Ausgabe& o) {
    auto& st = state();
    const bool mgrs = f == 4;
    const double lat = phi / deg_rad, lon = lam / deg_rad;
    double lam0;
    // A zone already set, by the zone list or by the previous call, is used even if the position
    // lies outside it; this lets neighbouring places share one grid.
    if (zone_mode > 0 || st.letzte_zone > 0) {
        // Zone 32 has its central meridian at 32 * 6 - 183 = 9 degrees.
        lam0 = st.letzte_zone * 6.0 - 183;
    } else {
        if (relativ) {
            lam0 = platform::Val(platform::Left(st.vorgabe_zone, 2)) * 6 - 183;
        } else {
            // Nearest central meridian: longitude 10 gives 7 / 6, rounded to 1, hence 9 degrees
            // and zone 32.
            lam0 = platform::round_half_even((lon - 3) / 6) * 6 + 3;
            if (lon > 3 && lon < 6 && lat >= 56 && lat < 64) {
                // Off south-west Norway zone 32 is widened westward at the cost of zone 31.
                lam0 = 9;
            } else if (lat >= 72) {
                // From 72 degrees north zones 32, 34 and 36 are not used between 0 and 37 degrees
                // east: longitude 8 goes to zone 31 instead of 32. East of 37 the rounding above
                // already gives 39.
                if (lon >= 0 && lon <= 9) lam0 = 3;
                else if (lon > 9 && lon <= 21) lam0 = 15;
                else if (lon > 21 && lon <= 33) lam0 = 27;
                else if (lon > 33 && lon <= 37) lam0 = 39;
            }
        }
        st.letzte_zone = platform::CInt((lam0 + 183) / 6);
    }
    double e = 0, n = 0;
    tm_vor(d, phi, lam, lam0, e, n);
    double E = e * 0.9996, N = n * 0.9996;
    // Just south of the equator the northing of a southern band must not round up to the
    // equator's 10 000 000 (eight digits, and the MGRS row of the next band): it is kept
    // below the last metre of the band.
    if (lat < 0 && zone_mode <= 0 && !relativ) N = std::min(N, -0.6);

    std::string ztext;
    if (zone_mode > 0) {
        ztext = st.letzte_zone_text;
    } else {
        // The band letter comes from steps of 8 degrees: latitude 50 gives 6 + 13 = 19, the letter
        // U. X stands twice because its band reaches from 72 to 84 degrees. A latitude that the
        // datum shift moves just past 80 south finds a question mark.
        ztext = zahl(st.letzte_zone, "00") +
                buchstabe("??CDEFGHJKLMNPQRSTUVWXX?", static_cast<long>(std::floor(lat / 8) + 13));
        if (mgrs) {
            if (relativ) {
                ztext = st.vorgabe_zone;
            } else {
                // Column from the 100-km digits of the rounded easting: 460000 gives 4, zone 32
                // adds 1 * 8, and letter 12 is M. Taking the digits from the formatted text makes
                // the square follow the rounding to whole metres.
                const double spalte = platform::Val(platform::Left(zahl(E + 500000, "0000000"), 2)) +
                                      platform::Mod(st.letzte_zone - 1, 3) * 8;
                double nz = N;
                if (nz < 0) nz += 10000000;
                // Row letters repeat every 2000 km, and even zones start five letters later:
                // northing 5540000 gives 55, modulo 20 is 15, plus 5 for zone 32 is 20, the letter
                // A.
                double zeile = platform::Mod(platform::Val(platform::Left(zahl(nz, "0000000"), 2)), 20);
                if (st.letzte_zone % 2 == 0) zeile += 5;
                ztext += buchstabe(mgrs_spalten, static_cast<long>(spalte)) +
                         buchstabe("ABCDEFGHJKLMNPQRSTUVABCDE", static_cast<long>(zeile) + 1);
            }
        }
        // Kept for later calls with zone_mode > 0, and needed below, where the MGRS square is read
        // back from this text.
        st.letzte_zone_text = ztext;
    }
    const bool sued = in_text(suedbaender, platform::Mid(ztext, 3, 1));

    if (relativ) {
        double ost0 = 0, nord0 = 0;
        if (mgrs) {
            ost0 = mgrs_spalte(st.letzte_zone_text) * 100000.0;
            nord0 = mgrs_zeile(st.letzte_zone_text) * 100000.0;
        }
        // An MGRS preset holds five digits within its square, a UTM preset seven digits of the
        // full coordinate.
        const int16_t stellen = mgrs ? 5 : 7;
        const double ve = grid_num_parse(st.vorgabe_lon, stellen);
        double vn = grid_num_parse(st.vorgabe_lat, stellen);
        // N is counted from the equator and is negative in the south, while a southern preset
        // includes the 10000000; it is removed to make both comparable.
        if (!mgrs && in_text(suedbaender, platform::Mid(st.vorgabe_zone, 3, 1))) vn -= 10000000;
        o.x = relativ_text(st.vorgabe_lon, E + 500000 - ost0 - ve);
        o.y = relativ_text(st.vorgabe_lat, N - nord0 - vn);
        o.zone = st.vorgabe_zone;
        return;
    }
    if (mgrs) {
        // mgrs_zeile returns a signed row, negative in the south, so MGRS must not get the
        // 10000000 that UTM adds below. With easting 460000 and column 4, 60000 remains as the
        // value within the square.
        N -= mgrs_zeile(st.letzte_zone_text) * 100000.0;
        E -= mgrs_spalte(st.letzte_zone_text) * 100000.0;
    } else if (sued) {
        N += 10000000;
    }
    gitter_texte(o, E + 500000, N, mgrs ? 5 : 7, mgrs ? 5 : 7);
    // An empty x is enough: pos_text then clears the y and zone texts as well.
    if (std::fabs(E) > 2000000) o.x.clear();
    o.zone = ztext;
}

// Returns false when the call ends with empty texts (south of the equator).
bool gauss_krueger(const datum_rec& d, double phi, double lam, bool relativ, Ausgabe& o) {
    auto& st = state();
    double lam0;
    if (st.letzte_zone > 0) {
        // The state holds the strip number plus one, so that 0 can go on meaning "no zone set":
        // strip 3, at 9 degrees, is kept as 4.
        lam0 = (st.letzte_zone - 1) * 3.0;
    } else {
        // The first digit of a preset easting is the strip number, one strip for every 3 degrees.
        if (relativ)
            lam0 = platform::Val(platform::Left(st.vorgabe_lon, 1)) * 3;
        else
            lam0 = platform::round_half_even(lam * 60 / PI) * 3;
        // Limits the strips to 0 to 5, so the strip number stays a single digit in front of the
        // easting.
        if (lam0 < 0) lam0 = 0;
        if (lam0 > 15) lam0 = 15;
        // Reached only when no zone was set. It returns before letzte_zone is written, so a
        // southern position does not fix a strip for later calls.
        if (phi < 0) {
            o.x.clear();
            o.y.clear();
            return false;
        }
    }
    double e = 0, n = 0;
    tm_vor(d, phi, lam, lam0, e, n);
    st.letzte_zone = platform::CInt(lam0 / 3 + 1);
    if (relativ) {
        // The strip digit is cut off before parsing, since e + 500000 does not contain it.
        o.x = relativ_text(st.vorgabe_lon,
                           e + 500000 - grid_num_parse(platform::Mid(st.vorgabe_lon, 2), 6));
        o.y = relativ_text(st.vorgabe_lat, n - grid_num_parse(st.vorgabe_lat, 7));
    } else {
        const std::string s = platform::CStr(lam0 / 3);
        gitter_texte(o, e + 500000, n, 6, 7);
        // The strip number leads the six-digit easting: strip 3 with 460000 m gives "3460000".
        o.x = s + o.x;
        if (std::fabs(e) > 500000) o.x.clear();
    }
    o.zone.clear();
    return true;
}

} // namespace

// Constants for mapping the ellipsoid conformally onto a sphere: exponent alpha, latitude b0 of
// the origin on the sphere, factor K and radius R.
swiss_konstanten swiss_konst(const datum_rec& d) {
    swiss_konstanten k;
    const double phi0 = k.phi0;
    k.e = static_cast<float>(std::sqrt(double{d.e2}));
    const double c0 = std::cos(phi0);
    k.alpha = static_cast<float>(std::sqrt(1 + d.e2p * c0 * c0 * c0 * c0));
    k.b0 = static_cast<float>(arcsin(std::sin(phi0) / k.alpha));
    const double es0 = k.e * std::sin(phi0);
    // K is chosen so that the mapping in swiss() takes phi0 exactly to b0; a change to one of the
    // two formulas must be matched in the other.
    k.K = static_cast<float>(std::tan(PI / 4 + k.b0 / 2.0) /
                             std::pow(std::tan(PI / 4 + phi0 / 2), double{k.alpha}) *
                             std::pow((1 + es0) / (1 - es0), double{k.alpha} * k.e / 2));
    // Geometric mean of the two principal radii of curvature at the origin.
    k.R = static_cast<float>((static_cast<double>(d.a) * d.a / d.b) / (1 + d.e2p * c0 * c0));
    return k;
}

namespace {

// Three steps: ellipsoid to sphere (b, l), rotation of the sphere that brings the origin onto the
// equator (bq, lq), then a Mercator projection. At the origin b = b0 and l = 0, so both rotated
// angles are 0 and the result is 600000, 200000.
void swiss(const datum_rec& d, double phi, double lam, bool relativ, Ausgabe& o) {
    auto& st = state();
    const swiss_konstanten k = swiss_konst(d);
    // Angles are held in single precision, the functions of them evaluated in double.
    const double es = k.e * std::sin(phi);
    const float S = static_cast<float>(k.K * std::pow(std::tan(PI / 4 + phi / 2), double{k.alpha}) *
                                       std::pow((1 - es) / (1 + es), double{k.alpha} * k.e / 2));
    const float b = static_cast<float>(2 * std::atan(double{S}) - PI / 2);
    const float l = static_cast<float>(k.alpha * (lam - k.lam0));
    const double sb0 = std::sin(double{k.b0}), cb0 = std::cos(double{k.b0});
    const float bq = static_cast<float>(
        arcsin(cb0 * std::sin(double{b}) - sb0 * std::cos(double{b}) * std::cos(double{l})));
    const float lq = static_cast<float>(
        std::atan(std::sin(double{l}) / (sb0 * std::tan(double{b}) + cb0 * std::cos(double{l}))));
    const double E = static_cast<double>(k.R) * lq + 600000;
    const double N = k.R * std::log(std::tan(PI / 4 + bq / 2.0)) + 200000;
    if (relativ) {
        o.x = relativ_text(st.vorgabe_lon, E - grid_num_parse(st.vorgabe_lon, 6));
        o.y = relativ_text(st.vorgabe_lat, N - grid_num_parse(st.vorgabe_lat, 6));
    } else {
        gitter_texte(o, E, N, 6, 6);
        // The texts have six digits, so values below 0 or from 1000000 up have no valid form.
        if (!(E >= 0 && E < 1000000)) o.x.clear();
        if (!(N >= 0 && N < 1000000)) o.y.clear();
    }
    o.zone.clear();
}

// Standard parallels and origin latitude in degrees, false easting and northing in metres.
struct lambert_zone_rec {
    double sp1, sp2, phi0, x0, y0;
};
// Indexed by zone number minus one. The millions digit of the false northing equals the zone
// number.
constexpr lambert_zone_rec lambert_zonen[4] = {
    {48.59852285, 50.39591163, 49.5, 600000, 1200000},
    {45.898918964419, 47.696014502038, 46.8, 600000, 2200000},
    {43.19929127, 44.99609381, 44.1, 600000, 3200000},
    {41.56038784, 42.76766347, 42.165, 234, 4185861},
};
// Longitude of the Paris meridian in degrees east of Greenwich, the central meridian of the four
// zones.
constexpr double paris = 2.3372222;

void lambert(double phi, double lam, int16_t f, bool relativ, Ausgabe& o) {
    auto& st = state();
    const grid_rec* g = f >= posform_builtin_anz ? &st.grid_tab[f - posform_builtin_anz] : nullptr;
    int16_t z;
    if (g) {
        // Zone 5 marks a grid from the datum file; it is stored so that it overrides a zone left
        // by another format.
        st.letzte_zone = 5;
        z = 5;
    } else if (st.letzte_zone > 0) {
        z = st.letzte_zone;
    } else if (relativ) {
        z = platform::CInt(platform::Val(st.vorgabe_zone));
        st.letzte_zone = z;
    } else {
        // Limits in radians, about 42.3, 43.2, 45.45 and 48.15 degrees north and 8 degrees east.
        // The second test gives Corsica zone 4 and must come before the zone 3 test, which would
        // otherwise take it. Latitude 48.85 (0.8526) passes all limits and gets zone 1.
        if (phi < 0.738274) z = 4;
        else if (phi < 0.754 && lam > 0.1396) z = 4;
        else if (phi < 0.793252) z = 3;
        else if (phi < 0.840376) z = 2;
        else z = 1;
        st.letzte_zone = z;
    }
    // The built-in format has no zone 5 of its own: a zone 5 kept from a datum file grid
    // falls back to zone 2.
    if (!g && z == 5) z = 2;

    double e = 0, n = 0, X0 = 0, Y0 = 0;
    if (g || (z >= 1 && z <= 4)) {
        // Single-precision variables, because lambert_hin takes them by reference. phi1 is filled
        // beforehand, so the projection works with these values and not with those of the drawn
        // area.
        float phi0, phi1, phi2, lam0;
        if (g) {
            phi1 = static_cast<float>(g->sp1 * deg_rad);
            phi2 = static_cast<float>(g->sp2 * deg_rad);
            phi0 = static_cast<float>(g->p1 * deg_rad);
            lam0 = static_cast<float>(g->p0 * deg_rad);
            X0 = g->fe;
            Y0 = g->fn;
        } else {
            const auto& p = lambert_zonen[z - 1];
            phi1 = static_cast<float>(p.sp1 * deg_rad);
            phi2 = static_cast<float>(p.sp2 * deg_rad);
            phi0 = static_cast<float>(p.phi0 * deg_rad);
            lam0 = static_cast<float>(paris * deg_rad);
            X0 = p.x0;
            Y0 = p.y0;
        }
        lambert_hin(phi, lam, e, n, phi0, phi1, phi2, lam0);
    }
    // A zone without parameters projects to 0, 0.
    if (relativ) {
        o.x = relativ_text(st.vorgabe_lon, X0 + e - grid_num_parse(st.vorgabe_lon, 7));
        o.y = relativ_text(st.vorgabe_lat, Y0 + n - grid_num_parse(st.vorgabe_lat, 7));
        o.zone = st.vorgabe_zone;
        return;
    }
    const double E = e + X0, N = n + Y0;
    gitter_texte(o, E, N, 7, 7);
    if (!(E >= 0 && E < 2000000)) o.x.clear();
    if (!(N >= 0 && N < 5000000)) o.y.clear();
    // A file grid runs as zone 5 and therefore shows no zone text.
    o.zone = z < 5 ? zahl(z, "#") : std::string();
}

// British and Irish grids. Returns false when the position lies outside the squares.
bool gb_irl(const datum_rec& d, double phi, double lam, bool irl, int16_t zone_mode,
            bool relativ, Ausgabe& o) {
    auto& st = state();
    double e = 0, n = 0;
    tm_vor(d, phi, lam, irl ? -8 : -2, e, n);
    // tm_vor counts northings from the equator; the arc up to the grid's origin latitude is taken
    // off before the scale is applied. From here on values are in kilometres.
    const double B0 = meridian_arc(d, (irl ? 53.5 : 49.0) * deg_rad);
    double Nk, Ek;
    if (irl) {
        Nk = (n - B0) * 1.000035 / 1000 + 250;
        Ek = e * 1.000035 / 1000 + 200;
    } else {
        Nk = (n - B0) * 0.9996 / 1000 - 100;
        Ek = e * 0.9996 / 1000 + 400;
    }
    // Half a metre more for the choice of the square, so that a value that rounds up to the
    // square's edge is written in the next square.
    Nk += 0.0005;
    Ek += 0.0005;
    // Must precede the conversions to long below, which are undefined for values that are not
    // finite.
    if (!std::isfinite(Nk) || !std::isfinite(Ek)) throw platform::Overflow();
    if (zone_mode > 0) {
        // the kept square stays
    } else if (relativ) {
        st.letzte_zone_text = st.vorgabe_zone;
    } else if (irl) {
        // Row i and column j of the 100-km square: 234 km north and 315 km east give 2 and 3,
        // place 14, the letter O.
        const double i = std::floor(Nk / 100), j = std::floor(Ek / 100);
        if (i < 0 || i > 4 || j < 0 || j > 4) {
            o.x.clear();
            o.y.clear();
            return false;
        }
        st.letzte_zone_text = buchstabe(km100_quadrate, static_cast<long>(5 * i + j + 1));
    } else {
        // First the 500-km square, then the 100-km square inside it: 530 km east and 180 km north
        // give T, then row 1 and column 0, Q, together "TQ".
        const double i = std::floor(Nk / 500), j = std::floor(Ek / 500);
        if (i < 0 || i > 2 || j < 0 || j > 1) {
            o.x.clear();
            o.y.clear();
            return false;
        }
        const double zi = std::fmod(std::floor(Nk / 100), 5), zj = std::fmod(std::floor(Ek / 100), 5);
        st.letzte_zone_text = buchstabe(gb_quadrate, static_cast<long>(2 * i + j + 1)) +
                              buchstabe(km100_quadrate, static_cast<long>(5 * zi + zj + 1));
    }
    // The half metre served only to choose the square and must not enter the coordinates.
    Nk -= 0.0005;
    Ek -= 0.0005;
    const std::string& zt = st.letzte_zone_text;
    if (!irl) {
        // The square's corner is derived from its letters and not from i and j, so kept and preset
        // squares take the same path. For "TQ", k = 1 takes 500 km off the easting and m = 5 takes
        // 100 km off the northing: 530, 180 becomes 30, 80.
        const long k = platform::InStr(gb_quadrate, platform::Mid(zt, 1, 1)) - 1;
        Ek -= platform::Mod(k, 2) * 500.0;
        Nk -= platform::IntDiv(k, 2) * 500.0;
    }
    const long m = platform::InStr(km100_quadrate, platform::Mid(zt, irl ? 1 : 2, 1)) - 1;
    Ek -= platform::Mod(m, 5) * 100.0;
    Nk -= platform::IntDiv(m, 5) * 100.0;
    if (relativ) {
        o.x = relativ_text(st.vorgabe_lon, Ek * 1000 - grid_num_parse(st.vorgabe_lon, 5));
        o.y = relativ_text(st.vorgabe_lat, Nk * 1000 - grid_num_parse(st.vorgabe_lat, 5));
        o.zone = st.vorgabe_zone;
    } else {
        o.zone = zt;
        gitter_texte(o, Ek * 1000, Nk * 1000, 5, 5);
    }
    return true;
}

void nz(double phi, double lam, bool relativ, Ausgabe& o) {
    auto& st = state();
    double e = 0, n = 0;
    nzmg_hin(static_cast<float>(lam), static_cast<float>(phi), e, n);
    // The false origin is added here, as nzmg_hin returns values relative to 41 S, 173 E.
    const double E = e + 2510000, N = n + 6023150;
    if (relativ) {
        o.x = relativ_text(st.vorgabe_lon, E - grid_num_parse(st.vorgabe_lon, 7));
        o.y = relativ_text(st.vorgabe_lat, N - grid_num_parse(st.vorgabe_lat, 7));
    } else {
        gitter_texte(o, E, N, 7, 7);
        if (!(E >= 0 && E < 10000000)) o.x.clear();
        if (!(N >= 0 && N < 10000000)) o.y.clear();
    }
    o.zone.clear();
}

// A transverse Mercator grid described by a datum file record: central meridian p0 and origin
// latitude p1 in degrees, scale k0, false origin fe and fn in metres.
void tm_datei(const datum_rec& d, const grid_rec& g, double phi, double lam, bool relativ,
              Ausgabe& o) {
    auto& st = state();
    double e = 0, n = 0;
    tm_vor(d, phi, lam, g.p0, e, n);
    const double B0 = meridian_arc(d, g.p1 * deg_rad);
    const double Nk = ((n - B0) * g.k0 + g.fn) / 1000;
    const double Ek = (e * g.k0 + g.fe) / 1000;
    if (relativ) {
        o.x = relativ_text(st.vorgabe_lon, Ek * 1000 - grid_num_parse(st.vorgabe_lon, 7));
        o.y = relativ_text(st.vorgabe_lat, Nk * 1000 - grid_num_parse(st.vorgabe_lat, 7));
    } else {
        gitter_texte(o, Ek * 1000, Nk * 1000, 7, 7);
        // Negative coordinates are allowed here, unlike in the built-in grids with fixed digits,
        // since the false origin of a file grid may lie anywhere.
        if (!(Ek >= -10000 && Ek < 10000)) o.x.clear();
        if (!(Nk >= -20000 && Nk < 20000)) o.y.clear();
    }
    o.zone.clear();
}

} // namespace

// Checks the index at each call, because the selection and the table live in the shared state. The
// result refers into the table and is not a copy.
const datum_rec& datum_gewaehlt() {
    const auto& st = state();
    if (st.datum < 0 || static_cast<size_t>(st.datum) >= st.datum_tab.size())
        throw platform::Error("Subscript out of range");
    return st.datum_tab[st.datum];
}

double meridian_arc(const datum_rec& d, double phi) {
    const auto& c = tm_reihe(d);
    // The series gives the arc directly from the latitude; it is odd in phi, so southern latitudes
    // give negative lengths.
    return c.alpha * (phi + c.beta * std::sin(2 * phi) + c.gamma * std::sin(4 * phi));
}

double meridian_arc(double phi) { return meridian_arc(datum_gewaehlt(), phi); }

void tm_forward(double phi, double lam, double lam0, double& easting, double& northing) {
    tm_vor(datum_gewaehlt(), phi, lam, lam0, easting, northing);
}

std::string latlon_text(double deg, const std::string& hemi, int16_t& fmt) {
    if (fmt == -1) fmt = state().posform;
    const bool breite = hemi == "N";
    // Latitudes are padded with a blank and longitudes with a zero, so both take the same width:
    // "N 47" beside "E007".
    const std::string pad = breite ? " " : "0";
    std::string t = deg >= 0 ? hemi : std::string(breite ? "S" : "W");
    // Tested before the conversion to an integer below, which has no meaning for such a value.
    if (!std::isfinite(deg)) throw platform::Overflow();
    int32_t D = std::abs(static_cast<int32_t>(platform::CInt(platform::Fix(deg))));
    float m = static_cast<float>(std::fabs(deg - platform::Fix(deg)) * 60);
    // Minutes that would be written as 60.000 carry into the degrees. Format 0 is untouched, as it
    // writes deg itself and uses neither D nor m.
    if (m > 59.9994f) {
        ++D;
        m = 0;
    }
    switch (fmt) {
    case 0:
        return t + zahl(std::fabs(deg), pad + "00.00000") + "\xB0";
    case 1:
        return t + zahl(D, pad + "00") + "\xB0" + platform::Format(m, "00.000") + "'";
    case 2: {
        int32_t mi = static_cast<int32_t>(m);
        float s = (m - static_cast<float>(mi)) * 60;
        // Seconds that would be written as 60.0 roll into the next minute, and a full
        // minute into the next degree.
        if (s > 59.96f || platform::Format(s, "00.0", '.') == "60.0") {
            ++mi;
            s = 0;
        }
        // Still needed after the carry above: 59.9993 minutes stay below its limit, leave 59.958
        // seconds, which are written as 60.0, and so raise the minutes from 59 to 60.
        if (mi >= 60) {
            ++D;
            mi = 0;
        }
        return t + zahl(D, pad + "00") + "\xB0" + zahl(mi, "00") + "'" + platform::Format(s, "00.0") +
               "\"";
    }
    default:
        return {};
    }
}

int16_t mgrs_spalte(const std::string& zone) {
    if (zone.size() < 4) return 0;
    const long p = platform::InStr(mgrs_spalten, platform::Mid(zone, 4, 1));
    if (p == 0) return 0;
    // The run of eight that belongs to the zone drops out, so the zone number is not needed: M is
    // letter 12, and 11 % 8 + 1 = 4.
    return static_cast<int16_t>((p - 1) % 8 + 1);
}

// A row letter recurs every 20 rows, so the band letter decides which repetition is meant. Example
// "32UMA": A is place 16 in the list for even zones, r = 15; band U lies six bands above N, g = 6.
int16_t mgrs_zeile(const std::string& zone) {
    if (zone.size() < 4) return 0;
    const double nr = platform::Val(platform::Left(zone, 2));
    const char* reihe = platform::Mod(nr, 2) == 0 ? "FGHJKLMNPQRSTUVABCDE" : "ABCDEFGHJKLMNPQRSTUV";
    const int32_t r = platform::Mod(platform::InStr(reihe, platform::Mid(zone, 5, 1)) - 1, 20);
    const long g = platform::InStr("CDEFGHJKLMNPQRSTUVWX", platform::Mid(zone, 3, 1)) - 11;
    // Lower limit for the row: a band of 8 degrees is about 8.855 rows high, and half a band is
    // left as margin. For g = 6 this is 49.
    const int32_t m = platform::CLng(g * 8.855 - 4.4225);
    // Starts far south of the lowest band and climbs in steps of 20 to the first row not below the
    // limit: -85, -65 and so on up to 55, that is 5500000 m.
    int32_t z = r - 100;
    while (z < m) z += 20;
    return static_cast<int16_t>(z);
}

void pos_text(const pos_rec& pos, std::string& zone, std::string& x, std::string& y,
              int16_t zone_mode, int16_t fmt) {
    auto& st = state();
    bool relativ = false;
    if (zone_mode <= 0) {
        // Written only when it changes, so that texts in a degree format can be made on
        // several threads at once.
        if (st.letzte_zone != st.zone) st.letzte_zone = st.zone;
        // With zone_mode > 0 the output is absolute even if the relative switch is on.
        relativ = zone_mode != -1 && st.relativ == 1;
    }
    const datum_rec& d = datum_gewaehlt();
    double phi = 0, lam = 0;
    wgs_zu_datum(pos, d, phi, lam);

    const int16_t f = fmt == -1 ? st.posform : fmt;
    // A format without a record has no texts.
    if (f >= posform_builtin_anz + static_cast<int>(st.grid_tab.size())) {
        x.clear();
        y.clear();
        zone.clear();
        return;
    }
    // About 88 degrees of latitude; nearer the poles the grid formats give empty texts while the
    // zone text stays as passed in. Widening to 64 bits keeps abs defined for the smallest 32-bit
    // value.
    if (f > 2 && std::abs(static_cast<int64_t>(pos.lat)) > 1049880895) {
        x.clear();
        y.clear();
        return;
    }
    // UTM and MGRS are defined from 80 degrees south to 84 degrees north; beyond, their
    // texts are empty as they are at the poles.
    if ((f == 3 || f == 4) && (pos.lat > utm_nord_grenze || pos.lat < utm_sued_grenze)) {
        x.clear();
        y.clear();
        return;
    }
    // Results are collected in local strings, so an error thrown by a format leaves the caller's
    // three texts as they were.
    std::string z = zone, xt, yt;
    Ausgabe o{z, xt, yt};
    switch (f) {
    case 3:
    case 4:
        utm_mgrs(d, phi, lam, f, zone_mode, relativ, o);
        break;
    case 5:
        if (!gauss_krueger(d, phi, lam, relativ, o)) {
            x.clear();
            y.clear();
            return;
        }
        break;
    case 6:
        swiss(d, phi, lam, relativ, o);
        break;
    case 7:
        lambert(phi, lam, f, relativ, o);
        break;
    case 8:
    case 9:
        if (!gb_irl(d, phi, lam, f == 9, zone_mode, relativ, o)) {
            x.clear();
            y.clear();
            return;
        }
        break;
    case 10:
        nz(phi, lam, relativ, o);
        break;
    default:
        if (f >= posform_builtin_anz) {
            const grid_rec& g = st.grid_tab[f - posform_builtin_anz];
            // The record's three-character kind selects the projection: blanks for transverse
            // Mercator, "L  " for Lambert, otherwise a degree format.
            if (g.kind == "   ") {
                tm_datei(d, g, phi, lam, relativ, o);
            } else if (g.kind == "L  ") {
                lambert(phi, lam, f, relativ, o);
            } else {
                const auto p = platform::InStr("d  dm dms", g.kind);
                // Places 1, 4 and 7 in the list become the formats 0, 1 and 2: "dm " is found at 4
                // and gives 1. An unknown kind is written as format 0.
                const int16_t df = static_cast<int16_t>(p > 0 ? (p - 1) / 3 : 0);
                grad_format(pos, phi, lam, df, g.p0, g.k0, relativ, o);
            }
        } else {
            grad_format(pos, phi, lam, f, 0, 1, relativ, o);
        }
        break;
    }
    // A place outside a grid's area has no grid texts at all, not half of them.
    if (f > 2 && (xt.empty() || yt.empty())) {
        xt.clear();
        yt.clear();
        z.clear();
    }
    zone = app::comma_to_point(z);
    x = app::comma_to_point(xt);
    y = app::comma_to_point(yt);
}

} // namespace geo
