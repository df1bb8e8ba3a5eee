// The fine adjustment sliders of the calibration panel and the coupling of point 2.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/cal_feinjust.h"
#include "draw/karte_cal.h"
#include "geo/pos_text.h"
#include "platform/events.h"
#include "support/language_texts.h"
#include "cal_fixture.h"
#include "projektion_fixture.h"

namespace {

using geotest::deg;

// Feeds slider values straight into the change handlers and reads back labels, highlights, button
// visibility and the panel's marks. The wait and repaint callbacks are replaced by counters, so a
// pause shows as a number and costs no time. The coupling test uses the same state, but fills the
// point texts before it switches the coupling on.
class CalFeinjustTest : public caltest::CalFixture {
protected:
    void SetUp() override {
        CalFixture::SetUp();
        // Whole steps pause in this mode; the test of the pauses switches to mode 2 to see them
        // stay away.
        app::state().zeich_einst.cal_modus = 1;
        draw::feinjust().warten_bis = [this](double) { ++pausen; };
        draw::feinjust().neu_malen = [this] { ++gemalt; };
    }
    void TearDown() override {
        CalFixture::TearDown();
    }
    int pausen = 0;
    int gemalt = 0;
    // The program's clock on a machine that has run for more than a day.
    platform::ScriptedTime uhr{2.5 * 86400};
};

TEST_F(CalFeinjustTest, LabelsHighlightAndResetButtons) {
    struct Fall {
        int16_t v;
        bool scher;
        std::string wert;  // the placeholder's text
        bool gelb;
    };
    // A stretch step is 0.1 percent and a shear step 0.05 degrees: 15 reads +1.5%, and -61 reads
    // -3.05 degrees. The highlight begins one step beyond 5 percent or 3 degrees, in either
    // direction, so 50 and -60 stay plain while 51 and -61 turn yellow. Zero shows a text of its
    // own in place of a number.
    const Fall faelle[] = {
        {0, false, app::res_txt(5630), false}, {15, false, "+1.5%", false}, {50, false, "+5.0%", false},
        {51, false, "+5.1%", true},           {-700, false, "-70.0%", true}, {0, true, app::res_txt(5630), false},
        {-60, true, "-3.00\xB0", false},      {-61, true, "-3.05\xB0", true}, {200, true, "+10.00\xB0", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.v) + (f.scher ? " shear" : " stretch"));
        auto& fj = draw::feinjust();
        if (f.scher) {
            draw::scher_w_change(f.v);
            EXPECT_EQ(fj.Scher_t, app::res_txt(5641, f.wert));
            EXPECT_EQ(fj.Scher_t_gelb, f.gelb);
            EXPECT_EQ(fj.scher_0_sichtbar, f.v != 0);
            EXPECT_EQ(draw::kalibrierung().panel.Scher_w, f.v);
        } else {
            draw::dehn_w_change(f.v);
            EXPECT_EQ(fj.dehn_t, app::res_txt(5640, f.wert));
            EXPECT_EQ(fj.dehn_t_gelb, f.gelb);
            EXPECT_EQ(fj.dehn_0_sichtbar, f.v != 0);
            EXPECT_EQ(draw::kalibrierung().panel.dehn_w, f.v);
        }
        // The label can also be had from the value alone, and must match the one the handler
        // stored.
        EXPECT_EQ(draw::regler_text(f.v, f.scher), f.scher ? fj.Scher_t : fj.dehn_t);
    }
    // The comparisons above look up the text on both sides and would also agree on a wrong one;
    // this line pins the wording itself.
    EXPECT_EQ(app::res_txt(5640, "+1.5%"), "Stretch +1.5%");
}

TEST_F(CalFeinjustTest, ChangeMarksThePreviewAndPausesOnWholeSteps) {
    auto& kal = draw::kalibrierung();
    // 9 is 0.9 percent: the change is marked, but there is no pause because the value is not a
    // whole percent.
    draw::dehn_w_change(9);
    EXPECT_EQ(kal.cal_geaendert, 1);
    EXPECT_EQ(kal.panel.vorschau_caption, app::res_txt(5190));
    EXPECT_EQ(kal.panel.standard_knopf, 1);
    EXPECT_EQ(pausen, 0);
    draw::dehn_w_change(10);
    EXPECT_EQ(pausen, 1);
    EXPECT_EQ(gemalt, 1);
    draw::dehn_w_change(11);
    EXPECT_EQ(pausen, 1);
    // For the shear a whole step is a whole degree, which takes 20 units: 10 is 0.5 degrees and
    // does not pause, -20 is -1 degree and does.
    draw::scher_w_change(10);
    EXPECT_EQ(pausen, 1);
    draw::scher_w_change(-20);
    EXPECT_EQ(pausen, 2);
    app::state().zeich_einst.cal_modus = 2;  // the three-point search does not pause
    draw::dehn_w_change(20);
    EXPECT_EQ(pausen, 2);

    // An imported OziExplorer calibration is not watched.
    kal.cal_geaendert = -1;
    // Emptied so that a caption set by the next change would show.
    kal.panel.vorschau_caption.clear();
    draw::dehn_w_change(3);
    EXPECT_EQ(kal.cal_geaendert, -1);
    EXPECT_TRUE(kal.panel.vorschau_caption.empty());
}

TEST_F(CalFeinjustTest, ResetButtonsSetZeroOnlyWhenNeeded) {
    auto& kal = draw::kalibrierung();
    draw::dehn_w_change(25);
    draw::scher_w_change(-5);
    // Both slider changes have set the mark, so it is cleared to show that the button sets it
    // again through the change it triggers.
    kal.cal_geaendert = 0;
    draw::dehn_0_click();
    EXPECT_EQ(kal.panel.dehn_w, 0);
    EXPECT_FALSE(draw::feinjust().dehn_0_sichtbar);
    EXPECT_EQ(kal.cal_geaendert, 1);
    draw::scher_0_click();
    EXPECT_EQ(kal.panel.Scher_w, 0);
    EXPECT_FALSE(draw::feinjust().scher_0_sichtbar);
    kal.cal_geaendert = 0;
    draw::dehn_0_click();  // already 0: no change event
    EXPECT_EQ(kal.cal_geaendert, 0);
}

TEST_F(CalFeinjustTest, CouplingNotesDistanceAndBearingOrGridDifferences) {
    auto& pn = draw::kalibrierung().panel;
    auto& fj = draw::feinjust();
    // Point 2 about 1 km north of point 1 on the central meridian of UTM zone 32.
    const geo::pos_rec p1 = geotest::pos(47.0, 9.0), p2 = geotest::pos(47.009, 9.0);
    struct Fall {
        int16_t posform;
        bool km;
        bool gitter;
        float v0, v1;
    };
    // 0.009 degrees of latitude at about 111.2 km each make about 1.0007 km. In formats 0 and 1
    // the pair is distance and bearing, here 1.0007 and 0 for due north. In format 3 it is the
    // east and north difference, 0 and 1.0007, in kilometres whether or not gitter_km is set.
    const Fall faelle[] = {
        {0, false, false, 1.0007f, 0.0f},
        {1, false, false, 1.0007f, 0.0f},
        {3, false, true, 0.0f, 1.0007f},
        {3, true, true, 0.0f, 1.0007f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.posform);
        geo::state().posform = f.posform;
        app::state().gitter_km = f.km;
        // The centre and the format are set before the texts are made, so that the texts and the
        // coupling work on the same settings.
        geo::state().box_mitte = p1;
        for (int i = 0; i < 2; ++i) geo::pos_text(i ? p2 : p1, pn.zone[i], pn.lon[i], pn.lat[i], -1, -1);
        // An impossible start value, so offsets left over from the previous case cannot pass for
        // new ones.
        fj.fest_versatz[0] = fj.fest_versatz[1] = -99;
        draw::fest_click(true);
        EXPECT_EQ(fj.fest_gitter, f.gitter);
        EXPECT_NEAR(fj.fest_versatz[0], f.v0, 0.01);
        // A bearing a hair west of north comes out just under 360, such as 359.995, and is folded
        // to -0.005 before the comparison with 0. Grid differences are lengths and stay as they
        // are.
        const float b = f.gitter || fj.fest_versatz[1] < 180 ? fj.fest_versatz[1] : fj.fest_versatz[1] - 360;
        EXPECT_NEAR(b, f.v1, 0.01);
        // Switching off keeps the offset.
        draw::fest_click(false);
        EXPECT_NEAR(fj.fest_versatz[0], f.v0, 0.01);
        EXPECT_FALSE(fj.fest);
    }
    app::state().gitter_km = false;
    EXPECT_TRUE(boxes->asked.empty());
}

} // namespace
