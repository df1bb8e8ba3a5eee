// Track colour classes: per-track colours, thresholds with bands, the points that have no
// class, and the reset at point 0.
#include "draw/colour_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/draw_settings.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "support/language_texts.h"

namespace {

class ColourClasses : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        draw::reset_state();
        testsupport::load_shipped_texts();
        // The built-in colours of the modes: speed 3 5 4, altitude 3 4 6, pulse 3 2 4 ...
        z().lfarbe_farbe = {{{0, 0, 0}, {3, 5, 4}, {3, 4, 6}, {3, 2, 4}, {3, 2, 4}, {3, 2, 4}}};
    }
    void TearDown() override {
        draw::reset_state();
        app::reset_state();
        app::res_txt_reset();
    }
    static app::DrawSettings& z() { return app::state().zeich_einst; }
    static void modus(int16_t m, const std::string& s1, const std::string& s2) {
        z().lfarbe_modus = m;
        z().zeich_st.Lfarbe_schwelle = {s1, s2};
    }
    // n points 1 s apart along the equator, 10 m apart, one track from point 0.
    static void punkte(int n) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            d.trackp[i].lon = i * 1072;
            d.trackp[i].time = 1000 + i;
        }
        d.trackp[0].trk_start = 1;
        d.trackp_max = n - 1;
    }
    static draw::trackp_rec& p(int i) { return draw::state().trackp[static_cast<size_t>(i)]; }
    // trackp_farbe of every point from 0 on.
    static std::vector<int16_t> farben() {
        std::vector<int16_t> f;
        for (int32_t i = 0; i <= draw::state().trackp_max; ++i) f.push_back(draw::trackp_farbe(i));
        return f;
    }
    static std::vector<int16_t> pulse_farben(const std::vector<int16_t>& pulse) {
        punkte(static_cast<int>(pulse.size()));
        for (size_t i = 0; i < pulse.size(); ++i) p(static_cast<int>(i)).pulse = pulse[i];
        return farben();
    }
};

TEST_F(ColourClasses, AutomaticTrackColoursAlternateBlueAndRed) {
    modus(0, "", "");
    punkte(100);
    p(50).trk_start = 1;
    p(80).trk_start = 1;
    const std::vector<int16_t> f = farben();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(f[i], i < 50 ? 3 : (i < 80 ? 4 : 3)) << i;
}

TEST_F(ColourClasses, OwnTrackColoursAndTheAutomaticColourAfterThem) {
    modus(0, "", "");
    punkte(40);
    p(0).trk_start = 3;  // green
    p(10).trk_start = 1; // automatic after a colour other than red: red
    p(20).trk_start = 5; // red
    p(30).trk_start = 1; // automatic after red: blue
    const std::vector<int16_t> f = farben();
    EXPECT_EQ(f[5], 2);
    EXPECT_EQ(f[15], 4);
    EXPECT_EQ(f[25], 4);
    EXPECT_EQ(f[35], 3);
}

TEST_F(ColourClasses, ABandKeepsTheClassUntilTheValueLeavesIt) {
    modus(5, "100h20", ""); // 90 .. 110
    // Classes 0 0 1 1 0 in the pulse colours 3 2 4
    EXPECT_EQ(pulse_farben({80, 95, 111, 95, 89}), (std::vector<int16_t>{3, 3, 2, 2, 3}));
    modus(5, " 100h20 ", "");
    EXPECT_EQ(pulse_farben({80, 90, 110, 111, 110, 90}), (std::vector<int16_t>{3, 3, 3, 2, 2, 2}));
    // A band width with a decimal comma
    modus(5, "100h2,5", "");
    EXPECT_EQ(pulse_farben({98, 99, 102, 101, 98}), (std::vector<int16_t>{3, 3, 2, 2, 3}));
}

TEST_F(ColourClasses, AThresholdWithoutBandKeepsTheStateAtItsValueOnly) {
    modus(2, "30", ""); // altitude: below 30 colour 3, above colour 4
    punkte(5);
    const int16_t hoehe[5] = {30, 31, 30, 29, 30};
    for (int i = 0; i < 5; ++i) p(i).alt = hoehe[i];
    EXPECT_EQ(farben(), (std::vector<int16_t>{4, 4, 4, 3, 3})); // the start state is red (4)
    // The band as the box reads: 0:30 is half an hour, 30.1 and 29.9 lie either side of 30
    EXPECT_FLOAT_EQ(draw::schwelle_lesen("0:30").wert, 0.5f);
    const draw::Schwelle s = draw::schwelle_lesen("30");
    EXPECT_TRUE(s.an);
    EXPECT_FLOAT_EQ(s.unten, 30);
    EXPECT_FLOAT_EQ(s.oben, 30);
    EXPECT_TRUE(30.1f > s.oben && 29.9f < s.unten);
    const draw::Schwelle b = draw::schwelle_lesen("5:30h1");
    EXPECT_FLOAT_EQ(b.unten, 5.0f);
    EXPECT_FLOAT_EQ(b.oben, 6.0f);
    EXPECT_FALSE(draw::schwelle_lesen("  ").an);
}

TEST_F(ColourClasses, BetweenTheThresholdsTheFirstThresholdsStateHolds) {
    modus(5, "100h20", "130");
    // 105 lies in the first band: it keeps the class 0 that 80 gave, below the second
    // threshold; 140 goes above the second, 120 falls back to the middle class.
    EXPECT_EQ(pulse_farben({80, 105, 140, 120, 135, 50}), (std::vector<int16_t>{3, 3, 4, 2, 4, 3}));
    // A second band: inside it the second threshold's state holds
    modus(5, "100", "130h10");
    EXPECT_EQ(pulse_farben({140, 128, 124, 131, 136}), (std::vector<int16_t>{4, 4, 2, 2, 4}));
}

TEST_F(ColourClasses, APointWithoutAltitudeHasNoClassAndChangesNothing) {
    for (const float fakt : {1.0f, 0.3048f}) {
        app::state().fakt_hoehe = fakt;
        modus(2, "500", "");
        punkte(4);
        const int16_t hoehe[4] = {600, draw::alt_none, 100, draw::alt_none};
        for (int i = 0; i < 4; ++i) p(i).alt = hoehe[i];
        EXPECT_EQ(farben(), (std::vector<int16_t>{4, 0, 3, 0})) << fakt;
        EXPECT_EQ(p(1).value, draw::kein_wert);
        EXPECT_FLOAT_EQ(p(2).value, 100 / fakt);
        EXPECT_EQ(draw::state().farbe_schwelle1, 3) << "the state 100 left";
    }
}

TEST_F(ColourClasses, SpeedAndPulseNeedATimeSlopeNeedsNone) {
    modus(1, "30", "60");
    punkte(6); // 36 km/h
    p(3).time = 0;
    const std::vector<int16_t> speed = farben();
    EXPECT_EQ(speed[0], 3) << "point 0 takes the value 0 of a window at the track start";
    EXPECT_EQ(speed[2], 5);
    EXPECT_EQ(speed[3], 0) << "no time";
    EXPECT_EQ(p(3).value, draw::kein_wert);

    modus(5, "100", "");
    for (int i = 0; i < 6; ++i) p(i).pulse = 120;
    EXPECT_EQ(farben()[3], 0);

    // Slope: altitudes over the distance window, times play no part
    modus(4, "-5", "5");
    punkte(6);
    for (int i = 0; i < 6; ++i) {
        p(i).time = 0;
        p(i).alt = static_cast<int16_t>(100 + 2 * i); // 20 % up
    }
    const std::vector<int16_t> slope = farben();
    EXPECT_EQ(slope[0], 2) << "0 at the start lies between the thresholds";
    EXPECT_EQ(slope[1], 2) << "a window that reaches the start gives the value 0";
    EXPECT_EQ(slope[3], 4);
    EXPECT_EQ(slope[5], 4);
}

TEST_F(ColourClasses, PointZeroStartsAfresh) {
    modus(5, "100h20", "");
    const std::vector<int16_t> erste = pulse_farben({105, 80, 105, 120, 105});
    EXPECT_EQ(erste, (std::vector<int16_t>{4, 3, 3, 2, 2}));
    EXPECT_EQ(farben(), erste);
    // With both boxes empty a valued point keeps the result before it
    modus(5, "", "");
    EXPECT_EQ(pulse_farben({80, 200}), (std::vector<int16_t>{4, 4}));
}

TEST_F(ColourClasses, BadSettingsColourWithoutError) {
    modus(5, "abc", "xyz"); // both read as 0
    EXPECT_EQ(pulse_farben({80, 90}), (std::vector<int16_t>{4, 4}));
    modus(9, "", ""); // no such mode: per track
    punkte(3);
    EXPECT_EQ(farben(), (std::vector<int16_t>{3, 3, 3}));
    modus(-1, "", "");
    EXPECT_EQ(farben(), (std::vector<int16_t>{3, 3, 3}));
}

TEST_F(ColourClasses, TheColourModeComesFromTheListAndPaintsTheLegend) {
    app::ZeichStControls& st = z().zeich_st;
    st.Lfarbe_sel.list_index = 1;
    app::farbmodus_setzen();
    EXPECT_EQ(z().lfarbe_modus, 1);
    EXPECT_EQ(st.Lfarbe_f_back,
              (std::array<uint32_t, 3>{static_cast<uint32_t>(app::color_rgb(3)),
                                       static_cast<uint32_t>(app::color_rgb(5)),
                                       static_cast<uint32_t>(app::color_rgb(4))}));
    st.Lfarbe_sel.list_index = -1;
    app::farbmodus_setzen();
    EXPECT_EQ(z().lfarbe_modus, 0);
}

} // namespace
