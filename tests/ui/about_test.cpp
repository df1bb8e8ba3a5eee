// The about box offscreen with an injected clock (no real waiting): the timed reveal, the
// first-start disclaimer, later starts, the language-file run, the Help menu's links; the
// communication log switch and its opening line; the system version text.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/dialogs/about.h"

namespace {

// Gives each test a program folder, language file, ini path, box script and clock of its own. The
// member order matters: dir_ is declared before cwd_, so it exists when the folder is made current
// and is removed only after the old current folder is back. At its end boxes_ also fails a test
// that left scripted answers unused.
class AboutTest : public ::testing::Test {
protected:
    AboutTest() : cwd_(dir_.path()), program_folder_(platform::program_folder()) {
        app::reset_state();
        app::res_txt_reset();
        // Built strictly from the program's real text file, so the tests compare with the real
        // texts, and an error in that file fails every test of this fixture.
        app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt",
                            dir_.file("pelmoro.res"), true);
        app::state().ini_datei = dir_.file("pelmoro.ini");
        platform::set_program_folder(dir_.path());
        // Leaves the log switched off, here and in the destructor; a log still on from another
        // test would keep log_schalter() from asking its question.
        app::log_schliessen_fuer_tests();
    }
    ~AboutTest() override {
        // The destructor's body runs before the members go, so the global state is put back while
        // the test's folder still exists.
        app::log_schliessen_fuer_tests();
        platform::set_program_folder(program_folder_);
        app::res_txt_reset();
        app::reset_state();
    }

    // A window on the fake clock: each waiting step advances it by 0.1 s and lets events run;
    // the clock reading at which each line first became visible is recorded.
    void prepare(ui::about& a) {
        a.clock = [this] { return now_; };
        // The clock moves first, then events run, then the lines are looked at, so a recorded time
        // is that of the first step that saw the line. The hooks refer to a and to the fixture,
        // which both have to outlive the run.
        a.warte_schritt = [this, &a] {
            now_ += 0.1;
            QApplication::processEvents();
            for (int i = 0; i < 8; ++i)
                if (shown_at_[i] < 0 && a.Vers[i]->isVisible()) shown_at_[i] = now_;
            // 0 stands for "not yet", which works because the clock starts at 1000.
            if (!bild_aktiv_at_ && a.bild_aktiv()) bild_aktiv_at_ = now_;
        };
        // Ending the program is only counted, so a test can go on after a refusal and check what
        // follows.
        a.programm_ende = [this] { ++ende_; };
        a.open_url = [this](const QUrl& u) { opened_.push_back(u.toString().toStdString()); };
    }
    // Runs f once cond holds (checked between events).
    void when(ui::about& a, std::function<bool()> cond, std::function<void()> f) {
        // Tries again every millisecond of real time, but only while events are being run, as they
        // are inside exec(). With &a as context a pending try is dropped when the window is
        // destroyed. If cond never holds, f never runs, so tests check a result that f sets.
        QTimer::singleShot(1, &a, [this, &a, cond, f] {
            if (!cond()) {
                when(a, cond, f);
                return;
            }
            f();
        });
    }
    void when_disclaimer(ui::about& a, std::function<void()> f) {
        when(a, [&a] { return a.ausschluss_modus(); }, std::move(f));
    }

    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
    testsupport::ScriptedBoxesScope boxes_;
    std::string program_folder_;
    double now_ = 1000;
    // -1 marks a line not seen yet.
    double shown_at_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    double bild_aktiv_at_ = 0;
    int ende_ = 0;
    std::vector<std::string> opened_;
};

TEST_F(AboutTest, FirstStartRevealsTheLinesThenAsksForTheDisclaimer) {
    ui::about a;
    prepare(a);
    const double start = now_;
    bool refused_then_open = false;
    // Set up before exec(), because exec() returns only once the window has closed; the steps run
    // from within its event handling.
    when_disclaimer(a, [&] {
        EXPECT_TRUE(a.ausschluss->isVisible());
        EXPECT_TRUE(a.nicht->isVisible());
        EXPECT_TRUE(a.OK->isVisible());
        EXPECT_EQ(a.OK->text(), QString("Accept"));
        EXPECT_NE(a.ausschluss->text().indexOf("Terms of use"), -1);
        // Escape refuses: text 70, then the program ends (here: the hook).
        boxes_->answer(platform::vbOK);
        QTest::keyClick(&a, Qt::Key_Escape);
        // Read straight after the key: the refusal must have called the hook once. The click that
        // follows then shows that the window still takes an acceptance.
        refused_then_open = ende_ == 1;
        a.OK->click();
    });
    a.exec();
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Each line 0.3 s after the one before (the fake clock moves in steps of 0.1 s).
        EXPECT_NEAR(shown_at_[i] - start, 0.3 * i, 0.1 * i + 1e-6);
        if (i > 1) EXPECT_GE(shown_at_[i] - shown_at_[i - 1], 0.3 - 1e-9);
    }
    EXPECT_EQ(bild_aktiv_at_, shown_at_[6]);
    // (a line is seen visible at the waiting step after its showing)
    EXPECT_NEAR(now_ - shown_at_[7], 2.0, 0.1 + 1e-9);
    EXPECT_TRUE(refused_then_open);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(70));
    // The flags are a combination of bits, so only those of vbCritical are compared.
    EXPECT_EQ(boxes_->asked[0].flags & platform::vbCritical, platform::vbCritical);
    // Accepting wrote the key and closed the window.
    EXPECT_FALSE(a.isVisible());
    // Asked for as "setup" although the file holds "Setup": upper and lower case make no
    // difference when reading. The next check looks at the spelling in the file itself.
    EXPECT_NE(app::ini_read("Main", "setup"), "");
    EXPECT_NE(dir_.read("pelmoro.ini").find("Setup"), std::string::npos);
    EXPECT_EQ(a.Vers[0]->text(), QString("PELmoro Version 301.2"));
}

TEST_F(AboutTest, LaterStartsCloseByThemselves) {
    // This entry is what an earlier acceptance leaves behind; with it the disclaimer is not shown.
    app::ini_write("Main", "Setup ", std::string("1"));
    ui::about a;
    prepare(a);
    const double start = now_;
    a.exec();
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(a.ausschluss_modus());
    EXPECT_FALSE(a.ausschluss->isVisible());
    // Seven lines at 0.3 s, then 2 s.
    EXPECT_GE(now_ - start, 4.1 - 1e-9);
    // 7 * 0.3 + 2 = 4.1 s. Each of the eight waits can overrun by one clock step of 0.1 s, hence
    // the 0.8; the 1e-9 allows for rounding in the repeated additions.
    EXPECT_LE(now_ - start, 4.1 + 0.8 + 1e-9);
    EXPECT_EQ(ende_, 0);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(AboutTest, TheLanguageFileRunClosesAfterHalfASecondWithoutDisclaimer) {
    // No Setup entry is written, so it is this command line alone that has to keep the disclaimer
    // away.
    app::state().command_line = app::res_rebuild_word;
    ui::about a;
    prepare(a);
    const double start = now_;
    a.exec();
    EXPECT_FALSE(a.isVisible());
    EXPECT_NEAR(now_ - start, 0.5, 0.1 + 1e-9);
    EXPECT_FALSE(a.ausschluss_modus());
}

TEST_F(AboutTest, HelpMenuShowsLinksAndNeverTheDisclaimer) {
    app::ini_write("Main", "web_site", std::string("https://pelmoro.example.org/"));
    app::ini_write("Main", "contact", std::string("info@pelmoro.example.org"));
    ui::about a;
    prepare(a);
    // The button is made visible before exec(). As no Setup entry exists, this would otherwise
    // count as a first start with its disclaimer.
    a.OK->setVisible(true);
    bool underlined = false, blue = false;
    // Waits for the underline as well as the last line, so that the clicks meet labels already
    // turned into links.
    when(a, [&] { return a.Vers[7]->isVisible() && a.Vers[4]->font().underline(); }, [&] {
            underlined = a.Vers[5]->font().underline();
            blue = a.Vers[4]->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
            QTest::mouseClick(a.Vers[4], Qt::LeftButton);
            QTest::mouseClick(a.Vers[5], Qt::LeftButton);
            QTest::mouseClick(a.Vers[2], Qt::LeftButton);
            a.OK->click();
    });
    a.exec();
    EXPECT_TRUE(underlined);
    EXPECT_TRUE(blue);
    EXPECT_FALSE(a.ausschluss_modus());
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://pelmoro.example.org/",
                                                 "mailto:info@pelmoro.example.org"}));
    EXPECT_EQ(a.Vers[5]->text(), QString("Contact: info@pelmoro.example.org"));
}

TEST_F(AboutTest, InformationBoxClosesWithReturnOrEscape) {
    // Each key gets a window of its own, since the first one is closed by its key.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        ui::about a;
        prepare(a);
        a.als_info();
        bool geschlossen = false;
        when(a, [&] { return a.Vers[7]->isVisible(); }, [&] {
            QTest::keyClick(&a, static_cast<Qt::Key>(key));
            // Checked directly after the key, so the box has to close while handling it. Unlike on
            // the disclaimer, Escape must not end the program here, as ende_ shows.
            geschlossen = !a.isVisible();
            // Closes the box if the key did not, so that exec() returns and the test fails instead
            // of hanging.
            if (!geschlossen) a.hide();
        });
        a.exec();
        EXPECT_TRUE(geschlossen);
        EXPECT_EQ(ende_, 0);
    }
}

TEST_F(AboutTest, GermanLinesFitTheBox) {
    // A long address, to make the contact line a hard case for the width.
    app::ini_write("Main", "contact", std::string("information@pelmoro.example.org"));
    // Set before the window is made, so that its texts come out in this language from the start.
    app::state().sprache = 1;
    ui::about a;
    prepare(a);
    a.als_info();
    when(a, [&] { return a.Vers[7]->isVisible(); }, [&] { a.OK->click(); });
    a.exec();
    for (QLabel* l : a.Vers) {
        SCOPED_TRACE(l->text().toStdString());
        // x stands on both sides, so this compares the text's width with its label's; the next
        // check keeps the label inside the window.
        EXPECT_LE(l->x() + l->fontMetrics().horizontalAdvance(l->text()), l->x() + l->width());
        EXPECT_LE(l->x() + l->width(), a.width());
    }
    EXPECT_EQ(a.Vers[1]->text(), platform::to_qstring(app::res_txt(8270)));
    EXPECT_LE(a.OK->x() + a.OK->width(), a.width());
}

TEST_F(AboutTest, EmptyAddressesAreNoLinks) {
    // The fresh ini file holds neither web_site nor contact, so both addresses are empty: the
    // labels stay without underline and clicks on them open nothing.
    ui::about a;
    prepare(a);
    a.OK->setVisible(true);
    when(a, [&] { return a.Vers[7]->isVisible(); }, [&] {
        QTest::mouseClick(a.Vers[4], Qt::LeftButton);
        QTest::mouseClick(a.Vers[5], Qt::LeftButton);
        a.OK->click();
    });
    a.exec();
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(a.Vers[4]->font().underline());
    EXPECT_EQ(a.Vers[4]->text(), QString());
}

TEST(AboutLinks, OnlyWebAndPlainMailAddresses) {
    struct Case {
        int index;
        std::string site, mail;
        QString expected;
    };
    // Index 4 takes only the site and index 5 only the mail address, neither falling back on the
    // other, and index 3 gives no link at all. A site must start with http or https. A mail
    // address with a query or a second recipient gives an empty result rather than a shortened
    // link.
    const Case cases[] = {
        {4, "https://example.org/p", "", "https://example.org/p"},
        {4, "http://example.org", "", "http://example.org"},
        {4, "javascript:alert(1)", "", ""},
        {4, "file:///etc/passwd", "", ""},
        {4, "ftp://example.org", "", ""},
        {4, "", "a@b.org", ""},
        {5, "", "a@b.org", "mailto:a@b.org"},
        {5, "", "a@b.org?subject=x", ""},
        {5, "", "a@b.org,c@d.org", ""},
        {5, "", "no address", ""},
        {5, "https://example.org", "", ""},
        {3, "https://example.org", "a@b.org", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site + "|" + c.mail);
        EXPECT_EQ(ui::about::link_ziel(c.index, c.site, c.mail), c.expected);
    }
}

TEST_F(AboutTest, PictureSwitchesTheLogOnOnlyWhenActive) {
    app::ini_write("Main", "Setup ", std::string("1"));
    ui::about a;
    prepare(a);
    a.OK->setVisible(true);
    int asked_before_active = -1;
    a.warte_schritt = [&] {
        now_ += 0.1;
        QApplication::processEvents();
        if (asked_before_active < 0 && a.Vers[3]->isVisible()) {
            QTest::mouseClick(a.Bild, Qt::LeftButton);
            asked_before_active = static_cast<int>(boxes_->asked.size());
        }
    };
    when(a, [&] { return a.Vers[7]->isVisible(); }, [&] {
        // Queued only now: a question after the early click would have found no answer and failed
        // the test. Cancelling has to leave the log off and create no file.
        boxes_->answer(platform::vbCancel);
        QTest::mouseClick(a.Bild, Qt::LeftButton);
        a.OK->click();
    });
    a.exec();
    EXPECT_EQ(asked_before_active, 0);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(50));
    EXPECT_FALSE(app::trace_log());
    EXPECT_FALSE(platform::file_exists(dir_.file("pelmoro.log")));
}

TEST_F(AboutTest, LogSwitchOpensTheLogOnceWithItsOpeningLine) {
    // One answer for two calls: a question from the second would be unexpected and fail the test.
    boxes_->answer(platform::vbOK);
    app::log_schalter();
    EXPECT_TRUE(app::trace_log());
    app::log_schalter(); // already on: nothing is asked
    EXPECT_EQ(boxes_->asked.size(), 1u);
    app::trace_write("trace\r\n");
    const std::string log = dir_.read("pelmoro.log");
    // rfind() with position 0 finds the text only at the very beginning.
    EXPECT_EQ(log.rfind("\r\n***** open    ", 0), 0u) << log;
    EXPECT_NE(log.find(" 301 .2"), std::string::npos);
    EXPECT_NE(log.find(app::os_version_text()), std::string::npos);
    // 7 is the length of "trace\r\n": the text is written as it stands, with nothing added after
    // it.
    EXPECT_EQ(log.substr(log.size() - 7), "trace\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(dir_.file("pelmoro.log").c_str(), &st), 0);
    // Only the owner may read and write the log.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AboutTest, AnOldLogIsOfferedForDeletion) {
    struct Case {
        const char* what;
        double age_days;
        std::vector<int> answers;
        bool old_kept;
        size_t questions;
    };
    // The first answer agrees to switching the log on, the second decides about the old file: vbOK
    // deletes it, vbCancel keeps it. An hour (1.0 / 24 of a day, 3600 s) is too young for the
    // second question.
    const Case cases[] = {
        {"two days old, kept", 2, {platform::vbOK, platform::vbCancel}, true, 2},
        {"two days old, deleted", 2, {platform::vbOK, platform::vbOK}, false, 2},
        {"an hour old: not asked", 1.0 / 24, {platform::vbOK}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switches off the log that the previous case opened, otherwise log_schalter() would ask
        // nothing.
        app::log_schliessen_fuer_tests();
        boxes_->asked.clear();
        dir_.write("pelmoro.log", "old line\r\n");
        // Set after writing, which would itself make the file new again.
        platform::set_file_mtime(dir_.file("pelmoro.log"),
                                 static_cast<double>(std::time(nullptr)) - c.age_days * 86400);
        for (int r : c.answers) boxes_->answer(r);
        app::log_schalter();
        EXPECT_TRUE(app::trace_log());
        ASSERT_EQ(boxes_->asked.size(), c.questions);
        if (c.questions == 2) EXPECT_EQ(boxes_->asked[1].text, app::res_txt(51));
        // A kept log is appended to, so the old line still comes first; a deleted one begins anew.
        EXPECT_EQ(dir_.read("pelmoro.log").rfind("old line\r\n", 0) == 0, c.old_kept);
    }
}

TEST_F(AboutTest, ALogThatCannotBeOpenedStaysOff) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder of that name", [this] { ::mkdir(dir_.file("pelmoro.log").c_str(), 0700); }},
        {"a symbolic link", [this] {
             dir_.write("elsewhere.txt", "keep\n");
             ASSERT_EQ(::symlink(dir_.file("elsewhere.txt").c_str(), dir_.file("pelmoro.log").c_str()), 0);
         }},
        {"a log without write rights", [this] {
             dir_.write("pelmoro.log", "keep\n");
             ASSERT_EQ(::chmod(dir_.file("pelmoro.log").c_str(), 0444), 0);
         }},
    };
    // The previous case's log is cleared away first: unlink() takes a file or link, rmdir() an
    // empty folder, and the call that does not fit fails without effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(dir_.file("pelmoro.log").c_str());
        ::rmdir(dir_.file("pelmoro.log").c_str());
        c.make();
        boxes_->asked.clear();
        boxes_->answer(platform::vbOK);
        // The second answer is for the box that reports the failure, text 52 with the log's path.
        boxes_->answer(platform::vbOK);
        app::log_schalter();
        EXPECT_FALSE(app::trace_log());
        ASSERT_FALSE(boxes_->asked.empty());
        EXPECT_EQ(boxes_->asked.back().text, app::res_txt(52, app::log_datei()));
        // Writing while the log is off must reach no file, which the checks after the loop
        // confirm.
        app::trace_write("x");
    }
    // The link's target is untouched, so the log was not opened through the link. The log of the
    // last case is still there for the next check.
    EXPECT_EQ(dir_.read("elsewhere.txt"), "keep\n");
    EXPECT_EQ(dir_.read("pelmoro.log"), "keep\n");
}

TEST(LogLine, PrintZones) {
    // Zones are 14 columns wide: "***** open" has 10 characters and gets 4 blanks, the time has 8
    // and gets 6. The number brings a blank before and after it, which gives " 301 .2" with 7
    // characters and 7 blanks to follow.
    EXPECT_EQ(app::log_kopfzeile("24.05.2024", "13:05:09", "Debian GNU/Linux 12 build 6.1.0 (bookworm)"),
              "***** open    24.05.2024    13:05:09       301 .2       "
              "Debian GNU/Linux 12 build 6.1.0 (bookworm)");
    // An item that fills its zone exactly is followed by a whole empty zone's start.
    std::string line = "12345678901234";
    // The 14 characters fill the first zone, so x moves past the whole second one and stands after
    // 14 blanks.
    app::print_zone(line, "x");
    EXPECT_EQ(line, "12345678901234              x");
}

TEST(OsVersion, FromTheReleaseFileAndTheKernel) {
    testsupport::TempDir dir;
    dir.write("os-release",
              "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
              "NAME=\"Debian GNU/Linux\"\n"
              "VERSION_ID=\"12\"\n"
              "VERSION_CODENAME=bookworm\n");
    app::OsVersion v;
    // The path is passed in, so the names do not depend on the machine the test runs on; the build
    // does, and is therefore only checked for not being empty.
    app::os_version_get(v, dir.file("os-release"));
    EXPECT_EQ(v.name, "Debian GNU/Linux");
    EXPECT_EQ(v.version, "12");
    EXPECT_EQ(v.sp, "bookworm");
    EXPECT_FALSE(v.build.empty());
    EXPECT_EQ(app::os_version_text(v), "Debian GNU/Linux 12 build " + v.build + " (bookworm)");

    app::OsVersion none;
    app::os_version_get(none, dir.file("missing"));
    EXPECT_FALSE(none.name.empty()); // the kernel's name
    // Cleared so that the text is the same on every machine; the brackets stay even with nothing
    // between them.
    none.sp.clear();
    EXPECT_EQ(app::os_version_text(none).substr(app::os_version_text(none).size() - 3), " ()");
}

} // namespace
