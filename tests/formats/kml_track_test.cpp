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

// Turns degrees into the signed 32-bit unit of the track points, in which 180 degrees are 2^31: 90
// gives 1073741824, and one degree is about 11930465 units. The argument must stay below 180,
// because 2^31 itself does not fit into int32_t.
int32_t semi(double g) { return static_cast<int32_t>(std::lround(g * 2147483648.0 / 180.0)); }

// Counts by searching again one character after each hit, so overlapping hits would count too. The
// tags and texts looked for here cannot overlap themselves.
size_t vorkommen(const std::string& s, const std::string& was) {
    size_t n = 0;
    for (size_t p = s.find(was); p != std::string::npos; p = s.find(was, p + 1)) ++n;
    return n;
}

// The tests set a track, choose a layout with flug, write it under the key "Google" and search the
// text of the file. Then they clear the drawing state and read the file back. trackp_max is the
// highest index, so n points give n - 1 and an empty track gives -1.
class KmlTrackTest : public TrackTest {
protected:
    // Chooses the layout for the next schreiben: 0 writes folders and named lines, 1 adds the
    // flight line and the mark pins, 2 writes bare lines without names or folders.
    static void flug(int f) { app::state().selfil.Flug = static_cast<int16_t>(f); }
    // n points along a line, colour 1; point i at longitude 8 + i / 100, altitude 100 + i.
    static void linie(int n) {
        std::vector<draw::trackp_rec> pts;
        for (int i = 0; i < n; ++i) {
            // All points share latitude 47, so ",47.000000," in a file marks one coordinate, and
            // the longitude and altitude tell which point it is: point 2 is 8.020000 and 102.
            draw::trackp_rec p = punkt(semi(47), semi(8 + i / 100.0), 0, "", static_cast<int16_t>(100 + i));
            p.colour = 1;
            pts.push_back(p);
        }
        // Replaces the whole track, so a second call does not add to the first.
        track_setzen(pts);
    }
};

// Five points must come out: three from the first line, one from "Two lines" and one from the
// placemark without a name. The point placemark and the flight line add none.
TEST_F(KmlTrackTest, PlacemarksWithALineBecomeTracks) {
    // KML writes longitude, latitude and an optional altitude. The blank in "8.7, 47.35" belongs
    // to the coordinate, which must stay one point without altitude and not fall apart into two.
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
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10241)}) << "the second line of \"Two lines\"";
    ASSERT_EQ(draw::state().trackp_max, 4);
    EXPECT_EQ(tp(0).lon, semi(8.5));
    EXPECT_EQ(tp(0).lat, semi(47.25));
    EXPECT_EQ(tp(0).alt, 500);
    // The two UTF-8 bytes C3 BC come back as the single byte FC, and the entity as a plain
    // ampersand.
    EXPECT_EQ(tp(0).text, "Gr\xFCn & gelb") << "names come back as they were written";
    EXPECT_EQ(tp(0).trk_start, 1);
    EXPECT_EQ(tp(1).alt, 510);
    EXPECT_EQ(tp(1).trk_start, 0);
    EXPECT_EQ(tp(2).lat, semi(47.35));
    EXPECT_EQ(tp(2).alt, draw::alt_none);
    EXPECT_EQ(tp(3).text, "Two lines");
    EXPECT_EQ(tp(3).alt, 3) << "only the first line of a placemark";
    // A line without a name still starts a track of its own; otherwise its point would hang on to
    // the track before.
    EXPECT_EQ(tp(4).trk_start, 1);
    EXPECT_EQ(tp(4).lon, semi(-70.5));
    for (int i = 0; i < 5; ++i) {
        // The coordinates of a line carry neither time nor pulse, so each point must hold the
        // values for "none".
        EXPECT_EQ(tp(i).time, 0);
        EXPECT_EQ(tp(i).pulse, draw::pulse_none);
    }
    EXPECT_EQ(app::state().job_datei, datei) << "the point placemark is for the list";
}

// A file that breaks off must be refused as a whole with a single message. No point read before
// the cut may reach the track.
TEST_F(KmlTrackTest, ACutFileLeavesTheTracksAsTheyWere) {
    linie(3);
    flug(0);
    ASSERT_TRUE(schreiben(dir.file("c.kml"), "", "Google"));
    const std::string ganz = dir.read("c.kml");
    // The cuts begin with an empty file and go on in steps of five bytes. The last one still lacks
    // at least nine bytes, so the end of the document is never complete.
    for (size_t n = 0; n + 8 < ganz.size(); n += 5) {
        // One point stands in for the old track: trackp_max stays 0 if it is untouched, while an
        // emptied track would give -1 and added points more than 0.
        track_setzen({punkt(5, 6, 7)});
        boxes->asked.clear();
        lesen(dir.write("cut.kml", ganz.substr(0, n)), "Google");
        EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("cut.kml") + "\r\n" + app::res_txt(2430)}) << n;
        EXPECT_EQ(draw::state().trackp_max, 0) << n;
    }
}

// Points 0 and 1 have colour 1, points 2 and 3 colour 4. The first piece runs on to point 2 and
// the second begins there again, so that no gap shows between the colours.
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
    // KML orders its colours as alpha, blue, green, red, so this is opaque red, and the one above
    // is opaque black.
    EXPECT_NE(s.find("<color>ff0000ff</color>"), std::string::npos);
    EXPECT_NE(s.find("8.010000,47.000000,101 8.020000,47.000000,102 \r\n"), std::string::npos);
    EXPECT_NE(s.find("<coordinates>\r\n8.020000,47.000000,102 8.030000,47.000000,103 \r\n"), std::string::npos);
    EXPECT_NE(s.find("  <name>Pelmoro</name>"), std::string::npos);
    EXPECT_NE(s.find("<name>down</name>"), std::string::npos);
    EXPECT_EQ(vorkommen(s, "<Folder>"), 3u);

    // In this layout the file has no names and no folders, but it must still be well formed.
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
    // The letter "B" writes only the range of these two marks, ends included: points 5 to 25,
    // which are 21 points.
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
    // One small marker for each point between the two pins: points 11 to 19.
    EXPECT_EQ(vorkommen(s, "<scale>0.2</scale>"), 9u);
    // Two digits in i are needed to build the text: 11 gives "8.110000" and the altitude 111.
    for (int i = 11; i <= 19; ++i)
        EXPECT_NE(s.find("8." + std::to_string(i) + "0000,47.000000," + std::to_string(100 + i) + "             </coordinates>"),
                  std::string::npos)
            << i;
    // The view is aimed at the first point of the range, point 5. The semicolon between the two
    // elements is part of the text that is written.
    EXPECT_NE(s.find("<LookAt> <longitude>8.050000</longitude>;<latitude>47.000000</latitude>"), std::string::npos);

    // Read back: the line is a track, the flight line is skipped, the pins are for the list.
    draw::reset_state();
    lesen(dir.file("p.kml"), "Google");
    // Index 20 stands for the 21 points of the range. If the flight line were read as a track,
    // there would be more.
    EXPECT_EQ(draw::state().trackp_max, 20);
    EXPECT_EQ(tp(0).lon, semi(8.05));
    EXPECT_EQ(tp(0).alt, 105);
    EXPECT_EQ(app::state().job_datei, dir.file("p.kml"));
}

TEST_F(KmlTrackTest, APointWithoutAltitudeIsWrittenAsLongitudeAndLatitudeAlone) {
    // In every layout: the lines, the flight line and the mark pins.
    for (int f : {0, 1, 2}) {
        SCOPED_TRACE(f);
        draw::reset_state();
        // Only the middle point has an altitude. The last one leaves the argument out, which gives
        // alt_none as well.
        track_setzen({punkt(semi(1), semi(2), 0, "x", draw::alt_none), punkt(semi(1.5), semi(2.5), 0, "", 300),
                      punkt(semi(1.75), semi(2.75), 0)});
        draw::state().trackp[0].mark_text = "start";
        draw::state().trackp[2].mark_text = "end";
        flug(f);
        ASSERT_TRUE(schreiben(dir.file("n.kml"), "", "Google"));
        const std::string s = dir.read("n.kml");
        EXPECT_TRUE(gpxtest::wohlgeformt(dir.file("n.kml")));
        // This is the number behind alt_none; as an altitude it would put the point far below the
        // ground.
        EXPECT_EQ(s.find("-32768"), std::string::npos);
        // The comma goes with the altitude: a point without one ends right after its latitude,
        // while the middle point keeps ",300".
        EXPECT_NE(s.find("<coordinates>\r\n2.000000,1.000000 2.500000,1.500000,300 2.750000,1.750000 \r\n"),
                  std::string::npos);
        if (f == 1) {
            // Each pin and two markers beside it.
            EXPECT_EQ(vorkommen(s, "2.000000,1.000000             </coordinates>"), 3u);
            EXPECT_EQ(vorkommen(s, "2.750000,1.750000             </coordinates>"), 3u);
        }
        draw::reset_state();
        lesen(dir.file("n.kml"), "Google");
        EXPECT_TRUE(meldungen().empty());
        ASSERT_EQ(draw::state().trackp_max, 2);
        EXPECT_EQ(tp(0).alt, draw::alt_none);
        // The bare layout writes no names, so the text of the first point is lost there.
        EXPECT_EQ(tp(0).text, f == 2 ? "" : "x");
        EXPECT_EQ(tp(1).alt, 300);
        EXPECT_EQ(tp(2).alt, draw::alt_none);
    }

    // The none value in a file written before still reads as no altitude.
    draw::reset_state();
    lesen(dir.write("old.kml", "<kml><Document><Placemark><name>x</name><LineString><coordinates>"
                               "2.000000,1.000000,-32768 2.500000,1.500000,300 </coordinates></LineString>"
                               "</Placemark></Document></kml>"),
          "Google");
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(tp(0).alt, draw::alt_none);
    EXPECT_EQ(tp(1).alt, 300);
}

// Checks with a foreign reader that a missing altitude is really missing from the file and is not
// a number that only our own reader understands.
TEST_F(KmlTrackTest, GpsbabelReadsNoAltitudeWhereThePointHasNone) {
    PELMORO_NEEDS_GPSBABEL();
    track_setzen({punkt(semi(1), semi(2), 0), punkt(semi(1.5), semi(2.5), 0, "", 300), punkt(semi(1.75), semi(2.75), 0)});
    for (int f : {0, 1}) {
        SCOPED_TRACE(f);
        flug(f);
        ASSERT_TRUE(schreiben(dir.file("n.kml"), "", "Google"));
        ASSERT_TRUE(gpsbabeltest::konvertieren("kml", dir.file("n.kml"), "gpx", dir.file("n.gpx")));
        const std::string g = dir.read("n.gpx");
        EXPECT_EQ(g.find("-32768"), std::string::npos) << g;
        EXPECT_EQ(vorkommen(g, "<ele>"), f == 0 ? 1u : 2u) << g; // 300 m, in the flight line too
        // Only the beginning of the number is compared, so the decimals GPSBabel writes do not
        // matter.
        EXPECT_NE(g.find("<ele>300"), std::string::npos) << g;
    }
}

// A point of colour 0 must be written in the colour of its class, and a track with neither in
// black. The pieces then depend on the track alone and not on what was last on the screen.
TEST_F(KmlTrackTest, TheFileDoesNotDependOnTheViewOfTheLastDrawing) {
    // The drawing gives points outside its area colour 0 and every point its colour class;
    // a track never drawn has neither.
    struct Fall {
        const char* was;
        std::vector<int16_t> colour, klasse;
        std::vector<std::string> farben; // the colours of the line placemarks
    };
    // In the third case point 2 has colour 0 and class 1 and counts as black, point 3 has colour 0
    // and class 4 and counts as red. That leaves one change of colour, at point 3, and so two
    // lines.
    const std::vector<Fall> faelle = {
        {"partly outside the view", {1, 1, 0, 0, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1}, {"ff000000"}},
        {"never drawn", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {"ff000000"}},
        {"outside, in another class", {1, 1, 0, 0, 4, 4, 0, 0}, {1, 1, 1, 4, 4, 4, 4, 4},
         {"ff000000", "ff0000ff"}},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.was);
        linie(8);
        for (size_t i = 0; i < 8; ++i) {
            draw::state().trackp[i].colour = c.colour[i];
            draw::state().trackp[i].colour_class = c.klasse[i];
        }
        flug(1);
        ASSERT_TRUE(schreiben(dir.file("v.kml"), "", "Google"));
        const std::string s = dir.read("v.kml");
        const size_t fl = s.find("PELMORO_flight_up");
        ASSERT_NE(fl, std::string::npos);
        // The name stands inside its placemark, so the start is searched backwards from it. The
        // text before holds only the ordinary lines, the rest the flight line, and each part can
        // be counted alone.
        const size_t flug_anfang = s.rfind("<Placemark>", fl);
        const std::string linien = s.substr(0, flug_anfang), flug_teil = s.substr(flug_anfang);
        EXPECT_EQ(vorkommen(linien, "<Placemark>"), c.farben.size());
        // The flight line is split by colour just as the ordinary lines are.
        EXPECT_EQ(vorkommen(flug_teil, "PELMORO_flight_up"), c.farben.size() > 1 ? 2u : 1u);
        for (const std::string& f : c.farben)
            EXPECT_EQ(vorkommen(linien, "<color>" + f + "</color>"), 1u) << f;
        EXPECT_EQ(s.find("ffffffff"), std::string::npos);
        // One coordinate per point, and the point at a change of colour twice.
        EXPECT_EQ(vorkommen(linien, ",47.000000,"), 8u + c.farben.size() - 1);
        draw::reset_state();
        lesen(dir.file("v.kml"), "Google");
        // With two colours the shared point is read twice: 9 points, highest index 8. With one
        // colour it is 8 points and index 7.
        EXPECT_EQ(draw::state().trackp_max, 8 + static_cast<int32_t>(c.farben.size()) - 2);
    }
}

// One line per placemark is read. The further lines of a placemark and all tracks with times are
// counted and named in one note, but lines under the name of the flight line are passed over
// without being counted.
TEST_F(KmlTrackTest, TheLinesAndTracksNotReadAreCounted) {
    const std::string kopf = "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
                             "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Document>\n";
    const std::string ls = "<LineString><coordinates>8.5,47.25,500 8.6,47.3,510</coordinates></LineString>";
    const std::string gx = "<gx:Track><when>2021-06-01T10:00:00Z</when><gx:coord>8.5 47.25 500</gx:coord></gx:Track>";
    struct Fall {
        const char* was;
        std::string inhalt;
        // punkte is the number of points that must be read, nicht_gelesen the number the note must
        // give.
        int32_t punkte;
        int32_t nicht_gelesen;
    };
    // Five lines in one placemark give the 2 points of the first and a count of 4. One track alone
    // and three in a multi-track also give 4, so the multi-track itself adds nothing.
    const std::vector<Fall> faelle = {
        {"five lines in one placemark",
         "<Placemark><name>m</name><MultiGeometry>" + ls + ls + ls + ls + ls +
             "</MultiGeometry></Placemark>",
         2, 4},
        {"a line each", "<Placemark>" + ls + "</Placemark><Placemark>" + ls + "</Placemark>", 4, 0},
        {"tracks with times",
         "<Placemark><name>t</name>" + gx + "</Placemark>"
         "<Placemark><gx:MultiTrack>" + gx + gx + gx + "</gx:MultiTrack></Placemark>",
         0, 4},
        {"a line and a track", "<Placemark><MultiGeometry>" + ls + gx + "</MultiGeometry></Placemark>", 2, 1},
        {"points and the flight line",
         "<Placemark><name>p</name><Point><coordinates>1,1,1</coordinates></Point></Placemark>"
         "<Placemark><name>PELMORO_flight_up</name><MultiGeometry>" + ls + ls + "</MultiGeometry></Placemark>",
         0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        draw::reset_state();
        boxes.boxes().asked.clear();
        lesen(dir.write("m.kml", kopf + f.inhalt + "</Document></kml>\n"), "Google");
        // No points at all gives -1, the value after the reset.
        EXPECT_EQ(draw::state().trackp_max, f.punkte - 1);
        // There is no box for zero, a text of its own for exactly one, and a text with the number
        // for more.
        if (f.nicht_gelesen == 0)
            EXPECT_TRUE(meldungen().empty()) << testing::PrintToString(meldungen());
        else
            EXPECT_EQ(meldungen(), std::vector<std::string>{f.nicht_gelesen == 1 ? app::res_txt(10241)
                                                                     : app::res_txt(10000, f.nicht_gelesen)});
    }

    // A file the program wrote in the layout with flight line and pins reads without a note.
    linie(30);
    draw::state().trackp[10].mark_text = "km 1";
    draw::state().trackp[20].mark_text = "km 2";
    // A single point of another colour makes three pieces: points 0 to 15, 15 to 16 and 16 to 29.
    // Those are 16 + 2 + 14 = 32 points, hence the index 31 below.
    draw::state().trackp[15].colour = 3;
    flug(1);
    ASSERT_TRUE(schreiben(dir.file("own.kml"), "", "Google"));
    draw::reset_state();
    boxes.boxes().asked.clear();
    lesen(dir.file("own.kml"), "Google");
    EXPECT_EQ(draw::state().trackp_max, 31);
    EXPECT_TRUE(meldungen().empty()) << testing::PrintToString(meldungen());
}

// KML 2.3 puts Track and MultiTrack into the KML namespace itself: whatever prefix a Track of
// the KML namespace or of Google's extension carries, a default namespace too, the note counts
// it; a MultiTrack counts by its tracks. Their points stay unread.
TEST_F(KmlTrackTest, TracksOfTheKmlNamespaceAreCountedWhateverTheirPrefix) {
    // The inner elements have no prefix, so inside a prefixed track they fall into the default
    // namespace. The expected counts do not change with that: the track element alone decides.
    const std::string trk = "<when>2021-06-01T10:00:00Z</when><coord>8.5 47.25 500</coord>";
    const std::string ls = "<LineString><coordinates>8.5,47.25,500 8.6,47.3,510</coordinates></LineString>";
    struct Fall {
        const char* was;
        std::string dokument;
        int32_t nicht_gelesen;
    };
    // Each document also holds one readable line, which shows that the tracks do not disturb the
    // reading. The last two cases must count nothing: in one the tracks belong to a foreign
    // namespace, once by prefix and once by an inherited default; in the other the prefix was
    // declared on a folder that has already closed, so it is no longer bound to anything.
    const std::vector<Fall> faelle = {
        {"KML 2.3, default namespace",
         "<kml xmlns=\"http://www.opengis.net/kml/2.3\"><Document><Placemark><Track>" + trk +
             "</Track></Placemark><Placemark>" + ls + "</Placemark></Document></kml>",
         1},
        {"a multi-track of three",
         "<kml xmlns=\"http://www.opengis.net/kml/2.3\"><Document><Placemark><MultiTrack><Track>" + trk +
             "</Track><Track>" + trk + "</Track><Track>" + trk + "</Track></MultiTrack></Placemark>"
             "<Placemark>" + ls + "</Placemark></Document></kml>",
         3},
        {"the KML namespace under a prefix",
         "<kml xmlns=\"http://earth.google.com/kml/2.1\" xmlns:k=\"http://www.opengis.net/kml/2.3\"><Document>"
         "<Placemark>" + ls + "</Placemark><k:Placemark><k:Track>" + trk + "</k:Track></k:Placemark></Document></kml>",
         1},
        {"the extension under another prefix",
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:ext=\"http://www.google.com/kml/ext/2.2\"><Document>"
         "<Placemark>" + ls + "</Placemark><Placemark><ext:MultiTrack><ext:Track>" + trk + "</ext:Track><ext:Track>" +
             trk + "</ext:Track></ext:MultiTrack></Placemark></Document></kml>",
         2},
        {"declared on the track itself",
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Placemark>" + ls +
             "</Placemark><Placemark><Track xmlns=\"http://www.opengis.net/kml/2.3\">" + trk +
             "</Track></Placemark></Document></kml>",
         1},
        {"tracks of another namespace",
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:x=\"urn:example:other\"><Document><Placemark>" + ls +
             "<ExtendedData><x:Track>1</x:Track><Data xmlns=\"urn:example:other\"><Track>2</Track></Data>"
             "</ExtendedData></Placemark></Document></kml>",
         0},
        {"a prefix whose declaration ended",
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Folder xmlns:x=\"http://www.google.com/kml/ext/2.2\">"
         "<Placemark>" + ls + "</Placemark></Folder><Placemark><x:Track>" + trk + "</x:Track></Placemark>"
         "</Document></kml>",
         0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Without the reset and the cleared list of boxes, the points and notes of the case before
        // would count in this one.
        draw::reset_state();
        boxes.boxes().asked.clear();
        lesen(dir.write("n.kml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + f.dokument + "\n"), "Google");
        EXPECT_EQ(draw::state().trackp_max, 1) << "the line is read";
        if (f.nicht_gelesen == 0)
            EXPECT_TRUE(meldungen().empty()) << testing::PrintToString(meldungen());
        else if (f.nicht_gelesen == 1)
            EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10241)});
        else
            EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10000, f.nicht_gelesen)});
    }
}

// A KML 2.3 file of three tracks with times (one of them alone, two in a multi-track) and one
// line: the line's points are read, and the note counts the three tracks GPSBabel finds with
// times.
TEST_F(KmlTrackTest, Kml23TracksAsGpsbabelFindsThem) {
    const std::string datei = std::string(PELMORO_TEST_DATA) + "/kml/tracks_kml23.kml";
    lesen(datei, "Google");
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(tp(0).text, "Path");
    EXPECT_EQ(tp(0).alt, 530);
    // The three tracks are counted singly, the two inside the multi-track as well as the one
    // alone.
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(10000, 3)});

    PELMORO_NEEDS_GPSBABEL();
    ASSERT_TRUE(gpsbabeltest::konvertieren("kml", datei, "gpx", dir.file("k.gpx")));
    const std::string gpx = dir.read("k.gpx");
    int32_t mit_zeiten = 0, ohne = 0;
    // Goes through the tracks of the GPX file and sorts each by whether a time occurs between its
    // start and end tag.
    for (size_t p = gpx.find("<trk>"); p != std::string::npos; p = gpx.find("<trk>", p + 1)) {
        const size_t ende = gpx.find("</trk>", p);
        ASSERT_NE(ende, std::string::npos);
        (gpx.substr(p, ende - p).find("<time>") != std::string::npos ? mit_zeiten : ohne) += 1;
    }
    EXPECT_EQ(mit_zeiten, 3);
    // The track without times is the line, the one our own reader takes.
    EXPECT_EQ(ohne, 1);
}

// The second write, with the letter "A", must put its placemarks inside the existing document. A
// second XML head or document end would make the file unreadable as XML.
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
    // Two points of the first write and three of the second are 5, so the highest index is 4.
    EXPECT_EQ(draw::state().trackp_max, 4);
}

TEST_F(KmlTrackTest, GpsbabelReadsOurKmlAndWeReadItsKml) {
    PELMORO_NEEDS_GPSBABEL();
    linie(20);
    flug(0);
    ASSERT_TRUE(schreiben(dir.file("our.kml"), "", "Google"));
    ASSERT_TRUE(gpsbabeltest::konvertieren("kml", dir.file("our.kml"), "gpx", dir.file("from_kml.gpx")));
    // A copy, because the reset below clears the track it is compared with.
    const std::vector<draw::trackp_rec> vorher = draw::state().trackp;
    draw::reset_state();
    lesen(dir.file("from_kml.gpx"), "GPS");
    ASSERT_EQ(draw::state().trackp_max, 19);
    for (int i = 0; i < 20; ++i) {
        // KML holds six decimals, so a coordinate can be off by half a millionth of a degree. That
        // is 0.0000005 * 11930465, or just under 6 units. Altitudes are whole metres and must
        // match exactly.
        EXPECT_NEAR(tp(i).lat, vorher[i].lat, 6) << i;
        EXPECT_NEAR(tp(i).lon, vorher[i].lon, 6) << i;
        EXPECT_EQ(tp(i).alt, vorher[i].alt) << i;
    }

    // GPSBabel's own KML of the same track (its document style, line strings with altitudes).
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", dir.file("from_kml.gpx"), "kml,points=0", dir.file("theirs.kml")));
    draw::reset_state();
    lesen(dir.file("theirs.kml"), "Google");
    // Again 20 points: the line must arrive as one track, neither doubled nor split, although its
    // document is laid out differently from ours.
    ASSERT_EQ(draw::state().trackp_max, 19);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(tp(i).lat, vorher[i].lat, 6) << i;
        EXPECT_NEAR(tp(i).lon, vorher[i].lon, 6) << i;
        EXPECT_EQ(tp(i).alt, vorher[i].alt) << i;
    }
}

} // namespace
