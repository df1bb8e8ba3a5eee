// Waypoint+ track files: the writer against a golden file, segment flags of whole tracks and
// marked ranges, the datum question both ways; the reader on the writer's file, on the lines
// of Waypoint+ itself, on segment flags and other lines, on the datum line both ways, its
// refusals, and damaged input. GPSBabel 1.8 does not know the format, so there is no interop
// test.
#include <gtest/gtest.h>

#include "app/restxt.h"
#include "formats/track_exchange_fixture.h"
#include "geo/state.h"
#include "platform/boxes.h"

namespace {

using formatstest::TrackExchangeTest;
using modeltest::semi;

constexpr const char* kKey = "Waypoint+";

class WpplusTrackTest : public TrackExchangeTest {};

TEST_F(WpplusTrackTest, GoldenFileAndRoundTrip) {
    beispiel_track();
    geo::state().posform = 3;
    ASSERT_TRUE(schreiben(dir.file("out.txt"), "", kKey));
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(dir.read("out.txt"), testdatei("wpplus/three_track.txt"));
    EXPECT_EQ(geo::state().posform, 3);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2490, " 3"));

    draw::reset_state();
    lesen(dir.file("out.txt"), kKey);
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(draw::state().trackp.size(), 3u);
    const double lat[] = {47.5, -47.5, 7.5}, lon[] = {8.25, -8.25, 0.25};
    const int32_t zeit[] = {sek(2005, 7, 14, 8, 30, 5), 0, sek(1998, 1, 2, 16, 40, 5)};
    const int16_t seg[] = {-1, 0, -1}, trk[] = {1, 0, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tp(i).lat, semi(lat[i]), 300);
        EXPECT_NEAR(tp(i).lon, semi(lon[i]), 300);
        EXPECT_EQ(tp(i).time, zeit[i]);
        EXPECT_EQ(tp(i).alt, draw::alt_none);
        EXPECT_EQ(tp(i).seg_start, seg[i]);
        EXPECT_EQ(tp(i).trk_start, trk[i]);
        EXPECT_EQ(tp(i).text, "");
    }
    EXPECT_EQ(geo::state().posform, 3);
}

TEST_F(WpplusTrackTest, SegmentFlagsOfRanges) {
    beispiel_track();
    app::state().mark_von = 1; // begins inside the first segment
    app::state().mark_bis = 2;
    ASSERT_TRUE(schreiben(dir.file("r.txt"), "B", kKey));
    EXPECT_EQ(dir.read("r.txt"), "Datum,WGS84,WGS84,0,0,0,0,0\r\n"
                                 "TP,D, -47.50000, -008.25000,12/31/1989,00:00:00, 0 \r\n"
                                 "TP,D, 07.50000, 000.25000,01/02/1998,16:40:05, 1 \r\n");
    app::state().mark_von = 2; // an empty range writes the datum line alone
    app::state().mark_bis = 1;
    ASSERT_TRUE(schreiben(dir.file("e.txt"), "B", kKey));
    EXPECT_EQ(dir.read("e.txt"), "Datum,WGS84,WGS84,0,0,0,0,0\r\n");
}

TEST_F(WpplusTrackTest, LinesOfWaypointPlus) {
    const std::string datei = "Datum,WGS84,WGS84,0,0,0,0,0\r\n"
                              "TP,D,  47.5966000,  -122.3355000,06/07/2000,17:37:53,0\r\n"
                              "TP,D,  47.5967000,  -122.3356000,06/07/2000,17:37:54,0\r\n"
                              "WP,D,MILL, 47.5,8.25,06/07/2000,17:37:53,Old mill\r\n"
                              "TP,D,  47.5968000,  -122.3357000,06/07/2000,17:37:55,0\r\n"
                              "TP,D,  47.5969000,  -122.3358000,06/07/2000,17:37:56,0,x 1 y\r\n"
                              "TP,D,  47.5970000,  -122.3359000,06/07/2000,17:37:57, 1 \r\n"
                              "TP,D,  47.5971000,  -122.3360000,13/07/2000,17:37:58, 0 \r\n";
    lesen(dir.write("w.txt", datei), kKey);
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 5);
    EXPECT_NEAR(tp(0).lat, semi(47.5966), 300);
    EXPECT_NEAR(tp(0).lon, semi(-122.3355), 300);
    EXPECT_EQ(tp(0).time, sek(2000, 6, 7, 17, 37, 53));
    EXPECT_EQ(tp(0).alt, draw::alt_none);
    EXPECT_EQ(tp(0).trk_start, 1);
    // A waypoint line does not end a segment; any "1" after the time starts one.
    const int16_t seg[] = {-1, 0, 0, -1, -1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tp(i).seg_start, seg[i]) << i;
    EXPECT_EQ(tp(5).time, 0) << "month 13 is no date";
}

TEST_F(WpplusTrackTest, Refusals) {
    // A first line not opened by "Datum" (case counts) adds nothing.
    for (const char* erste : {"datum,WGS84,WGS84", "TP,D, 47.5, 8.25,06/07/2000,17:37:53,0", ""}) {
        SCOPED_TRACE(erste);
        draw::reset_state();
        boxes->asked.clear();
        const std::string pfad = dir.write("x.txt", std::string(erste) + "\r\nTP,D, 47.5, 8.25,06/07/2000,17:37:53,0\r\n");
        lesen(pfad, kKey);
        ASSERT_EQ(meldungen().size(), 1u);
        EXPECT_EQ(meldungen()[0], pfad + "\r\n" + app::res_txt(2430));
        EXPECT_EQ(draw::state().trackp_max, -1);
    }
    // A TP line of another kind stops the reading; the points before it stay.
    draw::reset_state();
    boxes->asked.clear();
    geo::state().posform = 4;
    const std::string pfad = dir.write("k.txt", "Datum,WGS84,WGS84,0,0,0,0,0\r\n"
                                                "TP,D, 47.5, 8.25,06/07/2000,17:37:53,0\r\n"
                                                "TP,M, N47 30.000, E8 15.000,06/07/2000,17:37:54,0\r\n"
                                                "TP,D, 47.6, 8.25,06/07/2000,17:37:55,0\r\n");
    lesen(pfad, kKey);
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_EQ(meldungen()[0], pfad + "\r\n" + app::res_txt(2450));
    EXPECT_EQ(boxes->asked[0].flags & platform::vbCritical, platform::vbCritical);
    ASSERT_EQ(draw::state().trackp_max, 0);
    EXPECT_EQ(draw::state().trackp.size(), 1u);
    EXPECT_EQ(geo::state().posform, 4);
}

TEST_F(WpplusTrackTest, DatumOfTheExportBothWays) {
    const int16_t ed50 = datum_index("European 1950");
    for (int antwort : {platform::vbYes, platform::vbNo}) {
        SCOPED_TRACE(antwort);
        beispiel_track();
        std::string t;
        ASSERT_NO_FATAL_FAILURE(datum_export_schreiben(antwort, "d.txt", kKey, ed50, t));
        const bool wgs = antwort == platform::vbYes;
        EXPECT_EQ(t.rfind(wgs ? "Datum,WGS84,WGS84,0,0,0,0,0\r\nTP,D, 47.50000, 008.25000,"
                              : "Datum,European 1950,European 1950,0,0,0,0,0\r\n",
                          0),
                  0u)
            << t;
        EXPECT_EQ(geo::state().datum, ed50);

        // Read back on the datum the file names.
        auf_wgs84_zurueck_lesen("d.txt", kKey, 300);
    }
}

TEST_F(WpplusTrackTest, UnknownDatumOfTheFileBothWays) {
    const int16_t ed50 = datum_index("European 1950");
    for (int antwort : {platform::vbYes, platform::vbNo}) {
        SCOPED_TRACE(antwort);
        const std::string pfad =
            dir.write("m.txt", "Datum,Moon 2000,Moon 2000,0,0,0,0,0\r\nTP,D, 47.5, 8.25,06/07/2000,17:37:53,0\r\n");
        ASSERT_NO_FATAL_FAILURE(datum_frage_lesen(antwort, pfad, kKey, "Moon 2000", ed50));
    }
}

TEST_F(WpplusTrackTest, DamagedInputNeverCrashes) {
    boxes->on_unexpected = [](const std::string&) {};
    beschaedigt_lesen_t(testdatei("wpplus/three_track.txt") + "TP,D,,,,,\r\nTP\r\nTP,D,1e999,x,99/99/9999,99:99:99\r\n",
                        9, "Datum,WGS84\r\nTP,D,", kKey);
}

// The largest time value, as some sources leave a point without a time, is written as the
// last second a time value holds and read back as no time.
TEST_F(WpplusTrackTest, TheLastTimeValueReadsBackAsNoTime) {
    track_setzen({punkt(semi(47.5), semi(8.25), 2147483647)});
    ASSERT_TRUE(schreiben(dir.file("t.txt"), "", kKey));
    EXPECT_EQ(dir.read("t.txt"), "Datum,WGS84,WGS84,0,0,0,0,0\r\nTP,D, 47.50000, 008.25000,01/18/2058,03:14:07, 1 \r\n");
    draw::reset_state();
    lesen(dir.file("t.txt"), kKey);
    ASSERT_EQ(draw::state().trackp_max, 0);
    EXPECT_EQ(tp(0).time, 0);
}

} // namespace
