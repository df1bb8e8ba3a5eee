// StreetAtlas point lists as tracks: the writer against a golden file and its datum question
// both ways, the reader's datum message or question both ways, texts with commas, blank
// lines, damaged input, and GPSBabel's plain csv format (latitude, longitude, text) both ways.
#include <gtest/gtest.h>

#include "app/restxt.h"
#include "formats/track_exchange_fixture.h"
#include "geo/state.h"
#include "gpsbabel_fixture.h"
#include "platform/boxes.h"

namespace {

using formatstest::TrackExchangeTest;
using modeltest::semi;

// The tests put points into the global draw state, save or load them under this format key through
// the inherited track jobs, and compare file text, message boxes and points. A read appends to a
// loaded track, so a test that reads back its own file or a second one calls draw::reset_state
// first. The format carries latitude, longitude and a text, so times, altitudes and segment breaks
// of the sample are expected to vanish. The datum and position format in geo::state() are shared
// too, and a job must leave them as it found them.
constexpr const char* kKey = "StreetAtlas";

class StreetAtlasTrackTest : public TrackExchangeTest {
protected:
    // Adapts the shared sample: one point without a text, and one whose text holds a comma, the
    // character that also separates the fields.
    void beispiel() {
        beispiel_track();
        draw::state().trackp[1].text = "";
        draw::state().trackp[2].text = "Lunch, cafe";
    }
};

TEST_F(StreetAtlasTrackTest, GoldenFileAndRoundTrip) {
    beispiel();
    // A UTM display in the main window must not reach the file, which holds decimal degrees
    // whatever is set here.
    geo::state().posform = 3;
    ASSERT_TRUE(schreiben(dir.file("out.txt"), "", kKey));
    EXPECT_TRUE(meldungen().empty()) << "on WGS 84 the writer asks nothing";
    EXPECT_EQ(dir.read("out.txt"), testdatei("streetatlas/three_track.txt"));
    EXPECT_EQ(geo::state().posform, 3);

    // Reading always names the missing datum; on WGS 84 it is a message.
    draw::reset_state();
    lesen(dir.file("out.txt"), kKey);
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_EQ(meldungen()[0], app::res_txt(2990, "-"));
    // trackp_max is the last index, not a count, so three points give 2.
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(draw::state().trackp.size(), 3u);
    const double lat[] = {47.5, -47.5, 7.5}, lon[] = {8.25, -8.25, 0.25};
    const char* text[] = {"Start", "", "Lunch, cafe"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // One unit of the fifth decimal is about 119 semicircles (2^31 / 180 * 0.00001), so 300
        // allows for the file's rounding.
        EXPECT_NEAR(tp(i).lat, semi(lat[i]), 300);
        EXPECT_NEAR(tp(i).lon, semi(lon[i]), 300);
        EXPECT_EQ(tp(i).text, text[i]);
        EXPECT_EQ(tp(i).time, 0);
        EXPECT_EQ(tp(i).alt, draw::alt_none);
        // The sample's third point began a second segment; no field records that, so it comes back
        // joined to the first.
        EXPECT_EQ(tp(i).seg_start, i == 0 ? -1 : 0) << "one segment";
        EXPECT_EQ(tp(i).trk_start, i == 0 ? 1 : 0);
    }
    EXPECT_EQ(geo::state().posform, 3);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " 3"));
}

TEST_F(StreetAtlasTrackTest, DatumOfTheExportBothWays) {
    const int16_t ed50 = datum_index("European 1950");
    for (int antwort : {platform::vbYes, platform::vbNo}) {
        SCOPED_TRACE(antwort);
        beispiel();
        std::string t;
        ASSERT_NO_FATAL_FAILURE(datum_export_schreiben(antwort, "d.txt", kKey, ed50, t));
        // Yes must give the sample's own figures at the start of the file, and No must give
        // others, since the position is then shifted to European 1950; the comparison checks both.
        EXPECT_EQ(t.rfind("47.50000,008.25000,Start\r\n", 0) == 0, antwort == platform::vbYes) << t;
        EXPECT_EQ(geo::state().datum, ed50);
    }
}

TEST_F(StreetAtlasTrackTest, DatumQuestionOfTheReaderBothWays) {
    const int16_t ed50 = datum_index("European 1950");
    for (int antwort : {platform::vbYes, platform::vbNo}) {
        SCOPED_TRACE(antwort);
        // The reader has no datum name to show for such a file, so the question is expected to
        // name "-".
        ASSERT_NO_FATAL_FAILURE(
            datum_frage_lesen(antwort, dir.write("r.txt", "47.50000,008.25000,x\r\n"), kKey, "-", ed50));
    }
}

TEST_F(StreetAtlasTrackTest, BlankLinesAreNoPoints) {
    boxes->answer(platform::vbOK);
    // The input mixes CR LF, a lone CR and LF as line ends; the last line has no third field and
    // must still give a point.
    lesen(dir.write("b.txt", "47.5,8.25,a\r\n\r\n   \r\n48.5,9.25,  b  \r48,9\n"), kKey);
    ASSERT_EQ(draw::state().trackp_max, 2) << "a blank line would be a point at 0, 0";
    EXPECT_EQ(tp(1).text, "b");
    EXPECT_NEAR(tp(1).lat, semi(48.5), 300);
    EXPECT_EQ(tp(2).text, "");
    EXPECT_NEAR(tp(2).lon, semi(9), 300);
}

TEST_F(StreetAtlasTrackTest, SmallDegreesKeepTheirDigits) {
    track_setzen({punkt(semi(7.5), semi(0.25), 0), punkt(semi(-0.5), semi(-179.99999), 0, "e")});
    ASSERT_TRUE(schreiben(dir.file("s.txt"), "", kKey));
    // Latitude is filled to two whole digits and longitude to three, with the sign not counted:
    // -0.5 becomes -00.50000 and keeps its minus although the whole part is zero.
    EXPECT_EQ(dir.read("s.txt"), "07.50000,000.25000,\r\n-00.50000,-179.99999,e\r\n");
}

TEST_F(StreetAtlasTrackTest, DamagedInputNeverCrashes) {
    boxes->on_unexpected = [](const std::string&) {};
    // The added tail brings numbers too large for a double, empty fields and bare letters; the
    // cuts are five bytes apart.
    beschaedigt_lesen_t(testdatei("streetatlas/three_track.txt") + "1e999,-1e999,\r\n,,,\r\nN,E\r\n", 5, "", kKey);
}

TEST_F(StreetAtlasTrackTest, GpsbabelCsvBothWays) {
    PELMORO_NEEDS_GPSBABEL();
    beispiel();
    draw::state().trackp[2].text = "Lunch";
    ASSERT_TRUE(schreiben(dir.file("ours.txt"), "", kKey));
    ASSERT_TRUE(gpsbabeltest::konvertieren("csv", dir.file("ours.txt"), "unicsv", dir.file("ours.csv")));
    const std::string csv = dir.read("ours.csv");
    // The second point has no text, so its expected line below stops after the longitude.
    EXPECT_NE(csv.find("1,47.500000,8.250000,\"Start\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("2,-47.500000,-8.250000"), std::string::npos) << csv;
    EXPECT_NE(csv.find("3,7.500000,0.250000,\"Lunch\""), std::string::npos) << csv;

    const std::string gpx = dir.write("gen.gpx",
                                      "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                                      "<wpt lat=\"47.123456\" lon=\"8.123456\"><name>MILL</name></wpt>\n"
                                      "<wpt lat=\"-33.5\" lon=\"-151.25\"><name>SOUTH</name></wpt>\n</gpx>\n");
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", gpx, "csv", dir.file("theirs.txt")));
    // Without the reset the two points would follow our three and trackp_max would be 4, not 1.
    draw::reset_state();
    boxes->asked.clear();
    boxes->answer(platform::vbOK);
    lesen(dir.file("theirs.txt"), kKey);
    ASSERT_EQ(draw::state().trackp_max, 1) << dir.read("theirs.txt");
    EXPECT_NEAR(tp(0).lat, semi(47.123456), 600);
    EXPECT_NEAR(tp(0).lon, semi(8.123456), 600);
    EXPECT_EQ(tp(0).text, "MILL");
    EXPECT_NEAR(tp(1).lat, semi(-33.5), 600);
    EXPECT_NEAR(tp(1).lon, semi(-151.25), 600);
    EXPECT_EQ(tp(1).text, "SOUTH");
}

} // namespace
