// The main window's layout when it is resized or minimised, and its waypoint list's events:
// clicks and the list timer, double clicks on links, in-place renaming, header clicks, keys.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include "app/ini.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_list.h"
#include "ui/base/twips.h"
#include "form1_fixture.h"

namespace {

// Each case runs a real main window on the fixture's temporary program folder, calls its handlers
// directly or sends it Qt events, and then compares the model state, the recorded hooks and the
// scripted message boxes. The window comes first through fenster(), then the rows through liste().
class Form1ListTest : public form1test::Form1Test {
protected:
    // Language 0 gives the English texts that some cases compare with literals. The window belongs
    // to the fixture, and a second call destroys the one returned before.
    form1test::TestForm1& fenster() {
        ini("[Main]\r\nLang3= 0\r\n");
        return starten();
    }
    // Waypoints with these names and comments, one row each.
    void liste(const std::vector<std::pair<std::string, std::string>>& wps) {
        // Rows and waypoints are cleared together, since the rows are rebuilt from the indices of
        // the new vector.
        model::ModelState& m = model::state();
        m.Waypl2.Clear();
        m.wayp.clear();
        for (const auto& [n, k] : wps) {
            model::wayp_rec w;
            w.name = n;
            w.comment = k;
            m.wayp.push_back(w);
        }
        // wayp_max is the last index, not the count: three waypoints give 2, and an empty list
        // gives -1, so the loop below inserts nothing.
        m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
        for (int32_t i = 0; i <= m.wayp_max; ++i) model::waypl_einfueg(i, false);
    }
};

TEST_F(Form1ListTest, ResizingKeepsTheDesignAsTheSmallestSizeAndAnchorsTheControls) {
    form1test::TestForm1& f = fenster();
    // Smaller than designed: back to the design size.
    f.resize(200, 150);
    QApplication::processEvents();
    // At 96 dots per inch 9600 by 6000 twips are 640 by 400 pixels, well above the 200 by 150
    // asked for. One pixel is left for rounding.
    EXPECT_GE(f.innen->width(), ui::px_from_twips(&f, 9600) - 1);
    EXPECT_GE(f.innen->height(), ui::px_from_twips(&f, 6000) - 1);

    // Taken after the window has gone back to its smallest size, so the 150 and 90 pixels added
    // next are the whole difference to be found in the positions below.
    const QPoint titel = f.wayp_titel->pos(), anz = f.anz->pos(), posform = f.posform->pos();
    const QPoint sort_oben = f.sort_oben->pos(), edit = f.Edit_w[0]->pos();
    const QSize rahmen = f.Rahmen1->size(), liste = f.Waypl2->size();
    f.resize(f.width() + 150, f.height() + 90);
    QApplication::processEvents();
    // Near the top left: unchanged; below 2500 twips: with the bottom; right of 3500: with the
    // right edge; the frame and the list grow, the title box is as wide as the frame.
    EXPECT_NEAR(f.wayp_titel->x(), titel.x(), 1);
    EXPECT_NEAR(f.wayp_titel->y(), titel.y(), 1);
    EXPECT_NEAR(f.anz->y(), anz.y() + 90, 1);
    EXPECT_NEAR(f.anz->x(), anz.x(), 1);
    EXPECT_NEAR(f.posform->x(), posform.x() + 150, 1);
    EXPECT_NEAR(f.posform->y(), posform.y(), 1);
    EXPECT_NEAR(f.sort_oben->y(), sort_oben.y(), 1); // designed at 2475 twips
    EXPECT_NEAR(f.Edit_w[0]->y(), edit.y() + 90, 1);
    EXPECT_NEAR(f.Rahmen1->width(), rahmen.width() + 150, 1);
    EXPECT_NEAR(f.Rahmen1->height(), rahmen.height() + 90, 1);
    EXPECT_NEAR(f.Waypl2->width(), liste.width() + 150, 1);
    EXPECT_NEAR(f.Waypl2->height(), liste.height() + 90, 1);
    // Compared exactly, unlike the positions: the title box must match the frame it belongs to,
    // and the count box the list, whatever the rounding.
    EXPECT_EQ(f.wayp_titel->width(), f.Rahmen1->width());
    EXPECT_EQ(f.anz->width(), f.Waypl2->width());
}

TEST_F(Form1ListTest, MinimisingHidesTheStatusWindowAndRestoringLeavesItHidden) {
    form1test::TestForm1& f = fenster();
    QWidget op2;
    // The window is given no pointer to this widget, so the object name is the only thing by which
    // it can find the status window.
    op2.setObjectName("op2");
    op2.show();
    f.showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(op2.isVisible());
    f.showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(op2.isVisible());
}

TEST_F(Form1ListTest, ClicksUpdateTheCountOnceHalfASecondAfterTheLast) {
    form1test::TestForm1& f = fenster();
    liste({{"A", ""}, {"B", ""}, {"C", ""}});
    double jetzt = 100;
    // The clock hook reads jetzt by reference, so assigning to jetzt moves the window's time
    // without waiting. The values are seconds since midnight.
    f.uhr = [&] { return jetzt; };
    platform::ListView& lv = model::state().Waypl2;
    // Rows count from 1 here while waypoints count from 0: the click on row 2 below makes waypoint
    // 1 the current one. The count to be shown comes from the two selected rows, not from the
    // number of clicks.
    lv.set_selected(1, true);
    lv.set_selected(3, true);
    for (double t : {100.0, 100.2, 100.4}) {
        jetzt = t;
        f.Waypl2_ItemClick(2);
    }
    EXPECT_EQ(model::state().wayp_akt, 1);
    // 0.6 seconds after the first click but only 0.2 after the last at 100.4, so the tick must
    // leave the count alone. A klick_zeit other than 0 means that a click is still waiting.
    jetzt = 100.6;
    f.wayp_big_timer_Timer();
    EXPECT_NE(model::state().klick_zeit, 0);
    EXPECT_EQ(model::state().wayp_markiert, 0);
    // Now 0.6 seconds have passed since the last click: the count is taken once and klick_zeit
    // goes back to 0, which ends the wait.
    jetzt = 101.0;
    f.wayp_big_timer_Timer();
    EXPECT_EQ(model::state().klick_zeit, 0);
    EXPECT_EQ(model::state().wayp_markiert, 2);
    EXPECT_EQ(f.anz->text(), QStringLiteral("2 /3"));

    // A click just before midnight counts at the first tick after it.
    jetzt = 86399.8;
    f.Waypl2_ItemClick(1);
    // Only 0.4 seconds have really passed, but the clock has gone from 86399.8 to 0.2 and the
    // plain difference is negative. Such a click must count as due, or it would wait almost a
    // whole day.
    jetzt = 0.2;
    f.wayp_big_timer_Timer();
    EXPECT_EQ(model::state().klick_zeit, 0);
}

TEST_F(Form1ListTest, ADoubleClickOpensOnlySafeLinksAndOtherwiseTheEditor) {
    const std::string doc = dir_.write("notes.txt", "x");
    const std::string prog = dir_.write("run.sh", "#!/bin/sh\n");
    chmod(prog.c_str(), 0700);
    struct Fall {
        std::string komm;
        std::string url;   // what the desktop is asked to open ("" nothing)
        bool editor;
        bool meldung;
    };
    // One or two leading > signs mark the comment as a link and are not part of the address. A
    // comment without them leads to the editor, while a link that is refused leads to a message
    // and never to the editor.
    const Fall faelle[] = {
        {">>https://example.org/a?b=1", "https://example.org/a?b=1", false, false},
        {">http://example.org/", "http://example.org/", false, false},
        {">mailto:someone@example.org", "mailto:someone@example.org", false, false},
        {">" + doc, QUrl::fromLocalFile(QString::fromStdString(doc)).toString().toStdString(), false,
         false},
        {">" + prog, "", false, true},
        {">javascript:alert(1)", "", false, true},
        {">/no/such/file.pdf", "", false, true},
        {"no link", "", true, false},
    };
    form1test::TestForm1& f = fenster();
    for (const Fall& c : faelle) {
        liste({{"A", c.komm}});
        // No click comes before the double click here, so the current waypoint, whose comment is
        // read, is set by hand.
        model::state().wayp_akt = 0;
        std::vector<std::string> geoeffnet;
        int editor = 0;
        f.link_oeffnen = [&](const QUrl& u) {
            geoeffnet.push_back(u.toString().toStdString());
            // True tells the window that the desktop took the link, so no message may follow.
            return true;
        };
        f.editor_oeffnen = [&] { ++editor; };
        boxes_->asked.clear();
        // An answer is scripted just for the cases that expect a message; the size of asked then
        // shows whether a box came up.
        if (c.meldung) boxes_->answer(platform::vbOK);
        f.Waypl2_DblClick();
        EXPECT_EQ(geoeffnet, c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url})
            << c.komm;
        EXPECT_EQ(editor, c.editor ? 1 : 0) << c.komm;
        EXPECT_EQ(boxes_->asked.size(), c.meldung ? 1u : 0u) << c.komm;
    }
}

TEST_F(Form1ListTest, ALinkNoProgramOpensSaysItCannotBeOpened) {
    const std::string foto = dir_.write("photo.jpg", std::string("\xFF\xD8\xFF\xE0", 4));
    const std::string prog = dir_.write("run.sh", "#!/bin/sh\n");
    chmod(prog.c_str(), 0700);
    struct Fall {
        std::string komm;
        bool angeboten;   // handed to the desktop, which finds no program for it
        int text;
        std::string link;
    };
    // Text 9930 is for files and 9931 for web and mail addresses. A refused program and a missing
    // file get the same text as a file that no program opens; angeboten tells these cases apart.
    // The text names the link without its > signs.
    const Fall faelle[] = {
        {">" + foto, true, 9930, foto},                      // a photo, no image viewer
        {">>https://example.org/a", true, 9931, "https://example.org/a"}, // no browser
        {">mailto:someone@example.org", true, 9931, "mailto:someone@example.org"},
        {">" + prog, false, 9930, prog},                     // refused: a program
        {">/no/such/photo.jpg", false, 9930, "/no/such/photo.jpg"},
    };
    form1test::TestForm1& f = fenster();
    // The expected text is looked up in the current language too, so each case compares the
    // message in both.
    for (int sprache : {0, 1}) {
        app::state().sprache = static_cast<int16_t>(sprache);
        for (const Fall& c : faelle) {
            SCOPED_TRACE(c.komm + " " + std::to_string(sprache));
            liste({{"P", c.komm}});
            model::state().wayp_akt = 0;
            int angeboten = 0;
            f.link_oeffnen = [&](const QUrl&) {
                ++angeboten;
                // False means that the desktop found no program for the link, which must end in a
                // message.
                return false;
            };
            f.editor_oeffnen = [] { ADD_FAILURE() << "the editor opened"; };
            boxes_->asked.clear();
            boxes_->answer(platform::vbOK);
            f.Waypl2_DblClick();
            EXPECT_EQ(angeboten, c.angeboten ? 1 : 0);
            ASSERT_EQ(boxes_->asked.size(), 1u);
            EXPECT_EQ(boxes_->asked[0].text, app::res_txt(c.text, c.link));
            EXPECT_EQ(boxes_->asked[0].flags, platform::vbExclamation);
        }
    }
    app::state().sprache = 1;
    // The literal is split after \xF6 because a hex escape takes in all hex digits that follow,
    // and the two letters f would become part of it.
    EXPECT_EQ(app::res_txt(9930, foto), "Die Datei " + foto + " kann nicht ge\xF6" "ffnet werden.");
    app::state().sprache = 0;
    EXPECT_EQ(app::res_txt(9930, foto), "The file " + foto + " cannot be opened.");
}

TEST_F(Form1ListTest, RenamingInPlaceShowsTheNameTheWaypointGotAndFixesTheRoutes) {
    form1test::TestForm1& f = fenster();
    liste({{"OLD", ""}, {"PEAK", ""}});
    model::ModelState& m = model::state();
    m.route.resize(2);
    m.route[0].keys = "PEAK$";
    // A route holds its waypoints as names, each ended by $. OLD stands in this route twice and in
    // the other not at all, so the renaming must change both places here and leave route 0 as it
    // is.
    m.route[1].keys = "OLD$PEAK$OLD$";
    m.route_max = 1;
    app::state().gps_name_len = 6;
    boxes_->answer(platform::vbOK);
    QAbstractItemModel* model = f.Waypl2->model();
    // Typed too long and already taken: cut to the receiver's length and made unique.
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("peak hill")));
    const std::string neu = m.wayp[0].name;
    EXPECT_NE(neu, "peak hill");
    EXPECT_LE(neu.size(), 6u);
    EXPECT_NE(neu, m.wayp[1].name);
    EXPECT_EQ(m.Waypl2.Text(1), neu);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), platform::to_qstring(neu));
    EXPECT_TRUE(m.wayp_geaendert);
    EXPECT_EQ(m.route[1].keys, neu + "$PEAK$" + neu + "$");
    EXPECT_EQ(m.route[0].keys, "PEAK$");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    // The message lists the route once for each place where the name stood, counting routes from
    // 1: OLD occurs twice in route[1], hence "2,2".
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(4320, "OLD", "2,2", neu));

    // An empty or unchanged name is refused silently.
    boxes_->asked.clear();
    // Cleared so that a refused edit that still marked the waypoints as changed would show up
    // below.
    m.wayp_geaendert = false;
    EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("  ")));
    EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("PEAK")));
    EXPECT_EQ(m.Waypl2.Text(2), "PEAK");
    EXPECT_FALSE(m.wayp_geaendert);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Form1ListTest, EditingStartsOnlyOnTheNameAndNotWithMarkedRowsOnTop) {
    form1test::TestForm1& f = fenster();
    const float breite = model::state().Waypl2.header(1).width;
    // The question whether editing may start has no position of its own; it goes by the last mouse
    // move. Ten units left of the column's edge is still the name, ten to the right is not.
    f.Waypl2_MouseMove(breite - 10);
    EXPECT_TRUE(f.Waypl2_BeforeLabelEdit());
    f.Waypl2_MouseMove(breite + 10);
    EXPECT_FALSE(f.Waypl2_BeforeLabelEdit());
    // Back over the name, so that the marked-rows box is the only reason left for the refusal.
    f.Waypl2_MouseMove(10);
    {
        // With the signals blocked the box changes its state without running what is connected to
        // it; the check concerns the state alone.
        const QSignalBlocker still(f.sort_oben);
        f.sort_oben->setChecked(true);
    }
    EXPECT_FALSE(f.Waypl2_BeforeLabelEdit());
}

TEST_F(Form1ListTest, HeaderClicksChooseTheSortOrder) {
    form1test::TestForm1& f = fenster();
    struct Fall {
        int vorher;
        std::vector<int> header;
        std::vector<int> ordnungen;
    };
    // Header 6 switches between orders 8 and 9, so three clicks from 8 give 9, 8, 9. Header 5
    // leads from 0 to 4 but leaves 11 as it is. The other headers each lead to one fixed order.
    const Fall faelle[] = {
        {8, {6, 6, 6}, {9, 8, 9}},
        {11, {5}, {11}},
        {0, {5}, {4}},
        {4, {1, 2, 3, 4, 7, 8}, {0, 2, 3, 1, 7, 0}},
    };
    for (const Fall& c : faelle) {
        f.sort->setCurrentIndex(c.vorher);
        for (size_t i = 0; i < c.header.size(); ++i) {
            f.Waypl2_ColumnClick(c.header[i]);
            EXPECT_EQ(f.sort->currentIndex(), c.ordnungen[i]) << c.vorher << " header " << c.header[i];
            EXPECT_EQ(model::standin().form1.sort, c.ordnungen[i]);
        }
    }
}

TEST_F(Form1ListTest, KeysOfTheListRunTheEditCommands) {
    form1test::TestForm1& f = fenster();
    std::vector<int> befehle;
    f.edit_befehl = [&](int b) { befehle.push_back(b); };
    struct Fall {
        Qt::Key key;
        Qt::KeyboardModifiers mod;
        int befehl; // 0: none
    };
    // Several keys share a command, such as Delete and Shift+Backspace. The modifiers must match
    // exactly: Ctrl+Shift+C does not copy, and A without Ctrl selects nothing.
    const Fall faelle[] = {
        {Qt::Key_Delete, Qt::NoModifier, 46},  {Qt::Key_Backspace, Qt::ShiftModifier, 46},
        {Qt::Key_C, Qt::ControlModifier, 67},  {Qt::Key_Insert, Qt::ControlModifier, 67},
        {Qt::Key_V, Qt::ControlModifier, 86},  {Qt::Key_Insert, Qt::ShiftModifier, 86},
        {Qt::Key_X, Qt::ControlModifier, 88},  {Qt::Key_A, Qt::ControlModifier, 65},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const Fall& c : faelle) {
        befehle.clear();
        // The commands run when the key is released, so a release event alone is enough. sendEvent
        // returns after the handling, and the result can be read at once.
        QKeyEvent e(QEvent::KeyRelease, c.key, c.mod);
        QApplication::sendEvent(f.Waypl2, &e);
        EXPECT_EQ(befehle, c.befehl ? std::vector<int>{c.befehl} : std::vector<int>{}) << c.key;
    }
}

TEST_F(Form1ListTest, TheLanguageMenuTranslatesTheWindowAndStoresTheChoice) {
    form1test::TestForm1& f = fenster();
    ASSERT_EQ(f.m_lang_sel.size(), 2u);
    EXPECT_EQ(f.pr->title(), QStringLiteral("&Profile"));
    f.m_lang_sel[1]->trigger();
    EXPECT_EQ(app::state().sprache, 1);
    EXPECT_EQ(f.pr->title(), QStringLiteral("&Profil"));
    EXPECT_EQ(app::ini_read("Main", "Lang3"), "1");
    EXPECT_TRUE(f.m_lang_sel[1]->isChecked());
    EXPECT_FALSE(f.m_lang_sel[0]->isChecked());
    // The entries of the sort box are replaced as well; the text is looked up after the switch and
    // so is in the new language.
    EXPECT_EQ(f.sort->itemText(0), platform::to_qstring(app::res_txt(1650)));
}

TEST_F(Form1ListTest, AMenuEntryGetsItsCommandByNameAndIndex) {
    form1test::TestForm1& f = fenster();
    std::vector<int> gelaufen;
    // Menu entries may share a name and are then told apart by their index; -1 stands for an entry
    // without one. A name or index that fits no entry gives false and sets nothing.
    EXPECT_TRUE(f.befehl_setzen("Wayp_Datei_Speich", 1, [&] { gelaufen.push_back(1); }));
    EXPECT_TRUE(f.befehl_setzen("druck", -1, [&] { gelaufen.push_back(9); }));
    EXPECT_FALSE(f.befehl_setzen("druck", 3, [] {}));
    EXPECT_FALSE(f.befehl_setzen("no_such_entry", -1, [] {}));
    for (QAction* a : f.findChildren<QAction*>(QStringLiteral("Wayp_Datei_Speich")))
        if (a->property("index").toInt() == 1) a->trigger();
    f.findChild<QAction*>(QStringLiteral("druck"))->trigger();
    EXPECT_EQ(gelaufen, (std::vector<int>{1, 9}));
    // An error in a command is shown with the command's name.
    f.befehl_setzen("druck", -1, [] { throw platform::Error("broken"); });
    boxes_->answer(platform::vbOK);
    f.findChild<QAction*>(QStringLiteral("druck"))->trigger();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, "broken in druck_Click");
}

TEST_F(Form1ListTest, AMenuEntryWithoutItsCommandSaysSo) {
    form1test::TestForm1& f = fenster();
    QAction* a = f.findChild<QAction*>(QStringLiteral("druck"));
    // Stops the case here, as the next step would use a null pointer.
    ASSERT_NE(a, nullptr);
    boxes_->answer(platform::vbOK);
    a->trigger();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(ui::txt_nicht_verfuegbar));
}

} // namespace

namespace {

TEST_F(Form1ListTest, CtrlFAndCtrlCTypedInTheListRunTheSearchAndTheCopy) {
    form1test::TestForm1& f = fenster();
    liste({{"ALPHA", ""}, {"BRAVO", ""}});
    f.anzeige_aktualisieren();
    std::vector<int> befehle;
    f.edit_befehl = [&](int b) { befehle.push_back(b); };
    int gesucht = 0;
    // The hook lives outside the window and refers to a local variable, so it has to be removed
    // before the case ends.
    ui::form1_nachbarn().such_zeigen = [&gesucht] { ++gesucht; };
    f.Waypl2->setFocus();
    f.Waypl2->setCurrentIndex(f.Waypl2->model()->index(1, 0));
    // Pressed and released as a user types them, the modifier held down.
    QTest::keyClick(f.Waypl2, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(befehle, std::vector<int>{67});
    QTest::keyClick(f.Waypl2, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(gesucht, 1);
    EXPECT_EQ(befehle, std::vector<int>{67});
    // A quick chord: Ctrl goes up before the letter; the keys still count as Ctrl+F and Ctrl+C.
    for (Qt::Key k : {Qt::Key_F, Qt::Key_C}) {
        // At the release of the letter Ctrl is no longer reported, yet the commands run on
        // release. The list therefore has to remember from the key press that Ctrl was down.
        QTest::keyPress(f.Waypl2, Qt::Key_Control);
        QTest::keyPress(f.Waypl2, k, Qt::ControlModifier);
        QTest::keyRelease(f.Waypl2, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyRelease(f.Waypl2, k, Qt::NoModifier);
    }
    EXPECT_EQ(gesucht, 2);
    EXPECT_EQ(befehle, (std::vector<int>{67, 67}));
    // A plain F typed after a Ctrl chord is no search.
    QTest::keyClick(f.Waypl2, Qt::Key_F);
    EXPECT_EQ(gesucht, 2);
    ui::form1_nachbarn().such_zeigen = nullptr;
}

} // namespace

namespace {

TEST_F(Form1ListTest, TheWindowOpensLargerAndItsWidthGoesToTheNameAndCommentColumns) {
    form1test::TestForm1& f = fenster();
    const platform::ListView& lv = model::state().Waypl2;
    // The first start: larger than the design size (as far as the screen allows), the name
    // and comment columns not narrower than their standard widths, and the columns fill the
    // list (or need more room than it has).
    EXPECT_GT(f.innen->width(), ui::px_from_twips(&f, f.design_fenster().breite));
    EXPECT_GE(lv.header(1).width, 1319.8f);
    EXPECT_GE(lv.header(2).width, 1319.8f);
    // Hidden columns take no room and are left out of the sum; the three pixels below allow for
    // rounding in the column widths.
    int belegt = 0;
    for (int k = 0; k < f.Waypl2->model()->columnCount(); ++k)
        if (!f.Waypl2->isColumnHidden(k)) belegt += f.Waypl2->columnWidth(k);
    EXPECT_GE(belegt, f.Waypl2->viewport()->width() - 3);
    const float spalte3 = lv.header(3).width, spalte6 = lv.header(6).width;

    // The user widens the window: the two columns take the width, half each.
    const float name = lv.header(1).width, kom = lv.header(2).width;
    f.resize(f.width() + 150, f.height());
    QApplication::processEvents();
    // At 96 dots per inch 150 pixels are 2250 twips, so each of the two columns gains about 1125.
    // The tolerance of 20 twips is a little over one pixel.
    const double mehr = ui::twips_from_px(f.Waypl2, 150);
    EXPECT_NEAR(lv.header(1).width - name, mehr / 2, 20);
    EXPECT_NEAR(lv.header(2).width - kom, mehr / 2, 20);
    EXPECT_FLOAT_EQ(lv.header(3).width, spalte3);
    EXPECT_FLOAT_EQ(lv.header(6).width, spalte6);
    // And narrower again: they give it back.
    f.resize(f.width() - 150, f.height());
    QApplication::processEvents();
    // Both columns must come back to where they started; otherwise repeated resizing would slowly
    // shift the widths.
    EXPECT_NEAR(lv.header(1).width, name, 20);
    EXPECT_NEAR(lv.header(2).width, kom, 20);
}

} // namespace
