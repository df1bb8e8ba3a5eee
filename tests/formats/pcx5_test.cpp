// PCX5 files: the waypoint and route files against golden files, the four position shapes,
// names shortened for the file and put back on every way out, the datum line; the reader on
// the writer's files, its questions, route names and damaged input.
#include <cmath>

#include "app/restxt.h"
#include "formats/pcx5.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/files.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// Most tests here go both ways: schreiben writes the list to files, which are compared as text,
// then leeren empties the list and lesen has to rebuild it from those files. Questions the code
// puts to the user land in boxes->asked, so an empty list there means that nothing was asked.
class Pcx5Test : public FormatsTest {
protected:
    // The base set-up runs first, so the values below are the ones a test starts from: names of
    // six characters and position entry 2, degrees and minutes.
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "PCX5";
        app::state().gps_name_len = 6;
        app::state().selfil.posform = 2;
        app::state().selfil.naml = 0;
    }
    // The line of waypoint name in a file.
    static std::string zeile_von(const std::string& text, const std::string& name) {
        // The name is matched as a prefix and the first hit counts, so MILL would also find
        // MILLER. The result has no line end. If no line end follows, npos - a is still large
        // enough for substr to take the rest of the text.
        const size_t a = text.find("W  " + name);
        if (a == std::string::npos) return std::string();
        return text.substr(a, text.find("\r\n", a) - a);
    }
};

// The display format is set to 4 while the file is written with entry 2, so the check afterwards
// can tell a restored setting from one left by the writer. One path yields two files: the letters
// W and R select p.wpt and p.rte, whatever extension was passed in.
TEST_F(Pcx5Test, GoldenWaypointAndRouteFiles) {
    beispiel_liste();
    geo::state().posform = 4;
    ASSERT_TRUE(schreiben(dir.file("p.txt"), "WR"));
    EXPECT_EQ(dir.read("p.wpt"), testdatei("pcx5/two_dm.wpt"));
    EXPECT_EQ(dir.read("p.rte"), testdatei("pcx5/two_dm.rte"));
    EXPECT_EQ(geo::state().posform, 4) << "the display format is put back";
    // The summary takes its counts as text with a leading blank: two waypoints, one route.
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 1"));
}

TEST_F(Pcx5Test, PositionShapes) {
    beispiel_liste();
    // 47 degrees 7 minutes 24.4 seconds is 47.123444 degrees. The writer rounds before it pads
    // with two zeros: 47.12344 gives 47.1234400, 7.40667 minutes give 07.40700, and the seconds
    // give 24.400. The three shapes therefore differ slightly in the place they hold, which the
    // tolerance of the read-back has to cover.
    model::state().wayp[0].lat = semi(47.0 + 7.0 / 60 + 24.4 / 3600);
    model::state().wayp[0].lon = semi(8.0 + 7.0 / 60 + 24.4 / 3600);
    struct Fall {
        int16_t p;
        const char* system;
        const char* lat;
        const char* lon;
    } faelle[] = {
        {0, "DEG", "+47.1234400 ", "+008.1234400 "},
        {1, "DEG", "N47.1234400 ", "E008.1234400 "},
        {2, "DM", "N4707.40700 ", "E00807.40700 "},
        {3, "DMS", "N470724.400 ", "E0080724.400 "},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.p);
        app::state().selfil.posform = f.p;
        ASSERT_TRUE(schreiben(dir.file("s.wpt"), "W"));
        const std::string t = dir.read("s.wpt");
        EXPECT_NE(t.find(std::string("U  LAT LON ") + f.system + "\r\n"), std::string::npos);
        // The 35 characters are 10 for the record letter and the name padded to six, 12 for the
        // latitude and 13 for the longitude, blanks included. All four shapes share these widths.
        EXPECT_EQ(zeile_von(t, "MILL").substr(0, 35), std::string("W  MILL   ") + f.lat + f.lon);
        // SYD lies south and west. Past the 10 characters of the name part, index 0 is the sign or
        // letter of the latitude and index 12 that of the longitude.
        const std::string syd = zeile_von(t, "SYD").substr(10, 25);
        EXPECT_EQ(syd[0], f.p == 0 ? '-' : 'S');
        EXPECT_EQ(syd[12], f.p == 0 ? '-' : 'W');

        // Each shape reads back.
        leeren();
        // Questions from the writing are dropped here, so that the check below counts those of the
        // reader.
        boxes->asked.clear();
        lesen(dir.file("s.wpt"));
        EXPECT_TRUE(boxes->asked.empty());
        ASSERT_EQ(anzahl(), 2);
        EXPECT_NEAR(wp(0).lat, semi(47.0 + 7.0 / 60 + 24.4 / 3600), 700) << "to the written precision";
        EXPECT_NEAR(wp(1).lon, semi(-70.65), 700);
        EXPECT_EQ(wp(0).alt, 1000);
        EXPECT_EQ(wp(0).comment, "Old mill, river");
        EXPECT_EQ(wp(1).comment, "-ABC harbour");
        leeren();
        // The list now holds the rounded positions just read. It is built anew so that the next
        // shape starts from the exact ones.
        beispiel_liste();
        model::state().wayp[0].lat = semi(47.0 + 7.0 / 60 + 24.4 / 3600);
        model::state().wayp[0].lon = semi(8.0 + 7.0 / 60 + 24.4 / 3600);
    }
}

// Cut to six characters both names become LONGNA, a duplicate. The test looks for LONGNA once and
// in the route file for the prefix LONGN, so it leaves open how the second name is made different.
// What it does fix is that names, route keys and the name length are as before afterwards.
TEST_F(Pcx5Test, NamesShortenedForTheFileArePutBack) {
    app::state().gps_name_len = 8;
    add_wp("LONGNAME", "", 1, 1);
    add_wp("LONGNAMF", "", 2, 2);
    add_rows();
    model::route_rec r;
    r.name = model::route_name_fix("R");
    // A key list is made of names that each end in a dollar sign. route_max is the index of the
    // last route, so one route means 0, and it has to be set together with the vector.
    r.keys = "LONGNAME$LONGNAMF$";
    model::state().route = {r};
    model::state().route_max = 0;
    fragen_erlaubt(); // the summary of the shortened names
    ASSERT_TRUE(schreiben(dir.file("n.wpt"), "WR"));
    const std::string t = dir.read("n.wpt");
    EXPECT_NE(t.find("H  IDNT   LATITUDE"), std::string::npos) << "three blanks for six characters";
    EXPECT_NE(t.find("W  LONGNA "), std::string::npos);
    EXPECT_NE(dir.read("n.rte").find("W  LONGN"), std::string::npos);
    EXPECT_EQ(model::state().wayp[0].name, "LONGNAME");
    EXPECT_EQ(model::state().wayp[1].name, "LONGNAMF");
    EXPECT_EQ(model::state().route[0].keys, "LONGNAME$LONGNAMF$");
    EXPECT_EQ(app::state().gps_name_len, 8);

    // Also when the file cannot be written.
    boxes->asked.clear();
    // The folder was not created, so the write returns false. The names have to be put back on
    // this path too, or the user's list would keep the short ones.
    EXPECT_FALSE(schreiben(dir.file("nofolder/n.wpt"), "WR"));
    EXPECT_EQ(model::state().wayp[0].name, "LONGNAME");
    EXPECT_EQ(model::state().route[0].keys, "LONGNAME$LONGNAMF$");
    EXPECT_EQ(app::state().gps_name_len, 8);

    // naml entry 1 keeps the receiver's names.
    app::state().selfil.naml = 1;
    ASSERT_TRUE(schreiben(dir.file("m.wpt"), "W"));
    EXPECT_NE(dir.read("m.wpt").find("W  LONGNAME "), std::string::npos);
}

TEST_F(Pcx5Test, DatumLineOfAnotherDatumReadsBack) {
    beispiel_liste();
    const int16_t ed50 = datum_index("European 1950");
    // With No the file stays on the list's datum, so the M line has to name European 1950.
    geo::state().datum = ed50;
    boxes->answer(platform::vbNo);
    ASSERT_TRUE(schreiben(dir.file("d.wpt"), "W"));
    EXPECT_NE(dir.read("d.wpt").find("\r\nM  G European 1950\r\n"), std::string::npos);
    leeren();
    boxes->asked.clear();
    // The main window goes back to WGS 84, so the reader can learn of European 1950 from the M
    // line alone. Had it ignored that line, the positions would be off by far more than the
    // tolerance.
    geo::state().datum = geo::state().datum_wgs84;
    lesen(dir.file("d.wpt"));
    EXPECT_TRUE(boxes->asked.empty()) << "the type letter is no part of the datum name";
    ASSERT_EQ(anzahl(), 2);
    EXPECT_NEAR(wp(0).lat, semi(47.5), 200) << "to the precision of the minutes";
    EXPECT_NEAR(wp(0).lon, semi(8.25), 200);
    EXPECT_EQ(geo::state().datum, geo::state().datum_wgs84);
}

// The route file carries its waypoints itself: both come back from r.rte although R alone writes
// no r.wpt. The name fills the 16 characters that its test text speaks of.
TEST_F(Pcx5Test, RouteFileReadsBack) {
    beispiel_liste();
    model::state().route[0].name = model::route_name_fix("Sixteen chars ok");
    ASSERT_TRUE(schreiben(dir.file("r.rte"), "R"));
    std::string d;
    EXPECT_FALSE(platform::read_file(dir.file("r.wpt"), d));
    leeren();
    lesen(dir.file("r.rte"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).time, 1000);
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::state().route[0].name, "Sixteen chars ok") << "the whole name, without the blanks before it";
    EXPECT_EQ(model::state().route[0].keys, "MILL$SYD$");
}

TEST_F(Pcx5Test, ReaderQuestionsAndCases) {
    // No U line names a coordinate system here, so the reader has to ask before it can take the
    // position.
    const std::string ohne_system = dir.write("q.wpt", "H  IDNT\r\nW  AB     N47.1234400 E008.1234400 01-JAN-05 10:00:00   -12 Hi          10000\r\n");
    // Cancel on the question for the coordinate system: nothing is read.
    boxes->answer(platform::vbCancel);
    lesen(ohne_system);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, ohne_system + "\r\n" + app::res_txt(2460));
    EXPECT_EQ(anzahl(), 0);

    // OK reads in the list's format (a grid becomes degrees and minutes, so give degrees).
    leeren();
    boxes->asked.clear();
    boxes->answer(platform::vbOK);
    geo::state().posform = 0;
    lesen(ohne_system);
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).name, "AB");
    EXPECT_NEAR(wp(0).lat, semi(47.12344), 60);
    EXPECT_EQ(wp(0).alt, -12);
    EXPECT_EQ(wp(0).comment, "Hi          10000") << "the description is 40 characters";
    // Times count seconds from day 32873, which is 31 December 1989. 1 January 2005 is day 38353,
    // thus 5480 days or 473472000 seconds, and 10:00:00 adds 36000.
    EXPECT_EQ(wp(0).time, static_cast<int32_t>((platform::DateSerial(2005, 1, 1) - 32873) * 86400) + 36000);

    // A line without coordinates: question 2461 with the line's number.
    leeren();
    boxes->asked.clear();
    boxes->answer(platform::vbCancel);
    // The first W line is sound, with an altitude of -9999 for none. The second has no position
    // and is the one asked about: the number passed is 2, though it is the third line of the file.
    // ABCD was read before the Cancel and stays in the list.
    const std::string kaputt = dir.write("k.wpt", "U  LAT LON DEG\r\nW  ABCD N47.1 E8.1 01-JAN-05 10:00:00 -9999 x\r\n"
                                                  "W  B   no position here at all, none at all\r\n");
    lesen(kaputt);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, kaputt + "\r\n" + app::res_txt(2461, " 2"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_EQ(wp(0).alt, model::alt_none);
}

// No result is compared in this body. The golden route file is the text to be damaged, and the DMS
// header with an open W record leads into the position parsing.
TEST_F(Pcx5Test, DamagedInputNeverCrashes) {
    beschaedigt_lesen(testdatei("pcx5/two_dm.rte"), 17, "U  LAT LON DMS\r\nW  ", ".wpt");
}

} // namespace
