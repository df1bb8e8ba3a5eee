// StreetAtlas files: the writer's lines, its datum question and the display settings it puts
// back, the reader's labels, blank lines and datum question, and damaged input.
#include "app/restxt.h"
#include "formats/streetatlas.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "platform/boxes.h"
#include "platform/files.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// A line of this format holds latitude, longitude and one label. Time, symbol, altitude, datum and
// routes have no place in it, which is why the tests look at default values, at questions about
// the datum and at name and comment merging into one text.
class StreetAtlasTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "StreetAtlas";
    }
    // The comment of MILL has a blank at both ends, and the label in the file has to read MILL Old
    // mill with single blanks. The signs differ between the two places, so swapped or unsigned
    // coordinates would show.
    void liste() {
        add_wp("MILL", " Old mill ", 48.1, -8.1);
        add_wp("SYD", "", -33.5, 151.25);
        add_rows();
    }
};

TEST_F(StreetAtlasTest, WritesLatitudeLongitudeAndLabel) {
    liste();
    geo::state().posform = 3; // UTM shown: the export still writes degrees and puts UTM back
    const int16_t datum = geo::state().datum;
    ASSERT_TRUE(schreiben(dir.file("s.txt"), "W"));
    std::string golden;
    ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/streetatlas/two.txt", golden));
    EXPECT_EQ(dir.read("s.txt"), golden);
    EXPECT_TRUE(boxes->asked.empty()) << "no question on WGS 84";
    EXPECT_EQ(geo::state().posform, 3);
    EXPECT_EQ(geo::state().datum, datum);
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 0"));
}

// The format has no routes, yet the export counts as successful: the file is created and stays
// empty.
TEST_F(StreetAtlasTest, RoutesAloneWriteAnEmptyFile) {
    liste();
    EXPECT_TRUE(schreiben(dir.file("r.txt"), "R"));
    EXPECT_EQ(dir.read("r.txt"), "");
}

TEST_F(StreetAtlasTest, DatumQuestionOnExport) {
    struct Fall {
        int antwort;
        // Moving to European 1950 shifts the place by some 100 m, about 0.001 degrees, so the
        // start 48.10 holds for both answers. The check for No further down makes sure that the
        // later digits did change.
        const char* zeile_beginn;
    } faelle[] = {
        {platform::vbYes, "48.10000,-008.10000,"},  // written on WGS 84
        {platform::vbNo, "48.10"},                  // written on the list's datum
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.antwort);
        leeren();
        liste();
        const int16_t ed50 = datum_index("European 1950");
        geo::state().datum = ed50;
        boxes->asked.clear();
        boxes->answer(f.antwort);
        ASSERT_TRUE(schreiben(dir.file("d.txt"), "W"));
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(3010, "European 1950"));
        EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbExclamation);
        const std::string t = dir.read("d.txt");
        EXPECT_EQ(t.rfind(f.zeile_beginn, 0), 0u) << t;
        if (f.antwort == platform::vbNo) EXPECT_NE(t.rfind("48.10000,-008.10000,", 0), 0u) << "shifted to ED 50";
        // With Yes the export works on WGS 84 for a while, so the datum has to be set back before
        // it returns.
        EXPECT_EQ(geo::state().datum, ed50) << "the user's datum is put back";
    }
}

// The abort flag is set before the export starts. The first waypoint is still written and SYD is
// missing, so the flag takes effect after a line and the file ends with a whole one.
TEST_F(StreetAtlasTest, AbortReportsNoSuccess) {
    liste();
    app::state().job_datei = dir.file("a.txt");
    // Cleared beforehand, so that an OK left from an earlier job cannot be mistaken for the result
    // of this one.
    app::jobs().akt.clear();
    app::jobs().job_abbruch = 1;
    boxes->answer(platform::vbOK);
    formats::D_W_Schreiben("W", false);
    EXPECT_NE(app::jobs().akt, "OK") << "a file cut short is no finished export";
    EXPECT_EQ(dir.read("a.txt"), "48.10000,-008.10000,MILL Old mill\r\n");
}

TEST_F(StreetAtlasTest, ReadsLabelsAsNameAndComment) {
    // The sample mixes line ends, has an empty line and one of blanks alone, and ends its last
    // label with a blank that must not reach the name.
    const std::string f = dir.write("in.txt", "48.10000,-008.10000,Mill Old\r\n"
                                              "\r\n"
                                              "  \n"
                                              "-33.5,151.25,syd \n");
    geo::state().posform = 4;
    lesen(f);
    EXPECT_TRUE(boxes->asked.empty()) << "no datum notice on WGS 84";
    ASSERT_EQ(anzahl(), 2) << "blank lines hold no waypoint";
    // The label is not split: the whole of it, in capitals, becomes both name and comment.
    EXPECT_EQ(wp(0).name, "MILL OLD");
    EXPECT_EQ(wp(0).comment, "MILL OLD");
    EXPECT_NEAR(wp(0).lat, semi(48.1), 60);
    EXPECT_NEAR(wp(0).lon, semi(-8.1), 60);
    EXPECT_EQ(wp(0).time, 0);
    EXPECT_EQ(wp(0).symbol, 0);
    EXPECT_EQ(wp(0).alt, model::alt_none);
    EXPECT_EQ(wp(1).name, "SYD");
    EXPECT_NEAR(wp(1).lat, semi(-33.5), 60);
    EXPECT_EQ(geo::state().posform, 4) << "the display format is put back";
}

// The file cannot name its datum, so the reader asks as soon as the main window is not on WGS 84.
// No takes the numbers as European 1950, and the stored position then lies away from the plain
// 48.1.
TEST_F(StreetAtlasTest, ReadOffWgs84AsksForTheDatum) {
    const int16_t ed50 = datum_index("European 1950");
    geo::state().datum = ed50;
    boxes->answer(platform::vbNo);
    lesen(dir.write("in.txt", "48.10000,-008.10000,A\r\n"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3000, "-", "European 1950"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_GT(std::abs(wp(0).lat - semi(48.1)), 100) << "read on ED 50";
    EXPECT_EQ(geo::state().datum, ed50);
}

TEST_F(StreetAtlasTest, RoundTripAndDamage) {
    liste();
    ASSERT_TRUE(schreiben(dir.file("rt.txt"), "W"));
    leeren();
    // The label MILL Old mill has 13 characters and becomes the name, so the length limit is
    // raised to let it come back whole.
    app::state().gps_name_len = 20;
    lesen(dir.file("rt.txt"));
    ASSERT_EQ(anzahl(), 2);
    // A round trip does not restore the list exactly: the former comment is now part of the name.
    EXPECT_EQ(wp(0).name, "MILL OLD MILL");
    EXPECT_NEAR(wp(1).lon, semi(151.25), 60);

    // The lines put in front have empty fields or numbers far beyond a valid degree, the first of
    // them also larger than an int32_t can hold.
    beschaedigt_lesen(",\n,,\n9999999999,-99999999999999,X\n" + dir.read("rt.txt"), 3, "1,2", ".txt");
}

} // namespace
