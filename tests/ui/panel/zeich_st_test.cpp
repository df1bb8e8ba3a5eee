// The drawing control panel: its window at load, the keys it hands on, the mouse and the
// print hint, drops, closing, the window-to-front choice and help, the Edit Track panel and
// the sheet bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QUrl>
#include <QtTest/QTest>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/profile_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "geo/pos_fixture.h"
#include "model/route_standins.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "support/comma_locale.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/base/hilfe.h"
#include "ui/base/twips.h"
#include "ui/base/translation.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_cal.h"
#include "ui/panel/zeich_st_platz.h"
#include "support/eigene_schirme.h"
#include "support/platz_faelle.h"
#include "ui/main/form1_files.h"

namespace {

std::string q(const QString& s) { return platform::from_qstring(s); }

class ZeichStTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        model::reset_state();
        model::reset_save_state();
        model::reset_route_standins();
        draw::reset_state();
        print::reset_state();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        app::state().ini_datei = dir_.file("pelmoro.ini");
        app::state().profil = "Standard";
        // The point report writes the position on the main window's datum.
        geo::reset_state();
        geo::state().datum_tab = {postest::datum("WGS 84", 0, 0, 0, 0, 0)};
        geo::state().datum_liste = {"WGS 84"};
        geo::state().datum_wgs84 = 0;
        geo::state().datum = 0;
        geo::state().posform = 0;
        boxes_->on_unexpected = nullptr;
    }
    void TearDown() override {
        scope_.reset();
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        draw::track_nachbarn() = draw::TrackNachbarn{};
        print::reset_state();
        draw::reset_state();
        model::reset_route_standins();
        model::reset_save_state();
        model::reset_state();
        app::reset_jobs();
        app::reset_state();
    }
    ui::zeich_st& panel() {
        if (!scope_) scope_ = std::make_unique<ui::ZeichStScope>();
        return scope_->window();
    }
    int panel_auf_schirmen();
    // n points of one track, the current point i.
    void punkte(int n) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            d.trackp[i].lat = 100 * i;
            d.trackp[i].lon = 50 * i;
            d.trackp[i].time = 1000 + 10 * i;
        }
        d.trackp[0].trk_start = 1;
        d.trackp[0].seg_start = -1;
        d.trackp_max = n - 1;
    }
    std::vector<std::string> meldungen() {
        std::vector<std::string> v;
        for (const auto& a : boxes_->asked) v.push_back(a.text);
        return v;
    }
    static void fokus(QWidget* w, bool rein) {
        QFocusEvent e(rein ? QEvent::FocusIn : QEvent::FocusOut);
        QApplication::sendEvent(w, &e);
    }

    testsupport::ScriptedBoxesScope boxes_;
    testsupport::TempDir dir_;
    std::unique_ptr<ui::ZeichStScope> scope_;
};

// --- The window at load ---

TEST_F(ZeichStTest, LoadFillsTheListsAndHidesTheModePanels) {
    ui::zeich_st& w = panel();
    EXPECT_EQ(w.objectName(), QStringLiteral("zeich_st"));
    EXPECT_EQ(q(w.windowTitle()), app::res_txt(5540));
    EXPECT_TRUE(app::state().zeich_st_geladen);
    ASSERT_EQ(w.play_speed->count(), 20);
    EXPECT_EQ(q(w.play_speed->itemText(0)), "5 s / " + app::res_txt(6300));
    EXPECT_EQ(q(w.play_speed->itemText(9)), app::res_txt(6310));
    EXPECT_EQ(q(w.play_speed->itemText(19)), "1000 x " + app::res_txt(6320));
    EXPECT_EQ(w.play_speed->currentIndex(), -1);
    ASSERT_EQ(w.rec_interv->count(), 11);
    EXPECT_EQ(q(w.rec_interv->itemText(0)), app::res_txt(6330));
    EXPECT_EQ(q(w.rec_interv->itemText(10)), "1 h");
    EXPECT_EQ(w.rec_interv->currentIndex(), -1);
    for (QWidget* h : std::initializer_list<QWidget*>{w.zeich_pu, w.zeich_pos, w.OSM_Web_rahmen, w.zeich_cal, w.TrimT,
                                                     w.track_titel, w.OK[2], w.OK_alle, w.OK_leer, w.print_whynot,
                                                     w.blatt_x, w.blatt_y, w.rahmen_k, w.Rahmen_t})
        EXPECT_TRUE(h->isHidden()) << q(h->objectName());
    EXPECT_FALSE(w.OK[1]->isEnabled());
    for (QWidget* s : std::initializer_list<QWidget*>{w.filnam, w.Rahmen1, w.Rahmen4, w.schliess, w.OK[0]})
        EXPECT_FALSE(s->isHidden()) << q(s->objectName());
    // Panels over the selection frame, the calibration and trim panels over the file name.
    EXPECT_EQ(w.zeich_pu->pos(), w.Rahmen1->pos());
    EXPECT_EQ(w.zeich_pos->pos(), w.Rahmen1->pos());
    EXPECT_EQ(w.OSM_Web_rahmen->pos(), w.Rahmen1->pos());
    EXPECT_EQ(w.zeich_cal->pos(), w.filnam->pos());
    EXPECT_EQ(w.TrimT->pos(), w.filnam->pos());
    EXPECT_EQ(q(w.OK[1]->text()), app::res_txt(380));
}

// ---- every caption whole, in each language ----

// Whether a control shows its caption whole: a box or button within its width, a label's text
// in its width (a word-wrapped one: its lines in its height), a list's entry beside its arrow.
bool ganz(const QWidget* w, const QString& text = {}) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->width() >= b->sizeHint().width();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap()) return l->heightForWidth(l->width()) <= l->height();
        return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.currentText = text;
        const QRect feld = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        return c->fontMetrics().horizontalAdvance(text) + 4 <= feld.width(); // the field's own margins
    }
    return true;
}

// The room inside a frame's line.
QRect innen(const QGroupBox* g) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxContents;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, g);
}

// The place of a frame's caption.
QRect titel_platz(const QGroupBox* g) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

// Captions of the panel that were cut or covered at its width: the evaluation's two choices,
// the live panel's interval caption under the frame's caption, the calibration check texts
// and the waypoint boxes' "typed by hand" entry; the diagram options covered the row with
// "Diagram", and the diagram and map options ran under the "Edit Track" button, whose German
// caption was cut.
TEST_F(ZeichStTest, EveryCaptionShowsWholeInEachLanguage) {
    testsupport::ShippedTextsFolder texte;
    for (int16_t sprache : {1, 0, 1}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        ui::forms_sprache(); // as the language menu does
        ui::zeich_st& w = panel();
        auto pruefen = [](const QWidget* c, const QString& text = {}) {
            EXPECT_TRUE(ganz(c, text)) << q(c->objectName()) << ": " << q(text.isEmpty() ? c->property("text").toString() : text);
        };
        for (QRadioButton* r : w.ausw_sel) pruefen(r);
        pruefen(w.Edit_t);
        EXPECT_FALSE(w.ausw_sel[0]->geometry().intersects(w.ausw_sel[1]->geometry()));
        EXPECT_LE(w.ausw_sel[1]->geometry().right(), w.zeich_pu->width());

        pruefen(w.rec_label);
        EXPECT_FALSE(titel_platz(w.zeich_pos).intersects(w.rec_label->geometry()));

        // No option frame covers the row of "Grid", "Diagram" and "Map", which stays inside
        // the selection frame, and no frame's control lies under "Edit Track".
        for (QCheckBox* b : {w.zeigen_g, w.zeigen_diag, w.zeigen_k}) {
            for (QGroupBox* g : {w.Rahmen_diag, w.rahmen_k, w.Rahmen_w, w.Rahmen_r, w.Rahmen_t})
                EXPECT_FALSE(g->geometry().intersects(b->geometry())) << q(g->objectName()) << " " << q(b->objectName());
            EXPECT_TRUE(w.Rahmen1->rect().contains(b->geometry())) << q(b->objectName());
        }
        for (QGroupBox* g : {w.Rahmen_diag, w.rahmen_k, w.Rahmen_w, w.Rahmen_r, w.Rahmen_t})
            for (QWidget* k : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                EXPECT_FALSE(QRect(g->mapTo(w.Rahmen1, k->pos()), k->size()).intersects(w.Edit_t->geometry()))
                    << q(k->objectName());

        ui::ZeichStCal& c = *w.cal_;
        const QString gedreht = platform::to_qstring(app::res_txt(4710) + " 12.5" + app::res_txt(4720));
        const QString je = platform::to_qstring(app::res_txt(4740, "12.34", "km"));
        const QString massstab = platform::to_qstring(app::res_txt(4750, "1 : 125 000"));
        const std::pair<QLabel*, QString> tips[] = {
            {c.Tip[1], platform::to_qstring(app::res_txt(3541))}, {c.Tip[1], gedreht},
            {c.Tip[2], platform::to_qstring(app::res_txt(3542))}, {c.Tip[2], je},
            {c.Tip[3], massstab},                                 {c.Tip[3], platform::to_qstring(app::res_txt(4760))},
        };
        for (const auto& [tip, text] : tips) {
            tip->setText(text);
            pruefen(tip, text);
        }
        for (QComboBox* b : c.wayp) pruefen(b, platform::to_qstring(app::res_txt(6370)));
    }
    app::state().sprache = 0;
}

// "Edit Track" does not cross the top edge of the option frames beneath it (the waypoint
// and the diagram options), and the print sheets' bars and numbers, shown after a drawing at
// a fixed scale, lie over none of the scale options (no bar under the "Zoom scale" row, no
// sheet number beside the scale field): each inside the frame, in each language.
TEST_F(ZeichStTest, EditTrackAndTheSheetBarsLieOverNoOption) {
    testsupport::ShippedTextsFolder texte;
    for (int16_t sprache : {0, 1, 0}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        ui::forms_sprache(); // as the language menu does
        ui::zeich_st& w = panel();
        const QRect knopf = w.Edit_t->geometry();
        for (QGroupBox* g : {w.Rahmen_diag, w.rahmen_k, w.Rahmen_w, w.Rahmen_r, w.Rahmen_t}) {
            const QRect r = g->geometry();
            if (knopf.right() < r.left() || knopf.left() > r.right()) continue;
            EXPECT_FALSE(knopf.top() <= r.top() && knopf.bottom() >= r.top())
                << q(g->objectName()) << " top " << r.top() << ", button " << knopf.top() << ".." << knopf.bottom();
        }
        QWidget* blatt[] = {w.blatt_x, w.blatt_y, w.blatt_x_num, w.blatt_y_num};
        for (QWidget* b : blatt) b->show();
        const QRect innen = w.Rahmen4->contentsRect();
        for (QWidget* b : blatt) {
            SCOPED_TRACE(q(b->objectName()));
            EXPECT_TRUE(innen.contains(b->geometry()));
            for (QWidget* k : w.Rahmen4->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (std::find(std::begin(blatt), std::end(blatt), k) != std::end(blatt)) continue;
                EXPECT_FALSE(k->geometry().intersects(b->geometry())) << q(k->objectName());
            }
        }
        for (QWidget* b : blatt) b->hide();
    }
    app::state().sprache = 0;
}

// The line the option frames draw along their top, as the panel shows it, runs above the
// "Edit Track" button, not across it: on the pixels of the drawn panel, for each option frame
// shown with the button, in each language.
TEST_F(ZeichStTest, TheOptionFramesTopLineRunsAboveEditTrack) {
    testsupport::ShippedTextsFolder texte;
    for (int16_t sprache : {0, 1, 0}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        ui::forms_sprache();
        ui::zeich_st& w = panel();
        w.show();
        w.Edit_t->show();
        for (QGroupBox* g : {w.Rahmen_diag, w.rahmen_k, w.Rahmen_w, w.Rahmen_r, w.Rahmen_t}) {
            SCOPED_TRACE(q(g->objectName()));
            for (QGroupBox* h : {w.Rahmen_diag, w.rahmen_k, w.Rahmen_w, w.Rahmen_r, w.Rahmen_t}) h->setVisible(h == g);
            const QImage bild = w.Rahmen1->grab().toImage();
            const QRect knopf = w.Edit_t->geometry();
            const QRect r = g->geometry();
            ASSERT_LT(r.left() + 10, knopf.left());
            // The frame's line: the first row from its top whose colour differs from the
            // frame's background, in a column left of the button that no control covers.
            const int x = r.left() + 6;
            const QRgb grund = bild.pixel(x, r.top());
            int linie = -1;
            for (int y = r.top(); y < r.top() + 20 && linie < 0; ++y)
                if (bild.pixel(x, y) != grund) linie = y;
            ASSERT_GE(linie, 0);
            EXPECT_TRUE(linie < knopf.top() || linie > knopf.bottom())
                << "line at " << linie << ", button " << knopf.top() << ".." << knopf.bottom();
        }
        for (QGroupBox* h : {w.Rahmen_diag, w.rahmen_k, w.Rahmen_w, w.Rahmen_r, w.Rahmen_t}) h->hide();
    }
    app::state().sprache = 0;
}

// "Evaluate track range" and "Extent defined by" end inside their frames' lines, in each
// language and after a change of language both ways.
TEST_F(ZeichStTest, TheRangeChoiceAndTheExtentCaptionEndInsideTheirFrames) {
    testsupport::ShippedTextsFolder texte;
    for (int16_t sprache : {0, 1, 0}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        ui::forms_sprache(); // as the language menu does
        ui::zeich_st& w = panel();
        QRadioButton* bereich = w.ausw_sel[1];
        EXPECT_EQ(q(bereich->text()), app::res_txt(9556));
        EXPECT_TRUE(ganz(bereich));
        EXPECT_LE(bereich->x() + bereich->sizeHint().width(), innen(w.zeich_pu).right() + 1);
        auto* definiert = w.findChild<QLabel*>("Bertext");
        ASSERT_TRUE(definiert);
        EXPECT_EQ(q(definiert->text()), app::res_txt(9670));
        EXPECT_TRUE(ganz(definiert));
        EXPECT_LE(definiert->x() + definiert->fontMetrics().horizontalAdvance(definiert->text()),
                  innen(w.Rahmen4).right() + 1);
    }
    app::state().sprache = 0;
}

// The file label says what was read, saved or discarded last, in the language of the moment.
TEST_F(ZeichStTest, ALanguageChangeWritesTheFileLabelAnew) {
    testsupport::ShippedTextsFolder texte;
    ui::zeich_st& w = panel();
    w.zeigen();
    struct Fall {
        const char* was;
        std::function<void()> setzen;
        const char* englisch;
        const char* deutsch;
    };
    const Fall faelle[] = {
        {"a file read", [] { model::zeich_st_filnam_setzen(1820, "hike.gpx"); }, "File: hike.gpx", "Datei: hike.gpx"},
        {"the tracks discarded", [] { draw::tracks_verwerfen(); }, "track", "Track"},
        {"a hand-drawn track", [] { model::zeich_st_filnam_setzen(0, "Man"); }, "Man", "Man"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.setzen();
        w.titel_zeigen();
        for (int16_t sprache : {1, 0}) {
            app::state().sprache = sprache;
            ui::forms_sprache();
            EXPECT_EQ(q(w.filnam->text()), sprache == 1 ? f.deutsch : f.englisch) << sprache;
        }
    }
}

// A change of language changes no option of the drawing: printing and the web map stay as
// the last drawing left them, with the colour mode and the interval marks chosen (their lists
// are written anew and chosen again). A choice of another entry still withdraws printing.
TEST_F(ZeichStTest, ALanguageChangeKeepsPrintingAsTheDrawingLeftIt) {
    testsupport::ShippedTextsFolder texte;
    ui::zeich_st& w = panel();
    w.zeigen();
    auto* farbe = w.findChild<QComboBox*>("Lfarbe_sel");
    auto* intervall = w.findChild<QComboBox*>("tr_interv");
    auto* marke = w.findChild<QComboBox*>("tr_interv_z");
    ASSERT_TRUE(farbe && intervall && marke);
    farbe->setCurrentIndex(2);
    intervall->setCurrentIndex(3);
    marke->setCurrentIndex(1);
    // A drawing was made: printing and the web map are offered.
    app::DrawSettings& z = app::state().zeich_einst;
    z.zeich_status = 1;
    auto gezeichnet = [&] {
        model::save_state().zeich_st_OK1_enabled = true;
        z.zeich_st.OSM_Web_do_enabled = true;
        w.auffrischen();
        ASSERT_TRUE(w.OK[1]->isEnabled());
        ASSERT_TRUE(w.OSM_Web_do->isEnabled());
    };
    gezeichnet();
    for (int16_t sprache : {1, 0}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        ui::forms_sprache();
        EXPECT_TRUE(w.OK[1]->isEnabled());
        EXPECT_TRUE(model::save_state().zeich_st_OK1_enabled);
        EXPECT_TRUE(w.OSM_Web_do->isEnabled());
        EXPECT_EQ(farbe->currentIndex(), 2);
        EXPECT_EQ(intervall->currentIndex(), 3);
        EXPECT_EQ(marke->currentIndex(), 1);
        EXPECT_EQ(q(marke->itemText(0)), app::res_txt(5630));
    }
    for (QComboBox* liste : {farbe, intervall, marke}) {
        SCOPED_TRACE(q(liste->objectName()));
        gezeichnet();
        liste->setCurrentIndex(liste->currentIndex() == 0 ? 1 : 0);
        EXPECT_FALSE(w.OK[1]->isEnabled());
        EXPECT_FALSE(model::save_state().zeich_st_OK1_enabled);
        EXPECT_FALSE(w.OSM_Web_do->isEnabled());
    }
}

// The settings of a profile read while the drawing is open are not drawn yet: printing and
// the web map wait for the next drawing, whichever of the panel's lists the profile changes.
TEST_F(ZeichStTest, AProfileReadWhileTheDrawingIsOpenWithdrawsPrinting) {
    ui::zeich_st& w = panel();
    w.zeigen();
    app::AppState& a = app::state();
    a.zeich_offen = true;
    a.zeich_einst.zeich_status = 1;
    a.forms_sprache = [] { ui::forms_sprache(); };
    dir_.write("pelmoro.ini", "[Main]\r\nPr_act=Standard\r\nPr_0=Standard\r\n[Standard]\r\nscale= 25000\r\n");
    model::save_state().zeich_st_OK1_enabled = true;
    a.zeich_einst.zeich_st.OSM_Web_do_enabled = true;
    w.auffrischen();
    ASSERT_TRUE(w.OK[1]->isEnabled());
    app::flags__read();
    EXPECT_FALSE(w.OK[1]->isEnabled());
    EXPECT_FALSE(model::save_state().zeich_st_OK1_enabled);
    EXPECT_FALSE(w.OSM_Web_do->isEnabled());
    a.forms_sprache = nullptr;
}

TEST_F(ZeichStTest, RouteColourMarksStandInTheMiddleOfEachFifthOfTheList) {
    ui::zeich_st& w = panel();
    EXPECT_NEAR(ui::twips_from_px(&w, w.routen_m->height()), 1100, 15);
    const double oben = ui::twips_from_px(&w, w.routen_m->y());
    const double soll[5] = {110, 330, 550, 770, 990};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(ui::twips_from_px(&w, w.route_farbe[i]->y()) - oben, soll[i], 15) << i;
}

TEST_F(ZeichStTest, WaypointsAreTickedOnlyWhenThereAreWaypoints) {
    for (int32_t max : {-1, 0}) {
        scope_.reset();
        model::state().wayp_max = max;
        EXPECT_EQ(panel().zeigen_w->isChecked(), max >= 0) << max;
        EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_w.value, max >= 0 ? 1 : 0);
    }
}

TEST_F(ZeichStTest, BestMapOptionsOnlyForExactlyYes) {
    const std::pair<const char*, bool> faelle[] = {{"yes", true}, {"Yes", false}, {"yes!", false}, {"", false}};
    for (const auto& [wert, sichtbar] : faelle) {
        scope_.reset();
        app::ini_write("Main", "map_options", wert);
        EXPECT_EQ(panel().best_p->menuAction()->isVisible(), sichtbar) << '"' << wert << '"';
    }
}

TEST(ZeichStPlatz, StoredPlaceIsKeptOnTheScreen) {
    struct Fall {
        std::string pos;
        double left, top;
    };
    // Screen 15360 x 11520 with a panel of 450 along its bottom: the available area is
    // 15360 x 11070. The window 5900 x 8700, its top now at 700.
    const QRectF flaeche(0, 0, 15360, 11070);
    const Fall faelle[] = {
        {"", 15360 - 5900, 700},               // no place: right edge, top unchanged
        {"20000.0 -300.0 0", 15360 - 5900, 0}, // beyond the right edge and above the top
        {"100.0 5000.0 -1", 100, 11070 - 8700},// below the bottom: moved up above the panel
        {"-50.0 200.0 0", 0, 200},
    };
    for (const Fall& f : faelle) {
        const ui::ZeichStPlatz p = ui::zeich_st_platz(f.pos, flaeche, 5900, 8700, 700);
        EXPECT_DOUBLE_EQ(p.left, f.left) << f.pos;
        EXPECT_DOUBLE_EQ(p.top, f.top) << f.pos;
    }
    // A window taller than the area: its top at the area's top.
    EXPECT_DOUBLE_EQ(ui::zeich_st_platz("10.0 10.0 0", QRectF(0, 300, 15360, 5000), 5900, 8700, 0).top, 300);
    // An area away from the origin (a second screen to the right): the window stays on it.
    const ui::ZeichStPlatz rechts = ui::zeich_st_platz("40000.0 200.0 0", QRectF(15360, 0, 15360, 11520), 5900, 8700, 0);
    EXPECT_DOUBLE_EQ(rechts.left, 30720 - 5900);
    EXPECT_DOUBLE_EQ(rechts.top, 200);
}

// A left or top of pos_mapc that is a word or too large for a window counts as absent: the
// panel opens where it opens with the key missing (at the area's right edge, its top as it
// is), and nothing is asked.
TEST(ZeichStPlatz, APlaceThatIsNoneOrTooLargeIsAsNone) {
    const QRectF flaeche(0, 0, 15360, 11070);
    for (const std::string schlecht : {"abc", "99999999999999999999"}) {
        for (const std::string& pos : {schlecht + " 200.0 0", "100.0 " + schlecht + " -1", schlecht + " " + schlecht}) {
            SCOPED_TRACE(pos);
            EXPECT_FALSE(ui::zeich_st_ecke(pos).has_value());
            const ui::ZeichStPlatz p = ui::zeich_st_platz(pos, flaeche, 5900, 8700, 700);
            EXPECT_DOUBLE_EQ(p.left, 15360 - 5900);
            EXPECT_DOUBLE_EQ(p.top, 700);
        }
    }
    // A top the value ends before is 0, as it always was.
    EXPECT_EQ(ui::zeich_st_ecke("100.0"), QPointF(100, 0));
}

TEST_F(ZeichStTest, LoadWithAPlaceThatIsNoneOrTooLargeOpensAsWithTheKeyMissing) {
    app::ini_write("Main", "pos_mapc", std::nullopt);
    const QPoint ohne = panel().frameGeometry().topLeft();
    for (const std::string pos : {"abc 300.0 -1", "150.0 99999999999999999999 0"}) {
        SCOPED_TRACE(pos);
        scope_.reset();
        app::ini_write("Main", "pos_mapc", pos);
        EXPECT_EQ(panel().frameGeometry().topLeft(), ohne);
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(ZeichStTest, LoadRestoresThePlaceAndExitStoresIt) {
    app::ini_write("Main", "pos_mapc", "150.0 300.0 -1");
    ui::zeich_st& w = panel();
    EXPECT_NEAR(ui::twips_from_px(&w, w.frameGeometry().x()), 150, 15);
    EXPECT_NEAR(ui::twips_from_px(&w, w.frameGeometry().y()), 300, 15);
    app::state().zeich_offen = true;
    const std::string platz = ui::form1_nachbarn().zeich_st_position();
    std::string rest = platz;
    EXPECT_NEAR(testsupport::c_strtod(app::get_token(rest, " ").c_str()), 150, 15) << platz;
    EXPECT_NEAR(testsupport::c_strtod(app::get_token(rest, " ").c_str()), 300, 15) << platz;
}

TEST_F(ZeichStTest, APlaceSavedHalfOffTheScreenComesBackWhole) {
    const QSize groesse = panel().frameGeometry().size();
    for (const testsupport::PlatzFall& f : testsupport::halb_daneben(groesse)) {
        scope_.reset();
        app::ini_write("Main", "pos_mapc", testsupport::twips(f.ecke.x()) + " " + testsupport::twips(f.ecke.y()) + " 0");
        ui::zeich_st& w = panel();
        w.show();
        QApplication::processEvents();
        testsupport::ist_ganz_zu_sehen(w, f);
    }
}

// On screens lower than the panel (800 x 560, the area of an 800 x 600 screen beside a 40-px
// bottom dock; 800 x 600; 800 x 480) and on a large one, the panel opened at its saved place
// near the screen's top left keeps its frame inside the available area, and every control
// and button of it, and of its Edit Track panel, comes into view inside the window and on the
// screen, in either language; on the large screen all of it is in view. Run in the process of
// its own that has these screens: each fault is written to the error output, and the result
// is the number of faults.
int ZeichStTest::panel_auf_schirmen() {
    testsupport::Fehler pruefen;
    const int& fehler = pruefen.anzahl;
    const auto text = testsupport::rechteck_text;
    const std::vector<QScreen*> schirme = testsupport::schirme_mit(
        {{0, 0, 1280, 1024}, {1280, 0, 800, 560}, {2080, 0, 800, 600}, {2880, 0, 800, 480}}, pruefen);
    if (fehler) return fehler;
    testsupport::ShippedTextsFolder texte;
    for (int schirm : {1, 2, 3, 0}) {
        const QRect a = schirme[static_cast<size_t>(schirm)]->availableGeometry();
        for (int16_t sprache : {0, 1}) {
            const std::string fall = "screen " + std::to_string(schirm) + ", language " + std::to_string(sprache) + ": ";
            app::state().sprache = sprache;
            ui::forms_sprache();
            scope_.reset();
            draw::reset_state();
            app::state().zeich_einst.track_edit_aktiv = false;
            punkte(10);
            app::ini_write("Main", "pos_mapc", testsupport::twips(a.left() + 30) + " " + testsupport::twips(a.top() + 30) + " 0");
            ui::zeich_st& w = panel();
            w.show();
            QApplication::processEvents();
            const QRect r = w.frameGeometry();
            pruefen(a.contains(r), fall + "frame " + text(r) + " inside " + text(a));
            auto* rollen = w.findChild<QScrollArea*>("inhalt");
            pruefen(rollen, fall + "a scrolled area");
            if (!rollen) return fehler;
            if (schirm == 0)
                pruefen(rollen->verticalScrollBar()->maximum() == 0 && rollen->horizontalScrollBar()->maximum() == 0,
                        fall + "all of the panel in view");
            for (bool bearbeiten : {false, true}) {
                if (bearbeiten) w.Edit_t_Click();
                QApplication::processEvents();
                for (QWidget* k : w.flaeche->findChildren<QWidget*>()) {
                    const bool steuer = qobject_cast<QAbstractButton*>(k) || qobject_cast<QComboBox*>(k) ||
                                        qobject_cast<QLineEdit*>(k) || qobject_cast<QAbstractSlider*>(k) ||
                                        qobject_cast<QListWidget*>(k);
                    if (!steuer || k->objectName().isEmpty() || k->objectName().startsWith("qt_") || !k->isVisibleTo(&w))
                        continue;
                    // With the Edit Track panel open: its controls and the buttons below it.
                    const bool im_bearbeiten = w.zeich_pu->isAncestorOf(k);
                    if (bearbeiten && !im_bearbeiten && w.zeich_pu->geometry().intersects(
                                                            QRect(k->mapTo(w.flaeche, QPoint(0, 0)), k->size())))
                        continue;
                    rollen->ensureWidgetVisible(k, 0, 0);
                    QApplication::processEvents();
                    const QRect platz(k->mapToGlobal(QPoint(0, 0)), k->size());
                    const QRect sicht(rollen->viewport()->mapToGlobal(QPoint(0, 0)), rollen->viewport()->size());
                    pruefen(sicht.contains(platz) && a.contains(platz),
                            fall + (bearbeiten ? "Edit Track, " : "") + q(k->objectName()) + " at " + text(platz) +
                                ", in view " + text(sicht));
                }
            }
        }
    }
    app::state().sprache = 0;
    return fehler;
}

TEST_F(ZeichStTest, OnALowScreenBesideADockEveryControlCanBeReachedInEitherLanguage) {
    // The test runs in a process of its own, whose offscreen platform has the four screens.
    testsupport::mit_schirmen("schirme_dock.json", [this] { return panel_auf_schirmen(); });
}

// --- Keys ---

TEST_F(ZeichStTest, KeysGoToTheDrawingUnlessTypingOrAlt) {
    ui::zeich_st& w = panel();
    app::state().zeich_einst.zeich_status = 1;
    struct Fall {
        int key, shift;
        bool tippen;
        bool geschluckt;
    };
    const Fall faelle[] = {
        {'A', 0, false, true},   {112, 0, false, false}, {123, 0, false, false}, {18, 4, false, false},
        {'A', 4, false, false},  {'A', 1, false, true},  {'A', 0, true, false},  {46, 0, true, false},
    };
    for (const Fall& f : faelle) {
        w.eingabe_fokus = f.tippen;
        int code = f.key;
        w.Form_KeyDown(code, f.shift);
        EXPECT_EQ(code == 0, f.geschluckt) << f.key << " " << f.shift << " " << f.tippen;
    }
    // During calibration with a slider focused the slider keys are swallowed even with Alt.
    app::state().zeich_einst.cal_modus = 2;
    w.regler_fokus = true;
    w.eingabe_fokus = false;
    for (int k : {33, 34, 35, 36}) {
        int code = k;
        w.Form_KeyDown(code, 4);
        EXPECT_EQ(code, 0) << k;
    }
    int code = 37;
    w.Form_KeyDown(code, 4);
    EXPECT_EQ(code, 37);
}

TEST_F(ZeichStTest, TypingFieldsKeepTheirKeys) {
    ui::zeich_st& w = panel();
    w.show();
    app::state().zeich_einst.zeich_status = 1;
    w.Massstab_feld->setFocus();
    fokus(w.Massstab_feld, true);
    EXPECT_TRUE(w.eingabe_fokus);
    QTest::keyClicks(w.Massstab_feld, "25000");
    EXPECT_EQ(q(w.Massstab_feld->text()), "25000");
    fokus(w.Massstab_feld, false);
    EXPECT_FALSE(w.eingabe_fokus);
    // The same keys in a check box are swallowed.
    w.zeigen_t->setFocus();
    const bool vorher = w.zeigen_t->isChecked();
    QTest::keyClick(w.zeigen_t, Qt::Key_Space);
    EXPECT_EQ(w.zeigen_t->isChecked(), vorher);
}

TEST_F(ZeichStTest, DeleteInTrackEditingDeletesUnlessInTheTitle) {
    ui::zeich_st& w = panel();
    std::vector<int16_t> geloescht;
    ui::zeich_st_nachbarn().track_loeschen = [&](int16_t i) { geloescht.push_back(i); };
    w.Form_KeyUp(46, 0);
    EXPECT_TRUE(geloescht.empty()); // not editing
    app::state().zeich_einst.track_edit_aktiv = true;
    w.Form_KeyUp(46, 0);
    w.Form_KeyUp(8, 0);
    EXPECT_EQ(geloescht, (std::vector<int16_t>{-1, -1}));
}

TEST_F(ZeichStTest, F12TogglesTheStatisticsScopeOnlyWhileEditing) {
    ui::zeich_st& w = panel();
    int mark = 0;
    ui::zeich_st_nachbarn().mark_Click = [&](int16_t) { ++mark; };
    w.Form_KeyUp(123, 0);
    EXPECT_TRUE(w.ausw_sel[0]->isChecked());
    EXPECT_EQ(mark, 0);
    app::state().zeich_einst.track_edit_aktiv = true;
    w.Form_KeyUp(123, 0);
    EXPECT_TRUE(w.ausw_sel[1]->isChecked());
    w.Form_KeyUp(123, 0);
    EXPECT_TRUE(w.ausw_sel[0]->isChecked());
    EXPECT_EQ(mark, 2);
}

// --- Mouse ---

TEST_F(ZeichStTest, PrintHintOnlyStrictlyInsideTheDisabledPrintButton) {
    ui::zeich_st& w = panel();
    const QRect g = w.OK[1]->geometry();
    const double l = ui::twips_from_px(&w, g.x()), t = ui::twips_from_px(&w, g.y());
    const double b = ui::twips_from_px(&w, g.width()), h = ui::twips_from_px(&w, g.height());
    const struct {
        double x, y;
        bool zeigen;
    } faelle[] = {{l + 1, t + 1, true}, {l, t + 5, false}, {l + b, t + 5, false}, {l + 5, t + h, false}, {0, 0, false}};
    for (const auto& f : faelle) {
        w.Form_MouseMove(0, 0, f.x, f.y);
        EXPECT_EQ(!w.print_whynot->isHidden(), f.zeigen) << f.x << " " << f.y;
    }
    // While the button is enabled the hint keeps its state.
    w.Form_MouseMove(0, 0, l + 1, t + 1);
    w.OK[1]->setEnabled(true);
    w.Form_MouseMove(0, 0, 0, 0);
    EXPECT_FALSE(w.print_whynot->isHidden());
}

TEST_F(ZeichStTest, AJobWindowSuppressesTheMouseMove) {
    ui::zeich_st& w = panel();
    const QRect g = w.OK[1]->geometry();
    app::jobs().job_fenster = 2;
    w.Form_MouseMove(0, 0, ui::twips_from_px(&w, g.x()) + 10, ui::twips_from_px(&w, g.y()) + 10);
    EXPECT_TRUE(w.print_whynot->isHidden());
    EXPECT_EQ(app::jobs().job_fenster, 2);
    app::jobs().job_fenster = 1;
    w.Form_MouseMove(0, 0, 0, 0);
    EXPECT_EQ(app::jobs().job_fenster, 0);
}

// --- Drops ---

TEST_F(ZeichStTest, DragOffersCopyForTracksAndPhotosOnly) {
    ui::zeich_st& w = panel();
    const std::pair<std::vector<std::string>, int> faelle[] = {
        {{"/d/WALK.GPX"}, 1}, {{"/d/a.t"}, 1}, {{"/d/p.JPG", "/d/x.tb"}, 1},
        {{"/d/x.tb"}, 0},     {{"/d/a.wp"}, 0}, {{}, 0},
    };
    for (const auto& [dateien, effekt] : faelle)
        EXPECT_EQ(w.Form_OLEDragOver(dateien), effekt) << (dateien.empty() ? "" : dateien[0]);
}

TEST_F(ZeichStTest, DroppedPhotosWithoutATrackStayPendingUntilTheNextActivation) {
    ui::zeich_st& w = panel();
    punkte(1);
    w.Form_OLEDragDrop({"/f/a.jpg", "/f/b.jpg", "/f/c.png"});
    const std::string soll = std::string("/f/a.jpg") + '\0' + "b.jpg" + '\0' + "c.png";
    EXPECT_EQ(app::state().foto_dateien_offen, soll);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(4409)});
    EXPECT_EQ(boxes_->asked[0].flags & platform::vbCritical, platform::vbCritical);
    w.Form_Activate();
    EXPECT_TRUE(app::state().foto_dateien_offen.empty());
    EXPECT_EQ(meldungen().size(), 2u);
}

TEST_F(ZeichStTest, DroppedPhotosOnATrackSwitchOnEditingAndArePlaced) {
    ui::zeich_st& w = panel();
    punkte(5);
    std::vector<int16_t> foto;
    ui::zeich_st_nachbarn().foto_Click = [&](int16_t i) {
        foto.push_back(i);
        app::state().foto_dateien_offen.clear();
    };
    w.Form_OLEDragDrop({"/f/a.jpg"});
    EXPECT_EQ(foto, std::vector<int16_t>{2});
    EXPECT_TRUE(app::state().zeich_einst.track_edit_aktiv);
    EXPECT_FALSE(w.zeich_pu->isHidden());
    EXPECT_FALSE(w.auto_pan->isHidden());
    EXPECT_FALSE(w.auto_pan->isChecked());
    EXPECT_TRUE(meldungen().empty());
}

TEST_F(ZeichStTest, AnErrorThatEscapesADropIsReported) {
    ui::zeich_st& w = panel();
    w.show();
    punkte(5);
    ui::zeich_st_nachbarn().foto_Click = [](int16_t) { throw platform::Error("Bad file name"); };
    QMimeData daten;
    daten.setUrls({QUrl::fromLocalFile(platform::to_qstring(dir_.write("a.jpg", "photo")))});
    QDragEnterEvent rein(QPoint(20, 20), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &rein);
    ASSERT_TRUE(rein.isAccepted());
    QDropEvent ab(QPointF(20, 20), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    boxes_->answer(platform::vbOK);
    QCoreApplication::sendEvent(&w, &ab);
    EXPECT_TRUE(ab.isAccepted());
    ASSERT_EQ(meldungen(), std::vector<std::string>{"Bad file name in Form_OLEDragDrop"});
    EXPECT_EQ(boxes_->asked[0].flags & platform::vbCritical, platform::vbCritical);
}

TEST_F(ZeichStTest, AHandedOverPathThatIsNoLocalFileIsIgnored) {
    ui::zeich_st& w = panel();
    app::state().track_datei_offen = dir_.file("missing.t") + "|";
    w.Form_Activate();
    EXPECT_TRUE(app::state().track_datei_offen.empty());
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_TRUE(meldungen().empty());
}

// --- Closing, window-to-front choice, help ---

TEST_F(ZeichStTest, CloseHidesThePanelAndSavesTheSettings) {
    ui::zeich_st& w = panel();
    w.zeigen();
    app::state().zeich_offen = true;
    app::state().zeich_einst.zeich_status = 2;
    app::state().zeich_einst.font_size[3] = 17;
    w.schliess_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app::state().zeich_einst.zeich_status, 0);
    EXPECT_FALSE(app::state().zeich_offen);
    EXPECT_EQ(w.pos_stop, -1);
    EXPECT_EQ(draw::state().head_neu, -1);
    EXPECT_FALSE(w.OK[1]->isEnabled());
    EXPECT_NE(app::ini_read(app::state().profil, "Font_size").find(" 17 "), std::string::npos)
        << app::ini_read(app::state().profil, "Font_size");
    EXPECT_TRUE(meldungen().empty());
    EXPECT_TRUE(ui::zeich_st_vorhanden());
}

TEST_F(ZeichStTest, CloseDuringCalibrationEndsItWithOneNotice) {
    ui::zeich_st& w = panel();
    app::state().zeich_einst.cal_modus = 2;
    w.zeich_cal->show();
    w.schliess_Click();
    EXPECT_EQ(app::state().zeich_einst.cal_modus, 0);
    EXPECT_TRUE(w.zeich_cal->isHidden());
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(9567)});
}

TEST_F(ZeichStTest, TheCloseBoxRunsTheCloseCommand) {
    ui::zeich_st& w = panel();
    w.zeigen();
    app::state().zeich_einst.zeich_status = 1;
    // The close box (unload mode 0) is cancelled and closes the drawing instead.
    EXPECT_TRUE(w.Form_QueryUnload(0));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app::state().zeich_einst.zeich_status, 0);
    EXPECT_TRUE(ui::zeich_st_vorhanden());
    // An unload by the program goes ahead.
    EXPECT_FALSE(w.Form_QueryUnload(1));
}

TEST_F(ZeichStTest, WindowToFrontChoiceKeepsOneCheckMark) {
    ui::zeich_st& w = panel();
    w.st_sel_Click(2);
    w.st_sel_Click(1);
    EXPECT_EQ(app::state().vorne_modus, 1);
    EXPECT_TRUE(w.st_sel[1]->isChecked());
    EXPECT_FALSE(w.st_sel[2]->isChecked());
    EXPECT_FALSE(w.st_sel[0]->isChecked());
    const bool edit = app::state().vorne_edit;
    w.st_sel_Click(4);
    EXPECT_EQ(app::state().vorne_edit, !edit);
    EXPECT_EQ(w.st_sel[4]->isChecked(), !edit);
    w.st_sel_Click(4);
    EXPECT_EQ(app::state().vorne_edit, edit);
    EXPECT_EQ(app::state().vorne_modus, 1);
    EXPECT_FALSE(app::ini_read(app::state().profil, "st_options3").empty());
}

TEST_F(ZeichStTest, EachHelpEntryOpensItsOwnSection) {
    ui::zeich_st& w = panel();
    ui::set_hilfe_ordner(std::string(PELMORO_TEST_DATA) + "/../../data");
    std::vector<QUrl> urls;
    ui::zeich_st_nachbarn().hilfe_oeffnen = [&](const QUrl& u) {
        urls.push_back(u);
        return true;
    };
    for (int i = 0; i < 5; ++i) w.hilf_Click(i);
    ui::set_hilfe_ordner("");
    ASSERT_EQ(urls.size(), 5u);
    const char* abschnitte[5] = {"", "edit", "mouse", "maps", "limits"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(urls[i].toLocalFile().endsWith(QStringLiteral("/help/en/drawing.html"))) << i;
        EXPECT_EQ(q(urls[i].fragment()), abschnitte[i]) << i;
    }
    EXPECT_TRUE(meldungen().empty());
}

TEST(ZeichStHilfe, EverySectionExistsInBothLanguages) {
    for (const char* lang : {"en", "de"}) {
        std::ifstream f(std::string(PELMORO_TEST_DATA) + "/../../data/help/" + lang + "/drawing.html");
        std::stringstream s;
        s << f.rdbuf();
        for (const char* id : {"edit", "mouse", "maps", "limits"})
            EXPECT_NE(s.str().find(std::string("id=\"") + id + "\""), std::string::npos) << lang << " " << id;
    }
}

// --- Edit Track ---

class EditTrackTest : public ZeichStTest {
protected:
    void SetUp() override {
        ZeichStTest::SetUp();
        punkte(10);
        draw::DrawState& d = draw::state();
        d.trackp[4].seg_start = -1;
        d.trackp[6].trk_start = 5;
        d.trackp[6].seg_start = -1;
        panel().Edit_t_Click();
    }
    void gehe(int i) { draw::trackp_akt_setzen(i); }
    const draw::trackp_rec& p(int i) { return draw::state().trackp[static_cast<size_t>(i)]; }
};

TEST_F(EditTrackTest, TheEvaluationSetsTheControlsFromTheCurrentPoint) {
    ui::zeich_st& w = panel();
    EXPECT_TRUE(app::state().zeich_einst.track_edit_aktiv);
    EXPECT_FALSE(w.zeich_pu->isHidden());
    gehe(6);
    EXPECT_EQ(w.Abschnitt->checkState(), Qt::Checked);
    EXPECT_EQ(w.Pause->checkState(), Qt::Checked);
    EXPECT_FALSE(w.Farbe_box->isHidden());
    EXPECT_TRUE(w.Farbe[4]->isChecked());
    gehe(5);
    EXPECT_EQ(w.Abschnitt->checkState(), Qt::Unchecked);
    EXPECT_TRUE(w.Farbe_box->isHidden());
    gehe(0);
    EXPECT_EQ(w.Abschnitt->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(model::save_state().track_geaendert);
}

// The Edit Track panel's caption and the button that opens it are in the chosen language,
// also after a change of the language while the panel is open, and so are the texts of the
// drawing popup's entries that switch track editing on and off (German showed the English
// words).
TEST_F(EditTrackTest, TheEditTrackTextsAreInTheChosenLanguage) {
    testsupport::ShippedTextsFolder texte;
    ui::zeich_st& w = panel();
    w.show();
    ASSERT_FALSE(w.zeich_pu->isHidden());
    auto ohne_marke = [](const std::string& t) { return platform::to_qstring(platform::Replace(t, "&", "")); };
    std::array<std::array<std::string, 3>, 2> texte_je_sprache;
    std::array<QString, 2> titel, knopf;
    for (int16_t sprache : {1, 0, 1}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        ui::forms_sprache();  // as the language menu does
        const size_t s = static_cast<size_t>(sprache);
        texte_je_sprache[s] = {app::res_txt(5720), app::res_txt(5860), app::res_txt(5861)};
        titel[s] = w.zeich_pu->title();
        knopf[s] = w.Edit_t->text();
        EXPECT_EQ(titel[s], ohne_marke(app::res_txt(5720)));
        EXPECT_EQ(knopf[s], platform::to_qstring(app::res_txt(5860)));
        EXPECT_FALSE(w.zeich_pu->isHidden());
    }
    EXPECT_NE(q(titel[1]), q(titel[0]));
    EXPECT_NE(q(knopf[1]), q(knopf[0]));
    for (size_t k = 0; k < 3; ++k) EXPECT_NE(texte_je_sprache[1][k], texte_je_sprache[0][k]) << k;
    // Back to English while the language file is at hand.
    app::state().sprache = 0;
    ui::forms_sprache();
}

TEST_F(EditTrackTest, UntickingTrackAtPointZeroKeepsItAndDropsAColour) {
    ui::zeich_st& w = panel();
    gehe(0);
    w.Abschnitt->setCheckState(Qt::Unchecked);
    w.Abschnitt_Click();
    EXPECT_EQ(p(0).trk_start, 1);
    gehe(6);
    w.Abschnitt->setCheckState(Qt::Unchecked);
    w.Abschnitt_Click();
    EXPECT_EQ(p(6).trk_start, 0);
    w.Abschnitt->setCheckState(Qt::Checked);
    w.Abschnitt_Click();
    EXPECT_EQ(p(6).trk_start, 1);
    EXPECT_TRUE(model::save_state().track_geaendert);
}

TEST_F(EditTrackTest, AChosenColourIsStoredAndShownAgain) {
    ui::zeich_st& w = panel();
    gehe(6);
    QTest::mouseClick(w.Farbe[3], Qt::LeftButton);
    EXPECT_EQ(p(6).trk_start, 4);
    EXPECT_TRUE(model::save_state().track_geaendert);
    gehe(2);
    gehe(6);
    EXPECT_TRUE(w.Farbe[3]->isChecked());
}

TEST_F(EditTrackTest, WithoutAValidPointTheEditsOnlyBeep) {
    ui::zeich_st& w = panel();
    draw::state().trackp_max = -1;
    w.Abschnitt_Click();
    w.Farbe_Click(2);
    EXPECT_EQ(boxes_->beeps, 2);
    EXPECT_FALSE(model::save_state().track_geaendert);
}

TEST_F(EditTrackTest, PointTextFromThePlaceholderToATrimmedText) {
    ui::zeich_st& w = panel();
    w.show();
    gehe(3);
    w.beschr->setChecked(true);
    w.beschr_Click();
    EXPECT_FALSE(w.beschr_feld->isHidden());
    EXPECT_EQ(q(w.beschr_feld->text()), app::res_txt(6290));
    EXPECT_EQ(w.beschr_feld->selectedText(), w.beschr_feld->text());
    EXPECT_TRUE(p(3).text.empty());
    EXPECT_FALSE(model::save_state().track_geaendert);
    w.beschr_feld->setFocus();
    fokus(w.beschr_feld, true);
    QTest::keyClicks(w.beschr_feld, "  Bridge ");
    EXPECT_EQ(p(3).text, "Bridge");
    EXPECT_TRUE(model::save_state().track_geaendert);
    // Moving away and back shows the text.
    gehe(2);
    gehe(3);
    EXPECT_TRUE(w.beschr->isChecked());
    EXPECT_EQ(q(w.beschr_feld->text()), "Bridge");
    w.beschr->setChecked(false);
    w.beschr_Click();
    EXPECT_TRUE(p(3).text.empty());
}

TEST_F(EditTrackTest, ATextPastedWithoutAKeyMarksTheTrackChanged) {
    ui::zeich_st& w = panel();
    gehe(3);
    w.beschr_feld->setText(QStringLiteral("Pasted"));
    EXPECT_EQ(p(3).text, "Pasted");
    EXPECT_TRUE(model::save_state().track_geaendert);
}

TEST_F(EditTrackTest, TheArrowsStepBetweenStarts) {
    ui::zeich_st& w = panel();
    draw::state().trackp[8].text = "x";
    struct Fall {
        int von, knopf, nach;
    } faelle[] = {{5, 0, 4}, {4, 0, 0}, {7, 1, 9}, {2, 3, 6}, {8, 2, 6}, {1, 5, 8}, {1, 4, 0}};
    for (const Fall& f : faelle) {
        gehe(f.von);
        QTest::mouseClick(w.first[f.knopf], Qt::LeftButton);
        EXPECT_EQ(draw::trackp_akt(), f.nach) << f.von << " " << f.knopf;
    }
}

TEST_F(EditTrackTest, RangeStatisticsWithoutARangeTakeTheWholeTrack) {
    ui::zeich_st& w = panel();
    int mark = 0;
    ui::zeich_st_nachbarn().mark_Click = [&](int16_t i) { mark += i; };
    app::AppState& a = app::state();
    a.mark_von = -1;
    a.mark_bis = -1;
    QTest::mouseClick(w.ausw_sel[1], Qt::LeftButton);
    EXPECT_EQ(a.mark_von, 0);
    EXPECT_EQ(a.mark_bis, 9);
    a.mark_von = 2;
    a.mark_bis = 5;
    QTest::mouseClick(w.ausw_sel[0], Qt::LeftButton);
    EXPECT_EQ(a.mark_von, -2);
    EXPECT_EQ(a.mark_bis, -5);
    QTest::mouseClick(w.ausw_sel[1], Qt::LeftButton);
    EXPECT_EQ(a.mark_von, 2);
    EXPECT_EQ(a.mark_bis, 5);
    EXPECT_EQ(mark, -3);
}

TEST_F(EditTrackTest, RangeMenuOffersPasteOnlyWithATrackOnTheClipboard) {
    ui::zeich_st& w = panel();
    w.popups_zeigen = false;
    w.Bearb_Click(0);
    EXPECT_EQ(w.letztes_popup, w.Bereich);
    EXPECT_FALSE(w.mark[9]->isEnabled());
    w.Bearb_Click(3);
    EXPECT_EQ(w.letztes_popup, w.foto_m);
}

TEST_F(EditTrackTest, AutoPanReevaluatesWhenTicked) {
    ui::zeich_st& w = panel();
    const uint64_t vorher = draw::auswert_stand().aufrufe;
    QTest::mouseClick(w.auto_pan, Qt::LeftButton);
    EXPECT_EQ(draw::auswert_stand().aufrufe, vorher + 1);
    EXPECT_EQ(draw::auswert_panel().auto_pan, 1);
    QTest::mouseClick(w.auto_pan, Qt::LeftButton);
    EXPECT_EQ(draw::auswert_stand().aufrufe, vorher + 1);
    EXPECT_EQ(draw::auswert_panel().auto_pan, 0);
}

// --- Sheet bars ---

TEST_F(ZeichStTest, SheetBarsChooseTheSheetAndMarkThePrintStale) {
    ui::zeich_st& w = panel();
    print::PrintState& p = print::state();
    w.blatt_x->setRange(0, 30);
    w.blatt_y->setRange(0, 30);
    const struct {
        int x;
        float pos;
        const char* label;
    } xs[] = {{20, 2, "3"}, {15, 1.5f, "2.5"}, {0, 0, "1"}};
    for (const auto& f : xs) {
        w.OK[1]->setEnabled(true);
        w.OK_alle->show();
        w.blatt_x->setValue(f.x);
        EXPECT_FLOAT_EQ(p.blatt_pos_x, f.pos) << f.x;
        EXPECT_EQ(q(w.blatt_x_num->text()), f.label) << f.x;
        EXPECT_FALSE(w.OK[1]->isEnabled());
        EXPECT_TRUE(w.OK_alle->isHidden());
        EXPECT_FALSE(w.OSM_Web_do->isEnabled());
    }
    const struct {
        int y;
        float pos;
        const char* label;
    } ys[] = {{30, 0, "1"}, {0, 3, "4"}, {20, 1, "2"}};
    for (const auto& f : ys) {
        w.blatt_y->setValue(f.y);
        EXPECT_FLOAT_EQ(p.blatt_pos_y, f.pos) << f.y;
        EXPECT_EQ(q(w.blatt_y_num->text()), f.label) << f.y;
    }
    p.blatt_sync = -1;
    w.OK[1]->setEnabled(true);
    w.blatt_x->setValue(10);
    w.blatt_y->setValue(10);
    EXPECT_FLOAT_EQ(p.blatt_pos_x, 0);
    EXPECT_FLOAT_EQ(p.blatt_pos_y, 1);
    EXPECT_EQ(q(w.blatt_x_num->text()), "1");
    EXPECT_TRUE(w.OK[1]->isEnabled());
}

TEST_F(ZeichStTest, SheetBarsFollowTheDrawing) {
    ui::zeich_st& w = panel();
    print::PrintState& p = print::state();
    p.blatt_x = {0, 20, 10, true};
    p.blatt_y = {0, 20, 20, true};
    p.blatt_x_num = "2";
    p.blatt_x_num_visible = true;
    w.OK[1]->setEnabled(true);
    model::save_state().zeich_st_OK1_enabled = true;
    app::state().zeich_einst.zeich_status = 1;
    w.auffrischen();
    EXPECT_EQ(w.blatt_x->value(), 10);
    EXPECT_EQ(w.blatt_y->value(), 20);
    EXPECT_FALSE(w.blatt_x->isHidden());
    EXPECT_EQ(q(w.blatt_x_num->text()), "2");
    EXPECT_TRUE(w.OK[1]->isEnabled()); // moving the bars by the program marks nothing stale
    EXPECT_EQ(p.blatt_sync, 0);
}

} // namespace

namespace {

TEST_F(ZeichStTest, AMouseMoveOverTheDisabledPrintButtonReachesThePanel) {
    ui::zeich_st& w = panel();
    w.zeigen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint mitte = w.OK[1]->rect().center();
    QMouseEvent e(QEvent::MouseMove, QPointF(mitte), w.OK[1]->mapToGlobal(QPointF(mitte)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.OK[1], &e);
    EXPECT_FALSE(w.print_whynot->isHidden());
}

// --- The Edit Track panel's delete, range, segment and close commands ---

class EditBefehlTest : public EditTrackTest {
protected:
    void SetUp() override {
        EditTrackTest::SetUp();
        ui::zeich_st_nachbarn().track_loeschen = [this](int16_t m) { geloescht.push_back(m); };
        ui::zeich_st_nachbarn().trim_oeffnen = [this] { ++trim_offen; };
        // The edit mode's end hides the Edit Track panel through this.
        draw::track_nachbarn().edit_panel_verbergen = [this] {
            ++beendet;
            panel().zeich_pu->hide();
        };
        app::register_job("ZBE", [this](const std::string& p) {
            const app::ZbeParameter z = app::zbe_parameter(p);
            bereiche.push_back({z.modus, z.von, z.bis});
        });
    }
    QAction* eintrag(QMenu* m, int index) {
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->property("index").toInt() == index) return a;
        return nullptr;
    }
    std::vector<int16_t> geloescht;
    std::vector<std::array<int32_t, 3>> bereiche;
    int trim_offen = 0;
    int beendet = 0;
};

TEST_F(EditBefehlTest, TheDeleteMenuHandsItsModeToTheDeletion) {
    ui::zeich_st& w = panel();
    for (int i : {0, 1, 2, 3, 4, 5, 6, 11, 15}) {
        QAction* a = eintrag(w.loeschen, i);
        ASSERT_NE(a, nullptr) << i;
        a->setEnabled(true);
        a->trigger();
    }
    EXPECT_EQ(geloescht, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 11, 15}));
    EXPECT_EQ(trim_offen, 0);
    EXPECT_TRUE(w.TrimT->isHidden());
}

TEST_F(EditBefehlTest, TrimTakesTheUndoCopyAndOpensTheTrimPanel) {
    ui::zeich_st& w = panel();
    int sanduhr_aus = 0;
    model::standin().hourglass = [&](bool an) { sanduhr_aus += an ? 0 : 1; };
    w.trim_von = 7;
    eintrag(w.loeschen, 10)->trigger();
    EXPECT_EQ(geloescht, (std::vector<int16_t>{100}));
    EXPECT_EQ(w.trim_von, 0);  // the whole track
    EXPECT_FALSE(w.TrimT->isHidden());
    EXPECT_EQ(trim_offen, 1);
    EXPECT_EQ(sanduhr_aus, 1);
    // Called with 100 directly, as the receiver read does, trim_von stays.
    w.TrimT->hide();
    w.trim_von = 7;
    w.loesch_Click(100);
    EXPECT_EQ(w.trim_von, 7);
    EXPECT_FALSE(w.TrimT->isHidden());
    EXPECT_EQ(trim_offen, 2);
    model::standin().hourglass = nullptr;
}

TEST_F(EditBefehlTest, TheRangeMenuRunsTheRangeCommand) {
    ui::zeich_st& w = panel();
    gehe(3);
    w.mark[0]->trigger();
    EXPECT_EQ(app::state().mark_von, 3);
    EXPECT_EQ(app::state().mark_bis, 9);
    gehe(5);
    w.mark[1]->trigger();
    EXPECT_EQ(app::state().mark_bis, 5);
    w.mark[4]->trigger();
    EXPECT_EQ(app::state().mark_von, 0);
    EXPECT_EQ(app::state().mark_bis, 9);
    // The panel's hook runs it too (the keys of the drawing window).
    gehe(5);
    ui::zeich_st_nachbarn().mark_Click(2);
    EXPECT_EQ(app::state().mark_von, 4);
    EXPECT_EQ(app::state().mark_bis, 5);
}

TEST_F(EditBefehlTest, TheSegmentBoxSetsAndClearsTheSegmentStart) {
    ui::zeich_st& w = panel();
    app::AppState& a = app::state();
    a.mark_von = 2;
    a.mark_bis = 8;
    gehe(3);
    w.Pause->setCheckState(Qt::Checked);
    w.Pause_Click();
    EXPECT_EQ(p(3).seg_start, -1);
    EXPECT_TRUE(model::save_state().track_geaendert);
    // The range is switched off; the line to the point before is erased.
    EXPECT_EQ(a.mark_von, -2);
    EXPECT_EQ(a.mark_bis, -8);
    EXPECT_EQ(bereiche, (std::vector<std::array<int32_t, 3>>{{1, -1, -1}, {2, 2, 3}}));
    bereiche.clear();
    w.Pause->setCheckState(Qt::Unchecked);
    w.Pause_Click();
    EXPECT_EQ(p(3).seg_start, 0);
    EXPECT_EQ(bereiche, (std::vector<std::array<int32_t, 3>>{{3, 2, 3}}));
    // Point 0 always starts a segment.
    gehe(0);
    for (Qt::CheckState c : {Qt::Checked, Qt::Unchecked}) {
        w.Pause->setCheckState(c);
        w.Pause_Click();
        EXPECT_EQ(p(0).seg_start, -1);
    }
    // A click on the box runs it.
    gehe(5);
    QTest::mouseClick(w.Pause, Qt::LeftButton);
    EXPECT_EQ(p(5).seg_start, w.Pause->checkState() == Qt::Checked ? -1 : 0);
}

TEST_F(EditBefehlTest, TheSegmentBoxBeepsWithoutAPointAndWaitsForTheEvaluation) {
    ui::zeich_st& w = panel();
    draw::state().akt_trackp = 40;
    w.Pause_Click();
    EXPECT_EQ(boxes_->beeps, 1);
    gehe(3);
    app::state().zeich_einst.auswert_aktiv = -1;
    w.Pause->setCheckState(Qt::Checked);
    w.Pause_Click();
    EXPECT_EQ(p(3).seg_start, 0);
    app::state().zeich_einst.auswert_aktiv = 0;
}

TEST_F(EditBefehlTest, CloseEndsEditingAndPlayback) {
    ui::zeich_st& w = panel();
    app::AppState& a = app::state();
    a.zeich_einst.play_aktiv = 1;
    a.mark_von = 1;
    a.mark_bis = 4;
    w.play_speed->show();
    QTest::mouseClick(w.schliess_pu, Qt::LeftButton);
    EXPECT_EQ(a.zeich_einst.play_aktiv, 0);
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(a.zeich_einst.track_edit_aktiv);
    // The range parked by the end of the edit mode.
    EXPECT_EQ(bereiche, (std::vector<std::array<int32_t, 3>>{{1, -1, -4}}));
    EXPECT_TRUE(w.play_speed->isHidden());
    EXPECT_TRUE(w.auto_pan->isHidden());
    // Its hook for the other callers runs the same.
    ui::zeich_st_nachbarn().schliess_pu_Click();
    EXPECT_EQ(beendet, 2);
}

TEST_F(EditBefehlTest, TheTitleBoxSelectsAPlaceholderOnTheFirstClick) {
    ui::zeich_st& w = panel();
    w.show();
    w.track_titel->show();
    app::state().zeich_einst.zeich_st.track_titel = "<new track> here";
    w.track_titel->setText(QStringLiteral("<new track> here"));
    fokus(w.track_titel, true);
    EXPECT_TRUE(app::state().fokus_neu);
    w.track_titel_Click();
    EXPECT_EQ(w.track_titel->selectedText(), QStringLiteral("<new track>"));
    EXPECT_FALSE(app::state().fokus_neu);
    // A second click selects nothing new.
    w.track_titel->deselect();
    w.track_titel_Click();
    EXPECT_FALSE(w.track_titel->hasSelectedText());
    // A title that does not begin with "<" gets no selection.
    app::state().zeich_einst.zeich_st.track_titel = "Tour";
    w.track_titel->setText(QStringLiteral("Tour"));
    fokus(w.track_titel, true);
    w.track_titel_Click();
    EXPECT_FALSE(w.track_titel->hasSelectedText());
    EXPECT_FALSE(model::save_state().track_geaendert);
    QTest::keyClick(w.track_titel, Qt::Key_X);
    EXPECT_TRUE(model::save_state().track_geaendert);
}

} // namespace
