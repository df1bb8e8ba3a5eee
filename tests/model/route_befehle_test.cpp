// The routes window's route commands and field edits on the route list: leg values, moving a
// block of legs, choosing, creating, copying, deleting, sorting and reordering routes, and
// the route name's duplicate check.
#include "model/route_befehle.h"

#include "app/tempo.h"

#include "route_fixture.h"

namespace {

using model::ZweigFeld;
using routetest::RouteTest;

// The route chooser is a global function hook in the model. Tests that need one install a lambda
// there, so this fixture clears the hook around every test in addition to the base set-up.
class RouteBefehle : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        model::routen_waehler() = nullptr;
    }
    void TearDown() override {
        // The installed lambdas capture locals of the test body by reference, and those are gone
        // once the body ends. Clearing the hook first keeps the base tear-down and the next test
        // from calling one.
        model::routen_waehler() = nullptr;
        RouteTest::TearDown();
    }

    // Waypoints P0 .. P(n-1) along a meridian, 1 km apart.
    void punkte(int n) {
        for (int i = 0; i < n; ++i) add_wp("P" + std::to_string(i), 50.0 + i * 0.0089932, 8.0);
    }
    // Builds the keys of the first n points, such as "P0$P1$" for n = 2. The last key ends with
    // "$" too, so the number of "$" equals the number of points.
    std::string keys(int n) {
        std::string k;
        for (int i = 0; i < n; ++i) k += "P" + std::to_string(i) + "$";
        return k;
    }
    // Routes named by the texts, each with one point.
    void routen(const std::vector<std::string>& namen) {
        add_wp("W", 50, 8);
        for (const std::string& n : namen) add_route(n, "W$");
    }
    std::vector<std::string> namen() {
        std::vector<std::string> v;
        // route_max is the index of the last route, not a count. An empty list has -1 there, which
        // gives an empty vector.
        for (int32_t r = 0; r <= model::state().route_max; ++r)
            v.push_back(model::route_name(model::state().route[static_cast<size_t>(r)]));
        return v;
    }
    // Takes 0-based rows, while the list counts its positions from 1, hence r + 1. Old marks are
    // removed first, so the given rows end up as the whole selection.
    void mark(std::initializer_list<long> rows) {
        for (long p = 1; p <= legs().Count(); ++p) legs().set_selected(p, false);
        for (long r : rows) legs().set_selected(r + 1, true);
        // Runs after all marks are set, so it does not work on a half-changed selection.
        model::route_w_felder();
    }
};

// Speeds are stored in km/h with two decimals and must lie above 0 and below 1000; anything else
// becomes an empty item. Unit 1 is miles: 10 * 1.609344 gives 16.09. Unit 3 is minutes per
// kilometre, so "5:00" becomes 60 / 5 = 12.00 and "0:30" becomes 60 / 0.5 = 120.00. A correction
// of zero or without a number is empty as well. An instruction is trimmed, and its "$" becomes "-"
// because "$" ends an item in the stored list.
TEST_F(RouteBefehle, LegValueRules) {
    struct Fall {
        ZweigFeld feld;
        int16_t einheit;
        const char* text;
        const char* wert;
    };
    const Fall faelle[] = {
        {ZweigFeld::speed, 0, "0", ""},        {ZweigFeld::speed, 0, "-3", ""},
        {ZweigFeld::speed, 0, "1000", ""},     {ZweigFeld::speed, 0, "999", "999.00"},
        {ZweigFeld::speed, 0, "12,5", "12.50"},{ZweigFeld::speed, 0, "1:30", "1.50"},
        {ZweigFeld::speed, 3, "5:00", "12.00"},{ZweigFeld::speed, 3, "0:30", "120.00"},
        {ZweigFeld::speed, 3, "-0:30", ""},
        {ZweigFeld::speed, 1, "10", "16.09"},  {ZweigFeld::korr, 0, "0", ""},
        {ZweigFeld::korr, 0, "", ""},          {ZweigFeld::korr, 0, "abc", ""},
        {ZweigFeld::korr, 0, "2,5", "2.5"},    {ZweigFeld::korr, 0, "-10", "-10"},
        {ZweigFeld::korr, 0, "+5", "5"},       {ZweigFeld::anw, 0, "  left$right ", "left-right"},
    };
    for (const Fall& f : faelle) {
        app::AppState& a = app::state();
        a.einheit_speed = f.einheit;
        // The factor is metres per distance unit. The pace unit 3 keeps 1000, as it counts per
        // kilometre.
        a.fakt_speed = f.einheit == 1 ? 1609.344f : 1000.0f;
        EXPECT_EQ(model::zweig_wert(f.feld, f.text), f.wert) << f.text << " unit " << f.einheit;
    }
}

TEST_F(RouteBefehle, StdMinParse) {
    EXPECT_FLOAT_EQ(app::std_min_parse("5:30"), 5.5f);
    // The sign covers the minutes as well: -(1 + 30/60) = -1.5, not -1 + 0.5.
    EXPECT_FLOAT_EQ(app::std_min_parse("-1:30"), -1.5f);
    EXPECT_FLOAT_EQ(app::std_min_parse("0:30"), 0.5f);
    EXPECT_FLOAT_EQ(app::std_min_parse("2,25"), 2.25f);
    EXPECT_FLOAT_EQ(app::std_min_parse("x"), 0.0f);
}

TEST_F(RouteBefehle, LegFieldWritesTheMarkedLegsAndKeepsOneItemPerRow) {
    punkte(4);
    add_route("R", keys(4), "$$$$", "", "");
    open_routes(0);
    // The leg rows are filled before mark, which walks over the existing rows and selects among
    // them.
    model::Route_set_W_Liste(-1);
    mark({1, 2});
    win().speed_feld_fokus = true;
    model::zweig_feld_geaendert(ZweigFeld::speed, "12");
    const model::route_rec& r = model::state().route[0];
    // Item k belongs to the leg that ends at row k, so marking rows 1 and 2 fills the second and
    // third items. The route began with four items, and the edit brings the list to five.
    EXPECT_EQ(r.speeds, "$12.00$12.00$$$"); // four points and the final row
    EXPECT_TRUE(model::state().wayp_geaendert);
    // Rows 1 and 2 are list positions 2 and 3.
    EXPECT_TRUE(legs().Selected(2));
    EXPECT_TRUE(legs().Selected(3)); // the marks stay
    EXPECT_NE(cell(2, 8), " ");      // the legs now have a time

    // Without the focus flag the text is only shown, not applied.
    win().speed_feld_fokus = false;
    model::zweig_feld_geaendert(ZweigFeld::speed, "30");
    EXPECT_EQ(model::state().route[0].speeds, "$12.00$12.00$$$");
}

// No leg ends at the first point, so there is nothing to give the value to. The 5 is dropped after
// the message, yet the list is still brought to full length and the route data count as changed.
TEST_F(RouteBefehle, LegFieldWithOnlyTheFirstPointMarkedShowsTheMessage) {
    punkte(3);
    add_route("R", keys(3));
    open_routes(0);
    model::Route_set_W_Liste(-1);
    mark({0});
    win().korr_feld_fokus = true;
    // The scripted answer has to be queued before the call that opens the box.
    boxes->answer(platform::vbOK);
    model::zweig_feld_geaendert(ZweigFeld::korr, "5");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3290));
    EXPECT_EQ(model::state().route[0].korr, "$$$$"); // rebuilt, one item per row
    EXPECT_TRUE(model::state().wayp_geaendert);
}

// With no points there is no leg to mark, and no row is marked here. The text still goes into the
// first item of the list, without a message.
TEST_F(RouteBefehle, LegFieldOnARouteWithoutPointsStoresItemZero) {
    add_route("R", "");
    open_routes(0);
    model::Route_set_W_Liste(-1);
    win().anw_fokus = true;
    model::zweig_feld_geaendert(ZweigFeld::anw, "go");
    EXPECT_EQ(model::state().route[0].instr, "go$");
}

// A drop takes two steps: zweig_ziel turns the row under the pointer into a target, then
// zweige_verschieben moves the rows von to bis there. The 7 passed to both counts the six points
// plus the final row. On return, first and end enclose the block's new place with end exclusive:
// P1 and P2 dropped on row 4 land on rows 2 and 3, reported as 2 and 4.
TEST_F(RouteBefehle, MovingABlockOfLegs) {
    struct Fall {
        int32_t von, bis, zeile;
        const char* keys;
        int32_t first, end;
    };
    // Six points and the final row 6.
    const Fall faelle[] = {
        {1, 2, 4, "P0$P3$P1$P2$P4$P5$", 2, 4},  // drag down
        {1, 2, 3, "P0$P3$P1$P2$P4$P5$", 2, 4},  // the row right after the block means the next
        {1, 2, 6, "P0$P3$P4$P5$P1$P2$", 4, 6},  // onto the final row: to the end
        {4, 4, 0, "P4$P0$P1$P2$P3$P5$", 0, 1},  // drag up to the front
        {1, 2, 2, "P0$P1$P2$P3$P4$P5$", 1, 3},  // inside the block: unchanged
    };
    for (const Fall& f : faelle) {
        // The move changes the route in place, so every case needs its own fresh points and route.
        model::reset_state();
        punkte(6);
        // The values name their owner: point Pi has speed i and the letter 'a' + i, and P0 has an
        // empty speed. The 9 belongs to the final row, which has no point.
        add_route("R", keys(6), "$1$2$3$4$5$9$", "$$$$$$", "a$b$c$d$e$f$");
        open_routes(0);
        const int32_t t = model::zweig_ziel(f.zeile, f.von, f.bis, 7);
        int32_t first = 0, end = 0;
        model::zweige_verschieben(f.von, f.bis, t, 7, first, end);
        const model::route_rec& r = model::state().route[0];
        EXPECT_EQ(r.keys, f.keys) << f.zeile;
        EXPECT_EQ(first, f.first) << f.zeile;
        EXPECT_EQ(end, f.end) << f.zeile;
        // Every point keeps its own items; the item beyond the points stays last.
        std::vector<std::string> k = model::dollar_items(r.keys), sp = model::dollar_items(r.speeds),
                                 in = model::dollar_items(r.instr);
        // An assertion, not an expectation, because the loop below indexes into this vector.
        ASSERT_EQ(sp.size(), 7u);
        EXPECT_EQ(sp.back(), "9");
        for (size_t i = 0; i < k.size(); ++i) {
            // The digit in the key gives the point's original index. This works for single-digit
            // names, so for at most ten points.
            const int p = k[i][1] - '0';
            EXPECT_EQ(sp[i], p == 0 ? "" : std::to_string(p)) << f.zeile;
            EXPECT_EQ(in[i], std::string(1, static_cast<char>('a' + p))) << f.zeile;
        }
    }
}

// The last items of route A, speed 12.00 and correction 5, become the first items of the new
// route. Points and instructions start empty.
TEST_F(RouteBefehle, NewRouteTakesTheEndValuesOfThePreviousRoute) {
    punkte(2);
    add_route("A", keys(2), "$12.00$", "$5$");
    open_routes(0);
    model::route_list_fill();
    model::Route_set_W_Liste(-1);
    // Creating an empty route does not count as a change, so the flag is kept here and compared at
    // the end.
    const bool geaendert = model::state().wayp_geaendert;
    const std::vector<model::MenuEntry>& m = win().m_rlist;
    int32_t rn = -1;
    // The entry is found by its tag, since its position depends on the routes in the menu. The
    // check after the loop also matters because m_rlist_Click takes negative numbers as steps: a
    // leftover -1 would mean "next route".
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i].tag == "RN") rn = static_cast<int32_t>(i);
    ASSERT_GE(rn, 0);
    model::m_rlist_Click(rn);
    const model::ModelState& s = model::state();
    ASSERT_EQ(s.route_max, 1);
    EXPECT_EQ(s.route_akt, 1);
    EXPECT_EQ(model::route_name(s.route[1]), app::res_txt(1700));
    EXPECT_EQ(s.route[1].keys, "");
    EXPECT_EQ(s.route[1].speeds, "12.00$");
    EXPECT_EQ(s.route[1].korr, "5$");
    EXPECT_EQ(s.route[1].instr, "");
    // One character per route, "1" for drawn: creating a route leaves it as the single one shown.
    EXPECT_EQ(s.route_auswahl, "01");
    EXPECT_EQ(s.wayp_geaendert, geaendert);
}

// There is no previous route to take end values from, so both lists stay empty strings and do not
// get an empty item "$".
TEST_F(RouteBefehle, FirstNewRouteOfAnEmptyListHasEmptyLists) {
    open_routes(0);
    model::Route_set_W_Liste(-1); // the window makes the first route
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_TRUE(model::state().route[0].speeds.empty());
    EXPECT_TRUE(model::state().route[0].korr.empty());
}

// The click handler takes -1 as a step forward and -2 as a step back. A step past the end leaves
// the index where it is.
TEST_F(RouteBefehle, StepsAndPicksKeepTheCurrentRouteInsideTheList) {
    routen({"A", "B", "C"});
    open_routes(2);
    model::route_list_fill();
    model::m_rlist_Click(-1); // next on the last route
    EXPECT_EQ(model::state().route_akt, 2);
    model::m_rlist_Click(-2);
    EXPECT_EQ(model::state().route_akt, 1);
    // Only the current route is drawn (a missing character counts as "0").
    EXPECT_EQ(model::state().route_auswahl.substr(0, 2), "01");
    EXPECT_EQ(model::state().route_auswahl.find('1', 2), std::string::npos);
    // With three routes the menu positions equal the route indexes, so the check mark has moved to
    // entry 1.
    EXPECT_TRUE(win().m_rlist[1].checked);
    EXPECT_FALSE(win().m_rlist[2].checked);
}

TEST_F(RouteBefehle, PickingThroughTheChooserDrawsOnlyThatRoute) {
    std::vector<std::string> n;
    for (int i = 0; i < 40; ++i) n.push_back("R" + std::to_string(i));
    routen(n);
    open_routes(25);
    model::route_list_fill();
    // Forty routes do not fit the menu, so it is framed by the entries "R-" and "R+", which open
    // the chooser in mode "l" or "L".
    ASSERT_EQ(win().m_rlist[0].tag, "R-");
    std::string modus;
    // In these modes the chooser reports its pick by setting route_akt itself; the returned vector
    // is empty and carries no choice.
    model::routen_waehler() = [&](const std::string&, const std::string& m) {
        modus = m;
        model::state().route_akt = 3;
        return std::vector<bool>();
    };
    model::m_rlist_Click(0);
    EXPECT_EQ(modus, "l");
    EXPECT_EQ(model::state().route_akt, 3);
    const std::string& a = model::state().route_auswahl;
    // The first and the last "1" are at the same index, so exactly one route is drawn.
    EXPECT_EQ(a.find('1'), 3u);
    EXPECT_EQ(a.rfind('1'), 3u);

    // The chooser's blank last item stands for one past the last route.
    ASSERT_EQ(win().m_rlist[29].tag, "R+");
    model::routen_waehler() = [&](const std::string&, const std::string& m) {
        modus = m;
        model::state().route_akt = 40;
        return std::vector<bool>();
    };
    model::m_rlist_Click(29);
    EXPECT_EQ(modus, "L");
    // Index 40 is one past the end of forty routes and is brought back to 39.
    EXPECT_EQ(model::state().route_akt, 39);
}

// The copy goes to the end of the list, becomes current and takes over points, speeds and colour.
// Its name counts from 1 with at least two digits: index 5 gives "Route 06", index 99 gives "Route
// 100".
TEST_F(RouteBefehle, CopyNamesTheCopyByItsNumber) {
    punkte(2);
    for (int i = 0; i < 5; ++i) add_route("R" + std::to_string(i), keys(2), "$7.00$", "", "", 3);
    open_routes(2);
    model::m_r_kop_Click();
    const model::ModelState& s = model::state();
    ASSERT_EQ(s.route_max, 5);
    EXPECT_EQ(s.route_akt, 5);
    EXPECT_EQ(model::route_name(s.route[5]), "Route 06");
    EXPECT_EQ(s.route[5].keys, s.route[2].keys);
    EXPECT_EQ(s.route[5].speeds, "$7.00$");
    EXPECT_EQ(s.route[5].color, 3);
    EXPECT_TRUE(s.wayp_geaendert);

    while (model::state().route_max < 98) add_route("X", keys(2));
    model::m_r_kop_Click();
    EXPECT_EQ(model::route_name(model::state().route[99]), "Route 100");
}

TEST_F(RouteBefehle, DeleteRemovesTheChosenRoutes) {
    routen({"R0", "R1", "R2", "R3", "R4", "R5"});
    open_routes(1);
    std::string caption, modus;
    model::routen_waehler() = [&](const std::string& c, const std::string& m) {
        caption = c;
        modus = m;
        // One flag per route, in list order; true marks a route for deletion, here R1 and R3.
        return std::vector<bool>{false, true, false, true, false, false};
    };
    model::m_r_loesch_Click();
    EXPECT_EQ(modus, "D");
    // The caption has no "&", the character that marks a menu's access key.
    EXPECT_EQ(caption.find('&'), std::string::npos);
    EXPECT_EQ(namen(), (std::vector<std::string>{"R0", "R2", "R4", "R5"}));
    EXPECT_EQ(model::state().route_max, 3);
    // The current route R1 was itself deleted, and the index steps back from 1 to 0.
    EXPECT_EQ(model::state().route_akt, 0);
    EXPECT_TRUE(model::state().wayp_geaendert);
}

TEST_F(RouteBefehle, DeleteEdges) {
    routen({"R0", "R1"});
    // Sets the index without open_routes, so the window stays closed. An open window makes a first
    // route for an empty list, which would spoil the last case.
    model::state().route_akt = 0;
    model::routen_waehler() = [](const std::string&, const std::string&) { return std::vector<bool>{true, false}; };
    model::m_r_loesch_Click();
    EXPECT_EQ(namen(), (std::vector<std::string>{"R1"}));
    // The current route was the first one, so there is none before it; the index stays at 0 and
    // does not become -1.
    EXPECT_EQ(model::state().route_akt, 0);

    // Cancelled: nothing deleted, the list still counts as changed.
    model::state().wayp_geaendert = false;
    model::routen_waehler() = [](const std::string&, const std::string&) { return std::vector<bool>{false}; };
    model::m_r_loesch_Click();
    EXPECT_EQ(namen(), (std::vector<std::string>{"R1"}));
    EXPECT_TRUE(model::state().wayp_geaendert);

    // Every route deleted (the routes window closed).
    model::routen_waehler() = [](const std::string&, const std::string&) { return std::vector<bool>{true}; };
    model::m_r_loesch_Click();
    EXPECT_EQ(model::state().route_max, -1);
    // The index rests at 0 even with no routes, so route_max is what tells that the list is empty.
    EXPECT_EQ(model::state().route_akt, 0);
}

// Capitals come before small letters, and the byte C4 comes last. That holds for unsigned
// comparison; as a signed char it would be negative and come first.
TEST_F(RouteBefehle, SortByNameIsByCharacterCodeAndStable) {
    routen({"b", "B", "a", "\xC4", "X", "X"});
    model::state().route[5].keys = "W$W$"; // the second X
    model::state().route_akt = 5;
    model::m_r_sort_Click();
    EXPECT_EQ(namen(), (std::vector<std::string>{"B", "X", "X", "a", "b", "\xC4"}));
    EXPECT_EQ(model::state().route[2].keys, "W$W$"); // equal names keep their order
    // The X that was current now sits at index 2, but the current index is 1: among equal names
    // the first one is taken.
    EXPECT_EQ(model::state().route_akt, 1);            // the first X becomes current
    EXPECT_TRUE(model::state().wayp_geaendert);
}

// The chooser is skipped for an empty list, but the command still sets the change flag.
TEST_F(RouteBefehle, ReorderWithoutRoutesShowsNoChooser) {
    bool gezeigt = false;
    model::routen_waehler() = [&](const std::string&, const std::string&) {
        gezeigt = true;
        return std::vector<bool>();
    };
    model::m_r_versch_Click();
    EXPECT_FALSE(gezeigt);
    EXPECT_TRUE(model::state().wayp_geaendert);
}

// The target is an index in the order before the move. Target 3 means A3; taking out A1 shifts A3
// to index 2, so the block starts there and A1 and A4 end at 2 and 3. These new indexes are also
// returned.
TEST_F(RouteBefehle, ReorderPutsTheChosenRoutesBeforeTheTarget) {
    routen({"A0", "A1", "A2", "A3", "A4", "A5"});
    model::state().route_akt = 4;
    const std::vector<int32_t> bewegt =
        model::routen_umordnen({false, true, false, false, true, false}, 3);
    EXPECT_EQ(namen(), (std::vector<std::string>{"A0", "A2", "A1", "A4", "A3", "A5"}));
    EXPECT_EQ(bewegt, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(model::state().route_akt, 3); // the current route follows

    // To the end: the target one past the last route.
    model::routen_umordnen({true, false, false, false, false, false}, 6);
    EXPECT_EQ(namen(), (std::vector<std::string>{"A2", "A1", "A4", "A3", "A5", "A0"}));
}

// With the uniqueness setting on, names count as equal when their first 13 characters match. The
// third name differs at character 13 and passes. The warning does not hold back the edit: the name
// is stored in every case.
TEST_F(RouteBefehle, DuplicateNameWarning) {
    routen({"ABCDEFGHIJKLMNOP", "other"});
    open_routes(1);
    struct Fall {
        bool eindeutig;
        const char* name;
        bool warn;
    };
    const Fall faelle[] = {
        {true, "ABCDEFGHIJKLMNOP", true},
        {true, "ABCDEFGHIJKLMxyz", true}, // only characters 14 to 16 differ
        {true, "ABCDEFGHIJKLxNOP", false},
        {false, "ABCDEFGHIJKLMNOP", false},
    };
    for (const Fall& f : faelle) {
        app::state().gps_routen_eindeutig = f.eindeutig;
        win().nam = f.name;
        model::route_name_geaendert();
        EXPECT_EQ(win().Warn, f.warn) << f.name;
        EXPECT_EQ(model::state().route[1].name, f.name);
    }
    EXPECT_TRUE(model::state().wayp_geaendert);
    EXPECT_EQ(boxes->beeps, 0);
    // This name has 17 characters. It is cut to 16 with one beep, while the 16-character names
    // above were taken silently.
    win().nam = "seventeen chars!!";
    model::route_name_geaendert();
    EXPECT_EQ(boxes->beeps, 1);
    EXPECT_EQ(model::state().route[1].name, "seventeen chars!");
}

} // namespace
