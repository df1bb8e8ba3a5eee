// Fugawi text files: the writer's lines and date forms with the profile's answer, the
// reader's fields, remarks, empty lines, date forms and datum notice, routes left out, and
// damaged input.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/finbox.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/times.h"
#include "formats/fugawi.h"
#include "formats_fixture.h"
#include "gpsbabel_fixture.h"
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

// Runs the Fugawi waypoint writer and reader on files in a temporary folder and checks the bytes,
// waypoints, messages and profile entries that result. The writer asks for a date form through the
// application's question box, so a scripted box stands in for it, noting each question and handing
// out queued answers in order. A test queues its answers first, runs schreiben or lesen, and then
// looks at what was asked and what the list holds. Reading adds to the list, so a test that writes
// first calls leeren before reading back.
class ScriptedFinbox : public app::FinboxImpl {
public:
    std::deque<std::string> answers;
    std::vector<app::FinboxFrage> asked;
    // Notes the question before looking for an answer, so a cancelled one is counted too. With the
    // queue empty it returns an empty text, which the writer takes as a cancelled question.
    std::string ask(const app::FinboxFrage& f) override {
        asked.push_back(f);
        if (answers.empty()) return "";
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FugawiTest : public FormatsTest {
protected:
    // The base set-up must run first: it sets the format key to "Waypoints", which is replaced
    // here.
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "Fugawi";
        // Profile entries go to an ini file in the temporary folder, so a test finds only the
        // Fugawi entry it wrote itself.
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().profil = "Standard";
        auto f = std::make_unique<ScriptedFinbox>();
        // The plain pointer has to be taken before the box is moved away. It is valid only while
        // the box is installed, that is until TearDown.
        finbox = f.get();
        vorher = app::set_finbox_impl(std::move(f));
    }
    void TearDown() override {
        app::set_finbox_impl(std::move(vorher));
        FormatsTest::TearDown();
    }
    // MILL has a comment with outer blanks and a comma, the field separator; SOUTH has no comment,
    // no time and negative coordinates. The route is there to show that the writer leaves it out
    // even when "R" is asked for.
    void liste() {
        add_wp("MILL", " old, mill ", 48.25, 11.5);
        model::state().wayp[0].time = zeit(2005, 3, 12, 10, 30);
        add_wp("SOUTH", "", -8.1, -71.06);
        add_rows();
        model::state().route.resize(1);
        model::state().route[0].keys = "MILL$SOUTH$";
        model::state().route_max = 0;
    }
    ScriptedFinbox* finbox = nullptr;
    std::unique_ptr<app::FinboxImpl> vorher;
};

TEST_F(FugawiTest, WritesTheLinesWithEightDigitDates) {
    liste();
    // A display format set on purpose, so that the check at the end notices a writer that leaves
    // its own format behind.
    geo::state().posform = 3;
    finbox->answers.push_back("3");
    ASSERT_TRUE(schreiben(dir.file("f.txt"), "WR"));
    std::string golden;
    ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/fugawi/two.txt", golden));
    EXPECT_EQ(dir.read("f.txt"), golden);
    ASSERT_EQ(finbox->asked.size(), 1u);
    EXPECT_EQ(finbox->asked[0].prompt, app::res_txt(2510, "Fugawi"));
    // With no entry in the profile yet, the question offers "2"; the answer "3" is then stored for
    // the next time.
    EXPECT_EQ(finbox->asked[0].def1, "2");
    EXPECT_EQ(app::ini_read("Standard", "Fugawi"), "3");
    EXPECT_EQ(geo::state().posform, 3) << "the display format is put back";
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 0")) << "no routes";
}

TEST_F(FugawiTest, TheShortDateFormReadsBack) {
    liste();
    // Stored beforehand so that the question offers "1" instead of the usual "2".
    app::ini_write("Standard", "Fugawi", std::string("1"));
    finbox->answers.push_back("1");
    ASSERT_TRUE(schreiben(dir.file("s.txt"), "W"));
    EXPECT_EQ(finbox->asked.at(0).def1, "1");
    // The longitude is padded to three digits before the point, so 11.5 is written as 011.50000.
    EXPECT_NE(dir.read("s.txt").find(",011.50000," + platform::short_date_text(platform::DateSerial(2005, 3, 12))),
              std::string::npos)
        << dir.read("s.txt");
    leeren();
    boxes->answer(platform::vbOK); // the file names no datum
    lesen(dir.file("s.txt"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).time, zeit(2005, 3, 12)) << "the day, without its time";
    EXPECT_EQ(wp(1).time, 0) << "1989-12-31 reads as no time";
    // The writer turns the comma into a hyphen, since a comma would split the comment into two
    // fields; the outer blanks are gone after the round trip.
    EXPECT_EQ(wp(0).comment, "old- mill");
    // Five decimals are off by at most 0.000005 degrees, about 59.7 semicircles, hence the
    // tolerance of 60.
    EXPECT_NEAR(wp(1).lat, semi(-8.1), 60);
    EXPECT_NEAR(wp(1).lon, semi(-71.06), 60);
    // A cancelled question writes the short date and leaves the setting.
    leeren();
    liste();
    // No answer is queued, so the box returns an empty text. The job still ends with "OK":
    // cancelling the question does not stop the writing.
    ASSERT_TRUE(schreiben(dir.file("c.txt"), "W"));
    EXPECT_EQ(app::ini_read("Standard", "Fugawi"), "1");
}

TEST_F(FugawiTest, ReaderFieldsRemarksAndDateForms) {
    // One date form per line: yymmdd, yyyymmdd, dotted with a time field, and date and time in one
    // field. Line B has a text where a time may stand, which must not spoil its date. Line E has a
    // valid time but an impossible day, so it gets no time at all.
    const std::string f = dir.write("in.txt", "# a remark\r\n"
                                              "A,one,48.25,11.5,050312\r\n"
                                              "B,two,48.26,11.5,20050312,ignored\r\n"
                                              "C,three,48.27,11.5,12.03.05,14:30:00\r\n"
                                              "D,four,48.28,11.5,2005-03-12 08:15\r\n"
                                              "E,five,48.29,11.5,31.02.05,10:00\r\n"
                                              "\r\n");
    boxes->answer(platform::vbOK);
    lesen(f);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2990, "-"));
    ASSERT_EQ(anzahl(), 5) << "the remark and the empty line are skipped";
    EXPECT_EQ(wp(0).time, zeit(2005, 3, 12));
    EXPECT_EQ(wp(1).time, zeit(2005, 3, 12));
    EXPECT_EQ(wp(2).time, zeit(2005, 3, 12, 14, 30));
    EXPECT_EQ(wp(3).time, zeit(2005, 3, 12, 8, 15));
    EXPECT_EQ(wp(4).time, 0) << "no 31 February";
    EXPECT_EQ(wp(0).name, "A");
    EXPECT_EQ(wp(0).comment, "one");
    EXPECT_NEAR(wp(0).lat, semi(48.25), 60);
    EXPECT_NEAR(wp(0).lon, semi(11.5), 60);
    EXPECT_EQ(wp(0).alt, model::alt_none);
    EXPECT_EQ(wp(0).prox, 0);
}

TEST_F(FugawiTest, ReadOffWgs84OffersTheSwitch) {
    const int16_t ed50 = datum_index("European 1950");
    // The user works on another datum than the file is read on, so the reader asks a question that
    // names this datum.
    geo::state().datum = ed50;
    boxes->answer(platform::vbYes);
    lesen(dir.write("in.txt", "A,,48.25,11.5,\r\n"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3000, "-", "European 1950"));
    ASSERT_EQ(anzahl(), 1);
    EXPECT_NEAR(wp(0).lat, semi(48.25), 60) << "read on WGS 84";
    EXPECT_EQ(geo::state().datum, ed50) << "the user's datum is put back";
}

TEST_F(FugawiTest, AFileCutShortGivesTheWaypointsBeforeTheCut) {
    // The file the writer gives for the two waypoints, cut at every byte: a line cut before
    // its longitude is damage, refused whole in the first line and after the first with the
    // number of lines read.
    const std::string ganz = testdatei("fugawi/two.txt");
    // The damage texts are passed as notices, not refusals. Text 2430 stands in both messages, and
    // as a refusal it would demand an empty result even where the first waypoint was kept. "\x01"
    // stands for the file's path, and "1" is the only count a file of two lines can give when its
    // second line is cut.
    gekappt_pruefen(ganz, alle_stellen(ganz), ".txt", {}, true,
                    {"\x01\r\n" + app::res_txt(2430), "\x01\r\n" + app::res_txt(9051, "1")});
}

TEST_F(FugawiTest, GpsbabelsLayoutReads) {
    // GPSBabel's Fugawi export: name, comment, description, latitude, longitude, altitude,
    // date and time; 1970-01-01 00:00:00 stands for no time.
    boxes->answer(platform::vbOK);
    lesen(dir.write("g.txt", testdatei("fugawi/gpsbabel_waypoints.txt")));
    ASSERT_EQ(boxes->asked.size(), 1u) << "the datum notice only";
    ASSERT_EQ(anzahl(), 3);
    struct E { const char* name; const char* komm; double lat, lon; int16_t alt; int32_t time; };
    const E e[] = {{"ALPHA", "first point", 48.123456, 11.654321, 512, zeit(2020, 5, 15, 12, 34, 56)},
                   {"BETA", "BETA", -33.5, -70.25, model::alt_none, 0},
                   {"GAMMA", "GAMMA", 7.000001, -0.5, -12, zeit(2021, 1, 2, 3, 4, 5)}};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(e[i].name);
        EXPECT_EQ(wp(i).name, e[i].name);
        EXPECT_EQ(wp(i).comment, e[i].komm);
        EXPECT_NEAR(wp(i).lat, semi(e[i].lat), 2);
        EXPECT_NEAR(wp(i).lon, semi(e[i].lon), 2);
        EXPECT_EQ(wp(i).alt, e[i].alt);
        EXPECT_EQ(wp(i).time, e[i].time);
    }
}

// The file is made by GPSBabel during the test, so a change in its layout shows up here, which the
// stored sample cannot show.
TEST_F(FugawiTest, WeReadGpsbabelsFile) {
    PELMORO_NEEDS_GPSBABEL();
    // Its file of a GPX source. (Its reader takes only its own layout, not the one this
    // program writes.)
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", std::string(PELMORO_TEST_DATA) + "/fugawi/gpsbabel_source.gpx",
                                           "fugawi", dir.file("b.txt")));
    boxes->answer(platform::vbOK);
    lesen(dir.file("b.txt"));
    ASSERT_EQ(anzahl(), 3);
    EXPECT_EQ(wp(0).name, "ALPHA");
    EXPECT_NEAR(wp(0).lat, semi(48.123456), 2);
    EXPECT_NEAR(wp(2).lon, semi(-0.5), 2);
    EXPECT_EQ(wp(2).time, zeit(2021, 1, 2, 3, 4, 5));
}

TEST_F(FugawiTest, ALineWithoutAPositionIsDamage) {
    struct Case { const char* was; std::string text; int32_t gelesen; };
    // gelesen is the number of waypoints kept. In the first case line C is good but follows the
    // damaged line B, so the count is 1 and not 2: reading stops at the damage instead of skipping
    // the line.
    const Case faelle[] = {
        {"a latitude beyond 90 degrees", "A,,48.25,11.5,\r\nB,,91.0,11.5,\r\nC,,48.3,11.5,\r\n", 1},
        {"letters for the longitude", "A,,48.25,11.5,\r\nB,,48.25,E11,\r\n", 1},
        {"no line with a position", "name only\r\nB,x,y,z\r\n", 0},
        {"a file of another kind", "Grid\tLat/Lon\r\nDatum\tWGS 84\r\n", 0},
    };
    for (const Case& c : faelle) {
        SCOPED_TRACE(c.was);
        leeren();
        // The list of messages grows over the cases, so it is emptied to let the count and index
        // below refer to this case alone.
        boxes->asked.clear();
        // Two answers are needed: one for the datum notice, one for the damage message that
        // follows it.
        boxes->answer(platform::vbOK);
        boxes->answer(platform::vbOK);
        lesen(dir.write("d.txt", c.text));
        ASSERT_EQ(boxes->asked.size(), 2u);
        std::string m = dir.file("d.txt") + "\r\n" + app::res_txt(2430);
        // The line with the count is added only when something was read; with 0 the message ends
        // after text 2430.
        if (c.gelesen > 0) m += "\r\n" + app::res_txt(9051, std::to_string(c.gelesen));
        EXPECT_EQ(boxes->asked[1].text, m);
        ASSERT_EQ(anzahl(), c.gelesen) << "the lines before the damage stay";
        if (c.gelesen > 0) EXPECT_NEAR(wp(0).lat, semi(48.25), 60) << "never at latitude 0";
    }
}

TEST_F(FugawiTest, DamagedInput) {
    fragen_erlaubt();
    std::string muell = "1,2,3";
    // 53 is odd, so 400 steps run through all 256 byte values, zero bytes and line ends included.
    for (int i = 0; i < 400; ++i) muell += static_cast<char>((i * 53) & 0xFF);
    lesen(dir.write("junk.txt", muell));
    // Lines ending in LF alone, with empty fields, numbers too large for 32 bits and a date whose
    // month is 34.
    lesen(dir.write("short.txt", ",\n,,\n,,9999999999,-99999999999999,99999999\n,,,,12.34.56,\n"));
    app::state().job_datei = dir.file("missing.txt");
    formats::D_W_Lesen("W");
    SUCCEED();
}

} // namespace
