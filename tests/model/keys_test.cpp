#include <QTimer>

#include "app/jobs.h"
#include "list_fixture.h"
#include "platform/boxes.h"

using modeltest::ListTest;

TEST_F(ListTest, WaypointKeyIsNameAndTheAtTag) {
    struct Case {
        std::string name, comment, key;
    };
    const std::vector<Case> cases = {
        {"CAMP", "@B12 by the lake", "CAMP@B12"},
        {"CAMP", "by the lake", "CAMP"},
        {"CAMP", "", "CAMP"},
        {"CAMP", "@B", "CAMP@B"},          // a short comment gives a short tag
        {"CAMP", " @B12", "CAMP"},         // "@" after a leading blank is no tag
        {"CAMP", "@", "CAMP@"},
        {"", "@X1234", "@X12"},
        {"Camp", "@b12", "Camp@b12"},      // the key keeps the letter case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::wayp_key(c.name, c.comment), c.key) << c.name << "|" << c.comment;
        int32_t i = add_wp(c.name, c.comment);
        EXPECT_EQ(model::wayp_key(i), c.key);
    }
}

TEST_F(ListTest, SearchIgnoresLetterCaseAndHonoursSkipAndLimit) {
    EXPECT_EQ(model::wayp_suchen("CAMP", "", -1, -100), -1); // empty list
    add_wp("camp");              // 0
    add_wp("CAMP", "@B12 x");    // 1
    add_wp("Camp", "@b12");      // 2
    add_wp("CAMP ", "");         // 3: blanks count
    struct Case {
        std::string name, comment;
        int32_t ohne, bis, expected;
    };
    const std::vector<Case> cases = {
        {"CAMP", "", -1, -100, 0},
        {"CAMP", "anything", -1, -100, 0},
        {"CAMP", "", 0, -100, -1},          // skipping the only match
        {"camp", "@B12", -1, -100, 1},
        {"camp", "@B12", 1, -100, 2},
        {"camp", "@B12", 1, 1, -1},         // bis ends the search
        {"CAMP", "@B1", -1, -100, -1},      // a shorter tag is another key
        {"CAMP ", "", -1, -100, 3},
        {"CAM", "", -1, -100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model::wayp_suchen(c.name, c.comment, c.ohne, c.bis), c.expected)
            << c.name << "|" << c.comment << " ohne " << c.ohne << " bis " << c.bis;
}

TEST_F(ListTest, CurrentWaypointCheck) {
    add_wp("A");
    add_wp("B");
    struct Case {
        int32_t akt;
        bool bad;
    };
    for (const Case c : {Case{-1, true}, Case{0, false}, Case{1, false}, Case{2, true}}) {
        model::state().wayp_akt = c.akt;
        if (c.bad) boxes->answer(platform::vbOK);
        EXPECT_EQ(model::wayp_akt_pruefen(), c.bad) << c.akt;
    }
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2050));
    EXPECT_EQ(boxes->asked[0].flags & platform::vbCritical, platform::vbCritical);
}

TEST_F(ListTest, CommentWithAltitude) {
    app::AppState& st = app::state();
    struct Case {
        std::string komm;
        int16_t alt;
        int vorne;
        float fakt;
        std::string unit, expected;
    };
    const std::vector<Case> cases = {
        {"  hut  ", model::alt_none, 0, 1, "m", "hut"},
        {"hut", 120, 0, 1, "m", "hut 120m"},
        {"hut", 120, 1, 1, "m", "120m hut"},
        {"", 120, 0, 1, "m", " 120m"},
        {"", 120, 1, 1, "m", "120m "},
        {"hut", 120, 0, 0.3048f, "ft", "hut 394ft"},
        {"hut 13945", 120, 0, 0.3048f, "ft", "hut 13945"}, // digits already inside
        {"at 120 m", 120, 0, 1, "m", "at 120 m"},
        {"x", -5, 0, 1, "m", "x -5m"},
    };
    for (const Case& c : cases) {
        st.fakt_hoehe = c.fakt;
        st.einheit_hoehe_text = c.unit;
        EXPECT_EQ(model::kom_hoehe(c.komm, c.alt, c.vorne), c.expected) << c.komm << " " << c.alt;
    }
    st.fakt_hoehe = 1;
    st.einheit_hoehe_text = "m";
    int32_t i = add_wp("A", "top");
    model::state().wayp[i].alt = 800;
    EXPECT_EQ(model::kom_hoehe_i(i), "top 800m");
}

TEST_F(ListTest, ListsRefreshClosesRoutesWindowChecksRoutesAndResortsForRouteOrder) {
    model::Standins& st = model::standin();
    int hides = 0;
    st.routen_hide = [&] { ++hides; };
    model::state().routen_offen = true;
    add_wp("B");
    add_wp("A");
    add_rows();
    // Order 10 (routes): the rows are re-sorted; waypoint A is in route 1.
    model::state().route.resize(1);
    model::state().route[0].keys = "A$";
    model::state().route[0].name = "R1" + std::string(14, ' ');
    model::state().route[0].color = 1;
    model::state().route_max = 0;
    st.form1.sort = 10;
    model::lists_refresh();
    EXPECT_FALSE(model::state().routen_offen);
    EXPECT_FALSE(st.form1.R_W_einfueg_visible);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(model::state().Waypl2.SubItem(model::state().Waypl2.Find("I1"), 4), "1");
    EXPECT_EQ(names_in_row_order(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(app::jobs().job_laeuft);
}

TEST_F(ListTest, FrontDelayedOneWaitPerWindowAndCancel) {
    std::vector<std::string> fronted;
    model::standin().bring_to_front = [&](const std::string& w) { fronted.push_back(w); };

    // A request during a wait for the same window does not start a second wait.
    QTimer::singleShot(0, [] { model::form_front_delayed("WAYPOINT", 0.05); });
    model::form_front_delayed("WAYPOINT", 0.05);
    EXPECT_EQ(fronted, std::vector<std::string>{"WAYPOINT"});

    // After the wait ended, the same window again does nothing ...
    model::form_front_delayed("WAYPOINT", 0.01);
    EXPECT_EQ(fronted.size(), 1u);
    // ... until a cancel forgot it.
    model::form_front_delayed(0, 0);
    model::form_front_delayed("WAYPOINT", 0.01);
    EXPECT_EQ(fronted.size(), 2u);

    // A cancel during the wait ends it without bringing anything to the front.
    model::form_front_delayed(0, 0);
    QTimer::singleShot(0, [] { model::form_front_delayed(0, 0); });
    model::form_front_delayed("Routen", 30);
    EXPECT_EQ(fronted.size(), 2u);

    // Another window asked for during the wait takes over the running wait.
    QTimer::singleShot(0, [] { model::form_front_delayed("Routen", 0.01); });
    model::form_front_delayed("WAYPOINT", 30);
    EXPECT_EQ(fronted.back(), "Routen");
    EXPECT_EQ(fronted.size(), 3u);
    EXPECT_EQ(app::jobs().job_fenster, 0);
}

TEST_F(ListTest, FrontDelayedDrawingThenPanel) {
    std::vector<std::string> fronted;
    model::standin().bring_to_front = [&](const std::string& w) { fronted.push_back(w); };
    // The panel's 1.5 seconds are cut short by a cancel once the drawing came to the front.
    model::standin().bring_to_front = [&](const std::string& w) {
        fronted.push_back(w);
        if (w == "zeich") QTimer::singleShot(0, [] { model::form_front_delayed(0, 0); });
    };
    model::form_front_delayed(1, 0.01);
    EXPECT_EQ(fronted, std::vector<std::string>{"zeich"});
    EXPECT_EQ(model::state().front.phase, 2);
    EXPECT_EQ(model::state().front.frm, "");
}
