// OziExplorer files: the waypoint and route files against golden files, the files' names
// beside the chosen one, the datum, aborts; the reader on the writer's files, on lines as
// OziExplorer writes them, on damaged input; and GPSBabel's ozi format in both directions.
#include <cmath>

#include "app/restxt.h"
#include "formats/ozi.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "gpsbabel_fixture.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"
#include "platform/text.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// The base class sets up its state first, so nothing it does can replace the format chosen here.
// The write and read helpers below are given no format, so it has to stand in the state before a
// test calls them.
class OziTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "OziExplorer";
    }
};

// The chosen name ends in .txt, yet the letters WR give two files, out.wpt and out.rte, each
// compared byte for byte with its golden file. The display format is set to 3 beforehand, so a
// writer that switches it for its own output and does not put it back is noticed.
TEST_F(OziTest, GoldenWaypointAndRouteFiles) {
    beispiel_liste();
    geo::state().posform = 3;
    ASSERT_TRUE(schreiben(dir.file("out.txt"), "WR"));
    EXPECT_EQ(dir.read("out.wpt"), testdatei("ozi/two.wpt"));
    EXPECT_EQ(dir.read("out.rte"), testdatei("ozi/two.rte"));
    EXPECT_EQ(app::state().job_datei, dir.file("out.rte")) << "the name of the last file written";
    EXPECT_EQ(geo::state().posform, 3) << "the display format is put back";
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 1")) << "waypoints, not the lines of both files";
}

// W asks for the waypoint file and R for the route file. The extension of the chosen name is
// replaced by the one of the file written, so c.gpx2 with WR gives c.wpt and c.rte.
TEST_F(OziTest, FileNamesBesideTheChosenOne) {
    beispiel_liste();
    struct Fall {
        const char* gewaehlt;
        const char* buchst;
        const char* wpt;
        const char* rte;
    } faelle[] = {
        {"a.wpt", "R", nullptr, "a.rte"},
        {"b", "W", "b.wpt", nullptr},          // no extension: appended, never cut into the folder
        {"c.gpx2", "WR", "c.wpt", "c.rte"},
    };
    // A null name skips the check for that file. The cases share one folder, so each needs a stem
    // of its own: the check after the loop relies on no other case having made a.wpt.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gewaehlt);
        EXPECT_TRUE(schreiben(dir.file(f.gewaehlt), f.buchst));
        std::string d;
        if (f.wpt) {
            EXPECT_TRUE(platform::read_file(dir.file(f.wpt), d));
        }
        if (f.rte) {
            EXPECT_TRUE(platform::read_file(dir.file(f.rte), d));
        }
    }
    std::string d;
    EXPECT_FALSE(platform::read_file(dir.file("a.wpt"), d)) << "routes alone write no waypoint file";
}

TEST_F(OziTest, AListWithoutRoutesLeavesTheRouteFileBesideItAlone) {
    // The list came from a waypoint file; the route file beside it was never loaded.
    beispiel_liste();
    model::state().route.clear();
    // route_max is the index of the last route, so an empty list needs -1. Clearing the vector
    // alone would leave the two out of step.
    model::state().route_max = -1;
    const std::string routen = "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
                               "R,  0,TOUR1,,255\r\n";
    dir.write("list.rte", routen);
    // The letters still ask for both files. With no route in the list, the R part must leave the
    // older list.rte byte for byte as it is.
    EXPECT_TRUE(schreiben(dir.file("list.wpt"), "WR"));
    EXPECT_EQ(dir.read("list.rte"), routen);
    EXPECT_EQ(app::state().job_datei, dir.file("list.wpt")) << "the list keeps the file written";
    std::string d;
    EXPECT_TRUE(platform::read_file(dir.file("list.wpt"), d));
    // Checked before the write as well, so a file found afterwards can only come from that write.
    EXPECT_FALSE(platform::file_exists(dir.file("none.rte")));
    EXPECT_TRUE(schreiben(dir.file("none.wpt"), "WR"));
    EXPECT_FALSE(platform::file_exists(dir.file("none.rte"))) << "no empty route file is made";
}

TEST_F(OziTest, DatumOfTheExport) {
    beispiel_liste();
    const int16_t ed50 = datum_index("European 1950");
    geo::state().datum = ed50;
    // No keeps the display datum for the file. The answer is queued before the write because the
    // question comes up inside it.
    boxes->answer(platform::vbNo);
    ASSERT_TRUE(schreiben(dir.file("d.wpt"), "W"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3010, "European 1950"));
    const std::string t = dir.read("d.wpt");
    EXPECT_EQ(t.substr(0, t.find("Reserved")), "OziExplorer Waypoint File Version 1.0\r\nEuropean 1950\r\n");
    // The sample point lies at 47.5 and 8.25 on WGS 84, which would print as the text searched
    // for. Its absence shows that the coordinates were converted, not just the datum name
    // exchanged.
    EXPECT_EQ(t.find(" 47.50000, 008.25000"), std::string::npos) << "positions on ED 50";
    EXPECT_EQ(geo::state().datum, ed50);

    // Read back on the file's datum: the positions return.
    leeren();
    // The display is on WGS 84 while the file names European 1950, so the reader has to take the
    // datum from the file's second line. Taking the numbers as WGS 84 would leave the points
    // shifted.
    geo::state().datum = geo::state().datum_wgs84;
    lesen(dir.file("d.wpt"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_NEAR(wp(0).lat, semi(47.5), 60);
    EXPECT_NEAR(wp(0).lon, semi(8.25), 60);
    EXPECT_EQ(geo::state().datum, geo::state().datum_wgs84) << "the display datum is put back";
}

TEST_F(OziTest, AbortWritesNoRouteFileAndNoSuccess) {
    beispiel_liste();
    app::state().job_datei = dir.file("x.wpt");
    // Emptied first, since an OK left by an earlier job would look like this job's result.
    app::jobs().akt.clear();
    // The abort is already pending when the writer starts. The file name is not an argument of the
    // call: it comes from job_datei, set above.
    app::jobs().job_abbruch = 1;
    boxes->answer(platform::vbOK);
    formats::D_W_Schreiben("WR", false);
    EXPECT_NE(app::jobs().akt, "OK");
    std::string d;
    // The waypoint file is still created. InStr gives 0 when the text is not found, so the second
    // waypoint did not get in.
    EXPECT_TRUE(platform::read_file(dir.file("x.wpt"), d));
    EXPECT_EQ(platform::InStr(d, "SYD"), 0) << "the table ends at the abort";
    EXPECT_FALSE(platform::read_file(dir.file("x.rte"), d));
}

TEST_F(OziTest, RoundTrip) {
    beispiel_liste();
    // 45296 seconds are 12:34:56 (43200 + 2040 + 56). The file holds a day number with a fraction,
    // so losing the fraction would lose the time of day.
    model::state().wayp[1].time = 86400 * 5000 + 45296; // with a time of day
    ASSERT_TRUE(schreiben(dir.file("rt.wpt"), "WR"));
    // The list is emptied so that the checks see only what comes from the files. Waypoints are
    // read before routes: the route's points then match entries already there and the count stays
    // at 2.
    leeren();
    lesen(dir.file("rt.wpt"));
    lesen(dir.file("rt.rte"));
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 2) << "the route's points are the same waypoints";
    EXPECT_EQ(wp(0).name, "MILL");
    EXPECT_EQ(wp(0).comment, "Old mill, river") << "the comma comes back";
    // Coordinates pass through decimal text and return within a small rounding error; altitude,
    // symbol and time must match exactly.
    EXPECT_NEAR(wp(0).lat, semi(47.5), 60);
    EXPECT_EQ(wp(0).alt, 1000);
    EXPECT_EQ(wp(0).symbol, 18);
    EXPECT_EQ(wp(0).time, 1000) << "the time of day is kept";
    EXPECT_EQ(wp(1).comment, "@ABC harbour");
    EXPECT_NEAR(wp(1).lon, semi(-70.65), 60);
    EXPECT_EQ(wp(1).alt, model::alt_none);
    EXPECT_EQ(wp(1).time, 86400 * 5000 + 45296);
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].name, model::route_name_fix("Tour"));
    // Each point's key is closed by $. The second key contains the @ABC that opens that waypoint's
    // comment, so this tag has to come through the files too.
    EXPECT_EQ(model::state().route[0].keys, "MILL$SYD@ABC$") << "the tagged point is found by its key";
}

TEST_F(OziTest, ReadsLinesAsOziExplorerWritesThem) {
    // The header differs from the writer's: version 1.1, and garmin in its fourth line. The first
    // point has padded fields and extra columns after the altitude, the second stops after the
    // coordinates, the third has an empty comment and the last an empty altitude.
    const std::string f = dir.write(
        "o.wpt",
        "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n"
        "1,CAMP   ,  46.123450,   7.543210,39448.5000000, 17, 1, 3, 0, 65535,Camp site, 0, 0, 0,   3281, 6, 0,17\r\n"
        "\r\n"
        "2,SHORT, 1.0, 2.0\r\n"
        "3,OLD, 1.5, 2.5, 30000, 0, 1, 3, 0, 65535,, 0, 0, 0, -777\r\n"
        "4,NOW, 1.7, 2.7, 32873.4, 300, 1, 3, 0, 65535,x, 0, 0, 0,\r\n");
    lesen(f);
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 4) << "a blank line does not end the file";
    EXPECT_EQ(wp(0).name, "CAMP");
    EXPECT_NEAR(wp(0).lat, semi(46.12345), 60);
    EXPECT_EQ(wp(0).comment, "Camp site");
    // The file gives feet: 3281 x 0.3048 = 1000.05, which rounds to 1000 m.
    EXPECT_EQ(wp(0).alt, 1000);
    EXPECT_EQ(wp(0).symbol, 17);
    // Day 32873 is 1989-12-31, the zero of the program's time. 39448.5 lies 6575 days and half a
    // day, 43200 seconds, after it.
    EXPECT_EQ(wp(0).time, (39448 - 32873) * 86400 + 43200);
    EXPECT_EQ(wp(1).time, heute_00_00_01()) << "no date";
    EXPECT_EQ(wp(1).comment, "");
    EXPECT_EQ(wp(1).alt, model::alt_none);
    // Day 30000 lies 2873 days before the zero, which gives -248227200. A negative time is a real
    // date here and must not be taken for a missing one.
    EXPECT_LT(wp(2).time, 0) << "a date before 1989-12-31";
    EXPECT_EQ(wp(2).alt, model::alt_none) << "-777";
    EXPECT_EQ(wp(3).symbol, 44);
    // Mode and symbol share one field: 300 = 1 x 256 + 44.
    EXPECT_EQ(wp(3).mode, 1) << "300 is display mode 1 with symbol 44";
    EXPECT_EQ(wp(3).time, 34560) << "day 32873.4";
}

// Four point lines give three waypoints, since A occurs in two routes. The route number in the
// file is not the index: the loose point opens a route of its own at 0, so R,0 lands at index 1
// and R,1 at index 2.
TEST_F(OziTest, RouteFileCases) {
    const std::string f = dir.write("r.rte",
                                    "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
                                    "W,0,1,1,LOOSE, 1.0, 2.0, 0, 0, 1, 0, 0, 0,,0,0\r\n"
                                    "R,0,  ,\r\n"
                                    "W,0,1,2,A, 3.0, 4.0, 0, 0, 1, 0, 0, 0,,0,0\r\n"
                                    "W,0,2,3,B, 5.0, 6.0, 0, 0, 1, 0, 0, 0,,0,0\r\n"
                                    "R,1,Second route with a long name,\r\n"
                                    "W,1,1,2,A, 3.0, 4.0, 0, 0, 1, 0, 0, 0,,0,0\r\n");
    lesen(f);
    ASSERT_EQ(anzahl(), 3);
    ASSERT_EQ(model::state().route_max, 2);
    EXPECT_EQ(model::state().route[0].keys, "LOOSE$") << "points before the first route line";
    EXPECT_EQ(model::state().route[1].keys, "A$B$");
    // The name is cut to 16 characters, blanks included.
    EXPECT_EQ(model::state().route[2].name, "Second route wit");
    EXPECT_EQ(model::state().route[2].keys, "A$");
}

TEST_F(OziTest, RefusesOtherFiles) {
    for (const std::string& kopf : {std::string("OziExplorer Track Point File Version 2.0\r\nWGS 84\r\n"), std::string(""),
                                    std::string("\x01\x02\xff garbage")}) {
        leeren();
        imp(io("KEEP", "", 1, 1), -1); // a refused file leaves the list as it was
        end_batch();
        // Messages from filling the list are dropped, so the single one counted below belongs to
        // the reader.
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        const std::string f = dir.write("t.plt", kopf);
        lesen(f);
        ASSERT_EQ(boxes->asked.size(), 1u);
        // Here the text comes first and the path second; the track reader's refusal has them the
        // other way round.
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(2430) + "\r\n" + f);
        ASSERT_EQ(anzahl(), 1);
        EXPECT_EQ(wp(0).name, "KEEP");
    }
}

TEST_F(OziTest, DamagedInputNeverCrashes) {
    // The appended line has fields far out of range: latitude 999, longitude -999, day number
    // 1e308, symbol and altitude 99999999.
    beschaedigt_lesen(testdatei("ozi/two.wpt") + " 3 ,X,999,-999,1e308,99999999, 1, 3,0,0,,0,0,0,99999999\r\n", 9,
                      "OziExplorer Route File\r\nWGS 84\r\n\r\n\r\n", ".rte");
}

// Our files read by GPSBabel, and GPSBabel's files read by us.
TEST_F(OziTest, GpsbabelBothWays) {
    PELMORO_NEEDS_GPSBABEL();
    beispiel_liste();
    ASSERT_TRUE(schreiben(dir.file("ours.wpt"), "W"));
    // The CSV shows how GPSBabel understood our file, in decimal degrees and metres. The 1000.0
    // checked below appears only if it took our altitude as feet.
    ASSERT_TRUE(gpsbabeltest::konvertieren("ozi", dir.file("ours.wpt"), "unicsv,utc=0", dir.file("ours.csv")));
    const std::string csv = dir.read("ours.csv");
    EXPECT_NE(csv.find("47.500000,8.250000,\"MILL\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("-33.800000,-70.650000,\"SYD\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("1000.0"), std::string::npos) << "the altitude in metres: " << csv;

    const std::string gpx = dir.write("gen.gpx",
                                      "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                                      "<wpt lat=\"47.123456\" lon=\"8.123456\"><ele>512</ele><name>MUEHLE</name>"
                                      "<desc>Old mill</desc></wpt>\n"
                                      "<wpt lat=\"-33.5\" lon=\"-151.25\"><name>SOUTH</name><desc>far</desc></wpt>\n"
                                      "<rte><name>Trip</name><rtept lat=\"47.123456\" lon=\"8.123456\"><name>MUEHLE</name></rtept>"
                                      "<rtept lat=\"-33.5\" lon=\"-151.25\"><name>SOUTH</name></rtept></rte>\n</gpx>\n");
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", gpx, "ozi", dir.file("theirs.wpt")));
    // The sample list also holds two waypoints, so without emptying it the count below would pass
    // even if nothing were read.
    leeren();
    app::state().gps_name_len = 20;
    lesen(dir.file("theirs.wpt"));
    for (const auto& a : boxes->asked) ADD_FAILURE() << a.text;
    // Cleared so that the second loop below reports only the messages of the route file.
    boxes->asked.clear();
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "MUEHLE");
    EXPECT_EQ(wp(0).comment, "Old mill");
    EXPECT_NEAR(wp(0).lat, semi(47.123456), 60);
    EXPECT_NEAR(wp(0).lon, semi(8.123456), 60);
    // The altitude travels in feet, 512 m being about 1679.8 ft, so a metre of rounding is
    // allowed.
    EXPECT_NEAR(wp(0).alt, 512, 1);
    EXPECT_EQ(wp(1).name, "SOUTH");
    EXPECT_NEAR(wp(1).lon, semi(-151.25), 60);

    // GPSBabel writes the routes into the route file beside the waypoint file.
    lesen(dir.file("theirs.rte"));
    for (const auto& a : boxes->asked) ADD_FAILURE() << a.text;
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].name, model::route_name_fix("Trip"));
    EXPECT_EQ(model::state().route[0].keys, "MUEHLE$SOUTH$");
    EXPECT_EQ(anzahl(), 2) << "the route's points are the waypoints already read";
}

} // namespace
