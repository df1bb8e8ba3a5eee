// The drawing properties dialog: what it shows of the stored sizes, widths and styles, its
// standard values, the projection choice and its warning, and what OK and cancel store.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <array>
#include <memory>
#include <string>

#include "app/draw_settings.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "geo/state.h"
#include "platform/text.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_selfont.h"

namespace {

using Werte = std::array<int16_t, 22>;

std::string q(const QString& s) { return platform::from_qstring(s); }

// Each test starts from reset global state, an ini file path in its own temp directory and the
// profile "Standard". A test that needs other stored values writes them before it builds a dialog,
// because the controls are filled from the state at construction.
class SelfontTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        geo::reset_state();
        geo::state().posform = 1;
        app::state().ini_datei = dir_.file("pelmoro.ini");
        app::state().profil = "Standard";
        // The hook outlives a test, so it is cleared here and again in TearDown. Otherwise a map
        // set by one test could raise the projection warning in the next.
        ui::selfont_karte() = nullptr;
        // The stored defaults as the profile reader leaves them.
        app::flags_zeich_read();
    }
    void TearDown() override {
        ui::selfont_karte() = nullptr;
        geo::reset_state();
        app::reset_state();
    }
    // A reference into the live state: assigning through it changes what the next dialog reads,
    // and reading it after OK shows what was stored.
    Werte& fs() { return app::state().zeich_einst.font_size; }

    testsupport::ScriptedBoxesScope boxes_;
    testsupport::TempDir dir_;
};

TEST_F(SelfontTest, DefaultsAreReadWithNoHeadingOnTheScreen) {
    // Entry 10 is the heading's size with its sign as a switch: -12 means 12 points, but not shown
    // on the screen.
    const Werte soll{8, 8, 8, 8, 6, 5, 6, 6, 6, 6, -12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
    EXPECT_EQ(fs(), soll);
    EXPECT_EQ(app::state().zeich_einst.proj_wahl, 0);
}

TEST_F(SelfontTest, AHiddenScreenHeadingShowsItsSizeAndOkStoresItsSign) {
    ui::selfont d(nullptr, false, false);
    EXPECT_EQ(d.Ausw[10]->value(), 12);
    EXPECT_EQ(q(d.num[10]->text()), "12");
    EXPECT_TRUE(d.nudru->isChecked());
    EXPECT_TRUE(d.Ausw[10]->isHidden());
    d.nudru->setChecked(false);
    EXPECT_FALSE(d.Ausw[10]->isHidden());
    d.OK_Click();
    EXPECT_EQ(fs()[10], 12);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// The bars clamp (2 becomes 4, 99 becomes 30), while a choice with no matching radio button falls
// back to the first. OK then writes the corrected values over the stored ones.
TEST_F(SelfontTest, ValuesOutsideABarAreShownAndStoredAtItsEnd) {
    fs()[4] = 2;
    fs()[13] = 99;
    fs()[17] = 7;
    app::state().zeich_einst.proj_wahl = 5;
    ui::selfont d(nullptr, false, false);
    EXPECT_EQ(d.Ausw[4]->value(), 4);
    EXPECT_EQ(q(d.num[4]->text()), "4");
    EXPECT_EQ(d.Ausw[13]->value(), 30);
    EXPECT_TRUE(d.Diag[0]->isChecked());
    EXPECT_TRUE(d.Proj[0]->isChecked());
    d.OK_Click();
    EXPECT_EQ(fs()[4], 4);
    EXPECT_EQ(fs()[13], 30);
    EXPECT_EQ(fs()[17], 0);
    EXPECT_EQ(app::state().zeich_einst.proj_wahl, 0);
}

TEST_F(SelfontTest, StandardThenOkStoresTheDefaultList) {
    // All 22 entries differ from the defaults, so one that the standard button failed to reset
    // would show in the comparison below.
    fs() = Werte{12, 5, 9, 9, 9, 9, 9, 9, 9, 9, 15, 9, 5, 20, 6, 20, 3, 2, 1, 1, 9, 25};
    app::state().zeich_einst.proj_wahl = 2;
    // The second argument is the initial state of the blink box, which the standard button does
    // not touch and OK hands on to zeigen_k_b.
    ui::selfont d(nullptr, true, false);
    EXPECT_TRUE(d.gidu->isChecked());
    EXPECT_TRUE(d.transp->isChecked());
    EXPECT_TRUE(d.Diag[2]->isChecked());
    EXPECT_TRUE(d.Proj[2]->isChecked());
    EXPECT_FALSE(d.nudru->isChecked());
    QTest::mouseClick(d.Befehl1, Qt::LeftButton);
    EXPECT_TRUE(d.blink->isChecked()); // left as it was
    QTest::mouseClick(d.OK, Qt::LeftButton);
    const Werte soll{8, 8, 8, 8, 6, 5, 6, 6, 6, 6, -12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
    EXPECT_EQ(fs(), soll);
    EXPECT_EQ(app::state().zeich_einst.proj_wahl, 0);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_k_b.value, 1);
    // Stored in the profile with the heading's sign inverted, and read back so.
    EXPECT_EQ(platform::Trim(app::ini_read("Standard", "Font_size")), "8 8 8 8 6 5 6 6 6 6 12 12 2 2 1 3 1 0 0 0 4 4 0");
    // Emptied first, so that the values compared afterwards can only come from the profile.
    fs() = Werte{};
    app::flags_zeich_read();
    EXPECT_EQ(fs(), soll);
}

TEST_F(SelfontTest, CancelStoresNothing) {
    // This has to be a copy; a reference would compare the state with itself.
    const Werte vorher = fs();
    ui::selfont d(nullptr, false, false);
    d.Ausw[0]->setValue(15);
    d.gidu->setChecked(true);
    QTest::mouseClick(d.Abbr, Qt::LeftButton);
    EXPECT_EQ(fs(), vorher);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(SelfontTest, AnOddStoredKeyGivesTheBarsMinimaAndTheDefaultPointSizes) {
    // Only entry 0 is a usable number here. Entry 1 is a word and takes its default 8, while
    // entries 12, 20 and 21 are absent and end at their bars' minima.
    app::ini_write("Standard", "Font_size", "10 x");
    app::flags_zeich_read();
    ui::selfont d(nullptr, false, false);
    EXPECT_EQ(d.Ausw[0]->value(), 10);
    EXPECT_EQ(d.Ausw[1]->value(), 8); // a word is no number: the default size
    EXPECT_EQ(d.Ausw[12]->value(), 1);
    EXPECT_EQ(d.Ausw[20]->value(), 4);
    EXPECT_EQ(d.Ausw[21]->value(), 4);
    EXPECT_TRUE(d.nudru->isChecked());
}

TEST_F(SelfontTest, TheProjectionIsOnlyChosenInTheDegreeFormats) {
    for (int16_t pf : {0, 2, 3, 7}) {
        // Set before the dialog is built, since the expected enabling is that of a fresh dialog:
        // on for 0 and 2, off for 3 and 7.
        geo::state().posform = pf;
        ui::selfont d(nullptr, false, false);
        EXPECT_EQ(d.Proj[1]->isEnabled(), pf < 3) << pf;
        EXPECT_EQ(d.Proj_rahmen->isEnabled(), pf < 3) << pf;
    }
}

TEST_F(SelfontTest, AProjectionOtherThanTheMapsIsWarnedOf) {
    ui::selfont_karte() = [] { return ui::SelfontKarte{"/maps/valley.png", "Mercator, 12.5"}; };
    app::state().zeich_einst.proj_wahl = 1;
    // The third argument says that a map is shown. Projection 1 agrees with the map's "Mercator",
    // so the warning text is already filled in, with the file name without its folder, but stays
    // hidden until another projection is chosen.
    ui::selfont d(nullptr, false, true);
    EXPECT_EQ(q(d.Warn->text()), app::res_txt(3749, "valley.png", "Mercator, 12.5"));
    EXPECT_TRUE(d.Warn->isHidden());
    d.Proj[0]->setChecked(true);
    EXPECT_FALSE(d.Warn->isHidden());
    d.Proj[1]->setChecked(true);
    EXPECT_TRUE(d.Warn->isHidden());
    // Without a shown map, or a map without a projection, there is no warning.
    ui::selfont ohne(nullptr, false, false);
    ohne.Proj[0]->setChecked(true);
    EXPECT_TRUE(ohne.Warn->isHidden());
    ui::selfont_karte() = [] { return ui::SelfontKarte{"/maps/valley.png", ""}; };
    ui::selfont leer(nullptr, false, true);
    leer.Proj[2]->setChecked(true);
    EXPECT_TRUE(leer.Warn->isHidden());
}

TEST_F(SelfontTest, ThePanelsMenuOpensTheDialogModally) {
    ui::ZeichStScope scope;
    ui::zeich_st& w = scope.window();
    bool modal = false;
    // Queued before the menu entry is triggered, because trigger() returns only once the modal
    // dialog has closed. The timer fires inside the dialog's own event loop and closes it with OK.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ui::selfont*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        modal = d->isModal();
        d->blink->setChecked(true);
        d->Ausw[2]->setValue(11);
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    w.font_s->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(fs()[2], 11);
    // The blink box ticked in the dialog comes back as the panel's own check box.
    EXPECT_TRUE(w.zeigen_k_b->isChecked());
}

} // namespace
