// The window of the GPX file choice on receiver drives and phone folders, used by mouse.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "gps/selmagfile.h"
#include "platform/files.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/gps/selmagfile.h"

namespace {

// Drives the GPX file choice through its real window, with two folders standing in as removable
// drives D and E. Each test queues its mouse actions first and then makes the blocking call, whose
// return value is the chosen file name or an empty string. The drives, the installed window and
// the choice record are global, so they are set up afresh and taken back around each test.
class SelMagfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        dir_.write("D/a.gpx", "x");
        dir_.write("D/b.gpx", "x");
        dir_.write("E/c.gpx", "x");
        platform::set_removable_drives(std::vector<std::string>{dir_.path() + "/D", dir_.path() + "/E"});
        // The record outlasts a test, so an append choice left by an earlier one must not carry
        // over.
        gps::selmagfile() = gps::SelMagfile{};
        ui::selmagfile_installieren();
    }
    void TearDown() override {
        gps::selmagfile_zeigen() = nullptr;
        platform::set_removable_drives(std::nullopt);
        app::reset_state();
    }
    // Acts on the window once it shows.
    static void dann(std::function<void(ui::SelMagfile&)> f) {
        QTimer::singleShot(0, [f] {
            auto* w = qobject_cast<ui::SelMagfile*>(QApplication::activeModalWidget());
            // The window may be showing without being the active modal widget, so the visible
            // top-level windows are searched as well.
            if (!w) {
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (auto* s = qobject_cast<ui::SelMagfile*>(t); s && s->isVisible()) w = s;
            }
            ASSERT_NE(w, nullptr);
            f(*w);
        });
    }
    testsupport::TempDir dir_;
    testsupport::ScriptedBoxesScope boxes_;
};

} // namespace

TEST_F(SelMagfileTest, ClickingEntriesAndAnotherDrive) {
    dann([](ui::SelMagfile& w) {
        EXPECT_TRUE(w.drv->isVisible());
        EXPECT_EQ(w.List1->count(), 2);
        EXPECT_FALSE(w.filnam->isVisible());
        EXPECT_FALSE(w.anh->isVisible());
        w.drv->setCurrentIndex(1); // the other drive: the window closes and comes back
        dann([](ui::SelMagfile& w2) {
            ASSERT_EQ(w2.List1->count(), 1);
            EXPECT_EQ(w2.List1->item(0)->text(), "c.gpx");
            // No entry was clicked, yet OK returns c.gpx, the only file on drive E.
            w2.OKButton->click();
        });
    });
    EXPECT_EQ(gps::gpx_datei_waehlen("L", "DE", true, "/"), "c.gpx");
    EXPECT_EQ(app::ini_read("Main", "Drive_mag"), "E");
}

TEST_F(SelMagfileTest, OneEntryOnlyAndTheAppendChoiceWhenWriting) {
    dann([](ui::SelMagfile& w) {
        EXPECT_TRUE(w.filnam->isVisible());
        // A click with Ctrl would add to the selection in a list that allows several entries; here
        // one entry must stay selected. visualItemRect is in viewport coordinates, hence the
        // viewport as target.
        QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          w.List1->visualItemRect(w.List1->item(1)).center());
        EXPECT_EQ(w.filnam->text(), "b.gpx");
        EXPECT_EQ(w.List1->selectedItems().size(), 1);
        // The append choice shows because b.gpx exists on the drive; typing "new", which names no
        // file there, hides it further down.
        EXPECT_TRUE(w.anh->isVisible());
        w.anh->setChecked(true);
        w.OKButton->click();
    });
    EXPECT_EQ(gps::gpx_datei_waehlen("S", "D", false, "/"), "b.gpx");
    EXPECT_TRUE(gps::selmagfile().anh);
    dann([](ui::SelMagfile& w) {
        w.filnam->setText("new");
        EXPECT_FALSE(w.anh->isVisible());
        w.CancelButton->click();
    });
    EXPECT_EQ(gps::gpx_datei_waehlen("S", "D", false, "/"), "");
}
