#include "route_fixture.h"

#include "app/helpers.h"
#include "draw/projektion.h"
#include "platform/boxes.h"
#include "platform/number.h"

namespace routetest {
namespace {

using model::route_standin;
using model::state;

// A route A-B-C-D over a square of 0.1 degrees at the equator. By hand, on the sphere of
// radius 6378137 m: A-B and B-C are 6378137 * 0.1 * pi / 180 = 11131.95 m, C-D along the
// parallel 0.1 degrees is 11131.95 * cos(0.1 deg) = 11131.93 m; courses 90, 0 and 270.
class LegListTest : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        use_datum_file(); // the area of a closed route is computed in the format's plane
        draw::projektion_einrichten(); // which the drawing's projection gives
        // Added in this order, the points get the indices 0 to 3, which tests use directly, as in
        // wayp[0] for A. A alone has a comment, so both forms of the comment cell occur: comment
        // with altitude, and altitude alone.
        add_wp("A", 0, 0, 120, "start");
        add_wp("B", 0, 0.1, 560);
        add_wp("C", 0.1, 0.1, 300);
        add_wp("D", 0.1, 0, 330);
    }
};

TEST_F(LegListTest, LegFiguresCoursesDistancesSpeedsAndTimes) {
    // Item n of each list belongs to point n, and the leg values of a point describe the way to
    // it. The speeds "$20$$5$8$" therefore read: A none, B 20, C none, D 5, and 8 left over for a
    // leg not yet added. The instructions carry "go" as such a fifth item too.
    add_route("Square", "A$B$C$D$", "$20$$5$8$", "$+10$$-100$", "$$turn left$$go$", 3);
    open_routes(0);
    model::Route_set_W_Liste(1);

    // Four points plus the extra row at the end.
    ASSERT_EQ(legs().Count(), 5);
    struct Row {
        const char* nr; const char* key; const char* course; const char* leg; const char* total;
        const char* speed; int32_t leg_s; int32_t total_s; const char* instr;
    } rows[] = {
        {"01", "A", " ", " ", " ", " ", -1, -1, " "},
        // 90 + 10; 11.132 km at 20 km/h: 2003.75 s
        {"02", "B", "100", "11.1", "11.1", "20.0 ", 2004, 2004, " "},
        // no speed: no times, the total time stays
        {"03", "C", "0", "11.1", "22.3", " ", -1, -1, "turn left"},
        // 270 - 100; 11.132 km at 5 km/h: 8014.99 s, total 10018.74 s
        {"04", "D", "170", "11.1", "33.4", "5.0 ", 8015, 10019, " "},
    };
    // The extra row is left out here because it follows other rules and is checked below.
    for (long i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        EXPECT_EQ(cell(i, 1), r.nr);
        EXPECT_EQ(legs().ToolTip(i + 1), r.nr);
        EXPECT_EQ(cell(i, 2), r.key);
        EXPECT_EQ(cell(i, 4), r.course);
        EXPECT_EQ(cell(i, 5), r.leg);
        EXPECT_EQ(cell(i, 6), r.total);
        EXPECT_EQ(cell(i, 7), r.speed);
        // -1 in the table stands for a cell without a time, which shows a single blank. A has one
        // since no leg leads to it, C because its leg has no speed.
        EXPECT_EQ(cell(i, 8), r.leg_s < 0 ? " " : app::duration_text(r.leg_s, false));
        EXPECT_EQ(cell(i, 9), r.total_s < 0 ? " " : app::duration_text(r.total_s, false));
        EXPECT_EQ(cell(i, 10), r.instr);
    }
    // Comments carry the altitude; an empty cell is a blank without a tooltip.
    EXPECT_EQ(cell(0, 3), "start 120m");
    // B has no comment of its own, so its cell holds just the altitude text of waypoint 1.
    EXPECT_EQ(cell(1, 3), model::kom_hoehe_i(1));
    EXPECT_EQ(legs().SubToolTip(1, 4), "");
    // SubToolTip counts rows from 1 and leaves out the first column: (2, 3) is the cell that
    // cell(1, 4) reads, the course to B.
    EXPECT_EQ(legs().SubToolTip(2, 3), "100");

    // The extra row shows the preset of the next leg.
    EXPECT_EQ(cell(4, 1), "");
    EXPECT_EQ(cell(4, 2), app::res_txt(1700));
    EXPECT_EQ(cell(4, 7), "8.0 ");
    EXPECT_EQ(cell(4, 10), "go");

    // Headers, labels and the altitude summary: 120 .. 560 m, climb 440 + 30, descent 260.
    EXPECT_EQ(legs().header(2).text, app::res_txt(1650));
    EXPECT_EQ(legs().header(5).text, "+km");
    EXPECT_EQ(legs().header(6).text, "=km");
    EXPECT_EQ(legs().header(7).text, "km/h");
    EXPECT_EQ(legs().header(10).text, app::res_txt(3200));
    EXPECT_TRUE(legs().header(4).right);
    EXPECT_FALSE(legs().header(10).right);
    EXPECT_EQ(win().vonbis[0], "A");
    EXPECT_EQ(win().vonbis[1], "D");
    EXPECT_EQ(win().Rahmen1, app::res_txt(2651, "01"));
    EXPECT_EQ(win().nam, "Square");
    EXPECT_EQ(win().Farbe, 3);
    EXPECT_EQ(win().foot, app::res_txt(2345) + ": 120 ... 560 m (+470 -260)");
    // The colour of a footer that has nothing to point out; FooterChecks has the other one.
    EXPECT_EQ(win().foot_back, 0x8000000Fu);
}

TEST_F(LegListTest, PaceUnitShowsMinutesPerUnit) {
    app::state().einheit_speed = 3;
    app::state().einheit_speed_text = "min/km";
    add_route("Pace", "A$B$C$", "$20$5$");
    open_routes(0);
    model::Route_set_W_Liste(1);
    // A pace is 60 divided by the speed: 20 km/h gives 3 minutes per kilometre, 5 km/h gives 12.
    EXPECT_EQ(cell(1, 7), "03:00 ");
    EXPECT_EQ(cell(2, 7), "12:00 ");
    EXPECT_EQ(legs().header(7).text, "min/km");
}

TEST_F(LegListTest, FooterChecks) {
    add_wp("X1", 0.1, 0.1);  // bow tie: A-X1 crosses X2-X3
    add_wp("X2", 0.1, 0);
    add_wp("X3", 0, 0.1);
    const uint32_t gelb = 0x0000FFFF;
    // An empty foot_prefix means that the whole footer must be empty; a foot_suffix marks the case
    // whose area is checked as well.
    struct Case {
        const char* what; std::string keys; std::string foot_prefix; std::string foot_suffix;
        uint32_t back;
    } cases[] = {
        {"crossing", "A$X1$X2$X3$", app::res_txt(1680), "", gelb},
        {"closed square, not a crossing", "A$B$C$D$A$", "Closed route, area ", " km^2", gelb},
        {"repeated point drops the crossing", "A$X1$X2$X3$A$B$", app::res_txt(1690, " A"), "", gelb},
        {"one point", "C$", "", "", 0x8000000F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::reset_route_standins();
        state().route.clear();
        // With the list emptied and the highest index back at -1, add_route puts the case's route
        // at index 0, which open_routes(0) then shows. The waypoints stay, as the cases share
        // them.
        state().route_max = -1;
        add_route("R", c.keys);
        open_routes(0);
        model::Route_set_W_Liste(1);
        EXPECT_EQ(win().foot.substr(0, c.foot_prefix.size()), c.foot_prefix);
        if (c.foot_prefix.empty()) EXPECT_EQ(win().foot, "");
        if (!c.foot_suffix.empty()) {
            ASSERT_GE(win().foot.size(), c.foot_suffix.size());
            EXPECT_EQ(win().foot.substr(win().foot.size() - c.foot_suffix.size()), c.foot_suffix);
            // The last leg meets the first one in A. This common end point must not be reported as
            // a crossing.
            EXPECT_EQ(win().foot.find(app::res_txt(1680)), std::string::npos);
            // 11.132 km squared, as the square's sides computed by hand give it.
            const std::string zahl = win().foot.substr(c.foot_prefix.size());
            // 11.13195 squared is 123.92. The tolerance leaves room for the difference between the
            // plane of the projection and the sphere. The text still ends in the unit, so Val has
            // to stop after the number.
            EXPECT_NEAR(platform::Val(zahl), 123.92, 0.5) << zahl;
        }
        EXPECT_EQ(win().foot_back, c.back);
    }
}

TEST_F(LegListTest, AltitudeSummaryNeedsTheFirstPointsAltitude) {
    // B and C keep their altitudes of 560 and 300 m, yet without one for the first point there is
    // no summary at all.
    state().wayp[0].alt = model::alt_none;
    add_route("R", "A$B$C$");
    open_routes(0);
    model::Route_set_W_Liste(1);
    EXPECT_EQ(win().foot, "");
    // In feet: 120 m .. 560 m with a climb of 440 m and a descent of 260 m.
    state().wayp[0].alt = 120;
    // Metres per unit, so altitudes are divided by it: 120 / 0.3048 = 393.7, shown as 394, and 560
    // gives 1837. The climb is converted from its sum in metres, 440 / 0.3048 = 1443.6, hence 1444
    // and not the 1443 between the two rounded ends.
    app::state().fakt_hoehe = 0.3048f;
    app::state().einheit_hoehe_text = "ft";
    model::Route_set_W_Liste(1);
    EXPECT_EQ(win().foot, app::res_txt(2345) + ": 394 ... 1837 ft (+1444 -853)");
}

TEST_F(LegListTest, EmptyRouteAndNewRoute) {
    state().route_akt = 1; // not created yet: the refresh creates it
    // Set by hand instead of through open_routes, since route 1 does not exist yet.
    state().routen_offen = true;
    add_route("First", "A$");
    model::Route_set_W_Liste(1);
    ASSERT_EQ(state().route_max, 1);
    EXPECT_EQ(model::route_name(state().route[1]), app::res_txt(1700));
    // Without points the extra row stands alone, and it is both marked and the insertion row.
    ASSERT_EQ(legs().Count(), 1);
    EXPECT_EQ(cell(0, 2), app::res_txt(1700));
    EXPECT_EQ(legs().SubToolTip(1, 1), app::res_txt(1700));
    EXPECT_EQ(cell(0, 3), " ");
    EXPECT_EQ(win().vonbis[0], "");
    EXPECT_EQ(win().vonbis[1], "");
    EXPECT_EQ(win().foot, "");
    EXPECT_FALSE(win().m_r_kop); // default name and no points
    EXPECT_TRUE(win().next_enabled[0]);
    // Index 0 leads to the route before the current one and names it in its tooltip; index 1 is
    // off because no route follows.
    EXPECT_EQ(win().next_tooltip[0], app::res_txt(3260) + " 01: First");
    EXPECT_FALSE(win().next_enabled[1]);
    EXPECT_TRUE(legs().Selected(1));
    EXPECT_EQ(state().route_zeile, 0);

    // Closed window: nothing is touched.
    state().routen_offen = false;
    // Emptied first, so that a refresh which ran after all would show by its extra row.
    legs().Clear();
    model::Route_set_W_Liste(1);
    EXPECT_EQ(legs().Count(), 0);
}

TEST_F(LegListTest, ReceiverLimitRows) {
    // The route has four points. A limit of 5 leaves room and gives the usual text, 4 is just
    // reached, 2 is exceeded; each has its own text in the extra row.
    struct Case { int32_t limit; std::string text; } cases[] = {
        {5, app::res_txt(1700)}, {4, app::res_txt(1710)}, {2, app::res_txt(1720, 2)},
    };
    add_route("R", "A$B$C$D$");
    open_routes(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        app::state().gps_wp_pro_route = c.limit;
        model::Route_set_W_Liste(1);
        ASSERT_EQ(legs().Count(), 5); // all points are shown
        EXPECT_EQ(cell(4, 2), c.text);
    }
}

TEST_F(LegListTest, UnknownKeyStopsTheRefreshWithAMessage) {
    add_route("R", "A$Nowhere$C$");
    open_routes(0);
    boxes->answer(platform::vbOK);
    model::Route_set_W_Liste(1);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1640, 1, "Nowhere"));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbCritical);
    // The row of A was built before the unknown key came up. C is a known waypoint but is no
    // longer reached.
    EXPECT_EQ(legs().Count(), 1); // the rows built so far, no extra row
}

TEST_F(LegListTest, CommentsInLowerCaseForUpperCaseReceivers) {
    state().wayp[0].comment = "Start Here";
    app::state().gps_zeichensatz = 0;
    add_route("R", "A$");
    open_routes(0);
    model::Route_set_W_Liste(1);
    EXPECT_EQ(cell(0, 3), "start here 120m");
}

TEST_F(LegListTest, InsertionRowAndMarksByMode) {
    add_route("R", "A$B$C$D$");
    open_routes(0);
    // Mode 2 moves the insertion row on from 1 to 2, -1 sends it to the extra row, 1 keeps it but
    // brings 9 back to the last row, 4. These three mark the insertion row. Mode 0 keeps the row
    // and marks nothing, and running last it also shows that the mark left by mode 1 goes away.
    struct Case { int modus; int32_t zeile_before; int32_t zeile_after; std::vector<bool> marks; } cases[] = {
        {2, 1, 2, {false, false, true, false, false}},
        {-1, 1, 4, {false, false, false, false, true}},
        {1, 9, 4, {false, false, false, false, true}},
        {0, 2, 2, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modus);
        state().route_zeile = c.zeile_before;
        model::Route_set_W_Liste(c.modus);
        EXPECT_EQ(state().route_zeile, c.zeile_after);
        for (long p = 0; p < 5; ++p) EXPECT_EQ(legs().Selected(p + 1), c.marks[p]) << p;
    }
    // Mode 3 keeps every row's mark by position.
    legs().set_selected(2, true);
    legs().set_selected(4, true);
    model::Route_set_W_Liste(3);
    std::vector<bool> marks;
    for (long p = 1; p <= legs().Count(); ++p) marks.push_back(legs().Selected(p));
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, true, false}));
    // The window scrolls to the insertion row.
    model::Route_set_W_Liste(1);
    EXPECT_EQ(legs().last_ensure_visible(), legs().Key(state().route_zeile + 1));
}

TEST_F(LegListTest, ShowingTheNameDoesNotCountAsAChange) {
    add_route("R", "A$");
    open_routes(0);
    // Cleared after the route is set up, so that the refresh alone could set it again.
    state().wayp_geaendert = false;
    model::Route_set_W_Liste(1);
    EXPECT_FALSE(state().wayp_geaendert);
}

TEST_F(LegListTest, LegFieldsAndMarkedRange) {
    // Six points, with A and B visited twice. The speeds end before the last point and its item
    // counts as empty, which the fields show as "0".
    add_route("R", "A$B$C$D$A$B$", "$10$10$12$$", "$+10$+10$-5$0$0$", "$go$go$go$$");
    open_routes(0);
    model::Route_set_W_Liste(0);
    // Takes rows counted from 0, replaces all marks and then calls route_w_felder, which derives
    // the fields and the marked range from them.
    auto mark = [&](std::vector<long> rows) {
        for (long p = 1; p <= legs().Count(); ++p) legs().set_selected(p, false);
        for (long r : rows) legs().set_selected(r + 1, true);
        model::route_w_felder();
    };
    // Values shared by the marked legs are shown, differing ones become "<var>": rows 2 to 4 have
    // the speeds 10, 12 and none. A gap between the marks, as in {2, 5}, makes route_mark_von
    // negative, and no mark gives -1 for both ends. Opening needs exactly one marked point,
    // removing and renaming at least one.
    struct Case {
        std::vector<long> rows; const char* speed; const char* korr; const char* anw;
        int32_t von, bis; bool open, entf;
    } cases[] = {
        {{1, 2}, "10.0 ", "+10", "go", 1, 2, false, true},
        {{2, 3, 4}, "<var>", "<var>", "<var>", 2, 4, false, true},
        {{3}, "12.0 ", "-5", "go", 3, 3, true, true},
        {{4}, "0", "0", "", 4, 4, true, true},
        {{2, 5}, "<var>", "<var>", "<var>", -2, 2, false, true},
        {{0}, "", "", "", 0, 0, true, true},         // the start point has no leg
        {{}, "", "", "", -1, -1, false, false},
        {{5, 6}, "0", "0", "", 5, 5, true, true},    // the extra row does not count as marked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        mark(c.rows);
        EXPECT_EQ(win().speed_feld, c.speed);
        EXPECT_EQ(win().korr_feld, c.korr);
        EXPECT_EQ(win().anw, c.anw);
        EXPECT_EQ(state().route_mark_von, c.von);
        EXPECT_EQ(state().route_mark_bis, c.bis);
        EXPECT_EQ(win().m_w_open, c.open);
        EXPECT_EQ(win().m_w_entf, c.entf);
        EXPECT_EQ(win().m_w_rename, c.entf);
    }
}

TEST_F(LegListTest, RefreshLeavesFieldsAloneWhileOneHasTheFocus) {
    add_route("R", "A$B$", "$10$");
    open_routes(0);
    win().speed_feld = "typed";
    // A refresh would otherwise overwrite what the user is typing.
    win().speed_feld_fokus = true;
    model::Route_set_W_Liste(1);
    EXPECT_EQ(win().speed_feld, "typed");
}

TEST_F(LegListTest, InsertionArrowAtTheRowBoundary) {
    add_route("R", "A$B$C$D$");
    open_routes(0);
    model::Route_set_W_Liste(0);
    // Rows of 240 twips below 300 twips of headers; the list starts 420 twips down.
    struct Case { int32_t r; long top; bool visible; float tip; } cases[] = {
        {0, 1, true, 420 + 300},
        {2, 1, true, 420 + 300 + 480},
        {4, 3, true, 420 + 300 + 480},
        {0, 3, false, 0},   // scrolled out above the list
        {4, 1, true, 420 + 300 + 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        win().top_index = c.top;
        model::route_liste_pos(c.r);
        EXPECT_EQ(win().Pfeil[0].visible, c.visible);
        EXPECT_EQ(win().Pfeil[1].visible, c.visible);
        if (!c.visible) continue;
        EXPECT_FLOAT_EQ(win().Pfeil[0].Y1, c.tip);
        EXPECT_FLOAT_EQ(win().Pfeil[1].Y1, c.tip);
        // The two strokes share the tip and spread 60 twips down and up.
        EXPECT_FLOAT_EQ(win().Pfeil[0].Y2, c.tip + 60);
        EXPECT_FLOAT_EQ(win().Pfeil[1].Y2, c.tip - 60);
    }
    // A row below the list's height hides the arrow; a row beyond the list changes nothing.
    win().top_index = 1;
    // The boundary of row 3 lies 300 + 720 = 1020 twips into the list, beyond a height of 700.
    win().W_Liste2_height = 700;
    model::route_liste_pos(3);
    EXPECT_FALSE(win().Pfeil[0].visible);
    // Switched on by hand, so that a call which changes nothing can be told from one that hides
    // the arrow. The list ends with row 4.
    win().Pfeil[0].visible = true;
    model::route_liste_pos(5);
    EXPECT_TRUE(win().Pfeil[0].visible);
    // -1 stands for route_zeile.
    win().W_Liste2_height = 3000;
    state().route_zeile = 1;
    model::route_liste_pos(-1);
    EXPECT_FLOAT_EQ(win().Pfeil[0].Y1, 420 + 300 + 240);
}

} // namespace
} // namespace routetest
