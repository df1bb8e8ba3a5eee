// The options of the calibration panel: projection, scan resolution, mirrors and the
// automatic preview.
#include <gtest/gtest.h>

#include <string>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/cal_feinjust.h"
#include "draw/cal_ok.h"
#include "draw/cal_optionen.h"
#include "draw/karte_cal.h"
#include "draw/trackpoints.h"
#include "support/language_texts.h"
#include "cal_fixture.h"
#include "projektion_fixture.h"

namespace {

// Drives the panel's click and change handlers directly and checks what they leave in the map
// record, the calibration and the drawing options. Handlers take their input from shared state
// such as cal_ok_state and cal_modus or from arguments, so a test sets the state first and calls
// the handler afterwards. Two recorders watch the side effects: SetUp puts a counting job in place
// of ZEI and hooks zeigen_option_geaendert, and TearDown takes both out again before the base
// fixture ends. The last two tests go the other way and fill lists and sliders from a calibration
// or a Scan text.
class CalOptionenTest : public caltest::CalFixture {
protected:
    void SetUp() override {
        CalFixture::SetUp();
        // register_job hands back the job it replaces. TearDown needs it to put ZEI back, because
        // this lambda holds a pointer to the fixture.
        vorher_ = app::register_job("ZEI", [this](const std::string&) { ++zeichnungen; });
        // Appends the reported index as a digit, so one string shows which options reported a
        // change and in what order.
        draw::zeigen_option_geaendert = [this](int w) { geaendert += std::to_string(w); };
    }
    void TearDown() override {
        app::register_job("ZEI", vorher_);
        draw::zeigen_option_geaendert = nullptr;
        CalFixture::TearDown();
    }
    void proj(int16_t index, const std::string& text) {
        draw::cal_ok_state().proj_index = index;
        draw::cal_ok_state().proj_text = text;
    }
    std::string& k0proj() { return draw::ansicht().karten[0].proj; }
    app::JobFn vorher_;
    int zeichnungen = 0;
    std::string geaendert;
};

TEST_F(CalOptionenTest, ListsActOnlyDuringACalibration) {
    // cal_modus is not set yet, so the preset values must survive all three handlers.
    k0proj() = "alt";
    draw::kalibrierung().scan_dpi = 75;
    proj(2, "Mercator");
    draw::proj_click();
    draw::proj_change();
    draw::scanres_change("150 dpi");
    EXPECT_EQ(k0proj(), "alt");
    EXPECT_EQ(draw::kalibrierung().scan_dpi, 75);
    EXPECT_EQ(zeichnungen, 0);

    app::state().zeich_einst.cal_modus = 1;
    // Index 0 with text 6350 is the entry for no projection: the record gets an empty string, not
    // the label.
    proj(0, app::res_txt(6350));
    draw::proj_click();
    EXPECT_EQ(k0proj(), "");
    EXPECT_EQ(zeichnungen, 1);
    proj(1, "Conic");
    draw::proj_click();
    EXPECT_EQ(k0proj(), "Conic");
    EXPECT_EQ(zeichnungen, 2);
    // With index -1 the text itself becomes the projection, parameter included, and proj_change
    // asks for no drawing, unlike proj_click.
    proj(-1, "Mercator,10");
    draw::proj_change();
    EXPECT_EQ(k0proj(), "Mercator,10");
    EXPECT_EQ(zeichnungen, 2);

    struct Fall {
        const char* text;
        int16_t dpi;
    };
    // 99999 is above 32767, the largest int16_t, and gives 0 instead of wrapping. 150.5 gives 150,
    // which cutting off and rounding half to even would both produce, so this case does not tell
    // them apart.
    for (const Fall& f : {Fall{"254 dpi", 254}, Fall{"400", 400}, Fall{"", 0}, Fall{"99999", 0}, Fall{"150.5", 150}}) {
        draw::scanres_change(f.text);
        EXPECT_EQ(draw::kalibrierung().scan_dpi, f.dpi) << f.text;
    }
    draw::scanres_change(app::res_txt(6350));
    EXPECT_EQ(draw::kalibrierung().scan_dpi, 0);
}

TEST_F(CalOptionenTest, MirrorsSetTheirOptions) {
    auto& st = app::state().zeich_einst.zeich_st;
    st.zeigen_w.value = 1;
    st.zeigen_k_b.value = 1;
    draw::zeigen_cal_click(0, 0);
    EXPECT_EQ(st.zeigen_w.value, 0);
    EXPECT_EQ(zeichnungen, 1);
    // Index 3 changes its option and calls the hook but asks for no ZEI drawing, so the count
    // stays at 1.
    draw::zeigen_cal_click(3, 0);
    EXPECT_EQ(st.zeigen_k_b.value, 0);
    EXPECT_EQ(zeichnungen, 1);
    draw::zeigen_cal_click(2, 1);
    EXPECT_EQ(st.zeigen_g.value, 1);
    draw::zeigen_cal_click(2, 1);  // unchanged: no handler of the option
    EXPECT_EQ(geaendert, "032");
    EXPECT_EQ(zeichnungen, 3);
}

TEST_F(CalOptionenTest, AutomaticPreviewShowsAPendingChange) {
    app::state().zeich_einst.cal_modus = 1;
    auto& kal = draw::kalibrierung();
    // None of these three values is a pending change: the click must leave them alone and open no
    // box, which the box count further down covers too.
    for (int16_t g : {int16_t(0), int16_t(2), int16_t(-1)}) {
        kal.cal_geaendert = g;
        draw::zeigen_pend_click(true);
        EXPECT_EQ(kal.cal_geaendert, g);
    }
    // A pending change with incomplete points: the preview runs and reports the points.
    kal.cal_geaendert = 1;
    boxes->answer(platform::vbOK);
    draw::zeigen_pend_click(true);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(4310));
    draw::zeigen_pend_click(false);
    EXPECT_EQ(boxes->asked.size(), 1u);
}

TEST_F(CalOptionenTest, ListsFilledFromTheCalibrationOrTheScanDefaults) {
    // An empty wait function makes any wait during the filling return at once.
    draw::feinjust().warten_bis = [](double) {};
    auto& kal = draw::kalibrierung();
    auto& ok = draw::cal_ok_state();
    kal.cal_dehnung = 1.25f;
    kal.cal_scherung = -0.35f;
    kal.scan_dpi = 254;
    k0proj() = "Mercator,48";
    // With true the calibration wins over the Scan text, whose 9, 75 and 9 must not show up. The
    // shear slider counts twentieths: -0.35 * 20 = -7.
    auto l = draw::cal_listen_fuellen(true, "9 75 9");
    EXPECT_EQ(kal.panel.dehn_w, 12);  // 12.5 rounds to the even number
    EXPECT_EQ(kal.panel.Scher_w, -7);
    EXPECT_EQ(l.scanres.size(), 7u);
    EXPECT_EQ(l.scanres_index, 5);
    EXPECT_EQ(l.scanres_text, "254 dpi");
    // The entry is found although the stored projection carries a parameter, and the text keeps
    // the 48.
    EXPECT_EQ(ok.proj_index, 2);
    EXPECT_EQ(ok.proj_text, "Mercator,48");
    EXPECT_EQ(ok.proj_vorher, "Mercator,48");

    // A projection that names no entry is still remembered as it stood.
    k0proj() = "UTM,32";
    draw::cal_listen_fuellen(true, "");
    EXPECT_EQ(ok.proj_index, 0);
    EXPECT_EQ(ok.proj_text, "UTM,32");
    EXPECT_EQ(ok.proj_vorher, "UTM,32");

    // No calibration: the profile's Scan defaults.
    k0proj().clear();
    // The Scan text holds stretch, resolution and shear in this order: 1.5 * 10 = 15, then 120
    // dpi, and x is no number, so the shear is 0.
    l = draw::cal_listen_fuellen(false, "1.5 120 x");
    EXPECT_EQ(kal.panel.dehn_w, 15);
    EXPECT_EQ(kal.panel.Scher_w, 0);
    EXPECT_EQ(kal.scan_dpi, 120);
    // 120 dpi comes with index 0, so the text and not the index tells the resolution.
    EXPECT_EQ(l.scanres_index, 0);
    EXPECT_EQ(l.scanres_text, "120 dpi");
    EXPECT_EQ(ok.proj_index, 0);
    EXPECT_EQ(ok.proj_text, app::res_txt(6350));
    EXPECT_EQ(ok.proj_vorher, "");
    // A resolution that is not a whole number is none, as with the key missing.
    for (const char* scan : {"1.5 120.4 x", "1.5 1.2e2 x", "1.5 120dpi x"}) {
        l = draw::cal_listen_fuellen(false, scan);
        EXPECT_EQ(kal.scan_dpi, 0) << scan;
        EXPECT_EQ(l.scanres_text, "") << scan;
    }
    l = draw::cal_listen_fuellen(false, "");
    EXPECT_EQ(kal.panel.dehn_w, 0);
    EXPECT_EQ(kal.scan_dpi, 0);
    EXPECT_EQ(l.scanres_text, "");
}

// The Scan defaults of the profile: a number that is none (or beyond any) is the missing
// key's 0; a number larger than the slider goes to its end, also one beyond 16 bits as a
// slider value.
TEST_F(CalOptionenTest, ScanDefaultsThatAreNoneOrTooLarge) {
    draw::feinjust().warten_bis = [](double) {};
    auto& kal = draw::kalibrierung();
    // 5000 * 10 = 50000 does not fit 16 bits, so the limit has to apply before the value is
    // narrowed. 1e999 is beyond a double and counts as no number, while the twenty-digit value is
    // still finite and goes to the slider's end.
    const struct {
        const char* scan;
        int16_t dehn, scher;
    } faelle[] = {
        {"abc 150 abc", 0, 0},
        {"1e999 150 -1e999", 0, 0},
        {"200 150 -20", draw::dehn_w_max, draw::scher_w_min},
        {"5000 150 -4000", draw::dehn_w_max, draw::scher_w_min},
        {"99999999999999999999 150 99999999999999999999", draw::dehn_w_max, draw::scher_w_max},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.scan);
        // Loads a nonzero stretch first, so that a case expecting 0 cannot pass just because the
        // slider was left alone.
        draw::cal_listen_fuellen(false, "1.5 120 2");
        ASSERT_EQ(kal.panel.dehn_w, 15);
        draw::cal_listen_fuellen(false, f.scan);
        EXPECT_EQ(kal.panel.dehn_w, f.dehn);
        EXPECT_EQ(kal.panel.Scher_w, f.scher);
        EXPECT_EQ(kal.scan_dpi, 150);
    }
}

} // namespace
