// The calibration accept question and the altitude alignment dialog offscreen: answers,
// Escape, keeping the question on the screen, cancelling the altitudes.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "app/state.h"
#include "support/language_texts.h"
#include "ui/dialogs/alt_align.h"
#include "ui/dialogs/cal3_accept.h"

namespace {

// SetUp runs before each TEST_F, so no test inherits state from another, and the shipped texts are
// loaded before a dialog is built and its captions are compared with literal strings.
class SmallDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
    }
};

TEST_F(SmallDialogsTest, CalibrationAnswers) {
    struct Case {
        const char* what;
        std::function<void(ui::Cal3_accept&)> act;
        // The expected code is 10 plus the index of the button, so OKButton[2] gives 12; Escape
        // must give the same 12 as the cancel button.
        int16_t answer;
    };
    const Case cases[] = {
        {"OK", [](ui::Cal3_accept& d) { d.OKButton[0]->click(); }, 10},
        {"direction", [](ui::Cal3_accept& d) { d.OKButton[1]->click(); }, 11},
        {"cancel", [](ui::Cal3_accept& d) { d.OKButton[2]->click(); }, 12},
        {"reset", [](ui::Cal3_accept& d) { d.OKButton[3]->click(); }, 13},
        {"Escape", [](ui::Cal3_accept& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 12},
        {"Enter", [](ui::Cal3_accept& d) { QTest::keyClick(d.OKButton[0], Qt::Key_Return); }, 10},
    };
    ui::Cal3_accept d; // one window for all uses: it is only hidden between them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 0 is none of the expected answers, so a code left over from the previous case cannot
        // pass for this one.
        d.cal_modus = 0;
        // exec() blocks until the dialog ends, so the action is queued first and runs inside the
        // dialog's own event loop. An action that failed to end the dialog would leave the test
        // hanging here.
        QTimer::singleShot(0, &d, [&] { c.act(d); });
        d.exec();
        EXPECT_EQ(d.cal_modus, c.answer);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(d.windowTitle(), QString("Fine adjustment"));
    EXPECT_EQ(d.OKButton[1]->text(), QString("Direction"));
}

// A plain TEST is enough, since auf_bildschirm is called without a dialog and works on rectangles
// alone.
TEST(Cal3AcceptPlace, KeptOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        QRect in;
        QPoint out;
    };
    // With a 300 x 200 window on 1000 x 800, the largest left is 1000 - 300 = 700 and the largest
    // top 800 - 200 = 600; x and y are corrected independently.
    const Case cases[] = {
        {{100, 100, 300, 200}, {100, 100}},
        {{800, 100, 300, 200}, {700, 100}},  // right edge onto the screen's
        {{100, 700, 300, 200}, {100, 600}},  // lower edge onto the screen's
        {{-50, -20, 300, 200}, {0, 0}},      // left of and above the screen
        {{700, 600, 300, 200}, {700, 600}},  // exactly at the corner stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.x());
        EXPECT_EQ(ui::Cal3_accept::auf_bildschirm(c.in, screen).topLeft(), c.out);
    }
    // On a second screen to the right the same rules hold at its edges.
    EXPECT_EQ(ui::Cal3_accept::auf_bildschirm(QRect(900, 10, 300, 200), QRect(1000, 0, 800, 600)).topLeft(),
              QPoint(1000, 10));
}

TEST_F(SmallDialogsTest, AltitudeAlignment) {
    struct Case {
        const char* what;
        std::function<void(ui::Alt_Align&)> act;
        // Texts expected in neu[0] and neu[1] after the dialog has ended.
        QString first, last;
    };
    const Case cases[] = {
        {"OK keeps the typed and the untouched value",
         [](ui::Alt_Align& d) {
             // Selecting first makes the typed digits replace the 180; otherwise they would be
             // added to it.
             d.neu[1]->selectAll();
             QTest::keyClicks(d.neu[1], "250");
             d.OK->click();
         },
         "120", "250"},
        {"cancel empties both", [](ui::Alt_Align& d) { d.Abbr->click(); }, "", ""},
        {"Escape empties both", [](ui::Alt_Align& d) { QTest::keyClick(&d, Qt::Key_Escape); }, "", ""},
    };
    ui::Alt_Align d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same dialog serves all cases and cancelling empties both boxes, so they are filled
        // again before each run.
        d.neu[0]->setText("120");
        d.neu[1]->setText("180");
        d.alt[0]->setText("Altitude: 120");
        d.unit[0]->setText("m");
        QTimer::singleShot(0, &d, [&] { c.act(d); });
        d.exec();
        EXPECT_EQ(d.neu[0]->text(), c.first);
        EXPECT_EQ(d.neu[1]->text(), c.last);
    }
    // The last case cancelled, so this also shows that cancelling empties the entry boxes but not
    // the label.
    EXPECT_EQ(d.alt[0]->text(), QString("Altitude: 120"));
    EXPECT_EQ(d.windowTitle(), QString("Level altitudes"));
    EXPECT_EQ(d.Frame[1]->title(), QString("Last point of the range"));
}

} // namespace
