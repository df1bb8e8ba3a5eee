// Gardown files: the writer's datum line, waypoint lines, UTC dates and route blocks (with
// the waypoints of exported routes), the reader's kinds, route blocks with and without their
// end, datum lines, the round trip, and damaged input.
#include <cmath>
#include <string>

#include "app/restxt.h"
#include "app/times.h"
#include "formats/gardown.h"
#include "formats_fixture.h"
#include "zeit_fixture.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"

using formatstest::FormatsTest;
using formatstest::zeit;
using modeltest::semi;

namespace {

// Checks the Gardown writer and reader on whole files: datum line, waypoint lines and route
// blocks. Each test fills the list or writes a file by hand, runs schreiben or lesen, and compares
// the file's bytes or the waypoints, routes and counts in the model. Routes refer to waypoints by
// key, so the tests watch that a route and its waypoints stay together in both directions. Datum
// and display format are shared with the rest of the program and must be as before after a job.
class GardownTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "Gardown";
    }
    // A key is the name plus a tag, the first four characters of a comment that begins with "@",
    // so the route finds the first waypoint as "MILL@TAG". OTHER is in no route, which makes it
    // the one a selective export must leave out.
    void liste() {
        add_wp("MILL", "@TAGold comment that is long", 48.25, 11.5);
        model::state().wayp[0].time = zeit(2005, 3, 12, 10, 30, 40);
        add_wp("SOUTH", "", -5.5, -71.06);
        add_wp("OTHER", "", 10, 10);
        add_rows();
        model::ModelState& m = model::state();
        m.route.resize(1);
        m.route[0].name = "Walk            ";
        m.route[0].keys = "MILL@TAG$SOUTH$";
        m.route_max = 0;
    }
};

TEST_F(GardownTest, WritesDatumWaypointsAndRouteBlocks) {
    liste();
    geo::state().posform = 3;
    // Only the marked waypoint and the routes: the route's waypoints come along.
    model::state().Waypl2.set_selected(1, true);
    ASSERT_TRUE(schreiben(dir.file("g.gd"), "WMR"));
    std::string golden;
    ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/gardown/two.gd", golden));
    EXPECT_EQ(dir.read("g.gd"), golden);
    EXPECT_EQ(geo::state().posform, 3);
    // SOUTH is both marked and in the route but counts once, MILL comes in through the route and
    // OTHER stays out: two waypoints, one route.
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 1"));
}

TEST_F(GardownTest, ReadsWaypointsAndRoutes) {
    // Four characters before the month hold a weekday or blanks. 5 January 2005 was no Saturday,
    // yet the date is taken, so the weekday is not checked. The T line is passed over. A W line
    // inside a route block gives a waypoint and a route entry at once, while WR only names a
    // waypoint.
    const std::string f = dir.write("in.gd",
                                    "D  100   WGS 84\r\n"
                                    "W  FIRST N48 15.0000 E011 30.0000     Mar 12 10:30:40 2005  one \r\n"
                                    "T  a track line\r\n"
                                    "R  01 Walk\r\n"
                                    "W  INSIDE N48 16.0000 E011 30.0000 Sat Jan 05 12:34:56 2005 two\r\n"
                                    "WR FIRST\r\n"
                                    "E  01 \r\n"
                                    "W  AFTER N48 17.0000 E011 30.0000     Dec 31 00:00:00 1989 \r\n"
                                    "R  02 Open\r\n"
                                    "WR AFTER\r\n");
    geo::state().posform = 4;
    lesen(f);
    ASSERT_EQ(anzahl(), 3);
    EXPECT_EQ(wp(0).name, "FIRST");
    EXPECT_EQ(wp(0).comment, "one");
    EXPECT_EQ(wp(0).time, zeit(2005, 3, 12, 10, 30, 40));
    EXPECT_NEAR(wp(0).lat, semi(48.25), 60);
    EXPECT_NEAR(wp(0).lon, semi(11.5), 60);
    EXPECT_EQ(wp(1).time, zeit(2005, 1, 5, 12, 34, 56)) << "a weekday in the four characters";
    EXPECT_EQ(wp(2).time, 0) << "1989-12-31 00:00:00 is no time";
    ASSERT_EQ(model::state().route_max, 0) << "the block without its end is not stored";
    // INSIDE comes from the W line in the block and FIRST from the WR line, in file order. AFTER
    // stays in the list although its route is dropped.
    EXPECT_EQ(model::state().route[0].keys, "INSIDE$FIRST$");
    EXPECT_EQ(model::state().route[0].name, "Walk            ");
    EXPECT_EQ(geo::state().posform, 4) << "the display format is put back";
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2530, " 3", " 1")) << "the routes stored";
}

TEST_F(GardownTest, RoundTripKeepsPositionsToTheWrittenMinutes) {
    liste();
    // The tag is taken out of both key and comment, since they must match for the route to find
    // its waypoint.
    model::state().route[0].keys = "MILL$SOUTH$";
    model::state().wayp[0].comment = "plain";
    ASSERT_TRUE(schreiben(dir.file("rt.gd"), "WR"));
    leeren();
    lesen(dir.file("rt.gd"));
    ASSERT_EQ(anzahl(), 3);
    EXPECT_NEAR(wp(1).lat, semi(-5.5), 60);
    EXPECT_NEAR(wp(1).lon, semi(-71.06), 60);
    EXPECT_EQ(wp(0).time, zeit(2005, 3, 12, 10, 30, 40));
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].keys, "MILL$SOUTH$");
}

TEST_F(GardownTest, ADatumLineAwayFromWgs84) {
    // This answer should stay unused. It is queued so that a question, if one came, would be
    // answered and then caught by the check that nothing was asked.
    boxes->answer(platform::vbNo);
    const int16_t ed50 = datum_index("European 1950");
    lesen(dir.write("d.gd", "D  European 1950\r\nW  A N48 15.0000 E011 30.0000     Mar 12 10:30:40 2005 \r\n"));
    EXPECT_TRUE(boxes->asked.empty()) << "a datum of the list is chosen without a question";
    ASSERT_EQ(anzahl(), 1);
    // 100 semicircles are about 1 m on the ground, far less than the usual shift between ED 50 and
    // WGS 84, so the check fails if the datum line is ignored.
    EXPECT_GT(std::abs(wp(0).lat - semi(48.25)), 100) << "read on ED 50";
    EXPECT_NE(geo::state().datum, ed50) << "the user's datum is put back";
    boxes->msg_answers.clear();
}

TEST_F(GardownTest, AFileCutShortGivesTheWaypointsBeforeTheCut) {
    // The writer's file with its route block, cut at every byte; a datum cut short is not in
    // the datum list, which the reader says.
    const std::string ganz = testdatei("gardown/two.gd");
    // "\x01" takes the place of the datum name in the notice, so the text before and after it must
    // match while any cut-off name is accepted. No refusals are expected.
    gekappt_pruefen(ganz, alle_stellen(ganz), ".gd", {}, true, {app::res_txt(2990, "\x01")});
}

TEST_F(GardownTest, DamagedInput) {
    fragen_erlaubt();
    // The leading "W  " makes the garbage count as a waypoint line instead of an unknown kind.
    std::string muell = "W  ";
    for (int i = 0; i < 400; ++i) muell += static_cast<char>((i * 53) & 0xFF);
    lesen(dir.write("junk.gd", muell));
    // Each kind of line with nothing or too little behind it, an end without a route, and degrees
    // beyond the possible range.
    lesen(dir.write("j2.gd", "W\nW  \nW  A\nR  \nE  \nWR \nR  x\nW  B N99 99 E999 99 x y z w\nE\n"));
    SUCCEED();
}

} // namespace
