// The area of a polygon in the plane of the drawing's projection.
#include "geo/segment.h"

#include "app/state.h"
#include "draw/projektion.h"
#include "geo/geo_fixture.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "platform/locale.h"
#include "support/comma_locale.h"

using namespace geotest;

namespace {

class Area : public GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        platform::locale().decimal = '.';
        draw::projektion_einrichten();
        lies(test_datums);
        waehle("WGS 84");
        geo::state().posform = 3;
    }
    geo::pos_rec utm(const char* e, const char* n) {
        geo::pos_rec p;
        geo::koord_parse("32U", e, n, p, 3, -1);
        return p;
    }
    std::vector<geo::pos_rec> quadrat() {
        return {utm("0500000", "5300000"), utm("0501000", "5300000"), utm("0501000", "5301000"),
                utm("0500000", "5301000"), utm("0500000", "5300000")};
    }
};

TEST_F(Area, SquareKilometreInUtm) {
    auto pts = quadrat();
    EXPECT_EQ(geo::flaeche(pts, 4), "1.00000");
    app::state().fakt_dist = 1609.344f;
    EXPECT_EQ(geo::flaeche(pts, 4), "0.386102");
    // The other way round gives the same area.
    std::vector<geo::pos_rec> rueck(pts.rbegin(), pts.rend());
    app::state().fakt_dist = 1000;
    EXPECT_EQ(geo::flaeche(rueck, 4), "1.00000");
}

TEST_F(Area, OneOrTwoPointsGiveZero) {
    auto pts = quadrat();
    EXPECT_EQ(geo::flaeche(pts, 0), "0.00000");
    EXPECT_EQ(geo::flaeche(pts, 1), "0.00000");
}

TEST_F(Area, DegreeFormatsUseThePlaneAroundTheFirstPoint) {
    geo::state().posform = 1;
    auto pts = quadrat();
    const double a = testsupport::c_strtod(geo::flaeche(pts, 4).c_str());
    EXPECT_NEAR(a, 1.0, 0.01); // a sphere instead of the ellipsoid's grid
}

TEST_F(Area, OutsideTheGridAndTheProjectionModeIsRestored) {
    auto& st = geo::state();
    st.proj_modus = 1;
    st.posform = 8; // British Grid, the square lies in Germany
    auto pts = quadrat();
    EXPECT_EQ(geo::flaeche(pts, 4), "??? ");
    EXPECT_EQ(st.proj_modus, 1);
    st.posform = 3;
    EXPECT_EQ(geo::flaeche(pts, 4), "1.00000");
    EXPECT_EQ(st.proj_modus, 1);
    // A point that cannot be placed.
    st.wgs_to_xy_m = [](const geo::pos_rec&, float& x, float& y, const geo::pos_rec&,
                        const geo::pos_rec&) { x = y = -1e20f; };
    EXPECT_EQ(geo::flaeche(pts, 4), "??? ");
    EXPECT_EQ(st.proj_modus, 1);
}

TEST_F(Area, TheZoneOfTheDrawingIsKept) {
    // A drawing pass may wait for events while the area is asked for: the zone the drawing
    // fixed is there again afterwards.
    auto& st = geo::state();
    st.letzte_zone = 31;
    st.letzte_zone_text = "31U";
    auto pts = quadrat();
    EXPECT_EQ(geo::flaeche(pts, 4), "1.00000");
    EXPECT_EQ(st.letzte_zone, 31);
    EXPECT_EQ(st.letzte_zone_text, "31U");
}

} // namespace
