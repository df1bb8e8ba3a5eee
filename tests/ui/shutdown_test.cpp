// Closing the main window: the save questions with their answers, the layout keys written
// and read back by the next start, the printer questions and the emptied list.
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include "app/helpers.h"
#include "app/ini.h"
#include "draw/trackpoints.h"
#include "platform/number.h"
#include "model/list_rows.h"
#include "platform/text.h"
#include "ui/main/form1_list.h"
#include "ui/base/twips.h"
#include "form1_fixture.h"

namespace {

using form1test::Form1Test;

// Closes a started main window in different states and checks what is asked, what is saved, what
// lands in the settings file and whether the program ends. The ini file has to be written before
// the window starts, because the start reads its layout from there. Answers to message boxes must
// be queued before the call that brings the boxes up. Some tests start a second window on the same
// file, which checks writing and reading back together.
class ShutdownTest : public Form1Test {
protected:
    // A started window with one waypoint in the list.
    form1test::TestForm1& mit_liste(bool geaendert) {
        ini("[Main]\r\nLang3= 0\r\n");
        form1test::TestForm1& f = starten();
        model::ModelState& m = model::state();
        m.wayp.resize(1);
        m.wayp[0].name = "ALPHA";
        // Highest index in use, not a count: 0 stands for the one waypoint.
        m.wayp_max = 0;
        m.wayp_geaendert = geaendert;
        // The save question names only the last part of the path, list.wp.
        m.wayp_datei = "/gps/list.wp";
        model::waypl_einfueg(0, false);
        return f;
    }
    void track_geaendert() {
        draw::state().trackp_max = 3;
        model::save_state().track_geaendert = true;
        app::state().track_datei = "/gps/day.t";
    }
};

TEST_F(ShutdownTest, AnUnchangedListEndsAtOnceAndTheNextStartRestoresTheLayout) {
    form1test::TestForm1& f = mit_liste(false);
    f.sort->setCurrentIndex(3);
    f.posform->setCurrentIndex(1);
    f.Datum->setCurrentIndex(2);
    model::state().Waypl2.set_header_width(2, 1777.0f);
    // Somewhere in the middle of the screen, the frame inside its available area.
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the offset is divided: with 600 free pixels across, the frame stands 200 from the left
    // edge of the area.
    f.move(flaeche.topLeft() + QPoint(flaeche.width() - f.frameGeometry().width(),
                                      flaeche.height() - f.frameGeometry().height()) / 3);
    QApplication::processEvents();
    const QRect vorher = f.frameGeometry();
    ASSERT_TRUE(flaeche.contains(vorher));
    // Copied before closing, because the next start and the closing itself work on the same global
    // list.
    std::vector<float> breiten;
    for (int k = 1; k <= 8; ++k) breiten.push_back(model::state().Waypl2.header(k).width);

    EXPECT_TRUE(f.close());
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(ende_, 1);
    EXPECT_EQ(model::state().Waypl2.Count(), 0); // the job CLE emptied the rows
    // The indexes of sort, posform and Datum, in this order.
    EXPECT_EQ(app::ini_read("Main", "Opt"), "3 1 2");
    EXPECT_EQ(ini_text().find("Opt= 3 1 2"), ini_text().find("Opt="));
    EXPECT_EQ(app::ini_read("Main", "scale"), "50000");
    // The widths as they were at the end (the first start's, one changed).
    std::string col = app::ini_read("Standard", "col_main");
    // col_main starts with the width of column 1, so the text after the first blank belongs to
    // column 2. This check comes before the loop, because get_token cuts each width it returns off
    // col.
    EXPECT_EQ(col.substr(col.find(' ') + 1, 7), "1777.0 ");
    // Widths are stored with one decimal, which can shift them by up to 0.05. breiten[0] belongs
    // to header 1.
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(platform::Val(app::get_token(col, " ")), breiten[k], 0.05) << k;
    std::string pos = app::ini_read("Main", "pos_main");
    // The number before the comma is the window state: 0 for a normal window, 2 for a maximised
    // one.
    EXPECT_NE(pos.find(" 0,"), std::string::npos) << pos;

    // The next start puts everything back.
    form1test::TestForm1& g = starten();
    EXPECT_EQ(g.sort->currentIndex(), 3);
    EXPECT_EQ(g.posform->currentIndex(), 1);
    EXPECT_EQ(g.Datum->currentIndex(), 2);
    EXPECT_FLOAT_EQ(model::state().Waypl2.header(2).width, 1777.0f);
    EXPECT_NEAR(g.frameGeometry().left(), vorher.left(), 1);
    EXPECT_NEAR(g.frameGeometry().top(), vorher.top(), 1);
    EXPECT_NEAR(g.frameGeometry().width(), vorher.width(), 1);
    EXPECT_NEAR(g.frameGeometry().height(), vorher.height(), 1);
}

TEST_F(ShutdownTest, TheSaveQuestionsDecideWhetherTheProgramEnds) {
    struct Fall {
        const char* name;
        bool track;
        std::vector<int> antworten;
        bool wp_ok, track_ok;
        bool endet;
        int wp_saves, track_saves;
        std::vector<int> texte; // numbers of the texts asked, in order
    };
    // The waypoint question 1030 comes first, and the track question 1060 follows only if the
    // first did not stop the closing. A failed save brings one more box, 1050 or 1070, and the
    // window stays. In the last row No skips the waypoints, Yes tries the track once, and OK
    // confirms the failure: 0 and 1 saves, three texts, no end.
    const Fall faelle[] = {
        {"yes saves", false, {platform::vbYes}, true, true, true, 1, 0, {1030}},
        {"no discards", false, {platform::vbNo}, true, true, true, 0, 0, {1030}},
        {"cancel stays", false, {platform::vbCancel}, true, true, false, 0, 0, {1030}},
        {"a failed save stays", false, {platform::vbYes, platform::vbOK}, false, true, false, 1, 0,
         {1030, 1050}},
        {"no and no", true, {platform::vbNo, platform::vbNo}, true, true, true, 0, 0, {1030, 1060}},
        {"saved, then the track cancelled", true, {platform::vbYes, platform::vbCancel}, true, true,
         false, 1, 0, {1030, 1060}},
        {"track save fails", true, {platform::vbNo, platform::vbYes, platform::vbOK}, true, false,
         false, 0, 1, {1030, 1060, 1070}},
    };
    for (const Fall& c : faelle) {
        zuruecksetzen();
        // Set again in each round because the reset above clears the program state.
        app::state().ini_datei = dir_.file("pelmoro.ini");
        boxes_->asked.clear();
        ende_ = 0;
        wp_gespeichert_ = track_gespeichert_ = 0;
        wp_speichern_ok_ = c.wp_ok;
        track_speichern_ok_ = c.track_ok;
        // pos_main is later tested for being there at all, so a key from the round before must not
        // remain.
        std::filesystem::remove(dir_.file("pelmoro.ini"));
        form1test::TestForm1& f = mit_liste(true);
        if (c.track) track_geaendert();
        for (int a : c.antworten) boxes_->answer(a);
        EXPECT_EQ(f.close(), c.endet) << c.name;
        EXPECT_EQ(ende_, c.endet ? 1 : 0) << c.name;
        EXPECT_EQ(wp_gespeichert_, c.wp_saves) << c.name;
        EXPECT_EQ(track_gespeichert_, c.track_saves) << c.name;
        // Has to stop the test on a mismatch, since the loop below indexes asked by the expected
        // texts.
        ASSERT_EQ(boxes_->asked.size(), c.texte.size()) << c.name;
        for (size_t i = 0; i < c.texte.size(); ++i) {
            const int n = c.texte[i];
            // Texts 1030 and 1060 have a file name filled in; the failure texts are compared as
            // they stand.
            const std::string erwartet = n == 1030   ? app::res_txt(1030, "list.wp")
                                         : n == 1060 ? app::res_txt(1060, "day.t")
                                                     : app::res_txt(n);
            EXPECT_EQ(boxes_->asked[i].text, erwartet) << c.name;
            if (n == 1030 || n == 1060) {
                EXPECT_EQ(boxes_->asked[i].title, app::res_txt(1040)) << c.name;
                EXPECT_EQ(boxes_->asked[i].flags, platform::vbYesNoCancel | platform::vbExclamation);
            }
        }
        // A window that stays writes no layout keys.
        EXPECT_EQ(!app::ini_read("Main", "pos_main").empty(), c.endet) << c.name;
        EXPECT_EQ(model::state().Waypl2.Count(), c.endet ? 0 : 1) << c.name;
        form_.reset();
    }
}

TEST_F(ShutdownTest, AChangedButEmptyListAsksNothing) {
    ini("[Main]\r\nLang3= 0\r\n");
    form1test::TestForm1& f = starten();
    // The changed flag alone raises no question, as no waypoint was put in the list.
    model::state().wayp_geaendert = true;
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(ShutdownTest, SomeSortOrdersAreStoredAsTheFirst) {
    struct Fall {
        int sort;
        std::string beginn;
    };
    // Orders 6, 11 and 12 are stored as 0, while 5 and -1 (nothing selected) keep their value. A
    // number that is not negative has a blank in front, where -1 has its sign.
    for (const Fall& c : {Fall{6, " 0 "}, Fall{11, " 0 "}, Fall{12, " 0 "}, Fall{5, " 5 "},
                          Fall{-1, "-1 "}}) {
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini("[Main]\r\nLang3= 0\r\n");
        form1test::TestForm1& f = starten();
        {
            // The inner block ends the blocking before close(), so the window closes with its
            // signals working.
            const QSignalBlocker still(f.sort); // the sort handler is not under test here
            f.sort->setCurrentIndex(c.sort);
        }
        EXPECT_TRUE(f.close());
        const std::string t = ini_text();
        const size_t p = t.find("Opt=");
        ASSERT_NE(p, std::string::npos);
        EXPECT_EQ(t.substr(p + 4, c.beginn.size()), c.beginn) << c.sort;
        form_.reset();
    }
}

TEST_F(ShutdownTest, AMaximisedWindowStoresItsNormalPlaceAndState2) {
    ini("[Main]\r\nLang3= 0\r\npos_main=300.0 450.0 0,7500.0 10500.0\r\n");
    form1test::TestForm1& f = starten();
    f.showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(f.close());
    std::string pos = app::ini_read("Main", "pos_main");
    EXPECT_NE(pos.find(" 2,"), std::string::npos) << pos;
    // get_token shortens pos with each call. From "300.0 450.0 2,7500.0 10500.0" it takes 300.0,
    // then 450.0, then the state up to the comma, then 7500.0, and the height is what remains.
    const double left = platform::Val(app::get_token(pos, " "));
    const double top = platform::Val(app::get_token(pos, " "));
    EXPECT_NEAR(left, 300, 15) << pos;
    EXPECT_NEAR(top, 450, 15) << pos;
    app::get_token(pos, ",");
    EXPECT_NEAR(platform::Val(app::get_token(pos, " ")), 7500, 15) << pos;
    EXPECT_NEAR(platform::Val(pos), 10500, 15) << pos;
}

TEST_F(ShutdownTest, TheWindowComesBackAtTheSamePlaceAndSizeAtEveryStart) {
    // The window has a frame here: a size stored with the frame and restored without it
    // (or the other way round) would grow or shrink the window at every start.
    ini("[Main]\r\nLang3= 0\r\n");
    form1test::TestForm1& f = starten();
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    f.move(flaeche.topLeft() + QPoint(120, 90));
    f.resize(flaeche.width() - 200, flaeche.height() - 200);
    QApplication::processEvents();
    ASSERT_TRUE(flaeche.contains(f.frameGeometry()));
    // geometry() leaves the frame out while pos() includes it, so the two together show a mix-up
    // of both measures.
    const QRect erst = f.geometry();
    const QPoint platz = f.pos();
    // Each round is compared with the first window, not the one before, so small shifts would add
    // up and show.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(form_->close());
        // Ends the window that f refers to; from here on only form_ and g may be used.
        form_.reset();
        form1test::TestForm1& g = starten();
        QApplication::processEvents();
        EXPECT_EQ(g.size(), erst.size());
        EXPECT_EQ(g.pos(), platz);
    }
}

TEST_F(ShutdownTest, EachChangedPrinterIsOfferedInTurn) {
    ini("[Main]\r\nLang3= 0\r\n");
    form1test::TestForm1& f = starten();
    std::vector<std::string> geoeffnet;
    f.drucker_eigenschaften = [&](const std::string& p) { geoeffnet.push_back(p); };
    // Each name ends with a tab. The answers are used in the same order: No for Office, Yes for
    // Label printer, so only the second one is opened.
    f.drucker_prop_liste = "Office\tLabel printer\t";
    boxes_->answer(platform::vbNo);
    boxes_->answer(platform::vbYes);
    EXPECT_TRUE(f.close());
    ASSERT_EQ(boxes_->asked.size(), 2u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(3818, "Office"));
    EXPECT_EQ(boxes_->asked[1].text, app::res_txt(3818, "Label printer"));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbYesNo | platform::vbQuestion);
    EXPECT_EQ(geoeffnet, (std::vector<std::string>{"Label printer"}));
}

TEST_F(ShutdownTest, AStartThatEndedEarlyKeepsTheStoredLayout) {
    // A datum file whose shift does not fit ends the start-up in its datum step.
    dir_.write("Datum.ini", "WGS 84\r\nBad,0,0,99999,0,0\r\n");
    ini("[Main]\r\nLang3= 0\r\npos_main=100.0 100.0 0\r\nOpt= 3 0 0\r\n");
    // Queued before starten(), because the message already comes up during the start.
    boxes_->answer(platform::vbOK);
    form1test::TestForm1& f = starten();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_NE(boxes_->asked[0].text.find(" in Form_Load at "), std::string::npos);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.close());
    // Both keys still hold what the test wrote, so closing did not replace them with the layout of
    // a window whose start was cut short.
    EXPECT_EQ(app::ini_read("Main", "pos_main"), "100.0 100.0 0");
    EXPECT_EQ(app::ini_read("Main", "Opt"), "3 0 0");
}

} // namespace
