// The track chooser: runs of track points whose selection marks the covered range, and the
// plain choice among the tracks of a receiver download.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/mark_bereich.h"
#include "draw/track_loeschen.h"
#include "draw/trackpoints.h"
#include "gps/trk_transfer.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/zbe_aufzeichnung.h"
#include "ui/edit/seltrack.h"
#include "ui/edit/track_edit_dialoge.h"

namespace {

// The chooser is one window shared by these tests, reached through seltrack_fenster(), and its
// choices go into the global app state. State is therefore reset before and after each test.
class SelTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        draw::reset_state();
        draw::reset_mark_bereich();
        testsupport::load_shipped_texts();
        ui::track_edit_dialoge_installieren();
        d = &ui::seltrack_fenster();
    }
    // Hides the window first, then puts empty tables in place of the installed hooks, so that the
    // next test does not start with the hooks of this one.
    void TearDown() override {
        d->hide();
        gps::trk_nachbarn() = gps::TrkNachbarn{};
        draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
        draw::reset_mark_bereich();
        draw::reset_state();
        app::reset_state();
    }
    // Three runs of a track, as the drawing window's frame gives them.
    void laeufe() {
        // Fills the window by hand, without the drawing. The sequence text has to be in place
        // before the first row becomes current, because that change of selection already turns run
        // numbers into track points.
        d->Tracklist->clear();
        for (const char* t : {"1: a", "2: b", "3: c"}) d->Tracklist->addItem(t);
        d->Label1->setText("runs");
        // Two numbers belong to each run, its first and its last point: run 0 covers 2 to 5, run 1
        // covers 9 to 12 and run 2 covers 20 to 31.
        d->sequence->setText("2 5 9 12 20 31");
        d->Tracklist->setCurrentRow(0);
        d->incl->hide();
    }
    // Call this before the window is opened. The zero timer fires once the event loop runs, which
    // happens inside the blocking call that shows the window. The callback has to close the
    // window, or that call does not return.
    static void dann(std::function<void(ui::SelTrack&)> f) {
        QTimer::singleShot(0, [f] {
            ui::SelTrack& s = ui::seltrack_fenster();
            ASSERT_TRUE(s.isVisible());
            f(s);
        });
    }
    ui::SelTrack* d = nullptr;
    testsupport::ScriptedBoxesScope boxes_;
    testsupport::ZbeAufzeichnung zbe_;
};

} // namespace

TEST_F(SelTrackTest, TheSelectionMarksFromTheFirstChosenRunToTheLastAndTellsOfIncludedRuns) {
    app::AppState& a = app::state();
    laeufe();
    // Making the first entry current marks its run.
    EXPECT_EQ(a.mark_von, 2);
    EXPECT_EQ(a.mark_bis, 5);
    // The window itself is not shown in this test, so isVisible would be false in any case.
    // isVisibleTo tells whether the label would show together with its window.
    EXPECT_FALSE(d->incl->isVisibleTo(d));
    // The range goes from the start of the first chosen run to the end of the last one. Runs 0 and
    // 2 give 2 to 31, which takes in run 1 although it is not chosen. The label also shows for the
    // neighbours 1 and 2, but not for a single run.
    struct Case { std::vector<int> gewaehlt; int32_t von, bis; bool incl; } cases[] = {
        {{0, 2}, 2, 31, true},
        {{1}, 9, 12, false},
        {{1, 2}, 9, 31, true},
    };
    for (const Case& c : cases) {
        d->Tracklist->clearSelection();
        for (int i : c.gewaehlt) d->Tracklist->item(i)->setSelected(true);
        EXPECT_EQ(a.mark_von, c.von);
        EXPECT_EQ(a.mark_bis, c.bis);
        EXPECT_EQ(d->incl->isVisibleTo(d), c.incl);
    }
    // Every change asked for the highlight of the marked range.
    ASSERT_FALSE(zbe_.auftraege.empty());
    EXPECT_EQ(zbe_.auftraege.back(), (testsupport::ZbeAufzeichnung::Auftrag{1, 9, 31}));
    // Nothing chosen: no range; the last end stays as it was.
    d->Tracklist->clearSelection();
    EXPECT_EQ(zbe_.auftraege.back().von, -1);
    EXPECT_EQ(a.mark_von, -1);
    EXPECT_EQ(a.mark_bis, 31);
    EXPECT_FALSE(d->incl->isVisibleTo(d));
}

TEST_F(SelTrackTest, AllChoosesEveryRunAndLeavesTheChoiceToOk) {
    app::AppState& a = app::state();
    laeufe();
    dann([](ui::SelTrack& s) {
        QTest::mouseClick(s.alle, Qt::LeftButton);
        // Still open, the focus on OK.
        EXPECT_TRUE(s.isVisible());
        // The click on All moves the focus to OK, so the Return that follows confirms the choice
        // and closes the window.
        EXPECT_EQ(s.focusWidget(), s.OK);
        QTest::keyClick(&s, Qt::Key_Return);
    });
    d->zeigen();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(a.mark_von, 2);
    EXPECT_EQ(a.mark_bis, 31);
    EXPECT_TRUE(d->incl->isVisibleTo(d));
}

TEST_F(SelTrackTest, ClosingByTheFrameKeepsTheChoiceAsOkDoes) {
    app::AppState& a = app::state();
    laeufe();
    dann([](ui::SelTrack& s) {
        // Run 0 is still selected from laeufe, so adding run 1 gives the range 2 to 12.
        s.Tracklist->item(1)->setSelected(true);
        s.close();
    });
    d->zeigen();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(a.mark_von, 2);
    EXPECT_EQ(a.mark_bis, 12);
    // Escape is the same.
    dann([](ui::SelTrack& s) { QTest::keyClick(&s, Qt::Key_Escape); });
    // The window opens again with the selection it was closed with, and Escape leaves that range
    // alone.
    d->zeigen();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(a.mark_bis, 12);
}

TEST_F(SelTrackTest, TheDownloadChoiceReturnsTheSelectionAndMarksNothing) {
    app::AppState& a = app::state();
    a.mark_von = 4;
    a.mark_bis = 8;
    // Old run numbers must not turn a download choice into a marked range.
    d->sequence->setText("1 2");  // left from a run choice: the download empties it
    gps::SelTrackListe l;
    l.Label1 = "pick";
    l.Tracklist = {"a\t1 km", "SAVED\t\tb", "c"};
    l.gewaehlt = {true, false, false};
    dann([](ui::SelTrack& s) {
        EXPECT_EQ(s.Label1->text(), QStringLiteral("pick"));
        EXPECT_EQ(s.windowTitle().toStdString(), app::res_txt(6510));
        EXPECT_EQ(s.alle->text().toStdString(), app::res_txt(6540));
        EXPECT_TRUE(s.Tracklist->item(0)->isSelected());
        // The tabs of the entry are shown as spaces in the list.
        EXPECT_EQ(s.Tracklist->item(1)->text(), QStringLiteral("SAVED        b"));
        s.Tracklist->item(2)->setSelected(true);
        QTest::mouseClick(s.OK, Qt::LeftButton);
    });
    // The list carries the choice both ways: its flags preselect the entries, and the result is
    // written back into them. The second call below therefore starts with entries 0 and 2
    // selected.
    gps::trk_nachbarn().seltrack_zeigen(l);
    EXPECT_EQ(l.gewaehlt, (std::vector<bool>{true, false, true}));
    // "All" then OK takes every track.
    dann([](ui::SelTrack& s) {
        QTest::mouseClick(s.alle, Qt::LeftButton);
        QTest::mouseClick(s.OK, Qt::LeftButton);
    });
    gps::trk_nachbarn().seltrack_zeigen(l);
    EXPECT_EQ(l.gewaehlt, (std::vector<bool>{true, true, true}));
    // Choosing entries changed no range and drew nothing.
    EXPECT_TRUE(zbe_.auftraege.empty());
    EXPECT_EQ(a.mark_von, 4);
    EXPECT_EQ(a.mark_bis, 8);
    EXPECT_FALSE(d->incl->isVisibleTo(d));
}

TEST_F(SelTrackTest, ClicksAndCtrlClicksChooseRunsAsTheUserPicksThem) {
    app::AppState& a = app::state();
    laeufe();
    dann([](ui::SelTrack& s) {
        QWidget* v = s.Tracklist->viewport();
        // The mouse events go to the viewport, and visualItemRect gives its rectangle in the
        // coordinates of that viewport.
        const auto mitte = [&](int i) { return s.Tracklist->visualItemRect(s.Tracklist->item(i)).center(); };
        // A plain click drops the preselected run 0 and leaves run 1 alone, so the label stays
        // hidden. The click with Ctrl adds run 2, and the range becomes 9 to 31.
        QTest::mouseClick(v, Qt::LeftButton, {}, mitte(1));
        EXPECT_FALSE(s.incl->isVisible());
        QTest::mouseClick(v, Qt::LeftButton, Qt::ControlModifier, mitte(2));
        EXPECT_TRUE(s.incl->isVisible());
        QTest::mouseClick(s.OK, Qt::LeftButton);
    });
    d->zeigen();
    EXPECT_EQ(a.mark_von, 9);
    EXPECT_EQ(a.mark_bis, 31);
    EXPECT_EQ(zbe_.auftraege.back(), (testsupport::ZbeAufzeichnung::Auftrag{1, 9, 31}));
}

