// The projections of the drawing against PROJ, the screen transform and its way back, the
// screen caches and the extent of the drawing.
#include "draw/projektion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "projektion_fixture.h"

using namespace drawtest;
using draw::nicht_zeichenbar;

namespace {

class Projektion : public DrawTest {};

// Plane coordinates of p in the current mode relative to the view box.
std::pair<float, float> ebene(const geo::pos_rec& p) {
    float x = 0, y = 0;
    draw::wgs_to_xy_m(p, x, y, geo::state().box_min, geo::state().box_max);
    return {x, y};
}

TEST_F(Projektion, MercatorOnTheSphereAgreesWithProj) {
    if (!proj_da()) GTEST_SKIP() << "PROJ's cs2cs is not installed";
    box(47.0, 10.0, 48.5, 12.0);
    geo::state().proj_modus = 1;
    const double c = std::cos((47.0 + 48.5) / 2 * geo::deg_rad);
    const std::vector<geo::pos_rec> punkte = {pos(47.0, 10.0), pos(48.5, 12.0), pos(47.3, 11.4),
                                              pos(-33.9, 151.2), pos(60.2, 24.9)};
    const auto ref = cs2cs("+proj=merc +R=6378137 +k_0=" + testsupport::c_fixed(c, 12) + " +lon_0=10", punkte);
    ASSERT_EQ(ref.size(), punkte.size());
    const double y0 = ref[0].second; // box_min lies at the plane's origin
    for (size_t i = 0; i < punkte.size(); ++i) {
        const auto [x, y] = ebene(punkte[i]);
        const double tol = 1e-6 * std::max(1.0, std::fabs(ref[i].first) + std::fabs(ref[i].second)) + 0.5;
        EXPECT_NEAR(x, ref[i].first, tol) << i;
        EXPECT_NEAR(y, ref[i].second - y0, tol) << i;
    }
}

TEST_F(Projektion, SinusoidalOnTheSphereAgreesWithProj) {
    if (!proj_da()) GTEST_SKIP() << "PROJ's cs2cs is not installed";
    box(40.0, -5.0, 50.0, 15.0);
    geo::state().proj_modus = 2;
    const std::vector<geo::pos_rec> punkte = {pos(40.0, -5.0), pos(50.0, 15.0), pos(45.5, 3.3),
                                              pos(10.0, 20.0), pos(65.0, -20.0)};
    // Centred on the box's middle meridian; box_min's corner is the origin.
    const auto ref = cs2cs("+proj=sinu +R=6378137 +lon_0=5", punkte);
    ASSERT_EQ(ref.size(), punkte.size());
    for (size_t i = 0; i < punkte.size(); ++i) {
        const auto [x, y] = ebene(punkte[i]);
        EXPECT_NEAR(x, ref[i].first - ref[0].first, 1.0) << i;
        EXPECT_NEAR(y, ref[i].second - ref[0].second, 1.0) << i;
    }
    const auto [x0, y0] = ebene(pos(40.0, -5.0));
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
}

TEST_F(Projektion, LambertAgreesWithProjOffsetsAside) {
    if (!proj_da()) GTEST_SKIP() << "PROJ's cs2cs is not installed";
    struct Fall { double s, w, n, e; std::vector<geo::pos_rec> punkte; } faelle[] = {
        {47.0, 9.0, 49.0, 13.0, {pos(47.0, 9.0), pos(49.0, 13.0), pos(48.1, 11.6), pos(47.5, 12.9)}},
        {-40.0, 140.0, -30.0, 150.0, {pos(-40.0, 140.0), pos(-30.0, 150.0), pos(-33.9, 145.2)}},
        {60.0, 5.0, 70.0, 30.0, {pos(60.0, 5.0), pos(70.0, 30.0), pos(65.0, 17.5), pos(69.0, 6.0)}},
    };
    geo::state().proj_modus = 0;
    for (const auto& f : faelle) {
        box(f.s, f.w, f.n, f.e);
        // Parallels at a fifth and four fifths of the box, origin at its southern edge on the
        // middle meridian.
        const std::string ziel = "+proj=lcc +ellps=WGS84 +lat_1=" + testsupport::c_fixed(0.8 * f.s + 0.2 * f.n, 9) +
                                 " +lat_2=" + testsupport::c_fixed(0.2 * f.s + 0.8 * f.n, 9) +
                                 " +lat_0=" + testsupport::c_fixed(f.s, 9) +
                                 " +lon_0=" + testsupport::c_fixed((f.w + f.e) / 2, 9);
        const auto ref = cs2cs(ziel, f.punkte);
        ASSERT_EQ(ref.size(), f.punkte.size());
        const auto [xa, ya] = ebene(f.punkte[0]);
        for (size_t i = 1; i < f.punkte.size(); ++i) {
            const auto [x, y] = ebene(f.punkte[i]);
            // Differences between two places; the constants are kept in single precision.
            EXPECT_NEAR(x - xa, ref[i].first - ref[0].first, 3.0) << f.s << " " << i;
            EXPECT_NEAR(y - ya, ref[i].second - ref[0].second, 3.0) << f.s << " " << i;
            EXPECT_NEAR(y, ref[i].second, 3.0) << "y counts from the origin latitude";
        }
    }
}

TEST_F(Projektion, LambertWithoutExtentGivesTheOrigin) {
    geo::state().proj_modus = 0;
    box(48, 11, 48, 12); // no height
    const auto [x, y] = ebene(pos(48.5, 11.5));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    geo::pos_rec p{123, 456};
    draw::xy_to_wgs(1000, 2000, p, -2);
    EXPECT_EQ(p.lat, 0);
    EXPECT_EQ(p.lon, 0);
}

TEST_F(Projektion, MercatorLimitNearThePoles) {
    geo::state().proj_modus = 1;
    box(47, 10, 48, 11);
    const auto [x1, y1] = ebene(geo::pos_rec{1070000000, 0});
    EXPECT_EQ(x1, nicht_zeichenbar);
    EXPECT_EQ(y1, nicht_zeichenbar);
    const auto [x2, y2] = ebene(geo::pos_rec{-1070000000, 0});
    EXPECT_EQ(x2, nicht_zeichenbar);
    EXPECT_EQ(y2, nicht_zeichenbar);
    const auto [x3, y3] = ebene(geo::pos_rec{1069999999, 0});
    EXPECT_NE(x3, nicht_zeichenbar);
    EXPECT_GT(y3, 1e7f);
}

TEST_F(Projektion, GridModeCountsFromTheBoxInTheFixedZone) {
    auto& g = geo::state();
    g.proj_modus = 3;
    g.posform = 3;
    geo::pos_rec a, b;
    geo::koord_parse("32U", "0690000", "5330000", a, 3, -1);
    geo::koord_parse("32U", "0700000", "5345000", b, 3, -1);
    g.box_min = a;
    g.box_max = b;
    std::string z, x, y;
    geo::pos_text(a, z, x, y, 0, 3); // fixes zone 32
    draw::zone_merken(z);
    auto [ex, ey] = ebene(b);
    EXPECT_NEAR(ex, 10000, 1.5);
    EXPECT_NEAR(ey, 15000, 1.5);
    // A point of zone 33 is carried in zone 32: eastings run on beyond the zone's edge.
    geo::pos_rec c;
    geo::koord_parse("33U", "0310000", "5340000", c, 3, -1);
    auto [cx, cy] = ebene(c);
    EXPECT_GT(cx, 50000); // zone 33's own easting would lie 380 km west
    // Kilometre texts give the same plane in metres.
    app::state().gitter_km = true;
    auto [kx, ky] = ebene(b);
    EXPECT_NEAR(kx, 10000, 1.5);
    EXPECT_NEAR(ky, 15000, 1.5);
}

TEST_F(Projektion, GridModeSouthOfTheEquator) {
    auto& g = geo::state();
    g.proj_modus = 3;
    g.posform = 3;
    geo::pos_rec a, b;
    geo::koord_parse("56H", "0330000", "6240000", a, 3, -1); // Sydney
    geo::koord_parse("56H", "0335000", "6252000", b, 3, -1);
    g.box_min = a;
    g.box_max = b;
    std::string z, x, y;
    geo::pos_text(a, z, x, y, 0, 3);
    draw::zone_merken(z);
    auto [ex, ey] = ebene(b);
    EXPECT_NEAR(ex, 5000, 1.5);
    EXPECT_NEAR(ey, 12000, 1.5);
}

TEST_F(Projektion, AGridThatGivesNoTextCannotPlaceThePosition) {
    auto& g = geo::state();
    g.proj_modus = 6; // Swiss Grid
    box(46.5, 7, 47.5, 8);
    std::string z, x, y;
    geo::pos_text(g.box_mitte, z, x, y, 0, 6);
    const auto [px, py] = ebene(pos(-30, -60)); // far outside the grid
    EXPECT_EQ(px, nicht_zeichenbar);
    EXPECT_EQ(py, nicht_zeichenbar);
    EXPECT_TRUE(boxes->asked.empty());
}

// Screen position of p through map k.
std::pair<float, float> schirm(const geo::pos_rec& p, int16_t k = 0) {
    float x = 0, y = 0;
    draw::wgs_to_screen(p, x, y, k);
    return {x, y};
}

TEST_F(Projektion, ScreenTransformPlacesTheBoxOnTheInnerArea) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.1, 11.2);
    const auto [x, y] = schirm(pos(48.0, 11.0));
    EXPECT_FLOAT_EQ(x, 10);                 // rand_links
    EXPECT_FLOAT_EQ(y, 197.4f - 8);         // feld_hoehe - rand_oben
    // 1000 m east and north at 1 : 100 000 are 10 mm right and up.
    float mx = 1000, my = 1000;
    geo::pos_rec p;
    draw::xy_to_wgs(mx, my, p, -2);
    const auto [x2, y2] = schirm(p);
    EXPECT_NEAR(x2, 20, 1e-3);
    EXPECT_NEAR(y2, 197.4 - 8 - 10, 1e-3);
    // The sheet position moves the drawing by whole inner areas.
    print::state().blatt_pos_x = 1;
    print::state().blatt_pos_y = 0.5f;
    const auto [x3, y3] = schirm(pos(48.0, 11.0));
    EXPECT_FLOAT_EQ(x3, 10 - 259);
    EXPECT_FLOAT_EQ(y3, 197.4f - 8 + 90.5f);
    // Map offsets are added after scaling.
    draw::ansicht().karten[0].off_x = 3;
    draw::ansicht().karten[0].off_y = -2;
    const auto [x4, y4] = schirm(pos(48.0, 11.0));
    EXPECT_FLOAT_EQ(x4, 10 - 259 + 3);
    EXPECT_FLOAT_EQ(y4, 197.4f - 8 + 90.5f - 2);
}

TEST_F(Projektion, WithoutScaleEverythingLiesAtZero) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.1, 11.2);
    draw::state().zeichnung.massstab = 0;
    draw::ansicht().karten[0].off_x = 5;
    const auto [x, y] = schirm(pos(48.05, 11.1));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Projektion, AClosedDrawingLeavesTheValues) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.1, 11.2);
    app::state().zeich_einst.zeich_status = 0;
    float x = 7, y = 8;
    draw::wgs_to_screen(pos(48.05, 11.1), x, y, -1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // Through the caches the old values are stored again.
    model::state().wayp.resize(1);
    model::state().wayp_max = 0;
    model::state().wayp[0].scr_x = 0;
    model::state().wayp[0].scr_y = 4;
    draw::wp_xy(0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 4);
}

TEST_F(Projektion, CalibrationBendsThePlane) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.1, 11.2);
    geo::pos_rec p;
    draw::xy_to_wgs(1000, 0, p, -2); // 1000 m east of the origin
    auto& m = draw::ansicht().karten[0];
    m.rotation = 90; // clockwise: east turns to south
    float x = 0, y = 0;
    draw::wgs_to_screen(p, x, y, -2);
    EXPECT_NEAR(x, 0, 0.05);
    EXPECT_NEAR(y, -1000, 0.05);
    m.rotation = 0;
    m.stretch = 2;
    draw::xy_to_wgs(0, 1000, p, -2);
    draw::wgs_to_screen(p, x, y, -2);
    EXPECT_NEAR(x, 0, 0.05);
    EXPECT_NEAR(y, 2000, 0.05);
    m.stretch = 1;
    m.shear = 30;
    draw::wgs_to_screen(p, x, y, -2);
    EXPECT_NEAR(x, 500, 0.05); // x cos s + y sin s with x = 0
    EXPECT_NEAR(y, 1000, 0.05);
}

TEST_F(Projektion, RoundTripsInEveryMode) {
    struct Fall { int16_t modus; int16_t posform; } faelle[] = {{0, 0}, {1, 0}, {2, 0}, {3, 3}, {5, 5}};
    for (const auto& f : faelle) {
        auto& g = geo::state();
        g.proj_modus = f.modus;
        g.posform = f.posform;
        box(48.0, 11.0, 48.3, 11.5);
        std::string z, x, y;
        geo::pos_text(g.box_mitte, z, x, y, 0, -1);
        draw::zone_merken(z);
        for (const auto& p : {pos(48.0, 11.0), pos(48.15, 11.25), pos(48.29, 11.01), pos(48.4, 11.7)}) {
            const auto [sx, sy] = schirm(p, 0);
            geo::pos_rec q;
            draw::xy_to_wgs(sx, sy, q, 0);
            // Within a few decimetres (single-precision plane, whole metres in grids).
            EXPECT_NEAR(q.lat, p.lat, 20000) << f.modus;
            EXPECT_NEAR(q.lon, p.lon, 30000) << f.modus;
            // And the plane itself comes back without shear.
            float mx = 0, my = 0;
            draw::wgs_to_screen(p, mx, my, -2);
            draw::xy_to_wgs(mx, my, q, -2);
            EXPECT_NEAR(q.lat, p.lat, 20000) << f.modus;
            EXPECT_NEAR(q.lon, p.lon, 30000) << f.modus;
        }
    }
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Projektion, TheWayBackKeepsTheShearAndOnRequestTheRotation) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.3, 11.5);
    auto& m = draw::ansicht().karten[0];
    geo::pos_rec p;
    draw::xy_to_wgs(4000, 3000, p, -2);
    // Shear: the plane's x comes back as x cos² s + y sin s (cos s - 1).
    m.shear = 20;
    const double s = 20 * geo::PI / 180;
    float sx = 0, sy = 0;
    draw::wgs_to_screen(p, sx, sy, 0);
    geo::pos_rec q;
    draw::xy_to_wgs(sx, sy, q, 0);
    float bx = 0, by = 0;
    m.shear = 0;
    draw::wgs_to_screen(q, bx, by, -2);
    EXPECT_NEAR(bx, 4000 * std::cos(s) * std::cos(s) + 3000 * std::sin(s) * (std::cos(s) - 1), 2);
    EXPECT_NEAR(by, 3000, 2);
    // Rotation: undone with modus 0, kept with modus -1.
    m.rotation = 30;
    draw::wgs_to_screen(p, sx, sy, 0);
    draw::xy_to_wgs(sx, sy, q, 0);
    EXPECT_NEAR(q.lat, p.lat, 20000);
    EXPECT_NEAR(q.lon, p.lon, 30000);
    draw::xy_to_wgs(sx, sy, q, -1);
    m.rotation = 0;
    draw::wgs_to_screen(q, bx, by, -2);
    const double a = 30 * geo::PI / 180;
    EXPECT_NEAR(bx, 4000 * std::cos(a) + 3000 * std::sin(a), 2);
    EXPECT_NEAR(by, 3000 * std::cos(a) - 4000 * std::sin(a), 2);
}

TEST_F(Projektion, MercatorWayBackIsClamped) {
    geo::state().proj_modus = 1;
    box(0, 0, 0, 0); // cos of the mean latitude is 1
    geo::pos_rec p;
    draw::xy_to_wgs(0, 1e9f, p, -2); // beyond the pole
    EXPECT_EQ(p.lat, static_cast<int32_t>(std::lround(0.99999 * 1073741824.0)));
    draw::xy_to_wgs(static_cast<float>(geo::PI * 6378137.0 * 1.000001), 0, p, -2); // 180 degrees
    EXPECT_EQ(p.lon, static_cast<int32_t>(std::lround(3.1415612376632542 / geo::semi_rad)));
    draw::xy_to_wgs(static_cast<float>(-geo::PI * 6378137.0 * 1.001), 0, p, -2);
    EXPECT_EQ(p.lon, INT32_MIN);
}

TEST_F(Projektion, TheHitMapChoosesTheMapUnderThePoint) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.1, 11.2);
    auto& a = draw::ansicht();
    a.karten.resize(2);
    a.karten[1].off_x = 5;
    auto& t = draw::state().zeichnung.pixel_treffer;
    t.dimensionieren(279, 197);
    for (int32_t x = 0; x < 100; ++x)
        for (int32_t y = 0; y <= 199; ++y) t.at(x, y, 2) = 2; // map 1 left
    // Left: map 1's offset is taken.
    const auto [x1, y1] = schirm(pos(48.0, 11.0), -1);
    EXPECT_FLOAT_EQ(x1, 15);
    // Right: map 0.
    float xr = 0, yr = 0;
    geo::pos_rec p;
    draw::xy_to_wgs(180, 100, p, 0);
    draw::wgs_to_screen(p, xr, yr, -1);
    EXPECT_NEAR(xr, 180, 1e-2);
    // Outside the hit map map 0 stands.
    a.karten[0].off_x = -20;
    const auto [x3, y3] = schirm(pos(48.0, 11.0), -1); // lands at x = -10
    EXPECT_FLOAT_EQ(x3, -10);
    // The way back takes the map from the hit map too.
    draw::xy_to_wgs(15, y1, p, 0);
    EXPECT_NEAR(p.lat, pos(48.0, 11.0).lat, 2000);
    EXPECT_NEAR(p.lon, pos(48.0, 11.0).lon, 2000);
}

TEST_F(Projektion, TrackPointCache) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.1, 11.2);
    auto& d = draw::state();
    float x = 1, y = 1;
    draw::trackp_xy(5, x, y); // no points
    EXPECT_EQ(x, nicht_zeichenbar);
    EXPECT_EQ(y, 0);
    d.trackp.resize(2);
    d.trackp_max = 1;
    d.trackp[0].lat = pos(48.0, 11.0).lat;
    d.trackp[0].lon = pos(48.0, 11.0).lon;
    d.trackp[1].lat = pos(48.05, 11.1).lat;
    d.trackp[1].lon = pos(48.05, 11.1).lon;
    draw::trackp_xy(-3, x, y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(d.trackp[0].scr_x, 10);
    float x1 = 0, y1 = 0;
    draw::trackp_xy(1, x1, y1);
    float x2 = 0, y2 = 0;
    draw::trackp_xy(99, x2, y2);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    // A cached value is not computed again.
    const uint64_t vorher = draw::projektionen_gezaehlt();
    draw::trackp_xy(0, x, y);
    draw::trackp_xy(1, x, y);
    EXPECT_EQ(draw::projektionen_gezaehlt(), vorher);
    // A screen x of exactly 0 counts as not computed: it is projected at every request.
    draw::ansicht().karten[0].off_x = -10;
    d.trackp[0].scr_x = 0;
    draw::trackp_xy(0, x, y);
    EXPECT_EQ(x, 0);
    draw::trackp_xy(0, x, y);
    EXPECT_EQ(draw::projektionen_gezaehlt(), vorher + 2);
}

TEST_F(Projektion, WaypointCache) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.1, 11.2);
    auto& m = model::state();
    m.wayp.resize(1);
    m.wayp_max = 0;
    m.wayp[0].lat = pos(48.0, 11.0).lat;
    m.wayp[0].lon = pos(48.0, 11.0).lon;
    float x = 0, y = 0;
    for (int32_t i : {-1, 1}) {
        draw::wp_xy(i, x, y);
        EXPECT_EQ(x, nicht_zeichenbar);
        EXPECT_EQ(y, nicht_zeichenbar);
    }
    EXPECT_EQ(m.wayp.size(), 1u);
    draw::wp_xy(0, x, y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(m.wayp[0].scr_y, 197.4f - 8);
}

TEST_F(Projektion, ExtentOfTheDrawing) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.1, 11.2);
    geo::pos_rec span;
    draw::bild_ausdehnung(span);
    // 259 x 181 mm at 1 : 100 000 are 25.9 x 18.1 km.
    EXPECT_NEAR(geotest::deg(span.lat), 18100 / 6378137.0 / geo::deg_rad, 1e-4);
    EXPECT_NEAR(geotest::deg(span.lon), 25900 / 6378137.0 / geo::deg_rad / std::cos(48.08 * geo::deg_rad), 1e-3);
    // A view wider than the world: both corners are clamped and the longitude span,
    // which does not fit, becomes 2147000064.
    geo::state().proj_modus = 1;
    box(0, -10, 0.1, 10);
    draw::state().zeichnung.massstab = 1000000000;
    print::state().blatt_pos_x = -0.5f;
    draw::bild_ausdehnung(span);
    EXPECT_EQ(span.lon, 2147000064);
    EXPECT_GT(span.lat, 0);
}

TEST_F(Projektion, BoundingBoxGrows) {
    geo::pos_rec bmin{0x7FFFFFFF, 0x7FFFFFFF}, bmax{INT32_MIN, INT32_MIN};
    draw::bbox_erweitern(pos(48, 11), bmin, bmax);
    EXPECT_EQ(bmin.lat, pos(48, 11).lat);
    EXPECT_EQ(bmax.lon, pos(48, 11).lon);
    draw::bbox_erweitern(pos(47, 179), bmin, bmax);
    draw::bbox_erweitern(pos(49, -179), bmin, bmax);
    EXPECT_EQ(bmin.lat, pos(47, 0).lat);
    EXPECT_EQ(bmax.lat, pos(49, 0).lat);
    EXPECT_EQ(bmin.lon, pos(0, -179).lon); // no wrap-around
    EXPECT_EQ(bmax.lon, pos(0, 179).lon);
}

} // namespace
