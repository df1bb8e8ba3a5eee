/*
 * Checks the segment geometry (distance from a point, crossing of two segments), the formatting to
 * significant digits, the area text of a polygon and the placing of a waypoint by distance and
 * bearing. Most tests run a table of cases and name the failing one in the message. The tests
 * share the program's global state, so the fixtures set the decimal sign, datum and position
 * format before each test, and a test then changes only the fields it depends on.
 */
#include "geo/segment.h"

#include "app/state.h"
#include "geo/geodesy.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo_fixture.h"
#include "platform/locale.h"

using namespace geotest;

namespace {

class Segment : public GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        platform::locale().decimal = '.';
    }
    // SignificantDigits leaves the decimal sign at a comma, and the locale outlives the test
    // object. Without this reset the comma would reach tests of other fixtures.
    void TearDown() override {
        platform::locale().decimal = '.';
        GeoTest::TearDown();
    }
};

float schnell(const geo::pos_rec& t, const geo::pos_rec& o) {
    float d = 0, b = 0;
    geo::dist_schnell(t, o, d, b);
    return d;
}

TEST_F(Segment, DistanceFromASegment) {
    const geo::pos_rec a = pos(48, 11), b = pos(48, 11.1);
    // Both ends lie on latitude 48, so a point beside the segment is as far away as its latitude
    // differs: 0.01 degrees are about 1.113 km. Past either end the nearer end point counts
    // instead. Distances are in kilometres, so the tolerance of 0.002 is 2 m.
    struct { geo::pos_rec p; float expected; const char* what; } cases[] = {
        {pos(48, 11.2), schnell(b, pos(48, 11.2)), "beyond b: distance to b"},
        {pos(48.001, 10.9), schnell(a, pos(48.001, 10.9)), "before a: distance to a"},
        {pos(48.01, 11.05), static_cast<float>(0.01 * geo::deg_rad * 6378137 / 1000), "beside: perpendicular"},
        {pos(47.99, 11.02), static_cast<float>(0.01 * geo::deg_rad * 6378137 / 1000), "other side"},
        {a, 0, "at a"},
    };
    for (const auto& c : cases) EXPECT_NEAR(geo::abstand_strecke(a, b, c.p), c.expected, 0.002) << c.what;
    // A segment of one point: the distance from it.
    const geo::pos_rec p = pos(48.02, 11.03);
    // With equal ends the segment has no direction to project on. The two points lie on opposite
    // sides of it, to the north-east and the south-west.
    EXPECT_NEAR(geo::abstand_strecke(a, a, p), schnell(a, p), 1e-4);
    EXPECT_NEAR(geo::abstand_strecke(a, a, pos(47.98, 10.97)), schnell(a, pos(47.98, 10.97)), 1e-4);
}

TEST_F(Segment, Crossings) {
    // Fills the raw integer fields directly, u as lat and v as lon, so the cases can use small
    // exact numbers.
    auto uv = [](int32_t u, int32_t v) {
        geo::pos_rec p;
        p.lat = u;
        p.lon = v;
        return p;
    };
    // A shared end point counts as a crossing, a shared stretch of one line does not. In "the
    // lines cross outside" the lines meet at (5, 5), but the second segment already ends at (4,
    // 6).
    struct { geo::pos_rec p0, p1, p2, p3; bool expected; const char* what; } cases[] = {
        {uv(0, 5), uv(10, 5), uv(5, 0), uv(5, 10), true, "along the u axis and along the v axis"},
        {uv(0, 0), uv(10, 10), uv(0, 10), uv(10, 0), true, "an X"},
        {uv(0, 0), uv(10, 10), uv(10, 10), uv(20, 0), true, "touching at an end point"},
        {uv(0, 0), uv(10, 10), uv(0, 1), uv(10, 11), false, "parallel"},
        {uv(0, 0), uv(10, 10), uv(5, 5), uv(20, 20), false, "collinear and overlapping"},
        {uv(0, 3), uv(10, 3), uv(0, 7), uv(10, 7), false, "both without slope"},
        {uv(0, 0), uv(10, 10), uv(0, 10), uv(4, 6), false, "the lines cross outside"},
        {uv(-100000000, 20000000), uv(100000000, 30000000), uv(0, 0), uv(1, 50000000), true, "large values"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(geo::strecken_schnitt(c.p0, c.p1, c.p2, c.p3), c.expected) << c.what;
        // The answer must not depend on which segment is given first.
        EXPECT_EQ(geo::strecken_schnitt(c.p2, c.p3, c.p0, c.p1), c.expected) << c.what << " (swapped)";
    }
    // Differences beyond the 32-bit range are skipped, never thrown.
    EXPECT_NO_THROW(geo::strecken_schnitt(uv(2000000000, -2000000000), uv(-2000000000, 2000000000),
                                          uv(-2000000000, -2000000000), uv(2000000000, 2000000000)));
}

TEST_F(Segment, SignificantDigits) {
    // Leading zeros do not count as digits, and whole digits are never cut: 1234567 keeps all
    // seven. The decimals follow from the size before rounding, so 999.96 with 4 digits gets one
    // decimal and rounds up to 1000.0, five digits.
    struct { double v; int16_t digits; const char* expected; } cases[] = {
        {12345.678, 6, "12345.7"}, {0.0123, 6, "0.0123000"}, {1234567, 6, "1234567"},
        {0, 6, "0.00000"},         {1, 6, "1.00000"},        {0.386102, 6, "0.386102"},
        {-2.5, 3, "-2.50"},        {999.96, 4, "1000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(geo::sig_format(c.v, c.digits), c.expected) << c.v;
    platform::locale().decimal = ',';
    EXPECT_EQ(geo::sig_format(12345.678, 6), "12345,7");
}

class Area : public Segment {
protected:
    void SetUp() override {
        Segment::SetUp();
        lies(test_datums);
        waehle("WGS 84");
        geo::state().posform = 3;
    }
    geo::pos_rec utm(const char* e, const char* n) {
        geo::pos_rec p;
        geo::koord_parse("32U", e, n, p, 3, -1);
        return p;
    }
};

TEST_F(Area, WithoutThePlaneOfTheDrawingNothingIsPlaced) {
    // The area of a polygon uses the drawing's projection; until it is installed no point
    // has a place, and the zone and the mode are kept.
    auto& st = geo::state();
    st.proj_modus = 1;
    // The points below lie in zone 32, so a zone left behind by the call would differ from this
    // 31.
    st.letzte_zone = 31;
    st.letzte_zone_text = "31U";
    std::vector<geo::pos_rec> pts = {utm("0500000", "5300000"), utm("0501000", "5300000"),
                                     utm("0501000", "5301000")};
    EXPECT_EQ(geo::flaeche(pts, 2), "??? ");
    EXPECT_EQ(st.proj_modus, 1);
    EXPECT_EQ(st.letzte_zone, 31);
    EXPECT_EQ(st.letzte_zone_text, "31U");
}

TEST_F(Area, GetDistPlacesTheEditorsWaypoint) {
    auto& st = geo::state();
    st.posform = 0;
    st.wp_form_ref = pos(48, 11);
    // The comma must be read as a decimal sign although the locale is set to a point.
    st.wp_dist = "10,5";
    st.wp_bear = "90";
    geo::get_dist();
    geo::pos_rec p;
    geo::dist_to_wgs(10.5f, 90, st.wp_form_ref, p);
    std::string z, x, y;
    geo::pos_text(p, z, x, y, -1, 0);
    EXPECT_EQ(st.wp_lon, x);
    EXPECT_EQ(st.wp_lat, y);
    EXPECT_EQ(st.wp_lon_rel, "");
    // Millimetres on the map: 210 mm at 1 : 50000 are 10.5 km.
    st.wp_lon.clear();
    // The distance is the same as before, so x and y still hold the expected texts; wp_lon was
    // emptied so that the first call's result cannot pass for the second's.
    st.wp_massstab_akt = true;
    st.wp_dist = "210";
    geo::get_dist();
    EXPECT_EQ(st.wp_lon, x);
    EXPECT_EQ(st.wp_lat, y);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Area, GetDistRelativeSplitsTheOffsets) {
    auto& st = geo::state();
    st.posform = 3;
    st.relativ = 1;
    st.vorgabe_zone = "32U";
    // The presets stand for 0500000 and 5300000, exactly the starting point, so the offsets show
    // the 1 km step alone.
    st.vorgabe_lon = "05";
    st.vorgabe_lat = "53";
    st.wp_form_ref = utm("0500000", "5300000");
    st.wp_dist = "1";
    st.wp_bear = "90";
    geo::get_dist();
    EXPECT_EQ(st.wp_zone, "32U");
    EXPECT_EQ(st.wp_lon, "05");
    EXPECT_EQ(st.wp_lat, "53");
    EXPECT_EQ(st.wp_lon_rel, "20"); // 1 km east on 1 : 50000
    // Easting 500000 is the central meridian, where grid north is true north, so a short step at
    // bearing 90 leaves the northing practically unchanged.
    EXPECT_EQ(st.wp_lat_rel, "0");
}

} // namespace
