// Deleting waypoints (one, the marked ones, silently) with their route points, closing the
// gaps in the array and the row keys; emptying the list with its save question.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "list_fixture.h"
#include "model/list_name.h"
#include "model/save_commands.h"
#include "model/wayp_delete.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

using modeltest::ListTest;

// Replaces what a deletion reaches outside the model, namely redrawing, emptying the list view and
// saving, with recorders the tests can read. The replacements capture this fixture, so TearDown
// has to take them out before it is destroyed.
class DeleteTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        // Both resets are repeated in TearDown, so neither job results nor save state pass from
        // one test to the next.
        app::reset_jobs();
        model::reset_save_state();
        // Keeps the argument of each redraw request; the tests compare the number of requests and,
        // for the emptied list, the argument too.
        model::delete_neighbours().zeich_auftrag = [this](int16_t m) { redraws.push_back(m); };
        // The operations window's job that empties the list view.
        old_cle = app::register_job("CLE", [this](const std::string&) {
            ++cle_runs;
            model::state().Waypl2.Clear();
        });
        // Stands in for saving and writes no file. It notes the file and the letters it was called
        // with. Success is reported in two places, the cleared change flag and "OK" in akt; with
        // save_succeeds off both stay as they were, which is how a failed save looks to the
        // caller.
        old_wc = app::register_job("W_C", [this](const std::string& letters) {
            saved.push_back(app::state().job_datei + " " + letters);
            if (save_succeeds) {
                model::state().wayp_geaendert = false;
                app::jobs().akt = "OK";
            }
        });
    }
    void TearDown() override {
        app::register_job("CLE", old_cle);
        app::register_job("W_C", old_wc);
        model::delete_neighbours() = model::DeleteNeighbours{};
        model::reset_save_state();
        app::reset_jobs();
        ListTest::TearDown();
    }

    // A fresh list between the cases of one test.
    void fresh() {
        // Resets the model and the sort order only. Boxes asked, redraws, saves and cle_runs go on
        // counting, so a test that compares them clears them itself in each round.
        model::reset_state();
        model::standin().form1.sort = 0;
    }
    // Waypoints with the given names, one row each in index order.
    void list_of(const std::vector<std::string>& names) {
        for (const std::string& n : names) add_wp(n);
        add_rows();
        model::wp_count_show();
    }
    void mark(const std::vector<int32_t>& indexes) {
        platform::ListView& lv = model::state().Waypl2;
        // Rows are found by key because after a sort the position of a row says nothing about the
        // index of its waypoint.
        for (int32_t i : indexes) lv.set_selected(lv.Find(model::row_key(i)), true);
    }
    // Each argument is a list whose items each end in "$"; the n-th item of speeds, korr and instr
    // belongs to the n-th key. The lists may be shorter or longer than keys, which some tests use
    // on purpose.
    void add_route(const std::string& keys, const std::string& speeds, const std::string& korr,
                   const std::string& instr) {
        model::route_rec r;
        r.keys = keys;
        r.speeds = speeds;
        r.korr = korr;
        r.instr = instr;
        model::state().route.push_back(r);
        // route_max is the highest index, so it is 0 after the first route and -1 without any.
        model::state().route_max = static_cast<int32_t>(model::state().route.size()) - 1;
    }
    std::vector<std::string> names_by_index() const {
        std::vector<std::string> r;
        // Stops at wayp_max and not at the size of the array, which can still hold old records
        // behind it after a deletion.
        for (int32_t i = 0; i <= model::state().wayp_max; ++i) r.push_back(model::state().wayp[i].name);
        return r;
    }

    std::vector<int16_t> redraws;
    std::vector<std::string> saved;
    bool save_succeeds = true;
    int cle_runs = 0;
    // The jobs that were registered before, kept so that TearDown can put them back.
    app::JobFn old_cle, old_wc;
};

TEST_F(DeleteTest, MarkedWaypointsLeaveEveryRouteWithTheirLegItems) {
    list_of({"A", "B", "C", "D"});
    // A stands at positions 0 and 2, so items 0 and 2 must leave all four lists and s1, s3 remain
    // with B and C.
    add_route("A$B$A$C$", "s0$s1$s2$s3$", "k0$k1$k2$k3$", "i0$i1$i2$i3$");
    add_route("D$A$", "t0$t1$t2$extra$", "", "j0$j1$");
    add_route("B$D$", "u0$u1$", "c0$c1$", "n0$n1$");
    mark({0});
    boxes->answer(platform::vbOK); // delete A?
    boxes->answer(platform::vbOK); // A is used in routes 1 and 2

    model::wayp_loesch(-1);

    ASSERT_EQ(boxes->asked.size(), 2u);
    // For marked waypoints each name in the question has a blank before it; a deletion by index
    // passes the bare name.
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2060, " A"));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbOKCancel | platform::vbQuestion);
    // Routes are numbered from 1 for the user, so array elements 0 and 1 appear as " 1 2". Route 3
    // does not hold A and is not named.
    EXPECT_EQ(boxes->asked[1].text, app::res_txt(2070, " 1 2"));
    EXPECT_EQ(boxes->asked[1].flags, platform::vbOKCancel | platform::vbInformation);
    const auto& r = model::state().route;
    EXPECT_EQ(r[0].keys, "B$C$");
    EXPECT_EQ(r[0].speeds, "s1$s3$");
    EXPECT_EQ(r[0].korr, "k1$k3$");
    EXPECT_EQ(r[0].instr, "i1$i3$");
    // Shorter per-leg lists give empty items; items after the last key stay at the end.
    EXPECT_EQ(r[1].keys, "D$");
    // Only item 1, which belongs to A, is removed. t2 and extra have no key and move up behind t0.
    EXPECT_EQ(r[1].speeds, "t0$t2$extra$");
    // The list was empty, but the one key that is left gets an empty item of its own.
    EXPECT_EQ(r[1].korr, "$");
    EXPECT_EQ(r[1].instr, "j0$");
    EXPECT_EQ(r[2].keys, "B$D$");
    EXPECT_EQ(r[2].speeds, "u0$u1$");
    EXPECT_EQ(model::state().wayp_max, 2);
    EXPECT_TRUE(model::state().wayp_geaendert);
    // No waypoint is current after a deletion, since the old index could now belong to another
    // one.
    EXPECT_EQ(model::state().wayp_akt, -1);
    expect_rows_match_waypoints();
}

TEST_F(DeleteTest, RoutesAreNamedOnceForEveryDeletedWaypointTheyHold) {
    list_of({"A", "B", "C"});
    add_route("A$B$A$C$", "", "", "");
    mark({0, 2});
    boxes->answer(platform::vbOK);
    boxes->answer(platform::vbOK);
    model::wayp_loesch(-1);
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2060, " A C"));
    // The number appears once for A, although A stands in the route twice, and once more for C.
    EXPECT_EQ(boxes->asked[1].text, app::res_txt(2070, " 1 1"));
    EXPECT_EQ(model::state().route[0].keys, "B$");
    EXPECT_EQ(model::state().route[0].speeds, "$");
}

TEST_F(DeleteTest, KeysWithCommentTagsAreMatchedExactly) {
    add_wp("CAMP", "@ab1 lake");
    add_wp("CAMP");
    add_wp("camp");
    add_rows();
    // A route key is the name plus the tag that begins the comment, so the first waypoint is
    // CAMP@ab1 and the second plain CAMP. Deleting the second must leave the tagged key and the
    // lower-case camp alone, and drop only the middle speed.
    add_route("CAMP@ab1$CAMP$camp$", "1$2$3$", "", "");
    mark({1});
    boxes->answer(platform::vbOK);
    boxes->answer(platform::vbOK);
    model::wayp_loesch(-1);
    EXPECT_EQ(model::state().route[0].keys, "CAMP@ab1$camp$");
    EXPECT_EQ(model::state().route[0].speeds, "1$3$");
}

TEST_F(DeleteTest, GapsAreClosedFromTheTopAndRowsKeepTheirOrder) {
    struct Case {
        const char* what;
        std::vector<int32_t> marked;
        std::vector<std::string> by_index;  // names by index afterwards
        std::vector<std::string> by_row;    // names in row order afterwards
    };
    // Rows in the order C, A, E, B, D (indexes 2, 0, 4, 1, 3).
    const Case cases[] = {
        {"index 0 of five: the highest moves into it", {0}, {"E", "B", "C", "D"}, {"C", "E", "B", "D"}},
        {"the highest index: nothing moves", {4}, {"A", "B", "C", "D"}, {"C", "A", "B", "D"}},
        {"two low ones", {0, 1}, {"E", "D", "C"}, {"C", "E", "D"}},
        {"all of them", {0, 1, 2, 3, 4}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        for (const char* n : {"A", "B", "C", "D", "E"}) add_wp(n);
        for (int32_t i : {2, 0, 4, 1, 3}) model::waypl_einfueg(i, false);
        mark(c.marked);
        // One answer is enough, as there are no routes that would bring a second question.
        boxes->answer(platform::vbOK);

        model::wayp_loesch(-1);

        EXPECT_EQ(names_by_index(), c.by_index);
        EXPECT_EQ(names_in_row_order(), c.by_row);
        expect_rows_match_waypoints();
    }
    // Deleting all keeps the array's memory; only the count says it is empty.
    EXPECT_EQ(model::state().wayp_max, -1);
    // This follows the last case, which deletes all five. Code that walks the array must therefore
    // go by wayp_max and not by size().
    EXPECT_EQ(model::state().wayp.size(), 5u);
}

// A sort can put the row of a waypoint with a late index above the first deleted row; that
// waypoint moves into a freed slot all the same, and its row must follow it.
TEST_F(DeleteTest, AMovedWaypointWhoseRowStandsAboveTheDeletedOnesKeepsItsRow) {
    auto wp_names = [](int n) {
        std::vector<std::string> r;
        for (int k = 1; k <= n; ++k) {
            char b[8];
            std::snprintf(b, sizeof b, "WP%02d", k);
            r.push_back(b);
        }
        return r;
    };
    struct Case {
        const char* what;
        std::vector<std::string> names;    // by index
        std::vector<std::string> comments; // by index, empty: none
        int16_t order;                     // sort order (0 name, 2 comment)
        std::vector<std::string> gone;     // the waypoints deleted
        int32_t call;                      // -1 marked, -2 silent, 0 single (the first of gone)
    };
    // MYNEW has index 5 but sorts above WP01. When WP03 and WP04 go, indexes 4 and 5 must fill
    // slots 2 and 3, so a row above the first deleted one needs a new key.
    std::vector<std::string> new_first = wp_names(5);
    new_first.push_back("MYNEW"); // the newest waypoint, named to stand first
    std::vector<std::string> comments;
    // The comments sort as text, so "comment 30" comes before "comment 4". WP30, at index 29, then
    // has its row above that of WP04 and moves into slot 3 when WP04 is deleted.
    for (int k = 1; k <= 30; ++k) comments.push_back("comment " + std::to_string(k));
    const Case cases[] = {
        {"new waypoint named first, two marked", new_first, {}, 0, {"WP03", "WP04"}, -1},
        {"new waypoint named first, silent", new_first, {}, 0, {"WP03", "WP04"}, -2},
        {"new waypoint named first, one by index", new_first, {}, 0, {"WP03"}, 0},
        {"by comment: 30 before 4, WP04 marked", wp_names(30), comments, 2, {"WP04"}, -1},
        {"by comment: 30 before 4, WP04 silent", wp_names(30), comments, 2, {"WP04"}, -2},
        {"by comment: 30 before 4, WP04 by index", wp_names(30), comments, 2, {"WP04"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        boxes->asked.clear();
        for (size_t k = 0; k < c.names.size(); ++k) add_wp(c.names[k], c.comments.empty() ? "" : c.comments[k]);
        add_rows();
        model::standin().form1.sort = c.order;
        model::wayp_sort_do(model::sort_order_column(c.order));
        // Taken after the sort: this order, less the deleted names, is what must remain.
        const std::vector<std::string> before = names_in_row_order();
        int32_t single = -1;
        std::vector<int32_t> marked;
        for (int32_t i = 0; i <= model::state().wayp_max; ++i)
            for (const std::string& g : c.gone)
                if (model::state().wayp[static_cast<size_t>(i)].name == g) marked.push_back(i);
        ASSERT_EQ(marked.size(), c.gone.size());
        if (c.call == 0) single = marked.front();
        else mark(marked);
        // The silent call asks nothing, so no answer is prepared for it.
        if (c.call != -2) boxes->answer(platform::vbOK);

        model::wayp_loesch(c.call == 0 ? single : c.call);

        std::vector<std::string> expected;
        for (const std::string& n : before)
            if (std::find(c.gone.begin(), c.gone.end(), n) == c.gone.end()) expected.push_back(n);
        expect_rows_match_waypoints();
        if (HasFatalFailure()) continue; // a row names no waypoint: nothing more to compare
        EXPECT_EQ(names_in_row_order(), expected);
        // Which waypoint ends in which slot is left open here. Sorted names only show that none
        // was lost or doubled.
        std::vector<std::string> by_index = names_by_index();
        std::sort(by_index.begin(), by_index.end());
        std::vector<std::string> left = expected;
        std::sort(left.begin(), left.end());
        EXPECT_EQ(by_index, left);
        // A row's cells are those of its waypoint.
        const platform::ListView& lv = model::state().Waypl2;
        // Rows of the list view count from 1, lv_wp_index from 0, hence p - 1.
        for (long p = 1; p <= lv.Count(); ++p)
            EXPECT_EQ(lv.Text(p), model::state().wayp[static_cast<size_t>(model::lv_wp_index(static_cast<int32_t>(p - 1)))].name);
    }
}

TEST_F(DeleteTest, OneWaypointByIndexMovesTheLastIntoItsSlot) {
    list_of({"A", "B", "C"});
    // C is marked but A is deleted by index, so the mark must neither widen the deletion nor get
    // lost.
    mark({2}); // marks do not matter for a single deletion
    boxes->answer(platform::vbOK);
    model::wayp_loesch(0);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2060, "A"));
    EXPECT_EQ(names_by_index(), (std::vector<std::string>{"C", "B"}));
    // C moved from index 2 to 0, so its row, now the second after B, changes its key from I2 to I0
    // and stays selected.
    EXPECT_EQ(model::state().Waypl2.Key(2), "I0");
    EXPECT_TRUE(model::state().Waypl2.Selected(2));
    expect_rows_match_waypoints();
}

TEST_F(DeleteTest, NamesTextIsCutAfter140Characters) {
    std::vector<std::string> names;
    std::vector<int32_t> all;
    for (int i = 0; i < 30; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "WAYPT%03d", i);
        names.push_back(n);
        all.push_back(i);
    }
    list_of(names);
    mark(all);
    std::string expected;
    // A name with its blank takes 9 characters. After 15 names the text has 135, the 16th brings
    // it to 144 and past the limit, and the dots follow. The cut concerns the question only; all
    // 30 waypoints are deleted.
    for (int i = 0; i < 16; ++i) expected += " " + names[static_cast<size_t>(i)];
    expected += " ...";
    boxes->answer(platform::vbOK);
    model::wayp_loesch(-1);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2060, expected));
    EXPECT_EQ(model::state().wayp_max, -1);
}

TEST_F(DeleteTest, QuestionsAndMessagesByCall) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<int32_t> marked;
        int32_t i;
        std::vector<int> answers;    // the questions' answers, in order
        int asked;                   // boxes shown
        int first_text;              // text number of the first box, 0 none
        int32_t wayp_max_after;
        bool redraw;
    };
    // Two waypoints start each round, so wayp_max 1 afterwards means nothing was deleted. A
    // cancelled question still brings a redraw, whereas silent calls and "nothing to delete" (text
    // 2050) do not. Waypoints without a name, marked or not, give the names question nothing to
    // show, but a marked one is deleted all the same.
    const Case cases[] = {
        {"a single waypoint named $ is deleted without a question", {"A", "$"}, {}, 1, {}, 0, 0, 0, true},
        {"a single waypoint without a name: nothing to delete", {"A", ""}, {}, 1, {platform::vbOK}, 1, 2050, 1, false},
        {"nothing marked: nothing to delete", {"A", "B"}, {}, -1, {platform::vbOK}, 1, 2050, 1, false},
        {"marked waypoints without names go without a question", {"", "B"}, {0}, -1, {}, 0, 0, 0, false},
        {"silent: no question even with routes", {"A", "B"}, {0}, -2, {}, 0, 0, 0, false},
        {"silent with nothing marked: no message", {"A", "B"}, {}, -2, {}, 0, 0, 1, false},
        {"cancel at the names question", {"A", "B"}, {0}, -1, {platform::vbCancel}, 1, 2060, 1, true},
        {"cancel at the routes question", {"A", "B"}, {0}, -1, {platform::vbOK, platform::vbCancel}, 2, 2060, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        boxes->asked.clear();
        redraws.clear();
        // Set before the call in both tests that expect a redraw.
        app::state().zeich_einst.zeich_status = 1;
        list_of(c.names);
        // The route makes a loud deletion of A ask twice, and shows that the silent one skips the
        // routes question as well.
        add_route("A$B$", "", "", "");
        mark(c.marked);
        for (int a : c.answers) boxes->answer(a);

        model::wayp_loesch(c.i);

        ASSERT_EQ(static_cast<int>(boxes->asked.size()), c.asked);
        // The texts have names filled in, so only their first six characters are compared.
        if (c.first_text) EXPECT_EQ(boxes->asked[0].text.substr(0, 6), app::res_txt(c.first_text).substr(0, 6));
        EXPECT_EQ(model::state().wayp_max, c.wayp_max_after);
        EXPECT_EQ(redraws.size(), c.redraw ? 1u : 0u);
        expect_rows_match_waypoints();
    }
}

TEST_F(DeleteTest, IndexOutsideTheListIsReportedAndDeletesNothing) {
    list_of({"A", "B"});
    boxes->answer(platform::vbOK);
    // The valid indexes are 0 and 1. An index beyond them ends in an error box, and list and rows
    // stay as they are.
    model::wayp_loesch(7);
    ASSERT_EQ(boxes->asked.size(), 1u);
    const std::string& t = boxes->asked[0].text;
    const std::string tail = " in wayp_l\xF6sch";
    ASSERT_GE(t.size(), tail.size());
    // Only the end of the message, which names the failing routine, is fixed here; the wording
    // before it may change.
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
    EXPECT_EQ(boxes->asked[0].flags & platform::vbCritical, platform::vbCritical);
    EXPECT_EQ(model::state().wayp_max, 1);
    expect_rows_match_waypoints();
}

// Tests emptying the whole list. filled_list sets up a list with values that emptying must change,
// and the two expect functions describe the only accepted outcomes: all of it gone or all of it
// kept.
class EmptyListTest : public DeleteTest {
protected:
    void SetUp() override {
        DeleteTest::SetUp();
        // The list's time zone differs from the home zone, so a return to the home zone can be
        // seen.
        app::state().zeitzone_heim = "+1 L3 L10";
        app::state().zeitzone_liste = "-5";
    }
    void filled_list() {
        list_of({"A", "B"});
        add_route("A$B$", "", "", "");
        model::state().ref_point = model::refp_rec{"A", 5, 6};
        model::standin().form1.refp = "A";
        // A real file in the temporary folder; wayp_datei holds its full path, while form1_filnam
        // has the bare name.
        model::state().wayp_datei = dir.write("list.gpx", "old");
        model::state().wayp_format = "GPS";
        model::save_state().form1_filnam = "list.gpx";
    }
    void expect_emptied() {
        const model::ModelState& s = model::state();
        EXPECT_EQ(s.wayp_max, -1);
        EXPECT_EQ(s.wayp_akt, -1);
        EXPECT_EQ(s.route_max, -1);
        EXPECT_EQ(s.Waypl2.Count(), 0);
        // Exactly one run is expected, so cle_runs must be 0 before the call under test.
        EXPECT_EQ(cle_runs, 1);
        EXPECT_EQ(s.wayp_datei, "");
        EXPECT_EQ(s.ref_point.name, "");
        EXPECT_EQ(s.ref_point.lat, 0);
        EXPECT_EQ(model::standin().form1.refp, "");
        EXPECT_EQ(model::save_state().form1_filnam, "");
        EXPECT_EQ(model::save_state().form1_wayp_titel, app::res_txt(1330));
        // The emptied list takes over the home time zone, and the form shows the same text.
        EXPECT_EQ(app::state().zeitzone_liste, "+1 L3 L10");
        EXPECT_EQ(model::save_state().form1_Zeit_LS, app::res_txt(1370, "+1 L3 L10"));
    }
    // Fits only a list made by filled_list: two waypoints, one route and the zone "-5".
    void expect_kept() {
        EXPECT_EQ(model::state().wayp_max, 1);
        EXPECT_EQ(model::state().route_max, 0);
        EXPECT_EQ(model::state().Waypl2.Count(), 2);
        EXPECT_EQ(cle_runs, 0);
        EXPECT_EQ(model::state().wayp_datei, dir.file("list.gpx"));
        EXPECT_EQ(app::state().zeitzone_liste, "-5");
    }
    testsupport::TempDir dir;
};

TEST_F(EmptyListTest, UnchangedOrEmptyListIsEmptiedWithoutAQuestion) {
    // An empty list still loses its routes, reference point and title.
    add_route("X$", "", "", "");
    model::state().ref_point = model::refp_rec{"R", 1, 2};
    EXPECT_TRUE(model::wayp_liste_neu(0));
    EXPECT_TRUE(boxes->asked.empty());
    expect_emptied();

    // The first half already ran the job once, and expect_emptied accepts a single run.
    cle_runs = 0;
    filled_list();
    model::state().wayp_geaendert = false;
    EXPECT_TRUE(model::wayp_liste_neu(0));
    EXPECT_TRUE(boxes->asked.empty());
    expect_emptied();
}

TEST_F(EmptyListTest, ChangedListAsksToSaveFirst) {
    struct Case {
        const char* what;
        int answer;
        bool save_succeeds;
        bool emptied;
        bool saved;
    };
    // The list is emptied only after a save that succeeded or an explicit No. A failed save counts
    // as tried, so saved is true there although the list stays.
    const Case cases[] = {
        {"Yes saves, then empties", platform::vbYes, true, true, true},
        {"Yes with a failed save keeps the list", platform::vbYes, false, false, true},
        {"No discards the changes", platform::vbNo, true, true, false},
        {"Cancel keeps the list", platform::vbCancel, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        boxes->asked.clear();
        saved.clear();
        cle_runs = 0;
        // Set again in each round, because a round that emptied the list left the home zone
        // behind.
        app::state().zeitzone_liste = "-5";
        filled_list();
        model::state().wayp_geaendert = true;
        save_succeeds = c.save_succeeds;
        boxes->answer(c.answer);
        // The failed save brings a second box, text 1050, which needs an answer of its own.
        if (c.saved && !c.save_succeeds) boxes->answer(platform::vbOK); // text 1050

        EXPECT_EQ(model::wayp_liste_neu(0), c.emptied);

        ASSERT_GE(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(2080, "list.gpx"));
        EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNoCancel | platform::vbExclamation);
        EXPECT_EQ(saved.size(), c.saved ? 1u : 0u);
        // The save job gets the full path, although the question showed only the bare file name.
        if (c.saved) EXPECT_EQ(saved[0], dir.file("list.gpx") + " WR");
        if (c.saved && !c.save_succeeds) {
            ASSERT_EQ(boxes->asked.size(), 2u);
            EXPECT_EQ(boxes->asked[1].text, app::res_txt(1050));
            EXPECT_TRUE(model::state().wayp_geaendert);
        }
        if (c.emptied) {
            expect_emptied();
            EXPECT_FALSE(model::state().wayp_geaendert);
        } else {
            expect_kept();
        }
    }
}

TEST_F(EmptyListTest, RedrawUnlessStill) {
    app::state().zeich_einst.zeich_status = 1;
    // The argument 1 suppresses the redraw; with 0 exactly one request with argument 0 follows.
    model::wayp_liste_neu(1);
    EXPECT_TRUE(redraws.empty());
    model::wayp_liste_neu(0);
    EXPECT_EQ(redraws, (std::vector<int16_t>{0}));
}

TEST_F(EmptyListTest, TheSaveQuestionAlwaysNamesTheList) {
    // A list never saved (or put together from several files) has no file name: the question
    // names it by its title, else says that it was not saved yet; it never shows a hole.
    struct Case {
        const char* what;
        std::string datei, titel, name;
    };
    // The file name comes first, then the title, trimmed and in quotes, then text 8276. A path
    // that ends in "/" has no file name, so the title is used for it.
    const Case cases[] = {
        {"a file", dir.file("trip.wp"), "Trip", "trip.wp"},
        {"no file, a title", "", "  My trip ", "\"My trip\""},
        {"a folder of appended files", dir.path() + "/", "Tour", "\"Tour\""},
        {"neither", "", "", app::res_txt(8276)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one list. Cancel keeps it, so it grows by one waypoint a round, which
        // does not affect the question.
        add_wp("A");
        model::state().wayp_datei = c.datei;
        model::save_state().form1_wayp_titel = c.titel;
        model::state().wayp_geaendert = true;
        boxes->asked.clear();
        boxes->answer(platform::vbCancel);
        EXPECT_FALSE(model::wayp_liste_neu(0));
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(2080, c.name));
        // An empty or untrimmed name would leave two blanks in a row in the sentence.
        EXPECT_EQ(boxes->asked[0].text.find("  "), std::string::npos);
    }
    // Tracks follow the same rule: what stands behind the last slash, or text 8276 when there is
    // no file name.
    EXPECT_EQ(model::track_name(""), app::res_txt(8276));
    EXPECT_EQ(model::track_name("/a/b.t"), "b.t");
}

} // namespace
