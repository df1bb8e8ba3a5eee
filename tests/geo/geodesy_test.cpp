/*
 * Checks the distance, bearing and destination functions on a sphere against values worked out
 * here in another way. Positions are in semicircles, bearings in degrees clockwise from north, and
 * distances in the unit set by app::state().fakt_dist, which is kilometres after the fixture's
 * reset. dist_bear and its relatives take the target first and the origin second, while the
 * destination functions take distance, bearing and start. The arc functions throw on a bad
 * argument; the destination functions show a message and leave their output alone.
 */
#include "geo/geodesy.h"

#include <cmath>

#include "app/state.h"
#include "geo_fixture.h"
#include "platform/error.h"

using namespace geotest;

namespace {

// The equatorial axis of WGS 84 in metres serves as the sphere's radius. The tolerances are tight
// enough that a mean Earth radius would fail.
constexpr double R = 6378137.0;
constexpr double rad = 3.14159265358979 / 180;

class Geodesy : public GeoTest {};

TEST_F(Geodesy, Atan2TakesTheDenominatorFirst) {
    // The order is the reverse of std::atan2: here (0, 3) gives PI / 2, and swapped arguments
    // would give 0. The case (0, 0) is expected to give 0.
    struct { double x, y, r; } cases[] = {
        {-1, 0, geo::PI}, {0, 0, 0}, {0, -2, -geo::PI / 2}, {0, 3, geo::PI / 2},
        {1, 1, geo::PI / 4}, {-1, 1, 3 * geo::PI / 4}, {-1, -1, -3 * geo::PI / 4},
    };
    for (const auto& c : cases) EXPECT_NEAR(geo::atan2(c.x, c.y), c.r, 1e-12) << c.x << " " << c.y;
}

TEST_F(Geodesy, ArcsinAndArccos) {
    EXPECT_EQ(geo::arcsin(1), geo::PI / 2);
    EXPECT_EQ(geo::arcsin(-1), -geo::PI / 2);
    EXPECT_NEAR(geo::arcsin(0.5), geo::PI / 6, 1e-12);
    double one = 1, minus_one = -1, half = 0.5;
    EXPECT_EQ(geo::arccos(one), 0.0f);
    EXPECT_EQ(geo::arccos(minus_one), 3.1415927f);
    EXPECT_FLOAT_EQ(geo::arccos(half), static_cast<float>(geo::PI / 3));
    // Beyond +-1 the argument is invalid: an error for the caller, never a NaN.
    double two = 2;
    EXPECT_THROW(geo::arcsin(1.5), platform::Error);
    EXPECT_THROW(geo::arccos(two), platform::Error);
}

TEST_F(Geodesy, AngleAdd) {
    // 350 + 15 wraps to 5 and 10 - 25 to 345. Halves go to the even number, so 359.5 becomes 360
    // and then 0, 358.5 becomes 358, and 180.5 becomes 180. Empty or unreadable text adds nothing.
    struct { int16_t a; const char* s; int16_t r; } cases[] = {
        {350, "15", 5}, {10, "-25", 345}, {0, "359.5", 0}, {0, "358.5", 358},
        {90, "", 90}, {90, "x", 90}, {0, "-720", 0}, {180, "0.5", 180},
    };
    for (const auto& c : cases) EXPECT_EQ(geo::angle_add(c.a, c.s), c.r) << c.a << " " << c.s;
}

TEST_F(Geodesy, DistBearTable) {
    // For the first case, with its start on the equator, tan(bearing) = cos(10), so the bearing is
    // about 44.56 degrees; the angle at the centre is about 14.11 degrees.
    struct { double tlat, tlon, olat, olon, bearing, angle_deg; } cases[] = {
        {10, 10, 0, 0, std::atan(std::cos(10 * rad)) / rad, std::acos(std::cos(10 * rad) * std::cos(10 * rad)) / rad},
        {0, -170, 0, 170, 90, 20},   // across the antimeridian eastwards
        {0, 170, 0, -170, 270, 20},  // and westwards
        {40, 8, 50, 8, 180, 10},     // due south on the same meridian
        {50, 8, 40, 8, 0, 10},       // due north
        {0, 90, 0, 0, 90, 90},
        {90, 0, 45, 45, 0, 45},      // toward the pole
    };
    for (const auto& c : cases) {
        float d = -1, b = -1;
        geo::dist_bear(pos(c.tlat, c.tlon), pos(c.olat, c.olon), d, b);
        // Toward the pole the bearing may come out as 360 (a rounding just below 0).
        EXPECT_NEAR(std::remainder(b - c.bearing, 360.0), 0, 1e-3) << c.tlat << " " << c.tlon;
        // One degree of arc is about 111.32 km on this sphere, so the 20 degrees across the
        // antimeridian must come out as about 2226.4 km, not as 340 degrees.
        EXPECT_NEAR(d, c.angle_deg * rad * R / 1000, 0.01) << c.tlat << " " << c.tlon;
        EXPECT_GE(b, 0.0f);
        EXPECT_LE(b, 360.0f);
    }
    float d = -1, b = -1;
    geo::dist_bear(pos(47, 11), pos(47, 11), d, b);
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(Geodesy, TheSpherePointDistanceIsDistBearsDistanceToTheLastBit) {
    struct { double tlat, tlon, olat, olon; } cases[] = {
        {48.0001, 11.0002, 48, 11}, {10, 10, 0, 0}, {0, -170, 0, 170}, {40, 8, 50, 8},
        {90, 0, 45, 45},            {-89.9, 179.9, -89.9, -179.9},     {47, 11, 47, 11},
        {-33.9, 151.2, 51.5, -0.1}, {0, 0, 0, 180},
    };
    for (const double fakt : {1000.0, 1609.344, 1852.0}) {
        app::state().fakt_dist = static_cast<float>(fakt);
        for (const auto& c : cases) {
            float d = -1, b = -1;
            geo::dist_bear(pos(c.tlat, c.tlon), pos(c.olat, c.olon), d, b);
            // The two points are prepared separately and then compared; EXPECT_EQ allows no
            // rounding difference, so for these cases one function can stand in for the other.
            const float k = geo::dist_kugel(geo::kugelpunkt(pos(c.tlat, c.tlon)), geo::kugelpunkt(pos(c.olat, c.olon)));
            EXPECT_EQ(k, d) << c.tlat << " " << c.tlon << " from " << c.olat << " " << c.olon << " unit " << fakt;
        }
    }
}

TEST_F(Geodesy, DistanceFollowsTheDistanceUnit) {
    float km = 0, mi = 0, b = 0;
    geo::dist_bear(pos(48, 11), pos(52, 13), km, b);
    // fakt_dist holds metres per distance unit, so after this change the same route comes out in
    // statute miles.
    app::state().fakt_dist = 1609.344f;
    geo::dist_bear(pos(48, 11), pos(52, 13), mi, b);
    EXPECT_NEAR(mi, km * 1000 / 1609.344, 1e-3);
}

TEST_F(Geodesy, DistIntRoundsTheBearing) {
    // A target 0.4 degrees west of north: 359.6 rounds up to 360, which stays 360.
    const double dl = std::asin(std::tan(0.4 * rad) * std::tan(10 * rad)) / rad;
    // From the equator tan(bearing) = sin(dl) / tan(latitude), which dl above solves: about 0.0705
    // degrees of longitude at latitude 10.
    float d = 0, bf = 0;
    geo::dist_bear(pos(10, -dl), pos(0, 0), d, bf);
    EXPECT_NEAR(bf, 359.6, 1e-3);
    int16_t bi = 0;
    EXPECT_EQ(geo::dist_int(pos(10, -dl), pos(0, 0), d, bi), 360);
    EXPECT_EQ(bi, 360);
    EXPECT_EQ(geo::dist_int(pos(0, 1), pos(0, 0), d, bi), 90);
}

TEST_F(Geodesy, DistSchnell) {
    float d = 0, b = 0;
    geo::dist_schnell(pos(47.0, 11), pos(47.01, 11), d, b);
    EXPECT_FLOAT_EQ(b, 180);
    EXPECT_NEAR(d, 0.01 * rad * R / 1000, 1e-3);
    geo::dist_schnell(pos(47.01, 11), pos(47.0, 11), d, b);
    EXPECT_NEAR(b, 0, 1e-4);
    // Short distances agree with the great circle.
    float de = 0, be = 0;
    geo::dist_schnell(pos(48.13, 11.58), pos(48.10, 11.50), d, b);
    geo::dist_bear(pos(48.13, 11.58), pos(48.10, 11.50), de, be);
    EXPECT_NEAR(d, de, 0.001);
    EXPECT_NEAR(b, be, 0.1);
    // The longitude difference is not wrapped: across the antimeridian the fast distance
    // goes the long way round (340 degrees of longitude instead of 20).
    geo::dist_schnell(pos(10, -170), pos(10, 170), d, b);
    geo::dist_bear(pos(10, -170), pos(10, 170), de, be);
    // 340 degrees times cos(10) is 334.83 degrees, which the arccosine folds to 25.17, about 2801
    // km; the great circle is about 2192 km.
    EXPECT_NEAR(d, std::acos(std::cos(-340 * rad * std::cos(10 * rad))) * R / 1000, 1);
    EXPECT_GT(d, de + 500);
}

// Destination point by an independent closed formula on the same sphere.
geo::pos_rec ziel(double lat, double lon, double bearing, double km) {
    const double p1 = lat * rad, l1 = lon * rad, b = bearing * rad, c = km * 1000 / R;
    const double p2 = std::asin(std::sin(p1) * std::cos(c) + std::cos(p1) * std::sin(c) * std::cos(b));
    const double l2 = l1 + std::atan2(std::sin(b) * std::sin(c) * std::cos(p1),
                                      std::cos(c) - std::sin(p1) * std::sin(p2));
    return pos(p2 / rad, std::remainder(l2 / rad, 360));
}

TEST_F(Geodesy, DistToWgsAgreesWithTheClosedFormula) {
    // -90 and 450 stand for 270 and 90, so bearings outside 0 to 360 must work; the route from 170
    // degrees east ends beyond the antimeridian and checks the wrapping.
    struct { double lat, lon, bearing, km; } cases[] = {
        {48, 11, 30, 100},  {48, 11, 90, 2000},  {48, 11, 135, 500}, {-33, 151, 200, 1500},
        {10, 170, 70, 3000}, {60, -20, 315, 800},
        {0, 0, 270, 5}, // due west on the equator: the arcsine argument is 1 up to rounding
           {-60, 10, 181, 4000},
        {48, 11, 0, 100},   {48, 11, 180, 100},  {48, 11, -90, 100}, {48, 11, 450, 100},
    };
    for (const auto& c : cases) {
        geo::pos_rec to;
        geo::dist_to_wgs(static_cast<float>(c.km), static_cast<float>(c.bearing), pos(c.lat, c.lon), to);
        const geo::pos_rec r = ziel(c.lat, c.lon, c.bearing, c.km);
        // A few semicircles: centimetres on the ground.
        EXPECT_NEAR(to.lat, r.lat, 20) << c.lat << " " << c.lon << " " << c.bearing;
        EXPECT_NEAR(to.lon, r.lon, 20) << c.lat << " " << c.lon << " " << c.bearing;
    }
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Geodesy, DistToWgsSpecialCases) {
    const geo::pos_rec from = pos(48.1, 11.5);
    geo::pos_rec to = pos(1, 1);
    geo::dist_to_wgs(0, 77, from, to);
    EXPECT_EQ(to.lat, from.lat);
    EXPECT_EQ(to.lon, from.lon);
    // Below one distance unit the short form is used.
    geo::pos_rec kurz, dir;
    geo::dist_to_wgs(0.75f, 33, from, kurz);
    geo::dist_to_wgs_dir(0.75f, 33, from, dir);
    EXPECT_EQ(kurz.lat, dir.lat);
    EXPECT_EQ(kurz.lon, dir.lon);
    // North across the pole: down the opposite meridian.
    geo::dist_to_wgs(static_cast<float>(30 * rad * R / 1000), 0, pos(80, 10), to);
    // 80 + 30 passes the pole at 90 and comes down to 70, on the meridian 10 - 180 = -170.
    EXPECT_NEAR(deg(to.lat), 70, 1e-5);
    EXPECT_NEAR(deg(to.lon), -170, 1e-5);
}

TEST_F(Geodesy, DistToWgsDirAlongTheParallel) {
    const float km = 0.5f;
    geo::pos_rec to;
    geo::dist_to_wgs_dir(km, 90, pos(60, 10), to);
    const double c = static_cast<double>(static_cast<float>(km * 1000 / R));
    EXPECT_NEAR(deg(to.lat), 60, 1e-7); // one semicircle
    EXPECT_NEAR(deg(to.lon) - 10, c / std::cos(60 * rad) / rad, 1e-7);
    // Longitudes wrap into -180 .. 180.
    geo::dist_to_wgs_dir(km, 90, pos(0, 179.9999), to);
    EXPECT_LT(deg(to.lon), -179.99);
}

TEST_F(Geodesy, FailuresAreReportedAndKeepTheOutput) {
    struct { void (*f)(float, float, const geo::pos_rec&, geo::pos_rec&); const char* name; } cases[] = {
        {geo::dist_to_wgs, "Invalid procedure call or argument in dist_to_wgs"},
        {geo::dist_to_wgs_dir, "Invalid procedure call or argument in dist_to_wgs_dir"},
    };
    for (const auto& c : cases) {
        boxes->answer(platform::vbOK);
        geo::pos_rec to = pos(1, 2);
        // A distance that is not a number makes the calculation fail. The error is shown with the
        // function's name and not passed on, so the caller gets back only the unchanged output.
        c.f(std::nanf(""), 45, pos(48, 11), to);
        EXPECT_EQ(to.lat, semi(1));
        EXPECT_EQ(to.lon, semi(2));
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_EQ(boxes->asked.back().text, c.name);
        EXPECT_EQ(boxes->asked.back().flags & 0x70, platform::vbCritical);
    }
}

TEST_F(Geodesy, NearThePoleAndWithHugeBearingsNoEndlessLoop) {
    geo::pos_rec to;
    // At the pole the cosine of the latitude is almost 0, so a change of longitude that divides by
    // it gets huge before it is wrapped.
    geo::dist_to_wgs_dir(0.5f, 90, pos(90, 0), to);
    EXPECT_GE(deg(to.lon), -180);
    EXPECT_LE(deg(to.lon), 180);
    // At 1e30 single-precision numbers lie so far apart that taking off 360 changes nothing; a
    // loop wrapping by such steps would never end.
    geo::dist_to_wgs(100, 1e30f, pos(48, 11), to);
    geo::dist_to_wgs(100, -1e30f, pos(48, 11), to);
    EXPECT_NEAR(deg(to.lat), 48, 1);
}

} // namespace
