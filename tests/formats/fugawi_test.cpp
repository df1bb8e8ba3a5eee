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

class ScriptedFinbox : public app::FinboxImpl {
public:
    std::deque<std::string> answers;
    std::vector<app::FinboxFrage> asked;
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
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "Fugawi";
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().profil = "Standard";
        auto f = std::make_unique<ScriptedFinbox>();
        finbox = f.get();
        vorher = app::set_finbox_impl(std::move(f));
    }
    void TearDown() override {
        app::set_finbox_impl(std::move(vorher));
        FormatsTest::TearDown();
    }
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
    geo::state().posform = 3;
    finbox->answers.push_back("3");
    ASSERT_TRUE(schreiben(dir.file("f.txt"), "WR"));
    std::string golden;
    ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/fugawi/two.txt", golden));
    EXPECT_EQ(dir.read("f.txt"), golden);
    ASSERT_EQ(finbox->asked.size(), 1u);
    EXPECT_EQ(finbox->asked[0].prompt, app::res_txt(2510, "Fugawi"));
    EXPECT_EQ(finbox->asked[0].def1, "2");
    EXPECT_EQ(app::ini_read("Standard", "Fugawi"), "3");
    EXPECT_EQ(geo::state().posform, 3) << "the display format is put back";
    EXPECT_EQ(app::job_windows().op2_anz_text(), app::res_txt(2580, " 2", " 0")) << "no routes";
}

TEST_F(FugawiTest, TheShortDateFormReadsBack) {
    liste();
    app::ini_write("Standard", "Fugawi", std::string("1"));
    finbox->answers.push_back("1");
    ASSERT_TRUE(schreiben(dir.file("s.txt"), "W"));
    EXPECT_EQ(finbox->asked.at(0).def1, "1");
    EXPECT_NE(dir.read("s.txt").find(",011.50000," + platform::short_date_text(platform::DateSerial(2005, 3, 12))),
              std::string::npos)
        << dir.read("s.txt");
    leeren();
    boxes->answer(platform::vbOK); // the file names no datum
    lesen(dir.file("s.txt"));
    ASSERT_EQ(anzahl(), 2);
    EXPECT_EQ(wp(0).time, zeit(2005, 3, 12)) << "the day, without its time";
    EXPECT_EQ(wp(1).time, 0) << "1989-12-31 reads as no time";
    EXPECT_EQ(wp(0).comment, "old- mill");
    EXPECT_NEAR(wp(1).lat, semi(-8.1), 60);
    EXPECT_NEAR(wp(1).lon, semi(-71.06), 60);
    // A cancelled question writes the short date and leaves the setting.
    leeren();
    liste();
    ASSERT_TRUE(schreiben(dir.file("c.txt"), "W"));
    EXPECT_EQ(app::ini_read("Standard", "Fugawi"), "1");
}

TEST_F(FugawiTest, ReaderFieldsRemarksAndDateForms) {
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
    ASSERT_EQ(anzahl(), 6) << "the remark is skipped, the empty line is a waypoint";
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
    // The file the writer gives for the two waypoints, cut at every byte.
    const std::string ganz = testdatei("fugawi/two.txt");
    gekappt_pruefen(ganz, alle_stellen(ganz), ".txt", {});
}

TEST_F(FugawiTest, DamagedInput) {
    fragen_erlaubt();
    std::string muell = "1,2,3";
    for (int i = 0; i < 400; ++i) muell += static_cast<char>((i * 53) & 0xFF);
    lesen(dir.write("junk.txt", muell));
    lesen(dir.write("short.txt", ",\n,,\n,,9999999999,-99999999999999,99999999\n,,,,12.34.56,\n"));
    app::state().job_datei = dir.file("missing.txt");
    formats::D_W_Lesen("W");
    SUCCEED();
}

} // namespace
