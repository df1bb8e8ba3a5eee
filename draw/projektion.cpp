/*
 * Carries positions from semicircles to the drawing and back. Going forward, ebene projects onto a
 * plane in metres, wgs_to_xy_m counts the call and turns exceptions into the undrawable value, and
 * wgs_to_screen applies the map's calibration and the sheet's scale; xy_to_wgs works from the
 * other end. The projection mode and the view box come from geo::state(), so both directions agree
 * only while these stay unchanged. trackp_xy and wp_xy keep screen positions in the records, and
 * nothing here clears them: code that changes the view has to set scr_x back to 0.
 */
#include "draw/projektion.h"

#include <atomic>
#include <cmath>
#include <string>

#include "app/helpers.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "geo/koord_parse.h"
#include "geo/lambert.h"
#include "geo/pos_text.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/number.h"
#include "print/druck_hilfen.h"

namespace draw {

namespace {

constexpr double R = 6378137.0;
constexpr double PI = geo::PI;
using geo::semi_rad;

std::atomic<uint64_t> g_projektionen{0};

// Northing of a grid text; in UTM and MGRS a southern latitude band (the zone text's second
// character, or else its third) counts the northing from the equator instead of 10000 km
// below it.
double nord_wert(const std::string& zone, const std::string& y, int16_t fmt) {
    double n = platform::Val(y);
    if (fmt == 3 || fmt == 4) {
        static const std::string suedlich = "CDEFGHJKLM";
        const bool sued = (zone.size() > 1 && suedlich.find(zone[1]) != std::string::npos) ||
                          (zone.size() > 2 && suedlich.find(zone[2]) != std::string::npos);
        // Makes northings continuous across the equator: a southern 9990000 becomes -10000, so a
        // northern 5000 lies 15000 m above it.
        if (sued) n -= app::state().gitter_km ? 10000 : 10000000;
    }
    return n;
}

void ebene(const geo::pos_rec& pos, float& x, float& y, const geo::pos_rec& bmin,
           const geo::pos_rec& bmax) {
    auto& st = geo::state();
    const double phi = pos.lat * semi_rad, lam = pos.lon * semi_rad;
    const double phimin = bmin.lat * semi_rad, lammin = bmin.lon * semi_rad;
    switch (st.proj_modus) {
    case 0: {
        // Standard parallels and origin from the view box (or the map's parameters).
        double p = phi, l = lam, xx = 0, yy = 0;
        float phi0 = 0, phi1 = 1000, phi2 = 1000, lam0 = 0;
        geo::lambert_hin(p, l, xx, yy, phi0, phi1, phi2, lam0);
        x = static_cast<float>(xx);
        y = static_cast<float>(yy);
        return;
    }
    case 1: {
        // Near the poles, beyond about 89.69 degrees, the Mercator logarithm runs towards
        // infinity, so such positions get no place on the plane.
        if (pos.lat >= 1070000000 || pos.lat <= -1070000000) {
            x = y = nicht_zeichenbar;
            return;
        }
        // The terms of the view box are the same for every point of a pass.
        struct Box {
            int32_t lat_min = 0, lat_max = 0;
            double y_min = 0, c = 1;
            bool gueltig = false;
        };
        // Only latitudes key the cache, since both terms depend on nothing else; each thread has
        // its own copy, so no lock is needed.
        static thread_local Box b;
        if (!b.gueltig || b.lat_min != bmin.lat || b.lat_max != bmax.lat) {
            b.lat_min = bmin.lat;
            b.lat_max = bmax.lat;
            b.y_min = std::log(std::tan(phimin / 2 + PI / 4));
            // Mercator lengths grow with 1 / cos of the latitude; the cosine at the box's middle
            // latitude brings them back to true scale there. For 40 to 60 degrees c is cos 50,
            // about 0.643.
            b.c = std::cos((phimin + bmax.lat * semi_rad) / 2);
            b.gueltig = true;
        }
        x = static_cast<float>((lam - lammin) * R);
        y = static_cast<float>((std::log(std::tan(phi / 2 + PI / 4)) - b.y_min) * R);
        const double c = b.c;
        x = static_cast<float>(x * c);
        y = static_cast<float>(y * c);
        return;
    }
    case 2: {
        const double lamm = bmax.lon * semi_rad / 2 + bmin.lon * semi_rad / 2;
        y = static_cast<float>((phi - phimin) * R);
        // The middle meridian stands upright and the others close in on it by cos(phi). At bmin
        // both terms cancel, so that corner is the origin (0, 0).
        x = static_cast<float>(R * ((lamm - lammin) * std::cos(phimin) + (lam - lamm) * std::cos(phi)));
        return;
    }
    default: {
        // The grid of the position format: offsets of the grid texts from bmin's, all in the
        // zone fixed last.
        const int16_t fmt = st.proj_modus;
        std::string z0, e0, n0, z1, e1, n1;
        geo::pos_text(bmin, z0, e0, n0, 1, fmt);
        const double nn0 = nord_wert(z0, n0, fmt);
        geo::pos_text(pos, z1, e1, n1, 1, fmt);
        if (e1.empty() || n1.empty()) {
            x = y = nicht_zeichenbar;
            return;
        }
        double xx = platform::Val(e1) - platform::Val(e0);
        double yy = nord_wert(z1, n1, fmt) - nn0;
        if (app::state().gitter_km) {
            xx *= 1000;
            yy *= 1000;
        }
        x = static_cast<float>(xx);
        y = static_cast<float>(yy);
    }
    }
}

// The map whose index + 1 the hit map holds at drawing point (x, y); -1 outside the hit map.
int32_t karte_unter(float x, float y) {
    const TrefferKarte& t = state().zeichnung.pixel_treffer;
    if (!(x >= 0 && y >= 0 && x <= static_cast<float>(t.ub_x()) && y <= static_cast<float>(t.ub_y())))
        return -1;
    const int32_t n = t.at(static_cast<int32_t>(std::nearbyint(x)), static_cast<int32_t>(std::nearbyint(y)), 2) - 1;
    // A hit map entry of 0 names no map and falls back to map 0; only points outside the hit map
    // give -1.
    return n < 0 ? 0 : n;
}

const karte_rec& karte(int32_t k) { return ansicht().karten.at(static_cast<size_t>(k)); }

// Radians to semicircles, rounded; Overflow when the value does not fit.
int32_t semi(double rad) { return platform::CLng(rad / semi_rad); }

// Longitude of the Mercator and sinusoidal inverses: π or more becomes 0.99999 π, below -π
// becomes -π.
double laenge_begrenzt(double lam) {
    // π would be 2147483648 semicircles, one more than int32_t holds, while -π just fits. The
    // shortened value is about 2147462173, or 179.998 degrees.
    if (lam >= PI) return 0.99999 * PI;
    if (lam < -PI) return -PI;
    return lam;
}

// The screen position of a waypoint or track point record through its cache; scr_x = 0
// means not computed.
template <class Rec>
void aus_dem_cache(Rec& r, float& x, float& y) {
    x = r.scr_x;
    y = r.scr_y;
    if (x != 0) return;
    wgs_to_screen(geo::pos_rec{r.lat, r.lon}, x, y, -1);
    r.scr_x = x;
    r.scr_y = y;
}

} // namespace

void wgs_to_xy_m(const geo::pos_rec& pos, float& x, float& y, const geo::pos_rec& bmin,
                 const geo::pos_rec& bmax) {
    g_projektionen.fetch_add(1, std::memory_order_relaxed);
    try {
        ebene(pos, x, y, bmin, bmax);
    } catch (const std::exception& e) {
        x = y = nicht_zeichenbar;
        platform::report_error(e, "wgs_to_xy_m");
    }
}

// The steps run in a fixed order: plane, rotation, stretch, shear, then scale, margins and offset.
// xy_to_wgs takes them in reverse, so a change here needs its counterpart there.
void wgs_to_screen(const geo::pos_rec& pos, float& x, float& y, int16_t k) {
    if (app::state().zeich_einst.zeich_status == 0) return;
    const int16_t ke = k < 0 ? 0 : k;
    auto& g = geo::state();
    if (g.proj_modus >= 3) zone_setzen();
    wgs_to_xy_m(pos, x, y, g.box_min, g.box_max);
    // The marker must leave unchanged; calibrating or scaling it would make it unequal to
    // nicht_zeichenbar.
    if (x == nicht_zeichenbar || y == nicht_zeichenbar) return;
    const karte_rec& m = karte(ke);
    if (m.rotation != 0) {
        const double a = m.rotation * PI / 180;
        // Positive angles turn clockwise with y pointing north: at 90 degrees (0, 1) becomes (1,
        // 0). Both results use the old x, hence the temporaries.
        const float xr = static_cast<float>(x * std::cos(a) + y * std::sin(a));
        const float yr = static_cast<float>(y * std::cos(a) - x * std::sin(a));
        x = xr;
        y = yr;
    }
    y = y * m.stretch;
    if (m.shear != 0) {
        const double s = m.shear * PI / 180;
        x = static_cast<float>(x * std::cos(s) + y * std::sin(s));
    }
    if (k == -2) return;
    const Zeichnung& a = state().zeichnung;
    // Without a scale there is nothing to divide by; x = 0 also makes the caches try again later.
    if (a.massstab == 0) {
        x = y = 0;
        return;
    }
    const auto& p = print::state();
    // Metres become drawing units: 500 m at massstab 10000 gives 50. Each step of blatt_pos_x
    // moves the picture left by one inner width; y is turned round because the sheet counts
    // downwards.
    x = static_cast<float>(static_cast<double>(x) / a.massstab * 1000 + a.rand_links -
                           a.innen_breite * static_cast<double>(p.blatt_pos_x) + m.off_x);
    y = static_cast<float>(a.feld_hoehe - static_cast<double>(y) / a.massstab * 1000 - a.rand_oben +
                           a.innen_hoehe * static_cast<double>(p.blatt_pos_y) + m.off_y);
    // The result through map 0 finds the map lying at that place; if it is another one, the
    // position is carried again through that map. The second call gets k >= 0, so the recursion
    // goes no deeper than one level.
    if (k == -1) {
        const int32_t n = karte_unter(x, y);
        if (n >= 0 && n != ke) wgs_to_screen(pos, x, y, static_cast<int16_t>(n));
    }
}

void xy_to_wgs(float x, float y, geo::pos_rec& pos, int16_t modus) {
    try {
        auto& g = geo::state();
        if (modus > -2) {
            // The hit map is indexed in drawing units, so the map has to be found before x and y
            // are changed.
            const int32_t n = karte_unter(x, y);
            const karte_rec& m = karte(n < 0 ? 0 : n);
            const Zeichnung& a = state().zeichnung;
            const auto& p = print::state();
            x = x - m.off_x;
            y = y - m.off_y;
            x = static_cast<float>((x - a.rand_links + a.innen_breite * static_cast<double>(p.blatt_pos_x)) *
                                   a.massstab / 1000);
            y = static_cast<float>((a.feld_hoehe - y - a.rand_oben +
                                    a.innen_hoehe * static_cast<double>(p.blatt_pos_y)) *
                                   a.massstab / 1000);
            if (m.shear != 0) {
                // Not the exact inverse of the forward shear: the drawing keeps it this way.
                const double s = m.shear * PI / 180;
                x = static_cast<float>(x * std::cos(s) - y * std::sin(s));
            }
            y = y / m.stretch;
            if (modus == 0 && m.rotation != 0) {
                const double r = m.rotation * PI / 180;
                const float xr = static_cast<float>(x * std::cos(r) - y * std::sin(r));
                const float yr = static_cast<float>(y * std::cos(r) + x * std::sin(r));
                x = xr;
                y = yr;
            }
        }
        const double phimin = g.box_min.lat * semi_rad, lammin = g.box_min.lon * semi_rad;
        switch (g.proj_modus) {
        case 0: {
            double lam = 0, phi = 0;
            float phi0 = 0, phi1 = 1000, phi2 = 1000, lam0 = 0;
            geo::lambert_zurueck(x, y, lam, phi, phi0, phi1, phi2, lam0);
            if (lam < -PI) lam = -PI;
            if (phi < -PI / 2) phi = -PI / 2;
            double l = lam / semi_rad, b = phi / semi_rad;
            if (l > 2147483647.0) l = 2147483647.0;
            if (b > 1073741823.0) b = 1073741823.0;
            const int32_t lon = platform::CLng(l), lat = platform::CLng(b);
            pos.lon = lon;
            pos.lat = lat;
            return;
        }
        case 1: {
            double c = std::cos((phimin + g.box_max.lat * semi_rad) / 2);
            if (c <= 0) c = 1;
            double xx = x / c, yy = y / c;
            yy += R * std::log(std::tan(phimin / 2 + PI / 4));
            double phi = 2 * std::atan(std::exp(yy / R)) - PI / 2;
            if (phi >= PI / 2) phi = 0.99999 * PI / 2;
            const double lam = laenge_begrenzt(lammin + xx / R);
            // Both conversions come before either assignment, so an overflow in one leaves pos
            // untouched.
            const int32_t lat = semi(phi), lon = semi(lam);
            pos.lat = lat;
            pos.lon = lon;
            return;
        }
        case 2: {
            // The latitude has to come first: the width of its parallel, cos(lat), is needed to
            // solve for the longitude.
            const int32_t lat = platform::CLng(y / R / semi_rad + g.box_min.lat);
            const double lamm = g.box_max.lon * semi_rad / 2 + g.box_min.lon * semi_rad / 2;
            const double cmin = std::cos(phimin), cp = std::cos(lat * semi_rad);
            const double lam = laenge_begrenzt(((lammin - lamm) * cmin * R + x) / cp / R + lamm);
            const int32_t lon = semi(lam);
            pos.lat = lat;
            pos.lon = lon;
            return;
        }
        default: {
            const int16_t fmt = g.proj_modus;
            const bool km = app::state().gitter_km;
            double xx = x, yy = y;
            if (km) {
                xx /= 1000;
                yy /= 1000;
            }
            std::string zone, e, n;
            // The centre of the view box settles the zone, and it is remembered before box_min is
            // turned into text, so that offset and origin share one zone.
            geo::pos_text(g.box_mitte, zone, e, n, 0, fmt);
            zone_merken(zone);
            geo::pos_text(g.box_min, zone, e, n, 1, fmt);
            xx += platform::Val(e);
            yy += platform::Val(n);
            // Both branches end in kilometres with three decimals, thus whole metres: 1500 m added
            // to an easting of 500000 gives 501.500.
            if (!km) {
                xx /= 1000;
                yy /= 1000;
            }
            const char* muster = fmt == 5 ? "0000.000" : "#.000";
            const std::string et = app::comma_to_point(platform::Format(xx, muster));
            const std::string nt = app::comma_to_point(platform::Format(yy, "#.000"));
            geo::koord_parse(zone, et, nt, pos, fmt, -1);
        }
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "xy_to_wgs");
    }
}

void trackp_xy(int32_t i, float& x, float& y) {
    auto& st = state();
    if (st.trackp_max < 0) {
        x = nicht_zeichenbar;
        y = 0;
        return;
    }
    if (i < 0) i = 0;
    if (i > st.trackp_max) i = st.trackp_max;
    aus_dem_cache(st.trackp[static_cast<size_t>(i)], x, y);
}

void wp_xy(int32_t i, float& x, float& y) {
    auto& m = model::state();
    if (i < 0 || i > m.wayp_max) {
        x = y = nicht_zeichenbar;
        return;
    }
    aus_dem_cache(m.wayp[static_cast<size_t>(i)], x, y);
}

void bild_ausdehnung(geo::pos_rec& span) {
    const Zeichnung& a = state().zeichnung;
    geo::pos_rec p1, p2;
    xy_to_wgs(a.rand_links, static_cast<float>(a.rand_oben + a.innen_hoehe), p1, 0);
    xy_to_wgs(static_cast<float>(a.rand_links + a.innen_breite), a.rand_oben, p2, 0);
    // The longitudes can lie up to 360 degrees apart, more than int32_t holds: from -179 to 179
    // degrees is 358, which is cut to 2147000064. A latitude span that does not fit throws
    // instead.
    const float dl = static_cast<float>(p2.lon) - static_cast<float>(p1.lon);
    if (dl < -2147483648.0f)
        span.lon = INT32_MIN;
    else if (dl >= 2147483648.0f)
        span.lon = 2147000064;
    else
        span.lon = platform::CLng(dl);
    const int64_t db = static_cast<int64_t>(p2.lat) - p1.lat;
    if (db < INT32_MIN || db > INT32_MAX) throw platform::Overflow();
    span.lat = static_cast<int32_t>(db);
}

void bbox_erweitern(const geo::pos_rec& pos, geo::pos_rec& bmin, geo::pos_rec& bmax) {
    // Both sides are tested independently, so a box begun with its minimum above its maximum takes
    // the first position as both corners.
    if (pos.lon < bmin.lon) bmin.lon = pos.lon;
    if (pos.lon > bmax.lon) bmax.lon = pos.lon;
    if (pos.lat < bmin.lat) bmin.lat = pos.lat;
    if (pos.lat > bmax.lat) bmax.lat = pos.lat;
}

void projektion_einrichten() { geo::state().wgs_to_xy_m = wgs_to_xy_m; }

uint64_t projektionen_gezaehlt() { return g_projektionen.load(std::memory_order_relaxed); }

} // namespace draw
