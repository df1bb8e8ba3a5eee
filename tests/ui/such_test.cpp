// The search and replace dialog offscreen: the OK button's rules in both modes, at least one
// field searched, a search that marks the hits and puts them on top, a replacement.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_list.h"
#include "ui/main/such.h"
#include "form1_fixture.h"

namespace {

// Starts the main window through the shared fixture and fills its waypoint list by name, so that
// each test states only its list and what it does to the dialog. A test calls fenster() before it
// asks for the dialog.
class SuchDialogTest : public form1test::Form1Test {
protected:
    form1test::TestForm1& fenster() { return starten_in(0); }
    void liste(const std::vector<std::string>& namen) { namen_liste(namen); }
};

TEST_F(SuchDialogTest, TheOkButtonFollowsTheTextsAndTheMode) {
    fenster();
    ui::such& s = ui::such_fenster();
    s.show();
    QApplication::processEvents();
    EXPECT_FALSE(s.ersetzen_modus());
    s.stext->setText("");
    EXPECT_FALSE(s.OK->isEnabled());
    s.stext->setText("ab");
    EXPECT_TRUE(s.OK->isEnabled());
    // Going to replace mode copies the search text into the replacement field, so the two texts
    // start out equal and OK goes off until one of them is edited.
    s.ers_Click();
    EXPECT_TRUE(s.ersetzen_modus());
    EXPECT_EQ(s.etext->text(), QString("ab"));
    EXPECT_FALSE(s.OK->isEnabled()) << "the same text replaces nothing";
    s.etext->setText("AB");
    EXPECT_TRUE(s.OK->isEnabled()) << "letter case counts";
    s.stext->setText("");
    s.Anf[1]->setChecked(true);
    EXPECT_FALSE(s.OK->isEnabled());
    s.Anf[0]->setChecked(true);
    EXPECT_TRUE(s.OK->isEnabled()) << "an empty text at the start puts the replacement in front";
    // Never no field at all.
    s.nam[0]->setChecked(false);
    // setChecked() does not emit clicked(), so the handler is called by hand after each change, as
    // a real click would do.
    s.nam_Click(0);
    s.nam[1]->setChecked(false);
    s.nam_Click(1);
    // Both boxes were cleared one after the other, and clearing the second one has put the first
    // one back on.
    EXPECT_TRUE(s.nam[0]->isChecked());
    s.Anf[1]->setChecked(true);
    s.nam[0]->setChecked(true);
    s.nam[1]->setChecked(true);
    s.hide();
}

TEST_F(SuchDialogTest, ASearchMarksTheHitsAndPutsThemOnTop) {
    form1test::TestForm1& f = fenster();
    liste({"ALPHA", "LAKE1", "BRAVO", "LAKE2"});
    ui::such& s = ui::such_fenster();
    s.show();
    QApplication::processEvents();
    s.stext->setText("lake");
    // The answer is queued beforehand because OK_Click() shows its message before it returns.
    boxes_->answer(platform::vbOK);
    s.OK_Click();
    EXPECT_FALSE(s.isVisible());
    ASSERT_EQ(boxes_->asked.size(), 1u);
    // The search ignores letter case: "lake" finds LAKE1 and LAKE2.
    EXPECT_EQ(boxes_->asked[0].text, "Found: 2");
    EXPECT_TRUE(f.sort_oben->isChecked());
    EXPECT_EQ(model::state().wayp_markiert, 2);
    // The index counts from 0 in the stored order: ALPHA 0, LAKE1 1, BRAVO 2, LAKE2 3. Putting the
    // hits on top leaves that order alone.
    EXPECT_EQ(model::state().wayp_akt, 3);
    EXPECT_TRUE(s.OK->isVisibleTo(&s));
    EXPECT_FALSE(formats::state().waypl_sperre);

    // Replace: only the hits change, the count says "replaced".
    f.sort_oben->setChecked(false);
    s.show();
    QApplication::processEvents();
    s.stext->setText("LAKE");
    s.ers_Click();
    // Overwrites the copy of the search text that ers_Click() put here.
    s.etext->setText("POND");
    s.nmark->setChecked(false);
    // Drops the message of the search, so that asked[0] below is the one of the replacement.
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    s.OK_Click();
    EXPECT_EQ(boxes_->asked[0].text, "Replaced: 2");
    // Only the matching part of a name is exchanged; the digit after it stays, so LAKE1 becomes
    // POND1.
    EXPECT_EQ(model::state().wayp[1].name, "POND1");
    EXPECT_EQ(model::state().wayp[3].name, "POND2");
    EXPECT_EQ(model::state().wayp[0].name, "ALPHA");
}

} // namespace

namespace {

TEST_F(SuchDialogTest, CtrlFInTheListOpensTheDialog) {
    form1test::TestForm1& f = fenster();
    liste({"A", "B"});
    int gezeigt = 0;
    // Counts the calls instead of opening the dialog. The lambda refers to a local variable, so it
    // must not be called after this test has ended.
    ui::form1_nachbarn().such_zeigen = [&] { ++gezeigt; };
    f.show();
    // A widget gets the keyboard focus only in the active window, so the window is made active
    // before setFocus().
    QApplication::setActiveWindow(&f);
    f.Waypl2->setFocus();
    QTest::keyClick(f.Waypl2, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(gezeigt, 1);
    // Ctrl+A marks every row through the edit command.
    QTest::keyClick(f.Waypl2, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model::state().wayp_markiert, 2);
}

} // namespace
