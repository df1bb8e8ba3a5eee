// The information text of a waypoint label and the additional text of a track mark.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/punkt_texte.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/locale.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include <stdexcept>
#include "support/semicircles.h"

namespace {

using testsupport::semi;

class PunktTexteTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        geo::reset_state();
        model::reset_state();
        draw::reset_state();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        testsupport::load_shipped_texts();
        geo::posform_builtin_fill();
        ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
    }
    void TearDown() override {
        platform::locale() = platform::Locale{};
        draw::track_nachbarn() = draw::TrackNachbarn{};
        draw::reset_state();
        model::reset_state();
        geo::reset_state();
        app::reset_state();
    }
    app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }
    int32_t wp(const std::string& comment, double lat = 48.1, double lon = 11.5, int32_t time = 0,
               int16_t mode = 0) {
        model::wayp_rec w;
        w.name = "WP";
        w.comment = comment;
        w.lat = semi(lat);
        w.lon = semi(lon);
        w.time = time;
        w.mode = mode;
        model::state().wayp.push_back(w);
        return model::state().wayp_max = static_cast<int32_t>(model::state().wayp.size()) - 1;
    }
    // One track point with the given running values.
    draw::trackp_rec& punkt() {
        draw::state().trackp.assign(1, draw::trackp_rec{});
        draw::state().trackp_max = 0;
        return draw::state().trackp[0];
    }
    void art(int32_t kind) {
        panel().tr_interv_z.item_data = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        panel().tr_interv_z.list_index = static_cast<int16_t>(kind);
    }

    testsupport::ScriptedBoxesScope boxes;
};

TEST_F(PunktTexteTest, ALongCommentIsSplitAtTheBlankNearestItsMiddle) {
    panel().zeigen_wk.value = 1;
    struct Case { std::string comment, expected; };
    const Case cases[] = {
        // Blanks at 8, 11, 15, 19 and 24 of 28: the one at 15 is found one step above the middle.
        {"abcdefg ij klm opq stu wxyz1", "abcdefg ij klm\topq stu wxyz1"},
        // No blank at all: the word at the middle is cut after its 11th character.
        {"abcdefghijklmnopqrstuvwx", "abcdefghijk\tlmnopqrstuvwx"},
        // A blank right at the middle.
        {"abcdefghijkl mnopqrstuvwxy", "abcdefghijkl\tmnopqrstuvwxy"},
        // The nearest blank below the middle is taken before one as near above it.
        {"abcdefghij klm opqrstuvwxyz", "abcdefghij\tklm opqrstuvwxyz"},
        {"abcdefghi klmnopqrstuvwxyz", "abcdefghi\tklmnopqrstuvwxyz"},
        // Below 20 characters the comment stays one line.
        {"abcdefghi klmnopqrs", "abcdefghi klmnopqrs"},
        // Blanks only near the ends, farther than the search reaches: cut in the middle.
        {"a bcdefghijklmnopqrstuvw x", "a bcdefghijk\tlmnopqrstuvw x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const int32_t i = wp(c.comment);
        EXPECT_EQ(draw::wp_info_text(i, 0), c.expected) << c.comment;
    }
}

TEST_F(PunktTexteTest, TheCommentFollowsTheDisplayModeAndThePrintOnlyBox) {
    const int32_t plain = wp("a comment", 48.1, 11.5, 0, 0);
    const int32_t described = wp("a comment", 48.1, 11.5, 0, 2);
    struct Case { int16_t wk, wkd, ziel; std::string plain, described; };
    const Case cases[] = {
        {0, 0, 0, "", ""},
        {1, 0, 0, "a comment", "a comment"},
        {2, 0, 0, "", "a comment"},
        {1, 1, 0, "", ""},
        {1, 1, 1, "a comment", "a comment"},
        {2, 1, 1, "", "a comment"},
    };
    for (const Case& c : cases) {
        panel().zeigen_wk.value = c.wk;
        panel().zeigen_wkd.value = c.wkd;
        EXPECT_EQ(draw::wp_info_text(plain, c.ziel), c.plain) << c.wk << c.wkd << c.ziel;
        EXPECT_EQ(draw::wp_info_text(described, c.ziel), c.described) << c.wk << c.wkd << c.ziel;
    }
}

TEST_F(PunktTexteTest, PositionLinesInDegreeAndGridFormats) {
    const int32_t i = wp("a comment that is longer than sixteen", 48.1, 11.5);
    panel().zeigen_wc.value = 1;

    // Degrees and minutes: latitude before longitude.
    geo::state().posform = 1;
    EXPECT_EQ(draw::wp_info_text(i, 0), "N 48\xB0" "06.000'\tE011\xB0" "30.000'");
    panel().zeigen_wk.value = 1;
    EXPECT_EQ(draw::wp_info_text(i, 0), "N 48\xB0" "06.000' E011\xB0" "30.000'\ta comment that i");

    // UTM: zone and easting, then the northing (cs2cs +proj=utm +zone=32 gives 686121.76
    // 5330438.13).
    panel().zeigen_wk.value = 0;
    geo::state().posform = 3;
    const std::string utm = draw::wp_info_text(i, 0);
    EXPECT_EQ(utm.substr(0, 4), "32U ") << utm;
    const size_t tab = utm.find('\t');
    ASSERT_NE(tab, std::string::npos) << utm;
    EXPECT_EQ(utm.substr(4, tab - 4), "0686122") << utm;
    EXPECT_EQ(utm.substr(tab + 1), "5330438") << utm;

    // Only printouts show the position while the print-only box is ticked.
    panel().zeigen_wkd.value = 1;
    EXPECT_EQ(draw::wp_info_text(i, 0), "");
    EXPECT_EQ(draw::wp_info_text(i, 1), utm);
}

TEST_F(PunktTexteTest, TheDateJoinsTheLinesBeforeIt) {
    const int32_t t = 1000000000;
    const std::string datum = app::time_text(t, 0);
    ASSERT_FALSE(datum.empty());
    const int32_t i = wp("short", 48.1, 11.5, t);
    const int32_t ohne_zeit = wp("short", 48.1, 11.5, 0);
    const int32_t keine_zeit = wp("short", 48.1, 11.5, model::time_none);
    panel().zeigen_wd.value = 1;
    EXPECT_EQ(draw::wp_info_text(i, 0), datum);
    EXPECT_EQ(draw::wp_info_text(ohne_zeit, 0), "");
    EXPECT_EQ(draw::wp_info_text(keine_zeit, 0), "");

    panel().zeigen_wc.value = 1;
    EXPECT_EQ(draw::wp_info_text(i, 0), "N 48\xB0" "06.000' E011\xB0" "30.000'\t" + datum);

    // A comment of one line gets a blank behind it before the date's line.
    panel().zeigen_wc.value = 0;
    panel().zeigen_wk.value = 1;
    EXPECT_EQ(draw::wp_info_text(i, 0), "short \t" + datum);

    // On the screen with the print-only box: neither comment nor position, only the date.
    panel().zeigen_wc.value = 1;
    panel().zeigen_wkd.value = 1;
    EXPECT_EQ(draw::wp_info_text(i, 0), datum);
}

TEST_F(PunktTexteTest, TheCommentCarriesTheAltitudeAsTheListShowsIt) {
    const int32_t i = wp("peak");
    model::state().wayp[static_cast<size_t>(i)].alt = 1234;
    panel().zeigen_wk.value = 1;
    EXPECT_EQ(draw::wp_info_text(i, 0), model::kom_hoehe_i(i));
    EXPECT_NE(draw::wp_info_text(i, 0), "peak");
}

TEST_F(PunktTexteTest, AnIndexOutsideTheListGivesNoText) {
    panel().zeigen_wk.value = 1;
    wp("x");
    EXPECT_EQ(draw::wp_info_text(-1, 0), "");
    EXPECT_EQ(draw::wp_info_text(1, 0), "");
}

TEST_F(PunktTexteTest, EveryKindOfAdditionalText) {
    platform::locale().decimal = '.';
    app::AppState& a = app::state();
    draw::trackp_rec& p = punkt();
    p.cum_dist = 12.34f;
    p.cum_time = 2 * 3600 + 5 * 60;
    p.cum_moving = 90 * 60;
    p.alt = 512;
    p.pulse = 141;
    struct Case { int32_t kind; bool unit; std::string expected; };
    const Case cases[] = {
        {0, false, ""},
        {1, false, "12.3 "},
        {1, true, "12.3  km"},
        {2, false, "12.3  km"},
        {4, false, "1:30"},
        {5, false, "2:05"},
        {6, false, "512 "},
        {7, false, "512  m"},
        {10, false, "141"},
        {11, false, ""},
    };
    for (const Case& c : cases) {
        art(c.kind);
        EXPECT_EQ(draw::zusatztext(0, c.unit), c.expected) << c.kind;
    }
    p.cum_dist = 123.4f;
    art(2);
    EXPECT_EQ(draw::zusatztext(0, false), "123  km");

    // Altitude in feet.
    a.fakt_hoehe = 0.3048f;
    a.einheit_hoehe_text = "ft";
    art(7);
    EXPECT_EQ(draw::zusatztext(0, false), "1680  ft");
}

TEST_F(PunktTexteTest, WithoutAltitudeOrPulseTheTextIsEmpty) {
    draw::trackp_rec& p = punkt();
    p.alt = draw::alt_none;
    p.pulse = draw::pulse_none;
    for (int32_t kind : {6, 7, 10}) {
        art(kind);
        EXPECT_EQ(draw::zusatztext(0, true), "") << kind;
    }
}

TEST_F(PunktTexteTest, TheTimeOfDayIsLocal) {
    draw::trackp_rec& p = punkt();
    // 1989-12-31 00:00 UTC plus 13:45:10; two hours east of UTC.
    p.time = 13 * 3600 + 45 * 60 + 10;
    app::state().zeitzone_liste = "+2";
    art(3);
    EXPECT_EQ(draw::zusatztext(0, false), "15:45");
}

// Points along the equator, schritt semicircles and one second apart: the speed at every
// point after the second is schritt metres-per-semicircle times 3.6 km/h.
void gerade(int n, double kmh) {
    constexpr double m_pro_semi = 6378137.0 * 3.14159265358979323846 / 2147483648.0;
    const int32_t schritt = static_cast<int32_t>(std::lround(kmh / 3.6 / m_pro_semi));
    draw::DrawState& d = draw::state();
    d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
    for (int i = 0; i < n; ++i) {
        d.trackp[i].lon = i * schritt;
        d.trackp[i].time = 1000 + i;
    }
    d.trackp[0].trk_start = 1;
    d.trackp_max = n - 1;
}

TEST_F(PunktTexteTest, SpeedAndPaceFromTheEvaluation) {
    platform::locale().decimal = '.';
    app::AppState& a = app::state();
    art(8);
    gerade(4, 12.33);
    EXPECT_EQ(draw::zusatztext(3, false), "12.3 ");
    art(9);
    EXPECT_EQ(draw::zusatztext(3, false), "12.3  km/h");
    gerade(4, 26.0);
    EXPECT_EQ(draw::zusatztext(3, false), "26  km/h");

    a.einheit_speed = 3;
    a.einheit_speed_text = "min/km";
    gerade(4, 60.0 / 5.5);
    EXPECT_EQ(draw::zusatztext(3, false), "05:30  min/km");

    // The window reaches back to the track's start: no text.
    EXPECT_EQ(draw::zusatztext(1, false), "");
}

} // namespace
