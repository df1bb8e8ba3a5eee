// Garlink (.twp) and Gardown (.gd) track files: golden lines, reading them back with their
// times and segments, headers, skipped lines and damaged input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/times.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/track_fixture.h"
#include "geo/state.h"
#include "platform/date.h"

namespace {

using formatstest::TrackTest;

int32_t semi(double grad) {
    return formats::semikreise(grad);
}

int32_t zeit(int y, int mo, int d, int h, int mi, int s) {
    return platform::CLng((platform::DateSerial(y, mo, d) + platform::TimeSerial(h, mi, s) - app::zeit_basis) * 86400.0);
}

// 47 deg 12.345 min N, 8 deg 30.123 min E.
const double lat0 = 47 + 12.345 / 60, lon0 = 8 + 30.123 / 60;

class GarlinkTrackTest : public TrackTest {
protected:
    void beispiel() {
        auto a = punkt(semi(lat0), semi(lon0), zeit(2020, 3, 5, 12, 34, 56));
        auto b = punkt(semi(-33.5), semi(-70.25), zeit(1930, 1, 2, 0, 0, 1));
        track_setzen({a, b});
    }
};

TEST_F(GarlinkTrackTest, GarlinkLinesInFixedColumns) {
    beispiel();
    ASSERT_TRUE(schreiben(dir.file("t.twp"), "", "Garlink"));
    const std::string t = dir.read("t.twp");
    EXPECT_EQ(t, "Description:Lat/Lon,,WGS-84\r\n"
                 "047\xB0" "12.345'N 008\xB0" "30.123'E 20.03.05 12:34:56 \r\n"
                 "033\xB0" "30.000'S 070\xB0" "15.000'W 30.01.02 00:00:01 \r\n");
    EXPECT_EQ(geo::state().posform, 1);
}

TEST_F(GarlinkTrackTest, GarlinkReadsBackTimesAndSegments) {
    auto a = punkt(semi(lat0), semi(lon0), zeit(2020, 3, 5, 12, 0, 0));
    auto b = punkt(semi(lat0 + 0.01), semi(lon0), zeit(2020, 3, 5, 12, 5, 0));  // 300 s: same segment
    auto c = punkt(semi(lat0 + 0.02), semi(lon0), zeit(2020, 3, 5, 12, 10, 1)); // 301 s: new segment
    auto e = punkt(semi(lat0 + 0.03), semi(lon0), zeit(2020, 3, 5, 11, 0, 0));  // backwards: same
    track_setzen({a, b, c, e});
    geo::state().posform = 0;
    ASSERT_TRUE(schreiben(dir.file("r.twp"), "", "Garlink"));
    EXPECT_EQ(geo::state().posform, 0); // the display is put back
    // Empty lines at the end hold no point and end nothing.
    const std::string mit_leerzeilen = dir.read("r.twp") + "\r\n\r\n";
    track_setzen({});
    lesen(dir.write("r2.twp", mit_leerzeilen), "Garlink");
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 3);
    const int16_t seg[] = {-1, 0, -1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tp(i).seg_start, seg[i]) << i;
        EXPECT_EQ(tp(i).trk_start, i == 0 ? 1 : 0) << i;
        EXPECT_EQ(tp(i).alt, draw::alt_none);
    }
    EXPECT_EQ(tp(2).time, zeit(2020, 3, 5, 12, 10, 1));
    // A thousandth of a minute is about 2 m: the positions come back to that precision.
    EXPECT_NEAR(tp(0).lat, semi(lat0), 12);
    EXPECT_NEAR(tp(0).lon, semi(lon0), 12);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "Garlink import");
    EXPECT_EQ(geo::state().posform, 0);
}

TEST_F(GarlinkTrackTest, GarlinkWithoutHeaderIsRefused) {
    lesen(dir.write("x.twp", "Hallo\r\n047\xB0" "12.345'N 008\xB0" "30.123'E 20.03.05 12:34:56 \r\n"), "Garlink");
    EXPECT_EQ(draw::state().trackp_max, -1);
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_NE(meldungen()[0].find(app::res_txt(2470)), std::string::npos);
    // A point line without a time of day ends the job with a message; the points before stay.
    lesen(dir.write("y.twp", "Description:Lat/Lon,,WGS-84\r\n"
                             "047\xB0" "12.345'N 008\xB0" "30.123'E 20.03.05 12:34:56 \r\n"
                             "kaputt\r\n"),
          "Garlink");
    EXPECT_EQ(draw::state().trackp_max, 0);
    EXPECT_NE(meldungen().back().find("D_T_Lesen_click"), std::string::npos);
}

TEST_F(GarlinkTrackTest, GardownLinesAndReadingBack) {
    beispiel();
    ASSERT_TRUE(schreiben(dir.file("t.gd"), "", "Gardown"));
    EXPECT_EQ(dir.read("t.gd"), "D  100   WGS 84\r\n"
                                "T  N47 12.3450 E008 30.1230     Mar 05 12:34:56 2020 \r\n"
                                "T  S33 30.0000 W070 15.0000     Jan 02 00:00:01 1930 \r\n");
    const std::string mehr = "H  a header\r\n" + dir.read("t.gd") + "W  N47 1.0 E008 2.0 a waypoint\r\n" +
                             "T  N47 12.3450 E008 30.1230     Mar 5 12:34:56 2020 \r\n";
    track_setzen({});
    lesen(dir.write("r.gd", mehr), "Gardown");
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(tp(0).time, zeit(2020, 3, 5, 12, 34, 56));
    EXPECT_NEAR(tp(0).lat, semi(lat0), 12);
    EXPECT_NEAR(tp(1).lon, semi(-70.25), 12);
    EXPECT_EQ(tp(1).seg_start, -1);
    // A one-digit day leaves the template's second "d": no valid date, no time.
    EXPECT_EQ(tp(2).time, 0);
}

TEST_F(GarlinkTrackTest, DamagedFilesEndCleanly) {
    std::string muell = "Description:Lat/Lon,,WGS-84\r\n";
    for (int i = 0; i < 2000; ++i) muell += static_cast<char>((i * 31 + 5) & 0xFF);
    lesen(dir.write("m.twp", muell), "Garlink");
    lesen(dir.write("m.gd", "T  " + muell), "Gardown");
    SUCCEED();
}

} // namespace
