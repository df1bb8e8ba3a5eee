// CORPSCON point files: the header from the template with the zone put in, UTM records all
// in the first waypoint's zone (checked against PROJ's cs2cs), geographic records north and
// west, the reader's zone header, cut decimals and hemispheres, a missing template, and
// damaged input.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/helpers.h"
#include "app/restxt.h"
#include "formats/corpscon.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// The export needs a header template in the current folder, so this fixture makes the test folder
// current and puts one template there for each of the two file kinds. The file's extension selects
// the template and with it UTM or geographic records.
class CorpsconTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "CORPSCON";
        hier = std::make_unique<testsupport::CurrentFolderScope>(dir.path());
        // The writer replaces ## with the zone number here, while the geographic template below
        // keeps its ## in the finished file.
        dir.write("c_header.utm", "; CORPSCON\r\n; UTM Zone = ##, Units: Meters\r\n");
        dir.write("c_header.geo", "; CORPSCON ## geographic\r\n");
    }
    void TearDown() override {
        // Goes back to the previous folder before the base class tears down, the reverse of the
        // order in SetUp.
        hier.reset();
        FormatsTest::TearDown();
    }
    void liste() {
        // MILL has to come first, because the first waypoint sets the zone for the whole file.
        add_wp("MILL", "", 48.25, 11.5);
        add_wp("EAST", "", 48.25, 15.5); // zone 33, written in zone 32
        add_rows();
    }
    std::unique_ptr<testsupport::CurrentFolderScope> hier;
};

TEST_F(CorpsconTest, AUtmFileIsWrittenInTheFirstWaypointsZone) {
    liste();
    // The extension is in capitals, and the template c_header.utm must still be found.
    ASSERT_TRUE(schreiben(dir.file("p.UTM"), "WR"));
    std::string t = dir.read("p.UTM");
    EXPECT_EQ(t.rfind("; CORPSCON\r\n; UTM Zone = 32, Units: Meters\r\n", 0), 0u) << t;
    // cs2cs +proj=utm +zone=32 +datum=WGS84: 685579.37 5347108.78 and 982405.61 5364543.70
    const struct {
        const char* name;
        double e, n;
    } erwartet[] = {{"MILL", 685579.37, 5347108.78}, {"EAST", 982405.61, 5364543.70}};
    std::string zeilen = t.substr(t.find("MILL"));
    for (const auto& e : erwartet) {
        SCOPED_TRACE(e.name);
        // get_token cuts the piece up to the separator off its argument. Each call therefore moves
        // on by one field: a line from zeilen, then the name and the easting from z, and what is
        // left in z is the northing.
        std::string z = app::get_token(zeilen, "\r\n");
        ASSERT_EQ(z.rfind(std::string(e.name) + std::string(14, ' ') + ", ", 0), 0u) << z;
        app::get_token(z, ",");
        const double ost = platform::Val(app::get_token(z, ","));
        const double nord = platform::Val(z);
        // A few metres at 4.5 degrees outside the zone's central meridian.
        EXPECT_NEAR(ost, e.e, 3.0);
        EXPECT_NEAR(nord, e.n, 3.0);
    }
    // The export changes the global position format and datum, and both remain changed after it
    // returns.
    EXPECT_EQ(geo::state().posform, 3) << "the main window stays on UTM";
    EXPECT_EQ(geo::state().datum, geo::state().datum_wgs84);

    // Read back: both in zone 32, at their places again.
    leeren();
    lesen(dir.file("p.UTM"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).name, "MILL");
    // The list had no comment. The reader takes the whole first field as the comment, padding
    // included, and the name without the blanks.
    EXPECT_EQ(wp(0).comment, "MILL" + std::string(14, ' '));
    EXPECT_NEAR(wp(0).lat, semi(48.25), 1000);
    // The zone must come from the header: the same easting read in zone 33 would land six degrees
    // further east, at about 21.5.
    EXPECT_NEAR(wp(1).lon, semi(15.5), 1000);
}

TEST_F(CorpsconTest, AGeographicFileCarriesNoHemisphere) {
    add_wp("SYD", "", -33.0, 151.0);
    add_wp("HOME", "", 40.5, -75.25);
    add_rows();
    ASSERT_TRUE(schreiben(dir.file("p.geo"), "W"));
    // Degrees become degrees, minutes and seconds without a sign: 40.5 gives 40 30 00.0 and -75.25
    // gives 075 15 00.0. SYD loses both south and east this way, so only HOME comes back at its
    // own place.
    EXPECT_EQ(dir.read("p.geo"), "; CORPSCON ## geographic\r\n"
                                 "SYD              ,33 00 00.0,151 00 00.0\r\n"
                                 "HOME              ,40 30 00.0,075 15 00.0\r\n");
    EXPECT_EQ(geo::state().posform, 2);
    leeren();
    lesen(dir.file("p.geo"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_NEAR(wp(0).lat, semi(33.0), 100) << "read as north";
    EXPECT_NEAR(wp(0).lon, semi(-151.0), 100) << "read as west";
    EXPECT_NEAR(wp(1).lat, semi(40.5), 100);
    EXPECT_NEAR(wp(1).lon, semi(-75.25), 100);
}

TEST_F(CorpsconTest, TheReaderCutsDecimalsAndTakesTheZoneFromTheHeader) {
    // The zone in the header may carry its band letter, and the number in front of it is what
    // counts.
    lesen(dir.write("z.utm", "; UTM Zone = 32U, Meters\r\nA,685579.99,5347108.99\r\n"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_NEAR(wp(0).lat, semi(48.25), 1000);
    EXPECT_NEAR(wp(0).lon, semi(11.5), 1000);
    // Without the header line the file is geographic, whatever its name.
    leeren();
    // The fields are now latitude and longitude in degrees, minutes and seconds, with west
    // assumed: 075 15 00 becomes -75.25.
    lesen(dir.write("g.utm", "B,40 30 00,075 15 00\r\n"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_NEAR(wp(0).lat, semi(40.5), 100);
    EXPECT_NEAR(wp(0).lon, semi(-75.25), 100);
}

TEST_F(CorpsconTest, AMissingTemplateEndsTheExportWithTheOldFileKept) {
    liste();
    // No template exists for the extension abc. The old content shows whether the export touched
    // its target before it looked for the template.
    dir.write("x.abc", "old");
    boxes->answer(platform::vbOK);
    EXPECT_FALSE(schreiben(dir.file("x.abc"), "W"));
    ASSERT_FALSE(boxes->asked.empty());
    EXPECT_NE(boxes->asked.back().text.find("c_header.abc"), std::string::npos);
    EXPECT_EQ(dir.read("x.abc"), "old");
}

TEST_F(CorpsconTest, AFileCutShortGivesTheWaypointsBeforeTheCut) {
    // The writer's UTM and geographic files, each cut at every byte.
    for (const char* name : {"p.utm", "p.geo"}) {
        SCOPED_TRACE(name);
        leeren();
        add_wp("MILL", "", 48.25, 11.5);
        add_wp("EAST", "", 48.25, 15.5);
        add_wp("SYD", "", -33.0, 151.0);
        add_rows();
        ASSERT_TRUE(schreiben(dir.file(name), "W"));
        const std::string ganz = dir.read(name);
        // name + 1 skips the first letter, so "p.utm" passes ".utm" as the extension for the cut
        // files, which keeps them the same kind as the whole one.
        gekappt_pruefen(ganz, alle_stellen(ganz), name + 1, {});
    }
}

TEST_F(CorpsconTest, DamagedInput) {
    fragen_erlaubt();
    // The zone number breaks off after its first digit, and the first junk byte, a zero, follows
    // directly.
    std::string muell = ";UTM Zone = 3";
    for (int i = 0; i < 400; ++i) muell += static_cast<char>((i * 53) & 0xFF);
    lesen(dir.write("junk.utm", muell));
    // These lines have empty fields, degrees far out of range, negative parts, a zone header
    // without a number and points with no digits. As with the junk file, only the return from the
    // reader matters.
    lesen(dir.write("j2.geo", ",\n,,\n,,,,\nA,999 999 999,-1 -1 -1\n;UTM Zone\nB,.,.\n"));
    SUCCEED();
}

} // namespace
