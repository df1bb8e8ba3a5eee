// TerrainNavigator files: the waypoint and route files written with six-character names and
// the names put back afterwards, the derived file names, the reader's quoted fields, routes by
// consecutive names, the round trip, files cut short, GPSBabel's waypoint files, and damaged
// input.
#include <string>

#include "app/restxt.h"
#include "formats/terrain.h"
#include "formats_fixture.h"
#include "gpsbabel_fixture.h"
#include "model/list_rows.h"
#include "platform/boxes.h"
#include "platform/files.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// The tests fill the global waypoint and route lists, run the save and load jobs on a temporary
// folder, and check files, messages and lists. Routes refer to waypoints by name, in a key string
// where each name ends with $, so shortening a name has to reach the keys as well and be undone in
// both. The letters W and R given to the save choose the waypoint and the route file. A save that
// shortens names shows a message, whose answer has to be queued first. Before reading back, leeren
// empties the lists so that counts describe the file alone.
class TerrainTest : public FormatsTest {
protected:
    // The format is chosen once here, which is why the save and load calls below name none.
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "TerrainNavigator";
    }
    // One name is longer than six characters, one has exactly six, and the route's third key,
    // GONE, belongs to no waypoint. The changed flag is cleared last, so that a test can see
    // whether a save sets it.
    void liste() {
        add_wp("MOUNTAINTOP", "peak", 48.25, 11.5);
        add_wp("SOUTH5", "x", -5.5, -71.06);
        add_rows();
        model::ModelState& m = model::state();
        m.route.resize(1);
        // Route names are held at 16 characters, filled up with blanks.
        m.route[0].name = "Walk            ";
        m.route[0].keys = "MOUNTAINTOP$SOUTH5$GONE$";
        m.route_max = 0;
        m.wayp_geaendert = false;
    }
    // A file that can't be read is recorded as a failure, but the test goes on with an empty text.
    static std::string golden(const char* name) {
        std::string g;
        EXPECT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/terrain/" + name, g));
        return g;
    }
};

TEST_F(TerrainTest, WritesBothFilesWithShortNamesAndPutsTheNamesBack) {
    liste();
    boxes->answer(platform::vbOK); // one name shortened
    ASSERT_TRUE(schreiben(dir.file("t.mxf"), "WR"));
    // The count is 1 because only MOUNTAINTOP is over six characters; SOUTH5 just fits.
    EXPECT_EQ(boxes->asked.at(0).text, app::res_txt(2036, 1));
    EXPECT_EQ(dir.read("t.mxf"), golden("two.mxf"));
    EXPECT_EQ(dir.read("t.rxf"), golden("two.rxf"));
    // With both files chosen, the job ends on the route file, although the path given was the
    // waypoint file's.
    EXPECT_EQ(app::state().job_datei, dir.file("t.rxf"));
    const model::ModelState& m = model::state();
    EXPECT_EQ(m.wayp[0].name, "MOUNTAINTOP");
    // The short name MOUNTA must not stay in the keys, and the key without a waypoint must survive
    // too.
    EXPECT_EQ(m.route[0].keys, "MOUNTAINTOP$SOUTH5$GONE$");
    // The name length setting must read 10 after the save, although the file's names have six
    // characters.
    EXPECT_EQ(app::state().gps_name_len, 10);
    EXPECT_FALSE(m.wayp_geaendert);
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 1"));
}

TEST_F(TerrainTest, OnlyTheChosenFilesAreWritten) {
    liste();
    boxes->answer(platform::vbOK);
    ASSERT_TRUE(schreiben(dir.file("w.mxf"), "W"));
    EXPECT_FALSE(platform::file_exists(dir.file("w.rxf")));
    // The first save put the long name back, so the second shortens it again and needs its own
    // answer.
    boxes->answer(platform::vbOK);
    ASSERT_TRUE(schreiben(dir.file("r.mxf"), "R"));
    // With R alone even the path asked for is not created; the routes go to the name derived from
    // it.
    EXPECT_FALSE(platform::file_exists(dir.file("r.mxf")));
    EXPECT_TRUE(platform::file_exists(dir.file("r.rxf")));
}

TEST_F(TerrainTest, AListWithoutRoutesLeavesTheRouteFileAlone) {
    liste();
    model::state().route.clear();
    // route_max is the last index and has to follow the vector by hand; -1 means no routes.
    model::state().route_max = -1;
    // A route file from earlier stands beside the target, and its exact bytes are compared after
    // the save.
    dir.write("k.rxf", "1.0, 2.0, \"A\", \"A\", \"\", \"R\", 800000, ff0000, 3\r\n");
    boxes->answer(platform::vbOK);
    ASSERT_TRUE(schreiben(dir.file("k.mxf"), "WR"));
    EXPECT_EQ(dir.read("k.rxf"), "1.0, 2.0, \"A\", \"A\", \"\", \"R\", 800000, ff0000, 3\r\n");
    EXPECT_TRUE(platform::file_exists(dir.file("k.mxf")));
    EXPECT_EQ(app::state().job_datei, dir.file("k.mxf")) << "the list keeps the file written";
}

TEST_F(TerrainTest, QuotesAndCommasInTextsReadBackEqual) {
    add_wp("HILL", "say \"hi\", then go", 48.25, 11.5);
    // A quote inside a name and a text that is nothing but a quote are the hard cases for
    // doubling. All names fit in six characters, so no answer is queued.
    add_wp("Q\"T", "\"", -5.5, -71.06);
    add_rows();
    model::ModelState& m = model::state();
    m.route.resize(1);
    m.route[0].name = "THE \"BIG\", ONE  ";
    m.route[0].keys = "HILL$Q\"T$";
    m.route_max = 0;
    ASSERT_TRUE(schreiben(dir.file("q.mxf"), "WR"));
    // Quotes inside a field are doubled and the whole field is quoted, which also protects its
    // comma.
    EXPECT_NE(dir.read("q.mxf").find("\"say \"\"hi\"\", then go\""), std::string::npos) << dir.read("q.mxf");
    leeren();
    lesen(dir.file("q.mxf"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).comment, "say \"hi\", then go");
    EXPECT_EQ(wp(1).name, "Q\"T");
    EXPECT_EQ(wp(1).comment, "\"");
    EXPECT_NEAR(wp(1).lat, semi(-5.5), 2);
    // The route file brings its own waypoints and route, so the lists are emptied again before it
    // is read.
    leeren();
    lesen(dir.file("q.rxf"));
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].name, "THE \"BIG\", ONE  ");
    EXPECT_EQ(model::state().route[0].keys, "HILL$Q\"T$");
}

TEST_F(TerrainTest, DerivedNamesStayInTheFolder) {
    EXPECT_EQ(formats::terrain_pfad("/a/b/tour.mxf", ".rxf"), "/a/b/tour.rxf");
    EXPECT_EQ(formats::terrain_pfad("/a/b/tour.txt", ".mxf"), "/a/b/tour.mxf");
    // The dot in the folder name is no extension: only one after the last slash counts, so the new
    // extension is appended here.
    EXPECT_EQ(formats::terrain_pfad("/a.dir/tour", ".mxf"), "/a.dir/tour.mxf");
    EXPECT_EQ(formats::terrain_pfad("/a/b/x", ".mxf"), "/a/b/x.mxf");
}

TEST_F(TerrainTest, ReadsRouteFilesByConsecutiveRouteNames) {
    // Eight lines give seven waypoints, as the line of blank fields is none. A comes before any
    // named route and joins no route; B and C share one, D stands alone, E and F share one, and G
    // has its own.
    const std::string f = dir.write("in.rxf",
                                    " 48.1, 11.1, \"Full A\", \"A\", \"one\", \"\", 800000\r\n"
                                    " 48.2, 11.2, \"Full B\", \"B\", \"two\", \"walk\", 800000\r\n"
                                    " 48.3, 11.3, \"Full C\", \"C\", \"three\", \"Walk\", 800000\r\n"
                                    " , , , \r\n"
                                    " 48.4, 11.4, \"Full D\", \"D\", \"four\", \"\", 800000\r\n"
                                    " 48.5, 11.5, \"Full E\", \"E\", \"five\", \"A very long route name\", 1\r\n"
                                    " 48.6, 11.6, \"Full F\", \"F\", \"six\", \"A very long route nAME 2\", 1\r\n"
                                    " 48.7, 11.7, \"Full G\", \"G, wi\", \"seven\", \"x\", 1\r\n");
    lesen(f);
    ASSERT_EQ(anzahl(), 7);
    EXPECT_EQ(wp(0).name, "A") << "the short name is the name";
    EXPECT_EQ(wp(0).comment, "one");
    EXPECT_NEAR(wp(0).lat, semi(48.1), 2);
    EXPECT_NEAR(wp(0).lon, semi(11.1), 2);
    EXPECT_EQ(wp(0).time % 86400, 1) << "today at 00:00:01";
    EXPECT_EQ(wp(6).name, "G, wi") << "a comma inside the quotes belongs to the field";
    EXPECT_EQ(wp(6).comment, "seven");
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.route_max, 3);
    // Route names are compared without regard to case and stored in capitals, so "walk" and "Walk"
    // are one route; four letters are followed by twelve blanks.
    EXPECT_EQ(m.route[0].name, "WALK            ");
    EXPECT_EQ(m.route[0].keys, "B$C$");
    EXPECT_EQ(m.route[1].keys, "D$") << "a blank route name after a named route starts a route";
    // Both long names agree in their first 16 characters once capitalised, so E and F fall into
    // one route although the full names differ.
    EXPECT_EQ(m.route[2].name, "A VERY LONG ROUT");
    EXPECT_EQ(m.route[2].keys, "E$F$");
    EXPECT_EQ(m.route[3].name, "X               ");
    EXPECT_EQ(m.route[3].keys, "G, wi$");
}

TEST_F(TerrainTest, AnyOtherExtensionIsAWaypointFile) {
    // The line names the route "Walk", but the extension decides: the waypoint is kept and no
    // route is built.
    lesen(dir.write("in.mxf", "48.1, 11.1, \"Full A\", \"A\", \"one\", \"Walk\", 800000\r\n"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(model::state().route_max, -1);
}

TEST_F(TerrainTest, RoundTripGivesTheShortNames) {
    liste();
    boxes->answer(platform::vbOK);
    ASSERT_TRUE(schreiben(dir.file("rt.mxf"), "WR"));
    leeren();
    lesen(dir.file("rt.rxf"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "MOUNTA");
    EXPECT_NEAR(wp(1).lat, semi(-5.5), 2);
    ASSERT_EQ(model::state().route_max, 0);
    // GONE has no waypoint to give a position, so the route file has no line for it and the key is
    // lost on the way.
    EXPECT_EQ(model::state().route[0].keys, "MOUNTA$SOUTH5$");
}

TEST_F(TerrainTest, AFileCutShortGivesTheWaypointsBeforeTheCut) {
    // The writer's waypoint file, cut at every byte.
    const std::string ganz = golden("two.mxf");
    gekappt_pruefen(ganz, alle_stellen(ganz), ".mxf", {});
}

TEST_F(TerrainTest, GpsbabelReadsOurWaypointFileAndWeReadItsFile) {
    PELMORO_NEEDS_GPSBABEL();
    // Ours, read by GPSBabel ("mxf"): its name is our short name (the fourth field), its
    // description our whole name (the third); our comment (the fifth field) it leaves unread.
    liste();
    boxes->answer(platform::vbOK); // one name shortened
    ASSERT_TRUE(schreiben(dir.file("o.mxf"), "W"));
    ASSERT_TRUE(gpsbabeltest::konvertieren("mxf", dir.file("o.mxf"), "gpx", dir.file("o.gpx")));
    const std::string gpx = dir.read("o.gpx");
    const size_t a = gpx.find("<wpt lat=\"48.250000000\" lon=\"11.500000000\">");
    const size_t b = gpx.find("<wpt lat=\"-5.500000000\" lon=\"-71.060000000\">");
    ASSERT_NE(a, std::string::npos) << gpx;
    ASSERT_NE(b, std::string::npos) << gpx;
    ASSERT_LT(a, b) << "in the order of the file";
    EXPECT_NE(gpx.find("<name>MOUNTA</name>", a), std::string::npos) << gpx;
    // The search runs on to the end of the text, so the hit must also lie before b to belong to
    // the first waypoint.
    EXPECT_LT(gpx.find("<name>MOUNTA</name>", a), b) << gpx;
    EXPECT_NE(gpx.find("<desc>MOUNTAINTOP</desc>", a), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("<name>SOUTH5</name>", b), std::string::npos) << gpx;

    // GPSBabel's file, read by us: the names, the comments from its fifth field (where it
    // writes its description, blanks left out, as in the third) and the places.
    dir.write("t.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">"
                       "<wpt lat=\"48.25\" lon=\"11.5\"><name>MILL</name><desc>oldmill</desc></wpt>"
                       "<wpt lat=\"-5.5\" lon=\"-71.06\"><name>SOUTH</name><desc>x</desc></wpt></gpx>\n");
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", dir.file("t.gpx"), "mxf", dir.file("t.mxf")));
    // Our own list is still loaded from the save above and would otherwise be counted with
    // GPSBabel's two waypoints.
    leeren();
    lesen(dir.file("t.mxf"));
    ASSERT_EQ(anzahl(), 2) << dir.read("t.mxf");
    EXPECT_EQ(wp(0).name, "MILL");
    EXPECT_EQ(wp(0).comment, "oldmill");
    EXPECT_NEAR(wp(0).lat, semi(48.25), 2);
    EXPECT_NEAR(wp(0).lon, semi(11.5), 2);
    EXPECT_EQ(wp(1).name, "SOUTH");
    EXPECT_EQ(wp(1).comment, "x");
    EXPECT_NEAR(wp(1).lat, semi(-5.5), 2);
    EXPECT_NEAR(wp(1).lon, semi(-71.06), 2);
    EXPECT_EQ(model::state().route_max, -1);
}

TEST_F(TerrainTest, DamagedInput) {
    fragen_erlaubt();
    std::string muell = "1,2,";
    // The step 53 is odd, so the first 256 bytes take every value once, zero, quotes and line ends
    // included. The head "1,2," gives the first line two valid numbers.
    for (int i = 0; i < 400; ++i) muell += static_cast<char>((i * 53) & 0xFF);
    lesen(dir.write("junk.rxf", muell));
    // Here a quote is left open, numbers overflow and a line has only empty fields.
    lesen(dir.write("j2.rxf", "x\n\"\n1e999,1e999,\"\n,,,,,,\n"));
    // The lists are not checked; the test passes when both reads return.
    SUCCEED();
}

} // namespace
