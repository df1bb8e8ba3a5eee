// Choosing another profile from the main window's menu: each profile keeps its own column
// widths of the main list, the list shows the chosen profile's widths, and a profile with a
// shorter receiver name length shortens the list's names.
#include <QAction>
#include <QComboBox>

#include "app/ini.h"
#include "app/restxt.h"
#include "form1_fixture.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "ui/main/form1_list.h"
#include "ui/base/twips.h"

namespace {

class ProfileSwitch : public form1test::Form1Test {
protected:
    static std::vector<float> breiten() {
        std::vector<float> b;
        const platform::ListView& lv = model::state().Waypl2;
        for (int k = 1; k <= 3; ++k) b.push_back(lv.header(k).width);
        return b;
    }
};

TEST_F(ProfileSwitch, EachProfileKeepsItsColumnWidthsAndTheListShowsThem) {
    ini("[Main]\r\nLang3= 0\r\nPr_act=A\r\nPr_0=A\r\nPr_1=B\r\n"
        "[A]\r\ncol_main=2000.0 1500.0 900.0\r\nTime=+1\r\n"
        "[B]\r\ncol_main=1000.0 2500.0 600.0\r\nTime=+1\r\n");
    form1test::TestForm1& f = starten();
    ASSERT_EQ(f.prof.size(), 2u);
    EXPECT_EQ(breiten(), (std::vector<float>{2000, 1500, 900}));

    // The user widens the first column in profile A.
    model::state().Waypl2.set_header_width(1, 2400);
    f.Waypl2->apply_widths();
    f.prof[1]->trigger();
    EXPECT_EQ(breiten(), (std::vector<float>{1000, 2500, 600}));
    EXPECT_EQ(f.Waypl2->columnWidth(1), ui::px_from_twips(f.Waypl2, 2500));
    EXPECT_EQ(platform::Trim(app::ini_read("A", "col_main")).substr(0, 19), "2400.0 1500.0 900.0");

    f.prof[0]->trigger();
    EXPECT_EQ(breiten(), (std::vector<float>{2400, 1500, 900}));
    EXPECT_EQ(f.Waypl2->columnWidth(0), ui::px_from_twips(f.Waypl2, 2400));
    EXPECT_EQ(platform::Trim(app::ini_read("B", "col_main")).substr(0, 19), "1000.0 2500.0 600.0");
}

TEST_F(ProfileSwitch, AShorterNameLengthShortensTheNames) {
    ini("[Main]\r\nLang3= 0\r\nPr_act=A\r\nPr_0=A\r\nPr_1=B\r\n"
        "[A]\r\nGarmin=500 10 20 30 1000 1 1 10 0 0 0 -4\r\nTime=+1\r\n"
        "[B]\r\nGarmin=500 10 20 30 1000 1 1 6 0 0 0 -4\r\nTime=+1\r\n");
    form1test::TestForm1& f = starten();
    ASSERT_EQ(app::state().gps_name_len, 10);
    model::wayp_io_rec w;
    w.name = "SUMMIT1234";
    w.lat = 1000;
    model::wayp_import(w, -1);
    model::wayp_import(w, 1);
    ASSERT_EQ(model::state().wayp.at(0).name, "SUMMIT1234");
    boxes_->on_unexpected = nullptr; // the word about cut names and the count of them
    f.prof[1]->trigger();
    EXPECT_EQ(app::state().gps_name_len, 6);
    EXPECT_EQ(model::state().wayp.at(0).name, "SUMMIT");
}


TEST_F(ProfileSwitch, ANameLengthOrCharacterSetAsWideAsBeforeLeavesTheNames) {
    // A: 10 characters, every character; B: 12 characters, capitals and "-" only.
    ini("[Main]\r\nLang3= 0\r\nPr_act=A\r\nPr_0=A\r\nPr_1=B\r\n"
        "[A]\r\nGarmin=500 10 20 30 1000 1 1 10 0 0 0 -4\r\nTime=+1\r\n"
        "[B]\r\nGarmin=500 10 20 30 1000 1 1 12 0 0 0 0\r\nTime=+1\r\n");
    form1test::TestForm1& f = starten();
    model::wayp_io_rec w;
    w.name = "Hut 12";
    w.lat = 1000;
    model::wayp_import(w, -1);
    model::wayp_import(w, 1);
    ASSERT_EQ(model::state().wayp.at(0).name, "Hut 12");
    boxes_->on_unexpected = nullptr;
    // Longer names but a narrower character set: the names follow the new set.
    f.prof[1]->trigger();
    EXPECT_EQ(model::state().wayp.at(0).name, "HUT-12");
    // Back to the wider set and shorter length that still holds every name: nothing changes.
    model::state().wayp.at(0).name = "Hut 12";
    f.prof[0]->trigger();
    EXPECT_EQ(model::state().wayp.at(0).name, "Hut 12");
    // Same length, same set again: nothing changes, nothing is said.
    const size_t gefragt = boxes_->asked.size();
    f.prof[0]->trigger();
    EXPECT_EQ(model::state().wayp.at(0).name, "Hut 12");
    EXPECT_EQ(boxes_->asked.size(), gefragt);
}

TEST_F(ProfileSwitch, TheGridColumnTakesTheNewProfilesUnitOfTheGrid) {
    // Profile A shows grids in kilometres, B in metres; the list shows UTM.
    ini("[Main]\r\nLang3= 0\r\nPr_act=A\r\nPr_0=A\r\nPr_1=B\r\nOpt= 0 3 0\r\n"
        "[A]\r\nFlags=0\r\nTime=+1\r\n"
        "[B]\r\nFlags=12\r\nTime=+1\r\n");
    form1test::TestForm1& f = starten();
    ASSERT_EQ(f.posform->currentIndex(), 3);
    ASSERT_TRUE(app::state().gitter_km);
    model::wayp_io_rec w;
    w.name = "HUT";
    w.lat = 560000000; // about 47 degrees north
    w.lon = 100000000; // about 8 degrees east
    model::wayp_import(w, -1);
    model::wayp_import(w, 1);
    const platform::ListView& lv = model::state().Waypl2;
    const std::string km = lv.cell(1, 5).text;
    ASSERT_NE(km.find('.'), std::string::npos) << km;

    f.prof[1]->trigger();
    ASSERT_FALSE(app::state().gitter_km);
    const std::string m = lv.cell(1, 5).text;
    EXPECT_NE(m, km);
    EXPECT_EQ(m, model::wp_spalte_parts(0, 5, false).text);
    EXPECT_EQ(m.find('.'), std::string::npos) << m;

    f.prof[0]->trigger();
    EXPECT_EQ(lv.cell(1, 5).text, km);
}

} // namespace
