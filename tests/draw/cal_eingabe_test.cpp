// Typing the reference points on the calibration panel: key filters, parsing of every
// change and point 2 following point 1.
#include <gtest/gtest.h>

#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/cal_eingabe.h"
#include "draw/cal_feinjust.h"
#include "draw/karte_cal.h"
#include "geo/koord_parse.h"
#include "model/waypoints.h"
#include "geo/pos_text.h"
#include "support/language_texts.h"
#include "cal_fixture.h"
#include "projektion_fixture.h"

namespace {

using geotest::deg;

// Plays the user at the calibration panel without a window. Keys go through the filter one by one,
// and the panel's change and click handlers are called directly after the texts of the shared
// calibration state have been filled in. The handlers parse those texts into positions and write
// derived positions back as texts, so the tests check both sides.
class CalEingabeTest : public caltest::CalFixture {
protected:
    void SetUp() override {
        CalFixture::SetUp();
        // The wait callback returns at once, so a change in these tests never spends time in it.
        draw::feinjust().warten_bis = [](double) {};
    }
    void TearDown() override {
        app::state().gitter_km = false;
        CalFixture::TearDown();
    }
    // Types the keys one by one into a box, the caret at the end.
    std::string tippen(const std::string& keys, bool lat) {
        std::string t;
        for (char k : keys) {
            bool beep = false;
            // The caret is the length of the text so far, so the filter can judge a key by what
            // stands before it. It returns the character to insert, which may differ from the key,
            // or 0 to swallow it.
            const char c = draw::cal_taste(t, static_cast<int>(t.size()), k, lat, beep);
            if (c) t += c;
        }
        return t;
    }
};

TEST_F(CalEingabeTest, KeyFilters) {
    struct Fall {
        int16_t f;
        const char* keys;
        bool lat;
        std::string text;
    };
    // The same key gives different characters by position and format: in format 1 "48 12 5n" turns
    // its first space into the degree sign, its second into a decimal point and n into N. In
    // format 0 the comma of "48,25." becomes the point and the point after it the degree sign. The
    // literals are split after \xB0 because the digits that follow would otherwise be read as part
    // of the hex escape.
    const Fall faelle[] = {
        {0, "48,25", true, "48.25"},
        {0, "48,25.", true, "48.25\xB0"},
        {1, "48 12 5n", true, "48\xB0" "12.5N"},
        {2, "48.12,30.5.", true, "48\xB0" "12'30.5\""},
        {3, "53 1,2", false, "53.1.2"},
        {0, "o", false, "E"},
        {0, "n", false, ""},
        {0, "s", true, "S"},
        {0, "w", true, ""},
        {0, "1 ", true, "1 "},  // fewer than two characters before the caret
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.keys);
        geo::state().posform = f.f;
        EXPECT_EQ(tippen(f.keys, f.lat), f.text);
    }
    bool beep = false;
    geo::state().posform = 0;
    // A hemisphere letter of the other axis is refused with 0 and also reports the beep, which
    // tippen ignores.
    EXPECT_EQ(draw::cal_taste("", 0, 'w', true, beep), 0);
    EXPECT_TRUE(beep);
    EXPECT_EQ(draw::cal_zone_taste('u'), 'U');
    EXPECT_EQ(draw::cal_zone_taste(' '), 0);
}

TEST_F(CalEingabeTest, ChangeParsesMarksTypedAndPoint2FollowsPoint1) {
    auto& pn = draw::kalibrierung().panel;
    // One format in degrees and one in grid coordinates, because the coupling keeps a different
    // kind of offset for each.
    for (int16_t f : {int16_t(0), int16_t(3)}) {
        SCOPED_TRACE(f);
        geo::state().posform = f;
        geo::state().box_mitte = geotest::pos(51.8, 10.6);
        const geo::pos_rec a = geotest::pos(51.70, 10.50), b = geotest::pos(51.71, 10.52);
        for (int i = 0; i < 2; ++i) geo::pos_text(i ? b : a, pn.zone[i], pn.lon[i], pn.lat[i], -1, -1);
        draw::cal_punkt_change(1);
        EXPECT_EQ(pn.wayp[1], app::res_txt(6370));
        EXPECT_NEAR(deg(pn.cal_pos[1].lat), 51.71, 1e-5);
        // The coupling notes the offset at this moment, so the texts of both points must already
        // be in place.
        draw::fest_click(true);
        // Point 1 moves 0.01 degrees north: point 2 keeps its offset.
        geo::pos_text(geotest::pos(51.71, 10.50), pn.zone[0], pn.lon[0], pn.lat[0], -1, -1);
        draw::cal_punkt_change(0);
        EXPECT_NEAR(deg(pn.cal_pos[0].lat), 51.71, 1e-5);
        // Point 2 is computed from the offset and not typed, so it gets 2e-4 degrees of play,
        // about 22 m in latitude, where the typed point gets 1e-5, about 1 m.
        EXPECT_NEAR(deg(pn.cal_pos[1].lat), 51.72, 2e-4);
        EXPECT_NEAR(deg(pn.cal_pos[1].lon), 10.52, 2e-4);
        // Parsing the boxes of point 2 again proves that its texts were rewritten too, not just
        // the stored position.
        geo::pos_rec neu;
        geo::koord_parse(pn.zone[1], pn.lon[1], pn.lat[1], neu, -1, -1);
        EXPECT_NEAR(deg(neu.lat), 51.72, 2e-4);
        draw::fest_click(false);
    }
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(CalEingabeTest, WaypointChosenCopiesItsPositionAndStaleEntriesEmptyTheBox) {
    auto& m = model::state();
    m.wayp.resize(2);
    m.wayp[0].name = "Brocken";
    m.wayp[0].comment = "Gipfel & Turm";
    m.wayp[0].lat = geotest::pos(51.80, 10.62).lat;
    m.wayp[0].lon = geotest::pos(51.80, 10.62).lon;
    m.wayp[1].name = "Wurmberg";
    // The highest index, not the count: two waypoints give 1.
    m.wayp_max = 1;
    auto& pn = draw::kalibrierung().panel;
    auto& box = draw::cal_wayp_box(0);
    box = {{"Brocken", "Wurmberg"}, {0, 1}, 0, ""};
    pn.wayp[0] = "Brocken";
    pn.zeigen_pend = true;
    draw::cal_wayp_click(0);
    EXPECT_EQ(pn.wayp[0], "Brocken");
    // The comment arrives in lower case with its ampersand doubled.
    EXPECT_EQ(box.tooltip, "gipfel && turm");
    // Compared exactly: the position comes from the waypoint itself, without the rounding of a
    // trip through the texts.
    EXPECT_EQ(pn.cal_pos[0].lat, m.wayp[0].lat);
    EXPECT_EQ(pn.cal_pos[0].lon, m.wayp[0].lon);
    geo::pos_rec gelesen;
    geo::koord_parse(pn.zone[0], pn.lon[0], pn.lat[0], gelesen, -1, -1);
    EXPECT_NEAR(deg(gelesen.lat), 51.80, 1e-5);
    EXPECT_FALSE(pn.zeigen_pend);
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 1);

    // The waypoint was renamed since the list was filled: the box is emptied, the position stays.
    m.wayp[1].name = "Achtermann";
    // Entry 1 still carries the old name while waypoint 1 now has another, and this mismatch is
    // what marks the entry as stale.
    box.gewaehlt = 1;
    pn.wayp[0] = "Wurmberg";
    draw::cal_wayp_click(0);
    EXPECT_EQ(pn.wayp[0], "");
    EXPECT_EQ(box.tooltip, "");
    EXPECT_EQ(pn.cal_pos[0].lat, m.wayp[0].lat);
    box = {};
    EXPECT_TRUE(boxes->asked.empty());
}

} // namespace
