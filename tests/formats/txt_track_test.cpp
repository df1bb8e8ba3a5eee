// The track side of the own text table: the header and heading lines, round trips in several
// position formats, separators and time forms, a text holding the separator, and the
// reader's refusals and format question.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/track_fixture.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "support/comma_locale.h"

namespace {

using formatstest::TrackTest;

// Degrees become semicircles by the factor 2^31 / 180, rounded to the nearest: 47.5 gives
// 566697074. The argument has to stay below +180, which would give 2^31, one more than int32_t
// holds.
int32_t semi(double g) { return static_cast<int32_t>(std::lround(g * 2147483648.0 / 180.0)); }

class TxtTrackTest : public TrackTest {
protected:
    // Trenn 0 is the tab, 1 the semicolon and 2 the comma, as the texts expected by the round trip
    // test show. Both settings are narrowed to the 16 bits of the selfil fields.
    static void optionen(int trenn, int zeitf) {
        app::state().selfil.Trenn = static_cast<int16_t>(trenn);
        app::state().selfil.Zeitf = static_cast<int16_t>(zeitf);
    }
    // Each point brings its own edge case: a text with both other separators, a missing altitude
    // and pulse, a time of 0 with a tab in the text and an altitude below zero, and a late point
    // without a pulse.
    static void beispiel() {
        track_setzen({
            punkt(semi(47.5), semi(8.25), 1083456000, "Start; here, now", 420, 88),
            punkt(semi(47.5012), semi(8.2533), 1083456060, "", draw::alt_none, draw::pulse_none),
            punkt(semi(47.5101), semi(8.2601), 0, "tab\there", -12, 140),
            punkt(semi(47.52), semi(8.27), 1083459600, "", 800, draw::pulse_none),
        });
        // The start flags are set after track_setzen, on the points it has stored. Point 2 starts
        // a segment, point 3 a track and a segment. Point 0 gets no flag here, yet its line is
        // expected to show 3 like that of point 3.
        draw::DrawState& d = draw::state();
        d.trackp[2].seg_start = -1;
        d.trackp[3].trk_start = 1;
        d.trackp[3].seg_start = -1;
    }
};

TEST_F(TxtTrackTest, HeaderHeadingsAndPointLines) {
    beispiel();
    optionen(0, 0);
    geo::state().posform = 0;
    ASSERT_TRUE(schreiben(dir.file("t.txt"), "", "PELmoro"));
    const std::vector<std::string> z = zeilen(dir.read("t.txt"));
    // One header line, one heading line and four points. It is an ASSERT because the checks below
    // index up to z[5].
    ASSERT_EQ(z.size(), 6u);
    const geo::GeoState& g = geo::state();
    EXPECT_EQ(z[0], "Track " + g.posform_liste[0] + " " + g.datum_liste[static_cast<size_t>(g.datum)]);
    // The two position headings have a fixed width of 12: substr cuts a longer text and the resize
    // below pads a shorter one with blanks.
    std::string h1 = app::res_txt(940).substr(0, 12), h2 = app::res_txt(930).substr(0, 12);
    h1.resize(12, ' ');
    h2.resize(12, ' ');
    EXPECT_EQ(z[1], h1 + "\t" + h2 + "\tTime    \t Flag\tDescr.\tAlt\tPulse\t    km\t   hh:mm\t  km/h");
    // Flags, texts (the separator inside a text becomes a blank), altitude and pulse.
    auto feld = [](const std::string& l, int n) {
        // Fields count from 0, so n = 2 skips two tabs and lands on the time. The line must hold
        // at least n tabs, because npos + 1 wraps to 0 and would restart at the front. In the last
        // field the second find gives npos and substr takes the rest.
        size_t p = 0;
        for (int k = 0; k < n; ++k) p = l.find('\t', p) + 1;
        return l.substr(p, l.find('\t', p) - p);
    };
    EXPECT_EQ(feld(z[2], 2), "1083456000");
    // The flag column adds 1 for a segment start and 2 for a track start, so both together give 3.
    EXPECT_EQ(feld(z[2], 3), " 3 ");
    EXPECT_EQ(feld(z[2], 4), "Start; here, now");
    EXPECT_EQ(feld(z[2], 5), "420");
    EXPECT_EQ(feld(z[2], 6), "88");
    EXPECT_EQ(feld(z[3], 3), " 0 ");
    // A missing altitude is written as an empty field, not as the value of alt_none.
    EXPECT_EQ(feld(z[3], 5), "");
    EXPECT_EQ(feld(z[4], 3), " 1 ");
    EXPECT_EQ(feld(z[4], 4), "tab here");
    EXPECT_EQ(feld(z[5], 3), " 3 ");
    EXPECT_EQ(z[5].substr(0, 1), "N");
}

TEST_F(TxtTrackTest, TheSpeedColumnCarriesTheSpeedOverTheAveragingWindow) {
    // Four points on the equator a minute apart, 200 m each: 12 km/h.
    const int32_t schritt = static_cast<int32_t>(std::lround(200.0 / (6378137.0 * M_PI / 2147483648.0)));
    // The step comes to 21435 semicircles, at about 9.33 mm each on the equator.
    track_setzen({
        punkt(0, 0, 1083456000, "", 100, draw::pulse_none),
        punkt(0, schritt, 1083456060, "", 100, draw::pulse_none),
        punkt(0, 2 * schritt, 1083456120, "", 100, draw::pulse_none),
        punkt(0, 3 * schritt, 1083456180, "", 100, draw::pulse_none),
    });
    optionen(0, 0);
    geo::state().posform = 0;
    ASSERT_TRUE(schreiben(dir.file("t.txt"), "", "PELmoro"));
    const std::vector<std::string> z = zeilen(dir.read("t.txt"));
    ASSERT_EQ(z.size(), 6u);
    // The speed is the last column, so everything after the last tab is the number. The tolerance
    // of 0.05 leaves room for the rounded step and the printed digits.
    const std::string letzte = z[5].substr(z[5].rfind('\t') + 1);
    EXPECT_NEAR(testsupport::c_strtod(letzte.c_str()), 12.0, 0.05) << z[5];
}

TEST_F(TxtTrackTest, RoundTripsInEveryFormSeparatorAndTimeForm) {
    struct Case { int16_t posform; int trenn, zeitf; int32_t toleranz; };
    // Degree formats, UTM and the Swiss grid; tolerances in semicircles of what 12
    // characters of each format hold.
    const Case faelle[] = {{0, 0, 0, 120}, {1, 1, 1, 120}, {2, 2, 0, 150}, {3, 0, 1, 150}, {3, 2, 0, 150}};
    for (const Case& c : faelle) {
        SCOPED_TRACE(std::to_string(c.posform) + " " + std::to_string(c.trenn) + " " + std::to_string(c.zeitf));
        formats::form1_posform_setzen(c.posform);
        // Format and datum are read back after the setter has run, so the later comparison uses
        // the state the writer really saw.
        const int16_t f = geo::state().posform, d = geo::state().datum;
        beispiel();
        optionen(c.trenn, c.zeitf);
        // A copy is needed because reset_state below drops the track.
        const std::vector<draw::trackp_rec> vorher = draw::state().trackp;
        ASSERT_TRUE(schreiben(dir.file("r.txt"), "", "PELmoro"));
        draw::reset_state();
        // Switching to format 1 before the read means that, for the cases in another format, only
        // the file can bring the old format back.
        formats::form1_posform_setzen(1);
        lesen(dir.file("r.txt"), "PELmoro");
        EXPECT_TRUE(meldungen().empty());
        EXPECT_EQ(geo::state().posform, f) << "the file's format stays selected";
        EXPECT_EQ(geo::state().datum, d);
        ASSERT_EQ(draw::state().trackp_max, 3);
        for (int i = 0; i < 4; ++i) {
            const draw::trackp_rec& a = vorher[static_cast<size_t>(i)];
            const draw::trackp_rec& b = tp(i);
            EXPECT_NEAR(b.lat, a.lat, c.toleranz) << i;
            EXPECT_NEAR(b.lon, a.lon, c.toleranz) << i;
            EXPECT_EQ(b.time, a.time) << i;
            EXPECT_EQ(b.seg_start, a.seg_start) << i;
            EXPECT_EQ(b.trk_start, a.trk_start) << i;
            EXPECT_EQ(b.alt, a.alt) << i;
            EXPECT_EQ(b.pulse, a.pulse) << i;
        }
        // One separator becomes one blank, so "; " turns into two blanks in a semicolon file. The
        // other separators stay as they are.
        EXPECT_EQ(tp(0).text, c.trenn == 1 ? "Start  here, now" : c.trenn == 2 ? "Start; here  now" : "Start; here, now");
        EXPECT_EQ(tp(2).text, c.trenn == 0 ? "tab here" : "tab\there");
        boxes->asked.clear();
    }
}

TEST_F(TxtTrackTest, TheReaderRefusesOtherFilesAndAsksForAnUnknownFormat) {
    // A one-point track is loaded first; trackp_max still being 0 at the end shows that none of
    // the three files replaced it.
    track_setzen({punkt(5, 6, 7)});
    lesen(dir.write("w.txt", "Waypoints hddd.ddddd WGS 84\r\nx\r\n"), "PELmoro");
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(app::state().job_datei, dir.file("w.txt")) << "a waypoint file goes to the list";
    EXPECT_EQ(draw::state().trackp_max, 0);

    lesen(dir.write("o.txt", "Other\r\n"), "PELmoro");
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("o.txt") + "\r\n" + app::res_txt(2430)});

    boxes->asked.clear();
    // The answer has to be queued before the read, because the question comes while lesen runs.
    // Cancelling it ends in message 2440.
    boxes->answer(platform::vbCancel);
    lesen(dir.write("u.txt", "Track no such format\r\n"), "PELmoro");
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("u.txt") + "\r\n" + app::res_txt(2440)});
    EXPECT_EQ(draw::state().trackp_max, 0);
}

TEST_F(TxtTrackTest, ACutOrDamagedFileNeverCrashes) {
    fragen_erlaubt();
    beispiel();
    optionen(0, 0);
    ASSERT_TRUE(schreiben(dir.file("g.txt"), "", "PELmoro"));
    const std::string ganz = dir.read("g.txt");
    // Lengths grow in steps of 3 from the empty file, so cuts fall inside the header, the headings
    // and the point lines.
    for (size_t n = 0; n < ganz.size(); n += 3) {
        draw::reset_state();
        lesen(dir.write("cut.txt", ganz.substr(0, n)), "PELmoro");
        // trackp_max is the last valid index, -1 for an empty track, so the vector must always be
        // one longer, even after a read that broke off.
        EXPECT_EQ(draw::state().trackp.size(), static_cast<size_t>(draw::state().trackp_max + 1)) << n;
    }
    // The real header line is kept so that the reader gets past its first check and meets the junk
    // as point lines.
    std::string muell = ganz.substr(0, ganz.find("\r\n") + 2);
    // As 37 is odd, the bytes run through all 256 values before they repeat, zeros, tabs and line
    // ends included, and they are the same on each run.
    for (int i = 0; i < 500; ++i) muell += static_cast<char>((i * 37 + 11) & 0xFF);
    draw::reset_state();
    lesen(dir.write("junk.txt", muell), "PELmoro");
    EXPECT_EQ(draw::state().trackp.size(), static_cast<size_t>(draw::state().trackp_max + 1));
}

} // namespace
