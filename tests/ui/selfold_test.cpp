// The folder chooser offscreen on a temporary folder tree: the count line for each kind of
// file, the subfolder option, OK's state, the drive list with an unreadable drive, a folder
// that vanishes before it is counted, and the result protocol of OK, Cancel and Escape.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/restxt.h"
#include "app/state.h"
#include "platform/files.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/dialogs/selfold.h"

namespace {

// Runs f on the folder chooser once it shows modally.
void when_shown(std::function<void(ui::selfold*)> f) {
    // The timer is started before the modal call blocks, so a shot can come too early. Each early
    // shot starts another, 5 ms later, until a visible folder chooser is the active modal window.
    // f then runs while the call that opened the window has not yet returned.
    QTimer::singleShot(5, [f] {
        auto* w = qobject_cast<ui::selfold*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            when_shown(f);
            return;
        }
        f(w);
    });
}

// Gives each test a fresh folder tree and its own drive list. The installed drive source returns
// the member drives, so a test changes the list by assigning drives before it creates the window.
class SelfoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        // files() and subs() build the expected lines from texts 5823 and 5822, so the texts must
        // be loaded before a test calls them.
        testsupport::load_shipped_texts();
        // The tree:  a.WP b.wp c.t x.cal  sub1/(d.wp deep/e.wp)  sub2/  holder/inner/g.wp  .hidden/f.wp
        dir.write("a.WP", "");
        dir.write("b.wp", "");
        dir.write("c.t", "");
        dir.write("x.cal", "");
        // mkdir makes one level only, so each parent stands before its child, and the folders must
        // exist before files are written into them.
        for (const char* d : {"sub1", "sub1/deep", "sub2", "holder", "holder/inner", ".hidden"})
            ::mkdir(dir.file(d).c_str(), 0700);
        // With subfolders the ".wp" count is 5: a.WP and b.wp in the root, then d.wp, e.wp and
        // g.wp below it. Counting .hidden/f.wp would make it 6.
        dir.write("sub1/d.wp", "");
        dir.write("sub1/deep/e.wp", "");
        dir.write("holder/inner/g.wp", "");
        dir.write(".hidden/f.wp", "");
        // The function reads drives when it is called, not now, so the assignment below and later
        // ones in the tests take effect.
        previous_drives = ui::selfold::set_drive_source([this] { return drives; });
        drives = {dir.path()};
    }
    void TearDown() override {
        // The installed function holds this, so the former source has to be back before the
        // fixture is destroyed.
        ui::selfold::set_drive_source(previous_drives);
        app::reset_state();
    }

    // Shows the window (not modally) for ext on folder start.
    void open(ui::selfold& w, const std::string& ext, const std::string& start) {
        w.set_ext(ext);
        // A failed ASSERT leaves only open(); the calling test goes on.
        ASSERT_TRUE(w.Dir1->set_path(start));
        w.show();
        QApplication::processEvents();
    }
    // files(2, ".wp") gives "2 .wp " followed by text 5823.
    std::string files(int n, const std::string& e) {
        return std::to_string(n) + " " + e + " " + app::res_txt(5823);
    }
    std::string subs(int m) { return std::to_string(m) + " " + app::res_txt(5822); }

    testsupport::TempDir dir;
    testsupport::ScriptedBoxesScope boxes;
    std::vector<std::string> drives;
    ui::selfold::DriveSource previous_drives;
};

TEST_F(SelfoldTest, CountLineAndOkByExtension) {
    struct Case {
        const char* what;
        std::string ext;
        bool subfolders;       // mit_uo ticked before showing
        std::string folder;    // relative to the tree
        bool mit_uo_visible;
        std::string line;
        bool ok;
    };
    // The expected line has three forms: files and subfolders, files alone when mit_uo is in
    // effect, and subfolders alone for ".*". For ".cal" the line leaves out the extension, so that
    // row cannot use files(). OK needs at least one file, except for ".*", where even 0 subfolders
    // allow it.
    const Case cases[] = {
        {"waypoint files here, capitals counted", ".wp", false, "", true,
         files(2, ".wp") + ", " + subs(3), true},
        {"waypoint files with all subfolders, hidden ones left out", ".wp", true, "", true,
         files(5, ".wp"), true},
        {"track files", ".t", false, "", true, files(1, ".t") + ", " + subs(3), true},
        {"calibration files: no subfolder option", ".cal", true, "", false,
         std::to_string(1) + " " + app::res_txt(5823) + ", " + subs(3), true},
        {"any folder: only the subfolders, OK also when empty", ".*", false, "sub2", false,
         subs(0), true},
        {"waypoints only in subfolders: none here", ".wp", false, "holder", true,
         files(0, ".wp") + ", " + subs(1), false},
        {"waypoints only in subfolders: found with the option", ".wp", true, "holder", true,
         files(1, ".wp"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::selfold w;
        // Ticked before open(), so the first count already uses it. The ".cal" row sets it too,
        // and there the tick must be gone after showing.
        w.mit_uo->setChecked(c.subfolders);
        open(w, c.ext, c.folder.empty() ? dir.path() : dir.file(c.folder));
        EXPECT_EQ(w.mit_uo->isVisible(), c.mit_uo_visible);
        if (!c.mit_uo_visible) EXPECT_FALSE(w.mit_uo->isChecked());
        EXPECT_EQ(w.res_num_caption(), c.line);
        EXPECT_TRUE(w.res_num->isVisible());
        EXPECT_EQ(w.OK->isEnabled(), c.ok);
        EXPECT_EQ(w.res_path_caption(), c.folder.empty() ? dir.path() : dir.file(c.folder));
        w.hide();
    }
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(SelfoldTest, TickingTheOptionCountsAgain) {
    ui::selfold w;
    // holder has no ".wp" file of its own, only inner/g.wp, so the tick takes the count from 0 to
    // 1.
    open(w, ".wp", dir.file("holder"));
    EXPECT_FALSE(w.OK->isEnabled());
    w.mit_uo->click();
    EXPECT_EQ(w.res_num_caption(), files(1, ".wp"));
    EXPECT_TRUE(w.OK->isEnabled());
    // The option stays for the next showing with waypoint files.
    w.hide();
    open(w, ".wp", dir.path());
    EXPECT_TRUE(w.mit_uo->isChecked());
    EXPECT_EQ(w.res_num_caption(), files(5, ".wp"));
}

TEST_F(SelfoldTest, HighlightingAndOpeningAFolderCountsIt) {
    ui::selfold w;
    open(w, ".wp", dir.path());
    ASSERT_TRUE(w.Dir1->highlight(dir.file("sub1")));
    EXPECT_EQ(w.res_path_caption(), dir.file("sub1"));
    EXPECT_EQ(w.res_num_caption(), files(1, ".wp") + ", " + subs(1));
    // Enter opens it: it becomes the current folder, listed with its subfolder, and the
    // window stays open.
    w.Dir1->setFocus();
    // The key goes to the list. Sent to the window instead, it presses OK, as ResultProtocol
    // checks.
    QTest::keyClick(w.Dir1, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Dir1->path(), dir.file("sub1"));
    EXPECT_EQ(w.Dir1->entry_path(w.Dir1->count() - 1), dir.file("sub1/deep"));
    EXPECT_EQ(w.res_path_caption(), dir.file("sub1"));
    EXPECT_EQ(w.res_num_caption(), files(1, ".wp") + ", " + subs(1));
    // A double click on the first entry goes back up to the root.
    emit w.Dir1->itemDoubleClicked(w.Dir1->item(0));
    EXPECT_EQ(w.Dir1->path(), "/");
}

TEST_F(SelfoldTest, UnreadableDriveDisablesTheListWithoutAMessage) {
    // "no card" is never created, which makes this drive unreadable. The tree is the second drive,
    // so the test can switch back to a readable one.
    drives = {dir.file("no card"), dir.path()};
    ui::selfold w;
    open(w, ".wp", dir.path());
    ASSERT_EQ(w.Drive1->count(), 2);
    EXPECT_EQ(w.Drive1->currentIndex(), 1); // the drive that holds the start folder
    EXPECT_EQ(w.Drive1->itemText(0).toStdString(), dir.file("no card"));

    w.Drive1->setCurrentIndex(0);
    EXPECT_FALSE(w.Dir1->isEnabled());
    EXPECT_FALSE(w.OK->isEnabled());
    EXPECT_FALSE(w.res_path->isVisible());
    EXPECT_FALSE(w.res_num->isVisible());

    w.Drive1->setCurrentIndex(1);
    EXPECT_TRUE(w.Dir1->isEnabled());
    EXPECT_TRUE(w.OK->isEnabled());
    EXPECT_TRUE(w.res_path->isVisible());
    EXPECT_TRUE(w.res_num->isVisible());
    EXPECT_EQ(w.res_path_caption(), dir.path());
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(SelfoldTest, StartFolderOnAnUnreadableDriveStaysDisabled) {
    drives = {dir.file("gone")};
    ui::selfold w;
    ::mkdir(dir.file("gone").c_str(), 0700);
    open(w, ".wp", dir.file("gone"));
    w.hide();
    // The folder goes while the window is hidden, so the next show() has to notice it. open() is
    // not used there because it would set the start folder anew.
    ASSERT_EQ(::rmdir(dir.file("gone").c_str()), 0);
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(w.Dir1->isEnabled());
    EXPECT_FALSE(w.OK->isEnabled());
    EXPECT_FALSE(w.res_path->isVisible());
    EXPECT_TRUE(boxes->asked.empty());
    // A readable start folder on the next showing enables everything again.
    w.hide();
    open(w, ".wp", dir.path());
    // drives still holds only the removed folder. The start folder lies on no listed drive, yet
    // being readable is enough to enable the window.
    EXPECT_TRUE(w.Dir1->isEnabled());
    EXPECT_TRUE(w.OK->isEnabled());
    EXPECT_TRUE(w.res_path->isVisible());
}

TEST_F(SelfoldTest, FolderThatVanishedIsReportedNotFatal) {
    ui::selfold w;
    open(w, ".wp", dir.path());
    // The list was read before this, so it still has an entry for sub2 that can be highlighted.
    ASSERT_TRUE(::rmdir(dir.file("sub2").c_str()) == 0);
    // Both listings (files and subfolders) report the folder once each; the count goes on.
    boxes->answer(platform::vbOK);
    boxes->answer(platform::vbOK);
    // The answers are queued beforehand because both boxes come up inside this call.
    ASSERT_TRUE(w.Dir1->highlight(dir.file("sub2")));
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_NE(boxes->asked[0].text.find(dir.file("sub2")), std::string::npos);
    EXPECT_EQ(w.res_num_caption(), files(0, ".wp") + ", " + subs(0));
    EXPECT_FALSE(w.OK->isEnabled());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(SelfoldTest, ResultProtocol) {
    struct Case {
        const char* what;
        std::function<void(ui::selfold*)> act;
        std::string result;
        bool subfolders;
    };
    const Case cases[] = {
        {"OK takes the highlighted folder",
         [this](ui::selfold* w) {
             w->Dir1->highlight(dir.file("sub1"));
             w->mit_uo->setChecked(true);
             w->OK->click();
         },
         dir.file("sub1"), true},
        {"Enter presses OK",
         [](ui::selfold* w) {
             w->mit_uo->setChecked(false);
             QTest::keyClick(w, Qt::Key_Return);
         },
         dir.path(), false},
        {"Cancel after a count gives nothing",
         [this](ui::selfold* w) {
             w->Dir1->highlight(dir.file("sub1"));
             w->Abbr->click();
         },
         "", false},
        {"Escape cancels", [](ui::selfold* w) { QTest::keyClick(w, Qt::Key_Escape); }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        when_shown(c.act);
        // Starting with the opposite of the expected value makes a call that never writes the flag
        // fail. For Cancel and Escape it starts true and must come back false.
        bool sub = !c.subfolders;
        EXPECT_EQ(ui::selfold_waehlen(".wp", dir.path(), &sub), c.result);
        EXPECT_EQ(sub, c.subfolders);
        EXPECT_FALSE(ui::selfold_window().isVisible());
    }
    EXPECT_EQ(ui::selfold_window().windowTitle().toStdString(), app::res_txt(6056));
}

} // namespace
