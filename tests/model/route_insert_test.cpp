/*
 * Tests inserting waypoints into the current route, removing them, and reordering a block of its
 * points. route_insert_wps takes its source as a number: 0 inserts the current waypoint, 1 the
 * marked ones of the main list, and -1 removes the current waypoint. It works on the route at
 * route_akt and inserts at route_zeile, so the tests set both before an insertion. A route keeps
 * its points and per-leg values as parallel "$"-ended lists, and the expected strings check that
 * they stay in step. Message box answers are queued before the call that asks.
 */
#include "route_fixture.h"

#include "app/state.h"
#include "model/route_insert.h"
#include "platform/boxes.h"

namespace routetest {
namespace {

using model::route_standin;
using model::state;

// Waypoints A .. E on a line eastward along the equator, and W off the line.
class InsertTest : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        // The spacing is even and the longitude rises from A to E, so alphabetical order is also
        // the order along the way.
        for (int i = 0; i < 5; ++i) add_wp(std::string(1, static_cast<char>('A' + i)), 0, 0.01 * i);
        add_wp("W", 0.05, 0.05);
    }
    const model::route_rec& route0() { return state().route[0]; }
    // Gives the index in the waypoint list and depends on the order in SetUp: A to E are 0 to 4, W
    // is 5.
    int32_t wp(char name) { return name == 'W' ? 5 : name - 'A'; }
};

// A new point gets a copy of the items at the row where it goes in, and the later items move back
// by one. With speeds "0$$12$7$", row 2 doubles the 12 and row 3 doubles the 7 of the extra row.
// The correction list has no item for the extra row, so inserting there adds an empty one.
TEST_F(InsertTest, CurrentWaypointAtTheInsertionRowKeepsEveryPointsItems) {
    struct Case {
        const char* what; int32_t zeile;
        std::string keys, speeds, korr, instr;
    } cases[] = {
        // the new start point; the old start keeps its own items
        {"at the start", 0, "W$A$B$C$", "0$0$$12$7$", "1$1$$+5$", "x$x$$left$next$"},
        // the leg B-C (speed 12) is split: the new leg gets its items as well
        {"in a leg", 2, "A$B$W$C$", "0$$12$12$7$", "1$$+5$+5$", "x$$left$left$next$"},
        // at the end: the preset of the extra row
        {"at the end", 3, "A$B$C$W$", "0$$12$7$7$", "1$$+5$$", "x$$left$next$next$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state().route.clear();
        // The list and its last index have to be reset together, as the model keeps them
        // separately.
        state().route_max = -1;
        add_route("Trip", "A$B$C$", "0$$12$7$", "1$$+5$", "x$$left$next$", 2);
        state().route_akt = 0;
        state().route_zeile = c.zeile;
        state().wayp_akt = wp('W');
        // Cleared so that the check below shows the insertion itself set the flag.
        state().wayp_geaendert = false;
        model::route_insert_wps(0);
        EXPECT_EQ(route0().keys, c.keys);
        EXPECT_EQ(route0().speeds, c.speeds);
        EXPECT_EQ(route0().korr, c.korr);
        EXPECT_EQ(route0().instr, c.instr);
        EXPECT_TRUE(state().wayp_geaendert);
        EXPECT_EQ(model::route_name(route0()), "Trip");
    }
}

TEST_F(InsertTest, ShortPerLegListsComeBackInStepWithTheKeys) {
    add_route("Trip", "A$B$C$", "$10$");
    state().route_akt = 0;
    state().route_zeile = 3;
    state().wayp_akt = wp('D');
    model::route_insert_wps(0);
    EXPECT_EQ(route0().keys, "A$B$C$D$");
    // The two speed items are first filled up to three, one per point, and the new point adds a
    // fourth. The empty lists grow to four items in the same way.
    EXPECT_EQ(route0().speeds, "$10$$$");
    EXPECT_EQ(route0().korr, "$$$$");
    EXPECT_EQ(route0().instr, "$$$$");
}

TEST_F(InsertTest, MarkedWaypointsGoInAtTheRowInListOrderAndAreMarked) {
    add_route("Trip", "A$B$E$", "$5$9$");
    open_routes(0);
    state().route_zeile = 2;
    // The current waypoint A is not marked and must not go in, since source 1 goes by the marks.
    state().wayp_akt = 0;
    // The main list shows D before C: its order counts.
    state().Waypl2.Clear();
    // The row key ties a list row to its waypoint index, so the rows can be in another order than
    // the waypoints. Positions 3, 4 and 6 are therefore indexes 3, 2 and 5.
    for (int32_t i : {0, 1, 3, 2, 4, 5}) state().Waypl2.Add(model::row_key(i), state().wayp[i].name);
    for (long p : {3, 4, 6}) state().Waypl2.set_selected(p, true); // D, C, W
    boxes->answer(platform::vbOK);
    model::route_insert_wps(1);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3252, 3));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbOKCancel + platform::vbExclamation);
    EXPECT_EQ(route0().keys, "A$B$D$C$W$E$");
    // The leg from B to E had speed 9. It is split into four legs, and all of them carry the 9.
    EXPECT_EQ(route0().speeds, "$5$9$9$9$9$");
    // The insertion row moves behind the new points, 2 + 3 = 5, so a further insertion would
    // continue after them.
    EXPECT_EQ(state().route_zeile, 5);
    std::vector<bool> marks;
    for (long p = 1; p <= legs().Count(); ++p) marks.push_back(legs().Selected(p));
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true, true, true, false, false}));
    // The marked range is 0-based with both ends included: rows 2 to 4 are the list positions 3 to
    // 5.
    EXPECT_EQ(state().route_mark_von, 2);
    EXPECT_EQ(state().route_mark_bis, 4);

    // Cancel leaves the route; no marks: nothing and no question.
    boxes->answer(platform::vbCancel);
    model::route_insert_wps(1);
    EXPECT_EQ(route0().keys, "A$B$D$C$W$E$");
    for (long p = 1; p <= state().Waypl2.Count(); ++p) state().Waypl2.set_selected(p, false);
    model::route_insert_wps(1);
    EXPECT_EQ(route0().keys, "A$B$D$C$W$E$");
}

TEST_F(InsertTest, FirstInsertionNamesANewRouteAndGivesItAColour) {
    add_route("First", "A$");
    // An empty route that still has the placeholder name of new routes; its first point triggers
    // the naming.
    add_route(app::res_txt(1700), "");
    open_routes(1);
    state().route_zeile = 0;
    state().wayp_akt = wp('C');
    app::state().zeich_einst.zeich_status = 1;
    std::vector<std::pair<int16_t, int32_t>> drawn;
    model::set_routen_zeichnen([&](int16_t m, int32_t w) { drawn.emplace_back(m, w); });
    model::route_insert_wps(0);
    EXPECT_EQ(state().route[1].keys, "C$");
    // The number in the name is the route's index plus one, in two digits: index 1 gives "02".
    EXPECT_EQ(state().route[1].name, model::route_name_fix("<" + app::res_txt(1650) + "02?>"));
    EXPECT_EQ(state().route[1].color, 3);
    EXPECT_EQ(win().Farbe, 3);
    EXPECT_EQ(state().route_zeile, 1); // the extra row
    EXPECT_EQ(win().m_rlist.back().tag, "RN");
    EXPECT_EQ(drawn, (std::vector<std::pair<int16_t, int32_t>>{{0, -1}, {1, -1}}));
    // The hook refers to the local vector drawn, so it has to go before the test returns.
    model::set_routen_zeichnen(nullptr);
}

// Item 1 is removed from every list along with B. The new leg from A to C keeps the values of the
// old leg from B to C, so speed 2 stays and speed 1 goes.
TEST_F(InsertTest, RemovingDropsThePointAndTheLegEndingAtIt) {
    add_route("Trip", "A$B$C$D$", "$1$2$3$", "$$+2$$", "$a$b$c$");
    state().route_akt = 0;
    state().wayp_akt = wp('B');
    model::route_insert_wps(-1);
    EXPECT_EQ(route0().keys, "A$C$D$");
    EXPECT_EQ(route0().speeds, "$2$3$");
    EXPECT_EQ(route0().korr, "$+2$$");
    EXPECT_EQ(route0().instr, "$b$c$");
    // A waypoint that is not in the route: nothing to remove.
    state().wayp_akt = wp('W');
    state().wayp_geaendert = false;
    model::route_insert_wps(-1);
    EXPECT_EQ(route0().keys, "A$C$D$");
    EXPECT_FALSE(state().wayp_geaendert);
}

TEST_F(InsertTest, QuestionsAndRefusals) {
    add_route("Trip", "A$B$A$");
    state().route_akt = 0;
    state().route_zeile = 1;

    // Twice in the route: it cannot be removed.
    state().wayp_akt = wp('A');
    boxes->answer(platform::vbOK);
    model::route_insert_wps(-1);
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(3254, "A"));
    EXPECT_EQ(route0().keys, "A$B$A$");

    // Already in the route: No keeps the route, Yes inserts again.
    boxes->answer(platform::vbNo);
    model::route_insert_wps(0);
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(3253, "A"));
    EXPECT_EQ(boxes->asked.back().flags, platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    EXPECT_EQ(route0().keys, "A$B$A$");
    boxes->answer(platform::vbYes);
    model::route_insert_wps(0);
    // The second A goes in at row 1, in front of B.
    EXPECT_EQ(route0().keys, "A$A$B$A$");

    // The receiver's point limit is reached: asked for every source.
    app::state().gps_wp_pro_route = 4;
    state().wayp_akt = wp('C');
    boxes->answer(platform::vbCancel);
    model::route_insert_wps(0);
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(1730));
    EXPECT_EQ(route0().keys, "A$A$B$A$");

    // No current waypoint.
    state().wayp_akt = 99;
    boxes->answer(platform::vbOK);
    model::route_insert_wps(0);
    EXPECT_EQ(route0().keys, "A$A$B$A$");
    // One box for each of the five calls above.
    EXPECT_EQ(boxes->asked.size(), 5u);
}

class ReorderTest : public InsertTest {
protected:
    void mark_rows(std::vector<long> rows) {
        for (long p = 1; p <= legs().Count(); ++p) legs().set_selected(p, false);
        for (long r : rows) legs().set_selected(r + 1, true);
    }
};

// The block runs from the first to the last mark, including unmarked rows between them, and is
// then cut to the intermediate points, as start and end stay fixed. Marks 1 and 4 in a five-point
// route thus give rows 1 to 3. Marks 3 and 4 leave just row 3, and a single point has nothing to
// reorder.
TEST_F(ReorderTest, BlockIsOrderedAlongTheWayFromPToQ) {
    struct Case {
        const char* what; std::string keys; std::vector<long> marks; std::string after;
    } cases[] = {
        {"all marked: the intermediate points", "A$D$B$C$E$", {0, 1, 2, 3, 4, 5}, "A$B$C$D$E$"},
        {"start and end marked", "A$C$D$B$E$", {1, 4}, "A$B$C$D$E$"},
        {"a block inside", "A$C$B$D$E$", {1, 2}, "A$B$C$D$E$"},
        {"block cut to the intermediate points", "A$B$D$C$E$", {2, 3, 4}, "A$B$C$D$E$"},
        {"one mark", "A$D$B$C$E$", {2}, "A$D$B$C$E$"},
        {"a block of one point after cutting", "A$B$D$C$E$", {3, 4}, "A$B$D$C$E$"},
        {"fewer than four points", "A$C$B$", {0, 1, 2, 3}, "A$C$B$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state().route.clear();
        state().route_max = -1;
        add_route("R", c.keys);
        open_routes(0);
        model::Route_set_W_Liste(0);
        // Marks are set after the list is filled, because they are placed on its existing rows.
        mark_rows(c.marks);
        model::route_einfueg_opt();
        EXPECT_EQ(route0().keys, c.after);
    }
}

// D, B and C carry the speeds 4, 2 and 3, which come out as 2, 3 and 4 once the points are in
// order. The items of E and of the extra row, 5 and 9, stay in place. The marks belong to the
// rows, so rows 1 to 3 are still marked.
TEST_F(ReorderTest, PointsCarryTheirItemsAndMarksStay) {
    add_route("R", "A$D$B$C$E$", "$4$2$3$5$9$", "$$-4$$+3$$", "$d$b$c$e$next$");
    open_routes(0);
    model::Route_set_W_Liste(0);
    mark_rows({1, 2, 3});
    state().wayp_geaendert = false;
    model::route_einfueg_opt();
    EXPECT_EQ(route0().keys, "A$B$C$D$E$");
    EXPECT_EQ(route0().speeds, "$2$3$4$5$9$");
    EXPECT_EQ(route0().korr, "$-4$$$+3$$");
    EXPECT_EQ(route0().instr, "$b$c$d$e$next$");
    EXPECT_TRUE(state().wayp_geaendert);
    std::vector<bool> marks;
    for (long p = 1; p <= legs().Count(); ++p) marks.push_back(legs().Selected(p));
    EXPECT_EQ(marks, (std::vector<bool>{false, true, true, true, false, false}));
}

} // namespace
} // namespace routetest
