// Garlink waypoint files: the writer's header, fields and UTC dates, the reader's tokens,
// dates at 00:00:01 and comments, a file without the header refused, routes left out, and
// damaged input.
#include <cmath>
#include <string>

#include "app/restxt.h"
#include "app/times.h"
#include "formats/garlink.h"
#include "formats_fixture.h"
#include "zeit_fixture.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"

using formatstest::FormatsTest;
using formatstest::zeit;
using modeltest::semi;

namespace {

// Checks waypoint files by writing a small list, comparing the bytes, and reading files back into
// the emptied list. The set-up chooses the format in the shared model state, and liste() fills
// that state with two waypoints and a route. Each test then runs the writer or reader through the
// fixture and looks at the list, the message boxes and the global display format and datum. Those
// two globals matter because a job may change them while it works and must put them back.
class GarlinkTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "Garlink";
    }
    void liste() {
        add_wp("MILL", "@TAGold", 48.25, 11.5);
        // The time of day is set on purpose: reading back expects 00:00:01 on the same date. The
        // second waypoint gets no time here.
        model::state().wayp[0].time = zeit(2005, 3, 12, 10, 30, 40);
        add_wp("SOUTH", "x", -5.5, -71.06);
        add_rows();
        // The route gives the writer something to leave out: "WR" reports 0 routes, and "R" alone
        // writes the header and nothing else.
        model::state().route.resize(1);
        model::state().route[0].keys = "MILL$";
        model::state().route_max = 0;
    }
};

TEST_F(GarlinkTest, WritesHeaderAndWaypointLines) {
    liste();
    geo::state().posform = 3;
    ASSERT_TRUE(schreiben(dir.file("g.swp"), "WR"));
    std::string golden;
    ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/garlink/two.swp", golden));
    EXPECT_EQ(dir.read("g.swp"), golden);
    EXPECT_EQ(geo::state().posform, 3);
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 0"));
    ASSERT_TRUE(schreiben(dir.file("r.swp"), "R"));
    EXPECT_EQ(dir.read("r.swp"), "Description:Lat/Lon,,WGS-84\r\n");
}

TEST_F(GarlinkTest, ReadsBackWithDatesAt000001) {
    liste();
    ASSERT_TRUE(schreiben(dir.file("g.swp"), "W"));
    leeren();
    geo::state().posform = 4;
    lesen(dir.file("g.swp"));
    EXPECT_TRUE(boxes->asked.empty()) << "WGS-84 selects WGS 84";
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "MILL");
    EXPECT_EQ(wp(0).comment, "-TAGold");
    EXPECT_EQ(wp(0).time, zeit(2005, 3, 12, 0, 0, 1));
    // One thousandth of a minute is about 199 semicircles. These positions fall on whole
    // thousandths, so a tolerance of 60 would catch an error of even one unit in the last digit.
    EXPECT_NEAR(wp(0).lat, semi(48.25), 60);
    EXPECT_NEAR(wp(0).lon, semi(11.5), 60);
    EXPECT_EQ(wp(1).time, 1) << "no time reads as 1989-12-31 00:00:01";
    EXPECT_NEAR(wp(1).lat, semi(-5.5), 60);
    EXPECT_NEAR(wp(1).lon, semi(-71.06), 60);
    EXPECT_EQ(model::state().route_max, -1);
    EXPECT_EQ(geo::state().posform, 4) << "the display format is put back";
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2560, " 2"));
}

TEST_F(GarlinkTest, ADatumThatIsNotKnownIsAskedAndAFileWithoutTheHeaderRefused) {
    const int16_t ed50 = datum_index("European 1950");
    geo::state().datum = ed50;
    boxes->answer(platform::vbNo);
    // The literals are split after \xb0 because a hex escape takes in the digits that follow it.
    // The date 05.13.40 runs on from month 13 of 2005 to January 2006, whose day 40 is February 9.
    lesen(dir.write("d.swp", "Description:Lat/Lon,,Moon datum\r\nA 048\xb0" "15.000'N 011\xb0" "30.000'E 05.13.40 00:00 c\r\n"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3000, "Moon datum", "European 1950"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).time, zeit(2006, 2, 9, 0, 0, 1)) << "month 13 and day 40 carry over";
    EXPECT_EQ(geo::state().datum, ed50);
    // A datum of the list is chosen by the name after the header's words.
    leeren();
    geo::state().datum = 0;
    lesen(dir.write("e.swp", "Description:Lat/Lon,,European 1950\r\nA 048\xb0" "15.000'N 011\xb0" "30.000'E 05.03.12 00:00 c\r\n"));
    ASSERT_EQ(anzahl(), 1);
    // A hundred semicircles are about one metre, more than the 60 allowed where both datums agree,
    // so the shift must come from the datum.
    EXPECT_GT(std::abs(wp(0).lat - semi(48.25)), 100) << "read on ED 50";
    EXPECT_EQ(geo::state().datum, 0) << "the user's datum is put back";

    boxes->asked.clear();
    boxes->answer(platform::vbOK);
    lesen(dir.write("x.swp", "A 048\xb0" "15.000'N 011\xb0" "30.000'E 05.03.12 00:00 c\r\n"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, dir.file("x.swp") + "\r\n" + app::res_txt(2470));
    // The list was not emptied before this read, so the one waypoint is still that of e.swp.
    EXPECT_EQ(anzahl(), 1) << "nothing read";
}

TEST_F(GarlinkTest, AFileCutShortGivesTheWaypointsBeforeTheCut) {
    // The writer's file, cut at every byte: before the header's "Lat/Lon" the file is refused,
    // and a datum cut short is not in the datum list, which the reader says.
    const std::string ganz = testdatei("garlink/two.swp");
    gekappt_pruefen(ganz, alle_stellen(ganz), ".swp", {app::res_txt(2470)}, true,
                    {app::res_txt(2990, "\x01")});
}

TEST_F(GarlinkTest, DamagedInput) {
    fragen_erlaubt();
    std::string muell = "Lat/Lon\r\n";
    // 53 is odd, so 400 steps run through all 256 byte values, including NUL and the line ends.
    for (int i = 0; i < 400; ++i) muell += static_cast<char>((i * 53) & 0xFF);
    lesen(dir.write("junk.swp", muell));
    lesen(dir.write("j2.swp", "Lat/Lon\n\n   \nA\nB C\nD E F 99.99.99\nG H I 1\n"));
    lesen(dir.write("empty.swp", ""));
    SUCCEED();
}

} // namespace
