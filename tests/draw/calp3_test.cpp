// Three-point calibration: the stretch and shear found from a third point, and each answer
// of the fine-adjustment dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/cal_feinjust.h"
#include "draw/cal_punkt.h"
#include "draw/calp3.h"
#include "draw/karte_cal.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "platform/boxes.h"
#include "cal_fixture.h"
#include "projektion_fixture.h"
#include "support/language_texts.h"

namespace {

using geotest::pos;

// Each test follows one path: vorbereiten places a third point and makes the first click, suchen
// makes the second click and starts the search, and the scripted answers then decide what stays in
// the panel. The panel, map and calibration are shared global state, so the checks read them back
// after the call.
class Calp3Test : public caltest::CalFixture {
protected:
    void SetUp() override {
        CalFixture::SetUp();
        geo::state().proj_modus = 1;
        box(47.0, 11.0, 47.2, 11.3);
        auto& m = draw::ansicht().karten[0];
        m.width = 4000;
        m.height = 3000;
        auto& pn = draw::kalibrierung().panel;
        pn.x[0] = "500/4000";
        pn.y[0] = "400/3000";
        pn.x[1] = "3500/4000";
        pn.y[1] = "2600/3000";
        pn.cal_pos[0] = pos(47.06, 11.06);
        pn.cal_pos[1] = pos(47.14, 11.24);
        app::state().zeich_einst.cal_modus = 1;
        // An empty wait keeps the search from pausing in the tests.
        draw::feinjust().warten_bis = [](double) {};
        // The drawing pass recomputes the current map's calibration from the reference points.
        vorher_ = app::register_job("ZEI", [](const std::string&) {
            auto& kal = draw::kalibrierung();
            float sk = 0;
            draw::cal_set(kal.cal_punkt[0], kal.cal_punkt[1], sk, 0);
        });
        // Stands in for the dialog: it records the result text and hands out the scripted answers
        // in order. 10 keeps the result, 11 searches again, 12 cancels and 13 resets. An exhausted
        // list answers 12, so an unexpected extra question ends the search.
        draw::calp3_state().frage = [this](const std::string& res, float, float) {
            fragen.push_back(res);
            const int16_t a = antworten.empty() ? int16_t(12) : antworten.front();
            if (!antworten.empty()) antworten.erase(antworten.begin());
            return a;
        };
    }
    void TearDown() override {
        app::register_job("ZEI", vorher_);
        CalFixture::TearDown();
    }
    void setzen(int16_t d, int16_t s) {
        auto& pn = draw::kalibrierung().panel;
        pn.dehn_w = d;
        pn.Scher_w = s;
        draw::cal_punkt_setzen();
    }
    // The third point at picture (3000, 700), its true place being where the calibration
    // with stretch d and shear s draws it; returns the click position under the
    // calibration (d0, s0) the search starts from.
    void vorbereiten(int16_t d, int16_t s, int16_t d0, int16_t s0) {
        // The true place must be worked out while d and s are in force. Only then may d0 and s0
        // replace them, because the same conversions would otherwise give the click no offset for
        // the search to remove.
        setzen(d, s);
        float tx = 0, ty = 0;
        draw::calpunkt2_xy(3000, 700, tx, ty);
        geo::pos_rec wahr;
        draw::xy_to_wgs(tx, ty, wahr, 0);
        setzen(d0, s0);
        draw::wgs_to_screen(wahr, klick_x, klick_y, 0);
        int16_t modus = 0;
        // Mode 0 takes the picture point and leaves cal_modus at 2, the state in which the second
        // click of suchen is expected.
        draw::calp3(modus, 3000, 700);
        EXPECT_EQ(app::state().zeich_einst.cal_modus, 2);
    }
    void suchen() {
        int16_t modus = 1;
        draw::calp3(modus, klick_x, klick_y);
    }
    int16_t d() { return draw::kalibrierung().panel.dehn_w; }
    int16_t s() { return draw::kalibrierung().panel.Scher_w; }
    app::JobFn vorher_;
    float klick_x = 0, klick_y = 0;
    std::vector<std::string> fragen;
    std::vector<int16_t> antworten;
};

TEST_F(Calp3Test, SearchFindsStretchAndShearAndOkKeepsThem) {
    vorbereiten(40, 10, 0, 0);
    antworten = {10};
    suchen();
    ASSERT_EQ(fragen.size(), 1u);
    // The panel counts stretch in tenths of a percent, so 40 is 4.0 % and cal_dehnung becomes 4.0.
    // The tolerance of 2 allows 0.2 %.
    EXPECT_NEAR(d(), 40, 2);
    EXPECT_NEAR(s(), 10, 2);
    EXPECT_FLOAT_EQ(draw::kalibrierung().cal_dehnung, d() / 10.0f);
    EXPECT_EQ(app::state().zeich_einst.cal_modus, 1);
    const std::string alt = draw::regler_wert(0, false) + "   " + draw::regler_wert(0, true) + "\n";
    const std::string neu = draw::regler_wert(d(), false) + "   " + draw::regler_wert(d(), true);
    EXPECT_EQ(fragen[0].rfind(app::res_txt(5646) + "\n", 0), 0u);
    EXPECT_NE(fragen[0].find(alt), std::string::npos);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Calp3Test, CancelAndResetAnswers) {
    vorbereiten(40, 0, 20, -20);
    antworten = {12};
    suchen();
    EXPECT_EQ(d(), 20);
    EXPECT_EQ(s(), -20);
    EXPECT_EQ(app::state().zeich_einst.cal_modus, 1);

    // The start is set up again because reset must be told apart from cancel: cancel returns to 20
    // and -20, reset goes to 0 and 0.
    vorbereiten(40, 0, 20, -20);
    antworten = {13};
    suchen();
    EXPECT_EQ(d(), 0);
    EXPECT_EQ(s(), 0);
    EXPECT_FLOAT_EQ(draw::kalibrierung().cal_scherung, 0);
}

TEST_F(Calp3Test, DirectionSearchesAgainAndOkKeepsTheSecondResult) {
    vorbereiten(40, 0, 0, 0);
    antworten = {11, 10};
    suchen();
    // Two recorded questions prove that answer 11 ran another search before 10 ended it.
    ASSERT_EQ(fragen.size(), 2u);
    EXPECT_EQ(app::state().zeich_einst.cal_modus, 1);
    EXPECT_NE(d(), 0);
}

TEST_F(Calp3Test, LeavingTheRangeRestoresTheStart) {
    vorbereiten(1500, 0, 1490, 0);
    boxes->answer(platform::vbOK);
    suchen();
    // The search fails before there is a result to offer, so one message box replaces the question
    // and the panel returns to 1490.
    EXPECT_TRUE(fragen.empty());
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5644));
    EXPECT_EQ(d(), 1490);
    EXPECT_EQ(s(), 0);
    EXPECT_EQ(app::state().zeich_einst.cal_modus, 1);
}

TEST_F(Calp3Test, ValueTexts) {
    EXPECT_EQ(draw::regler_wert(15, false), app::res_txt(5640, "+1.5%"));
    EXPECT_EQ(draw::regler_wert(0, false), app::res_txt(5640, "0.0%"));
    EXPECT_EQ(draw::regler_wert(-25, false), app::res_txt(5640, "-2.5%"));
    // A shear step is 0.05 degrees, so 7 gives 0.35; the degree sign is the single byte B0.
    EXPECT_EQ(draw::regler_wert(7, true), app::res_txt(5641, "+0.35\xB0"));
}

} // namespace
