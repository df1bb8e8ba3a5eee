// The track side of GPX: the writer's lines in both track mappings, appending, the file's
// waypoints kept on a save, an empty range; the reader on files of other programs (GPX 1.0,
// single quotes, self-closing points, zone offsets, a byte-order mark, unknown extensions),
// cut and damaged files, the file taken in pieces that split its markup anywhere, a pipe; long
// saves written in pieces; round trips and GPSBabel reading our files and writing files we read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/gpsbabel_fixture.h"
#include "formats/gpx.h"
#include "formats/gpx_fixture.h"
#include "formats/gpx_tracks.h"
#include "formats/track_fixture.h"
#include "platform/events.h"
#include "support/comma_locale.h"

namespace {

using formatstest::TrackTest;

// Semicircles of a position in degrees, rounded.
int32_t semi(double g) { return static_cast<int32_t>(std::lround(g * 2147483648.0 / 180.0)); }

class GpxTrackTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        // The settings file lies in the test's own folder, so the ini_write calls of the heart
        // rate test stay within it.
        app::state().ini_datei = dir.file("pelmoro.ini");
    }
    // Mapping 1 writes a trk per track with its segments inside. Mapping 0 writes a trk per
    // segment, and on reading it joins the trk elements of a file into one track of several
    // segments. The points of zwei_tracks thus give two trk elements with 1 and three with 0.
    static void modus(int m) { app::state().selfil.GPX_Tracks = static_cast<int16_t>(m); }
    // Two tracks; the first of two segments, with a text, a pulse and a point without time.
    static void zwei_tracks() {
        // The values are latitude, longitude, time, text, altitude and pulse. A time of 0 means
        // none, and 1083456000 is exactly 12540 days, so the first point lies at midnight. The
        // missing values are spread over the points so that each optional line is left out at
        // least once.
        track_setzen({
            punkt(semi(51), semi(10), 1083456000, "Morning", 120, 95),
            punkt(semi(51) + 1000, semi(10) + 1000, 1083456010, "", draw::alt_none, draw::pulse_none),
            punkt(semi(51) + 2000, semi(10) + 2000, 0, "it's <b> & \xE4\x80", -5, 0),
            punkt(semi(-33), semi(-70), 1083459000, "", 2500, draw::pulse_none),
        });
        draw::DrawState& d = draw::state();
        // In seg_start, -1 marks the first point of a segment, and in trk_start, 1 marks the first
        // point of a track. Point 3 carries both, as a new track also begins a new segment. The
        // marks are set after track_setzen, which fills the list they belong to.
        d.trackp[2].seg_start = -1;
        d.trackp[3].seg_start = -1;
        d.trackp[3].trk_start = 1;
    }
    std::string gelesen(const std::string& name) { return dir.read(name); }

    // What a reading after a track of one point leaves: the points (the one before first),
    // the messages and the waypoint file noted.
    struct Ergebnis {
        std::vector<draw::trackp_rec> punkte;
        std::vector<std::string> meldungen;
        std::string wayp_datei_offen;
        bool operator==(const Ergebnis&) const = default;
    };
    // The point placed first tells the outcomes apart: a refused file leaves it alone in the list,
    // a file that is read has its points behind it. Messages and noted path are emptied
    // beforehand, so that what is returned stems from this reading.
    Ergebnis lesen_ergebnis(const std::string& datei) {
        track_setzen({punkt(5, 6, 7, "before")});
        boxes->asked.clear();
        app::state().wayp_datei_offen.clear();
        lesen(datei, "GPS");
        const draw::DrawState& d = draw::state();
        // trackp_max is the index of the last point, not the count, hence the + 1; at -1 the range
        // is empty.
        return {std::vector<draw::trackp_rec>(d.trackp.begin(), d.trackp.begin() + (d.trackp_max + 1)), meldungen(),
                app::state().wayp_datei_offen};
    }
};

// The expected files are put together from shared blocks: the lines of a point are the same in
// both mappings, and the difference lies in where trk and trkseg open and close and in which names
// are written.
TEST_F(GpxTrackTest, TheWriterWritesTheLinesOfEachMapping) {
    zwei_tracks();
    modus(1);
    ASSERT_TRUE(schreiben(dir.file("a.gpx"), "", "GPS"));
    const std::string kopf =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n"
        "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
        "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\" creator=\"Pelmoro 301\" "
        "version=\"1.1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
        "\r\n";
    // A point's text goes out twice, as cmt and as desc, and the text of a trk element's first
    // point is its name as well.
    const std::string p0 =
        "      <trkpt lat=\"51.000000\" lon=\"10.000000\">\r\n"
        "        <ele>120</ele>\r\n"
        "        <time>2024-05-01T00:00:00Z</time>\r\n"
        "        <cmt>Morning</cmt>\r\n"
        "        <desc>Morning</desc>\r\n"
        "        <extensions>\r\n"
        "          <gpxtpx:TrackPointExtension>\r\n"
        "            <gpxtpx:hr>95</gpxtpx:hr>\r\n"
        "          </gpxtpx:TrackPointExtension>\r\n"
        "        </extensions>\r\n"
        "      </trkpt>\r\n";
    // 1000 semicircles are 1000 * 180 / 2^31 = 0.0000838 degrees, which six decimals show as
    // 0.000084. Without altitude, text and pulse the point keeps its time line alone.
    const std::string p1 =
        "      <trkpt lat=\"51.000084\" lon=\"10.000084\">\r\n"
        "        <time>2024-05-01T00:00:10Z</time>\r\n"
        "      </trkpt>\r\n";
    // Time 0 drops the time line, but a pulse of 0 is written, because pulse_none and not 0 stands
    // for a missing pulse. The bytes E4 and 80 are a-umlaut and the euro sign in Windows-1252 and
    // become two and three bytes of UTF-8.
    const std::string p2 =
        "      <trkpt lat=\"51.000168\" lon=\"10.000168\">\r\n"
        "        <ele>-5</ele>\r\n"
        "        <cmt>it's &lt;b&gt; &amp; \xC3\xA4\xE2\x82\xAC</cmt>\r\n"
        "        <desc>it's &lt;b&gt; &amp; \xC3\xA4\xE2\x82\xAC</desc>\r\n"
        "        <extensions>\r\n"
        "          <gpxtpx:TrackPointExtension>\r\n"
        "            <gpxtpx:hr>0</gpxtpx:hr>\r\n"
        "          </gpxtpx:TrackPointExtension>\r\n"
        "        </extensions>\r\n"
        "      </trkpt>\r\n";
    // This point is 3000 seconds later than the first, hence 00:50:00.
    const std::string p3 =
        "      <trkpt lat=\"-33.000000\" lon=\"-70.000000\">\r\n"
        "        <ele>2500</ele>\r\n"
        "        <time>2024-05-01T00:50:00Z</time>\r\n"
        "      </trkpt>\r\n";
    const std::string ende = "    </trkseg>\r\n  </trk>\r\n</gpx>\r\n";
    // The second segment's first point has a text, yet no name appears for it here, since a trkseg
    // carries none. The last track has no name line because its first point has no text.
    EXPECT_EQ(gelesen("a.gpx"), kopf + "  <trk>\r\n    <name>Morning</name>\r\n    <trkseg>\r\n" + p0 + p1 +
                                    "    </trkseg>\r\n    <trkseg>\r\n" + p2 +
                                    "    </trkseg>\r\n  </trk>\r\n  <trk>\r\n    <trkseg>\r\n" + p3 + ende);
    EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("a.gpx")));

    modus(0);
    ASSERT_TRUE(schreiben(dir.file("b.gpx"), "", "GPS"));
    // With mapping 0 the second segment is a trk of its own, so its first point's text now shows
    // up as a name.
    EXPECT_EQ(gelesen("b.gpx"), kopf + "  <trk>\r\n    <name>Morning</name>\r\n    <trkseg>\r\n" + p0 + p1 +
                                    "    </trkseg>\r\n  </trk>\r\n  <trk>\r\n    <name>it's &lt;b&gt; &amp; "
                                    "\xC3\xA4\xE2\x82\xAC</name>\r\n    <trkseg>\r\n" + p2 +
                                    "    </trkseg>\r\n  </trk>\r\n  <trk>\r\n    <trkseg>\r\n" + p3 + ende);
    // A finished save leaves the tracks marked as unchanged.
    EXPECT_TRUE(model::save_state().track_geaendert == false);
}

TEST_F(GpxTrackTest, RoundTripsKeepTracksSegmentsAndFields) {
    for (int m : {1, 0}) {
        SCOPED_TRACE(m);
        zwei_tracks();
        // A copy, because reset_state empties the list before the file is read back.
        const std::vector<draw::trackp_rec> vorher = draw::state().trackp;
        modus(m);
        ASSERT_TRUE(schreiben(dir.file("r.gpx"), "", "GPS"));
        draw::reset_state();
        lesen(dir.file("r.gpx"), "GPS");
        EXPECT_TRUE(meldungen().empty());
        // This has to stop the test on a mismatch, as tp(i) below relies on four points being
        // there.
        ASSERT_EQ(draw::state().trackp_max, 3);
        for (int i = 0; i < 4; ++i) {
            const draw::trackp_rec& a = vorher[static_cast<size_t>(i)];
            const draw::trackp_rec& b = tp(i);
            // Rounding to six decimals is off by at most 0.0000005 degrees. One semicircle is
            // about 0.0000000838 degrees, so that is 5.97 semicircles, or 6 in whole numbers.
            EXPECT_NEAR(b.lat, a.lat, 6) << i; // six decimals of a degree
            EXPECT_NEAR(b.lon, a.lon, 6) << i;
            EXPECT_EQ(b.time, a.time) << i;
            EXPECT_EQ(b.alt, a.alt) << i;
            EXPECT_EQ(b.pulse, a.pulse) << i;
            EXPECT_EQ(b.seg_start, a.seg_start) << i;
        }
        EXPECT_EQ(tp(0).text, "Morning");
        EXPECT_EQ(tp(2).text, "it's <b> & \xE4\x80") << "texts come back as they were written";
        // Mapping 1 keeps the second track; mapping 0 reads one track of three segments.
        EXPECT_EQ(tp(3).trk_start, m == 1 ? 1 : 0);
        EXPECT_EQ(tp(3).seg_start, -1);
    }
}

TEST_F(GpxTrackTest, FilesOfOtherProgramsRead) {
    // The points differ in what they lack: the first has only a position, the second a pulse of
    // 501 and a time with fraction and zone, the third a date without a time of day, the fourth an
    // altitude of 40000. The name in metadata and the unknown extension must leave no trace in the
    // points.
    const std::string datei = dir.write("other.gpx",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\n"
        "<!-- made elsewhere -->\n"
        "<gpx version='1.0' creator='other' xmlns='http://www.topografix.com/GPX/1/0'\n"
        "     xmlns:gpxtpx='http://www.garmin.com/xmlschemas/TrackPointExtension/v1'>\n"
        "<metadata><name>not a track</name></metadata>\n"
        "<trk><name>Ridge  \xC3\xBC</name><extensions><x:any xmlns:x='urn:x'/></extensions>\n"
        "<trkseg><trkpt lat='47.5' lon='-122.25'/>\n"
        "<trkpt\n lat=\"47.6\"\n lon=\"-122.3\">\n <ele>12.5</ele>\n"
        " <time>2024-05-01T12:00:00.750+02:00</time>\n"
        " <extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>501</gpxtpx:hr><gpxtpx:cad>80</gpxtpx:cad>"
        "</gpxtpx:TrackPointExtension></extensions>\n</trkpt>\n"
        "<trkpt lat=\"47.7\" lon=\"-122.4\"><ele>13.5</ele><time>2024-05-02</time><cmt>c</cmt></trkpt>"
        "</trkseg>\n"
        "<trkseg><trkpt lat=\"47.8\" lon=\"-122.5\"><ele>40000</ele><desc>d</desc>"
        "<extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>0</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions>"
        "</trkpt></trkseg></trk>\n"
        "<wpt lat=\"1\" lon=\"2\"><name>W</name></wpt>\n"
        "<trk><name>Second</name><trkseg><trkpt lat=\"1\" lon=\"1\"></trkpt></trkseg></trk>\n"
        "</gpx>\n");
    modus(1);
    lesen(datei, "GPS");
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 4);
    EXPECT_EQ(tp(0).lat, semi(47.5));
    EXPECT_EQ(tp(0).lon, semi(-122.25));
    EXPECT_EQ(tp(0).time, 0);
    EXPECT_EQ(tp(0).alt, draw::alt_none);
    // The track's name lands in the text of its first point. The two blanks stay, and the two
    // UTF-8 bytes of the umlaut become the single byte FC.
    EXPECT_EQ(tp(0).text, "Ridge  \xFC");
    EXPECT_EQ(tp(0).trk_start, 1);
    // Halves go to the even neighbour: 12.5 gives 12 here, while 13.5 gives 14 below.
    EXPECT_EQ(tp(1).alt, 12);
    // A pulse of 501 is taken as missing, whereas the 0 of the fourth point is kept as a value.
    EXPECT_EQ(tp(1).pulse, draw::pulse_none);
    // The fraction .750 is cut off, not rounded up to the next second.
    EXPECT_EQ(tp(1).time, 1083456000 + 10 * 3600) << "12:00 at +02:00 is 10:00 UTC";
    EXPECT_EQ(tp(2).alt, 14);
    // A date alone counts as midnight, one day of 86400 seconds after the first date.
    EXPECT_EQ(tp(2).time, 1083456000 + 86400);
    EXPECT_EQ(tp(2).text, "c");
    EXPECT_EQ(tp(3).seg_start, -1);
    // An altitude of 40000 is treated as missing rather than being cut down to fit; the point
    // itself stays.
    EXPECT_EQ(tp(3).alt, draw::alt_none);
    EXPECT_EQ(tp(3).pulse, 0);
    // Without a cmt the desc supplies the text.
    EXPECT_EQ(tp(3).text, "d");
    EXPECT_EQ(tp(4).trk_start, 1);
    EXPECT_EQ(tp(4).text, "Second");
    // The file's waypoints are the list's: reported, and the path kept for the caller.
    EXPECT_EQ(app::state().job_datei, datei);
    EXPECT_EQ(app::state().wayp_datei_offen, datei);
    EXPECT_EQ(app::headless_job_windows().op2_anz2, app::res_txt(2415));

    // With mapping 0 both tracks are one; the first track's name stays on its first point.
    draw::reset_state();
    modus(0);
    lesen(datei, "GPS");
    ASSERT_EQ(draw::state().trackp_max, 4);
    // The border between the two tracks survives as a segment start, and the second name is
    // dropped.
    EXPECT_EQ(tp(4).trk_start, 0);
    EXPECT_EQ(tp(4).seg_start, -1);
    EXPECT_EQ(tp(4).text, "");
}

TEST_F(GpxTrackTest, ACutOrDamagedFileLeavesTheTracksAsTheyWere) {
    zwei_tracks();
    modus(1);
    ASSERT_TRUE(schreiben(dir.file("c.gpx"), "", "GPS"));
    const std::string ganz = gelesen("c.gpx");
    const size_t ende = ganz.find("</gpx>");
    // Cuts are tried byte by byte in the first 60 characters and around the close tag, and in
    // steps of 7 between. A step of 7 from at most ende - 5 lands at ende + 2 or before, so the
    // border at ende + 6 is met exactly.
    for (size_t n = 0; n < ganz.size(); n += n < 60 || n > ende - 5 ? 1 : 7) {
        SCOPED_TRACE(n);
        track_setzen({punkt(5, 6, 7)});
        boxes->asked.clear();
        lesen(dir.write("cut.gpx", ganz.substr(0, n)), "GPS");
        // The close tag has six characters. At ende + 5 its last one is missing and the file is
        // refused; from ende + 6 on it is whole, and the line end behind it may be missing.
        if (n < ende + 6) {
            EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("cut.gpx") + "\r\n" + app::res_txt(2430)});
            EXPECT_EQ(draw::state().trackp_max, 0);
            EXPECT_EQ(tp(0).lat, 5);
        } else {
            // The point from before plus the four of the file, so the last index is 4.
            EXPECT_EQ(draw::state().trackp_max, 4);
        }
    }
    for (const char* kaputt : {"garbage \x01\x02", "<gpx><trk><trkseg><trkpt lat=\"1\"", "</gpx><gpx>",
                               "<gpx><trk><trkseg></trk></trkseg></gpx>", "<gpx></gpx>"}) {
        SCOPED_TRACE(kaputt);
        track_setzen({punkt(5, 6, 7)});
        boxes->asked.clear();
        lesen(dir.write("k.gpx", kaputt), "GPS");
        // No outcome is laid down for these files, only limits: at most one message, the earlier
        // point not lost, and list and trackp_max in step.
        EXPECT_LE(meldungen().size(), 1u);
        EXPECT_GE(draw::state().trackp_max, 0);
        // The rule that holds for the track list after any reading: its size is trackp_max + 1,
        // even if a file broke off halfway.
        EXPECT_EQ(draw::state().trackp.size(), static_cast<size_t>(draw::state().trackp_max + 1));
    }
}

TEST_F(GpxTrackTest, AppendingAddsTracksBeforeTheEndAndKeepsTheFileValid) {
    zwei_tracks();
    modus(1);
    ASSERT_TRUE(schreiben(dir.file("ap.gpx"), "", "GPS"));
    const std::string erst = gelesen("ap.gpx");
    track_setzen({punkt(semi(1), semi(1), 100, "Later")});
    // The "A" asks for appending. The list now holds just the new point, so the four older ones
    // can come from the file alone.
    ASSERT_TRUE(schreiben(dir.file("ap.gpx"), "A", "GPS"));
    const std::string jetzt = gelesen("ap.gpx");
    // The last 8 bytes are the close tag and CR LF. What stands before them has to stay byte for
    // byte, since new tracks go in at that spot.
    EXPECT_EQ(jetzt.substr(0, erst.size() - 8), erst.substr(0, erst.size() - 8));
    // The search starts at 1 to pass over the declaration at the front; a second one would mean a
    // whole file was written behind the first.
    EXPECT_EQ(jetzt.find("<?xml", 1), std::string::npos);
    EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("ap.gpx")));
    draw::reset_state();
    lesen(dir.file("ap.gpx"), "GPS");
    ASSERT_EQ(draw::state().trackp_max, 4);
    EXPECT_EQ(tp(4).text, "Later");

    // A file without an end line cannot be appended to and keeps its content.
    dir.write("x.gpx", "<gpx>");
    boxes->asked.clear();
    EXPECT_FALSE(schreiben(dir.file("x.gpx"), "A", "GPS"));
    EXPECT_EQ(gelesen("x.gpx"), "<gpx>");
    EXPECT_EQ(meldungen().size(), 1u);
}

TEST_F(GpxTrackTest, ASaveKeepsTheWaypointsAndRoutesOfTheFileItReplaces) {
    dir.write("w.gpx",
              "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
              "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\">\n"
              "<wpt lat=\"1\" lon=\"2\"><name>CAMP</name><extensions><gpxx:WaypointExtension/></extensions></wpt>\n"
              "<wpt lat=\"3\" lon=\"4\"/>\n<rte><name>R</name><rtept lat=\"1\" lon=\"2\"/></rte>\n"
              "<trk><name>old</name></trk>\n</gpx>\n");
    track_setzen({punkt(semi(1), semi(1), 100)});
    ASSERT_TRUE(schreiben(dir.file("w.gpx"), "", "GPS"));
    const std::string s = gelesen("w.gpx");
    EXPECT_NE(s.find("<wpt lat=\"1\" lon=\"2\"><name>CAMP</name>"), std::string::npos);
    EXPECT_NE(s.find("<wpt lat=\"3\" lon=\"4\"/>"), std::string::npos);
    EXPECT_NE(s.find("<rte><name>R</name>"), std::string::npos);
    EXPECT_EQ(s.find("old"), std::string::npos) << "the old tracks are the ones replaced";
    // The kept waypoint CAMP uses the gpxx prefix, so its declaration has to be carried over into
    // the new gpx tag as well.
    EXPECT_NE(s.find("xmlns:gpxx="), std::string::npos);
    EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("w.gpx")));
}

TEST_F(GpxTrackTest, AnEmptyRangeWritesAValidFile) {
    track_setzen({});
    ASSERT_TRUE(schreiben(dir.file("e.gpx"), "", "GPS"));
    EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("e.gpx")));
    // With no points there is not even an empty trk element.
    EXPECT_EQ(gelesen("e.gpx").find("<trk>"), std::string::npos);
}

TEST_F(GpxTrackTest, TheHeartRateNameComesFromTheSettingsWhenItIsUsable) {
    struct Case { const char* wert; const char* name; };
    // An empty setting gives the default name. A name is taken without a prefix or with gpxtpx,
    // the prefix the writer declares; ns3 is not declared in its header, angle brackets would
    // break the markup, and an XML name may not begin with a digit.
    for (const Case c : {Case{"", "gpxtpx:hr"}, Case{"gpxtpx:heart", "gpxtpx:heart"}, Case{"hr", "hr"},
                         Case{"ns3:hr", "gpxtpx:hr"}, Case{"a><b", "gpxtpx:hr"}, Case{"1hr", "gpxtpx:hr"}}) {
        app::ini_write("Main", "gpx_puls", c.wert);
        EXPECT_EQ(formats::gpx_puls_name(), c.name) << c.wert;
    }
}

// --- GPSBabel ---

struct CsvPunkt {
    double lat, lon;
    // Kept as text, so the tests can compare the exact form GPSBabel writes, such as 120.0, and a
    // missing value stays an empty string.
    std::string alt, hr, datum, zeit;
};

// Reads a CSV file into points by the names in its header line, so the order of the columns and
// extra columns do not matter. A file that cannot be opened gives an empty list, which the
// caller's check of the size reports.
std::vector<CsvPunkt> unicsv(const std::string& pfad) {
    std::vector<CsvPunkt> v;
    FILE* f = std::fopen(pfad.c_str(), "r");
    if (!f) return v;
    char zeile[512];
    std::vector<std::string> kopf;
    while (std::fgets(zeile, sizeof zeile, f)) {
        std::string l = zeile;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        std::vector<std::string> felder;
        std::stringstream ss(l);
        std::string x;
        while (std::getline(ss, x, ',')) felder.push_back(x);
        // A line of text without a comma is no row of the table and is passed over, also before
        // the header.
        if (l.size() > 1 && felder.size() < 2) continue;
        if (kopf.empty()) {
            kopf = felder;
            continue;
        }
        // getline yields no field behind a trailing comma, so a row whose last value is missing
        // comes out short. Padding to the header's length keeps felder[i] in range in the loop
        // below.
        felder.resize(kopf.size());
        CsvPunkt p{};
        for (size_t i = 0; i < kopf.size(); ++i) {
            if (kopf[i] == "Latitude") p.lat = testsupport::c_strtod(felder[i].c_str());
            if (kopf[i] == "Longitude") p.lon = testsupport::c_strtod(felder[i].c_str());
            if (kopf[i] == "Altitude") p.alt = felder[i];
            if (kopf[i] == "Heartrate") p.hr = felder[i];
            if (kopf[i] == "Date") p.datum = felder[i];
            if (kopf[i] == "Time") p.zeit = felder[i];
        }
        v.push_back(p);
    }
    std::fclose(f);
    return v;
}

TEST_F(GpxTrackTest, GpsbabelReadsOurTracks) {
    PELMORO_NEEDS_GPSBABEL();
    zwei_tracks();
    modus(1);
    ASSERT_TRUE(schreiben(dir.file("our.gpx"), "", "GPS"));
    // The option -t has GPSBabel convert tracks, and utc=0 makes it write the times in UTC, so the
    // expected clock times do not depend on the time zone of the machine.
    const std::string cmd = "gpsbabel -t -i gpx -f '" + dir.file("our.gpx") + "' -o unicsv,utc=0 -F '" +
                            dir.file("our.csv") + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::vector<CsvPunkt> v = unicsv(dir.file("our.csv"));
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].lat, 51.0, 1e-6);
    EXPECT_NEAR(v[0].lon, 10.0, 1e-6);
    EXPECT_EQ(v[0].alt, "120.0");
    EXPECT_EQ(v[0].hr, "95");
    EXPECT_EQ(v[0].datum + " " + v[0].zeit, "2024/05/01 00:00:00");
    EXPECT_EQ(v[1].zeit, "00:00:10");
    EXPECT_EQ(v[2].alt, "-5.0");
    EXPECT_NEAR(v[3].lat, -33.0, 1e-6);
    EXPECT_NEAR(v[3].lon, -70.0, 1e-6);
    EXPECT_EQ(v[3].datum + " " + v[3].zeit, "2024/05/01 00:50:00");
}

TEST_F(GpxTrackTest, WeReadTheTracksGpsbabelWrites) {
    PELMORO_NEEDS_GPSBABEL();
    // A track of 300 points in two segments, written by us, rewritten by GPSBabel in its style
    // (metadata, nine decimals, its own extension prefix), read back by us.
    std::vector<draw::trackp_rec> pts;
    // The altitudes run from 100 to 399 and the pulses from 80 to 169, so neighbouring points
    // differ in each field and a lost or swapped point shows up.
    for (int i = 0; i < 300; ++i)
        pts.push_back(punkt(semi(47) + i * 5000, semi(-122) - i * 3000, 1083456000 + 5 * i, "",
                            static_cast<int16_t>(100 + i), static_cast<int16_t>(80 + i % 90)));
    track_setzen(pts);
    draw::state().trackp[150].seg_start = -1;
    const std::vector<draw::trackp_rec> vorher = draw::state().trackp;
    modus(1);
    ASSERT_TRUE(schreiben(dir.file("mine.gpx"), "", "GPS"));
    // The garminextensions option is needed for the pulse, which would otherwise be missing from
    // the rewritten file.
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", dir.file("mine.gpx"), "gpx,garminextensions",
                                           dir.file("theirs.gpx")));
    draw::reset_state();
    lesen(dir.file("theirs.gpx"), "GPS");
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 299);
    for (int i = 0; i < 300; ++i) {
        // The same limit of 6 as for our own round trip: the rounding to six decimals was done by
        // our save, and nine decimals add less than a hundredth of a semicircle.
        EXPECT_NEAR(tp(i).lat, vorher[i].lat, 6) << i;
        EXPECT_NEAR(tp(i).lon, vorher[i].lon, 6) << i;
        EXPECT_EQ(tp(i).time, vorher[i].time) << i;
        EXPECT_EQ(tp(i).alt, vorher[i].alt) << i;
        EXPECT_EQ(tp(i).pulse, vorher[i].pulse) << i;
    }
    EXPECT_EQ(tp(150).seg_start, -1);
    EXPECT_EQ(tp(0).trk_start, 1);
}

} // namespace

namespace {

TEST_F(GpxTrackTest, TimesAreWrittenAndReadAsTheSharedTimeTextHasThem) {
    // Values on both sides of a minute and a day border, close to the largest 32-bit number, and
    // below zero. 0 is left out because it means no time. The value 2147483646 no longer fits a
    // signed 32-bit number once it is counted from 1970.
    const int32_t zeiten[] = {1, 59, 86399, 86400, 5097600, 1083456000, 1330473600, 2147483646, -86400, -1};
    std::vector<draw::trackp_rec> pts;
    for (int32_t z : zeiten) pts.push_back(punkt(semi(1), semi(2), z));
    track_setzen(pts);
    ASSERT_TRUE(schreiben(dir.file("t.gpx"), "", "GPS"));
    const std::string s = gelesen("t.gpx");
    // The expected text comes from gpx_zeit_text, so this ties the writer to that function; the
    // reading below then checks that the numbers come back.
    for (int32_t z : zeiten)
        EXPECT_NE(s.find("<time>" + formats::gpx_zeit_text(z) + "Z</time>"), std::string::npos) << z;
    draw::reset_state();
    lesen(dir.file("t.gpx"), "GPS");
    ASSERT_EQ(draw::state().trackp_max, static_cast<int32_t>(std::size(zeiten)) - 1);
    for (size_t i = 0; i < std::size(zeiten); ++i) EXPECT_EQ(tp(static_cast<int32_t>(i)).time, zeiten[i]) << i;
}

TEST_F(GpxTrackTest, ATrackInsideAnotherElementIsNotRead) {
    // The files whose waypoint reading notes no track give no track points either.
    for (const char* name : {"trk_in_extensions.gpx", "trk_in_metadata.gpx"}) {
        SCOPED_TRACE(name);
        draw::reset_state();
        boxes->asked.clear();
        lesen(gpxtest::fixture(name), "GPS");
        // The list was emptied before, so -1 means no point was added. There is no message either:
        // a file without a track of its own is read without complaint.
        EXPECT_EQ(draw::state().trackp_max, -1);
        // front() is reached only when the check fails, as the streamed text is not evaluated on
        // success; on an empty list the call would be undefined.
        EXPECT_TRUE(meldungen().empty()) << meldungen().front();
    }
}

TEST_F(GpxTrackTest, ATrackInsideAnExtensionThatHoldsOneOfItsNameIsNotRead) {
    // The files whose waypoint reading notes no track, because the track stands inside an
    // extension that holds another extension, give no track points either; after a self-closed
    // inner extension the file's own track is read, and only it.
    for (const char* name : {"trk_in_nested_extensions.gpx", "trk_in_deep_extensions.gpx"}) {
        SCOPED_TRACE(name);
        draw::reset_state();
        boxes->asked.clear();
        lesen(gpxtest::fixture(name), "GPS");
        EXPECT_EQ(draw::state().trackp_max, -1);
        EXPECT_TRUE(meldungen().empty()) << meldungen().front();
    }
    draw::reset_state();
    boxes->asked.clear();
    lesen(gpxtest::fixture("trk_after_closed_extensions.gpx"), "GPS");
    EXPECT_TRUE(meldungen().empty());
    // Exactly two points: those of the track inside the extension would raise this index.
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(tp(0).lat, semi(46.7));
    EXPECT_EQ(tp(1).lat, semi(46.8));
}

TEST_F(GpxTrackTest, ATrackWhoseClockJumpsByDecadesKeepsItsRunningTimesInRange) {
    // The times go forward 31 years, on 31 years (left out: the sum would pass 2^30 s),
    // back 63 years, on 68 years (left out), back 68 years (left out: the sum would fall
    // below -2^30 s, and out of 32 bits), then on by 30 s.
    lesen(gpxtest::fixture("clock_jumps.gpx"), "GPS");
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 6);
    // A step that is left out adds nothing, so the sum repeats. The limit applies to the sum, not
    // to the step: from 1000000000 a step back of 2000000000 is taken, as it ends at -1000000000,
    // within 2^30 = 1073741824.
    const int32_t laufend[] = {0, 1000000000, 1000000000, -1000000000, -1000000000, -1000000000, -999999970};
    for (int32_t i = 0; i <= 6; ++i) {
        EXPECT_EQ(tp(i).cum_time, laufend[i]) << i;
        EXPECT_EQ(tp(i).cum_moving, laufend[i]) << i;
    }
}

TEST_F(GpxTrackTest, PiecesOfTheFileSplitItsMarkupAnywhereAndReadTheSame) {
    // Markup of every kind the reader passes over or takes apart, with CR LF line ends and a
    // byte-order mark; then a file cut short and one wrongly nested.
    const std::string reich =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!DOCTYPE gpx>\r\n<!-- a comment with <trk> and > inside -->\r\n"
        "<gpx version=\"1.1\" creator=\"x\" xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">\r\n"
        "<wpt lat=\"1\" lon=\"2\"><name>W</name><extensions><a><b/></a></extensions></wpt>\r\n"
        "<rte><name>R</name><rtept lat=\"3\" lon=\"4\"><name>R1</name></rtept></rte>\r\n"
        "<trk>\r\n  <name><![CDATA[Tour <one> & \xC3\xA4]]></name>\r\n  <desc>not a point</desc>\r\n"
        "  <trkseg>\r\n"
        "    <trkpt lat='47.1234567' lon=\"-8.7654321\">\r\n      <ele> 851.5 </ele>\r\n"
        "      <time>2020-05-01T08:00:01Z</time>\r\n      <!-- <ele>1</ele> -->\r\n"
        "      <cmt>first &amp; &lt;best&gt; \xC3\xBC</cmt>\r\n    </trkpt>\r\n"
        "    <trkpt lat=\"47.2\" lon=\"-8.8\"><time>2020-05-01T08:00:02.500+01:00</time>"
        "<desc><![CDATA[d]]> and more</desc><ele>12<!-- x -->3</ele>"
        "<extensions><gpxtpx:TrackPointExtension><gpxtpx:hr> 140 </gpxtpx:hr></gpxtpx:TrackPointExtension>"
        "</extensions></trkpt>\r\n"
        "    <trkpt lat=\"47.3\" lon=\"-8.9\"/>\r\n"
        "  </trkseg>\r\n  <trkseg><trkpt lat=\"47.4\" lon=\"-9\"><ele/><cmt/><desc>e</desc></trkpt></trkseg>\r\n"
        "</trk>\r\n<trk><trkseg><trkpt lat=\"1\" lon=\"1\"></trkpt></trkseg></trk>\r\n</gpx>\r\n";
    // Nine characters from the match are the six of the time tag and 202, so the file ends inside
    // the year of the second point.
    const std::string gekappt = reich.substr(0, reich.find("<time>2020-05-01T08:00:02") + 9);
    std::string verschachtelt_text = reich;
    // Only the first trkseg close tag is replaced, so the trk is closed while its segment is still
    // open.
    verschachtelt_text.replace(verschachtelt_text.find("</trkseg>"), 9, "</trk>");
    const std::string& verschachtelt = verschachtelt_text;
    for (const std::string* text : {&reich, &gekappt, &verschachtelt}) {
        const std::string datei = dir.write("pieces.gpx", *text);
        for (int m : {0, 1}) {
            modus(m);
            // This reading is the yardstick for the piece sizes below; it is taken anew for each
            // mapping, as the mapping changes trk_start.
            formats::gpx_track_lese_stueck(0);
            const Ergebnis ganz = lesen_ergebnis(datei);
            if (text == &reich) {
                // The point from before and the file's five.
                ASSERT_EQ(ganz.punkte.size(), 6u);
                EXPECT_TRUE(ganz.meldungen.empty());
                // The first point has a cmt too, but the track's name takes its place. Markup
                // characters inside the CDATA section come through as plain text.
                EXPECT_EQ(ganz.punkte[1].text, "Tour <one> & \xE4");
                // The blanks around 851.5 are ignored, and the commented-out ele behind it does
                // not replace the value.
                EXPECT_EQ(ganz.punkte[1].alt, 852);
                // The CDATA section and the text after it join into one.
                EXPECT_EQ(ganz.punkte[2].text, "d and more");
                EXPECT_EQ(ganz.punkte[2].pulse, 140);
                // An empty cmt does not block the desc.
                EXPECT_EQ(ganz.punkte[4].text, "e");
                EXPECT_EQ(ganz.punkte[4].seg_start, -1);
                EXPECT_EQ(ganz.punkte[5].trk_start, m == 1 ? 1 : 0);
                EXPECT_EQ(ganz.wayp_datei_offen, datei);
            } else {
                // Points read before the damage are not kept: only the earlier point remains.
                EXPECT_EQ(ganz.meldungen, std::vector<std::string>{datei + "\r\n" + app::res_txt(2430)});
                EXPECT_EQ(ganz.punkte.size(), 1u);
            }
            for (size_t stueck : {1, 2, 3, 5, 8, 13, 64, 200}) {
                SCOPED_TRACE(testing::Message() << "mapping " << m << ", pieces of " << stueck << ", text "
                                                << (text == &reich ? "whole" : text == &gekappt ? "cut" : "nested"));
                formats::gpx_track_lese_stueck(stueck);
                // Compares points, messages and the noted waypoint path at once, for the two
                // damaged files as well: the refusal must not depend on the piece size.
                EXPECT_EQ(lesen_ergebnis(datei), ganz);
            }
        }
    }
    // The piece size outlives the test, so it is put back to the value the reference readings
    // used.
    formats::gpx_track_lese_stueck(0);
}

TEST_F(GpxTrackTest, AFileLongerThanAPieceReadsWholeAndAPipeToo) {
    // Several megabytes of points, so that pieces of the usual size end inside them.
    std::vector<draw::trackp_rec> pts;
    // Each seventh point carries a text, so points of different length follow each other and the
    // piece borders fall at changing places inside them.
    for (int i = 0; i < 30000; ++i)
        pts.push_back(punkt(semi(47) + i * 977, semi(8) - i * 613, 1000000000 + i, i % 7 == 0 ? "lap " + std::to_string(i) : "",
                            static_cast<int16_t>(i % 2000), static_cast<int16_t>(60 + i % 100)));
    for (size_t i = 0; i < pts.size(); i += 5000) pts[i].seg_start = -1;
    track_setzen(pts);
    modus(1);
    ASSERT_TRUE(schreiben(dir.file("long.gpx"), "", "GPS"));
    // Guards the purpose of the test: a shorter file might fit into a few pieces and no longer
    // show much.
    ASSERT_GT(std::filesystem::file_size(dir.file("long.gpx")), size_t{3} << 20);
    const Ergebnis ganz = lesen_ergebnis(dir.file("long.gpx"));
    ASSERT_EQ(ganz.punkte.size(), pts.size() + 1);
    EXPECT_TRUE(ganz.meldungen.empty());
    for (size_t i = 0; i < pts.size(); ++i) {
        const draw::trackp_rec& g = ganz.punkte[i + 1];
        const draw::trackp_rec& e = pts[i];
        // 12 semicircles are about a millionth of a degree. The loop stops at the first
        // difference, which keeps one shift from printing thousands of failures.
        if (std::abs(g.lat - e.lat) > 12 || std::abs(g.lon - e.lon) > 12 || g.time != e.time || g.alt != e.alt ||
            g.pulse != e.pulse || g.seg_start != e.seg_start || g.text != e.text) {
            ADD_FAILURE() << "point " << i << " differs"; // positions: millionths of a degree
            break;
        }
    }

    // A named pipe has no length beforehand: it is read whole, then walked as a file is.
    const std::string pipe = dir.file("pipe.gpx");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string text = gelesen("long.gpx");
    // Opening a named pipe for writing waits until someone opens it for reading, so the text has
    // to come from a second thread. The unnamed stream closes at the end of its statement, which
    // gives the reader its end of file.
    std::thread schreiber([&] { std::ofstream(pipe, std::ios::binary) << text; });
    Ergebnis durch_pipe = lesen_ergebnis(pipe);
    // Joined before the checks; the thread holds pipe and text by reference.
    schreiber.join();
    EXPECT_EQ(durch_pipe.punkte, ganz.punkte);
    EXPECT_TRUE(durch_pipe.meldungen.empty());

    // A folder is no file.
    const Ergebnis ordner = lesen_ergebnis(dir.path());
    // A folder gets another message than the one for cut or damaged files, and the earlier point
    // stays.
    EXPECT_EQ(ordner.meldungen, std::vector<std::string>{dir.path() + "\r\n" + app::res_txt(8600)});
    EXPECT_EQ(ordner.punkte.size(), 1u);
}

TEST_F(GpxTrackTest, ALongSaveGoesToTheFileInPiecesAndOnlyWhole) {
    std::vector<draw::trackp_rec> pts;
    for (int i = 0; i < 12000; ++i) pts.push_back(punkt(semi(47) + i * 50, semi(8), 1000000000 + i, "", 400, 120));
    track_setzen(pts);
    const std::string f = dir.write("save.gpx", "old");
    auto eintraege = [&] { return dir.entries(); };
    // The names in the folder before the saves; comparing with them later shows a temporary file
    // left behind.
    const auto vorher = eintraege();

    // A write that fails after the first megabyte (the file size limit stands in for a full
    // disk): the error named, the old file unchanged, no temporary file left.
    bool fehlgeschlagen_ok = true;
    {
        // The limit lies between the first megabyte and the full size, which is checked further
        // down to be over 2 MiB, so writing breaks off midway. The block ends the limit before the
        // later saves.
        testsupport::FileSizeLimit grenze(1500000);
        ASSERT_TRUE(grenze.ok());
        fehlgeschlagen_ok = schreiben(f, "", "GPS");
    }
    EXPECT_FALSE(fehlgeschlagen_ok);
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_NE(meldungen()[0].find(f + ": the file could not be written"), std::string::npos);
    EXPECT_EQ(gelesen("save.gpx"), "old");
    EXPECT_EQ(eintraege(), vorher);

    // A save stopped at its last point, after pieces went to the temporary file: the old file
    // stays, the temporary file goes, no "OK".
    boxes->asked.clear();
    app::jobs().fortschritt_zeit = platform::Timer(); // the next progress point is the last one
    app::jobs().job_abbruch = 1;
    EXPECT_FALSE(schreiben(f, "", "GPS"));
    // Cleared again, or the next save would be stopped as well.
    app::jobs().job_abbruch = 0;
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2500)});
    EXPECT_EQ(gelesen("save.gpx"), "old");
    EXPECT_EQ(eintraege(), vorher);

    boxes->asked.clear();
    // The same points and file as in the two failed saves, so neither of them may have left
    // anything that hinders a later one.
    ASSERT_TRUE(schreiben(f, "", "GPS"));
    EXPECT_TRUE(meldungen().empty());
    const std::string s = gelesen("save.gpx");
    // Confirms that the text was long enough for the size limit above to take effect.
    EXPECT_GT(s.size(), size_t{2} << 20);
    EXPECT_EQ(s.substr(s.size() - 8), "</gpx>\r\n");
    EXPECT_TRUE(gpxtest::wohlgeformt(f));
    EXPECT_EQ(eintraege(), vorher);
    const Ergebnis zurueck = lesen_ergebnis(f);
    ASSERT_EQ(zurueck.punkte.size(), pts.size() + 1);
    // Checking the last point shows that the pieces reached the file up to the end.
    EXPECT_NEAR(zurueck.punkte.back().lat, pts.back().lat, 12);
    EXPECT_EQ(zurueck.punkte.back().pulse, 120);
}

} // namespace
