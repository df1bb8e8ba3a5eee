/*
 * Checks the complex number helpers and the projection nzmg_hin with its inverse nzmg_zurueck,
 * first at the origin, then against reference points and in round trips. No datum or parameters
 * are set up. Plane values are relative to the origin, so the reference test adds or removes the
 * false origin itself.
 */
#include "geo/nzmg.h"

#include <sstream>

#include "geo_fixture.h"

using namespace geotest;

namespace {

constexpr double rad = 0.017453292519943278;

TEST(Nzmg, ComplexArithmetic) {
    const geo::complex_f a{1, 2}, b{3, -4};
    const auto s = geo::c_add(a, b);
    EXPECT_FLOAT_EQ(s.re, 4);
    EXPECT_FLOAT_EQ(s.im, -2);
    // (1 + 2i)(3 - 4i) = 3 - 4i + 6i + 8 = 11 + 2i; dividing by b below must give a back.
    const auto m = geo::c_mul(a, b);
    EXPECT_FLOAT_EQ(m.re, 11);
    EXPECT_FLOAT_EQ(m.im, 2);
    const auto d = geo::c_div(m, b);
    EXPECT_FLOAT_EQ(d.re, 1);
    EXPECT_FLOAT_EQ(d.im, 2);
    const auto k = geo::c_skal(2.5f, a);
    EXPECT_FLOAT_EQ(k.re, 2.5f);
    EXPECT_FLOAT_EQ(k.im, 5);
}

TEST(Nzmg, OriginIsZero) {
    double x = 1, y = 1;
    // A float near 3.02 radians can be off by about 0.6 m on the ground here, hence the metre
    // allowed. The inverse starts from exact zeros and can be held to 1e-9.
    geo::nzmg_hin(static_cast<float>(173 * rad), static_cast<float>(-41 * rad), x, y);
    EXPECT_NEAR(x, 0, 1);
    EXPECT_NEAR(y, 0, 1);
    double lam = 0, phi = 0;
    geo::nzmg_zurueck(0, 0, lam, phi);
    EXPECT_NEAR(lam / rad, 173, 1e-9);
    EXPECT_NEAR(phi / rad, -41, 1e-9);
}

// Reference points computed with PROJ (see the fixture's header for the command).
TEST(Nzmg, AgreesWithThePublishedGrid) {
    const auto lines = fixture_lines("geo_nzmg_ref.txt");
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        std::istringstream f(line);
        double lon, lat, e, nn;
        f >> lon >> lat >> e >> nn;
        double x = 0, y = 0;
        geo::nzmg_hin(static_cast<float>(lon * rad), static_cast<float>(lat * rad), x, y);
        EXPECT_NEAR(x + 2510000, e, 1.0) << line;
        EXPECT_NEAR(y + 6023150, nn, 1.0) << line;
        double lam = 0, phi = 0;
        // Subtracted in double before the cast, because a float near 6 million only resolves 0.5
        // m.
        geo::nzmg_zurueck(static_cast<float>(e - 2510000), static_cast<float>(nn - 6023150), lam, phi);
        // A metre on the ground is about 1e-5 degrees.
        EXPECT_NEAR(phi / rad, lat, 1e-5) << line;
        // Wider than for latitude because meridians converge: at 41 south, 1e-5 / cos(41) is about
        // 1.3e-5 degrees.
        EXPECT_NEAR(lam / rad, lon, 1.3e-5) << line;
    }
}

TEST(Nzmg, RoundTripOverNewZealand) {
    for (double lat = -47; lat <= -34; lat += 1.3)
        for (double lon = 166.5; lon <= 178.5; lon += 1.5) {
            double x = 0, y = 0, lam = 0, phi = 0;
            geo::nzmg_hin(static_cast<float>(lon * rad), static_cast<float>(lat * rad), x, y);
            geo::nzmg_zurueck(static_cast<float>(x), static_cast<float>(y), lam, phi);
            EXPECT_NEAR(phi / rad, lat, 1e-5) << lat << " " << lon;
            EXPECT_NEAR(lam / rad, lon, 1.3e-5) << lat << " " << lon;
        }
}

} // namespace
