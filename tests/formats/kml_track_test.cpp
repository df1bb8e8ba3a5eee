// The track side of KML: placemarks read as tracks, the line pieces by colour, the three
// layouts, the flight line, the mark pins with their markers, appending, and GPSBabel reading
// our KML and writing KML we read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/gpsbabel_fixture.h"
#include "formats/gpx_fixture.h"
#include "formats/track_fixture.h"

namespace {

using formatstest::TrackTest;

int32_t semi(double g) { return static_cast<int32_t>(std::lround(g * 2147483648.0 / 180.0)); }

size_t vorkommen(const std::string& s, const std::string& was) {
    size_t n = 0;
    for (size_t p = s.find(was); p != std::string::npos; p = s.find(was, p + 1)) ++n;
    return n;
}

class KmlTrackTest : public TrackTest {
protected:
    static void flug(int f) { app::state().selfil.Flug = static_cast<int16_t>(f); }
    // n points along a line, colour 1; point i at longitude 8 + i / 100, altitude 100 + i.
    static void linie(int n) {
        std::vector<draw::trackp_rec> pts;
        for (int i = 0; i < n; ++i) {
            draw::trackp_rec p = punkt(semi(47), semi(8 + i / 100.0), 0, "", static_cast<int16_t>(100 + i));
            p.colour = 1;
            pts.push_back(p);
        }
        track_setzen(pts);
    }
};

TEST_F(KmlTrackTest, PlacemarksWithALineBecomeTracks) {
    const std::string datei = dir.write("r.kml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
        "<Placemark><name>Gr\xC3\xBCn &amp; gelb</name><LineString><coordinates>8.5,47.25,500 8.6,47.3,510\n"
        "8.7, 47.35</coordinates></LineString></Placemark>\n"
        "<Placemark><name>Two lines</name><MultiGeometry><LineString><coordinates>1,2,3</coordinates></LineString>"
        "<LineString><coordinates>4,5,6</coordinates></LineString></MultiGeometry></Placemark>\n"
        "<Placemark><name>A point</name><Point><coordinates>1,1,1</coordinates></Point></Placemark>\n"
        "<Placemark><name>PELMORO_flight_up</name><LineString><coordinates>9,9,9</coordinates></LineString></Placemark>\n"
        "<Placemark><LineString><coordinates>-70.5,-33.25,-5</coordinates></LineString></Placemark>\n"
        "</Document></kml>\n");
    lesen(datei, "Google");
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 4);
    EXPECT_EQ(tp(0).lon, semi(8.5));
    EXPECT_EQ(tp(0).lat, semi(47.25));
    EXPECT_EQ(tp(0).alt, 500);
    EXPECT_EQ(tp(0).text, "Gr\xFCn & gelb") << "names come back as they were written";
    EXPECT_EQ(tp(0).trk_start, 1);
    EXPECT_EQ(tp(1).alt, 510);
    EXPECT_EQ(tp(1).trk_start, 0);
    EXPECT_EQ(tp(2).lat, semi(47.35));
    EXPECT_EQ(tp(2).alt, draw::alt_none);
    EXPECT_EQ(tp(3).text, "Two lines");
    EXPECT_EQ(tp(3).alt, 3) << "only the first line of a placemark";
    EXPECT_EQ(tp(4).trk_start, 1);
    EXPECT_EQ(tp(4).lon, semi(-70.5));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tp(i).time, 0);
        EXPECT_EQ(tp(i).pulse, draw::pulse_none);
    }
    EXPECT_EQ(app::state().job_datei, datei) << "the point placemark is for the list";
}

TEST_F(KmlTrackTest, ACutFileLeavesTheTracksAsTheyWere) {
    linie(3);
    flug(0);
    ASSERT_TRUE(schreiben(dir.file("c.kml"), "", "Google"));
    const std::string ganz = dir.read("c.kml");
    for (size_t n = 0; n + 8 < ganz.size(); n += 5) {
        track_setzen({punkt(5, 6, 7)});
        boxes->asked.clear();
        lesen(dir.write("cut.kml", ganz.substr(0, n)), "Google");
        EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("cut.kml") + "\r\n" + app::res_txt(2430)}) << n;
        EXPECT_EQ(draw::state().trackp_max, 0) << n;
    }
}

TEST_F(KmlTrackTest, AColourChangeStartsANewPieceAtTheSamePoint) {
    linie(4);
    draw::state().trackp[2].colour = 4;
    draw::state().trackp[3].colour = 4;
    flug(0);
    ASSERT_TRUE(schreiben(dir.file("f.kml"), "", "Google"));
    const std::string s = dir.read("f.kml");
    EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("f.kml")));
    EXPECT_EQ(vorkommen(s, "<Placemark>"), 2u);
    EXPECT_NE(s.find("<color>ff000000</color>"), std::string::npos);
    EXPECT_NE(s.find("<color>ff0000ff</color>"), std::string::npos);
    EXPECT_NE(s.find("8.010000,47.000000,101 8.020000,47.000000,102 \r\n"), std::string::npos);
    EXPECT_NE(s.find("<coordinates>\r\n8.020000,47.000000,102 8.030000,47.000000,103 \r\n"), std::string::npos);
    EXPECT_NE(s.find("  <name>Pelmoro</name>"), std::string::npos);
    EXPECT_NE(s.find("<name>down</name>"), std::string::npos);
    EXPECT_EQ(vorkommen(s, "<Folder>"), 3u);

    flug(2);
    ASSERT_TRUE(schreiben(dir.file("b.kml"), "", "Google"));
    const std::string b = dir.read("b.kml");
    EXPECT_EQ(b.find("<name>"), std::string::npos);
    EXPECT_EQ(b.find("<Folder>"), std::string::npos);
    EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("b.kml")));
}

TEST_F(KmlTrackTest, TheFlightLineAndTheMarkPins) {
    linie(30);
    draw::state().trackp[10].mark_text = "km 1";
    draw::state().trackp[20].mark_text = "km 2";
    app::state().mark_von = 5;
    app::state().mark_bis = 25;
    flug(1);
    ASSERT_TRUE(schreiben(dir.file("p.kml"), "B", "Google"));
    const std::string s = dir.read("p.kml");
    EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("p.kml")));
    const size_t fl = s.find("PELMORO_flight_up");
    ASSERT_NE(fl, std::string::npos);
    // The flight line begins with the point before the range.
    EXPECT_NE(s.find("<coordinates>\r\n8.040000,47.000000,104 8.050000,47.000000,105 ", fl), std::string::npos);
    EXPECT_EQ(vorkommen(s, "<name>km 1</name>"), 1u);
    EXPECT_EQ(vorkommen(s, "<name>km 2</name>"), 1u);
    EXPECT_EQ(vorkommen(s, "<scale>0.2</scale>"), 9u);
    for (int i = 11; i <= 19; ++i)
        EXPECT_NE(s.find("8." + std::to_string(i) + "0000,47.000000," + std::to_string(100 + i) + "             </coordinates>"),
                  std::string::npos)
            << i;
    EXPECT_NE(s.find("<LookAt> <longitude>8.050000</longitude>;<latitude>47.000000</latitude>"), std::string::npos);

    // Read back: the line is a track, the flight line is skipped, the pins are for the list.
    draw::reset_state();
    lesen(dir.file("p.kml"), "Google");
    EXPECT_EQ(draw::state().trackp_max, 20);
    EXPECT_EQ(tp(0).lon, semi(8.05));
    EXPECT_EQ(tp(0).alt, 105);
    EXPECT_EQ(app::state().job_datei, dir.file("p.kml"));
}

TEST_F(KmlTrackTest, NoAltitudeIsWrittenAsTheNoneValueAndReadBackAsNone) {
    track_setzen({punkt(semi(1), semi(2), 0, "x", draw::alt_none), punkt(semi(1.5), semi(2.5), 0)});
    draw::state().trackp[1].alt = draw::alt_none;
    flug(0);
    ASSERT_TRUE(schreiben(dir.file("n.kml"), "", "Google"));
    EXPECT_NE(dir.read("n.kml").find("2.000000,1.000000,-32768 "), std::string::npos);
    draw::reset_state();
    lesen(dir.file("n.kml"), "Google");
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(tp(0).alt, draw::alt_none);
    EXPECT_EQ(tp(0).text, "x");
}

TEST_F(KmlTrackTest, AppendingGoesBeforeTheOldDocumentEnd) {
    linie(2);
    flug(0);
    ASSERT_TRUE(schreiben(dir.file("a.kml"), "", "Google"));
    linie(3);
    ASSERT_TRUE(schreiben(dir.file("a.kml"), "A", "Google"));
    const std::string s = dir.read("a.kml");
    EXPECT_EQ(vorkommen(s, "<?xml"), 1u);
    EXPECT_EQ(vorkommen(s, "</Document>"), 1u);
    EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("a.kml")));
    draw::reset_state();
    lesen(dir.file("a.kml"), "Google");
    EXPECT_EQ(draw::state().trackp_max, 4);
}

TEST_F(KmlTrackTest, GpsbabelReadsOurKmlAndWeReadItsKml) {
    PELMORO_NEEDS_GPSBABEL();
    linie(20);
    flug(0);
    ASSERT_TRUE(schreiben(dir.file("our.kml"), "", "Google"));
    ASSERT_TRUE(gpsbabeltest::konvertieren("kml", dir.file("our.kml"), "gpx", dir.file("from_kml.gpx")));
    const std::vector<draw::trackp_rec> vorher = draw::state().trackp;
    draw::reset_state();
    lesen(dir.file("from_kml.gpx"), "GPS");
    ASSERT_EQ(draw::state().trackp_max, 19);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(tp(i).lat, vorher[i].lat, 6) << i;
        EXPECT_NEAR(tp(i).lon, vorher[i].lon, 6) << i;
        EXPECT_EQ(tp(i).alt, vorher[i].alt) << i;
    }

    // GPSBabel's own KML of the same track (its document style, line strings with altitudes).
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", dir.file("from_kml.gpx"), "kml,points=0", dir.file("theirs.kml")));
    draw::reset_state();
    lesen(dir.file("theirs.kml"), "Google");
    ASSERT_EQ(draw::state().trackp_max, 19);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(tp(i).lat, vorher[i].lat, 6) << i;
        EXPECT_NEAR(tp(i).lon, vorher[i].lon, 6) << i;
        EXPECT_EQ(tp(i).alt, vorher[i].alt) << i;
    }
}

} // namespace
