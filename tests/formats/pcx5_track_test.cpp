// PCX5 track files: the writer against a golden file in each coordinate system, segment
// header blocks and marked ranges, the version line, the datum question both ways; the
// reader on the writer's files, on segments broken by other records, on the datum line, on
// files without a known coordinate system (question 2460 both ways), on damaged lines and
// damaged input. GPSBabel 1.8 does not know the format, so there is no interop test.
#include <gtest/gtest.h>

#include "app/ini.h"
#include "app/restxt.h"
#include "formats/jobs.h"
#include "formats/track_exchange_fixture.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "support/comma_locale.h"

namespace {

using formatstest::TrackExchangeTest;
using modeltest::semi;

// Passed to each schreiben and lesen call below, so that both directions use the same format.
constexpr const char* kKey = "PCX5";
// This heading closes the file header and is written again, after a blank line, in front of a
// segment that starts later.
constexpr const char* kSpalten = "H  LATITUDE    LONGITUDE    DATE      TIME     ALT ;track\r\n";

// The writer tests compare whole files with kopf plus the expected point lines, the reader tests
// look at the points in draw::state(). The fixture's meldungen() gives the messages shown, and an
// empty result means that the run went through without a question.
class Pcx5TrackTest : public TrackExchangeTest {
protected:
    // The position entry of the file dialog: 0 signed, 1 lettered degrees, 2 DM, 3 DMS.
    static void posform(int16_t p) { app::state().selfil.posform = p; }
    // Builds the header the writer is expected to produce, up to and including the column heading,
    // so point lines can be appended directly. WGS 84 comes with its row of parameters, while
    // another datum is passed as its bare name. 2.08 is the version written when the ini file has
    // no entry for it.
    static std::string kopf(const char* system, const std::string& datum =
                                                    "WGS 84               100 +0.000000e+00 +0.000000e+00 "
                                                    "+0.000000e+00 +0.000000e+00 +0.000000e+00") {
        return std::string("H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.08  Created by PELmoro  301 \r\n\r\n"
                           "H  R DATUM                IDX DA            DF            DX            DY            DZ\r\n"
                           "M  G ") +
               datum + "\r\n\r\nH  COORDINATE SYSTEM\r\nU  LAT LON " + system + "\r\n\r\n" + kSpalten;
    }
};

TEST_F(Pcx5TrackTest, GoldenFileInDegreesAndMinutes) {
    beispiel_track();
    posform(2);
    // A display format different from the file's shows whether the writer puts the setting back.
    geo::state().posform = 4;
    ASSERT_TRUE(schreiben(dir.file("out.trk"), "", kKey));
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(dir.read("out.trk"), testdatei("pcx5/three_dm.trk"));
    EXPECT_EQ(geo::state().posform, 4);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2490, " 3"));
}

// The second point carries the largest int32_t as its time. Counted in seconds from 31 December
// 1989, 2147483647 is 24855 days and 11647 seconds, which is 18 January 2058, 03:14:07, written
// with the year 58. Its missing altitude becomes -9999 followed by a blank, whereas a real
// altitude such as 512 ends the line at once.
TEST_F(Pcx5TrackTest, PointLinesOfEachCoordinateSystem) {
    track_setzen({punkt(semi(47.12345), semi(8.12345), sek(1998, 1, 2, 16, 40, 5), "", 512),
                  punkt(semi(47 + 12 / 60.0 + 33.4 / 3600), semi(8 + 30 / 60.0 + 15.2 / 3600), 2147483647)});
    struct Fall {
        int16_t p;
        const char* system;
        const char* zeilen;
    } faelle[] = {
        {0, "DEG", "T  +47.1234500 +008.1234500 02-JAN-98 16:40:05 512\r\n"
                   "T  +47.2092800 +008.5042200 18-JAN-58 03:14:07 -9999 \r\n"},
        {1, "DEG", "T  N47.1234500 E008.1234500 02-JAN-98 16:40:05 512\r\n"
                   "T  N47.2092800 E008.5042200 18-JAN-58 03:14:07 -9999 \r\n"},
        {2, "DM", "T  N4707.40700 E00807.40700 02-JAN-98 16:40:05 512\r\n"
                  "T  N4712.55700 E00830.25300 18-JAN-58 03:14:07 -9999 \r\n"},
        {3, "DMS", "T  N470724.400 E0080724.400 02-JAN-98 16:40:05 512\r\n"
                   "T  N471233.400 E0083015.200 18-JAN-58 03:14:07 -9999 \r\n"},
    };
    // The track stays the same through the rounds and just the position entry changes, so the
    // date, time and altitude columns have to be equal in the four results.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.p);
        draw::state().trackp[1].alt = draw::alt_none;
        posform(f.p);
        ASSERT_TRUE(schreiben(dir.file("p.trk"), "", kKey));
        EXPECT_EQ(dir.read("p.trk"), kopf(f.system) + f.zeilen);
    }
}

TEST_F(Pcx5TrackTest, MarkedRangesAndTheVersionLine) {
    beispiel_track();
    // The ini file lies in the test's own folder, so the entry written next reaches no other
    // settings.
    app::state().ini_datei = dir.file("pelmoro.ini");
    // The blanks around the value are deliberate: the header has to show 3.00 without them.
    app::ini_write("Main", "pcx5", "  3.00 ");
    posform(2);
    app::state().mark_von = 2; // a range that begins at a segment start gets the header twice
    app::state().mark_bis = 2;
    ASSERT_TRUE(schreiben(dir.file("m.trk"), "B", kKey));
    std::string k = kopf("DM");
    k.replace(k.find("2.08"), 4, "3.00");
    // Index 2 is the third point, which starts a segment. The segment block, a blank line and the
    // column heading, therefore follows the file header although no point stands before it.
    EXPECT_EQ(dir.read("m.trk"), k + "\r\n" + kSpalten + "T  N0730.00000 E00015.00000 02-JAN-98 16:40:05 -12\r\n");

    // With an empty entry the header falls back to version 2.08, as the plain kopf shows.
    app::ini_write("Main", "pcx5", "");
    app::state().mark_von = 2; // an empty range writes the header alone
    app::state().mark_bis = 1;
    ASSERT_TRUE(schreiben(dir.file("e.trk"), "B", kKey));
    EXPECT_EQ(dir.read("e.trk"), kopf("DM"));
}

// Writes the example track in the four position shapes and reads it back. The track is rebuilt in
// each round and the drawing state reset before reading, so the points compared can come from the
// file alone.
TEST_F(Pcx5TrackTest, ReadsTheWritersFilesBack) {
    beispiel_track();
    draw::state().trackp[0].time = sek(2005, 7, 14, 8, 30, 5);
    for (int16_t p : {0, 1, 2, 3}) {
        SCOPED_TRACE(p);
        beispiel_track();
        posform(p);
        ASSERT_TRUE(schreiben(dir.file("r.trk"), "", kKey));
        draw::reset_state();
        geo::state().posform = 4;
        lesen(dir.file("r.trk"), kKey);
        EXPECT_TRUE(meldungen().empty());
        // trackp_max is the index of the last point, so three points give 2, and the vector has to
        // be exactly one longer.
        ASSERT_EQ(draw::state().trackp_max, 2);
        EXPECT_EQ(draw::state().trackp.size(), 3u);
        const double lat[] = {47.5, -47.5, 7.5}, lon[] = {8.25, -8.25, 0.25};
        const int32_t zeit[] = {sek(2005, 7, 14, 8, 30, 5), 0, sek(1998, 1, 2, 16, 40, 5)};
        // A seg_start of -1 marks the first point of a segment and 0 a point that continues it.
        // trk_start is 1 at the first point of the track, so the second segment does not begin a
        // new track.
        const int16_t alt[] = {400, draw::alt_none, -12}, seg[] = {-1, 0, -1}, trk[] = {1, 0, 0};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(tp(i).lat, semi(lat[i]), 300);
            EXPECT_NEAR(tp(i).lon, semi(lon[i]), 300);
            EXPECT_EQ(tp(i).time, zeit[i]);
            EXPECT_EQ(tp(i).alt, alt[i]);
            EXPECT_EQ(tp(i).seg_start, seg[i]);
            EXPECT_EQ(tp(i).trk_start, trk[i]);
            EXPECT_EQ(tp(i).text, "");
        }
        EXPECT_EQ(geo::state().posform, 4) << "the main window's format is put back";
    }
}

// What ends a segment is an H line, a blank line or a W record. The M and U lines do not: the
// point at 16:40:07 follows such a pair and still continues the segment, as its 0 in seg shows.
TEST_F(Pcx5TrackTest, SegmentsEndAtEveryOtherRecord) {
    // Sets a locale with a decimal comma. A reader that followed the locale would stop at the
    // point in 10.5.
    PELMORO_COMMA_LOCALE(komma); // the altitudes have a decimal point whatever the locale
    const std::string datei = "U  LAT LON DM\r\n"
                              "T  N4712.34500 E00830.12300 02-JAN-98 16:40:05 -9999\r\n"
                              "T  N4712.34500 E00830.12300 02-JAN-98 16:40:06 10.5\r\n"
                              "M  G WGS 84\r\nU  LAT LON DM\r\n"
                              "T  N4712.34500 E00830.12300 02-JAN-98 16:40:07 11.5\r\n"
                              "H  LATITUDE\r\n"
                              "T  N4712.34500 E00830.12300 02-JAN-98 16:40:08 +520.5\r\n"
                              "\r\n"
                              "T  S4712.34500 W00830.12300 02-JAN-98 16:40:09 0 more\r\n"
                              "W  MILL   N4712.34500 E00830.12300 02-JAN-98 16:40:05 -9999 x\r\n"
                              "T  N4712.34500 E00830.12300 31-DEC-89 00:00:00 0\r\n";
    lesen(dir.write("s.trk", datei), kKey);
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 5);
    // In order: first point, next point, after M and U, after H, after the blank line, after the W
    // record.
    const int16_t seg[] = {-1, 0, 0, -1, -1, -1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tp(i).seg_start, seg[i]) << i;
    EXPECT_NEAR(tp(0).lat, semi(47 + 12.345 / 60), 300);
    EXPECT_NEAR(tp(0).lon, semi(8 + 30.123 / 60), 300);
    EXPECT_EQ(tp(0).time, sek(1998, 1, 2, 16, 40, 5));
    EXPECT_EQ(tp(0).alt, draw::alt_none);
    // A half goes to the even neighbour: 10.5 gives 10, 11.5 gives 12 and +520.5 gives 520. The
    // plus sign is accepted.
    EXPECT_EQ(tp(1).alt, 10) << "halves to the even number";
    EXPECT_EQ(tp(2).alt, 12);
    EXPECT_EQ(tp(3).alt, 520);
    EXPECT_NEAR(tp(4).lat, semi(-(47 + 12.345 / 60)), 300);
    EXPECT_NEAR(tp(4).lon, semi(-(8 + 30.123 / 60)), 300);
    // 31 December 1989 at midnight is the zero of the time count, so this date reads as 0, the
    // value that also stands for no time.
    EXPECT_EQ(tp(5).time, 0);
}

// A trackp_max of -1 means an empty track. The file has no U line either, yet no question about
// the coordinate system comes up.
TEST_F(Pcx5TrackTest, WaypointRecordsAloneAddNothing) {
    lesen(dir.write("w.trk", "H  IDNT\r\nW  MILL   N47.1234500 E008.1234500 02-JAN-98 16:40:05 -9999 x\r\n"), kKey);
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(draw::state().trackp_max, -1);
}

TEST_F(Pcx5TrackTest, UnknownCoordinateSystemAsksBothWays) {
    // UTM is not among the systems the reader takes from a U line, and with no M line the datum
    // has to come from the main window too.
    const std::string datei = "U  LAT LON UTM\r\nT  N4712.34500 E00830.12300 02-JAN-98 16:40:05 -9999\r\n";
    const int16_t ed50 = datum_index("European 1950");
    for (int antwort : {platform::vbCancel, platform::vbOK}) {
        SCOPED_TRACE(antwort);
        draw::reset_state();
        boxes->asked.clear();
        geo::state().posform = 4; // a grid: OK reads in degrees and minutes
        geo::state().datum = ed50;
        boxes->answer(antwort);
        const std::string pfad = dir.write("u.trk", datei);
        lesen(pfad, kKey);
        ASSERT_EQ(meldungen().size(), 1u);
        EXPECT_EQ(meldungen()[0], pfad + "\r\n" + app::res_txt(2460));
        // The second button of OK and Cancel is the default, so Enter alone reads nothing.
        EXPECT_EQ(boxes->asked[0].flags,
                  platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2);
        if (antwort == platform::vbCancel) {
            EXPECT_EQ(draw::state().trackp_max, -1);
        } else {
            ASSERT_EQ(draw::state().trackp_max, 0);
            // Read on the main window's European 1950: some 100 m off the WGS 84 place.
            EXPECT_NEAR(tp(0).lat, semi(47 + 12.345 / 60), 20000);
            EXPECT_GT(std::abs(tp(0).lat - semi(47 + 12.345 / 60)), 3000);
        }
        // Both settings have to survive either answer, including the reading in degrees and
        // minutes that replaces the grid for a while.
        EXPECT_EQ(geo::state().posform, 4);
        EXPECT_EQ(geo::state().datum, ed50);
    }
}

// Yes converts the export to WGS 84, No keeps the main window's European 1950. The two differ in
// the M line and in the numbers of the points.
TEST_F(Pcx5TrackTest, DatumBothWays) {
    const int16_t ed50 = datum_index("European 1950");
    for (int antwort : {platform::vbYes, platform::vbNo}) {
        SCOPED_TRACE(antwort);
        beispiel_track();
        posform(1);
        std::string t;
        // A fatal failure inside the helper would just leave the helper. The macro ends the test
        // here, before an unfilled text is compared.
        ASSERT_NO_FATAL_FAILURE(datum_export_schreiben(antwort, "d.trk", kKey, ed50, t));
        const bool wgs = antwort == platform::vbYes;
        // rfind with position 0 tests whether the text starts with this header.
        EXPECT_EQ(t.rfind(kopf("DEG", wgs ? "WGS 84               100 +0.000000e+00 +0.000000e+00 +0.000000e+00 "
                                             "+0.000000e+00 +0.000000e+00"
                                           : "European 1950"),
                          0),
                  0u)
            << t;
        // 47.5 and 8.25 are the WGS 84 values, so they appear unchanged after Yes and must not
        // appear after No.
        EXPECT_EQ(t.find("T  N47.5000000 E008.2500000") != std::string::npos, wgs) << t;
        EXPECT_EQ(geo::state().datum, ed50);

        // The M line's datum is found again: the positions return on any main window datum.
        auf_wgs84_zurueck_lesen("d.trk", kKey, 300);
    }
}

// The name asked about is Moon 2000 without the letter G in front of it, which belongs to the M
// record and not to the datum.
TEST_F(Pcx5TrackTest, UnknownDatumOfTheFileBothWays) {
    const int16_t ed50 = datum_index("European 1950");
    const std::string datei = "M  G Moon 2000\r\nU  LAT LON DEG\r\nT  N47.5000000 E008.2500000 02-JAN-98 16:40:05 0\r\n";
    for (int antwort : {platform::vbYes, platform::vbNo}) {
        SCOPED_TRACE(antwort);
        ASSERT_NO_FATAL_FAILURE(datum_frage_lesen(antwort, dir.write("m.trk", datei), kKey, "Moon 2000", ed50));
    }
}

TEST_F(Pcx5TrackTest, ABadAltitudeEndsTheReading) {
    const int16_t ed50 = datum_index("European 1950");
    // 40000 and -40000 are numbers but do not fit an int16_t, which ends at 32767 and -32768. The
    // others are missing or no plain decimal number: a word, a decimal comma, two signs, a
    // hexadecimal prefix.
    for (const char* alt : {"", "high", "40000", "-40000", "12,5", "+-5", "0x10"}) {
        SCOPED_TRACE(alt);
        draw::reset_state();
        boxes->asked.clear();
        geo::state().posform = 4;
        geo::state().datum = ed50;
        lesen(dir.write("a.trk", std::string("M  G WGS 84\r\nU  LAT LON DEG\r\n"
                                             "T  N47.5000000 E008.2500000 02-JAN-98 16:40:05 0\r\n"
                                             "T  N47.6000000 E008.2500000 02-JAN-98 16:40:06 ") +
                                     alt + "\r\n"),
              kKey);
        ASSERT_EQ(meldungen().size(), 1u);
        // The message names the reading routine in which the error ended up. A bad altitude thus
        // stops the whole reading with one message and does not skip the line.
        EXPECT_NE(meldungen()[0].find(" in D_T_Lesen_click"), std::string::npos) << meldungen()[0];
        EXPECT_EQ(draw::state().trackp_max, 0) << "the point before stays";
        EXPECT_EQ(draw::state().trackp.size(), 1u);
        // Leaving through the error has to restore the display format and datum as a normal end
        // does. Otherwise the main window would stay on the file's degrees and WGS 84.
        EXPECT_EQ(geo::state().posform, 4);
        EXPECT_EQ(geo::state().datum, ed50);
    }
}

TEST_F(Pcx5TrackTest, DamagedInputNeverCrashes) {
    // Damaged lines can bring up messages that no answer was prepared for. The empty handler lets
    // them pass, as this test is not about their text.
    boxes->on_unexpected = [](const std::string&) {};
    // The added lines aim at the field parsing: coordinates of a single letter, a record letter
    // alone, then minutes, month, time and altitude out of range.
    beschaedigt_lesen_t(testdatei("pcx5/three_dm.trk") + "T  N E\r\nT\r\nT  N4799.9 E99999.9 99-XYZ-99 99:99:99 1e9\r\n",
                        11, "U  LAT LON DMS\r\nT ", kKey);
}

// 05 and 98 return as 2005 and 1998 in the round trip above, but the 58 of 2058 does not come back
// as 2058. The time is lost and becomes 0, while the point itself is kept.
TEST_F(Pcx5TrackTest, TheLastTimeValueReadsBackAsNoTime) {
    track_setzen({punkt(semi(47.5), semi(8.25), 2147483647)});
    posform(1);
    ASSERT_TRUE(schreiben(dir.file("t.trk"), "", kKey));
    EXPECT_NE(dir.read("t.trk").find("T  N47.5000000 E008.2500000 18-JAN-58 03:14:07 -9999 \r\n"), std::string::npos);
    draw::reset_state();
    lesen(dir.file("t.trk"), kKey);
    ASSERT_EQ(draw::state().trackp_max, 0);
    EXPECT_EQ(tp(0).time, 0) << "the two-digit year 58 is no year of a time value";
}

} // namespace
