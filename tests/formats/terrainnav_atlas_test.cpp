// TerrainNavigator (.txf) and Atlas GIS BNA (.bna) track files: golden lines, reading other
// programs' files, round trips and damaged input.
#include <gtest/gtest.h>

#include <string>

#include "app/restxt.h"
#include <vector>

#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/track_fixture.h"
#include "geo/state.h"
#include "platform/error.h"

namespace {

using formatstest::TrackTest;

// The tests build points, save them as a .txf or .bna track by format key, and read those files or
// handwritten ones back into the global draw state. In a .txf file a change of name separates
// tracks, while a .bna file separates segments by header lines that carry a point count. Atlas
// coordinates follow the position format in geo::state(), so its tests set that before writing or
// reading. Setting an empty track before a read makes the indexes count from the file's first
// point. Expected positions go through the formats' own degree conversion.
int32_t semi(double grad) {
    return formats::semikreise(grad);
}

class TxfBnaTest : public TrackTest {
protected:
    // Splits a file in the test folder with the formats' own line reader, so the lines can be
    // compared without their line ends.
    std::vector<std::string> zeilen(const std::string& datei) {
        std::vector<std::string> z;
        const std::string text = dir.read(datei);
        formats::Zeilen l(text);
        std::string s;
        while (l.naechste(s)) z.push_back(s);
        return z;
    }
};

TEST_F(TxfBnaTest, TerrainNavigatorLinesNameEveryTrack) {
    auto a = punkt(semi(47.12345), semi(8.12345), 100);
    auto b = punkt(semi(0.5), semi(-120.5), 200);
    auto c = punkt(semi(-5.25), semi(10), 300, "Nord");
    // A set trk_start opens a new track, so a and b form the first, c the second and e the third.
    c.trk_start = 1;
    auto e = punkt(semi(1), semi(2), 400);
    e.trk_start = 1;
    track_setzen({a, b, c, e});
    ASSERT_TRUE(schreiben(dir.file("t.txf"), "", "TerrainNavigator"));
    // A track without a text is named by its number, so the third is Trk3 even though the second
    // has a name of its own. Both coordinates are filled to two whole digits.
    EXPECT_EQ(dir.read("t.txf"),
              "47.1234500, 08.1234500, \"Trk1\", ff\r\n"
              "00.5000000, -120.5000000, \"Trk1\", ff\r\n"
              "-05.2500000, 10.0000000, \"Nord\", ff\r\n"
              "01.0000000, 02.0000000, \"Trk3\", ff\r\n");
    // A range that starts inside a track: its points carry an empty name.
    app::state().mark_von = 1;
    app::state().mark_bis = 2;
    // B limits the save to the marked points; the marks count from 0, so the first line written is
    // b.
    ASSERT_TRUE(schreiben(dir.file("b.txf"), "B", "TerrainNavigator"));
    EXPECT_EQ(zeilen("b.txf")[0], "00.5000000, -120.5000000, \"\", ff");
    // An empty range gives an empty file.
    track_setzen({});
    ASSERT_TRUE(schreiben(dir.file("leer.txf"), "", "TerrainNavigator"));
    EXPECT_EQ(dir.read("leer.txf"), "");
}

TEST_F(TxfBnaTest, TerrainNavigatorNamesStartTracks) {
    // Of the seven lines the empty one and the one without a latitude give no point, which leaves
    // five. The last name has no quotes and counts as empty.
    lesen(dir.write("in.txf", "47.1234500, 08.1234500, \"Trk1\", ff\r\n"
                               "47.2, 8.2, \"Trk1\", ff\r\n"
                               "\r\n"
                               "   , 1, \"x\"\r\n"
                               "48, 9, \"Ost\", ff\r\n"
                               "49, 10, \"Trk1\", ff\n"
                               "50, 11, ohne\r\n"),
          "TerrainNavigator");
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 4);
    EXPECT_EQ(tp(0).lat, semi(47.12345));
    EXPECT_EQ(tp(0).lon, semi(8.12345));
    EXPECT_EQ(tp(0).time, 0);
    EXPECT_EQ(tp(0).alt, draw::alt_none);
    // Each name is compared with the one before it only: Trk1 after Ost starts a track again,
    // although it was used earlier. A repeated name continues the track, and its point gets no
    // text.
    const int16_t trk[] = {1, 0, 1, 1, 1};
    const int16_t seg[] = {-1, 0, -1, -1, -1};
    const char* text[] = {"Trk1", "", "Ost", "Trk1", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tp(i).trk_start, trk[i]) << i;
        EXPECT_EQ(tp(i).seg_start, seg[i]) << i;
        EXPECT_EQ(tp(i).text, text[i]) << i;
        // The four starts are marks inside the track list's one new entry, so all points share its
        // number.
        EXPECT_EQ(tp(i).trk_no, d.track_max) << i;
    }
}

TEST_F(TxfBnaTest, TerrainNavigatorRoundTripAndGarbage) {
    auto a = punkt(semi(-33.8), semi(151.2), 0, "Sydney");
    auto b = punkt(semi(-33.9), semi(151.3), 0);
    track_setzen({a, b});
    ASSERT_TRUE(schreiben(dir.file("r.txf"), "", "TerrainNavigator"));
    track_setzen({});
    // The list of tracks is emptied by hand along with the points, so the file is read as the
    // first track.
    draw::state().track_max = -1;
    draw::state().track_namen.clear();
    lesen(dir.file("r.txf"), "TerrainNavigator");
    ASSERT_EQ(draw::state().trackp_max, 1);
    // Seven decimals resolve about 1.2 semicircles, hence the narrow tolerance of 2.
    EXPECT_NEAR(tp(1).lat, semi(-33.9), 2);
    EXPECT_NEAR(tp(1).lon, semi(151.3), 2);
    EXPECT_EQ(tp(0).text, "Sydney");
    std::string muell;
    for (int i = 0; i < 3000; ++i) muell += static_cast<char>((i * 53 + 7) & 0xFF);
    lesen(dir.write("m.txf", muell), "TerrainNavigator");
    // The track was not emptied before the garbage was read, so at least its two points must still
    // be there.
    EXPECT_GE(draw::state().trackp_max, 1);
}

TEST_F(TxfBnaTest, BnaObjectsPerSegmentInDecimalDegrees) {
    geo::state().posform = 0;
    auto a = punkt(semi(47.12345), semi(8.12345), 0);
    auto b = punkt(semi(-5.12345), semi(-120.5), 0);
    auto c = punkt(semi(47.5), semi(8.5), 0);
    auto e = punkt(semi(48), semi(9), 0);
    // A segment start inside the track makes the writer open a second object.
    e.seg_start = -1;
    track_setzen({a, b, c, e});
    ASSERT_TRUE(schreiben(dir.file("t.bna"), "", "Atlas"));
    // The header counts its points as a negative number, -3 and then -1. Longitude comes first
    // with three whole digits, then latitude with two.
    EXPECT_EQ(dir.read("t.bna"),
              "\"Track\",\"Track\",-3 \r\n"
              "008.12345,47.12345\r\n"
              "-120.50000,-05.12345\r\n"
              "008.50000,47.50000\r\n"
              "\"Track\",\"Track\",-1 \r\n"
              "009.00000,48.00000\r\n");

    // Read back: one track, a segment per object.
    track_setzen({});
    lesen(dir.file("t.bna"), "Atlas");
    ASSERT_EQ(draw::state().trackp_max, 3);
    const int16_t seg[] = {-1, 0, 0, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tp(i).seg_start, seg[i]) << i;
        EXPECT_EQ(tp(i).trk_start, i == 0 ? 1 : 0) << i;
    }
    // The values have just five decimals, so nothing is rounded away; 30 semicircles are a quarter
    // of the last digit, and one wrong digit would show.
    EXPECT_NEAR(tp(1).lat, semi(-5.12345), 30);
    EXPECT_NEAR(tp(1).lon, semi(-120.5), 30);
}

TEST_F(TxfBnaTest, BnaInAGridKeepsTheZone) {
    geo::state().posform = 3; // UTM
    auto a = punkt(semi(47.3), semi(8.5), 0);
    auto b = punkt(semi(47.31), semi(8.51), 0);
    track_setzen({a, b});
    ASSERT_TRUE(schreiben(dir.file("u.bna"), "", "Atlas"));
    const std::vector<std::string> z = zeilen("u.bna");
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[1].substr(0, 4), "32T,");
    // The second point without a zone keeps the zone of the first.
    const std::string ohne_zone = z[0] + "\r\n" + z[1] + "\r\n" + z[2].substr(4) + "\r\n";
    track_setzen({});
    // posform is still 3 here, so the file is read as grid coordinates, not as degrees.
    lesen(dir.write("v.bna", ohne_zone), "Atlas");
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_NEAR(tp(1).lat, semi(47.31), 200);
    EXPECT_NEAR(tp(1).lon, semi(8.51), 200);
}

TEST_F(TxfBnaTest, BnaHeaderAtTheEndOrAPositiveCount) {
    geo::state().posform = 0;
    track_setzen({});
    // A positive count: one point, and the next line is a header again.
    lesen(dir.write("p.bna", "\"A\",\"B\",2\r\n008.0,47.0\r\n\"A\",\"B\",-1\r\n009.0,48.0\r\n"), "Atlas");
    // The count 2 does not make the reader take two lines: after one point it expects a header, so
    // the file gives two points in two segments.
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(tp(1).seg_start, -1);
    // A header with nothing after it is a file cut short: what was read before stays.
    track_setzen({});
    lesen(dir.write("e.bna", "\"A\",\"B\",-1\r\n008.0,47.0\r\n\"A\",\"B\",-1\r\n"), "Atlas");
    EXPECT_EQ(draw::state().trackp_max, 0);
    ASSERT_FALSE(meldungen().empty());
    // The last part of the message gives the number of points read before the cut, here 1.
    EXPECT_EQ(meldungen().back(), dir.file("e.bna") + "\r\n" + app::res_txt(2430) + "\r\n" + app::res_txt(9051, "1"));
}

TEST_F(TxfBnaTest, ABnaFileCutShortKeepsThePointsBeforeTheCut) {
    // The writer's file of two objects cut at every byte: nothing crashes and the points read
    // are the file's first ones; cut at a line end, the whole lines are read, and a cut inside
    // an object is reported.
    geo::state().posform = 0;
    track_setzen({punkt(semi(47.1), semi(8.1), 0), punkt(semi(47.2), semi(8.2), 0), punkt(semi(47.3), semi(8.3), 0)});
    draw::state().trackp[2].seg_start = -1;
    ASSERT_TRUE(schreiben(dir.file("g.bna"), "", "Atlas"));
    const std::string ganz = dir.read("g.bna");
    // The loop runs from the empty file to the whole one, both included.
    for (size_t n = 0; n <= ganz.size(); ++n) {
        SCOPED_TRACE(n);
        track_setzen({});
        boxes->asked.clear();
        const std::string teil = ganz.substr(0, n);
        lesen(dir.write("c.bna", teil), "Atlas");
        const int32_t max = draw::state().trackp_max;
        ASSERT_LE(max, 2);
        // The last point read is left out, because the cut may have gone through its digits and
        // changed its value.
        for (int32_t i = 0; i < max; ++i) EXPECT_NEAR(tp(i).lat, semi(47.1 + 0.1 * i), 30);
        // Only a cut at a line end, or the empty file, has an outcome known in advance. The test
        // for n comes first because back() must not be called on an empty string.
        if (n > 0 && teil.back() != '\n') continue;
        int32_t zeilen = 0;
        for (char ch : teil) zeilen += ch == '\n';
        // Lines 2, 3 and 5 are the points, lines 1 and 4 the headers of objects of 2 and 1.
        const int32_t punkte[] = {0, 0, 1, 2, 2, 3};
        const bool im_objekt[] = {false, true, true, false, true, false};
        // The table holds counts while max is the last index, so no points must give -1.
        EXPECT_EQ(max, punkte[zeilen] - 1);
        if (im_objekt[zeilen]) {
            EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("c.bna") + "\r\n" + app::res_txt(2430) +
                                                            (punkte[zeilen] > 0 ? "\r\n" + app::res_txt(9051, std::to_string(punkte[zeilen])) : "")});
        } else {
            EXPECT_TRUE(meldungen().empty());
        }
    }
}

} // namespace
