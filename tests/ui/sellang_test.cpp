// The first-start language choice on a language file with three languages: one option per
// language under its own name, stacked, OK only with a choice, Lang3 written.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/text.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/dialogs/sellang.h"

namespace {

// Runs the language window on a small three-column language file built in a temporary folder.
// exec() blocks, so each test first queues a zero timer that operates the window from inside its
// event loop, and checks the stored language after exec() returns. The action in the timer has to
// close the window on every path, or exec() would not come back. Texts and state are global and
// are therefore reset before and after each test.
class SellangTest : public ::testing::Test {
protected:
    SellangTest() : cwd_(dir_.path()) {
        app::reset_state();
        app::res_txt_reset();
        // The literal is split after \xE7 because a hex escape takes in all hex digits that
        // follow: the "a" of "ais" would otherwise become part of the number.
        dir_.write("pelmoro.txt",
                   "301\tTest texts\t1\tDeutsch\tFran\xE7" "ais\r\n"
                   "11\tEnglish\tDeutsch\tFran\xE7" "ais\r\n"
                   "30\tOK\tOK\tOK\r\n");
        app::res_build_file(dir_.file("pelmoro.txt"), dir_.file("pelmoro.res"), true);
        app::state().ini_datei = dir_.file("pelmoro.ini");
        app::res_txt(30); // loads the file: three languages
    }
    ~SellangTest() override {
        app::res_txt_reset();
        app::reset_state();
    }

    // Must stay in front of cwd_, which is built from its path and has to be destroyed before the
    // folder goes.
    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
    testsupport::ScriptedBoxesScope boxes_;
};

TEST_F(SellangTest, OffersEachLanguageUnderItsOwnNameStacked) {
    // Three languages give 2 here, so the value is the highest language index, not the number of
    // languages.
    ASSERT_EQ(app::state().sprachen_anz, 2);
    ui::sellang w;
    QTimer::singleShot(0, &w, [&] {
        // An ASSERT would only leave the lambda with the window still open, so the failure is
        // recorded and the window closed by hand.
        if (w.sel.size() != 3u) {
            ADD_FAILURE() << "options: " << w.sel.size();
            w.reject();
            return;
        }
        EXPECT_EQ(w.sel[0]->text(), QString("English"));
        EXPECT_EQ(w.sel[1]->text(), QString("Deutsch"));
        EXPECT_EQ(w.sel[2]->text(), QString::fromUtf8("Français"));
        for (size_t i = 1; i < w.sel.size(); ++i) {
            EXPECT_EQ(w.sel[i]->y(), w.sel[i - 1]->y() + w.sel[i - 1]->height());
            EXPECT_EQ(w.sel[i]->x(), w.sel[0]->x());
        }
        EXPECT_EQ(w.OKButton->y(), w.sel[2]->y());
        // The space below the button equals its own height: with y 100 and height 25 the window is
        // 150 high.
        EXPECT_EQ(w.height(), w.OKButton->y() + 2 * w.OKButton->height());
        EXPECT_EQ(w.windowTitle(), QString("PELmoro user language selection"));
        for (QRadioButton* b : w.sel) EXPECT_FALSE(b->isChecked());
        // Nothing chosen: OK keeps the window open.
        w.OKButton->click();
        EXPECT_TRUE(w.isVisible());
        w.sel[1]->click();
        w.OKButton->click();
        if (w.isVisible()) {
            ADD_FAILURE() << "OK with a choice left the window open";
            w.reject();
        }
    });
    w.exec();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app::state().sprache, 1);
    EXPECT_EQ(app::ini_read("Main", "Lang3"), "1");
    // The file has a blank after the equals sign, which ini_read does not return.
    EXPECT_NE(dir_.read("pelmoro.ini").find("Lang3= 1"), std::string::npos);
}

TEST_F(SellangTest, ClosingWithoutAChoiceLeavesTheFirstLanguage) {
    ui::sellang w;
    QTimer::singleShot(0, &w, [&] { w.reject(); });
    w.exec();
    EXPECT_EQ(app::state().sprache, 0);
    // An empty result means that closing wrote no key; choosing the first language would write
    // "0".
    EXPECT_EQ(app::ini_read("Main", "Lang3"), "");
    EXPECT_EQ(app::res_txt(11), "English");
}

TEST_F(SellangTest, ShownAgainItStartsWithoutAChoice) {
    ui::sellang w;
    QTimer::singleShot(0, &w, [&] {
        w.sel.back()->setChecked(true);
        w.OKButton->click();
    });
    w.exec();
    EXPECT_EQ(app::state().sprache, 2);
    // Starts false so that the check also fails if the second timer action never runs.
    bool none_checked = false;
    size_t count = 0;
    QTimer::singleShot(0, &w, [&] {
        count = w.sel.size();
        none_checked = true;
        for (QRadioButton* b : w.sel) none_checked = none_checked && !b->isChecked();
        w.sel[0]->setChecked(true);
        w.OKButton->click();
    });
    w.exec();
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(none_checked);
    EXPECT_EQ(app::state().sprache, 0);
    EXPECT_EQ(app::ini_read("Main", "Lang3"), "0");
}

} // namespace

namespace {

// The option rows are wide: a click on the OK button must reach the button, not a row.
TEST_F(SellangTest, TheOKButtonLiesAboveTheOptionRows) {
    ui::sellang w;
    QTimer::singleShot(0, &w, [&] {
        EXPECT_EQ(w.childAt(w.OKButton->geometry().center()), w.OKButton);
        w.sel[2]->click();
        // The click goes to whichever child is topmost at that point, as with a real mouse, so a
        // covering row would receive it.
        QTest::mouseClick(w.childAt(w.OKButton->geometry().center()), Qt::LeftButton);
        if (w.isVisible()) {
            ADD_FAILURE() << "a click on OK left the window open";
            w.reject();
        }
    });
    w.exec();
    EXPECT_EQ(app::state().sprache, 2);
}

} // namespace
