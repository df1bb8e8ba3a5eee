// The current track point with the panel's point scroll bar, the running values of the
// points and the stepping through them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "support/scripted_boxes_fixture.h"

namespace {

constexpr int32_t grad = 11930465; // one degree in semicircles (2^31 / 180)

class TrackValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        draw::reset_state();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        draw::reset_auswert();
    }
    void TearDown() override {
        draw::track_nachbarn() = draw::TrackNachbarn{};
        draw::reset_state();
        app::reset_state();
    }
    // A track of n points along the equator, 0.01 degrees apart, a minute apart from 1000.
    void punkte(int n) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            d.trackp[i].lon = i * grad / 100;
            d.trackp[i].time = 1000 + 60 * i;
        }
        d.trackp[0].trk_start = 1;
        d.trackp[0].seg_start = -1;
        d.trackp_max = n - 1;
    }
    draw::trackp_rec& p(int i) { return draw::state().trackp[static_cast<size_t>(i)]; }
    const app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }

    testsupport::ScriptedBoxesScope boxes;
    // Calls of the evaluation so far.
    static int auswertungen() { return static_cast<int>(draw::auswert_stand().aufrufe); }
};

TEST_F(TrackValuesTest, AnIndexIsClampedIntoTheTrack) {
    punkte(10);
    struct Case { int32_t wunsch, ergebnis; };
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{4, 4}, Case{9, 9}, Case{20, 9}}) {
        draw::trackp_akt_setzen(c.wunsch);
        EXPECT_EQ(draw::trackp_akt(), c.ergebnis) << c.wunsch;
    }
    EXPECT_EQ(auswertungen(), 5);
}

TEST_F(TrackValuesTest, AnEmptyTrackMakesIndexZeroCurrentWithDivisorOne) {
    draw::state().punkt_index_stand = 5; // a track of six points was loaded before
    draw::trackp_akt_setzen(3);
    EXPECT_EQ(draw::trackp_akt(), 0);
    EXPECT_EQ(draw::state().punkt_index_teiler, 1);
    EXPECT_EQ(panel().punkt_index_max, 0);
    EXPECT_EQ(panel().punkt_index_value, 0);
}

TEST_F(TrackValuesTest, BeyondThirtyTwoThousandPointsOnePositionStandsForSeveral) {
    draw::DrawState& d = draw::state();
    d.trackp_max = 31999;
    draw::trackp_akt_setzen(31999);
    EXPECT_EQ(d.punkt_index_teiler, 1);
    EXPECT_EQ(panel().punkt_index_max, 32000);
    EXPECT_EQ(panel().punkt_index_value, 31999);

    d.trackp_max = 32000;
    struct Case { int32_t punkt; int16_t position; };
    // Halves go to the even neighbour: 1.5 gives 2, 2.5 gives 2.
    for (const Case c : {Case{32000, 16000}, Case{3, 2}, Case{5, 2}, Case{7, 4}}) {
        draw::trackp_akt_setzen(c.punkt);
        EXPECT_EQ(d.punkt_index_teiler, 2);
        EXPECT_EQ(panel().punkt_index_max, 16001);
        EXPECT_EQ(panel().punkt_index_value, c.position) << c.punkt;
        EXPECT_EQ(draw::trackp_akt(), c.punkt) << "moving the bar does not move the point";
    }
}

TEST_F(TrackValuesTest, TheUsersScrollBarMovesTheCurrentPoint) {
    draw::DrawState& d = draw::state();
    d.trackp_max = 40000; // divisor 2
    draw::trackp_akt_setzen(101);
    EXPECT_EQ(panel().punkt_index_value, 50);
    // A step of one position moves by one point, also when a position holds two.
    draw::punkt_index_setzen(51);
    EXPECT_EQ(draw::trackp_akt(), 102);
    draw::punkt_index_setzen(50);
    EXPECT_EQ(draw::trackp_akt(), 101);
    // A jump takes the point the position stands for.
    draw::punkt_index_setzen(1000);
    EXPECT_EQ(draw::trackp_akt(), 2000);
    EXPECT_EQ(panel().punkt_index_value, 1000);
}

TEST_F(TrackValuesTest, ASecondTrackOfTheSameSizeKeepsTheScale) {
    draw::DrawState& d = draw::state();
    d.trackp_max = 64001;
    draw::trackp_akt_setzen(0);
    EXPECT_EQ(d.punkt_index_teiler, 3);
    app::state().zeich_einst.zeich_st.punkt_index_max = 7; // the scale is not computed again
    draw::trackp_akt_setzen(10);
    EXPECT_EQ(panel().punkt_index_max, 7);
    EXPECT_EQ(d.punkt_index_teiler, 3);
}

TEST_F(TrackValuesTest, ANewCurrentPointRestartsTheBlinkingWithTheDrawingVisible) {
    punkte(3);
    app::ZeichControls& z = app::state().zeich_einst.zeich;
    z.blink_takt = 0;
    z.karte_b_visible = true;
    draw::trackp_akt_setzen(1);
    EXPECT_EQ(z.blink_takt, 0);
    EXPECT_TRUE(z.karte_b_visible);
    z.blink_takt = 1;
    draw::trackp_akt_setzen(2);
    EXPECT_EQ(z.blink_takt, 3);
    EXPECT_FALSE(z.karte_b_visible);
}

TEST_F(TrackValuesTest, RunningValuesStartAgainAtEveryTrack) {
    punkte(20);
    p(10).trk_start = 1;
    p(10).time = 50000;
    p(11).time = 50030;
    draw::track_kumulieren();
    EXPECT_EQ(p(0).cum_dist, 0);
    EXPECT_EQ(p(9).cum_time, 540);
    EXPECT_NEAR(p(9).cum_dist, 9 * 1.11319, 0.001); // km along the equator
    EXPECT_EQ(p(10).cum_dist, 0);
    EXPECT_EQ(p(10).cum_time, 0);
    EXPECT_EQ(p(10).cum_moving, 0);
    EXPECT_EQ(p(11).cum_time, 30);
    EXPECT_NEAR(p(11).cum_dist, 1.11319, 0.0001);

    app::state().fakt_dist = 1609.344f; // miles
    draw::track_kumulieren();
    EXPECT_NEAR(p(11).cum_dist, 1.11319 / 1.609344, 0.0001);
}

TEST_F(TrackValuesTest, TimesPausesAndPointsWithoutTime) {
    punkte(6);
    // 1000, 1060, 1120 (a pause starts), none, 1240, 1300
    p(2).seg_start = -1;
    p(3).time = 0;
    draw::track_kumulieren();
    struct Case { int i; int32_t elapsed, moving; };
    for (const Case c : {Case{1, 60, 60}, Case{2, 120, 60}, Case{3, 120, 60}, Case{4, 240, 180},
                         Case{5, 300, 240}}) {
        EXPECT_EQ(p(c.i).cum_time, c.elapsed) << c.i;
        EXPECT_EQ(p(c.i).cum_moving, c.moving) << c.i;
    }
}

TEST_F(TrackValuesTest, AnIntervalReachingTwoToTheThirtySecondsIsLeftOut) {
    punkte(4);
    p(1).time = 1000 + 1073741824; // 2^30 seconds after the first point
    p(2).time = p(1).time + 10;
    p(3).time = p(2).time + 5;
    draw::track_kumulieren();
    EXPECT_EQ(p(1).cum_time, 0);
    EXPECT_EQ(p(2).cum_time, 10);
    EXPECT_EQ(p(3).cum_time, 15);
    EXPECT_EQ(p(3).cum_moving, 15);
}

TEST_F(TrackValuesTest, SumsStayWithinTwoToTheThirtySecondsInBothDirections) {
    // Times that jump by decades: an interval that would take a sum to 2^30 seconds or more,
    // or to -2^30 or less (and so, twice in a row, out of 32 bits), is left out.
    struct Fall {
        int32_t zeit;
        int16_t seg;
        int32_t elapsed, moving;
    };
    const std::vector<std::pair<const char*, std::vector<Fall>>> faelle = {
        {"elapsed",
         {{1, -1, 0, 0},
          {1000000001, 0, 1000000000, 1000000000},
          {2000000001, 0, 1000000000, 1000000000},   // to 2e9: left out
          {1, 0, -1000000000, -1000000000},
          {2147483000, 0, -1000000000, -1000000000}, // to 1.147e9: left out
          {1, 0, -1000000000, -1000000000},          // to -3.147e9: left out
          {61, 0, -999999940, -999999940}}},
        {"moving across pauses",
         {{2100000000, -1, 0, 0},
          {1200000000, 0, -900000000, -900000000},
          {2100000000, -1, 0, -900000000},           // a pause: not moving
          {1200000000, 0, -900000000, -900000000},   // moving to -1.8e9: left out
          {2100000000, -1, 0, -900000000},
          {1200000000, 0, -900000000, -900000000},
          {1200000060, 0, -899999940, -899999940}}},
    };
    for (const auto& [was, punkte_] : faelle) {
        SCOPED_TRACE(was);
        punkte(static_cast<int>(punkte_.size()));
        for (size_t i = 0; i < punkte_.size(); ++i) {
            p(static_cast<int>(i)).time = punkte_[i].zeit;
            p(static_cast<int>(i)).seg_start = punkte_[i].seg;
        }
        draw::track_kumulieren();
        for (size_t i = 0; i < punkte_.size(); ++i) {
            EXPECT_EQ(p(static_cast<int>(i)).cum_time, punkte_[i].elapsed) << i;
            EXPECT_EQ(p(static_cast<int>(i)).cum_moving, punkte_[i].moving) << i;
        }
        // A point appended gets the same values in one step.
        const draw::trackp_rec letzter = p(static_cast<int>(punkte_.size()) - 1);
        draw::track_kumulieren_punkt(static_cast<int32_t>(punkte_.size()) - 1);
        EXPECT_EQ(p(static_cast<int>(punkte_.size()) - 1).cum_time, letzter.cum_time);
        EXPECT_EQ(p(static_cast<int>(punkte_.size()) - 1).cum_moving, letzter.cum_moving);
    }
}

TEST_F(TrackValuesTest, ATrackWhoseFirstPointHasNoTimeMeasuresFromItsFirstTimedPoint) {
    punkte(3);
    p(0).time = 0;
    draw::track_kumulieren();
    EXPECT_EQ(p(1).cum_time, 0);
    EXPECT_EQ(p(2).cum_time, 60);
}

TEST_F(TrackValuesTest, APointAppendedGetsTheRunningValuesOfTheWholeTrackInOneStep) {
    // Two tracks: a pause, points without time (the first of the second track too), and an
    // untimed point right after the first track's start.
    struct Fall {
        int i;
        int32_t zeit;
        int16_t seg, trk;
    };
    const std::vector<Fall> faelle = {{1, 0, 0, 0},     {2, 1120, 0, 0},  {3, 1180, -1, 0}, {4, 0, 0, 0},
                                      {5, 0, 0, 0},     {6, 1400, 0, 0},  {7, 0, -1, 2},    {8, 0, 0, 0},
                                      {9, 1600, 0, 0},  {10, 1660, -1, 0}, {11, 1700, 0, 0}};
    punkte(12);
    for (const Fall& f : faelle) {
        p(f.i).time = f.zeit;
        p(f.i).seg_start = f.seg;
        p(f.i).trk_start = f.trk;
    }
    draw::track_kumulieren();
    const std::vector<draw::trackp_rec> ganz = draw::state().trackp;
    // The same track recorded point by point, each new point given its values alone.
    for (draw::trackp_rec& q : draw::state().trackp) q.cum_dist = q.cum_time = q.cum_moving = -7;
    for (int32_t n = 0; n < 12; ++n) {
        draw::state().trackp_max = n;
        draw::track_kumulieren_punkt(n);
    }
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p(i).cum_dist, ganz[static_cast<size_t>(i)].cum_dist);
        EXPECT_EQ(p(i).cum_time, ganz[static_cast<size_t>(i)].cum_time);
        EXPECT_EQ(p(i).cum_moving, ganz[static_cast<size_t>(i)].cum_moving);
    }
    EXPECT_EQ(p(11).cum_time, 100);
    EXPECT_EQ(p(6).cum_time, 400);
    // Beyond the track nothing is touched.
    p(11).cum_time = 5;
    draw::state().trackp_max = 10;
    draw::track_kumulieren_punkt(11);
    EXPECT_EQ(p(11).cum_time, 5);
}

TEST_F(TrackValuesTest, SteppingStopsAtTheKindOfPointAsked) {
    punkte(12);
    p(3).seg_start = -1;
    p(6).trk_start = 1;
    p(8).text = "bridge";
    struct Case { int32_t von; int16_t art; int32_t nach; };
    const Case faelle[] = {
        {0, 1, 3},   // next segment or track start
        {3, 1, 6},
        {6, 0, 3},   // previous one
        {0, 3, 6},   // next track start
        {5, 2, 0},   // no track start before: point 0
        {7, 3, 11},  // no later one: the last point
        {0, 5, 8},   // next text
        {9, 5, 11},  // no later text: the last point
        {11, 4, 8},
        {10, 1, 11}, // from the point before the last: the last
    };
    for (const Case& c : faelle) {
        draw::state().akt_trackp = c.von;
        draw::trackp_schritt(c.art);
        EXPECT_EQ(draw::trackp_akt(), c.nach) << c.von << " art " << c.art;
    }
    EXPECT_EQ(boxes->beeps, 0);
}

TEST_F(TrackValuesTest, SteppingPastEitherEndOnlyBeeps) {
    punkte(5);
    draw::trackp_akt_setzen(4);
    const int vorher = auswertungen();
    draw::trackp_schritt(1);
    EXPECT_EQ(draw::trackp_akt(), 4);
    draw::state().akt_trackp = 0;
    draw::trackp_schritt(0);
    EXPECT_EQ(draw::trackp_akt(), 0);
    EXPECT_EQ(boxes->beeps, 2);
    EXPECT_EQ(auswertungen(), vorher);
}

} // namespace
