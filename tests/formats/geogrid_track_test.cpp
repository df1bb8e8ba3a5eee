// GeogridViewer overlays and coordinate lists: golden overlay, symbols as tracks, the
// coordinate list's notations, datum and altitude column, and both directions with GPSBabel.
#include <gtest/gtest.h>

#include <string>

#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/gpsbabel_fixture.h"
#include "formats/track_fixture.h"
#include "geo/state.h"

namespace {

using formatstest::TrackTest;

// Checks overlays and coordinate lists as carriers of track points. Points are placed in the
// shared track store, written as one line symbol per track, and read back after the store is
// emptied. Further files are written out by hand or made by GPSBabel, to test notations and
// agreement with another program. The final test goes beyond this format and gives shortened and
// garbled files of several track formats to their readers. This helper turns degrees into the
// semicircles in which positions are compared.
int32_t semi(double grad) {
    return formats::semikreise(grad);
}

class GeogridTrackTest : public TrackTest {};

TEST_F(GeogridTrackTest, OverlayHasOneSymbolPerTrack) {
    // Values that semicircles hold exactly, so that all eight decimals are known.
    auto a = punkt(semi(45), semi(11.25), 0);
    a.colour = 3;
    auto b = punkt(semi(22.5), semi(-8.4375), 0);
    // The first two points share colour 3 and form one symbol. The third keeps the colour it was
    // made with, written as 1, and its track start opens the second symbol.
    b.colour = 3;
    auto c = punkt(semi(-5.625), semi(90), 0);
    c.trk_start = 1;
    track_setzen({a, b, c});
    ASSERT_TRUE(schreiben(dir.file("t.ovl"), "", "GeogridViewer"));
    // X is the longitude and Y the latitude. The index after the key starts again at 0 in each
    // symbol, and Punkte gives the number of points that follow.
    EXPECT_EQ(dir.read("t.ovl"),
              "[Symbol 1]\r\nTyp=3\r\nGroup=1\r\nCol= 3\r\nZoom=1\r\nSize=102\r\nArt=1\r\nPunkte= 2\r\n"
              "XKoord0=11.25000000\r\nYKoord0=45.00000000\r\nXKoord1=-8.43750000\r\nYKoord1=22.50000000\r\n\r\n"
              "[Symbol 2]\r\nTyp=3\r\nGroup=1\r\nCol= 1\r\nZoom=1\r\nSize=102\r\nArt=1\r\nPunkte= 1\r\n"
              "XKoord0=90.00000000\r\nYKoord0=-5.62500000\r\n\r\n"
              "[Overlay] \r\nSymbols= 2\r\n");

    track_setzen({});
    lesen(dir.file("t.ovl"), "GeogridViewer");
    // trackp_max is the highest index in use: 2 means three points, and -1 an empty store.
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(tp(0).trk_start, 1);
    EXPECT_EQ(tp(1).trk_start, 0);
    EXPECT_EQ(tp(2).trk_start, 1);
    // The first point of a later symbol begins a new segment as well as a new track.
    EXPECT_EQ(tp(2).seg_start, -1);
    EXPECT_EQ(tp(1).lon, semi(-8.4375));
    EXPECT_EQ(tp(2).lat, semi(-5.625));
    EXPECT_EQ(tp(0).alt, draw::alt_none);
}

TEST_F(GeogridTrackTest, OverlayWithoutPointsIsReported) {
    lesen(dir.write("leer.ovl", "[Overlay]\r\nSymbols=0\r\n"), "GeogridViewer");
    EXPECT_EQ(draw::state().trackp_max, -1);
    ASSERT_FALSE(meldungen().empty());
    EXPECT_NE(meldungen().back().find(app::res_txt(2431)), std::string::npos);
}

TEST_F(GeogridTrackTest, CoordinateListWithDatumAndAltitude) {
    const int16_t vorher = geo::state().posform;
    // The blank line between the two points neither ends the list nor starts a segment: the second
    // point still has seg_start 0.
    lesen(dir.write("l.coo", "\r\nGeographische Koordinaten (dezimal)\r\nWGS84\r\n# H\xF6he=m,x\r\n"
                             "8.5, 47.25\t512\r\n\r\n8.6, 47.3\t-3.6\r\n"),
          "GeogridViewer");
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_NEAR(tp(0).lat, semi(47.25), 30);
    EXPECT_NEAR(tp(0).lon, semi(8.5), 30);
    EXPECT_EQ(tp(0).alt, 512);
    // -3.6 becomes -4, so negative altitudes are rounded to the nearest metre and not cut towards
    // zero.
    EXPECT_EQ(tp(1).alt, -4);
    EXPECT_EQ(tp(0).trk_start, 1);
    EXPECT_EQ(tp(1).seg_start, 0);
    EXPECT_EQ(geo::state().posform, vorher);
    // An unknown notation is refused.
    lesen(dir.write("x.coo", "Gauss-Krueger\r\nWGS84\r\n3500000, 5500000\r\n"), "GeogridViewer");
    // The refused file leaves the store as it was, with the two points of the list before.
    EXPECT_EQ(draw::state().trackp_max, 1);
    EXPECT_NE(meldungen().back().find(app::res_txt(2470)), std::string::npos);
}

TEST_F(GeogridTrackTest, GpsbabelReadsOurOverlayAndWeReadItsOverlay) {
    PELMORO_NEEDS_GPSBABEL();
    auto a = punkt(semi(45), semi(11.25), 0);
    auto b = punkt(semi(22.5), semi(-8.4375), 0);
    track_setzen({a, b});
    ASSERT_TRUE(schreiben(dir.file("o.ovl"), "", "GeogridViewer"));
    ASSERT_TRUE(gpsbabeltest::konvertieren("ggv_ovl", dir.file("o.ovl"), "gpx", dir.file("o.gpx")));
    const std::string gpx = dir.read("o.gpx");
    EXPECT_NE(gpx.find("lat=\"45.000000000\" lon=\"11.250000000\""), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("lat=\"22.500000000\" lon=\"-8.437500000\""), std::string::npos) << gpx;

    dir.write("in.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"x\" "
                        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
                        "<trkpt lat=\"48.25\" lon=\"11.5\"/><trkpt lat=\"-33.5\" lon=\"-70.25\"/>"
                        "</trkseg></trk></gpx>");
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", dir.file("in.gpx"), "ggv_ovl", dir.file("b.ovl")));
    track_setzen({});
    lesen(dir.file("b.ovl"), "GeogridViewer");
    ASSERT_EQ(draw::state().trackp_max, 1);
    // 48.25 degrees is not a whole number of semicircles, unlike the values written above, so a
    // difference of 2 is allowed for rounding.
    EXPECT_NEAR(tp(0).lat, semi(48.25), 2);
    EXPECT_NEAR(tp(0).lon, semi(11.5), 2);
    EXPECT_NEAR(tp(1).lat, semi(-33.5), 2);
    EXPECT_NEAR(tp(1).lon, semi(-70.25), 2);
}

} // namespace

namespace {

// Every beginning of a good file of each format, and the good head followed by binary
// garbage, is read without a crash or a hang.
TEST_F(GeogridTrackTest, DamagedFilesOfEveryFormat) {
    // The key selects the reader, and the file name matters too: GeogridViewer appears once with
    // an overlay and once with a coordinate list.
    struct Fall {
        const char* key;
        const char* datei;
        std::string inhalt;
    };
    const Fall faelle[] = {
        {"TerrainNavigator", "d.txf", "47.1, 8.1, \"A\", ff\r\n47.2, 8.2, \"A\", ff\r\n"},
        {"Atlas", "d.bna", "\"Track\",\"Track\",-2 \r\n8.1,47.1\r\n8.2,47.2\r\n"},
        {"Garlink", "d.twp", "Description:Lat/Lon,,WGS-84\r\n047\xB0" "12.345'N 008\xB0" "30.123'E 20.03.05 12:34:56 \r\n"},
        {"Gardown", "d.gd", "D  100   WGS 84\r\nT  N47 12.3450 E008 30.1230     Mar 05 12:34:56 2020 \r\n"},
        {"Fugawi", "d.txt", "48.20000,011.50000,520,20200305,123456\r\n"},
        {"GeogridViewer", "d.ovl", "[Symbol 1]\r\nXKoord0=8.25\r\nYKoord0=47.5\r\n[Overlay] \r\n"},
        {"GeogridViewer", "d.coo", "Geographische Koordinaten (dezimal)\r\nWGS84\r\n8.5, 47.25\r\n"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key);
        // The length grows from 0, the empty file, in steps of three bytes, so the cuts fall
        // inside numbers, keywords and line ends.
        for (size_t n = 0; n <= f.inhalt.size(); n += 3) {
            // Emptied before each read, so that no point of a longer or earlier file is carried
            // over.
            track_setzen({});
            lesen(dir.write(f.datei, f.inhalt.substr(0, n)), f.key);
        }
        std::string muell = f.inhalt;
        // 41 is odd, so 800 steps pass through all 256 byte values about three times.
        for (int i = 0; i < 800; ++i) muell += static_cast<char>((i * 41 + 3) & 0xFF);
        track_setzen({});
        lesen(dir.write(f.datei, muell), f.key);
        // The undamaged head holds at least one point, and the garbage behind it must not cost
        // that point.
        EXPECT_GE(draw::state().trackp_max, 0);
    }
}

} // namespace
