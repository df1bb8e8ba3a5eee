// OziExplorer track files: the writer against a golden file and the datum question both ways,
// the reader on the writer's file and on the lines of other writers (name lines, segments,
// the empty line that ends the points, day numbers, datums), its refusals and run-time
// errors, damaged input, and GPSBabel's ozi format in both directions.
#include <gtest/gtest.h>

#include "app/restxt.h"
#include "formats/track_exchange_fixture.h"
#include "geo/state.h"
#include "gpsbabel_fixture.h"
#include "platform/boxes.h"
#include "support/language_texts.h"

namespace {

using formatstest::TrackExchangeTest;
using modeltest::semi;

// Handed to the shared helpers as the format to write or read. Unlike in the waypoint tests, the
// format is an argument here and not a setting in the state.
constexpr const char* kKey = "OziExplorer";

// Adds nothing to the base: GoogleTest takes the class name as the suite name, which keeps these
// tests apart from other suites on the same base. SetUp runs once per test, not per case, so tests
// that loop over cases have to renew the track and the message list themselves.
class OziTrackTest : public TrackExchangeTest {};

TEST_F(OziTrackTest, GoldenFile) {
    beispiel_track();
    // The comma is also the file's field separator. The next test reads the golden file back and
    // gets only Walk, the part before the comma.
    app::state().zeich_einst.zeich_st.track_titel = "Walk, day 2";
    geo::state().posform = 3; // UTM in the main window: the file is in degrees all the same
    ASSERT_TRUE(schreiben(dir.file("out.plt"), "", kKey));
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(dir.read("out.plt"), testdatei("ozi/three.plt"));
    EXPECT_EQ(geo::state().posform, 3);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2490, " 3"));
}

TEST_F(OziTrackTest, ReadsTheWritersFileBack) {
    geo::state().posform = 3;
    lesen(dir.write("in.plt", testdatei("ozi/three.plt")), kKey);
    EXPECT_TRUE(meldungen().empty());
    // trackp_max is the index of the last point, -1 for none, so three points give 2. The vector's
    // size is checked beside it because the two must agree.
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(draw::state().trackp.size(), 3u);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "Walk");
    struct Erwartet {
        double lat, lon;
        int32_t time;
        // A set seg is -1 and a set trk is 1; both are 0 otherwise. The first point starts a
        // segment and a track.
        int16_t alt, seg, trk;
    } e[] = {
        {47.5, 8.25, sek(2005, 7, 14, 8, 30, 5), 400, -1, 1}, // 1312 ft are 399.9 m
        {-47.5, -8.25, 0, draw::alt_none, 0, 0},               // day number 32873 is no time
        {7.5, 0.25, sek(1998, 1, 2, 16, 40, 5), -12, -1, 0},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tp(i).lat, semi(e[i].lat), 300);
        EXPECT_NEAR(tp(i).lon, semi(e[i].lon), 300);
        EXPECT_EQ(tp(i).time, e[i].time);
        EXPECT_EQ(tp(i).alt, e[i].alt);
        EXPECT_EQ(tp(i).seg_start, e[i].seg);
        EXPECT_EQ(tp(i).trk_start, e[i].trk);
        EXPECT_EQ(tp(i).text, "");
        // A point line has no column for the pulse, so the field must hold the value for none and
        // not a plain 0 or a leftover.
        EXPECT_EQ(tp(i).pulse, draw::pulse_none);
    }
    EXPECT_EQ(geo::state().posform, 3) << "the main window's format is put back";
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " 3"));
}

// Six header lines: the fifth has the track's name as its fourth field, the sixth a point count.
// Some tests replace WGS 84 by another datum name, so that text must stay in the header exactly as
// it is.
constexpr const char* kKopf =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
    "0,2,255,Other,1,0,0,255\r\n 5\r\n";

// Six point lines give five points: the one after the line of three blanks is not read, so blanks
// alone count as an empty line.
TEST_F(OziTrackTest, LinesOfOtherWriters) {
    // OziExplorer's own lines carry date and time texts in fields 6 and 7; a name line gives
    // the next point its text and a track start; code 1 starts a segment; the empty line ends
    // the points; lines end in CR alone.
    const std::string datei = std::string(kKopf) +
                              "  47.000000,   8.000000,0,  1000.0,38547.5,14-Jul-05, 12:00:00\r\n"
                              " - 47.100000,   8.100000,0, -777,0,,\r" // as this program wrote the south
                              "  47.200000,   8.200000,1, -777,,\r\n"
                              "0,0,3,Day 2 \r\n"
                              "  47.300000,   8.300000,0, -777,82580\r\n"
                              "  47.400000,   8.400000,7, -777,-5\r\n"
                              "   \r\n"
                              "  48.000000,   9.000000,0, -777,0\r\n";
    lesen(dir.write("o.plt", datei), kKey);
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 4);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "Other");
    // Codes 1 and 7 both start a segment. The first point starts one although its code is 0, while
    // the point after the name line gets a track start but no segment start.
    const int16_t seg[] = {-1, 0, -1, 0, -1};
    const int16_t trk[] = {1, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Latitudes rise by 0.1 from 47, except at point 1, whose minus sign is split from the
        // digits by a blank and must still count.
        EXPECT_NEAR(tp(i).lat, semi(i == 1 ? -47.1 : 47 + 0.1 * i), 300);
        EXPECT_EQ(tp(i).seg_start, seg[i]);
        EXPECT_EQ(tp(i).trk_start, trk[i]);
    }
    // Day 38547 is 5674 days after 32873, the 1989-12-31 from which time counts, and the .5 is
    // noon.
    EXPECT_EQ(tp(0).time, sek(2005, 7, 14, 12, 0, 0));
    // 1000 ft are 304.8 m, rounded to 305.
    EXPECT_EQ(tp(0).alt, 305);
    // These day numbers give time 0 without a message, unlike the ones in the overflow test below,
    // which end the reading.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(tp(i).time, 0) << "day number 0, empty, 82580, negative";
    EXPECT_EQ(tp(3).text, "Day 2");
    EXPECT_EQ(tp(4).text, "");
}

TEST_F(OziTrackTest, RefusesOtherFiles) {
    // The second header has the right words in lower case, so the comparison must respect case.
    for (const char* kopf : {"OziExplorer Waypoint File Version 1.1", "oziexplorer track point file", ""}) {
        SCOPED_TRACE(kopf);
        draw::reset_state();
        boxes->asked.clear();
        const std::string pfad = dir.write("x.plt", std::string(kopf) + "\r\nWGS 84\r\n");
        lesen(pfad, kKey);
        ASSERT_EQ(meldungen().size(), 1u);
        EXPECT_EQ(meldungen()[0], pfad + "\r\n" + app::res_txt(2430));
        // The flags can hold other bits beside the icon, so only the bits of vbCritical are
        // compared.
        EXPECT_EQ(boxes->asked[0].flags & platform::vbCritical, platform::vbCritical);
        EXPECT_EQ(draw::state().trackp_max, -1);
    }
}

// Time is a 32-bit count of seconds from day 32873, altitude a 16-bit number of metres. Day 57729
// gives 24856 x 86400 = 2147558400, above the limit of 2147483647; day 100 gives -2831587200,
// below the lower limit; 200000 ft are 60960 m.
TEST_F(OziTrackTest, ValuesThePointCannotHoldEndTheReading) {
    const int16_t ed50 = datum_index("European 1950");
    struct Fall {
        const char* zeile;
    } faelle[] = {
        {"  47.3,   8.3,0, -777,57729\r\n"},   // after 2058-01-18 03:14:07
        {"  47.3,   8.3,0, -777,100\r\n"},     // before 1921
        {"  47.3,   8.3,0, 200000,38000\r\n"}, // more than 32767 m
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        draw::reset_state();
        boxes->asked.clear();
        geo::state().datum = ed50;
        // The reading ends in an error here, so putting the display format back must not depend on
        // reaching the normal end.
        geo::state().posform = 4;
        // A good point stands before the bad one, which tells a reader that stops there from one
        // that drops the whole track.
        std::string datei = std::string(kKopf) + "  47.1,   8.1,0, -777,38000\r\n" + f.zeile;
        // The file now names the window's own datum, and the overflow is the one message expected.
        datei.replace(datei.find("WGS 84"), 6, "European 1950");
        lesen(dir.write("e.plt", datei), kKey);
        ASSERT_EQ(meldungen().size(), 1u);
        EXPECT_EQ(meldungen()[0], "Overflow in D_T_Lesen_click");
        ASSERT_EQ(draw::state().trackp_max, 0) << "the point before stays, no half point";
        EXPECT_EQ(draw::state().trackp.size(), 1u);
        EXPECT_EQ(geo::state().posform, 4);
        EXPECT_EQ(geo::state().datum, ed50);
    }
}

// Yes writes the file on WGS 84, No on the window's datum. Header and coordinates are checked
// together, since a name that does not fit the numbers would shift the track for the next reader.
TEST_F(OziTrackTest, DatumOfTheExportBothWays) {
    const int16_t ed50 = datum_index("European 1950");
    for (int antwort : {platform::vbYes, platform::vbNo}) {
        SCOPED_TRACE(antwort);
        // Filled anew in each round, because reading the file back replaces the track.
        beispiel_track();
        std::string t;
        // A failed ASSERT inside a helper only leaves the helper. This macro ends the test as
        // well, so t is not examined after a failed write.
        ASSERT_NO_FATAL_FAILURE(datum_export_schreiben(antwort, "d.plt", kKey, ed50, t));
        const bool wgs = antwort == platform::vbYes;
        EXPECT_EQ(t.substr(0, t.find("Altitude")),
                  std::string("OziExplorer Track Point File Version 2.0\r\n") + (wgs ? "WGS 84" : "European 1950") +
                      "\r\n");
        // The untouched WGS 84 numbers must be there after Yes and must be missing after No.
        EXPECT_EQ(t.find("  47.50000, 008.25000,") != std::string::npos, wgs) << t;
        EXPECT_EQ(geo::state().datum, ed50) << "the main window keeps its datum";

        // Read back on the datum the file names: the positions return.
        auf_wgs84_zurueck_lesen("d.plt", kKey, 3000);
    }
}

TEST_F(OziTrackTest, UnknownDatumOfTheFileBothWays) {
    const int16_t ed50 = datum_index("European 1950");
    std::string datei = std::string(kKopf) + "  47.5,   8.25,0, -777,0\r\n";
    // The new name is longer than the 6 characters it replaces; the header has lines, not fixed
    // columns, so nothing else moves out of place.
    datei.replace(datei.find("WGS 84"), 6, "Moon 2000");
    for (int antwort : {platform::vbYes, platform::vbNo}) {
        SCOPED_TRACE(antwort);
        ASSERT_NO_FATAL_FAILURE(datum_frage_lesen(antwort, dir.write("m.plt", datei), kKey, "Moon 2000", ed50));
    }
}

// Even without points the six header lines are written, with nothing between the commas of the
// name and a count of 0.
TEST_F(OziTrackTest, AnEmptyRangeWritesTheHeaderOnly) {
    track_setzen({});
    app::state().zeich_einst.zeich_st.track_titel = "";
    ASSERT_TRUE(schreiben(dir.file("e.plt"), "", kKey));
    EXPECT_EQ(dir.read("e.plt"),
              "OziExplorer Track Point File Version 2.0\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
              "0,2,255,,0\r\n 0 \r\n");
}

// The default title only stands in the title box until the user types one: the track's
// name in line 5 stays empty, in either language; a title of the user's is written.
TEST_F(OziTrackTest, TheDefaultTitleIsNotWrittenAsTheTracksName) {
    testsupport::ShippedTextsFolder texte;
    for (const int16_t sprache : {int16_t{0}, int16_t{1}}) {
        app::state().sprache = sprache;
        struct Fall {
            std::string titel, zeile5;
        };
        // Built inside the loop, after the language is set, because the default title is looked up
        // at this point and differs by language. The second case shows that blanks around the
        // default title do not make it a title of the user's.
        const Fall faelle[] = {
            {app::res_txt(1330), "0,2,255,,0"},
            {" " + app::res_txt(1330) + "  ", "0,2,255,,0"},
            {"Walk", "0,2,255,Walk,0"},
        };
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::to_string(sprache) + " [" + f.titel + "]");
            beispiel_track();
            app::state().zeich_einst.zeich_st.track_titel = f.titel;
            ASSERT_TRUE(schreiben(dir.file("t.plt"), "", kKey));
            const std::string text = dir.read("t.plt");
            size_t a = 0;
            for (int i = 0; i < 4; ++i) a = text.find("\r\n", a) + 2;
            EXPECT_EQ(text.substr(a, text.find("\r\n", a) - a), f.zeile5);
        }
    }
    // The language is global state and would otherwise stay at 1 for tests that run later in the
    // same process.
    app::state().sprache = 0;
}

TEST_F(OziTrackTest, DamagedInputNeverCrashes) {
    // Which messages a damaged file brings up depends on the damage, so unexpected boxes are let
    // pass instead of being reported.
    boxes->on_unexpected = [](const std::string&) {};
    // The appended lines add numbers beyond any coordinate, a line of commas with empty fields,
    // and a line of bare nines.
    beschaedigt_lesen_t(testdatei("ozi/three.plt") + " 1e308,-1e308,3\r\n,,,,,,,,\r\n9,9,9,9,9\r\n", 7,
                        "OziExplorer Track Point File\r\nWGS 84\r\n\r\n\r\n", kKey);
}

TEST_F(OziTrackTest, GpsbabelBothWays) {
    PELMORO_NEEDS_GPSBABEL();
    beispiel_track();
    ASSERT_TRUE(schreiben(dir.file("ours.plt"), "", kKey));
    // The -t makes GPSBabel handle tracks; by default it works on waypoints.
    ASSERT_TRUE(gpsbabeltest::konvertieren("ozi", dir.file("ours.plt"), "unicsv,utc=0", dir.file("ours.csv"), "-t"));
    const std::string csv = dir.read("ours.csv");
    // GPSBabel turns the day number into a time within a second of ours.
    EXPECT_NE(csv.find("1,47.500000,8.250000,399.9,2005/07/14,08:30:0"), std::string::npos) << csv;
    // The point without a time is written with day number 32873, which GPSBabel shows as midnight
    // of 1989-12-31. Its missing altitude stays an empty column.
    EXPECT_NE(csv.find("2,-47.500000,-8.250000,,1989/12/31,00:00:00"), std::string::npos) << csv;
    EXPECT_NE(csv.find("3,7.500000,0.250000,-11.9,1998/01/02,16:40:0"), std::string::npos) << csv;

    // The second point has no elevation, and the third has neither elevation nor time.
    const std::string gpx = dir.write("gen.gpx",
                                      "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>Ride</name><trkseg>"
                                      "<trkpt lat=\"47.123456\" lon=\"8.123456\"><ele>512</ele>"
                                      "<time>2000-06-07T17:37:53Z</time></trkpt>"
                                      "<trkpt lat=\"-33.5\" lon=\"-151.25\"><time>2000-06-07T17:38:00Z</time></trkpt>"
                                      "<trkpt lat=\"10\" lon=\"20\"/></trkseg></trk>\n</gpx>\n");
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", gpx, "ozi", dir.file("theirs.plt")));
    // Our sample track has three points too, so without this reset the count below could pass on
    // the old track.
    draw::reset_state();
    boxes->asked.clear();
    lesen(dir.file("theirs.plt"), kKey);
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 2) << dir.read("theirs.plt");
    EXPECT_NEAR(tp(0).lat, semi(47.123456), 300);
    EXPECT_NEAR(tp(0).lon, semi(8.123456), 300);
    EXPECT_NEAR(tp(0).alt, 512, 1);
    EXPECT_EQ(tp(0).time, sek(2000, 6, 7, 17, 37, 53));
    EXPECT_NEAR(tp(1).lat, semi(-33.5), 300);
    EXPECT_NEAR(tp(1).lon, semi(-151.25), 300);
    EXPECT_EQ(tp(1).time, sek(2000, 6, 7, 17, 38, 0));
    EXPECT_EQ(tp(2).time, 0) << "an empty day number";
    EXPECT_EQ(tp(0).seg_start, -1);
    EXPECT_EQ(tp(1).seg_start, 0);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "Ride");
}

} // namespace
