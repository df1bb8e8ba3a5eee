// Waypoint+ files: the writer against a golden file, its datum line and aborts; the reader on
// the writer's file, dates, route lines and the refusals; damaged input.
#include <cmath>

#include "app/restxt.h"
#include "formats/waypoint_plus.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/date.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

class WaypointPlusTest : public FormatsTest {
protected:
    // The base set-up runs first, so the format name set after it is the one the tests work with.
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "Waypoint+";
    }
};

TEST_F(WaypointPlusTest, GoldenFile) {
    beispiel_liste();
    // A display format is chosen here so that the check after writing can show that the writer
    // leaves it as it was.
    geo::state().posform = 4;
    ASSERT_TRUE(schreiben(dir.file("w.txt"), "WR"));
    EXPECT_EQ(dir.read("w.txt"), testdatei("wpplus/two.txt"));
    EXPECT_EQ(geo::state().posform, 4);
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 1"));
}

TEST_F(WaypointPlusTest, AbortStillWritesTheRoutesButReportsNoSuccess) {
    beispiel_liste();
    // The writer is called directly, so the path goes into job_datei by hand, and akt is cleared
    // so that an "OK" from an earlier job cannot be taken for this one's.
    app::state().job_datei = dir.file("a.txt");
    app::jobs().akt.clear();
    app::jobs().job_abbruch = 1;
    boxes->answer(platform::vbOK);
    formats::D_W_Schreiben("WR", false);
    EXPECT_NE(app::jobs().akt, "OK");
    const std::string t = dir.read("a.txt");
    // The abort takes effect after the first waypoint: MILL is in the file, SYD is not, and the
    // route lines still follow.
    EXPECT_NE(t.find("WP,D,MILL"), std::string::npos);
    EXPECT_EQ(t.find("WP,D,SYD"), std::string::npos);
    EXPECT_NE(t.find("RN,0 ,Tour"), std::string::npos);
}

TEST_F(WaypointPlusTest, ReadsBack) {
    beispiel_liste();
    // The day serials are subtracted and scaled to seconds, then the time of day is added: 5553
    // days * 86400 + 52200 = 479831400.
    model::state().wayp[1].time = (platform::DateSerial(2005, 3, 15) - 32873) * 86400 + 14 * 3600 + 30 * 60;
    const int16_t ed50 = datum_index("European 1950");
    geo::state().datum = ed50;
    boxes->answer(platform::vbNo); // written on ED 50
    ASSERT_TRUE(schreiben(dir.file("r.txt"), "WR"));
    // Searching backwards from position 0 can match only at the start, so this tests that the file
    // begins with the datum line.
    EXPECT_EQ(dir.read("r.txt").rfind("Datum,European 1950,European 1950,0,0,0,0,0\r\n", 0), 0u);
    leeren();
    boxes->asked.clear();
    // The list is on WGS 84 while the file names European 1950, so the reader has to convert. The
    // tolerance of 60 semicircles, about 0.56 m, covers the shift there and back.
    geo::state().datum = geo::state().datum_wgs84;
    lesen(dir.file("r.txt"));
    EXPECT_TRUE(boxes->asked.empty());
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "MILL");
    EXPECT_EQ(wp(0).comment, "Old mill- river");
    EXPECT_NEAR(wp(0).lat, semi(47.5), 60);
    EXPECT_NEAR(wp(0).lon, semi(8.25), 60);
    EXPECT_EQ(wp(0).time, 1000);
    EXPECT_EQ(wp(0).alt, model::alt_none);
    EXPECT_EQ(wp(1).time, model::state().wayp[1].time) << "2005-03-15 14:30 UTC";
    EXPECT_EQ(geo::state().datum, geo::state().datum_wgs84);
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].keys, "MILL$SYD@ABC$");
}

TEST_F(WaypointPlusTest, ReaderCases) {
    lesen(dir.write("c.txt", "Datum,WGS84,WGS84,0,0,0,0,0\r\n"
                             "WP,D,A, 1.0, 2.0,12/31/1989,00:00:00,no time \r\n"
                             "WP,D,B, 1.5, 2.5,13/01/2005,00:00:00,bad month\r\n"
                             "WP,D,C, 1.7, 2.7,xx/01/2005,,x\r\n"
                             "TP,D, 1.0, 2.0,01/01/2005,00:00:00\r\n"
                             "RN,7 ,Name, with comma and more\r\n"
                             "RP,D,A, 1.0, 2.0,12/31/1989,00:00:00,no time \r\n"
                             "WP,D,E, 3.0, 4.0,01/02/2005,10:00:00,\r\n"));
    // The four are A, B, C and E. The TP line adds no waypoint, and the RP line only refers to A,
    // which is already there.
    ASSERT_EQ(anzahl(), 4);
    // The date 12/31/1989 at midnight counts as no time, so the waypoint gets the same substitute
    // as one with an impossible month or an unreadable date.
    EXPECT_EQ(wp(0).time, heute_00_00_01());
    EXPECT_EQ(wp(0).comment, "no time");
    EXPECT_EQ(wp(1).time, heute_00_00_01());
    EXPECT_EQ(wp(2).time, heute_00_00_01()) << "an unreadable date";
    ASSERT_EQ(model::state().route_max, 0);
    // Commas belong to the route name, which ends after 16 characters; " and more" is dropped.
    EXPECT_EQ(model::state().route[0].name, "Name, with comma");
    EXPECT_EQ(model::state().route[0].keys, "A$");
}

TEST_F(WaypointPlusTest, Refusals) {
    // No datum line: nothing is read.
    boxes->answer(platform::vbOK);
    const std::string f = dir.write("x.txt", "WP,D,A, 1.0, 2.0,01/01/2005,00:00:00,x\r\n");
    lesen(f);
    ASSERT_EQ(boxes->asked.size(), 1u);
    // Here the message text comes first and the path second, the reverse of the track table's
    // messages.
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2430) + "\r\n" + f);
    EXPECT_EQ(anzahl(), 0);

    // A line in degrees and minutes stops the read; the lines before stay.
    boxes->asked.clear();
    boxes->answer(platform::vbOK);
    geo::state().posform = 3;
    // The line for C is in decimal degrees again, so a count of one below shows that the read
    // stopped at B and did not just skip it.
    const std::string g = dir.write("y.txt", "Datum,WGS84,WGS84,0,0,0,0,0\r\nWP,D,A, 1.0, 2.0,01/01/2005,00:00:00,x\r\n"
                                             "WP,DM,B,N1 00.0,E2 00.0,01/01/2005,00:00:00,y\r\nWP,D,C, 3.0, 4.0,,,\r\n");
    lesen(g);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2450) + "\r\n" + g);
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).name, "A");
    EXPECT_EQ(geo::state().posform, 3) << "the display format is put back";
}

TEST_F(WaypointPlusTest, DamagedInputNeverCrashes) {
    beschaedigt_lesen(testdatei("wpplus/two.txt"), 11, "Datum,WGS84\r\nWP,D,", ".txt");
}

} // namespace
