// Two-point map calibration: stretch, scale, rotation and corners in the sphere, plane and
// grid modes, and the panel's preview hints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_cal.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "geo/pos_text.h"
#include "platform/number.h"
#include "projektion_fixture.h"
#include "support/language_texts.h"

namespace {

using geotest::deg;
using geotest::pos;

draw::calp_rec pkt(double x, double y, double lat, double lon) {
    draw::calp_rec p;
    p.x = x;
    p.y = y;
    p.pos = pos(lat, lon);
    return p;
}

class CalSetTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        draw::reset_kalibrierung();
        app::state().fakt_dist = 1000;
        app::state().einheit_dist_text = "km";
    }
    void TearDown() override {
        draw::reset_kalibrierung();
        DrawTest::TearDown();
    }
    draw::karte_rec& k(int i) { return draw::ansicht().karten[static_cast<size_t>(i)]; }
    void groesse(int w, int h) {
        k(0).width = w;
        k(0).height = h;
    }
    // Great-circle distance in km (spherical, mean radius) as an independent check.
    static double km(geo::pos_rec a, geo::pos_rec b) {
        const double r = M_PI / 180;
        const double p1 = deg(a.lat) * r, p2 = deg(b.lat) * r, dl = (deg(b.lon) - deg(a.lon)) * r;
        return 6371.0 * std::acos(std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl));
    }
};

TEST_F(CalSetTest, StretchFollowsThePictureShape) {
    struct Fall {
        int w, h;
        float stretch;
    };
    const Fall faelle[] = {{3000, 2000, 1 / 1.02f}, {2000, 3000, 1.02f}, {2000, 2000, 1.02f}};
    draw::kalibrierung().cal_dehnung = 2;
    draw::kalibrierung().cal_scherung = 1.5f;
    for (const Fall& f : faelle) {
        groesse(f.w, f.h);
        float s = 1;
        // Coincident points: only stretch and shear are written.
        k(0).rotation = 33;
        draw::cal_set(pkt(5, 5, 47, 11), pkt(5, 5, 47, 11), s, 0);
        EXPECT_FLOAT_EQ(k(0).stretch, f.stretch) << f.w << "x" << f.h;
        EXPECT_FLOAT_EQ(k(0).shear, 1.5f);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(k(0).rotation, 33);
    }
}

// Reference points on the lower-left and upper-right picture corners put the corners on
// their positions, whatever the mode.
TEST_F(CalSetTest, CornersOnTheReferencePointsInEveryMode) {
    struct Fall {
        const char* name;
        int16_t proj;
        bool leere_box;
        int16_t posform;
        bool km;
    };
    const Fall faelle[] = {
        {"sphere (empty box, Mercator)", 1, true, 0, false},
        {"sphere (empty box, Lambert)", 0, true, 0, false},
        {"sphere mode", 2, false, 0, false},
        {"Mercator plane", 1, false, 0, false},
        {"Lambert plane", 0, false, 0, false},
        {"UTM grid in metres", 3, false, 3, false},
        {"UTM grid in km", 3, false, 3, true},
    };
    // The ground has the picture's proportions: a north-up map.
    const draw::calp_rec a = pkt(0, 0, 47.5, 11.0), b = pkt(2000, 1500, 47.6, 11.2);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        groesse(2000, 1500);
        geo::state().proj_modus = f.proj;
        geo::state().posform = f.posform;
        app::state().gitter_km = f.km;
        if (f.leere_box)
            box(47.55, 11.0, 47.55, 11.2);
        else
            box(47.4, 10.9, 47.7, 11.3);
        float s = 0;
        draw::cal_set(a, b, s, 0);
        EXPECT_NEAR(deg(k(0).pos00.lat), 47.5, 2e-4);
        EXPECT_NEAR(deg(k(0).pos00.lon), 11.0, 2e-4);
        EXPECT_NEAR(deg(k(0).posWH.lat), 47.6, 2e-4);
        EXPECT_NEAR(deg(k(0).posWH.lon), 11.2, 2e-4);
        // Pixels per km: the picture diagonal over the ground distance.
        EXPECT_NEAR(s, 2500 / km(a.pos, b.pos), 2500 / km(a.pos, b.pos) * 0.01);
        EXPECT_LT(std::fabs(k(0).rotation), 2.0f);  // a north-up map in every mode
    }
}

TEST_F(CalSetTest, RotationOfTurnedPictures) {
    struct Fall {
        const char* name;
        draw::calp_rec p2;
        float rotation;
    };
    // Point 1 at picture (1000, 1000) on 47 N 11 E; point 2 0.01 degrees east of it.
    const draw::calp_rec p1 = pkt(1000, 1000, 47, 11);
    const Fall faelle[] = {
        {"north up", pkt(1500, 1000, 47, 11.01), 0},
        {"north to the right", pkt(1000, 500, 47, 11.01), 90},
        {"north to the left", pkt(1000, 1500, 47, 11.01), -90},
        {"upside down", pkt(500, 1000, 47, 11.01), 180},
        {"near 270 is -90", pkt(500, 999.9, 47.01, 11), -90},
    };
    groesse(2000, 2000);
    for (int16_t proj : {int16_t{2}, int16_t{1}}) {
        geo::state().proj_modus = proj;
        box(46.9, 10.9, 47.1, 11.1);
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + " mode " + std::to_string(proj));
            float s = 0;
            draw::cal_set(p1, f.p2, s, 0);
            const float r = k(0).rotation;
            if (f.rotation == 180)
                EXPECT_NEAR(std::fabs(r), 180, 0.5);
            else
                EXPECT_NEAR(r, f.rotation, 0.5);
            EXPECT_GE(r, -180);
            EXPECT_LE(r, 180);
        }
    }
}

TEST_F(CalSetTest, PreviewLeavesTheCornersAndAnIndexOutsideIsReported) {
    groesse(1000, 1000);
    geo::state().proj_modus = 2;
    k(0).pos00 = pos(1, 1);
    float s = 0;
    draw::cal_set(pkt(0, 0, 47, 11), pkt(1000, 1000, 47.01, 11.01), s, -1);
    EXPECT_GT(s, 0);
    EXPECT_EQ(k(0).pos00.lat, pos(1, 1).lat);
    boxes->answer(platform::vbOK);
    draw::cal_set(pkt(0, 0, 47, 11), pkt(1000, 1000, 47.01, 11.01), s, 5);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find(" in cal_set"), std::string::npos);
}

class CalCheckTest : public CalSetTest {
protected:
    // Fills the panel with two points 1000 pixels apart on one picture row and a ground
    // distance given by the longitude of point 2 (degrees, on the equator).
    void punkte(double x2, double y2, const std::string& lon2, const std::string& lat2 = "N0 00.000") {
        auto& pn = draw::kalibrierung().panel;
        pn.x[0] = "0/4000";
        pn.y[0] = "0/3000";
        pn.x[1] = platform::CStrPoint(x2) + "/4000";
        pn.y[1] = platform::CStrPoint(y2) + "/3000";
        pn.lat[0] = "N0 00.000";
        pn.lon[0] = "E0 00.000";
        pn.lat[1] = lat2;
        pn.lon[1] = lon2;
    }
};

TEST_F(CalCheckTest, HintsForTheEnteredPoints) {
    draw::state().zeichnung.karte_status = 3;
    geo::state().posform = 1;
    geo::state().proj_modus = 2;
    groesse(4000, 3000);
    auto& pn = draw::kalibrierung().panel;
    pn.scanres = "200 dpi";
    // 0.0225 degrees of longitude on the equator are about 2.5 km.
    punkte(1000, 0, "E0 01.350");
    k(0).rotation = 12;
    draw::cal_check();
    EXPECT_EQ(k(0).rotation, 12);  // put back
    EXPECT_EQ(pn.tip[1], app::res_txt(4709) + " 0\xB0");
    EXPECT_FALSE(pn.tip1_gelb);
    EXPECT_TRUE(pn.cal_ok);
    EXPECT_NE(pn.tip[2].find("km"), std::string::npos);
    // About 400 pixels per km at 200 dpi: 1 : 19 500 after rounding to a multiple of 500.
    EXPECT_NE(pn.tip[3].find("1 : 19 500"), std::string::npos) << pn.tip[3];

    pn.scanres = "none";
    draw::cal_check();
    EXPECT_EQ(pn.tip[3], app::res_txt(4760));

    // Point 2 below point 1 on the picture but east on the ground: 90 degrees.
    punkte(0, -1000, "E0 01.350");
    draw::cal_check();
    EXPECT_EQ(pn.tip[1], app::res_txt(4709) + " 90.0" + app::res_txt(4730));
    EXPECT_TRUE(pn.tip1_gelb);
    EXPECT_FALSE(pn.cal_ok);

    // 12.34 degrees the other way.
    const double r = 12.34 * M_PI / 180;
    punkte(1000 * std::cos(r), 1000 * std::sin(r), "E0 01.350");
    draw::cal_check();
    EXPECT_EQ(pn.tip[1], app::res_txt(4709) + " 12.3" + app::res_txt(4720));
    EXPECT_FALSE(pn.tip1_gelb);
    EXPECT_TRUE(pn.cal_ok);
}

TEST_F(CalCheckTest, NoPreviewWithoutCalibratedMapOrPoints) {
    auto& pn = draw::kalibrierung().panel;
    pn.tip[3] = "old";
    draw::state().zeichnung.karte_status = 1;
    draw::cal_check();
    EXPECT_EQ(pn.tip[1], app::res_txt(3541));
    EXPECT_EQ(pn.tip[2], app::res_txt(3542));
    EXPECT_EQ(pn.tip[3], "old");

    draw::state().zeichnung.karte_status = 3;
    geo::state().proj_modus = 2;
    groesse(4000, 3000);
    punkte(1000, 0, "");
    pn.cal_ok = true;
    draw::cal_check();
    EXPECT_EQ(pn.tip[3], "");
    EXPECT_TRUE(pn.tip1_gelb);
    EXPECT_FALSE(pn.cal_ok);
}

} // namespace
