// Turning the current route into a track: the times the leg speeds give, appending to or
// replacing the tracks in memory, route points without waypoint, the colour mark.
#include "draw/route_track.h"

#include "draw/current_point.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "model/route_fixture.h"
#include "model/save_commands.h"

namespace {

class RouteTrack : public routetest::RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        draw::reset_state();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        model::reset_save_state();
        boxes->on_unexpected = [](const std::string& t) { ADD_FAILURE() << "unexpected question: " << t; };
    }
    void TearDown() override {
        draw::track_nachbarn() = draw::TrackNachbarn{};
        draw::reset_state();
        model::reset_save_state();
        RouteTest::TearDown();
    }
    // A, B, C on a meridian: 1 km from A to B, 2 km from B to C.
    void abc() {
        add_wp("A", 50.0, 8.0, 100);
        add_wp("B", 50.0 + 1 / 111.19492664, 8.0);
        add_wp("C", 50.0 + 3 / 111.19492664, 8.0, 300);
    }
    std::vector<int32_t> zeiten() {
        std::vector<int32_t> t;
        const draw::DrawState& d = draw::state();
        for (int32_t i = 0; i <= d.trackp_max; ++i) t.push_back(d.trackp[static_cast<size_t>(i)].time);
        return t;
    }
    // A track of one point at time t.
    void vorhandener_track(int32_t t) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(1, draw::trackp_rec{});
        d.trackp[0].time = t;
        d.trackp_max = 0;
        d.track_namen = {"old"};
        d.track_max = 0;
    }
};

TEST_F(RouteTrack, TimesFromTheLegSpeeds) {
    abc();
    add_route("R", "A$B$C$", "$36$36$", "", "", 3);
    model::state().route_akt = 0;
    draw::route_in_track();
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{86400, 86500, 86700}));
    const draw::DrawState& d = draw::state();
    EXPECT_EQ(d.trackp[0].seg_start, -1);
    EXPECT_EQ(d.trackp[0].trk_start, 4); // colour 3
    EXPECT_EQ(d.trackp[1].trk_start, 0);
    EXPECT_EQ(d.trackp[0].alt, 100);
    EXPECT_EQ(d.trackp[1].alt, model::alt_none);
    EXPECT_EQ(d.track_max, 0);
    EXPECT_EQ(d.track_namen[0], "(" + app::res_txt(3260) + ")");
    EXPECT_NEAR(d.trackp[2].cum_dist, 3.0, 0.01); // the running values are computed
    EXPECT_EQ(app::state().mark_von, 0);
    EXPECT_EQ(app::state().mark_bis, 0);
    // The new track exists only in memory.
    EXPECT_TRUE(model::save_state().track_geaendert);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(RouteTrack, AMissingSpeedLeavesTheRestWithoutTime) {
    abc();
    add_route("R", "A$B$C$", "$$36$");
    model::state().route_akt = 0;
    draw::route_in_track();
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{86400, 0, 0}));
}

TEST_F(RouteTrack, APointWithoutWaypointIsLeftOut) {
    abc();
    add_route("R", "A$X$C$", "$36$36$");
    model::state().route_akt = 0;
    draw::route_in_track();
    // C follows A at the speed of its own leg: 3 km at 36 km/h.
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{86400, 86700}));
}

TEST_F(RouteTrack, AppendingStartsADayAfterTheLastTrack) {
    abc();
    add_route("R", "A$B$", "$36$");
    model::state().route_akt = 0;
    vorhandener_track(5000000);
    draw::trackp_kopie_nehmen();
    boxes->answer(platform::vbYes);
    draw::route_in_track();
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(5739));
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{5000000, 5086400, 5086500}));
    // An undo cannot bring back the track from before the route.
    EXPECT_EQ(draw::state().trackp_kopie_max, -1);
    EXPECT_FALSE(draw::state().rueckgaengig_an);
    EXPECT_EQ(draw::state().track_max, 1);
    EXPECT_EQ(draw::state().trackp[1].trk_no, 1);
    EXPECT_EQ(draw::state().track_namen[0], "old");
}

TEST_F(RouteTrack, ReplacingAskToSaveAChangedTrack) {
    abc();
    add_route("R", "A$B$", "$36$");
    model::state().route_akt = 0;
    vorhandener_track(5000000);
    model::save_state().track_geaendert = true;
    boxes->answer(platform::vbNo);     // replace
    boxes->answer(platform::vbCancel); // do not go on
    draw::route_in_track();
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{5000000}));
    EXPECT_EQ(boxes->asked.back().text.rfind(app::res_txt(1060, "").substr(0, 6), 0), 0u);

    model::save_state().track_geaendert = false;
    boxes->answer(platform::vbNo); // replace, unchanged: no further question
    draw::route_in_track();
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{86400, 86500}));
    EXPECT_EQ(draw::state().track_max, 0);
}

TEST_F(RouteTrack, ARouteWithoutWaypointsAddsNoTrack) {
    abc();
    add_route("R", "X$Y$");
    model::state().route_akt = 0;
    vorhandener_track(100);
    boxes->answer(platform::vbNo);
    draw::route_in_track();
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_EQ(draw::state().track_max, -1);
}

TEST_F(RouteTrack, ATimeBeyondTheRangeIsNone) {
    abc();
    add_route("R", "A$B$C$", "$0.0001$36$");
    model::state().route_akt = 0;
    vorhandener_track(2147000000);
    boxes->answer(platform::vbYes);
    draw::route_in_track();
    // 1 km at 0.0001 km/h would end after the last time stamp there is.
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{2147000000, 2147086400, 0, 0}));
}

} // namespace
