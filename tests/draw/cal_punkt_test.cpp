// Entering reference points: drawing points to picture pixels and back, the pixel texts,
// the changed mark and the preview with the placing of the view.
#include <gtest/gtest.h>

#include <string>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/cal_punkt.h"
#include "draw/karte_cal.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "print/druck_hilfen.h"
#include "projektion_fixture.h"
#include "support/language_texts.h"

namespace {

using geotest::pos;

// Checks the conversions between screen and picture pixels, and the two steps around a preview:
// cal_modus_setzen marks the points as changed, cal_punkt_setzen takes them over from the panel
// and draws. SetUp lays a 4000 x 3000 picture inside the view, with its corners 0.05 degrees in
// from the edges of the box. The panel gives a pixel as text in the form position/size. The ZEI
// job is replaced by one that counts the drawings and notes the view's corner at that moment,
// which shows whether the view was placed before the drawing.
class CalPunktTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        draw::reset_kalibrierung();
        geo::state().proj_modus = 1;
        box(47.0, 11.0, 47.2, 11.3);
        auto& m = draw::ansicht().karten[0];
        m.width = 4000;
        m.height = 3000;
        m.pos00 = pos(47.05, 11.05);
        m.posWH = pos(47.15, 11.25);
        auto& pn = draw::kalibrierung().panel;
        pn.x[0] = "0/4000";
        pn.y[0] = "0/3000";
        vorher_ = app::register_job("ZEI", [this](const std::string& p) {
            ++zeichnungen_;
            box_beim_zeichnen_ = geo::state().box_min;
            EXPECT_EQ(p, "0");
        });
    }
    // The job goes back first, since the one installed by SetUp points into this fixture.
    void TearDown() override {
        app::register_job("ZEI", vorher_);
        draw::reset_kalibrierung();
        DrawTest::TearDown();
    }
    app::JobFn vorher_;
    int zeichnungen_ = 0;
    geo::pos_rec box_beim_zeichnen_;
};

TEST_F(CalPunktTest, ZahlText) {
    struct Fall {
        float v;
        char dez;
        const char* text;
    };
    // At most one decimal is shown and a whole number gets none. Halves go away from zero (-3.25
    // gives -3.3), and the separator comes from the locale.
    for (const Fall& f : {Fall{12, '.', "12"}, Fall{12.5f, '.', "12.5"}, Fall{0, '.', "0"}, Fall{12.5f, ',', "12,5"},
                          Fall{-3.25f, '.', "-3.3"}}) {
        platform::locale().decimal = f.dez;
        EXPECT_EQ(draw::zahl_text(f.v), f.text) << f.v;
    }
    // The locale is shared by the whole program, so the last case's separator must not stay
    // behind.
    platform::locale().decimal = '.';
}

TEST_F(CalPunktTest, DrawingPointsAndPicturePixels) {
    const auto& m = draw::ansicht().karten[0];
    float x00 = 0, y00 = 0, xWH = 0, yWH = 0;
    draw::wgs_to_screen(m.pos00, x00, y00, -1);
    draw::wgs_to_screen(m.posWH, xWH, yWH, -1);
    // Starting at -1 shows that the function really writes the expected 0.
    float px = -1, py = -1;
    // pos00 is picture pixel (0, 0) and posWH is (width, height); everything between is linear, as
    // the half-way check shows.
    draw::calpunkt1_xy(x00, y00, px, py);
    EXPECT_NEAR(px, 0, 1e-3);
    EXPECT_NEAR(py, 0, 1e-3);
    draw::calpunkt1_xy(xWH, yWH, px, py);
    EXPECT_NEAR(px, 4000, 1e-2);
    EXPECT_NEAR(py, 3000, 1e-2);
    // Half way on the screen is half way on the picture, and back.
    draw::calpunkt1_xy((x00 + xWH) / 2, (y00 + yWH) / 2, px, py);
    EXPECT_NEAR(px, 2000, 1e-2);
    EXPECT_NEAR(py, 1500, 1e-2);
    // Converts a pixel to the screen and back, so the two functions are tested as inverses without
    // a fixed screen coordinate.
    float sx = 0, sy = 0;
    draw::calpunkt2_xy(1000, 2000, sx, sy);
    draw::calpunkt1_xy(sx, sy, px, py);
    EXPECT_NEAR(px, 1000, 1e-2);
    EXPECT_NEAR(py, 2000, 1e-2);

    // A picture width of 0 leaves sx as it was.
    draw::kalibrierung().panel.x[0] = "0/0";
    sx = 77;
    draw::calpunkt2_xy(1000, 2000, sx, sy);
    EXPECT_EQ(sx, 77);
}

TEST_F(CalPunktTest, ChangedMark) {
    auto& c = draw::kalibrierung();
    int neu = 0;
    c.blink_neu = [&] { ++neu; };
    // The value -1 is left alone and sets no caption, while 2, the state a preview leaves behind,
    // goes back to 1.
    c.cal_geaendert = -1;
    draw::cal_modus_setzen();
    EXPECT_EQ(c.cal_geaendert, -1);
    EXPECT_EQ(c.panel.vorschau_caption, "");

    c.cal_geaendert = 2;
    draw::cal_modus_setzen();
    EXPECT_EQ(c.cal_geaendert, 1);
    EXPECT_EQ(c.panel.vorschau_caption, app::res_txt(5190));
    EXPECT_EQ(c.panel.standard_knopf, 1);
    EXPECT_EQ(neu, 0);
    EXPECT_EQ(c.blink_cal, 0);

    // The mark is already 1 here; with zeigen_pend on, the call still starts the blinking.
    c.panel.zeigen_pend = true;
    draw::cal_modus_setzen();
    EXPECT_EQ(neu, 1);
    EXPECT_EQ(c.blink_cal, -1);
}

TEST_F(CalPunktTest, PreviewPlacesTheViewAndDraws) {
    auto& c = draw::kalibrierung();
    auto& pn = c.panel;
    auto& st = app::state().zeich_einst.zeich_st;
    pn.x[0] = "100/4000";
    // The decimal comma is accepted and read as 200.5.
    pn.y[0] = "200,5/3000";
    pn.x[1] = "3900/4000";
    pn.y[1] = "2800/3000";
    pn.wayp[0] = "Kirche";
    pn.cal_pos[0] = pos(47.06, 11.06);
    pn.cal_pos[1] = pos(47.14, 11.24);
    // Slider steps are tenths for the stretch and twentieths for the shear: 15 / 10 = 1.5 and -10
    // / 20 = -0.5.
    pn.dehn_w = 15;
    pn.Scher_w = -10;
    int uebersicht = 0;
    c.uebersicht_gewaehlt = [&] { ++uebersicht; };
    // A map that is not calibrated yet: the preview raises the status to 3, calls
    // uebersicht_gewaehlt and switches Massstab_akt to its first entry.
    draw::state().zeichnung.karte_status = 1;
    st.Massstab_akt = {false, false, true};
    // The view far away from the map: moved onto reference point 0 before drawing.
    box(10, 10, 10.2, 10.3);
    draw::cal_punkt_setzen();
    EXPECT_EQ(uebersicht, 1);
    EXPECT_TRUE(st.Massstab_akt[0]);
    EXPECT_EQ(draw::state().zeichnung.karte_status, 3);
    EXPECT_EQ(c.cal_punkt[0].x, 100);
    EXPECT_DOUBLE_EQ(c.cal_punkt[0].y, 200.5);
    EXPECT_EQ(c.cal_punkt[0].text, "Kirche");
    EXPECT_EQ(c.cal_punkt[1].pos.lat, pos(47.14, 11.24).lat);
    EXPECT_FLOAT_EQ(c.cal_dehnung, 1.5f);
    EXPECT_FLOAT_EQ(c.cal_scherung, -0.5f);
    EXPECT_EQ(zeichnungen_, 1);
    EXPECT_EQ(box_beim_zeichnen_.lat, pos(47.06, 11.06).lat);
    EXPECT_EQ(box_beim_zeichnen_.lon, pos(47.06, 11.06).lon);
    // The view keeps its height when it moves: 47.06 + 0.2 = 47.26.
    EXPECT_NEAR(geotest::deg(geo::state().box_max.lat), 47.26, 1e-6);
    EXPECT_EQ(c.cal_geaendert, 2);
    EXPECT_EQ(pn.vorschau_caption, app::res_txt(5610));
    EXPECT_EQ(pn.standard_knopf, 0);
    EXPECT_FALSE(pn.tip[1].empty());  // cal_check ran

    // Fixed scale: the view stays, the print sheet moves.
    st.Massstab_akt = {false, true, false};
    // The first preview moved the view, so it is put far away again; otherwise its staying in
    // place would prove nothing.
    box(10, 10, 10.2, 10.3);
    print::state().blatt_pos_x = 0;
    print::state().blatt_pos_y = 0;
    draw::cal_punkt_setzen();
    EXPECT_EQ(uebersicht, 1);  // calibrated already
    EXPECT_EQ(geo::state().box_min.lat, pos(10, 10).lat);
    EXPECT_NE(print::state().blatt_pos_x, 0);
    EXPECT_EQ(zeichnungen_, 2);
}

} // namespace
