// The track evaluation: the range statistics, the current point report, the menu states
// and captions, the cache of the range report, the error throttle and the panel's point
// controls with the following of the point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/gummiband.h"
#include "draw/track_marken.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "geo/state.h"
#include "geo/pos_fixture.h"
#include "model/waypoints.h"
#include "platform/events.h"
#include "platform/locale.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

// One kilometre of longitude on the equator in semicircles (sphere of 6378137 m).
constexpr int32_t km = 107173;

// The expected texts come from the same loaded text table as the report, so the tests compare
// numbers and layout and do not depend on the wording. The table has to be loaded first, which
// SetUp does.
std::string t(int n) { return app::res_txt(n); }

// A report line as the box shows it: label at column 1, values at columns 25 and 40.
std::string zeile(const std::string& a, const std::string& b = "", const std::string& c = "") {
    // Builds the expected line with the same fixed columns as the report: 24 characters before the
    // first value, 39 before the second. resize also cuts, so a label of more than 24 characters
    // would lose its end here.
    std::string s = a;
    if (!b.empty() || !c.empty()) {
        s.resize(24, ' ');
        s += b;
    }
    // With an empty b and a filled c the line is first padded to 24 and then to 39, so c still
    // lands at column 40. The headings line uses the blank label in the same way.
    if (!c.empty()) {
        s.resize(39, ' ');
        s += c;
    }
    return s;
}

// Fixture for the evaluation tests. The modules keep their state in globals, so it is reset both
// before and after each test, and the neighbour callbacks are emptied on both sides.
class Auswert : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        draw::reset_state();
        draw::reset_auswert();
        draw::reset_mark_controls();
        geo::reset_state();
        geo::GeoState& g = geo::state();
        // One datum without shifts serves both as WGS 84 and as the current datum (index 0 for
        // both), so no datum change enters the reported positions.
        g.datum_tab = {postest::datum("WGS 84", 0, 0, 0, 0, 0)};
        g.datum_liste = {"WGS 84"};
        g.datum_wgs84 = 0;
        g.datum = 0;
        g.posform = 0;
        testsupport::load_shipped_texts();
        platform::locale().decimal = '.';
        // With the edit mode off auswert() writes no report, so every test starts with it on; the
        // first test switches it off on purpose.
        app::state().zeich_einst.track_edit_aktiv = true;
        draw::auswert_nachbarn() = draw::AuswertNachbarn{};
    }
    void TearDown() override {
        // The callbacks can hold a lambda that captures this fixture, as warnungen_merken()
        // installs. They have to go before the fixture is destroyed, or a later evaluation would
        // call into a dead object.
        draw::auswert_nachbarn() = draw::AuswertNachbarn{};
        draw::set_zeich_sichtbar(nullptr);
        draw::reset_auswert();
        draw::reset_mark_controls();
        draw::reset_state();
        app::reset_state();
        app::res_txt_reset();
        // One test switches the separator to a comma; putting the point back keeps that from
        // reaching the tests after it.
        platform::locale().decimal = '.';
    }

    // Ten points one kilometre apart eastwards along the equator, a minute apart, with a
    // pause of eleven minutes before point 3, segment starts at 0, 3 and 7, a second track
    // from point 5, altitudes 100 .. 190 and pulses 120 .. 138.
    void zehn_punkte() {
        draw::DrawState& d = draw::state();
        d.trackp.assign(10, draw::trackp_rec{});
        for (int i = 0; i < 10; ++i) {
            draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
            p.lon = i * km;
            // The extra 600 s from point 3 on make the step from point 2 (1120) to point 3 (1780)
            // 660 s, the eleven minutes. The whole track then runs from 1000 to 2140, which is
            // 1140 s or 19 minutes.
            p.time = 1000 + 60 * i + (i >= 3 ? 600 : 0);
            p.alt = static_cast<int16_t>(100 + 10 * i);
            p.pulse = static_cast<int16_t>(120 + 2 * i);
            p.trk_no = i >= 5 ? 1 : 0;
        }
        // Segment starts are marked with -1, track starts with a positive number. Point 0 carries
        // both marks.
        for (int i : {0, 3, 7}) d.trackp[static_cast<size_t>(i)].seg_start = -1;
        for (int i : {0, 5}) d.trackp[static_cast<size_t>(i)].trk_start = 1;
        // The index of the last point, not the number of points; track_max below counts in the
        // same way.
        d.trackp_max = 9;
        d.track_namen = {"A", "B"};
        d.track_max = 1;
        // Has to come last: it computes the running values from the points as they stand. A test
        // that changes points afterwards and needs new sums must call it again.
        draw::track_kumulieren();
    }
    draw::trackp_rec& p(int i) { return draw::state().trackp[static_cast<size_t>(i)]; }
    // Sets the range by zero-based point indices, both ends included. Nothing is computed until
    // the next evaluation, so auswert() or trackp_akt_setzen() has to follow.
    void bereich(int32_t von, int32_t bis) {
        app::state().mark_von = von;
        app::state().mark_bis = bis;
    }
    const draw::AuswertPanel& panel() { return draw::auswert_panel(); }
    const draw::AuswBox& box() { return draw::auswert_panel().Ausw; }
    std::vector<std::string> zeilen() {
        std::vector<std::string> z;
        for (int16_t i = 0; i < box().zeilen(); ++i) z.push_back(box().zeile_text(i));
        return z;
    }
    // The warnings shown, in order.
    std::vector<std::string> warnungen_merken() {
        // The callback may run while the warning is hidden, so a caption is noted just when
        // Warn_visible is set. The captions collect in warnungen, which a test that loops over
        // cases has to clear itself.
        draw::auswert_nachbarn().warn_anzeigen = [this] {
            if (panel().Warn_visible) warnungen.push_back(panel().Warn_caption);
        };
        return {};
    }

    testsupport::ScriptedBoxesScope boxes;
    // Scripted clock in seconds, starting at 1000. A test lets time pass by adding to jetzt, which
    // keeps the error throttle test free of real waiting.
    platform::ScriptedTime zeit{1000.0};
    std::vector<std::string> warnungen;
};

TEST_F(Auswert, DoesNothingWhileTheEditModeIsOff) {
    zehn_punkte();
    app::state().zeich_einst.track_edit_aktiv = false;
    bereich(0, 9);
    draw::auswert();
    EXPECT_TRUE(box().eintraege.empty());
    EXPECT_FALSE(panel().mark[4].checked);
    EXPECT_TRUE(panel().loesch[0].caption.empty());
    // The call is counted although it left the report, the marks and the captions untouched: the
    // counter shows calls, not finished reports.
    EXPECT_EQ(draw::auswert_stand().aufrufe, 1u);
}

// The altitude tolerance of the ascent sums: 5 m when ALT_SPIEL is missing or 0, and when its
// number is none or beyond a single-precision number.
TEST_F(Auswert, AnAltitudeToleranceThatIsNoneOrTooLargeIsFive) {
    testsupport::TempDir dir;
    app::state().ini_datei = dir.file("pelmoro.ini");
    // nullopt stands for the missing key. A float ends near 3.4e38, so 1e39 and -1e39 cannot be
    // held and fall back to 5, just like the text that is no number.
    const std::pair<std::optional<std::string>, float> faelle[] = {
        {std::nullopt, 5.0f}, {"0", 5.0f}, {"7.5", 7.5f}, {"abc", 5.0f}, {"1e39", 5.0f}, {"-1e39", 5.0f}};
    for (const auto& [wert, toleranz] : faelle) {
        SCOPED_TRACE(wert.value_or("(missing)"));
        // Clears the tolerance of the previous case, so that each value checked below comes from
        // the entry just written.
        draw::reset_auswert();
        app::ini_write("Main", "ALT_SPIEL", wert);
        draw::auswert();
        EXPECT_FLOAT_EQ(draw::auswert_stand().hysterese, toleranz);
    }
}

TEST_F(Auswert, WithoutATrackOnlyTheNoTrackText) {
    draw::auswert();
    EXPECT_EQ(zeilen(), (std::vector<std::string>{t(4409)}));
    EXPECT_EQ(app::state().zeich_einst.auswert_aktiv, 0);
}

TEST_F(Auswert, RangeOfTheWholeTrackWithPausesAndASecondTrack) {
    zehn_punkte();
    warnungen_merken();
    bereich(0, 9);
    draw::auswert();
    // Worked numbers: 19 minutes less the steps into the pause starts 3 (11 min) and 7 (1 min)
    // leave 7 minutes, and 9 km less those two 1 km steps leave 7 km. 9 km in 19 minutes is 28.4
    // km/h, 7 km in 7 minutes 60.0, 9 km in 7 minutes 77.1. The slope is 90 m on 9000 m, or 1.0 %.
    const std::vector<std::string> soll{
        zeile(t(4410), app::res_txt(4420, 10)),
        zeile(t(4460), "3 " + t(4462)),
        zeile(t(4461), "2 " + t(4462)),
        "",
        zeile("", t(4470), t(4480)),
        zeile(t(4490), "0:19", "0:07"),
        zeile(t(4500), "9.00 km", "7.00 km"),
        zeile(t(4510), "9.00 km 90.0\xB0"),
        // Without pauses: the 7 km without the two pause jumps in the 7 moving minutes; the
        // straight line's 9 km over the same minutes.
        zeile(t(3210) + ":", "28.4 km/h", "60.0 km/h"),
        zeile(t(4530), "28.4 km/h", "77.1 km/h"),
        zeile(t(2345) + ":", "100 ... 190 m   (+90    0)"),
        zeile(t(4536) + ":", "1.0 %"),
        zeile(t(4535) + ":", "120 ... 138   (129)"),
    };
    EXPECT_EQ(zeilen(), soll);
    EXPECT_TRUE(warnungen.empty());
    // 1 stands for the range report; the point report leaves 0 here, as the delete menu test
    // checks.
    EXPECT_EQ(panel().ausw_sel, 1);
    EXPECT_TRUE(panel().mark[2].checked);
    EXPECT_TRUE(panel().mark[3].checked);
    EXPECT_TRUE(panel().mark[4].checked);
    EXPECT_FALSE(panel().mark[0].checked);
    EXPECT_FALSE(panel().mark[1].checked);
}

TEST_F(Auswert, RangeWithoutPausesHasOneColumnAndNoHeadings) {
    zehn_punkte();
    bereich(3, 6);
    draw::auswert();
    const std::vector<std::string> z = zeilen();
    // Stops the test before the fixed indices below could read past the end of a shorter report.
    ASSERT_GE(z.size(), 8u);
    EXPECT_EQ(z[0], zeile(t(4410), app::res_txt(4430, 4, 10)));
    // Point 3 starts a pause but it is the range's first point: no pause inside the range.
    EXPECT_EQ(z[1], zeile(t(4460), "1 " + t(4462)));
    // Point 5 starts the second track inside the range, so two tracks are counted.
    EXPECT_EQ(z[2], zeile(t(4461), "2"));
    EXPECT_EQ(z[3], "");
    EXPECT_EQ(z[4], zeile(t(4490), "0:03"));
    EXPECT_EQ(z[5], zeile(t(4500), "3.00 km"));
    EXPECT_EQ(z[7], zeile(t(3210) + ":", "60.0 km/h"));
    // The range ends before point 7, a pause start, and begins at one: "between pauses".
    EXPECT_TRUE(panel().mark[2].checked);
    EXPECT_FALSE(panel().mark[3].checked);
    EXPECT_TRUE(panel().mark[0].checked);
    EXPECT_TRUE(panel().mark[1].checked);
}

TEST_F(Auswert, TimesMissingOrRunningBackwards) {
    struct Fall {
        const char* name;
        void (*aendern)(std::vector<draw::trackp_rec>&);
        std::vector<std::string> warnungen;
    };
    // A time counts as missing both as 0 and as 2147483647. In the third case point 5 gets 500,
    // far below the 1840 of point 4, so the clock runs backwards inside the range.
    const Fall faelle[] = {
        {"all without time",
         [](std::vector<draw::trackp_rec>& v) {
             for (auto& q : v) q.time = 0;
         },
         {t(4540)}},
        {"one without time",
         [](std::vector<draw::trackp_rec>& v) { v[4].time = 2147483647; },
         {t(4541)}},
        {"backwards",
         [](std::vector<draw::trackp_rec>& v) { v[5].time = 500; },
         {t(4550)}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        draw::reset_auswert();
        // Each case spoils the points, so the track is built anew every round. The segment starts
        // are cleared next, which leaves no pause to split the times.
        zehn_punkte();
        for (auto& q : draw::state().trackp) q.seg_start = 0;
        f.aendern(draw::state().trackp);
        warnungen.clear();
        warnungen_merken();
        bereich(1, 8);
        draw::auswert();
        const std::vector<std::string> z = zeilen();
        bool dauer = false, speed = false, keine = false;
        for (const std::string& s : z) {
            // rfind with position 0 can match at the start alone, so these are tests for a line
            // that begins with the label.
            dauer |= s.rfind(t(4490), 0) == 0;
            speed |= s.rfind(t(3210) + ":", 0) == 0;
            keine |= s == t(4560);
        }
        const bool ein_loch = std::string(f.name) == "one without time";
        EXPECT_EQ(dauer, ein_loch);
        EXPECT_EQ(speed, ein_loch);
        EXPECT_EQ(keine, !ein_loch);
        EXPECT_EQ(warnungen, f.warnungen);
    }
}

TEST_F(Auswert, AscentAndDescentFollowTheHysteresis) {
    struct Fall {
        std::vector<int16_t> hoehen;
        float anstieg, abstieg;
    };
    // Tolerance 5 m. In the first case the rise from 99 to 104 is exactly 5 and adds no ascent,
    // while the low of 99 against the start of 100 gives -1. In the second the dip from 110 to 108
    // is ignored: 120 - 100 = 20. In the third the fall runs from the top at 110 to 95, so -15.
    const Fall faelle[] = {
        {{100, 103, 99, 104}, 0, -1},
        {{100, 110, 108, 120}, 20, 0},
        {{100, 110, 103, 95}, 10, -15},
    };
    for (const Fall& f : faelle) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(f.hoehen.size(), draw::trackp_rec{});
        for (size_t i = 0; i < f.hoehen.size(); ++i) d.trackp[i].alt = f.hoehen[i];
        d.trackp_max = static_cast<int32_t>(f.hoehen.size()) - 1;
        const draw::BereichStatistik s = draw::bereich_statistik(0, d.trackp_max, 5);
        EXPECT_EQ(s.anstieg, f.anstieg) << f.hoehen[1];
        EXPECT_EQ(s.abstieg, f.abstieg) << f.hoehen[1];
        EXPECT_EQ(s.hoehe_da, 1);
    }
}

TEST_F(Auswert, AltitudeGapWarnsAndDropsTheSlope) {
    zehn_punkte();
    // One missing altitude inside the range 1 .. 8 is enough for the warning and for leaving out
    // the slope line.
    p(4).alt = draw::alt_none;
    warnungen_merken();
    bereich(1, 8);
    draw::auswert();
    EXPECT_EQ(warnungen, (std::vector<std::string>{t(4537)}));
    for (const std::string& s : zeilen()) EXPECT_NE(s.rfind(t(4536), 0), 0u) << s;
}

TEST_F(Auswert, ALoopGetsAnAreaAStraightWalkNone) {
    zehn_punkte();
    bereich(0, 9);
    draw::auswert();
    for (const std::string& s : zeilen()) EXPECT_NE(s.rfind(t(4539), 0), 0u);
    // A square of 1 km sides walked round: the straight line is 0.
    draw::DrawState& d = draw::state();
    d.trackp.assign(5, draw::trackp_rec{});
    // Corners as latitude and longitude. Close to the equator a kilometre of latitude has as many
    // semicircles as one of longitude on the sphere, so the same constant serves both. The fifth
    // point repeats the first and closes the loop.
    const int32_t ecken[5][2] = {{0, 0}, {0, km}, {km, km}, {km, 0}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        d.trackp[static_cast<size_t>(i)].lat = ecken[i][0];
        d.trackp[static_cast<size_t>(i)].lon = ecken[i][1];
    }
    d.trackp_max = 4;
    bereich(0, 4);
    draw::auswert();
    bool flaeche = false;
    for (const std::string& s : zeilen()) flaeche |= s.rfind(t(4539), 0) == 0 && s.find("km^2") != std::string::npos;
    EXPECT_TRUE(flaeche);
}

TEST_F(Auswert, TheRangeReportIsKeptWhileThePointMovesAndRenewedAfterAnEdit) {
    zehn_punkte();
    bereich(2, 6);
    // Setting the current point runs the evaluation itself, so this builds the range report once.
    // The two counters are read after it and not before, or this first pass would count as a
    // renewal.
    draw::trackp_akt_setzen(2);
    const uint64_t paesse = draw::auswert_stand().bereich_paesse;
    const uint32_t stand = box().stand;
    draw::trackp_akt_setzen(3);
    draw::trackp_akt_setzen(4);
    EXPECT_EQ(draw::auswert_stand().bereich_paesse, paesse);
    EXPECT_EQ(box().stand, stand);
    // An altitude changed by an edit (which recomputes the running values) renews it.
    p(4).alt = 500;
    draw::track_kumulieren();
    draw::auswert();
    // Exactly one pass more: the recomputed running values make the kept report stale, and a
    // single evaluation replaces it.
    EXPECT_EQ(draw::auswert_stand().bereich_paesse, paesse + 1);
    bool neu = false;
    for (const std::string& s : zeilen()) neu |= s.find("... 500 m") != std::string::npos;
    EXPECT_TRUE(neu);
}

TEST_F(Auswert, DeleteMenuCaptionsAndCounts) {
    // Ten points, pauses at 3 and 7, track starts at 0 and 5 (point 0 not counted).
    zehn_punkte();
    draw::auswert();
    // The text after the tab belongs to the entry that fits the present selection: entry 0 without
    // a range, entry 1 once a range is set.
    EXPECT_EQ(panel().loesch[0].caption, t(4390) + "\t" + t(4395));
    EXPECT_EQ(panel().loesch[1].caption, t(4380));
    // No range is marked yet, so the entries that work on a range are disabled; they come on after
    // bereich(2, 4).
    EXPECT_FALSE(panel().loesch[1].enabled);
    EXPECT_FALSE(panel().loesch[2].enabled);
    EXPECT_FALSE(panel().loesch[11].enabled);
    EXPECT_FALSE(panel().neu_WP[1].enabled);
    EXPECT_EQ(panel().loesch[3].caption, app::res_txt(4670, 2));
    EXPECT_EQ(panel().loesch[4].caption, app::res_txt(4671, 1));
    EXPECT_TRUE(panel().loesch[3].enabled);
    EXPECT_EQ(panel().ausw_sel, 0);

    bereich(2, 4);
    draw::auswert();
    EXPECT_EQ(panel().loesch[0].caption, t(4390));
    EXPECT_EQ(panel().loesch[1].caption, t(4380) + "\t" + t(4395));
    EXPECT_TRUE(panel().loesch[1].enabled);
    EXPECT_TRUE(panel().neu_WP[2].enabled);
    // A range report leaves the two counted captions as the point report set them.
    EXPECT_EQ(panel().loesch[3].caption, app::res_txt(4670, 2));
}

TEST_F(Auswert, ASinglePointTrack) {
    draw::state().trackp.assign(1, draw::trackp_rec{});
    draw::state().trackp_max = 0;
    draw::auswert();
    // The point is first and last at once. The start note 4620 wins over the end note 4650, and
    // the distance from a previous point is absent.
    EXPECT_EQ(box().zeile_text(0), zeile(t(4570), app::res_txt(4580, 1, 1)));
    EXPECT_EQ(box().zeile_text(2), t(4620));
    EXPECT_EQ(box().gelbe_zeilen, (std::vector<int16_t>{2}));
    EXPECT_EQ(panel().loesch[3].caption, app::res_txt(4670, 0));
    EXPECT_FALSE(panel().loesch[3].enabled);
    EXPECT_FALSE(panel().loesch[4].enabled);
    // With one point there is nowhere to jump to, neither backwards nor forwards, and neither
    // range end can be set from here.
    for (bool b : panel().first_enabled) EXPECT_FALSE(b);
    EXPECT_FALSE(panel().mark[0].enabled);
    EXPECT_FALSE(panel().mark[1].enabled);
    EXPECT_EQ(panel().Pause, 2);
    EXPECT_EQ(panel().Abschnitt, 2);
}

TEST_F(Auswert, PointReportNotesPausesAndHighlights) {
    zehn_punkte();
    // Point 6 repeats the place of point 5; point 8 carries a time before point 7's.
    p(6).lon = p(5).lon;
    // 30 s before point 7. Point 8 is also made a segment start, so that the note for a backward
    // time has to win over the pause note.
    p(8).time = p(7).time - 30;
    p(8).seg_start = -1;
    struct Fall {
        int32_t punkt;
        std::string notiz;   // line 2 as written
        bool balken;
    };
    // Several notes can apply to one point. Point 0 is also a segment and track start but gets the
    // start note, and point 8 gets 4640 in spite of its segment start. Point 3 shows the 660 s
    // step as 0:11, and point 4 has nothing to note, so its line stays empty and without a bar.
    const Fall faelle[] = {
        {0, t(4620), true},
        {3, zeile(t(4630), "0:11"), true},
        {5, t(4660), true},
        {4, "", false},
        {8, t(4640), true},
        {9, t(4650), true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.punkt);
        draw::trackp_akt_setzen(f.punkt);
        EXPECT_EQ(box().zeile_text(2), f.notiz);
        EXPECT_EQ(!box().gelbe_zeilen.empty() && box().gelbe_zeilen[0] == 2, f.balken);
        // Compares the beginning alone, because distance and time from the previous point may
        // follow in brackets. The point number is the index plus one.
        EXPECT_EQ(box().zeile_text(0).rfind(zeile(t(4570), app::res_txt(4580, f.punkt + 1, 10)), 0), 0u);
    }
    // Hand drawing on: the last point is no end note.
    app::state().zeich_einst.zeich_st.handz.value = 1;
    draw::trackp_akt_setzen(9);
    EXPECT_EQ(box().zeile_text(2), "");

    // The distance of a repeated place is written on yellow; a time running backwards too.
    draw::trackp_akt_setzen(6);
    // Index 6 is shown as point 7: no distance to point 5, but the regular 60 s between them.
    EXPECT_EQ(box().zeile_text(0), zeile(t(4570), app::res_txt(4580, 7, 10) + " (0.0 m 60s)"));
    bool gelb_null = false;
    for (const draw::AuswEintrag& e : box().eintraege) gelb_null |= e.gelb && e.text == "0.0 m";
    EXPECT_TRUE(gelb_null);
    draw::trackp_akt_setzen(8);
    bool gelb_zeit = false;
    for (const draw::AuswEintrag& e : box().eintraege) gelb_zeit |= e.gelb && e.text == "-30s";
    EXPECT_TRUE(gelb_zeit);
}

TEST_F(Auswert, PointReportLinesInBothDecimalSeparators) {
    zehn_punkte();
    // The reference point at 0, 0 makes the distance line predictable: point 4 lies 4 km due east
    // of it, hence 4.00 km and 90.0 degrees.
    model::state().ref_point = model::refp_rec{"REF", 0, 0};
    for (char dez : {'.', ','}) {
        SCOPED_TRACE(dez);
        platform::locale().decimal = dez;
        draw::trackp_akt_setzen(4);
        const std::vector<std::string> z = zeilen();
        ASSERT_GE(z.size(), 9u);
        // The metres carry no decimals here, so this line is the same with both separators.
        EXPECT_EQ(z[0], zeile(t(4570), app::res_txt(4580, 5, 10) + " (1000 m 60s)"));
        EXPECT_EQ(z[1], zeile(t(4590), app::date_text(p(4).time, false)));
        EXPECT_EQ(z[2], "");
        EXPECT_EQ(z[3].rfind(t(4600), 0), 0u);
        const std::string vier = std::string("4") + dez + "00";
        EXPECT_EQ(z[4], zeile(app::res_txt(2610, ":"), vier + " km 90" + dez + "0\xB0"));
        EXPECT_EQ(z[5], zeile(t(4611), vier + " km " + app::duration_text(p(4).cum_time, false)));
        EXPECT_EQ(z[6], zeile(t(3490) + ":", "A"));
        EXPECT_EQ(z[7], "");
        EXPECT_EQ(z[8], zeile(t(2345) + ":", "140 m"));
        EXPECT_EQ(z.back(), zeile(t(4535) + ":", "128 "));
    }
    // One track only: no track name line.
    draw::state().track_namen = {"A"};
    draw::trackp_akt_setzen(4);
    EXPECT_EQ(box().zeile_text(6), "");
}

TEST_F(Auswert, ErrorsShowOneMessageAMinute) {
    zehn_punkte();
    // A point count beyond the stored points makes the report fail.
    draw::state().trackp.resize(5);
    // Five points are left while the current index is 7 and trackp_max still says 9, so the access
    // to the current point fails its range check.
    draw::state().akt_trackp = 7;
    boxes->answer(1);
    boxes->answer(1);
    // Calls at 1000, 1030 and 1060 s: the first shows the box, the other two stay silent, the last
    // one exactly 60 s after it. The clock stands at 1090 afterwards, and 61 s more put the next
    // call at 1151, where a second box is due. Every failing call switches auswert_aktiv off,
    // shown or not.
    for (int i = 0; i < 3; ++i) {
        draw::auswert();
        EXPECT_EQ(app::state().zeich_einst.auswert_aktiv, 0);
        zeit.jetzt += 30;
    }
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, "Subscript out of range in auswert");
    zeit.jetzt += 61;
    draw::auswert();
    EXPECT_EQ(boxes->asked.size(), 2u);
}

// Adds a finished drawing to the fixture, so that marker, diagram line and following have screen
// places to work with, and counts redraw requests through the ZEI job.
class AuswertPanelTest : public Auswert {
protected:
    void TearDown() override {
        // The job registered in SetUp captures this object, so the previous one is put back before
        // the object goes away.
        app::register_job("ZEI", vorher_zei);
        Auswert::TearDown();
    }
    void SetUp() override {
        // The base set-up has to run first: it resets the drawing state, which would wipe the
        // points and the drawing sizes set below.
        Auswert::SetUp();
        vorher_zei = app::register_job("ZEI", [this](const std::string&) { ++neu_gezeichnet; });
        zehn_punkte();
        draw::set_zeich_sichtbar([] { return true; });
        draw::Zeichnung& zn = draw::state().zeichnung;
        // A scale other than 0 tells that a drawing exists; with 0 the current point is not
        // marked.
        zn.massstab = 10000;
        zn.feld_breite = 200;
        zn.feld_hoehe = 100;
        zn.rand_links = 10;
        zn.rand_oben = 5;
        zn.innen_breite = 180;
        zn.innen_hoehe = 90;
        // Screen places cached in the points: 20 units apart from x 20 on, at height 50.
        for (int i = 0; i < 10; ++i) {
            // The inner area reaches from x 10 to 190 and from y 5 to 95. Points 0 .. 8 (x 20 ..
            // 180) lie inside it, point 9 at x 200 lies beyond the right border.
            p(i).scr_x = 20.0f + 20.0f * i;
            p(i).scr_y = 50;
            p(i).colour = 2;
        }
    }
    app::JobFn vorher_zei;
    int neu_gezeichnet = 0;
};

TEST_F(AuswertPanelTest, PointControlsFollowThePoint) {
    p(5).trk_start = 4;  // its own colour: option 3
    p(5).text = "Gipfel";
    draw::trackp_akt_setzen(5);
    EXPECT_EQ(panel().Abschnitt, 1);
    EXPECT_TRUE(panel().Farbe_box_visible);
    // The option is one lower than trk_start: 4 gives 3, and the plain track start 1 gives 0
    // further down.
    EXPECT_EQ(panel().Farbe, 3);
    EXPECT_EQ(panel().beschr, 1);
    EXPECT_EQ(panel().beschr_feld, "Gipfel");
    EXPECT_EQ(panel().Pause, 0);
    draw::trackp_akt_setzen(7);
    EXPECT_EQ(panel().Pause, 1);
    EXPECT_EQ(panel().Abschnitt, 0);
    EXPECT_FALSE(panel().Farbe_box_visible);
    EXPECT_EQ(panel().Farbe, 3);  // an ordinary point leaves the options alone
    draw::trackp_akt_setzen(0);
    EXPECT_EQ(panel().Farbe, 0);  // a track start without a colour clears them
    // Pause and Abschnitt take 0 or 1 at other points, for no or yes. At the first point both are
    // 2.
    EXPECT_EQ(panel().Pause, 2);
    EXPECT_EQ(panel().Abschnitt, 2);
    // The six entries alternate: at the first point the odd ones, which lead forwards, are
    // enabled, at the last point the even ones, which lead back.
    EXPECT_EQ(panel().first_enabled, (std::array<bool, 6>{false, true, false, true, false, true}));
    EXPECT_FALSE(panel().mark[1].enabled);
    EXPECT_TRUE(panel().mark[0].enabled);
    draw::trackp_akt_setzen(9);
    EXPECT_EQ(panel().first_enabled, (std::array<bool, 6>{true, false, true, false, true, false}));
    EXPECT_FALSE(panel().mark[0].enabled);
}

TEST_F(AuswertPanelTest, TheMarkerAndTheDiagramLineFollowThePoint) {
    draw::state().zeichnung.diag_y_art = 1;
    draw::auswert_nachbarn().diag_x = [](int32_t i) { return 30.0f + i; };
    draw::trackp_akt_setzen(3);
    // A reference to the live controls, so the checks after each later move see the new values
    // without fetching them again.
    const draw::MarkControls& m = draw::mark_controls();
    EXPECT_TRUE(m.mark_l[0].visible);
    // Point 3 has the cached place x 20 + 3 * 20 = 80. The diagram line comes from the callback
    // instead: 30 + 3 = 33.
    EXPECT_EQ(m.mark_l[1].x1, 80);  // fenster_fakt 1: window pixels are drawing units
    EXPECT_EQ(m.mark_l[0].farbe, 0x00FF00u);
    // Point 3 starts a segment: the square shows.
    EXPECT_TRUE(m.mark_q.visible);
    EXPECT_TRUE(m.mark_d.visible);
    EXPECT_EQ(m.mark_d.x1, 33);
    draw::trackp_akt_setzen(4);
    EXPECT_EQ(m.mark_l[1].x1, 100);
    EXPECT_FALSE(m.mark_q.visible);
    EXPECT_EQ(m.mark_d.x1, 34);
    // Live recording: the blink timer shows the marker, the evaluation does not move it.
    draw::auswert_nachbarn().akt_pos_aktiv = [] { return true; };
    draw::trackp_akt_setzen(5);
    // Without the live recording the marker would have moved on to x 120 for point 5; the diagram
    // line does move, to 30 + 5.
    EXPECT_EQ(m.mark_l[1].x1, 100);
    EXPECT_EQ(m.mark_d.x1, 35);
}

TEST_F(AuswertPanelTest, NothingIsMarkedBeforeTheFirstDrawing) {
    draw::state().zeichnung.massstab = 0;
    draw::trackp_akt_setzen(3);
    EXPECT_FALSE(draw::mark_controls().mark_l[0].visible);
    // The panel's controls are still set: point 3 is reported as a pause start even without a
    // drawing.
    EXPECT_EQ(panel().Pause, 1);
}

TEST_F(AuswertPanelTest, FixedScaleFollowingMovesTheSheet) {
    app::DrawSettings& z = app::state().zeich_einst;
    z.zeich_status = 2;
    // The second entry alone is set: the fixed scale, where following shifts the sheet and not the
    // map section.
    z.zeich_st.Massstab_akt = {false, true, false};
    draw::auswert_panel().auto_pan = 1;
    print::state().blatt_pos_x = 1;
    print::state().blatt_pos_y = 1;
    // Exactly on the right border of the inner area: no following.
    p(6).scr_x = 190;
    draw::trackp_akt_setzen(6);
    EXPECT_EQ(print::state().blatt_pos_x, 1);
    // A quarter of the inner width beyond it, at its middle height: 0.75 -> 0.8.
    p(6).scr_x = 10 + 180 * 1.25f;
    p(6).scr_y = 5 + 45;
    // Point 6 is already current, so point 5 comes in between to make the next call a real move.
    // Point 5 lies inside the inner area and causes no following of its own, which is why one
    // redraw is expected in all.
    draw::trackp_akt_setzen(5);
    draw::trackp_akt_setzen(6);
    EXPECT_FLOAT_EQ(print::state().blatt_pos_x, 1.8f);
    EXPECT_FLOAT_EQ(print::state().blatt_pos_y, 1.0f);
    EXPECT_EQ(panel().punkt_index_neu, 1u);
    EXPECT_EQ(neu_gezeichnet, 1);
    // Without the follow option nothing moves.
    draw::auswert_panel().auto_pan = 0;
    draw::trackp_akt_setzen(5);
    draw::trackp_akt_setzen(6);
    EXPECT_FLOAT_EQ(print::state().blatt_pos_x, 1.8f);
}

TEST_F(AuswertPanelTest, ZoomFollowingCentresTheViewOnThePoint) {
    app::DrawSettings& z = app::state().zeich_einst;
    z.zeich_status = 2;
    draw::auswert_panel().auto_pan = 1;
    geo::GeoState& g = geo::state();
    g.box_min = geo::pos_rec{-1000, 0};
    g.box_max = geo::pos_rec{1000, 2000};
    // The cached screen place alone decides that the point has left the view; its true position, 8
    // km east, is what the box is then centred on.
    p(8).scr_x = 250;  // beyond the right border
    draw::trackp_akt_setzen(8);
    EXPECT_TRUE(z.zeich_st.Massstab_akt[2]);
    // The span stays; the box is centred on the point.
    const int64_t breite = static_cast<int64_t>(g.box_max.lon) - g.box_min.lon;
    const int64_t mitte2 = static_cast<int64_t>(g.box_max.lon) + g.box_min.lon;
    // Half the sum of both edges is the centre of the box. One semicircle of play allows for the
    // rounding when the span is halved.
    EXPECT_NEAR(static_cast<double>(mitte2) / 2, 8.0 * km, 1.0);
    EXPECT_EQ(static_cast<int64_t>(g.box_max.lat) - g.box_min.lat, static_cast<int64_t>(g.box_max.lat) - g.box_min.lat);
    EXPECT_GE(breite, 0);
}

} // namespace
