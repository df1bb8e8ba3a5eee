/*
 * Checks a conic projection in both directions, lambert_hin forward and lambert_zurueck back,
 * against reference points, round trips and limiting parameters. Each test selects its datum with
 * waehle first, because the results depend on the chosen ellipsoid, which is not an argument. The
 * four float parameters are passed as variables that a call may overwrite. When both parallels are
 * 1000, the parameters are derived from box_min, box_max and proj_param in the shared state, so
 * the variables must be set again before a call that should derive them afresh.
 */
#include "geo/lambert.h"

#include <sstream>

#include "geo_fixture.h"
#include "platform/error.h"

using namespace geotest;

namespace {

// Radians per degree: multiply on the way into the projection, divide on the way out.
constexpr double rad = 0.017453292519943278;

class Lambert : public GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        lies(test_datums);
    }
};

// Angles are in degrees; fe and fn are metres, which the projection itself does not know and the
// two helpers below add or take off.
struct Grid {
    const char* datum;
    double lon0, lat0, sp1, sp2, fe, fn;
};
const Grid grid_ii = {"NTF", 2.3372222, 46.8, 45.898918964419, 47.696014502038, 600000, 2200000};
const Grid grid_93 = {"GRS80", 3, 46.5, 44, 49, 700000, 6600000};

// Does not read g.datum, so the caller must have called waehle; ConstantsFollowTheDatum relies on
// this to run one grid on two ellipsoids. The float locals also take whatever the call writes
// back.
void vorwaerts(const Grid& g, double lat, double lon, double& x, double& y) {
    float p0 = static_cast<float>(g.lat0 * rad), p1 = static_cast<float>(g.sp1 * rad),
          p2 = static_cast<float>(g.sp2 * rad), l0 = static_cast<float>(g.lon0 * rad);
    geo::lambert_hin(lat * rad, lon * rad, x, y, p0, p1, p2, l0);
    x += g.fe;
    y += g.fn;
}

void rueckwaerts(const Grid& g, double x, double y, double& lat, double& lon) {
    float p0 = static_cast<float>(g.lat0 * rad), p1 = static_cast<float>(g.sp1 * rad),
          p2 = static_cast<float>(g.sp2 * rad), l0 = static_cast<float>(g.lon0 * rad);
    // The inverse puts out longitude before latitude, while the forward takes latitude first. A
    // swap would still compile, since both are double.
    double lam = 0, phi = 0;
    // The false origin comes off in double before narrowing: a float near 6600000 has steps of 0.5
    // m, but below 1000 km at most 0.0625 m.
    geo::lambert_zurueck(static_cast<float>(x - g.fe), static_cast<float>(y - g.fn), lam, phi, p0,
                         p1, p2, l0);
    lat = phi / rad;
    lon = lam / rad;
}

// Reference points computed with PROJ (see the fixture's header for the commands).
TEST_F(Lambert, AgreesWithPublishedGrids) {
    const auto lines = fixture_lines("geo_lambert_ref.txt");
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        std::istringstream f(line);
        std::string name;
        double lon, lat, e, nn;
        f >> name >> lon >> lat >> e >> nn;
        // Every name other than II is taken as the GRS80 grid.
        const Grid& g = name == "II" ? grid_ii : grid_93;
        waehle(g.datum);
        double x = 0, y = 0;
        vorwaerts(g, lat, lon, x, y);
        // Single-precision parameters and constants leave some decimetres.
        EXPECT_NEAR(x, e, 0.6) << line;
        EXPECT_NEAR(y, nn, 0.6) << line;
        double blat = 0, blon = 0;
        // Starts from the reference values, not from the x and y just computed, so that errors of
        // the two directions cannot cancel out.
        rueckwaerts(g, e, nn, blat, blon);
        EXPECT_NEAR(blat, lat, 1e-5) << line;
        EXPECT_NEAR(blon, lon, 1e-5) << line;
    }
}

// Forward and back with the same single-precision constants: what is left is the plane
// values' single precision (centimetres), so the iteration's last step must be part of
// the result.
TEST_F(Lambert, InverseEndsWithTheLastIterationStep) {
    for (const Grid* g : {&grid_ii, &grid_93}) {
        waehle(g->datum);
        for (double lat : {41.5, 44.0, 46.8, 49.3, 51.0}) {
            for (double lon : {-4.5, 2.3, 8.2}) {
                double x = 0, y = 0, blat = 0, blon = 0;
                vorwaerts(*g, lat, lon, x, y);
                rueckwaerts(*g, x, y, blat, blon);
                // 5e-7 degrees of latitude are about 6 cm on the ground, twenty times tighter than
                // in the reference test.
                EXPECT_NEAR(blat, lat, 5e-7) << g->datum << " " << lat << " " << lon;
                EXPECT_NEAR(blon, lon, 5e-7) << g->datum << " " << lat << " " << lon;
            }
        }
    }
}

TEST_F(Lambert, OriginOfZone1IsZero) {
    waehle("NTF");
    float p0 = static_cast<float>(49.5 * rad), p1 = static_cast<float>(48.59852285 * rad),
          p2 = static_cast<float>(50.39591163 * rad), l0 = static_cast<float>(2.3372222 * rad);
    double x = 1, y = 1;
    // Latitude and longitude are the float parameters widened, not 49.5 * rad computed again, so
    // the longitude difference is exactly 0. The outputs start at 1 so that values left unwritten
    // would fail.
    geo::lambert_hin(static_cast<double>(p0), static_cast<double>(l0), x, y, p0, p1, p2, l0);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 0, 0.5); // rho0 is held in single precision
}

TEST_F(Lambert, ForwardThenInverseReturnsThePosition) {
    waehle("NTF");
    for (double lat : {42.0, 44.5, 46.8, 49.0, 51.0})
        for (double lon : {-4.5, 0.0, 2.3, 6.0, 9.5}) {
            double x = 0, y = 0, blat = 0, blon = 0;
            vorwaerts(grid_ii, lat, lon, x, y);
            rueckwaerts(grid_ii, x, y, blat, blon);
            EXPECT_NEAR(blat, lat, 2e-5) << lat << " " << lon;
            EXPECT_NEAR(blon, lon, 2e-5) << lat << " " << lon;
        }
}

TEST_F(Lambert, MarkerTakesTheParametersFromTheDrawnArea) {
    auto& st = geo::state();
    waehle("WGS 84");
    st.box_min = pos(45, 5);
    st.box_max = pos(50, 15);
    // The two 1000s are the marker; p0 and l0 start at 0 and are filled in by the call.
    float p0 = 0, p1 = 1000, p2 = 1000, l0 = 0;
    double x = 0, y = 0;
    geo::lambert_hin(47 * rad, 10 * rad, x, y, p0, p1, p2, l0);
    // For the area 45 to 50 north and 5 to 15 east, the parallels lie one degree inside the edges,
    // the origin latitude is the southern edge and the central meridian is the middle, (5 + 15) /
    // 2 = 10.
    EXPECT_NEAR(p1 / rad, 46, 1e-5);
    EXPECT_NEAR(p2 / rad, 49, 1e-5);
    EXPECT_NEAR(p0 / rad, 45, 1e-5);
    EXPECT_NEAR(l0 / rad, 10, 1e-5);
    // x counts from the western edge (the south-west corner lies at x = 0), y from the
    // southern edge on the central meridian.
    double xw = 1, yw = 1;
    float q0 = 0, q1 = 1000, q2 = 1000, m0 = 0;
    geo::lambert_hin(45 * rad, 5 * rad, xw, yw, q0, q1, q2, m0);
    EXPECT_NEAR(xw, 0, 1);
    double xm = 1, ym = 1;
    q0 = 0, q1 = 1000, q2 = 1000, m0 = 0; // the first call wrote the parameters back
    geo::lambert_hin(45 * rad, 10 * rad, xm, ym, q0, q1, q2, m0);
    EXPECT_NEAR(ym, 0, 1);
    // On the central meridian x consists of the western shift alone: 5 degrees of longitude at
    // latitude 45 are roughly 390 km. Without the shift it would be 0.
    EXPECT_GT(xm, 300000);
    // The inverse undoes the western shift.
    double lam = 0, phi = 0;
    float r0 = 0, r1 = 1000, r2 = 1000, n0 = 0;
    // x and y are still those of the first call, for 47 north and 10 east. The inverse gets the
    // marker too, because explicit parameters would leave the shift in x.
    geo::lambert_zurueck(static_cast<float>(x), static_cast<float>(y), lam, phi, r0, r1, r2, n0);
    EXPECT_NEAR(phi / rad, 47, 1e-5);
    EXPECT_NEAR(lam / rad, 10, 1e-5);
}

TEST_F(Lambert, MarkerWithWesternEdgeOnGreenwichGetsNoShift) {
    auto& st = geo::state();
    waehle("WGS 84");
    st.box_min = pos(45, 0);
    st.box_max = pos(50, 10);
    float p0 = 0, p1 = 1000, p2 = 1000, l0 = 0;
    double x = 0, y = 0;
    geo::lambert_hin(47 * rad, 8 * rad, x, y, p0, p1, p2, l0);
    // The same parameters given explicitly: no western shift either.
    float q0 = p0, q1 = p1, q2 = p2, m0 = l0;
    double xe = 0, ye = 0;
    // The first call has written its derived values into p0 to l0, so both calls compute with
    // identical floats and can be compared without a tolerance in metres.
    geo::lambert_hin(47 * rad, 8 * rad, xe, ye, q0, q1, q2, m0);
    EXPECT_DOUBLE_EQ(x, xe);
    EXPECT_DOUBLE_EQ(y, ye);
}

TEST_F(Lambert, MarkerParallelsFromTheProjectionParameters) {
    auto& st = geo::state();
    waehle("WGS 84");
    st.box_min = pos(45, 5);
    st.box_max = pos(50, 15);
    // The 0.0003 is in radians, about 0.0172 degrees, so "45,45" becomes 44.9828 and 45.0172. For
    // "0,0" moving apart gives -0.0003 and 0.0003, which still sum to 0; parallels symmetric about
    // the equator have a cone constant of 0, hence the first ends another 0.0006 lower, at
    // -0.0009.
    struct { const char* param; double p1, p2; } cases[] = {
        {"44,49", 44, 49},
        {" 47 , ", 47, 49},                    // second value missing: from the area
        {",48", 46, 48},                        // first value missing: from the area
        {"45,45", 45 - 0.0003 / rad, 45 + 0.0003 / rad},    // equal parallels moved apart
        {"0,0", -0.0009 / rad, 0.0003 / rad},   // sum near zero: first one lowered
    };
    for (const auto& c : cases) {
        st.proj_param = c.param;
        // Declared inside the loop so that each case starts from the marker and not from the
        // parallels derived for the case before.
        float p0 = 0, p1 = 1000, p2 = 1000, l0 = 0;
        double x = 0, y = 0;
        geo::lambert_hin(47 * rad, 10 * rad, x, y, p0, p1, p2, l0);
        EXPECT_NEAR(p1 / rad, c.p1, 1e-5) << c.param;
        EXPECT_NEAR(p2 / rad, c.p2, 1e-5) << c.param;
    }
}

TEST_F(Lambert, InvalidAreaGivesZero) {
    auto& st = geo::state();
    waehle("WGS 84");
    st.box_min = pos(50, 5);
    st.box_max = pos(45, 15); // north below south
    float p0 = 0, p1 = 1000, p2 = 1000, l0 = 0;
    // Nonzero start values show that the zeros are really written. The same holds for lam and phi
    // below.
    double x = 5, y = 5;
    geo::lambert_hin(47 * rad, 10 * rad, x, y, p0, p1, p2, l0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    double lam = 5, phi = 5;
    geo::lambert_zurueck(1000, 1000, lam, phi, p0, p1, p2, l0);
    EXPECT_EQ(lam, 0);
    EXPECT_EQ(phi, 0);
}

TEST_F(Lambert, FailureInsideTheForwardGivesZeroAndALogLine) {
    auto& st = geo::state();
    waehle("WGS 84");
    std::vector<std::string> log;
    st.trace_log = true;
    st.trace_write = [&log](const std::string& s) { log.push_back(s); };
    // Equal standard parallels given explicitly: the cone constant is 0/0.
    float p0 = static_cast<float>(46 * rad), p1 = static_cast<float>(46 * rad), p2 = p1, l0 = 0;
    double x = 5, y = 5;
    geo::lambert_hin(47 * rad, 1 * rad, x, y, p0, p1, p2, l0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // ASSERT stops the test here if the log is empty, since log[0] below would then be out of
    // range.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("lambert error", 0), 0u);
    // Without the log nothing is written, the outputs are 0 all the same.
    st.trace_log = false;
    geo::lambert_hin(47 * rad, 1 * rad, x, y, p0, p1, p2, l0);
    EXPECT_EQ(log.size(), 1u);
    // The failure must not ask the user anything either.
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Lambert, InverseAtTheApexRaisesAnError) {
    waehle("NTF");
    float p0 = static_cast<float>(46.8 * rad), p1 = static_cast<float>(45.898918964419 * rad),
          p2 = static_cast<float>(47.696014502038 * rad), l0 = static_cast<float>(2.3372222 * rad);
    double x = 0, y = 0;
    // At the pole the distance from the apex is 0, so y is the full rho0. Fed back in, this gives
    // the inverse a radius of 0, from which no latitude or longitude follows; unlike the forward,
    // it passes the error on to the caller.
    geo::lambert_hin(geo::PI / 2, l0, x, y, p0, p1, p2, l0); // the pole: y = rho0
    double lam = 0, phi = 0;
    EXPECT_THROW(geo::lambert_zurueck(0, static_cast<float>(y), lam, phi, p0, p1, p2, l0),
                 platform::Error);
}

TEST_F(Lambert, ConstantsFollowTheDatum) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    waehle("NTF");
    vorwaerts(grid_ii, 48.85, 2.35, x1, y1);
    waehle("Intl");
    vorwaerts(grid_ii, 48.85, 2.35, x2, y2);
    EXPECT_GT(std::fabs(y1 - y2), 1); // another ellipsoid, another grid value
    // Going back to the first datum must give the first values again: constants kept from the
    // other ellipsoid would show as a difference.
    waehle("NTF");
    double x3 = 0, y3 = 0;
    vorwaerts(grid_ii, 48.85, 2.35, x3, y3);
    EXPECT_DOUBLE_EQ(x1, x3);
    EXPECT_DOUBLE_EQ(y1, y3);
}

} // namespace
