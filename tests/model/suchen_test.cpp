// Search and replace in names and comments: the match positions, the replacement rules, the
// marks, the receiver's name rules, and the routes that follow a changed key (also a key with
// the comment's "@" tag).
#include <string>
#include <vector>

#include "app/state.h"
#include "list_fixture.h"
#include "model/list_rows.h"
#include "model/suchen.h"

namespace {

using modeltest::ListTest;

TEST(SuchErsetzen, MatchAndReplacement) {
    struct Fall {
        std::string s, text, ersatz;
        int16_t wo;
        bool treffer;
        std::string ergebnis;
    };
    const Fall faelle[] = {
        {"Abcab", "ab", "XY", 1, true, "XYcXY"},   // every occurrence, letter case ignored
        {"Abcab", "ab", "XY", 0, true, "XYcab"},   // at the start
        {"Abcab", "ab", "XY", 2, true, "AbcXY"},   // at the end
        {"Abcab", "bc", "XY", 0, false, "Abcab"},
        {"Lake", "", "My ", 0, true, "My Lake"},   // empty text at the start: put in front
        {"Lake", "", " 2", 2, true, "Lake 2"},     // at the end: appended
        {"Lake", "", "x", 1, true, "Lake"},        // anywhere: nothing to replace
        {"camp", "CAMP", "Hut", 1, true, "Hut"},
    };
    for (const Fall& c : faelle) {
        model::SuchAuftrag a;
        a.text = c.text;
        a.ersatz = c.ersatz;
        a.wo = c.wo;
        a.ersetzen = true;
        bool t = false;
        EXPECT_EQ(model::such_ersetzen(c.s, a, t), c.ergebnis) << c.s << " " << c.text;
        EXPECT_EQ(t, c.treffer) << c.s << " " << c.text;
    }
}

class SuchTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        app::state().gps_name_len = 6;
        app::state().gps_zeichensatz = 0;
    }
    int32_t lauf(model::SuchAuftrag a) {
        int32_t letzter = -1;
        return model::such_lauf(a, [](double) { return true; }, letzter);
    }
    std::vector<bool> marken() const {
        std::vector<bool> r;
        const platform::ListView& lv = model::state().Waypl2;
        for (int32_t i = 0; i <= model::state().wayp_max; ++i) r.push_back(lv.Selected(lv.Find(model::row_key(i))));
        return r;
    }
};

TEST_F(SuchTest, SearchMarksTheHitsAloneOrAddsThem) {
    add_wp("LAKE", "blue water");
    add_wp("HILL", "view");
    add_wp("CAMP", "by the lake");
    add_rows();
    model::state().Waypl2.set_selected(2, true);
    model::SuchAuftrag a;
    a.text = "lake";
    EXPECT_EQ(lauf(a), 2);
    EXPECT_EQ(marken(), (std::vector<bool>{true, false, true}));
    a.text = "view";
    a.dazu = true;
    EXPECT_EQ(lauf(a), 1);
    EXPECT_EQ(marken(), (std::vector<bool>{true, true, true}));
    a.text = "zzz";
    a.dazu = false;
    EXPECT_EQ(lauf(a), 0);
    EXPECT_EQ(marken(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(model::state().wayp_geaendert);
}

TEST_F(SuchTest, ReplacingNamesKeepsThemValidUniqueAndTheRoutesFollow) {
    add_wp("AB1");
    add_wp("XY1");
    add_wp("AB2", "@t01 tagged");
    add_wp("KEEP");
    add_rows();
    model::ModelState& m = model::state();
    m.route.resize(2);
    m.route[0].keys = "AB1$KEEP$AB1$";
    m.route[1].keys = "AB2@t01$KEEP$";
    m.route_max = 1;
    model::SuchAuftrag a;
    a.text = "ab";
    a.ersatz = "xy";
    a.ersetzen = true;
    a.kommentare = false;
    EXPECT_EQ(lauf(a), 2);
    // Upper-cased for the receiver; XY1 is taken, so the first one counts up.
    EXPECT_EQ(m.wayp[0].name, "XY2");
    // The tagged waypoint's key is its name with the tag: XY2 with the tag is free.
    EXPECT_EQ(m.wayp[2].name, "XY2");
    EXPECT_EQ(m.route[0].keys, "XY2$KEEP$XY2$");
    // The tagged key keeps its tag and follows the name.
    EXPECT_EQ(m.route[1].keys, "XY2@t01$KEEP$");
    EXPECT_TRUE(m.wayp_geaendert);
    EXPECT_EQ(marken(), (std::vector<bool>{true, false, true, false}));

    // A replaced name longer than the receiver takes is cut.
    a.text = "KEEP";
    a.ersatz = "KEEPLONGER";
    lauf(a);
    EXPECT_EQ(m.wayp[3].name, "KEEPLO");
    EXPECT_EQ(m.route[0].keys, "XY2$KEEPLO$XY2$");
}

TEST_F(SuchTest, MarkedOnlyAndATagChangedInTheComment) {
    add_wp("ONE", "@a01 old");
    add_wp("TWO", "@a01 old");
    add_rows();
    model::ModelState& m = model::state();
    m.route.resize(1);
    m.route[0].keys = "ONE@a01$TWO@a01$";
    m.route_max = 0;
    m.Waypl2.set_selected(m.Waypl2.Find("I1"), true);
    model::SuchAuftrag a;
    a.text = "@a01";
    a.ersatz = "@b02";
    a.wo = 0;
    a.ersetzen = true;
    a.nur_markierte = true;
    EXPECT_EQ(lauf(a), 1);
    EXPECT_EQ(m.wayp[0].comment, "@a01 old") << "not marked: unchanged";
    EXPECT_EQ(m.wayp[1].comment, "@b02 old");
    // The route entry follows the waypoint's new key.
    EXPECT_EQ(m.route[0].keys, "ONE@a01$TWO@b02$");
    EXPECT_EQ(marken(), (std::vector<bool>{false, true}));
}

TEST_F(SuchTest, OneWaypointAndAStop) {
    add_wp("ONLY");
    add_rows();
    model::SuchAuftrag a;
    a.text = "on";
    int32_t letzter = -1;
    EXPECT_EQ(model::such_lauf(a, [](double) { return false; }, letzter), 1);
    EXPECT_EQ(letzter, 0);
}

} // namespace
