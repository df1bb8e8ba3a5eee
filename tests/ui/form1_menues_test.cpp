// The main window's start option and help entries offscreen: the option is written to the
// profile at once; each help entry opens its shipped page in the chosen language, and only
// shipped pages are ever opened.
#include <QAction>
#include <QApplication>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/form1_menues.h"
#include "ui/base/hilfe.h"
#include "form1_fixture.h"

namespace {

// Clicks the start and help entries of a started main window and checks what reaches the profile,
// the message boxes and the link opener. The constructor copies the help tree into the test's own
// folder and points the ui at that copy; fenster() then starts the window with an opener that
// records each URL in geoeffnet_. The help folder is state shared across tests, so the destructor
// resets it. The last test uses no window and checks the source tree itself.
class Form1MenuesTest : public form1test::Form1Test {
protected:
    Form1MenuesTest() {
        // Working on a copy lets a test delete a page without touching the source files.
        std::filesystem::copy(form1test::data_file("help"), dir_.file("help"), std::filesystem::copy_options::recursive);
        ui::set_hilfe_ordner(dir_.path());
    }
    ~Form1MenuesTest() override { ui::set_hilfe_ordner(""); }

    form1test::TestForm1& fenster() {
        ini("[Main]\r\nLang3= 0\r\n");
        form1test::TestForm1& f = starten();
        f.link_oeffnen = [this](const QUrl& u) {
            geoeffnet_.push_back(u);
            return true;
        };
        return f;
    }
    std::vector<QUrl> geoeffnet_;
};

TEST_F(Form1MenuesTest, TheStartOptionIsWrittenAtOnce) {
    form1test::TestForm1& f = fenster();
    // Counts down so that the last value written is 0, which the text search after the loop relies
    // on. Each round also proves that the entry ticked before has lost its tick.
    for (int16_t i : {2, 1, 0}) {
        ui::progstart_Click(f, i);
        EXPECT_EQ(platform::Val(app::ini_read(app::state().profil, "Start")), i);
        for (int16_t k = 0; k < 3; ++k) EXPECT_EQ(f.progstart[k]->isChecked(), k == i) << i << " " << k;
    }
    EXPECT_NE(ini_text().find("Start= 0"), std::string::npos);
}

TEST_F(Form1MenuesTest, EachHelpEntryOpensItsShippedPage) {
    form1test::TestForm1& f = fenster();
    struct Fall {
        int16_t index;
        const char* seite;
    };
    const Fall faelle[] = {{0, "index.html"},  {1, "new.html"},     {2, "connection.html"},
                           {6, "main.html"},   {7, "waypoint.html"}, {8, "routes.html"},
                           {9, "drawing.html"}, {10, "positions.html"}};
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.seite);
        // Without this the second entry would find two URLs and fail the count.
        geoeffnet_.clear();
        ui::hilf_Click(f, c.index);
        ASSERT_EQ(geoeffnet_.size(), 1u);
        EXPECT_TRUE(geoeffnet_[0].isLocalFile());
        EXPECT_EQ(geoeffnet_[0].toLocalFile().toStdString(), dir_.file("help/en/" + std::string(c.seite)));
    }
    // The separators and the about box open no page; the connection help of the System menu
    // is the same page as the help menu's.
    geoeffnet_.clear();
    ui::hilf_Click(f, 3);
    EXPECT_TRUE(geoeffnet_.empty());
    ui::hilf_verb_Click(f);
    ASSERT_EQ(geoeffnet_.size(), 1u);
    EXPECT_TRUE(geoeffnet_[0].toLocalFile().endsWith("help/en/connection.html"));
    // In German the German page.
    app::state().sprache = 1;
    // Only the state has changed, with no restart, so the folder must follow the language at the
    // click: index 6 gave the page under help/en above and gives the one under help/de now.
    geoeffnet_.clear();
    ui::hilf_Click(f, 6);
    ASSERT_EQ(geoeffnet_.size(), 1u);
    EXPECT_TRUE(geoeffnet_[0].toLocalFile().endsWith("help/de/main.html"));
    app::state().sprache = 0;
}

TEST_F(Form1MenuesTest, AMissingPageSaysSoAndOpensNothing) {
    form1test::TestForm1& f = fenster();
    std::filesystem::remove(dir_.file("help/en/routes.html"));
    boxes_->answer(platform::vbOK);
    ui::hilf_Click(f, 8);
    EXPECT_TRUE(geoeffnet_.empty());
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_NE(boxes_->asked[0].text.find("routes.html"), std::string::npos);
    // An unknown topic yields an empty name, the result the next test treats as a missing page.
    EXPECT_TRUE(ui::hilfe_seite(12345).isEmpty());
}

TEST(HelpPages, EveryTopicHasAPageInBothLanguages) {
    for (int topic : {0, 100, 103, 109, 160, 170, 200, 300, 400}) {
        // One page name serves both languages; only the folder en or de differs.
        const QString seite = ui::hilfe_seite(topic);
        ASSERT_FALSE(seite.isEmpty()) << topic;
        for (const char* lang : {"en", "de"})
            EXPECT_TRUE(std::filesystem::is_regular_file(
                form1test::data_file(std::string("help/") + lang + "/" + seite.toStdString())))
                << lang << " " << topic;
    }
}

} // namespace
