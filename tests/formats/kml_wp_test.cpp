// KML waypoints and routes: the writer against a golden file, its texts, the choice of
// waypoints and routes, appending; the reader on the writer's files and on placemarks as other
// programs write them, the track mark, damaged input; and GPSBabel's kml in both directions.
#include <cmath>

#include "app/restxt.h"
#include "formats/kml_wp.h"
#include "formats_fixture.h"
#include "gpsbabel_fixture.h"
#include "gpx_fixture.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"

using formatstest::FormatsTest;
using gpxtest::wohlgeformt;
using modeltest::semi;

namespace {

// Counts the places where t starts in s. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa". t must not be empty, as an empty text
// matches at every position.
size_t anzahl_von(const std::string& s, const std::string& t) {
    size_t n = 0;
    for (size_t p = s.find(t); p != std::string::npos; p = s.find(t, p + 1)) ++n;
    return n;
}

// Wraps placemarks in a minimal document with LF line ends, unlike the CR LF of the writer. The
// body goes in as it stands, so callers must escape entities themselves.
std::string kml(const std::string& rumpf) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n" +
           rumpf + "</Document>\n</kml>\n";
}

class KmlTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        // Set after the base fixture's SetUp, so that the format chosen here is the one the tests
        // run with.
        model::state().wayp_format = "Google";
    }
};

TEST_F(KmlTest, GoldenFile) {
    beispiel_liste();
    // Marks the list as changed beforehand; otherwise the check below that saving clears the mark
    // would prove nothing.
    model::state().wayp_geaendert = true;
    ASSERT_TRUE(schreiben(dir.file("g.kml"), "WR"));
    EXPECT_EQ(dir.read("g.kml"), testdatei("kml/two.kml"));
    EXPECT_TRUE(wohlgeformt(dir.file("g.kml")));
    EXPECT_FALSE(model::state().wayp_geaendert) << "the whole list saved";
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 1"));
}

TEST_F(KmlTest, TextsAndChoices) {
    add_wp("A&B <1>", "M\xfchle", 50.1, 8.5);
    add_wp("B", "", 1, 1);
    add_rows();
    model::route_rec r;
    r.name = model::route_name_fix("Only B");
    // A route refers to its waypoints by key, each key ended by "$". "B$" is one stop, while
    // neither X nor Y is in the list, so the second route has no point to write.
    r.keys = "B$";
    model::route_rec leer;
    leer.name = model::route_name_fix("Nothing");
    leer.keys = "X$Y$";
    model::state().route = {r, leer};
    // route_max is the highest index, not a count: 1 for two routes, -1 for none.
    model::state().route_max = 1;

    EXPECT_FALSE(schreiben(dir.file("r.kml"), "R")) << "a partial export reports no OK";
    const std::string t = dir.read("r.kml");
    // "R" writes only waypoints that a route uses, so "A&B <1>" is left out. One placemark for B
    // and one for each route make 3; the route without points still gets its own.
    EXPECT_EQ(anzahl_von(t, "<Placemark>"), 1u + 2u) << "only the route's waypoint, and two routes";
    EXPECT_NE(t.find("<name>B</name>"), std::string::npos);
    EXPECT_NE(t.find("            <coordinates>\r\n\r\n            </coordinates>"), std::string::npos)
        << "a route without a written point has an empty coordinate line";
    EXPECT_TRUE(wohlgeformt(dir.file("r.kml")));

    ASSERT_FALSE(schreiben(dir.file("w.kml"), "W"));
    const std::string w = dir.read("w.kml");
    EXPECT_NE(w.find("<name>A&amp;B &lt;1&gt;</name>"), std::string::npos);
    EXPECT_NE(w.find("<description>M\xc3\xbchle</description>"), std::string::npos) << "UTF-8";
    // KML puts the longitude first: the waypoint added as 50.1, 8.5 comes out as
    // 8.500000,50.100000.
    EXPECT_NE(w.find("<coordinates>8.500000,50.100000</coordinates>"), std::string::npos);
    EXPECT_NE(w.find("    <name>Routes</name>\r\n  </Folder>\r\n</Document>"), std::string::npos)
        << "the Routes folder stands empty";

    // Read back: the same texts.
    leeren();
    // The list was emptied first, so both waypoints must come from the file. This also shows that
    // entities are decoded and that the UTF-8 pair C3 BC becomes the single byte FC again.
    lesen(dir.file("w.kml"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "A&B <1>");
    EXPECT_EQ(wp(0).comment, "M\xfchle");
}

TEST_F(KmlTest, AppendingTwice) {
    beispiel_liste();
    ASSERT_TRUE(schreiben(dir.file("a.kml"), "WR"));
    // Appending returns false although the text is added, so success shows only in the file's
    // contents.
    EXPECT_FALSE(schreiben(dir.file("a.kml"), "WRA"));
    EXPECT_FALSE(schreiben(dir.file("a.kml"), "WRA"));
    const std::string t = dir.read("a.kml");
    // One write and two appends give three folders of each kind. The single XML declaration and
    // document name below show that an append goes inside the existing document instead of adding
    // a second one.
    EXPECT_EQ(anzahl_von(t, "<name>Waypoints</name>"), 3u);
    EXPECT_EQ(anzahl_von(t, "<name>Routes</name>"), 3u);
    EXPECT_EQ(anzahl_von(t, "<?xml"), 1u);
    EXPECT_EQ(anzahl_von(t, "<name>Pelmoro</name>"), 1u);
    EXPECT_TRUE(wohlgeformt(dir.file("a.kml")));

    // A file without the end of a document stays as it was.
    const std::string alt = "<kml>\r\n<Document>\r\n";
    dir.write("b.kml", alt);
    // The answer must be queued before the call, because the refusal opens a message box.
    boxes->answer(platform::vbOK);
    EXPECT_FALSE(schreiben(dir.file("b.kml"), "WA"));
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(dir.read("b.kml"), alt);
}

TEST_F(KmlTest, ReadsTheWritersFile) {
    lesen(std::string(PELMORO_TEST_DATA) + "/kml/two.kml");
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "MILL");
    EXPECT_EQ(wp(0).comment, "Old mill, river");
    EXPECT_EQ(wp(0).lat, semi(47.5));
    EXPECT_EQ(wp(0).lon, semi(8.25));
    EXPECT_EQ(wp(0).alt, 1000);
    EXPECT_EQ(wp(0).time, heute_00_00_01());
    EXPECT_EQ(wp(1).alt, model::alt_none);
    // Positions are 32-bit fractions of a half circle, so one unit is 180 / 2^31 degrees and a
    // tolerance of 2 is about 0.00000017 degrees.
    EXPECT_NEAR(wp(1).lon, semi(-70.65), 2);
    EXPECT_EQ(model::state().route_max, -1) << "routes are not read back";
    EXPECT_EQ(app::state().job_datei, std::string(PELMORO_TEST_DATA) + "/kml/two.kml") << "it holds lines: tracks";
    EXPECT_EQ(app::state().track_datei_offen, app::state().job_datei);
}

// Placemarks with attributes are read as well as those without, in document order.
TEST_F(KmlTest, PlacemarksOfOtherPrograms) {
    app::state().gps_name_len = 20;
    // The first placemark has line breaks around its coordinates and no altitude, the second has
    // no name, and the third has a CDATA description and a time with a zone offset.
    lesen(dir.write("o.kml", kml("<Folder><Placemark id=\"p1\">\n  <name>Both</name>\n"
                                 "  <Point><coordinates>\n   8.5,50.1\n  </coordinates></Point>\n"
                                 "  <MultiGeometry><LineString><coordinates>1,2 3,4</coordinates></LineString></MultiGeometry>\n"
                                 "</Placemark></Folder>\n"
                                 "<Placemark><Point><coordinates>1,2,3</coordinates></Point>"
                                 "<TimeInstant><timePosition>2005-06-01T12:30:45Z</timePosition></TimeInstant></Placemark>\n"
                                 "<Placemark><name>Zone &amp; more</name><description><![CDATA[<b>bold</b>]]></description>"
                                 "<Point><coordinates>180,0</coordinates></Point>"
                                 "<TimeInstant><timePosition>2005-06-01T12:30:45+02:00</timePosition></TimeInstant></Placemark>\n")));
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 3);
    EXPECT_EQ(wp(0).name, "Both") << "a placemark with a point and lines is a waypoint";
    EXPECT_NEAR(wp(0).lat, semi(50.1), 2);
    EXPECT_EQ(wp(0).alt, model::alt_none);
    EXPECT_EQ(wp(1).name, "unnamed");
    EXPECT_EQ(wp(1).alt, 3);
    // The expected time is in seconds, counted from day 32873 of DateSerial: 5631 days and 45045
    // seconds give 486563445.
    const int32_t t = static_cast<int32_t>((platform::DateSerial(2005, 6, 1) - 32873) * 86400) + 12 * 3600 + 30 * 60 + 45;
    EXPECT_EQ(wp(1).time, t);
    // 12:30:45+02:00 is 10:30:45 UTC, two hours before the second placemark's time.
    EXPECT_EQ(wp(2).time, t - 2 * 3600) << "the zone offset is taken off";
    EXPECT_EQ(wp(2).name, "Zone & more");
    EXPECT_EQ(wp(2).comment, "<b>bold</b>");
    // 180 degrees would be 2^31, one more than int32_t can hold, so it has to become -2^31.
    EXPECT_EQ(wp(2).lon, INT32_MIN) << "180 degrees is the same place as -180";
    EXPECT_EQ(app::state().job_datei, "") << "no placemark with lines alone: no tracks";
}

TEST_F(KmlTest, RefusalsAndDamage) {
    boxes->answer(platform::vbOK);
    // The file is not empty but holds only white space, which must be refused in the same way as a
    // file without content.
    const std::string f = dir.write("e.kml", "\r\n\t \n");
    lesen(f);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, f + "\r\n" + app::res_txt(2430));

    // The extra text breaks off inside an open element, and its numbers are too large for a double
    // (1e999) or far beyond any degree.
    beschaedigt_lesen(testdatei("kml/two.kml"), 37, "<Placemark><Point><coordinates>1e999,-1e999,99999999 ", ".kml");
}

TEST_F(KmlTest, GpsbabelBothWays) {
    PELMORO_NEEDS_GPSBABEL();
    beispiel_liste();
    // A byte outside ASCII, so that the CSV shows whether GPSBabel received valid UTF-8.
    model::state().wayp[0].comment = "Old m\xfchle";
    ASSERT_TRUE(schreiben(dir.file("ours.kml"), "WR"));
    ASSERT_TRUE(gpsbabeltest::konvertieren("kml", dir.file("ours.kml"), "unicsv", dir.file("ours.csv")));
    const std::string csv = dir.read("ours.csv");
    // The CSV has the latitude first and KML the longitude, so swapped axes in the writer would
    // show here.
    EXPECT_NE(csv.find("47.500000,8.250000,\"MILL\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("-33.800000,-70.650000,\"SYD\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("\"Old m\xc3\xbchle\""), std::string::npos) << csv;

    const std::string gpx = dir.write("gen.gpx",
                                      "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                                      "<wpt lat=\"47.123456\" lon=\"8.123456\"><ele>512</ele><name>M\xc3\xbchle</name>"
                                      "<desc>Old &amp; new</desc></wpt>\n"
                                      "<wpt lat=\"-33.5\" lon=\"-151.25\"><name>SOUTH</name></wpt>\n"
                                      "<trk><name>T</name><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1.1\" lon=\"2.1\"/>"
                                      "</trkseg></trk>\n</gpx>\n");
    // Without GPSBabel's point placemarks for the track points (which would read as waypoints).
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", gpx, "kml,points=0", dir.file("theirs.kml")));
    leeren();
    app::state().gps_name_len = 20;
    lesen(dir.file("theirs.kml"));
    // No message is expected; if one appears, its text is reported as the failure.
    for (const auto& a : boxes->asked) ADD_FAILURE() << a.text;
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "M\xfchle");
    // Only searched for, not compared whole, so other text around it in the description does not
    // fail the test.
    EXPECT_EQ(wp(0).comment.find("Old & new") != std::string::npos, true) << wp(0).comment;
    EXPECT_NEAR(wp(0).lat, semi(47.123456), 2);
    EXPECT_NEAR(wp(0).lon, semi(8.123456), 2);
    EXPECT_EQ(wp(0).alt, 512);
    EXPECT_EQ(wp(1).name, "SOUTH");
    EXPECT_NEAR(wp(1).lon, semi(-151.25), 2);
    EXPECT_EQ(app::state().job_datei, dir.file("theirs.kml")) << "the track is noticed";
}

} // namespace
