// The main window with its commands in place: a file named on the command line is shown in
// the list, the format list rebuilds the zone list and the sort labels, the menu entries run
// their commands.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "form1_fixture.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/main/form1.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_view.h"
#include "ui/main/op.h"
#include "ui/dialogs/selfil.h"

namespace {

class Form1BefehleTest : public form1test::Form1Test {
protected:
    Form1BefehleTest() {
        ui::reset_form1_befehle();
        ui::reset_form1_ansicht();
        // Start option 2: the program starts with an empty list instead of asking for a file.
        ini("[Main]\r\nLang3=0\r\nPr_act=Standard\r\nPr_0=Standard\r\n[Standard]\r\nStart=2\r\n");
        // The job windows and the file dialog take their texts from the program's folder.
        platform::set_current_folder(dir_.path());
        jobs_ = std::make_unique<ui::JobWindowsScope>();
        selfil_ = std::make_unique<ui::SelfilScope>();
    }
    ~Form1BefehleTest() override {
        fenster_.reset();
        selfil_.reset();
        jobs_.reset();
        ui::reset_form1_befehle();
        ui::reset_form1_ansicht();
    }

    // The program's main window with the recording hooks of the start-up, started.
    ui::Form1& starten(const std::string& command_line) {
        app::state().command_line = command_line;
        fenster_ = std::make_unique<ui::Form1>();
        ui::Form1& f = *fenster_;
        f.programm_ende = [] { ADD_FAILURE() << "the program ended"; };
        f.sellang_zeigen = [] {};
        f.about_zeigen = [] {};
        f.zweite_instanz = [] { return true; };
        f.Form_Load();
        QApplication::processEvents();
        return f;
    }
    // An own waypoint file written by the program's writer.
    std::string wp_datei(const std::string& name) {
        model::wayp_io_rec r;
        r.name = "SUMMIT";
        r.lat = 566935683;  // about 47.5 degrees
        r.lon = 98406234;   // about 8.25 degrees
        model::wayp_import(r, -1);
        r.name = "VALLEY";
        r.lat += 1000000;
        model::wayp_import(r, -1);
        model::wayp_io_rec ende;
        model::wayp_import(ende, 1);
        model::state().wayp_format = "Waypoints";
        const std::string path = dir_.file(name);
        app::state().job_datei = path;
        EXPECT_TRUE(app::job_starten("W_CWR"));
        model::reset_state();
        model::reset_import_batch();
        app::state().job_datei.clear();
        return path;
    }
    QAction* aktion(ui::Form1& f, const char* name, int index) {
        for (QAction* a : f.findChildren<QAction*>(QString::fromLatin1(name)))
            if (a->property("index").toInt() == index) return a;
        return nullptr;
    }

    std::unique_ptr<ui::JobWindowsScope> jobs_;
    std::unique_ptr<ui::SelfilScope> selfil_;
    std::unique_ptr<ui::Form1> fenster_;
};

TEST_F(Form1BefehleTest, AFileOnTheCommandLineIsShownInTheList) {
    // A first run writes the file; the program then starts again on it.
    starten("");
    const std::string path = wp_datei("tour.wp");
    fenster_.reset();
    zuruecksetzen();
    app::state().ini_datei = dir_.file("pelmoro.ini");
    ui::Form1& f = starten(path);
    ASSERT_EQ(model::state().wayp_max, 1);
    EXPECT_EQ(model::state().Waypl2.Count(), 2);
    EXPECT_EQ(f.filnam->text(), QString("tour.wp"));
    EXPECT_EQ(model::state().wayp_datei, path);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Form1BefehleTest, TheFormatListRebuildsZonesAndSortLabels) {
    ui::Form1& f = starten("");
    wp_datei("tour.wp");
    f.posform->setCurrentIndex(3); // UTM
    EXPECT_FALSE(f.zone->isHidden());
    EXPECT_TRUE(f.zone->isEnabled());
    EXPECT_EQ(f.zone->count(), 61);
    EXPECT_EQ(f.zone->currentText(), QString("Zone auto"));
    EXPECT_EQ(f.sort->itemText(8), platform::to_qstring(app::res_txt(960)));
    EXPECT_EQ(f.sort->itemText(9), platform::to_qstring(app::res_txt(950)));

    f.posform->setCurrentIndex(7); // Lambert
    EXPECT_EQ(f.zone->count(), 5);
    EXPECT_EQ(f.zone->currentText(), platform::to_qstring("Zone 2 \xE9td"));
    f.zone->setCurrentIndex(3);
    EXPECT_EQ(geo::state().zone, 3);

    f.posform->setCurrentIndex(1);
    EXPECT_TRUE(f.zone->isHidden());
    EXPECT_EQ(f.sort->itemText(8), platform::to_qstring(app::res_txt(930)));
    EXPECT_EQ(geo::state().posform, 1);
}

TEST_F(Form1BefehleTest, MenuEntriesRunTheirCommands) {
    ui::Form1& f = starten("");
    QAction* meile = aktion(f, "einh", 1);
    ASSERT_NE(meile, nullptr);
    boxes_->answer(platform::vbNo); // keep km/h
    meile->trigger();
    EXPECT_TRUE(meile->isChecked());
    EXPECT_FALSE(aktion(f, "einh", 0)->isChecked());
    EXPECT_EQ(app::state().einheit_dist_text, "mi");
    EXPECT_EQ(app::ini_read(app::state().profil, "Units2"), "1 0 0");

    QAction* blau = nullptr;
    for (QAction* a : f.findChildren<QAction*>("back_b")) blau = a;
    ASSERT_NE(blau, nullptr);
    blau->trigger();
    EXPECT_TRUE(blau->isChecked());
    EXPECT_EQ(app::state().liste_farbe, 0xFFFF00u);

    // A command whose window is not built yet says so.
    boxes_->answer(platform::vbOK);
    f.findChild<QAction*>("Wayp_Garmin_Speichern")->trigger();
    ASSERT_FALSE(boxes_->asked.empty());
    EXPECT_EQ(boxes_->asked.back().text, app::res_txt(2354));
}

} // namespace
