// A waypoint from the track: the mean of a marked range with its visits, across the date
// line, without altitudes or times; the current point.
#include "draw/track_mittel.h"

#include <gtest/gtest.h>

#include "app/state.h"
#include "draw/trackpoints.h"
#include "geo/state.h"
#include "support/semicircles.h"

namespace {

using testsupport::semi;

// The tests build small tracks from latitude, longitude, time and altitude, then check the
// waypoint made from a range of points or from a single one. Each test fills the global track
// through the fixture first, because the functions under test take only indexes and read the
// points from there. Results are compared as position, time, altitude and the flag for points
// lying too far apart.
class TrackMittel : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        geo::reset_state();
        draw::reset_state();
        // A distance unit is 1000 m here; the check of the weit flag depends on it.
        app::state().fakt_dist = 1000;
    }
    void TearDown() override { draw::reset_state(); }
    struct P {
        int32_t lat, lon, time;
        int16_t alt = draw::alt_none;
    };
    void track(const std::vector<P>& ps) {
        draw::DrawState& d = draw::state();
        d.trackp.clear();
        for (const P& p : ps) {
            draw::trackp_rec r;
            r.lat = p.lat;
            r.lon = p.lon;
            r.time = p.time;
            r.alt = p.alt;
            d.trackp.push_back(r);
        }
        // The last index, so an empty list gives -1.
        d.trackp_max = static_cast<int32_t>(ps.size()) - 1;
    }
};

constexpr int32_t tag = 86400 * 9000; // a day start
// The largest 32-bit value stands for a point without a time; a time of 0 is treated the same way
// in the cases below.
constexpr int32_t keine = 2147483647;

TEST_F(TrackMittel, TheMeanCarriesTheVisitsAndTheDay) {
    struct Fall {
        std::string was;
        std::vector<P> punkte;
        int32_t lat, lon, time;
        bool hoehe;
        double hoehe_wert;
    };
    // The expected time is negative and holds the day start plus the number of visits. In the
    // second case the gaps are 1000, 600 and 1600 s; the 600 opens no new visit, which leaves 3.
    // Means of 1.5 and 2.5 both round to 2, and altitudes 10 and 11 give 10.5, rounded to 10, with
    // the third point not counted.
    const std::vector<Fall> faelle = {
        {"one point", {{100, 200, tag + 500, 12}}, 100, 200, -(tag + 1), true, 12},
        {"visits at 0, 1000, 1600, 3200 s",
         {{0, 0, tag + 100}, {0, 0, tag + 1100}, {0, 0, tag + 1700}, {0, 0, tag + 3300}},
         0, 0, -(tag + 3), false, 0},
        {"halves to even", {{1, 0, tag + 1}, {2, 0, tag + 2}}, 2, 0, -(tag + 1), false, 0},
        {"halves to even, 2 and 3", {{2, 0, tag + 1}, {3, 0, tag + 2}}, 2, 0, -(tag + 1), false, 0},
        {"points without a time are left out",
         {{0, 0, keine}, {0, 0, tag + 100}, {0, 0, 0}, {0, 0, tag + 2000}, {0, 0, keine}},
         0, 0, -(tag + 2), false, 0},
        {"altitudes averaged and rounded", {{0, 0, tag, 10}, {0, 0, tag, 11}, {0, 0, tag}}, 0, 0, -(tag + 1), true, 10},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        track(f.punkte);
        model::Mittelwert r;
        ASSERT_TRUE(draw::track_mittelwert(0, draw::state().trackp_max, r));
        EXPECT_EQ(r.pos.lat, f.lat);
        EXPECT_EQ(r.pos.lon, f.lon);
        EXPECT_EQ(r.time, f.time);
        EXPECT_EQ(r.hat_hoehe, f.hoehe);
        if (f.hoehe) EXPECT_EQ(r.hoehe, f.hoehe_wert);
        EXPECT_FALSE(r.weit);
    }
}

TEST_F(TrackMittel, LongitudesAreAveragedAcrossTheDateLine) {
    track({{semi(10), semi(179.9), tag}, {semi(10), semi(-179.9), tag}, {semi(10), semi(179.98), tag}});
    model::Mittelwert r;
    ASSERT_TRUE(draw::track_mittelwert(0, 2, r));
    // -179.9 counts as 180.1, so the mean is 539.98 / 3 = 179.9933; a plain average would give
    // 59.99.
    EXPECT_NEAR(r.pos.lon / 2147483648.0 * 180.0, 179.9933333, 1e-6);
    // More than one distance unit apart: the mean may not lie on the track.
    EXPECT_TRUE(r.weit);
    track({{semi(10), semi(-179.9), tag}, {semi(10), semi(179.98), tag}});
    ASSERT_TRUE(draw::track_mittelwert(0, 1, r));
    // The first point decides the side: 179.98 becomes -180.02, and the mean with -179.9 is
    // -179.96.
    EXPECT_NEAR(r.pos.lon / 2147483648.0 * 180.0, -179.96, 1e-6);
}

TEST_F(TrackMittel, AnEmptyOrReversedRangeHasNoMean) {
    track({{0, 0, tag}, {0, 0, tag}});
    model::Mittelwert r;
    EXPECT_FALSE(draw::track_mittelwert(1, 0, r));
    EXPECT_FALSE(draw::track_mittelwert(-1, 1, r));
    // Index 2 lies past the last point, 1. A range of one point, as in the next check, is valid.
    EXPECT_FALSE(draw::track_mittelwert(0, 2, r));
    EXPECT_TRUE(draw::track_mittelwert(1, 1, r));
}

TEST_F(TrackMittel, TheCurrentPointIsTakenAsItIs) {
    track({{5, 6, tag + 7, 8}, {9, 10, 0}});
    const model::Mittelwert r = draw::trackp_als_wp(0);
    EXPECT_EQ(r.pos.lat, 5);
    EXPECT_EQ(r.pos.lon, 6);
    // A single point keeps its exact positive time, without the day and visits coding of a mean.
    EXPECT_EQ(r.time, tag + 7);
    EXPECT_TRUE(r.hat_hoehe);
    EXPECT_FALSE(draw::trackp_als_wp(1).hat_hoehe);
}

} // namespace
