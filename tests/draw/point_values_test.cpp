// Speed, pace, vertical speed, slope and course of a track point over its averaging window,
// and the evaluation box's text of them.
#include "draw/point_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "support/language_texts.h"

namespace {

constexpr double erdradius = 6378137.0;
constexpr double pi = 3.14159265358979323846;
// Metres of one semicircle of longitude on the equator (the sphere the program measures on).
constexpr double m_pro_semi = erdradius * pi / 2147483648.0;

class PointValues : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        draw::reset_state();
        testsupport::load_shipped_texts();
    }
    void TearDown() override {
        draw::reset_state();
        app::reset_state();
        app::res_txt_reset();
    }
    // n points along the equator, schritt semicircles and sekunden seconds apart from time
    // 1000 on, one track starting at point 0.
    void gerade(int n, int32_t schritt, int32_t sekunden) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            d.trackp[i].lon = i * schritt;
            d.trackp[i].time = 1000 + sekunden * i;
        }
        d.trackp[0].trk_start = 1;
        d.trackp_max = n - 1;
    }
    static draw::trackp_rec& p(int i) { return draw::state().trackp[static_cast<size_t>(i)]; }
    // The kind text trackp_wert leaves for a window of n units.
    static std::string fenster(const std::string& n, const std::string& einheit) {
        return " " + app::res_txt(4770, n, einheit);
    }
    static float wert(int32_t i, std::string art, std::string* aus = nullptr) {
        const float v = draw::trackp_wert(i, art);
        if (aus) *aus = art;
        return v;
    }
};

TEST_F(PointValues, SpeedWindowsAtTheTrackStartAndAfterIt) {
    gerade(5, 1000, 1); // 9.33 m per second
    const double kmh = 1000 * m_pro_semi * 3.6;
    struct Fall { int32_t i; const char* art; double v; std::string text; };
    for (const Fall& f : {Fall{0, "", 0, app::res_txt(4775)}, Fall{1, "", 0, app::res_txt(4775)},
                          Fall{2, "", kmh, fenster("1", "s")}, Fall{4, "G", kmh, fenster("1", "s")}}) {
        std::string art;
        EXPECT_NEAR(wert(f.i, f.art, &art), f.v, 1e-3) << f.i;
        EXPECT_EQ(art, f.text) << f.i;
    }
    // The ground speed as the track file writers take it
    float v = 0;
    EXPECT_TRUE(draw::trackp_wert(2, v));
    EXPECT_NEAR(v, kmh, 1e-3);
    p(2).time = 0;
    EXPECT_FALSE(draw::trackp_wert(2, v));
    EXPECT_EQ(v, 0);
    p(2).time = 1002;
    // A second track starts at point 3: its second point reaches back to its start.
    p(3).trk_start = 1;
    std::string art;
    EXPECT_EQ(wert(3, "", &art), 0);
    EXPECT_EQ(art, app::res_txt(4775));
    EXPECT_EQ(wert(4, "", &art), 0);
    EXPECT_EQ(art, app::res_txt(4775));
}

TEST_F(PointValues, AMovedPointOrAnotherUnitGivesTheNewSpeedOnTheNextAsking) {
    gerade(6, 1000, 1);
    const double kmh = 1000 * m_pro_semi * 3.6;
    for (int i = 2; i <= 5; ++i) EXPECT_NEAR(wert(i, "G"), kmh, 1e-3) << i;
    // Point 3 moves twice as far from point 2: the legs into and out of it change.
    p(3).lon = 4000;
    p(4).lon = 5000;
    EXPECT_NEAR(wert(3, "G"), 2 * kmh, 1e-3);
    EXPECT_NEAR(wert(4, "G"), kmh, 1e-3);
    p(4).lon = 7000;
    EXPECT_NEAR(wert(4, "G"), 3 * kmh, 1e-3);
    EXPECT_NEAR(wert(5, "G"), 2 * kmh, 1e-3);
    // A track of the same size in another place: nothing of the first one is kept.
    gerade(6, 2000, 1);
    for (int i = 2; i <= 5; ++i) EXPECT_NEAR(wert(i, "G"), 2 * kmh, 1e-3) << i;
    // Miles: the distance unit turns back into metres through its factor, so the speed in
    // the speed unit stays what the speed factor makes of it.
    const float vorher = wert(3, "G");
    app::state().fakt_dist = 1609.344f;
    EXPECT_NEAR(wert(3, "G"), vorher, 1e-2);
    app::state().fakt_speed = 1609.344f;
    EXPECT_NEAR(wert(3, "G"), vorher * 1000 / 1609.344, 1e-2);
}

TEST_F(PointValues, APointWithoutTimeEndsTheWindowAfterIt) {
    app::state().speed_mittel = 2; // 10 s
    gerade(12, 1000, 1);
    const double kmh = 1000 * m_pro_semi * 3.6;
    std::string art;
    EXPECT_NEAR(wert(11, "", &art), kmh, 1e-3);
    EXPECT_EQ(art, fenster("10", "s"));

    // Time 0 three points back: the window starts just after it.
    p(8).time = 0;
    EXPECT_NEAR(wert(11, "", &art), kmh, 1e-3);
    EXPECT_EQ(art, fenster("2", "s"));
    // 2147483647 is no time either, as for the rest of the program.
    p(8).time = 2147483647;
    EXPECT_NEAR(wert(11, "", &art), kmh, 1e-3);
    EXPECT_EQ(art, fenster("2", "s"));
    // At such a point itself there is no value.
    for (const int32_t t : {0, 2147483647, -86400}) {
        p(8).time = t;
        EXPECT_EQ(wert(8, "", &art), 0) << t;
        EXPECT_EQ(art, "") << t;
        EXPECT_EQ(wert(8, "V", &art), 0) << t;
        EXPECT_EQ(art, "") << t;
    }
}

TEST_F(PointValues, TimesRunningBackwardsGiveZeroAndKeepTheKind) {
    gerade(6, 1000, 10);
    p(3).time = 5000; // later than the points after it
    std::string art;
    EXPECT_EQ(wert(4, "V", &art), 0);
    EXPECT_EQ(art, "V");
    EXPECT_EQ(wert(4, "", &art), 0);
    EXPECT_EQ(art, "G");
    bool hat = false;
    float v = 1;
    hat = draw::trackp_wert(4, v);
    EXPECT_TRUE(hat); // the kind text is not empty: the value 0 counts
    EXPECT_EQ(v, 0);
}

TEST_F(PointValues, PaceUnitsTurnTheSpeedIntoMinutesPerUnit) {
    app::AppState& a = app::state();
    a.einheit_speed = 3;
    a.einheit_speed_text = "min/km";
    // 12 km/h: 10/3 m per second, 60 s apart.
    const int32_t zwoelf = static_cast<int32_t>(std::lround(200.0 / m_pro_semi));
    gerade(4, zwoelf, 60);
    std::string art;
    EXPECT_NEAR(wert(3, "", &art), 5.0, 1e-3);
    EXPECT_EQ(art, fenster("1", "min"));
    EXPECT_EQ(draw::wert_text(3, ""), "05:00 min/km" + fenster("1", "min"));
    // 0.5 km/h: slower than 1 km/h shows the slowest pace
    gerade(4, static_cast<int32_t>(std::lround(500.0 / 60 / m_pro_semi)), 60);
    EXPECT_EQ(wert(3, "", &art), 60);
    // Without a unit of pace it is the speed
    a.einheit_speed = 0;
    a.einheit_speed_text = "km/h";
    EXPECT_NEAR(wert(3, ""), 0.5, 1e-3);
    EXPECT_EQ(draw::wert_text(3, ""), "0.5 km/h" + fenster("1", "min"));
}

TEST_F(PointValues, TheWindowIsDescribedInSecondsOrWholeMinutes) {
    struct Fall { int16_t mittel; int32_t abstand; const char* n; const char* einheit; };
    for (const Fall f : {Fall{3, 45, "45", "s"}, Fall{5, 60, "5", "min"}, Fall{4, 59, "1", "min"},
                         Fall{1, 7, "7", "s"}}) {
        app::state().speed_mittel = f.mittel;
        gerade(10, 1000, f.abstand);
        std::string art;
        wert(9, "", &art);
        EXPECT_EQ(art, fenster(f.n, f.einheit)) << f.mittel;
    }
}

TEST_F(PointValues, SlopeOverTheDistanceWindow) {
    app::AppState& a = app::state();
    a.speed_mittel = 2; // 100 m
    const int32_t schritt = static_cast<int32_t>(std::ceil(25.0 / m_pro_semi)); // just over 25 m
    gerade(8, schritt, 1);
    const int16_t hoehen[8] = {50, 40, 30, 10, 13, 15, 16, 17}; // 7 m over the last four steps
    for (int i = 0; i < 8; ++i) p(i).alt = hoehen[i];
    std::string art;
    EXPECT_NEAR(wert(7, "S", &art), 7.0, 0.01);
    EXPECT_EQ(art, fenster("100", "m"));
    EXPECT_EQ(draw::wert_text(7, "S"), "7.0  %" + fenster("100", "m")); // the unit is " %"

    a.einheit_hoehe = 1;
    a.fakt_hoehe = 0.3048f;
    a.einheit_hoehe_text = "ft";
    EXPECT_NEAR(wert(7, "S", &art), 7.0, 0.01);
    EXPECT_EQ(art, fenster("328", "ft"));

    // A missing altitude inside the window: no value
    p(5).alt = draw::alt_none;
    EXPECT_EQ(wert(7, "S", &art), 0);
    EXPECT_EQ(art, "");
    // The start is reached before 20 m of track
    a.speed_mittel = 0;
    gerade(3, static_cast<int32_t>(5.0 / m_pro_semi), 1);
    EXPECT_EQ(wert(2, "S", &art), 0);
    EXPECT_EQ(art, app::res_txt(4775));
}

TEST_F(PointValues, VerticalSpeedPerMinuteInTheAltitudeUnit) {
    app::AppState& a = app::state();
    a.speed_mittel = 2;
    gerade(12, 1000, 5); // the 10 s window spans two steps
    for (int i = 0; i < 12; ++i) p(i).alt = static_cast<int16_t>(100 + 3 * i);
    std::string art;
    EXPECT_NEAR(wert(11, "V", &art), 6.0 / 10 * 60, 1e-3);
    EXPECT_EQ(art, fenster("10", "s"));
    EXPECT_EQ(draw::wert_text(11, "V"), "36.0 m/min"); // never with the window
    a.fakt_hoehe = 0.3048f;
    a.einheit_hoehe_text = "ft";
    EXPECT_NEAR(wert(11, "V"), 36.0 / 0.3048, 1e-2);
    p(10).alt = draw::alt_none;
    EXPECT_EQ(wert(11, "V", &art), 0);
    EXPECT_EQ(art, "");
    EXPECT_EQ(draw::wert_text(11, "V"), "0.0 ft/min");
}

TEST_F(PointValues, CourseIsTheBearingFromTheWindowsFirstPoint) {
    gerade(3, 1000, 1);
    // North and a little west: 359.6 degrees is returned as 360.
    p(2).lat = 100000;
    p(2).lon = p(1).lon - static_cast<int32_t>(std::lround(100000 * std::tan(0.4 * pi / 180)));
    std::string art;
    EXPECT_EQ(wert(2, "K", &art), 360);
    EXPECT_EQ(art.substr(0, 1), " ");
    EXPECT_EQ(draw::wert_text(2, "K").substr(0, 5), "360\xB0 ");
    // Due east
    p(2).lat = 0;
    p(2).lon = p(1).lon + 100000;
    EXPECT_EQ(wert(2, "K"), 90);
    EXPECT_EQ(draw::wert_text(1, "K"), app::res_txt(4775));
}

} // namespace
