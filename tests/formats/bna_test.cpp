// Atlas BNA files: the writer's point and line records in decimal degrees and in a grid,
// routes resolved by key, the reader's record kinds, route points found by position or made
// into new waypoints, a file cut short, the round trip and damaged input.
#include <string>

#include "app/restxt.h"
#include "formats/bna.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "platform/boxes.h"
#include "platform/files.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// Base for the tests below. liste fills the shared model with two waypoints and two routes,
// schreiben exports that model, leeren empties it and lesen imports a file, so a round trip has to
// run in exactly that order. Model and position format are global state, which is why SetUp sets
// both again for each test.
class BnaTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        // schreiben and lesen are called without a format name here, so the choice has to stand in
        // the model beforehand.
        model::state().wayp_format = "Atlas";
        geo::state().posform = 0;
    }
    void liste() {
        add_wp("MILL", " old mill ", 48.25, 11.5);
        // The latitude is below half a unit of the fifth decimal (0.000004 against 0.000005), so
        // at five decimals it rounds to zero although its sign is negative.
        add_wp("SOUTH", "", -0.000004, -71.06);
        add_rows();
        model::ModelState& m = model::state();
        m.route.resize(2);
        m.route[0].name = "Walk            ";
        // A key ends with $, also the last one. GONE names no waypoint of the list, so this route
        // resolves to MILL and SOUTH and the second route to nothing.
        m.route[0].keys = "MILL$GONE$SOUTH$";
        m.route[1].name = "Empty           ";
        m.route[1].keys = "GONE$";
        // route_max is the highest index, not the count: 1 stands for two routes, and -1 for none.
        m.route_max = 1;
    }
    // at() throws when the reader made fewer routes than a test expects, so the test fails instead
    // of reading past the vector.
    std::string route_keys(int32_t r) const { return model::state().route.at(static_cast<size_t>(r)).keys; }
};

TEST_F(BnaTest, WritesPointRecordsThenLineRecords) {
    liste();
    ASSERT_TRUE(schreiben(dir.file("b.bna"), "WR"));
    std::string golden;
    ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/bna/two.bna", golden));
    EXPECT_EQ(dir.read("b.bna"), golden);
    // Two waypoints and one route are reported although the model holds two routes. The counts go
    // into the text with a leading blank.
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 1"))
        << "the route none of whose points is in the list is left out";
    // Only routes: line records only.
    ASSERT_TRUE(schreiben(dir.file("r.bna"), "R"));
    // With start position 0, rfind can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(dir.read("r.bna").rfind("\"Route 1 \"", 0), 0u);
}

TEST_F(BnaTest, GridFormatsWriteZoneEastingAndNorthing) {
    liste();
    geo::state().posform = 3;
    ASSERT_TRUE(schreiben(dir.file("u.bna"), "W"));
    const std::string t = dir.read("u.bna");
    // MILL at 11.5 degrees east lies in zone 32, which spans 6 to 12 degrees, and latitude 48.25
    // falls in band U. The line break in front makes sure that the zone begins a coordinate line.
    EXPECT_NE(t.find("\r\n32U,"), std::string::npos) << t;
    leeren();
    lesen(dir.file("u.bna"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_NEAR(wp(0).lat, semi(48.25), 200);
    EXPECT_NEAR(wp(0).lon, semi(11.5), 200);
    EXPECT_NEAR(wp(1).lon, semi(-71.06), 200);
}

TEST_F(BnaTest, ReaderRecordKindsAndRoutePoints) {
    // The count after the two quoted texts decides the kind: 1, also written " 1" or 1.0, is a
    // point, and -4 is a line with four coordinate lines to follow. Longitude comes before
    // latitude.
    const std::string f = dir.write("in.bna",
                                    "\"A\",\"first\",1\r\n"
                                    "011.00000,48.00000\r\n"
                                    "\"B\",\"second\", 1\r\n"
                                    "011.10000,48.00000\r\n"
                                    "\"C\",\"third\",1.0\r\n"
                                    "011.20000,48.00000\r\n"
                                    "\"Route 1 \",\"Walk\",-4 \r\n"
                                    "011.00000,48.00000\r\n"
                                    "012.00000,48.00000\r\n"
                                    "012.00000,48.00000\r\n"
                                    "013.00000,48.00000\r\n"
                                    "\"D\",\"one point\",-1\r\n"
                                    "014.00000,48.00000\r\n");
    lesen(f);
    ASSERT_EQ(anzahl(), 6);
    EXPECT_EQ(wp(0).name, "A");
    EXPECT_EQ(wp(0).comment, "first");
    EXPECT_EQ(wp(1).name, "B");
    EXPECT_EQ(wp(2).name, "C");
    EXPECT_EQ(wp(0).alt, model::alt_none);
    // The route's first point is A, found by its position; the next two are one new waypoint.
    EXPECT_EQ(wp(3).name, "Walk");
    // Walk is already taken by the first new waypoint, so the second one gets a number appended.
    EXPECT_EQ(wp(4).name, "Walk1");
    // A line record's name is its second quoted text.
    EXPECT_EQ(wp(5).name, "one point");
    ASSERT_EQ(model::state().route_max, 1);
    // Each of the four coordinate lines gives one key, so the repeated position stays in the route
    // twice although it made only one waypoint.
    EXPECT_EQ(route_keys(0), "A$Walk$Walk$Walk1$");
    EXPECT_EQ(model::state().route[0].name, "Walk            ");
    EXPECT_GT(model::state().route[0].color, 0) << "the default colour";
    EXPECT_EQ(route_keys(1), "one point$");
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2530, " 6", " 2"));
}

TEST_F(BnaTest, AnEmptyHeaderLineIsARouteOfOnePoint) {
    // The header has no count at all, yet the coordinate line after it is still used: one
    // waypoint, and one route at index 0.
    lesen(dir.write("e.bna", "\r\n011.00000,48.00000\r\n"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(model::state().route_max, 0);
}

TEST_F(BnaTest, AFileCutShortKeepsTheRecordsBeforeTheDamage) {
    // A record cut short (a header without all its coordinate lines, or a count beyond 16 bits)
    // is left out and reported with the number of lines before it; the records before stay.
    struct Case { const char* was; std::string text; int32_t zeilen, neu, routen; };
    // In the last case the point record takes two lines and the line record three, which gives 5
    // lines before the cut. The new waypoints are A and the two route points at 11.5 and 12.0.
    const Case faelle[] = {
        {"a point without its line", "\"A\",\"c\",1\r\n", 0, 0, 0},
        {"a route with a line missing", "\"R\",\"Walk\",-3 \r\n011.0,48.0\r\n012.0,48.0\r\n", 0, 0, 0},
        {"a count beyond 16 bits", "\"R\",\"Walk\",-99999999 \r\n011.0,48.0\r\n", 0, 0, 0},
        {"records before the cut", "\"A\",\"c\",1\r\n011.0,48.0\r\n\"R\",\"Walk\",-2 \r\n011.5,48.0\r\n012.0,48.0\r\n"
                                   "\"B\",\"d\",1\r\n", 5, 3, 1},
    };
    for (const Case& c : faelle) {
        SCOPED_TRACE(c.was);
        leeren();
        // KEEP stands at a position that none of the files contains, so no route point can resolve
        // to it and it must stay first in the list.
        add_wp("KEEP", "", 10, 10);
        add_rows();
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        lesen(dir.write("cut.bna", c.text));
        std::string m = dir.file("cut.bna") + "\r\n" + app::res_txt(2430);
        // The line count is added to the message only when something was read before the damage.
        if (c.zeilen > 0) m += "\r\n" + app::res_txt(9051, std::to_string(c.zeilen));
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_EQ(boxes->asked.back().text, m);
        EXPECT_EQ(anzahl(), 1 + c.neu);
        EXPECT_EQ(wp(0).name, "KEEP");
        EXPECT_EQ(model::state().route_max, c.routen - 1);
    }
}

TEST_F(BnaTest, RoundTripRefersToTheFirstWaypointAtEachPosition) {
    liste();
    ASSERT_TRUE(schreiben(dir.file("rt.bna"), "WR"));
    leeren();
    lesen(dir.file("rt.bna"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "MILL");
    EXPECT_EQ(wp(0).comment, "old mill");
    EXPECT_NEAR(wp(0).lat, semi(48.25), 60);
    EXPECT_NEAR(wp(1).lon, semi(-71.06), 60);
    ASSERT_GE(model::state().route_max, 0);
    // The file carries positions and no keys, so GONE has vanished and the route's keys come from
    // the waypoints found at those positions.
    EXPECT_EQ(route_keys(0), "MILL$SOUTH$");
}

TEST_F(BnaTest, DamagedInput) {
    fragen_erlaubt();
    std::string muell = "\"x\",\"y\",1\r\n";
    // 53 is odd, so 256 successive steps run through every byte value once, and 400 bytes include
    // zero bytes, quotes, commas and line ends. The header before them is valid, so the junk
    // stands where a coordinate line is due.
    for (int i = 0; i < 400; ++i) muell += static_cast<char>((i * 53) & 0xFF);
    lesen(dir.write("junk.bna", muell));
    lesen(dir.write("j2.bna", ",,,\n,,,,\n\"\",\"\",-2\n,\n,,\n"));
    // Nothing is checked about the result: the test passes when both reads return.
    SUCCEED();
}

} // namespace
