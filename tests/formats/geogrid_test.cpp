// GeogridViewer files: the overlay written (text and line symbols, the closing section, the
// one-time hint), the overlay read back (names made for the receiver, routes R-1 with point
// waypoints, the declared symbol count), GPSBabel reading our line symbols as a track and we
// reading its track as a route, the coordinate list with its header, datum, altitude marker
// and point names, and damaged input.
#include <string>

#include "app/restxt.h"
#include "formats/fields.h"
#include "formats/geogrid.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "gpsbabel_fixture.h"
#include "model/list_rows.h"
#include "platform/boxes.h"
#include "platform/files.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// Tests overlays and coordinate lists as carriers of waypoints and routes. liste() puts three
// waypoints and a route into the shared model, the writer turns them into symbols, and the reader
// builds waypoints and routes again from symbols or list lines. Text symbols become waypoints,
// while line symbols become routes whose points are added as waypoints with made-up names. Answers
// to message boxes must be queued before the job that raises them. Tests that read after writing
// empty the list first, so what they find comes from the file.
class GeogridTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "GeogridViewer";
        // The hint appears once in a run of the program. Without the reset, a test that expects it
        // would depend on which tests ran before.
        formats::geogrid_hinweis_zuruecksetzen();
    }
    // Two of the three list rows are selected. A job with "WMR" reports 2 waypoints, while one
    // with "W" writes 3 whatever the selection. The rows must exist before they can be selected,
    // so add_rows() comes first.
    void liste() {
        add_wp("MILL", "", 48.25, 11.5);
        add_wp("SOUTH", "", -5.5, -71.06);
        add_wp("HIDDEN", "", 10, 10);
        add_rows();
        model::ModelState& m = model::state();
        // Position values rounded from the degrees (the file shows them to eight decimals).
        const double pos[3][2] = {{48.25, 11.5}, {-5.5, -71.06}, {10, 10}};
        for (int i = 0; i < 3; ++i) {
            m.wayp[static_cast<size_t>(i)].lat = formats::semikreise(pos[i][0]);
            m.wayp[static_cast<size_t>(i)].lon = formats::semikreise(pos[i][1]);
        }
        m.Waypl2.set_selected(1, true);
        m.Waypl2.set_selected(2, true);
        m.route.resize(1);
        // Route names are padded with blanks to 16 characters, and the names the reader makes are
        // compared in the same form.
        m.route[0].name = "Walk            ";
        // Each waypoint name in the keys ends with "$". GONE is not in the list, so the writer
        // meets a key that it cannot resolve.
        m.route[0].keys = "MILL$HIDDEN$GONE$SOUTH$";
        m.route[0].color = 3;
        m.route_max = 0;
    }
};

TEST_F(GeogridTest, WritesTextSymbolsLineSymbolsAndTheOverlaySection) {
    liste();
    boxes->answer(platform::vbOK);
    ASSERT_TRUE(schreiben(dir.file("o.ovl"), "WMR"));
    std::string golden;
    ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/geogrid/two.ovl", golden));
    EXPECT_EQ(dir.read("o.ovl"), golden);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2432));
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 1"));
    // The hint comes once a run; routes alone give line symbols only.
    ASSERT_TRUE(schreiben(dir.file("r.ovl"), "R"));
    // No second answer was queued for the routes-only write, and the count of boxes stays at 1.
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(dir.read("r.ovl").find("Typ=2"), std::string::npos);
}

TEST_F(GeogridTest, AnAbortLeavesTheRoutesOutAndReportsNoSuccess) {
    liste();
    // The job is set up by hand here so that the abort flag is already raised when the writer
    // starts.
    app::state().job_datei = dir.file("a.ovl");
    // Cleared first, so that an "OK" found afterwards could only come from this job.
    app::jobs().akt.clear();
    app::jobs().job_abbruch = 1;
    boxes->answer(platform::vbOK);
    formats::D_W_Schreiben("WR", false);
    EXPECT_NE(app::jobs().akt, "OK");
    const std::string t = dir.read("a.ovl");
    EXPECT_EQ(t.find("Typ=3"), std::string::npos);
    // The closing section is written even after the abort, and its count fits what is in the file:
    // three text symbols and no line symbol.
    EXPECT_NE(t.find("Symbols= 3"), std::string::npos) << t;
}

TEST_F(GeogridTest, ReadsAnOverlayBack) {
    // Six characters are just enough for made-up names such as "R01-02".
    app::state().gps_name_len = 6;
    // The third symbol has neither a colour nor a point count, so the reader has to manage without
    // both.
    const std::string f = dir.write("o.ovl",
                                    "[Symbol 1]\r\nTyp=2\r\nXKoord=11.50000000\r\nYKoord=48.25000000\r\nText=mill\r\n\r\n"
                                    "[Symbol 2]\r\nTyp=3\r\nCol= 3\r\nPunkte= 2\r\nXKoord0=11.6\r\nYKoord0=48.3\r\n"
                                    "XKoord1=11.7\r\nYKoord1=48.4\r\n\r\n"
                                    "[Symbol 3]\r\nTyp=3\r\nXKoord0=11.8\r\nYKoord0=48.5\r\n\r\n"
                                    "[Overlay] \r\nSymbols= 3\r\n");
    lesen(f);
    EXPECT_TRUE(boxes->asked.empty()) << "the symbol count matches";
    ASSERT_EQ(anzahl(), 4);
    EXPECT_EQ(wp(0).name, "mill");
    EXPECT_NEAR(wp(0).lat, semi(48.25), 2);
    EXPECT_NEAR(wp(0).lon, semi(11.5), 2);
    // The remainder of a day's 86400 seconds is 1, so the time is 00:00:01 on whatever date was
    // given.
    EXPECT_EQ(wp(0).time % 86400, 1);
    EXPECT_EQ(wp(0).alt, model::alt_none);
    // The route points are new waypoints numbered by route and by the XKoord lines of the file.
    EXPECT_EQ(wp(1).name, "R01-02");
    // The text symbol holds the first XKoord line of the file, the first route the second and
    // third, and the second route the fourth. The number after the dash therefore does not start
    // again at 1 with a new route.
    EXPECT_EQ(wp(2).name, "R01-03");
    EXPECT_EQ(wp(3).name, "R02-04");
    const model::ModelState& m = model::state();
    // route_max is the highest index in use, so 1 means two routes and -1 none.
    ASSERT_EQ(m.route_max, 1);
    EXPECT_EQ(m.route[0].name, "R-1             ");
    EXPECT_EQ(m.route[0].keys, "R01-02$R01-03$");
    EXPECT_EQ(m.route[1].name, "R-2             ");
    EXPECT_EQ(m.route[1].keys, "R02-04$");
    EXPECT_EQ(m.route[1].color, m.route[0].color) << "the colour of the first route";
}

TEST_F(GeogridTest, OurOverlayReadsBack) {
    liste();
    boxes->answer(platform::vbOK);
    ASSERT_TRUE(schreiben(dir.file("o.ovl"), "W"));
    leeren();
    lesen(dir.file("o.ovl"));
    ASSERT_EQ(anzahl(), 3);
    EXPECT_EQ(wp(0).name, "MILL");
    // Eight decimals of a degree are finer than one semicircle, about 0.00000008 degrees, so the
    // stored integer comes back exactly.
    EXPECT_EQ(wp(1).lat, formats::semikreise(-5.5));
    EXPECT_EQ(wp(1).lon, formats::semikreise(-71.06));
}

TEST_F(GeogridTest, AMissingDeclarationAndOtherSymbolTypes) {
    boxes->answer(platform::vbOK);
    // Without an overlay section there is no declared count to compare, which the reader reports.
    // The circle adds no waypoint, but its XKoord line is the first of three, so the route point
    // at the end gets number 03.
    const std::string f = dir.write("m.ovl",
                                    "[Symbol 1]\r\nTyp=6\r\nXKoord=1\r\nYKoord=2\r\n"
                                    "[Symbol 2]\r\nTyp=2\r\nXKoord=11.5\r\nYKoord=48.25\r\nText=a=b\r\n"
                                    "[Symbol 3]\r\nTyp=3\r\nXKoord0=11.6\r\nYKoord0=48.3\r\n");
    app::state().gps_name_len = 6;
    lesen(f);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, f + "\r\n" + app::res_txt(2431));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "a") << "cut at the second \"=\"";
    EXPECT_EQ(wp(1).name, "R01-03") << "the circle's XKoord line counts too";
    ASSERT_EQ(model::state().route_max, 0) << "the line symbol at the end still forms a route";
}

TEST_F(GeogridTest, ASymbolTypeBeyondTheRangeOfANumberIsDamage) {
    // 4294967296 is 2 to the power of 32. Its low 32 bits are zero, so a conversion that wraps
    // would take it for type 0 instead of reporting damage.
    for (const char* typ : {"1E60", "-1E60", "4294967296"}) {
        SCOPED_TRACE(typ);
        leeren();
        // Boxes of the pass before would otherwise be counted again, as each pass expects exactly
        // one.
        boxes->asked.clear();
        const std::string f = dir.write("t.ovl", std::string("[Symbol 1]\r\nTyp=2\r\nXKoord=11.5\r\nYKoord=48.25\r\nText=KEPT\r\n"
                                                             "[Symbol 2]\r\nTyp=") +
                                                     typ + "\r\nXKoord=1\r\nYKoord=2\r\nText=NO\r\n");
        boxes->answer(platform::vbOK);
        lesen(f);
        EXPECT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked.at(0).text, f + "\r\n" + app::res_txt(2430));
        ASSERT_EQ(anzahl(), 1) << "what came before the damage stays";
        EXPECT_EQ(wp(0).name, "KEPT");
    }
}

TEST_F(GeogridTest, GpsbabelReadsOurLineSymbolsAndWeReadItsTrack) {
    PELMORO_NEEDS_GPSBABEL();
    liste();
    boxes->answer(platform::vbOK);
    ASSERT_TRUE(schreiben(dir.file("o.ovl"), "WR"));
    ASSERT_TRUE(gpsbabeltest::konvertieren("ggv_ovl", dir.file("o.ovl"), "gpx", dir.file("o.gpx")));
    const std::string gpx = dir.read("o.gpx");
    // The degrees of the position values, to the eight decimals written.
    EXPECT_NE(gpx.find("lat=\"48.249999970\" lon=\"11.499999990\""), std::string::npos) << gpx;
    // -5.5 degrees are -65617555.91 semicircles, stored as -65617556. That is -5.500000007
    // degrees, written as -5.50000001, and GPSBabel adds a ninth digit.
    EXPECT_NE(gpx.find("lat=\"-5.500000010\" lon=\"-71.059999970\""), std::string::npos) << gpx;

    dir.write("t.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>T</name><trkseg>"
                       "<trkpt lat=\"48.25\" lon=\"11.5\"/><trkpt lat=\"48.3\" lon=\"11.6\"/>"
                       "</trkseg></trk></gpx>\n");
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", dir.file("t.gpx"), "ggv_ovl", dir.file("t.ovl")));
    leeren();
    lesen(dir.file("t.ovl"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_NEAR(wp(1).lat, semi(48.3), 2);
    EXPECT_NEAR(wp(1).lon, semi(11.6), 2);
    ASSERT_EQ(model::state().route_max, 0);
    // The keys are compared with the names the waypoints really got, so this check does not depend
    // on how the reader numbers them.
    EXPECT_EQ(model::state().route[0].keys, wp(0).name + "$" + wp(1).name + "$");
}

TEST_F(GeogridTest, ReadsACoordinateList) {
    geo::state().posform = 4;
    const int16_t datum = geo::state().datum;
    // Longitude comes before latitude, and a tab ends the position. Before the marker line the
    // next column is the name; after it the altitude comes first and the name follows. The line "
    // ,ignored" gives no point and no number.
    const std::string f = dir.write("l.coo",
                                    "\r\n"
                                    "Koordinatenliste: Geographische Koordinaten (Grad/Min/Sek)\r\n"
                                    "WGS 84\r\n"
                                    "E 8\xB0 12' 30\",N 48\xB0 15' 00\"\tBahnhof \r\n"
                                    "West 8\xB0 12' 30\",N 48\xB0 15' 00\"\r\n"
                                    " ,ignored\r\n"
                                    "# H\xF6he=m\r\n"
                                    "E 9\xB0 00' 00\",N 47\xB0 00' 00\"\t512.6\tGipfel\r\n");
    lesen(f);
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 3);
    // The name is in capitals, and the blank before the line end is gone.
    EXPECT_EQ(wp(0).name, "BAHNHOF");
    EXPECT_NEAR(wp(0).lat, semi(48.25), 60);
    EXPECT_NEAR(wp(0).lon, semi(8 + 12.5 / 60), 60);
    // A point without a name is called after its place among the points, here the second.
    EXPECT_EQ(wp(1).name, "P2");
    EXPECT_NEAR(wp(1).lon, semi(-(8 + 12.5 / 60)), 60);
    EXPECT_EQ(wp(2).name, "GIPFEL");
    // 512.6 is rounded to the nearest metre, not cut to 512.
    EXPECT_EQ(wp(2).alt, 513);
    EXPECT_EQ(wp(1).alt, model::alt_none);
    // The points of a list also form one route, in the order of the lines.
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].name, "COO             ");
    EXPECT_EQ(model::state().route[0].keys, "BAHNHOF$P2$GIPFEL$");
    EXPECT_EQ(geo::state().posform, 4);
    EXPECT_EQ(geo::state().datum, datum);
}

TEST_F(GeogridTest, ACoordinateListWithoutItsHeaderIsRefused) {
    boxes->answer(platform::vbOK);
    const std::string f = dir.write("x.coo", "E 8,N 48\tA\r\n");
    lesen(f);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, f + "\r\n" + app::res_txt(2470));
    EXPECT_EQ(anzahl(), 0);
}

TEST_F(GeogridTest, AFileCutShortGivesTheWaypointsBeforeTheCut) {
    // The writer's overlay with its line symbol, cut at every byte: a symbol spans lines, so
    // the last one read may lack fields even at a line end, and without the overlay section at
    // the end the reader says that the declaration is missing.
    app::state().gps_name_len = 6;
    const std::string ovl = testdatei("geogrid/two.ovl");
    gekappt_pruefen(ovl, alle_stellen(ovl), ".ovl", {}, false, {"\x01\r\n" + app::res_txt(2431)});
    // A coordinate list cut at every byte: without its header line, or ending before its datum
    // line, it is refused; a datum cut short is not in the datum list, which the reader says.
    const std::string coo = "\r\n"
                            "Koordinatenliste: Geographische Koordinaten (Grad/Min/Sek)\r\n"
                            "WGS 84\r\n"
                            "E 8\xB0 12' 30\",N 48\xB0 15' 00\"\tBahnhof \r\n"
                            "West 8\xB0 12' 30\",N 48\xB0 15' 00\"\r\n"
                            "# H\xF6he=m\r\n"
                            "E 9\xB0 00' 00\",N 47\xB0 00' 00\"\t512.6\tGipfel\r\n";
    gekappt_pruefen(coo, alle_stellen(coo), ".coo", {app::res_txt(2470), "Input past end of file"}, true,
                    {app::res_txt(2990, "\x01")});
}

TEST_F(GeogridTest, DamagedInput) {
    fragen_erlaubt();
    std::string muell = "[Symbol 1]\r\nTyp=3\r\n";
    for (int i = 0; i < 400; ++i) muell += static_cast<char>((i * 53) & 0xFF);
    lesen(dir.write("junk.ovl", muell));
    // This file has keys without any symbol heading, coordinates outside the globe, a value of
    // 1e300, an empty text and a symbol count that is no number.
    lesen(dir.write("j2.ovl", "XKoord=999\nYKoord=-999\nTyp=3\nYKoord=1e300\nText=\nSymbols=x\n"));
    lesen(dir.write("j3.coo", "Geographische Koordinaten (dezimal)\n"));
    lesen(dir.write("j4.coo", ""));
    lesen(dir.write("j5.coo", "Geographische Koordinaten (dezimal)\nWGS84\n# H\xF6he=m\n1,2\t99999999\tX\n"));
    SUCCEED();
}

} // namespace
