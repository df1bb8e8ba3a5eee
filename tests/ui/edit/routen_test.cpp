// The routes window under the offscreen platform: opening it on a route, editing the leg
// values, the name and the colour, the route commands of its menu, dragging a block of legs,
// the right-button menus, closing, and the place and column widths kept in the settings file.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "app/ini.h"
#include "draw/trackpoints.h"
#include "platform/clipboard.h"
#include "app/names.h"
#include "app/helpers.h"
#include "model/route_befehle.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "routen_fixture.h"
#include "support/platz_faelle.h"
#include "ui/base/twips.h"

namespace {

using routentest::RoutenFensterTest;

// A move with the left button held, as a drag sends it.
void ziehen_nach(QWidget* vp, const QPoint& p) {
    QMouseEvent e(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
}

QAction* eintrag_mit_tag(ui::Routen& w, const std::string& tag) {
    for (QAction* a : w.m_rlist)
        if (a->isVisible() && platform::from_qstring(a->data().toString()) == tag) return a;
    return nullptr;
}

TEST_F(RoutenFensterTest, OpensOnTheChosenRouteWithItsLegs) {
    punkte(3);
    route("first", keys(2));
    route("second", keys(3), "$$10.00$");
    ui::Routen& w = oeffnen(1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(model::state().routen_offen);
    EXPECT_TRUE(app::state().routen_geladen);
    EXPECT_EQ(w.W_Liste2->model()->rowCount(), 4); // three points and the final row
    EXPECT_EQ(w.nam->text(), QStringLiteral("second"));
    EXPECT_EQ(w.vonbis[0]->text(), QStringLiteral("P0"));
    EXPECT_EQ(w.vonbis[1]->text(), QStringLiteral("P2"));
    EXPECT_TRUE(w.next[0]->isEnabled());
    EXPECT_FALSE(w.next[1]->isEnabled());
    EXPECT_FALSE(w.Warn->isVisible());
    EXPECT_EQ(cell(3, 2), app::res_txt(1700));
    // The current row is the final row and the arrow stands beside it.
    EXPECT_EQ(model::state().route_zeile, 3);
    EXPECT_TRUE(model::routen_fenster().Pfeil[0].visible);
    // Opening does not count as a change of the list.
    EXPECT_FALSE(model::state().wayp_geaendert);
    // The window is translated.
    EXPECT_EQ(w.windowTitle(), platform::to_qstring(app::res_txt(1455)));
    EXPECT_EQ(w.alle->text(), platform::to_qstring(app::res_txt(3333)));
}

TEST_F(RoutenFensterTest, EditingTheLegValuesChangesTheTotals) {
    punkte(3);
    route("R", keys(3));
    ui::Routen& w = oeffnen(0);
    EXPECT_EQ(cell(2, 9), " "); // no speed, no time
    klicken(w, 1);
    klicken(w, 2, Qt::ShiftModifier);
    EXPECT_EQ(model::state().route_mark_von, 1);
    EXPECT_EQ(model::state().route_mark_bis, 2);

    w.speed_feld->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(model::routen_fenster().speed_feld_fokus);
    QTest::keyClicks(w.speed_feld, "10");
    EXPECT_EQ(model::dollar_items(model::state().route[0].speeds)[1], "10.00");
    EXPECT_EQ(model::dollar_items(model::state().route[0].speeds)[2], "10.00");
    EXPECT_EQ(cell(1, 8), app::duration_text(360, false)); // 1 km at 10 km/h: six minutes
    EXPECT_EQ(cell(2, 9), app::duration_text(720, false));
    EXPECT_TRUE(model::state().wayp_geaendert);
    EXPECT_TRUE(legs().Selected(2) && legs().Selected(3)); // the marks stay

    w.korr_feld->setFocus();
    QApplication::processEvents();
    const std::string kurs = cell(1, 4);
    QTest::keyClicks(w.korr_feld, "5");
    EXPECT_EQ(model::dollar_items(model::state().route[0].korr)[1], "5");
    EXPECT_NE(cell(1, 4), kurs);

    w.anw->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(w.anw, "a$b");
    EXPECT_EQ(cell(2, 10), "a-b");

    // Clicking the list fills the fields from the marks.
    klicken(w, 1);
    EXPECT_EQ(w.speed_feld->text(), QStringLiteral("10.0 "));
    EXPECT_EQ(w.korr_feld->text(), QStringLiteral("+5"));
}

TEST_F(RoutenFensterTest, TypedNameIsFilteredAndStored) {
    punkte(2);
    route("old", keys(2));
    ui::Routen& w = oeffnen(0);
    app::state().gps_zeichensatz = -1; // receiver letters: upper case, no punctuation
    w.nam->setFocus();
    w.nam->selectAll();
    QTest::keyClicks(w.nam, QString::fromUtf8("\u00c4x&y b"));
    EXPECT_EQ(w.nam->text(), QStringLiteral("AEX-Y B"));
    EXPECT_EQ(model::state().route[0].name, "AEX-Y B         ");
    EXPECT_TRUE(model::state().wayp_geaendert);
    // The route menu shows the new name.
    ASSERT_FALSE(w.m_rlist.empty());
    EXPECT_TRUE(w.m_rlist[0]->text().endsWith(QStringLiteral("AEX-Y B")));
}

TEST_F(RoutenFensterTest, DuplicateNameShowsTheWarning) {
    punkte(2);
    route("same", keys(2));
    route("other", keys(2));
    app::state().gps_routen_eindeutig = true;
    ui::Routen& w = oeffnen(1);
    w.nam->setFocus();
    w.nam->selectAll();
    QTest::keyClicks(w.nam, "same");
    EXPECT_TRUE(w.Warn->isVisible());
    QTest::keyClick(w.nam, Qt::Key_X);
    EXPECT_FALSE(w.Warn->isVisible());
}

TEST_F(RoutenFensterTest, ColourOptionSetsTheRouteColour) {
    punkte(2);
    route("R", keys(2));
    ui::Routen& w = oeffnen(0);
    EXPECT_EQ(model::state().route[0].color, 2); // the default of route 0
    struct Fall {
        int option;
        QColor schrift;
    };
    for (const Fall& f : {Fall{4, Qt::white}, Fall{5, Qt::black}, Fall{2, Qt::black}, Fall{1, Qt::white}}) {
        QTest::mouseClick(w.Farbe[static_cast<size_t>(f.option)], Qt::LeftButton);
        EXPECT_EQ(model::state().route[0].color, f.option);
        EXPECT_EQ(w.Farbe_box->schrift, f.schrift) << f.option;
        EXPECT_EQ(w.Pfeil->farbe, ui::to_qcolor(static_cast<uint32_t>(app::color_rgb(static_cast<int16_t>(f.option)))));
    }
}

// The colour options stand on their own colours after a change of language as they do at a
// fresh start: the fifth (cyan) one too, which the translation gives its cyan back. Compared
// on the options' pixels, fresh and after switching to German and back.
TEST_F(RoutenFensterTest, TheColourOptionsLookAsAtAFreshStartAfterAChangeOfLanguage) {
    testsupport::ShippedTextsFolder texte;
    punkte(2);
    route("R", keys(2));
    ui::Routen& w = oeffnen(0);
    QTest::mouseClick(w.Farbe[3], Qt::LeftButton);
    auto bild = [&w](int i) { return w.Farbe_box->grab(w.Farbe[static_cast<size_t>(i)]->geometry()).toImage(); };
    std::vector<QImage> frisch;
    for (int i = 1; i <= 6; ++i) frisch.push_back(bild(i));
    // The fifth option is cyan where the indicator leaves its place free (its corner).
    EXPECT_EQ(frisch[4].pixelColor(0, 0), QColor(0, 255, 255));
    for (int16_t sprache : {1, 0}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        ui::forms_sprache(); // as the language menu does
        QApplication::processEvents();
        for (int i = 1; i <= 6; ++i) {
            const QImage jetzt = bild(i);
            ASSERT_EQ(jetzt.size(), frisch[static_cast<size_t>(i - 1)].size());
            int anders = 0;
            for (int y = 0; y < jetzt.height(); ++y)
                for (int x = 0; x < jetzt.width(); ++x)
                    if (jetzt.pixel(x, y) != frisch[static_cast<size_t>(i - 1)].pixel(x, y)) ++anders;
            EXPECT_EQ(anders, 0) << "option " << i;
        }
    }
    app::state().sprache = 0;
}

TEST_F(RoutenFensterTest, RouteMenuNewCopyAndStep) {
    punkte(2);
    route("A", keys(2), "$8.00$");
    ui::Routen& w = oeffnen(0);
    QAction* neu = eintrag_mit_tag(w, "RN");
    ASSERT_NE(neu, nullptr);
    neu->trigger();
    EXPECT_EQ(model::state().route_max, 1);
    EXPECT_EQ(model::state().route_akt, 1);
    EXPECT_EQ(platform::from_qstring(w.nam->text()), app::res_txt(1700));
    EXPECT_EQ(model::state().route[1].speeds, "8.00$");
    EXPECT_EQ(w.W_Liste2->model()->rowCount(), 1);

    QTest::mouseClick(w.next[0], Qt::LeftButton); // back to A
    EXPECT_EQ(model::state().route_akt, 0);
    EXPECT_EQ(w.nam->text(), QStringLiteral("A"));
    w.m_r_kop->trigger();
    EXPECT_EQ(model::state().route_max, 2);
    EXPECT_EQ(model::state().route_akt, 2);
    EXPECT_EQ(w.nam->text(), QStringLiteral("Route 03"));
    EXPECT_EQ(w.W_Liste2->model()->rowCount(), 3);
    EXPECT_TRUE(model::state().wayp_geaendert);
}

TEST_F(RoutenFensterTest, DeleteThroughTheChooser) {
    punkte(2);
    for (const char* n : {"R0", "R1", "R2"}) route(n, keys(2));
    ui::Routen& w = oeffnen(2);
    beim_dialog([this](QWidget* d) {
        auto* c = static_cast<ui::selrou*>(d);
        EXPECT_TRUE(c->Abbr->isVisible());
        EXPECT_TRUE(c->routen_m->item(2)->isSelected()); // the current route preselected
        QTest::mouseClick(c->routen_m->viewport(), Qt::LeftButton, Qt::ControlModifier, eintrag(c->routen_m, 0));
        QTest::mouseClick(c->OK, Qt::LeftButton);
    });
    w.m_r_loesch->trigger();
    ASSERT_EQ(model::state().route_max, 0);
    EXPECT_EQ(model::route_name(model::state().route[0]), "R1");
    EXPECT_EQ(w.nam->text(), QStringLiteral("R1"));

    // Cancel deletes nothing.
    beim_dialog([](QWidget* d) { QTest::mouseClick(static_cast<ui::selrou*>(d)->Abbr, Qt::LeftButton); });
    w.m_r_loesch->trigger();
    EXPECT_EQ(model::state().route_max, 0);
    // Closing the chooser with Escape deletes nothing either.
    beim_dialog([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
    w.m_r_loesch->trigger();
    EXPECT_EQ(model::state().route_max, 0);
}

TEST_F(RoutenFensterTest, SortAndReorderRoutes) {
    punkte(2);
    for (const char* n : {"c", "a", "b"}) route(n, keys(2));
    ui::Routen& w = oeffnen(0);
    w.m_r_sort->trigger();
    EXPECT_EQ(model::route_name(model::state().route[0]), "a");
    EXPECT_EQ(model::state().route_akt, 2); // "c" stays current
    EXPECT_EQ(w.nam->text(), QStringLiteral("c"));

    // Drag "c" (chosen) onto "a": it goes to the front.
    beim_dialog([this](QWidget* d) {
        auto* c = static_cast<ui::selrou*>(d);
        EXPECT_FALSE(c->Abbr->isVisible());
        QWidget* vp = c->routen_m->viewport();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, eintrag(c->routen_m, 2));
        ziehen_nach(vp, eintrag(c->routen_m, 1));
        ziehen_nach(vp, eintrag(c->routen_m, 0));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, eintrag(c->routen_m, 0));
        EXPECT_TRUE(c->routen_m->item(0)->isSelected());
        EXPECT_EQ(c->routen_m->count(), 4); // with the blank item at the end
        QTest::mouseClick(c->OK, Qt::LeftButton);
    });
    w.m_r_versch->trigger();
    std::vector<std::string> namen;
    for (const model::route_rec& r : model::state().route) namen.push_back(model::route_name(r));
    EXPECT_EQ(namen, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(model::state().route_akt, 0);
    EXPECT_EQ(w.nam->text(), QStringLiteral("c"));
}

TEST_F(RoutenFensterTest, DraggingABlockOfLegs) {
    punkte(6);
    route("R", keys(6), "$1$2$3$4$5$");
    ui::Routen& w = oeffnen(0);
    klicken(w, 1);
    klicken(w, 2, Qt::ShiftModifier);
    QWidget* vp = w.W_Liste2->viewport();
    boxes->answer(platform::vbOK);
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, zeile(w, 1));
    EXPECT_EQ(model::routen_fenster().route_zieh_zeile, 1);
    ziehen_nach(vp, zeile(w, 3));
    EXPECT_EQ(vp->cursor().shape(), Qt::BitmapCursor); // the drag pointer over an unmarked row
    ziehen_nach(vp, zeile(w, 4));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, zeile(w, 4));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3337, "02", "03", 4));
    EXPECT_EQ(model::state().route[0].keys, "P0$P3$P1$P2$P4$P5$");
    EXPECT_EQ(model::state().route[0].speeds, "$3$1$2$4$5$");
    EXPECT_EQ(model::state().route_zeile, 3);
    EXPECT_EQ(model::routen_fenster().route_zieh_zeile, -1);
    for (long r = 0; r < legs().Count(); ++r) EXPECT_EQ(legs().Selected(r + 1), r == 2 || r == 3) << r;
    EXPECT_EQ(model::state().route_mark_von, 2);
    EXPECT_EQ(model::state().route_mark_bis, 3);
    EXPECT_TRUE(model::state().wayp_geaendert);

    // Cancelled: nothing moves.
    boxes->answer(platform::vbCancel);
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, zeile(w, 2));
    ziehen_nach(vp, zeile(w, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, zeile(w, 0));
    EXPECT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(model::state().route[0].keys, "P0$P3$P1$P2$P4$P5$");
}

TEST_F(RoutenFensterTest, MarksInTwoBlocksCannotBeDropped) {
    punkte(6);
    route("R", keys(6));
    ui::Routen& w = oeffnen(0);
    klicken(w, 1);
    klicken(w, 2, Qt::ControlModifier);
    klicken(w, 5, Qt::ControlModifier);
    EXPECT_EQ(model::state().route_mark_von, -2);
    QWidget* vp = w.W_Liste2->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, zeile(w, 1));
    ziehen_nach(vp, zeile(w, 3));
    EXPECT_EQ(vp->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, zeile(w, 3));
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(model::state().route[0].keys, keys(6));
}

TEST_F(RoutenFensterTest, RightButtonOnARowPopsUpTheEditMenuWithoutADrag) {
    punkte(3);
    route("R", keys(3));
    ui::Routen& w = oeffnen(0);
    w.m_route->popup(QPoint(0, 0)); // opened from the menu bar: the hint shows
    EXPECT_TRUE(w.hint_right->isVisible());
    w.m_route->hide();
    QTest::mousePress(w.W_Liste2->viewport(), Qt::RightButton, Qt::NoModifier, zeile(w, 1));
    EXPECT_EQ(model::routen_fenster().route_zieh_zeile, -1);
    EXPECT_TRUE(w.rechts_benutzt);
    EXPECT_TRUE(w.m_edit->isVisible());
    w.m_edit->hide();
    EXPECT_FALSE(w.hint_right->isVisible());

    // Right button on the route frame pops up the route menu.
    QTest::mousePress(w.Rahmen1, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(w.m_route->isVisible());
    w.m_route->hide();
}

TEST_F(RoutenFensterTest, CtrlAMarksEveryRow) {
    punkte(3);
    route("R", keys(3));
    ui::Routen& w = oeffnen(0);
    w.W_Liste2->setFocus();
    QTest::keyClick(w.W_Liste2, Qt::Key_A, Qt::ControlModifier);
    for (long p = 1; p <= legs().Count(); ++p) EXPECT_TRUE(legs().Selected(p));
    EXPECT_EQ(model::state().route_mark_von, 0);
    EXPECT_EQ(model::state().route_mark_bis, 2);
    EXPECT_TRUE(model::routen_fenster().m_w_entf);
}

TEST_F(RoutenFensterTest, ClosingHidesAndReopeningKeepsTheWindow) {
    punkte(2);
    route("A", "P0$P1$");
    route("B", "P0$");
    ui::Routen& w = oeffnen(0);
    w.W_Liste2->horizontalHeader()->resizeSection(2, 60); // the user widens column 3
    const float breite = legs().header(3).width;
    EXPECT_FLOAT_EQ(breite, 900);
    EXPECT_FLOAT_EQ(app::state().w_liste2_widths[2], 900);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(model::state().routen_offen);
    ui::Routen& w2 = oeffnen(1);
    EXPECT_EQ(&w2, &w);
    EXPECT_EQ(w.nam->text(), QStringLiteral("B"));
    EXPECT_FLOAT_EQ(legs().header(3).width, breite);
}

TEST_F(RoutenFensterTest, SmallerThanTheDesignSpringsBack) {
    punkte(2);
    route("A", keys(2));
    ui::Routen& w = oeffnen(0);
    const QSize design = w.innen->size();
    w.resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(w.innen->width(), design.width());
    EXPECT_GE(w.innen->height(), design.height());
    // Growing moves the close button and the lower controls and widens the list.
    const int liste = w.W_Liste2->width();
    const int unten = w.Rahmen3->y();
    w.resize(w.width() + 150, w.height() + 90);
    QApplication::processEvents();
    EXPECT_EQ(w.W_Liste2->width(), liste + 150);
    EXPECT_EQ(w.Rahmen3->y(), unten + 90);
    EXPECT_EQ(w.Quick->x(), w.schliess->x());
}

class RoutenPlatz : public RoutenFensterTest {};

TEST_F(RoutenPlatz, SettingsKeysAtLoad) {
    struct Fall {
        const char* pos_rou;
        const char* col_rou;
        int links, oben;       // expected place in twips, -1 the design place
        float spalte1, spalte2;// expected widths
    };
    const Fall faelle[] = {
        {"", "", -1, -1, 529, 1305},
        {"100 200", "500.0 700.0 ", 100, 200, 500, 700},
        // The number column alone shows no leg: the design widths.
        {"100 200", "500.0 ", 100, 200, 529, 1305},
        {"-300 -50 6735 6720", "100.0 200.0", 0, 0, 330, 200},
    };
    for (const Fall& f : faelle) {
        loeschen();
        model::reset_state();
        ui::install_edit_windows();
        app::ini_write("Main", "pos_rou", std::string(f.pos_rou));
        app::ini_write("Standard", "col_rou", std::string(f.col_rou));
        punkte(2);
        route("A", keys(2));
        ui::Routen& w = oeffnen(0);
        if (f.links >= 0) {
            EXPECT_NEAR(ui::twips_from_px(&w, w.x()), f.links, 15) << f.pos_rou;
            EXPECT_NEAR(ui::twips_from_px(&w, w.y()), f.oben, 15) << f.pos_rou;
        }
        EXPECT_FLOAT_EQ(legs().header(1).width, f.spalte1) << f.col_rou;
        EXPECT_FLOAT_EQ(legs().header(2).width, f.spalte2) << f.col_rou;
        EXPECT_EQ(app::state().w_liste2_widths.size(), 10u);
    }
}

TEST_F(RoutenPlatz, APlaceSavedHalfOffTheScreenComesBackWhole) {
    const QRect a = testsupport::verfuegbar();
    const QSize groesse(a.width() * 5 / 8, a.height() * 5 / 8); // above the window's least size
    for (const testsupport::PlatzFall& f : testsupport::halb_daneben(groesse)) {
        loeschen();
        model::reset_state();
        ui::install_edit_windows();
        app::ini_write("Main", "pos_rou",
                       testsupport::twips(f.ecke.x()) + " " + testsupport::twips(f.ecke.y()) + " " +
                           testsupport::twips(groesse.height()) + " " + testsupport::twips(groesse.width()));
        punkte(2);
        route("A", keys(2));
        ui::Routen& w = oeffnen(0);
        QApplication::processEvents();
        EXPECT_EQ(w.size(), groesse);
        testsupport::ist_ganz_zu_sehen(w, f);
    }
}

// A size saved on a larger screen (or damaged) comes back cut to the available area, the
// frame counted, never below the design size; the key keeps its form.
TEST_F(RoutenPlatz, ASavedSizeLargerThanTheScreenComesBackCutToIt) {
    const QRect a = testsupport::verfuegbar();
    const std::string gross = testsupport::twips(a.height() + 200) + " " + testsupport::twips(a.width() + 227);
    const char* const faelle[] = {"0 0 999999999 999999999", "-300 -50 999999999 999999999"};
    std::vector<std::string> werte(std::begin(faelle), std::end(faelle));
    werte.push_back(testsupport::twips(a.width() / 2) + " " + testsupport::twips(a.height() / 2) + " " + gross);
    for (const std::string& pos : werte) {
        SCOPED_TRACE(pos);
        loeschen();
        model::reset_state();
        ui::install_edit_windows();
        app::ini_write("Main", "pos_rou", pos);
        punkte(2);
        route("A", keys(2));
        // Cut before it shows: no window of the saved size is ever made.
        ui::Routen& w = ui::Routen::instanz();
        ASSERT_LE(w.width(), a.width());
        ASSERT_LE(w.height(), a.height());
        oeffnen(0);
        QApplication::processEvents();
        const QRect r = w.frameGeometry();
        EXPECT_TRUE(a.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_EQ(r.topLeft(), a.topLeft());
        EXPECT_EQ(r.bottomRight(), a.bottomRight());
        EXPECT_GE(w.innen->width(), ui::px_from_twips(&w, 6720));
        EXPECT_GE(w.innen->height(), ui::px_from_twips(&w, 6735));
        ui::form1_nachbarn().routen_layout_schreiben();
        EXPECT_EQ(app::ini_read("Main", "pos_rou"), "0.0 0.0 " + testsupport::twips(w.height()) + " " +
                                                        testsupport::twips(w.width()));
    }
}

// A number of pos_rou or col_rou that is a word or too large for a window counts as absent:
// the window opens as with that number missing (its place beside the main window, its design
// height or width, the column's design width), the good numbers beside it stand, and nothing
// is asked.
TEST_F(RoutenPlatz, ANumberThatIsNoneOrTooLargeCountsAsAbsent) {
    const QRect a = testsupport::verfuegbar();
    QWidget haupt;
    haupt.setObjectName("Form1");
    // Small and at the left, so that the routes window fits beside it at both sizes below.
    haupt.setGeometry(a.left() + 10, a.top() + 30, 200, 150);
    haupt.show();
    QApplication::processEvents();
    const auto laden = [this](const std::string& pos, const std::string& col) -> ui::Routen& {
        loeschen();
        model::reset_state();
        ui::install_edit_windows();
        app::ini_write("Main", "pos_rou", pos.empty() ? std::nullopt : std::optional<std::string>(pos));
        app::ini_write("Standard", "col_rou", col.empty() ? std::nullopt : std::optional<std::string>(col));
        punkte(2);
        route("A", keys(2));
        ui::Routen& w = oeffnen(0);
        QApplication::processEvents();
        return w;
    };
    // As with both keys missing.
    ui::Routen& erst = laden("", "");
    const QPoint beiseite = erst.pos();
    const QSize design = erst.size();
    std::vector<float> breiten;
    for (int k = 1; k <= legs().column_count(); ++k) breiten.push_back(legs().header(k).width);
    ASSERT_EQ(beiseite, QPoint(haupt.frameGeometry().right() + 1, haupt.y()));

    const QPoint ort(a.left() + 100, a.top() + 60);
    const QSize gross = design + QSize(40, 30);
    const std::string x = testsupport::twips(ort.x()), y = testsupport::twips(ort.y());
    const std::string h = testsupport::twips(gross.height()), b = testsupport::twips(gross.width());
    for (const std::string schlecht : {"abc", "99999999999999999999"}) {
        struct Fall {
            std::string pos;
            QPoint ort;
            QSize groesse;
        };
        const Fall faelle[] = {
            {schlecht + " " + y + " " + h + " " + b, beiseite, gross},
            {x + " " + schlecht + " " + h + " " + b, beiseite, gross},
            {x + " " + y + " " + schlecht + " " + b, ort, QSize(gross.width(), design.height())},
            {x + " " + y + " " + h + " " + schlecht, ort, QSize(design.width(), gross.height())},
            {schlecht + " " + schlecht + " " + schlecht + " " + schlecht, beiseite, design},
        };
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.pos);
            ui::Routen& w = laden(f.pos, "");
            EXPECT_EQ(w.pos(), f.ort);
            EXPECT_EQ(w.size(), f.groesse);
        }
        // One width bad among good ones: that column its design width, the others theirs.
        const std::string col = "500.0 " + schlecht + " 700.0 ";
        SCOPED_TRACE(col);
        laden("", col);
        EXPECT_FLOAT_EQ(legs().header(1).width, 500);
        EXPECT_FLOAT_EQ(legs().header(2).width, breiten[1]);
        EXPECT_FLOAT_EQ(legs().header(3).width, 700);
        // Every width bad: the design widths.
        std::string alle;
        for (size_t k = 0; k < breiten.size(); ++k) alle += schlecht + " ";
        laden("", alle);
        for (int k = 1; k <= legs().column_count(); ++k)
            EXPECT_FLOAT_EQ(legs().header(k).width, breiten[static_cast<size_t>(k - 1)]) << k;
    }
    loeschen();
}

// A width below 0 or wider than any window counts as absent (the column's design width), as
// the main list's do; a row that would leave no column to be seen gives the design widths, and
// what the window shows is written back at the end. One width of 0 still hides its column.
TEST_F(RoutenPlatz, AWidthNoColumnCanHaveIsTheDesignWidth) {
    const auto laden = [this](const std::string& col) -> ui::Routen& {
        loeschen();
        model::reset_state();
        ui::install_edit_windows();
        app::ini_write("Standard", "col_rou", col);
        punkte(3);
        route("A", keys(3));
        ui::Routen& w = oeffnen(0);
        QApplication::processEvents();
        return w;
    };
    const std::vector<float>& design = model::w_liste2_design_breiten();
    const auto zehn = [](const std::string& w) {
        std::string s;
        for (int i = 0; i < 10; ++i) s += w + " ";
        return s;
    };
    for (const std::string& col : {zehn("-999999999"), zehn("999999999"), zehn("0.0"), zehn("0"), std::string("0.0 0.0"),
                                   zehn("-1"), std::string(400, '9') + " 0 0"}) {
        SCOPED_TRACE(col.substr(0, 40));
        ui::Routen& w = laden(col);
        int sichtbar = 0;
        for (int k = 1; k <= legs().column_count(); ++k) {
            EXPECT_FLOAT_EQ(legs().header(k).width, design[static_cast<size_t>(k - 1)]) << k;
            EXPECT_FALSE(w.W_Liste2->isColumnHidden(k - 1)) << k;
            EXPECT_EQ(w.W_Liste2->columnWidth(k - 1), ui::px_from_twips(w.W_Liste2, design[static_cast<size_t>(k - 1)]))
                << k;
            if (!w.W_Liste2->isColumnHidden(k - 1)) ++sichtbar;
        }
        EXPECT_EQ(sichtbar, 10);
        ui::form1_nachbarn().routen_layout_schreiben();
        EXPECT_EQ(app::ini_read("Standard", "col_rou"), "529.0 1305.0 882.0 794.0 970.0 997.0 970.0 1182.0 1182.0 882.0");
    }
    // Good widths beside bad ones stand, a 0 hides its column, and the first column keeps at
    // least 330.
    ui::Routen& w = laden("100.0 0.0 -5 60000.0 999999999 ");
    EXPECT_FLOAT_EQ(legs().header(1).width, 330);
    EXPECT_TRUE(w.W_Liste2->isColumnHidden(1));
    EXPECT_FLOAT_EQ(legs().header(3).width, design[2]);
    EXPECT_FLOAT_EQ(legs().header(4).width, 60000);
    EXPECT_FLOAT_EQ(legs().header(5).width, design[4]);
    EXPECT_FLOAT_EQ(legs().header(6).width, 0) << "the value ended before it";
    loeschen();
}

TEST_F(RoutenPlatz, WrittenAtProgramEnd) {
    punkte(2);
    route("A", keys(2));
    ui::Routen& w = oeffnen(0);
    w.move(ui::px_from_twips(&w, 1500), ui::px_from_twips(&w, 750));
    legs().set_header_width(1, 600);
    ui::form1_nachbarn().routen_layout_schreiben();
    const std::string pos = app::ini_read("Main", "pos_rou");
    EXPECT_EQ(pos.substr(0, 13), "1500.0 750.0 ");
    const std::string col = app::ini_read("Standard", "col_rou");
    EXPECT_EQ(col.substr(0, 13), "600.0 1305.0 ");
}

} // namespace

namespace {

using routentest::RoutenFensterTest;

class RoutenZweige : public RoutenFensterTest {
protected:
    void SetUp() override {
        RoutenFensterTest::SetUp();
        alt_ = platform::set_clipboard(std::make_unique<platform::MemoryClipboard>());
    }
    void TearDown() override {
        platform::set_clipboard(std::move(alt_));
        RoutenFensterTest::TearDown();
    }
    std::unique_ptr<platform::Clipboard> alt_;
};

TEST_F(RoutenZweige, KeysAndMenuRunTheLegCommands) {
    punkte(4);
    route("R", keys(4), "$1$2$3$");
    route("S", "P3$");
    ui::Routen& w = oeffnen(0);
    klicken(w, 1);
    klicken(w, 2, Qt::ShiftModifier);
    EXPECT_TRUE(w.m_w_kop->isEnabled());
    EXPECT_FALSE(w.m_w_open->isEnabled()); // two rows marked

    // Ctrl+C copies the marked legs with their values.
    w.W_Liste2->setFocus();
    QTest::keyClick(w.W_Liste2, Qt::Key_C, Qt::ControlModifier);
    const std::string text = platform::clipboard().text();
    EXPECT_NE(text.find("\r\n\r\n1$2$\r\n"), std::string::npos);
    w.m_edit_Click();
    EXPECT_TRUE(w.m_w_einf->isEnabled());
    EXPECT_TRUE(w.m_w_test->isEnabled());

    // Delete removes them after the question.
    boxes->answer(platform::vbOK);
    QTest::keyClick(w.W_Liste2, Qt::Key_Delete);
    EXPECT_EQ(model::state().route[0].keys, "P0$P3$");
    EXPECT_EQ(model::state().route[0].speeds, "$3$");

    // Pasting into the other route in front of its only point brings them back with their
    // speeds.
    QTest::mouseClick(w.next[1], Qt::LeftButton);
    ASSERT_EQ(model::state().route_akt, 1);
    klicken(w, 0);
    w.m_w_einf->trigger();
    EXPECT_EQ(model::state().route[1].keys, "P1$P2$P3$");
    EXPECT_EQ(model::state().route[1].speeds, "1$2$$");

    // A copy from the main list carries no values and disables nothing.
    platform::clipboard().set_text("no text of ours");
    w.m_edit_Click();
    EXPECT_FALSE(w.m_w_einf->isEnabled());
    EXPECT_FALSE(w.m_w_test->isEnabled());
}

TEST_F(RoutenZweige, OpeningALegWithoutEditorSaysNotAvailable) {
    punkte(2);
    route("R", keys(2));
    ui::Routen& w = oeffnen(0);
    klicken(w, 1);
    bool geoeffnet = false;
    ui::wp_editor_oeffnen() = [&] { geoeffnet = true; };
    QTest::mouseDClick(w.W_Liste2->viewport(), Qt::LeftButton, Qt::NoModifier, zeile(w, 1));
    EXPECT_TRUE(geoeffnet);
    EXPECT_EQ(model::state().wayp_akt, 1);
    ui::wp_editor_oeffnen() = nullptr;
    boxes->answer(platform::vbOK);
    w.m_w_open->trigger();
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(2354));
}

TEST_F(RoutenZweige, RouteBecomesATrack) {
    punkte(3);
    route("R", keys(3), "$36$36$");
    ui::Routen& w = oeffnen(0);
    w.m_w_track->trigger();
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(draw::state().trackp[2].time, 86400 + 200);
}

} // namespace
