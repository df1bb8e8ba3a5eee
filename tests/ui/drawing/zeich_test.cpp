// The drawing window offscreen: its place from pos_map and back, the layout of its
// navigation controls, the press with the hit map and the track hit test, the release with
// its tolerance, double-click rule, dispatch, common end and error report, the rubber
// bands drawn and erased on its picture, and the picture kept through a resize.
#include "tests/ui/drawing/zeich_fixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app/draw_settings.h"
#include "app/ini.h"
#include "platform/bild_flaeche.h"
#include "platform/events.h"
#include "platform/text.h"
#include "support/comma_locale.h"
#include "support/platz_faelle.h"
#include "ui/base/translation.h"

namespace {

using zeichtest::ZeichTest;

app::DrawSettings& einst() { return app::state().zeich_einst; }

// ---- place and size ----

TEST_F(ZeichTest, LoadRestoresPlaceAndSizeFromPosMap) {
    // The default width is 0.9 of the screen's height, at most its width.
    const QRect schirm = QGuiApplication::primaryScreen()->geometry();
    const int std_b = std::min(static_cast<int>(std::lround(schirm.height() * 0.9)), schirm.width());
    struct Fall {
        std::string ini;
        QPoint ort;
        int breite;
        bool maximiert;
    };
    const QPoint design = ui::zeich().QWidget::pos();
    const Fall faelle[] = {
        {"", design, std_b, false},
        {"[Main]\r\npos_map=1500 3000 9000\r\n", {100, 200}, 600, false},
        // As the program wrote it under a decimal-comma locale: the whole twips still count.
        {"[Main]\r\npos_map=1500,0 3000,0 9000,0\r\n", {100, 200}, 600, false},
        {"[Main]\r\npos_map=300 600 -1\r\n", {20, 40}, std_b, true}, // maximised, default size
        {"[Main]\r\npos_map=300 600\r\n", {20, 40}, std_b, false},   // a missing width counts as 0
        {"[Main]\r\npos_map=0 0 1900\r\n", {0, 0}, std_b, false},    // below a sixth of the screen
        // Cut to the screen. A top that is no number leaves the design place (a place off the
        // screen comes back onto it: ZeichTest.AWindowSavedHalfOffTheScreenComesBackWhole).
        {"[Main]\r\npos_map=-3000 x 999999\r\n", design, schirm.width(), false},
        {"[Main]\r\npos_map=1500 -300 9000\r\n", {100, 0}, 600, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ini);
        ui::zeich& z = laden(f.ini);
        EXPECT_EQ(z.QWidget::pos(), f.ort);
        EXPECT_EQ(z.width(), f.breite);
        EXPECT_NEAR(z.height(), f.breite * 0.707, 1);
        EXPECT_EQ(z.windowState().testFlag(Qt::WindowMaximized), f.maximiert);
        EXPECT_TRUE(einst().zeich_geladen);
        EXPECT_EQ(einst().treffer_wp, -1);
        EXPECT_EQ(einst().treffer_tp, -1);
        EXPECT_EQ(z.objectName(), "zeich");
        EXPECT_LT(z.Dummy->x(), 0);
        fenster.reset();
    }
}

// A number of pos_map that is a word or too large for a window counts as absent: an absent
// left or top leaves the design place, an absent width gives the default width; the good
// numbers beside it stand, and nothing is asked.
TEST_F(ZeichTest, ANumberOfPosMapThatIsNoneOrTooLargeCountsAsAbsent) {
    const QRect schirm = QGuiApplication::primaryScreen()->geometry();
    const int std_b = std::min(static_cast<int>(std::lround(schirm.height() * 0.9)), schirm.width());
    ASSERT_LT(std_b, schirm.width()); // so that a width cut to the screen is told apart
    const QPoint design = ui::zeich().QWidget::pos();
    for (const std::string schlecht : {"abc", "99999999999999999999"}) {
        struct Fall {
            std::string pos;
            QPoint ort;
            int breite;
        };
        const Fall faelle[] = {
            {schlecht + " 3000 9000", design, 600},
            {"1500 " + schlecht + " 9000", design, 600},
            {"150 300 " + schlecht, {10, 20}, std_b},
            {schlecht + " " + schlecht + " " + schlecht, design, std_b},
        };
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.pos);
            ui::zeich& z = laden("[Main]\r\npos_map=" + f.pos + "\r\n");
            EXPECT_EQ(z.QWidget::pos(), f.ort);
            EXPECT_EQ(z.width(), f.breite);
            EXPECT_NEAR(z.height(), f.breite * 0.707, 1);
            EXPECT_FALSE(z.windowState().testFlag(Qt::WindowMaximized));
            EXPECT_TRUE(boxes->asked.empty());
            fenster.reset();
        }
    }
}

// A window saved half off the screen (or on a screen gone since) comes back with its frame
// wholly inside the available area, its scroll bars and zoom buttons within reach.
TEST_F(ZeichTest, AWindowSavedHalfOffTheScreenComesBackWhole) {
    for (const testsupport::PlatzFall& f : testsupport::halb_daneben(QSize(600, 424))) {
        ui::zeich& z = laden("[Main]\r\npos_map=" + testsupport::twips(f.ecke.x()) + " " +
                             testsupport::twips(f.ecke.y()) + " 9000\r\n");
        z.show();
        QApplication::processEvents();
        EXPECT_EQ(z.width(), 600);
        testsupport::ist_ganz_zu_sehen(z, f);
        fenster.reset();
    }
}

// The saved place is the frame's top left. A window system that does not know the frame
// before the window first shows (X11) puts the inner area at the place asked for: the window
// would come back a frame's height lower at every start, and one saved at the top of the
// screen with its title bar off it. Once the frame is known, the frame goes to its place.
TEST_F(ZeichTest, TheSavedPlaceIsTheFramesWhenTheFrameIsKnownOnlyAfterShowing) {
    for (const QPoint gespeichert : {QPoint(100, 100), QPoint(0, 0)}) {
        SCOPED_TRACE(std::to_string(gespeichert.x()));
        const std::string twips = std::to_string(gespeichert.x() * 15) + " " + std::to_string(gespeichert.y() * 15);
        ui::zeich& z = laden("[Main]\r\npos_map=" + twips + " 9000\r\n");
        z.show();
        // What X11 does with it: the inner area where the frame was asked for.
        z.windowHandle()->setPosition(gespeichert);
        QApplication::processEvents();
        EXPECT_EQ(z.frameGeometry().topLeft(), gespeichert);
        EXPECT_GT(z.geometry().top(), z.frameGeometry().top());
        // Moved by the user afterwards, it stays where it was put.
        z.move(150, 120);
        QApplication::processEvents();
        EXPECT_EQ(z.frameGeometry().topLeft(), QPoint(150, 120));
        fenster.reset();
    }
}

TEST_F(ZeichTest, PlaceWrittenAtExitIsReadBackAtTheNextLoad) {
    PELMORO_COMMA_LOCALE(komma); // the settings file has a point whatever the locale
    ui::zeich& z = laden("[Main]\r\npos_map=1500 3000 9000\r\n");
    z.show();
    // A place where the frame at this size lies inside the screen's available area.
    z.move(60, 90);
    z.resize(700, 300);
    z.showMinimized();
    ui::zeich_pos_schreiben();
    EXPECT_FALSE(z.isMinimized());
    EXPECT_EQ(app::ini_read("Main", "pos_map"), "900.0 1350.0 10500.0");
    fenster.reset();
    ui::zeich& wieder = laden();
    EXPECT_EQ(wieder.QWidget::pos(), QPoint(60, 90));
    EXPECT_EQ(wieder.width(), 700);
}

// The resize keeps the sheet's proportion; where the proportion would take the frame below
// the available area, the window gets narrower instead, keeping the proportion, and its frame
// ends at the area's bottom.
TEST_F(ZeichTest, AResizeKeepsTheProportionAndTheFrameOnTheScreen) {
    const QRect a = testsupport::verfuegbar();
    const int H = a.height();
    struct Fall {
        const char* name;
        int16_t quer;
        int oben;       // the window's top, saved
        QSize gefragt;
        bool zu_hoch;   // the proportion would take the frame below the area
    };
    // The window loads at 600 x 424.
    const Fall faelle[] = {
        // As 900 x 600 on a screen 1000 pixels high.
        {"portrait, too tall for the screen", 0, a.top() + 30, QSize(H * 9 / 10, H * 6 / 10), true},
        {"portrait, room enough", 0, a.top() + 30, QSize(H * 3 / 10, H * 2 / 10), false},
        {"landscape, room enough", 1, a.top() + 30, QSize(H * 9 / 10, H * 2 / 10), false},
        {"landscape, placed low", 1, a.bottom() - 450, QSize(std::min(a.width() - 20, 700), 300), true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        einst().zeich_st.quer.value = f.quer;
        ui::zeich& z = laden("[Main]\r\npos_map=" + testsupport::twips(a.left() + 10) + " " +
                             testsupport::twips(f.oben) + " 9000\r\n");
        z.show();
        QApplication::processEvents();
        z.resize(f.gefragt);
        QApplication::processEvents();
        const QRect r = z.frameGeometry();
        EXPECT_TRUE(a.contains(r)) << r.bottom() << " " << a.bottom();
        const double soll_h = f.quer == 1 ? z.width() * 0.707 : z.width() / 0.707;
        EXPECT_NEAR(z.height(), soll_h, 1.5);
        if (f.zu_hoch) {
            EXPECT_EQ(r.bottom(), a.bottom());
            EXPECT_LT(z.width(), f.gefragt.width());
        } else {
            EXPECT_EQ(z.width(), f.gefragt.width());
        }
        fenster.reset();
    }
    // A frame moved above the area's top (by the window manager or the user) gets no more
    // than the area's height.
    einst().zeich_st.quer.value = 0;
    ui::zeich& z = laden("[Main]\r\npos_map=0 0 9000\r\n");
    z.show();
    QApplication::processEvents();
    z.move(a.left() + 10, a.top() - 50);
    QApplication::processEvents();
    z.resize(H * 9 / 10, H * 6 / 10);
    QApplication::processEvents();
    EXPECT_LE(z.frameGeometry().height(), a.height());
    EXPECT_NEAR(z.height(), z.width() / 0.707, 1.5);
}

// A size saved on a larger screen (or damaged) comes back cut to the available area with
// its frame, keeping the window's proportion.
TEST_F(ZeichTest, ASizeSavedLargerThanTheScreenComesBackCutToIt) {
    const QRect a = testsupport::verfuegbar();
    const std::string faelle[] = {
        "0 0 999999999",
        testsupport::twips(a.left() + a.width() / 2) + " " + testsupport::twips(a.top() + a.height() / 2) + " " +
            testsupport::twips(a.width() * 2),
    };
    for (const std::string& pos : faelle) {
        SCOPED_TRACE(pos);
        ui::zeich& z = laden("[Main]\r\npos_map=" + pos + "\r\n");
        z.show();
        QApplication::processEvents();
        const QRect r = z.frameGeometry();
        EXPECT_TRUE(a.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        // As wide as the area lets the frame be.
        EXPECT_EQ(r.left(), a.left());
        EXPECT_EQ(r.right(), a.right());
        EXPECT_NEAR(z.height(), z.width() * 0.707, 1);
        fenster.reset();
    }
}

// A Draw pass in portrait makes the window no taller than the area lets its frame be, and a
// frame whose lower edge then passes the area's bottom goes up into the area; further passes
// leave it where it is, and the same saved values give the same place at every start.
TEST_F(ZeichTest, APortraitPassLeavesTheFrameInsideTheArea) {
    const QRect a = testsupport::verfuegbar();
    auto& st = einst().zeich_st;
    st.zeigen_w.value = 1;
    st.gesamt_w.value = 1;
    for (int i = 0; i < 5; ++i) DrawTest::wegpunkt(47.6 + 0.1 * i, 10.6 + 0.2 * i);
    struct Fall {
        const char* name;
        std::string pos_map;
        int breite;       // the window made this wide (as wide as the area is high), 0: as loaded
        bool oben, unten; // the frame then starts at the area's top, ends at its bottom
    };
    // The window loads landscape; the sheet is then turned to portrait (the panel's
    // "Querformat" cleared) and drawn: its long side becomes its height.
    const std::string links = testsupport::twips(a.left() + 10) + " ";
    const Fall faelle[] = {
        {"at the area's top", links + testsupport::twips(a.top()) + " 9000", 0, true, false},
        {"low on the screen", links + testsupport::twips(a.bottom() - 440) + " 9000", 0, false, true},
        {"as wide as the area is high", links + testsupport::twips(a.top() + 20) + " 9000", a.height(), true, true},
        {"a damaged width", "0 0 999999999", 0, a.height() <= a.width(), a.height() <= a.width()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::optional<QRect> voriger_start;
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            st.quer.value = 1;
            ui::zeich& z = laden("[Main]\r\npos_map=" + f.pos_map + "\r\n");
            z.show();
            QApplication::processEvents();
            if (f.breite > 0) {
                z.resize(f.breite, static_cast<int>(std::lround(f.breite * 0.707)));
                QApplication::processEvents();
                ASSERT_EQ(z.width(), f.breite);
            }
            st.quer.value = 0;
            std::optional<QRect> erster;
            for (int pass = 0; pass < 3; ++pass) {
                SCOPED_TRACE(pass);
                int16_t ziel = 0;
                engine::zeich_zeichnen_do(ziel);
                QApplication::processEvents();
                const QRect r = z.frameGeometry();
                EXPECT_TRUE(a.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
                EXPECT_GT(z.height(), z.width());
                if (f.oben) EXPECT_EQ(r.top(), a.top());
                if (f.unten) EXPECT_EQ(r.bottom(), a.bottom());
                if (erster) EXPECT_EQ(r, *erster);
                else erster = r;
            }
            if (voriger_start) EXPECT_EQ(*erster, *voriger_start);
            voriger_start = erster;
            EXPECT_TRUE(boxes->asked.empty());
            fenster.reset();
        }
    }
}

// Drawing again and again keeps the window's size once it has the sheet's proportion.
TEST_F(ZeichTest, RepeatedPassesKeepTheWindowsSize) {
    const QRect a = testsupport::verfuegbar();
    auto& st = einst().zeich_st;
    st.zeigen_w.value = 1;
    st.gesamt_w.value = 1;
    for (int i = 0; i < 5; ++i) DrawTest::wegpunkt(47.6 + 0.1 * i, 10.6 + 0.2 * i);
    for (const int16_t quer : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(quer);
        st.quer.value = quer;
        ui::zeich& z = laden("[Main]\r\npos_map=" + testsupport::twips(a.left() + 10) + " " +
                             testsupport::twips(a.top() + 30) + " 9000\r\n");
        z.show();
        QApplication::processEvents();
        z.resize(a.height() * 9 / 10, a.height() * 6 / 10);
        QApplication::processEvents();
        // The size the resize gave (with the proportion of the window, 0.707) stands.
        const QSize erst = z.size();
        EXPECT_TRUE(a.contains(z.frameGeometry()));
        int16_t ziel = 0;
        for (int pass = 0; pass < 3; ++pass) {
            engine::zeich_zeichnen_do(ziel);
            QApplication::processEvents();
            EXPECT_EQ(z.size(), erst) << pass;
        }
        EXPECT_TRUE(a.contains(z.frameGeometry()));
        EXPECT_TRUE(boxes->asked.empty());
        fenster.reset();
    }
}

TEST_F(ZeichTest, AResizeKeepsThePictureItsBackgroundAndItsScale) {
    ui::zeich& z = gezeigt();
    platform::BildFlaeche& b = z.bild();
    b.set_scale(0, 0, 280, 198);
    b.line(10, 10, 100, 10, 0x0000FF);  // red, 10 mm from the top
    const QImage vorher = b.bild().copy();
    const double fx = b.faktor_x(), fy = b.faktor_y();
    // Dragged wider by its border: the window's proportions follow, nothing is drawn.
    z.resize(1000, 594);
    EXPECT_EQ(z.height(), std::lround(1000 * 0.707));
    EXPECT_EQ(durchgaenge, 0);
    const QImage nachher = b.bild().copy();
    ASSERT_EQ(nachher.size(), z.size());
    EXPECT_EQ(nachher.copy(0, 0, 840, 594), vorher);
    // The new part shows the background picture where it reaches, else the back colour.
    EXPECT_EQ(nachher.pixel(900, 650), qRgb(255, 255, 255));
    EXPECT_EQ(b.picture().size(), QSize(840, 594));
    // A scale unit keeps its pixels: what is drawn now lands beside the old drawing.
    EXPECT_EQ(b.scale_mode(), platform::scale_user);
    EXPECT_NEAR(b.faktor_x(), fx, 1e-6);
    EXPECT_NEAR(b.faktor_y(), fy, 1e-6);
    b.line(10, 20, 100, 20, 0x0000FF);
    // The window shows the picture, old and new line alike.
    const QImage schirm = z.grab().toImage();
    EXPECT_EQ(schirm.pixelColor(150, 30), QColor(Qt::red));
    EXPECT_EQ(schirm.pixelColor(150, 60), QColor(Qt::red));
    EXPECT_EQ(schirm.pixelColor(150, 150), QColor(40, 90, 160));
    // Narrower again: what remains of the picture stays.
    z.resize(600, 500);
    const QImage schmal = b.bild();
    EXPECT_EQ(schmal.size(), QSize(600, std::lround(600 * 0.707)));
    EXPECT_EQ(schmal.pixelColor(150, 30), QColor(Qt::red));
    EXPECT_EQ(schmal.pixelColor(150, 60), QColor(Qt::red));
    EXPECT_EQ(schmal.pixelColor(150, 150), QColor(40, 90, 160));
}

TEST_F(ZeichTest, AResizeWhileAPassRunsKeepsWhatItDrew) {
    ui::zeich& z = gezeigt();
    auto& st = einst().zeich_st;
    st.zeigen_w.value = 1;
    st.gesamt_w.value = 1;
    st.Massstab_akt = {true, false, false};
    st.Massstab_feld = "1:25000";
    for (int i = 0; i < 40; ++i) DrawTest::wegpunkt(47.6 + 0.02 * i, 10.6 + 0.045 * i);
    // Every clock reading a second later, so that the pass yields at each step; the first
    // yield drags the window wider.
    int gezogen = 0;
    double t = 5000;
    const platform::ZeitHooks vorher = platform::set_zeit_hooks({[&] { return t += 1.5; },
                                                                 [&] {
                                                                     if (gezogen++ == 0) z.resize(z.width() + 120, z.height());
                                                                 },
                                                                 [](int) {}});
    int16_t ziel = 0;
    engine::zeich_zeichnen_do(ziel);
    platform::set_zeit_hooks(vorher);
    ASSERT_GT(gezogen, 0);
    EXPECT_TRUE(boxes->asked.empty());
    // Every waypoint stands on the picture where the drawing put it.
    const QImage& bild = z.bild().bild();
    const auto& zn = draw::state().zeichnung;
    int fehlt = 0;
    for (int32_t i = 0; i <= model::state().wayp_max; ++i) {
        float x = 0, y = 0;
        draw::wp_xy(i, x, y);
        const QPoint p(static_cast<int>(std::lround(x * zn.fenster_fakt_x)), static_cast<int>(std::lround(y * zn.fenster_fakt_y)));
        bool da = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (bild.rect().contains(q) && qRed(bild.pixel(q)) < 100 && qGreen(bild.pixel(q)) < 100) da = true;
            }
        fehlt += !da;
    }
    EXPECT_EQ(fehlt, 0);
    if (const char* ziel_png = std::getenv("PELMORO_TEST_PNG")) bild.save(QString::fromLocal8Bit(ziel_png));
}

TEST_F(ZeichTest, LoadSetsCheckMarksAndPositionLabel) {
    for (int16_t anzeige : {0, 1, 2})
        for (int16_t bedien : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::to_string(anzeige) + " " + std::to_string(bedien));
            einst().pos_anzeige = anzeige;
            einst().zeich_bedien = bedien;
            ui::zeich& z = laden();
            EXPECT_EQ(z.pos_zeig[0]->isChecked(), anzeige == 1);
            EXPECT_EQ(z.pos_zeig[1]->isChecked(), anzeige == 2);
            EXPECT_EQ(z.zoom_zeig[0]->isChecked(), (bedien & 1) != 0);
            EXPECT_EQ(z.zoom_zeig[1]->isChecked(), (bedien & 2) != 0);
            EXPECT_EQ(z.pos->isVisibleTo(&z), anzeige != 0);
            EXPECT_EQ(einst().zeich.pos_visible, anzeige != 0);
            EXPECT_FALSE(z.Zoomb[0]->toolTip().isEmpty());
            fenster.reset();
        }
}

TEST_F(ZeichTest, ReadingTheDrawingSettingsReachesTheLoadedWindow) {
    ui::zeich& z = laden();
    EXPECT_FALSE(z.Scrollx->isVisibleTo(&z));
    dir.write("pelmoro.ini", "[Wandern]\r\nChart3=0 0 3 0 2\r\n");
    app::state().profil = "Wandern";
    einst().zeich_status = 2;
    app::flags_zeich_read();
    EXPECT_TRUE(z.pos_zeig[1]->isChecked());
    EXPECT_FALSE(z.pos_zeig[0]->isChecked());
    EXPECT_TRUE(z.zoom_zeig[0]->isChecked() && z.zoom_zeig[1]->isChecked());
    EXPECT_TRUE(z.pos->isVisibleTo(&z));
    EXPECT_TRUE(z.Scrollx->isVisibleTo(&z));
    EXPECT_TRUE(z.Zoomb[2]->isVisibleTo(&z));
}

// The window's caption follows a change of language at once, as every window's does.
TEST_F(ZeichTest, TheCaptionFollowsAChangeOfLanguage) {
    testsupport::ShippedTextsFolder texte;
    ui::zeich& z = laden();
    EXPECT_EQ(platform::from_qstring(z.windowTitle()), "Drawing");
    for (auto [sprache, titel] : {std::pair<int16_t, const char*>{1, "Zeichnung"}, {0, "Drawing"}}) {
        app::state().sprache = sprache;
        ui::forms_sprache();
        EXPECT_EQ(platform::from_qstring(z.windowTitle()), titel);
    }
}

// The zoom buttons' tips follow a change of language too.
TEST_F(ZeichTest, TheZoomButtonsTipsFollowAChangeOfLanguage) {
    testsupport::ShippedTextsFolder texte;
    ui::zeich& z = laden();
    for (int16_t sprache : {1, 0}) {
        app::state().sprache = sprache;
        ui::forms_sprache();
        const int tips[3] = {5424, 9451, 9452};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(platform::from_qstring(z.Zoomb[i]->toolTip()), app::res_txt(tips[i])) << sprache << " " << i;
    }
}

TEST_F(ZeichTest, ActivationMarksTheDrawingWindowAsLastActive) {
    ui::zeich& z = laden();
    for (auto [vorher, nachher] : {std::pair{0, 0}, {1, 2}, {2, 2}}) {
        einst().zeich_status = static_cast<int16_t>(vorher);
        z.Form_Activate();
        EXPECT_EQ(einst().zeich_status, nachher);
    }
}

// ---- layout ----

TEST_F(ZeichTest, NavigationControlsHugTheRightAndBottomEdges) {
    ui::zeich& z = laden();
    z.pos->setText("N 48 E 11");
    for (int16_t bedien : {0, 1, 2, 3}) {
        SCOPED_TRACE(bedien);
        einst().zeich_bedien = bedien;
        z.resize(640 + bedien * 10, 400 - bedien * 5);
        z.scroll_pos();
        const int w = z.width(), h = z.height();
        const int sx = z.Scrollx->height(), sy = z.Scrolly->width(), zh = z.Zoomb[0]->height();
        EXPECT_EQ(z.Scrollx->isVisibleTo(&z), (bedien & 1) != 0);
        EXPECT_EQ(z.Scrolly->isVisibleTo(&z), (bedien & 1) != 0);
        EXPECT_EQ(z.Zoomb[0]->isVisibleTo(&z), bedien != 0);
        EXPECT_EQ(z.Zoomb[1]->isVisibleTo(&z), (bedien & 2) != 0);
        EXPECT_EQ(z.Zoomb[2]->isVisibleTo(&z), (bedien & 2) != 0);
        EXPECT_EQ(z.pos->geometry().bottom() + 1, h - ((bedien & 1) ? sx : 0));
        EXPECT_EQ(z.pos->x(), 0);
        EXPECT_EQ(z.Scrollx->geometry(), QRect(0, h - sx, w - z.Zoomb[0]->width(), sx));
        EXPECT_EQ(z.Scrolly->geometry(), QRect(w - sy, 0, sy, h - sx - ((bedien & 2) ? 2 * zh : 0)));
        EXPECT_EQ(z.Zoomb[0]->geometry().bottomRight(), QPoint(w - 1, h - 1));
        EXPECT_EQ(z.Zoomb[1]->geometry().bottom() + 1, z.Zoomb[0]->y());
        EXPECT_EQ(z.Zoomb[2]->geometry().bottom() + 1, z.Zoomb[1]->y());
    }
}

// ---- press ----

TEST_F(ZeichTest, LeftPressNotesTheWaypointUnderItFromTheHitMap) {
    ui::zeich& z = gezeigt();
    einst().zeich_st.zeigen_w.value = 1;
    wegpunkt(50, 40);
    const int32_t i = wegpunkt(120, 90);
    const QPoint p = treffer_setzen(i);

    QTest::mousePress(&z, Qt::LeftButton, {}, p + QPoint(4, -3));
    EXPECT_EQ(einst().treffer_wp, i);
    EXPECT_EQ(einst().maus_x, p.x() + 4);
    EXPECT_EQ(einst().maus_y, p.y() - 3);

    // Empty ground anchors a selection frame.
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(einst().treffer_wp, -2);

    // Beyond the hit map no lookup: the value it had decides.
    einst().treffer_wp = -1;
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(700, 500));
    EXPECT_EQ(einst().treffer_wp, -2);

    // Waypoints and routes hidden, no track editing: nothing.
    einst().zeich_st.zeigen_w.value = 0;
    QTest::mousePress(&z, Qt::LeftButton, {}, p);
    EXPECT_EQ(einst().treffer_wp, -1);
    EXPECT_EQ(einst().treffer_tp, -1);
}

TEST_F(ZeichTest, PressDuringADrawingChangesNothing) {
    ui::zeich& z = gezeigt();
    einst().zeich_st.zeigen_w.value = 1;
    engine::state().zeichnen_aktiv = -1;
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(50, 60));
    EXPECT_EQ(einst().maus_x, -1);
    EXPECT_EQ(einst().treffer_wp, -1);
    engine::state().zeichnen_aktiv = 0;
}

TEST_F(ZeichTest, PressInTrackEditingGrabsTheTrackPoint) {
    ui::zeich& z = gezeigt();
    einst().track_edit_aktiv = true;
    einst().zeich_st.zeigen_t.value = 1;
    einst().zeich_st.zeigen_w.value = 1;
    trackpunkt(40, 60);
    const int32_t b = trackpunkt(70, 62);
    trackpunkt(100, 40);
    const QPointF p = trackpunkt_px(b);

    QTest::mousePress(&z, Qt::LeftButton, {}, (p + QPointF(1, 1)).toPoint());
    EXPECT_EQ(einst().treffer_tp, b);
    EXPECT_EQ(einst().treffer_wp, -1);

    // In the diagram's plot rectangle: a range; elsewhere: a frame.
    ui::zeich_nachbarn().diag_x_links = 10;
    ui::zeich_nachbarn().diag_x_rechts = 800;
    ui::zeich_nachbarn().diag_y_oben = 520;
    ui::zeich_nachbarn().diag_y_unten = 580;
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(400, 550));
    EXPECT_EQ(einst().treffer_tp, -3);
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_EQ(einst().treffer_tp, -2);
}

TEST_F(ZeichTest, RightAndMiddlePressesStartZoomFrameOrPan) {
    ui::zeich& z = gezeigt();
    auto& zn = draw::state().zeichnung;
    QTest::mousePress(&z, Qt::RightButton, {}, QPoint(200, 150));
    EXPECT_EQ(einst().zieh_modus, 1);
    einst().zieh_modus = 0;
    QTest::mousePress(&z, Qt::RightButton, Qt::ShiftModifier, QPoint(200, 150));
    EXPECT_EQ(einst().zieh_modus, 2);
    einst().zieh_modus = 0;
    QTest::mousePress(&z, Qt::MiddleButton, {}, QPoint(150, 150));
    EXPECT_EQ(einst().zieh_modus, 2);
    // The snapshot is the drawing, brightened: the dark block turns lighter.
    ASSERT_TRUE(z.zeich_scroll->isVisible());
    const QImage snap = z.zeich_scroll->pixmap().toImage();
    EXPECT_GT(qBlue(snap.pixel(150, 150)), 160);
    EXPECT_EQ(z.zeich_scroll->width(), static_cast<int>(zn.feld_breite * zeichtest::fakt) - z.Scrolly->width());
    QTest::mouseRelease(&z, Qt::MiddleButton, {}, QPoint(180, 170));
    EXPECT_FALSE(z.zeich_scroll->isVisible());
    EXPECT_EQ(einst().zieh_modus, 0);

    // No drag starts on the diagram band.
    zn.diag_y_art = 1;
    ui::zeich_nachbarn().diag_y_oben = 500;
    QTest::mousePress(&z, Qt::RightButton, {}, QPoint(200, 510));
    EXPECT_EQ(einst().zieh_modus, 0);
}

TEST_F(ZeichTest, CalibrationPressesGoToTheCalibration) {
    ui::zeich& z = gezeigt();
    std::vector<std::pair<float, float>> punkte;
    ui::zeich_nachbarn().calp3 = [&](int16_t m, float x, float y) {
        EXPECT_EQ(m, 1);
        punkte.emplace_back(x, y);
    };
    einst().cal_modus = 2;
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(70, 80));
    ASSERT_EQ(punkte.size(), 1u);
    EXPECT_EQ(punkte[0], std::make_pair(70.f, 80.f));
    EXPECT_EQ(einst().maus_x, -1); // nothing else recorded

    // Two-point calibration: the popup. The map's corners fall on one screen place (no
    // calibration yet): the point items without any border item, and no division by zero.
    einst().cal_modus = 1;
    int gezeigt_mal = 0;
    z.popup_zeigen = [&](QMenu& m) -> QAction* {
        ++gezeigt_mal;
        EXPECT_EQ(&m, z.m_calp);
        for (QAction* b : z.bord) EXPECT_FALSE(b->isVisible());
        EXPECT_FALSE(z.calp[3]->isVisible());
        EXPECT_TRUE(z.calp[0]->isVisible());
        EXPECT_EQ(einst().maus_x, 70);
        return z.calp[1];
    };
    int16_t gewaehlt = -1;
    ui::zeich_nachbarn().calp_click = [&](int16_t i) { gewaehlt = i; };
    int zweige = 0;
    ui::zeich_nachbarn().wp_popup_zweig = [&](ui::MausArgs&) { ++zweige; };
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(70, 80));
    EXPECT_EQ(gezeigt_mal, 1);
    EXPECT_EQ(gewaehlt, 1);
    EXPECT_EQ(einst().maus_x, -1);
    // Its release does only the common end.
    QTest::mouseRelease(&z, Qt::LeftButton, Qt::ShiftModifier, QPoint(70, 80));
    EXPECT_EQ(zweige, 0);
    einst().cal_modus = 0;
}

// ---- release ----

TEST_F(ZeichTest, MouseRadiusFromTheIniText) {
    const std::pair<const char*, int16_t> faelle[] = {
        {"", 2}, {"0", 2}, {"abc", 2}, {"3", 3}, {" 5 ", 5}, {"3.5", 2}, {"2.5", 2}, {"-1", -1}, {"7px", 2}, {"40000", 2},
        {"1e1", 2}};
    for (auto [text, r] : faelle) EXPECT_EQ(ui::mouse_radius_aus_text(text), r) << text;
}

// A tolerance that is no whole 16-bit number (too large, a fraction, an exponent) is said once
// and 2 is used.
TEST_F(ZeichTest, AnOutOfRangeMouseRadiusWarnsOnceAndUsesTwo) {
    for (const char* wert : {"40000", "3.5", "1e1"}) {
        SCOPED_TRACE(wert);
        boxes->asked.clear();
        ui::zeich& z = laden(std::string("[Main]\r\nMouse_Radius=") + wert + "\r\n");
        z.show();
        z.resize(400, 300);
        boxes->answer(platform::vbOK);
        for (int i = 0; i < 3; ++i) QTest::mouseRelease(&z, Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_EQ(z.Mouse_Radius, 2);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(9454, wert));
    }
}

TEST_F(ZeichTest, RightReleaseWithinTheToleranceIsAClickBeyondItADrag) {
    ui::zeich& z = gezeigt();
    std::vector<std::string> zweige;
    ui::zeich_nachbarn().klick_zweig = [&](ui::MausArgs& a) {
        zweige.push_back("klick");
        EXPECT_EQ(a.radius, 2);
    };
    ui::zeich_nachbarn().zieh_ende_zweig = [&](ui::MausArgs&) { zweige.push_back("zieh"); };
    // (dx, dy) from the press, what the release is.
    const std::tuple<int, int, const char*> faelle[] = {{0, 0, "klick"}, {1, 1, "klick"}, {2, 0, "zieh"},
                                                        {0, -2, "zieh"}, {40, 30, "zieh"}};
    for (auto [dx, dy, was] : faelle) {
        zweige.clear();
        QTest::mousePress(&z, Qt::RightButton, {}, QPoint(300, 250));
        ASSERT_EQ(einst().zieh_modus, 1);
        QTest::mouseRelease(&z, Qt::RightButton, {}, QPoint(300 + dx, 250 + dy));
        EXPECT_EQ(zweige, std::vector<std::string>{was}) << dx << " " << dy;
        EXPECT_EQ(einst().zieh_modus, 0);
        EXPECT_EQ(einst().treffer_wp, -1);
        EXPECT_EQ(einst().maus_x, -1);
    }
    // A middle-button pan ends as a pan, even without movement.
    zweige.clear();
    QTest::mousePress(&z, Qt::MiddleButton, {}, QPoint(300, 250));
    QTest::mouseRelease(&z, Qt::MiddleButton, {}, QPoint(300, 250));
    EXPECT_EQ(zweige, std::vector<std::string>{"zieh"});
    // Without a drag: only the common end.
    zweige.clear();
    QTest::mouseRelease(&z, Qt::RightButton, {}, QPoint(300, 250));
    EXPECT_TRUE(zweige.empty());
}

TEST_F(ZeichTest, ReleaseRightOfOrBelowTheWindowIsIgnored) {
    ui::zeich& z = gezeigt();
    einst().maus_x = 5;
    float x = static_cast<float>(z.width()) + 1, y = 10;
    z.Form_MouseUp(2, 0, x, y);
    EXPECT_EQ(einst().maus_x, 5);
    x = 10;
    y = static_cast<float>(z.height()) + 1;
    z.Form_MouseUp(2, 0, x, y);
    EXPECT_EQ(einst().maus_x, 5);
    x = -3;
    y = -3;
    z.Form_MouseUp(2, 0, x, y);
    EXPECT_EQ(einst().maus_x, -1);
}

TEST_F(ZeichTest, LeftReleaseDispatchesInOrder) {
    ui::zeich& z = gezeigt();
    std::string lief;
    auto& n = ui::zeich_nachbarn();
    n.tp_zweig = [&](ui::MausArgs&) { lief = "tp"; };
    n.tp_rahmen_zweig = [&](ui::MausArgs&) { lief = "tp_rahmen"; };
    n.tp_diag_zweig = [&](ui::MausArgs&) { lief = "tp_diag"; };
    n.wp_zweig = [&](ui::MausArgs&) { lief = "wp"; };
    n.wp_rahmen_zweig = [&](ui::MausArgs&) { lief = "wp_rahmen"; };
    n.wp_popup_zweig = [&](ui::MausArgs&) { lief = "wp_popup"; };
    const std::tuple<int32_t, int32_t, const char*> faelle[] = {
        {4, 2, "tp"}, {-2, 2, "tp_rahmen"}, {-3, 2, "tp_diag"}, {-1, 2, "wp"}, {-1, -2, "wp_rahmen"}, {-1, -1, "wp_popup"}};
    for (auto [tp, wp, was] : faelle) {
        lief.clear();
        einst().treffer_tp = tp;
        einst().treffer_wp = wp;
        einst().maus_x = 10;
        float x = 10, y = 10;
        z.Form_MouseUp(1, 2, x, y); // Ctrl: no wait
        EXPECT_EQ(lief, was);
        EXPECT_EQ(einst().maus_x, -1);
    }
    // Hand drawing first: an insertion ends the release, a move goes on.
    einst().zeich_st.handz.value = 1;
    bool weiter = false;
    n.handz_zweig = [&](ui::MausArgs&) { return weiter; };
    for (bool w : {false, true}) {
        weiter = w;
        lief.clear();
        einst().treffer_tp = 4;
        einst().maus_x = 10;
        float x = 10, y = 10;
        z.Form_MouseUp(1, 1, x, y);
        EXPECT_EQ(lief, w ? "tp" : "");
    }
    // With maus_x -1 only the common end.
    lief.clear();
    float x = 10, y = 10;
    z.Form_MouseUp(1, 4, x, y);
    EXPECT_EQ(lief, "");
}

TEST_F(ZeichTest, ADoubleClickWinsOverASingleLeftClick) {
    ui::zeich& z = gezeigt();
    int zweige = 0;
    ui::zeich_nachbarn().wp_popup_zweig = [&](ui::MausArgs&) { ++zweige; };
    // Released 0.3 s after a double click: dropped (its wait ends 0.8 s after it); 0.6 s
    // after: handled. A click with a modifier never waits.
    struct Fall {
        double seit_dblklick;
        int16_t shift;
        bool gehandelt;
    };
    for (const Fall f : {Fall{0.3, 0, false}, Fall{0.6, 0, true}, Fall{0.1, 1, true}, Fall{0.0, 4, true}}) {
        platform::ScriptedTime uhr(1000, 0.05);
        zweige = 0;
        einst().dblklick_zeit = uhr.jetzt - f.seit_dblklick;
        einst().maus_x = 100;
        float x = 100, y = 100;
        z.Form_MouseUp(1, f.shift, x, y);
        EXPECT_EQ(zweige, f.gehandelt ? 1 : 0) << f.seit_dblklick;
        EXPECT_EQ(einst().maus_x, f.gehandelt ? -1 : 100); // a dropped click skips the common end
        if (f.shift == 0) {
            EXPECT_GT(uhr.jetzt - 1000, 0.5);
            EXPECT_LT(uhr.jetzt - 1000, 0.7);
        } else {
            EXPECT_EQ(uhr.pumpen, 0);
        }
        EXPECT_EQ(z.klick_warten, 0);
    }
}

TEST_F(ZeichTest, TheDoubleClickWaitSeesTheSecondClick) {
    ui::zeich& z = gezeigt();
    int zweige = 0, doppelt = 0;
    ui::zeich_nachbarn().wp_popup_zweig = [&](ui::MausArgs&) { ++zweige; };
    platform::ScriptedTime uhr(500, 0.05);
    ui::zeich_nachbarn().dblclick = [&] {
        ++doppelt;
        einst().dblklick_zeit = platform::Timer();
    };
    bool waehrend = false;
    uhr.ereignisse.push_back([&] {
        waehrend = z.klick_warten == -1;
        z.Form_DblClick();
        float x = 100, y = 100;
        z.Form_MouseUp(1, 0, x, y); // the second release, nested
    });
    einst().maus_x = 100;
    float x = 100, y = 100;
    z.Form_MouseUp(1, 0, x, y);
    EXPECT_TRUE(waehrend);
    EXPECT_EQ(doppelt, 1);
    EXPECT_EQ(zweige, 0);
}

// Qt makes a double click by the system's interval and then drops the second press. The
// window keeps its own half second from the first release, whatever the system's setting,
// and leaves that setting alone. Real event sequences through the window system's entry.
TEST_F(ZeichTest, ADoubleClickIsTheWindowsOwnHalfSecondWhateverTheSystemsInterval) {
    QStyleHints* hints = QGuiApplication::styleHints();
    struct Zurueck {
        QStyleHints* h;
        int ms;
        ~Zurueck() { h->setMouseDoubleClickInterval(ms); }
    } zurueck{hints, hints->mouseDoubleClickInterval()};
    struct Fall {
        int system_ms;
        int luecke_ms;  // from the first release to the second press
        bool doppelt;
    };
    const Fall faelle[] = {
        {300, 320, true},   // no double click for Qt, one for the drawing
        {300, 150, true},
        {300, 700, false},
        {1000, 300, true},
        {1000, 700, false}, // Qt's double click, a second click for the drawing
    };
    qint64 t0 = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.system_ms) + " / " + std::to_string(f.luecke_ms));
        hints->setMouseDoubleClickInterval(f.system_ms);
        ui::zeich& z = gezeigt();
        EXPECT_EQ(hints->mouseDoubleClickInterval(), f.system_ms);
        QWindow* w = z.windowHandle();
        ASSERT_NE(w, nullptr);
        int zweige = 0, doppelt = 0;
        einst().dblklick_zeit = -1e9;
        ui::zeich_nachbarn().wp_popup_zweig = [&](ui::MausArgs&) { ++zweige; };
        ui::zeich_nachbarn().dblclick = [&] {
            ++doppelt;
            einst().dblklick_zeit = platform::Timer();
        };
        const QPointF ort(100, 100);
        auto ereignis = [w, ort](QEvent::Type typ, qint64 ms) {
            qt_handleMouseEvent(w, ort, w->mapToGlobal(ort), typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::LeftButton, typ, Qt::NoModifier, static_cast<int>(ms));
        };
        // The release's wait runs one queued step per 10 ms of the scripted clock.
        platform::ScriptedTime uhr(1000, 0);
        t0 += 100000;
        const qint64 zweiter = t0 + 80 + f.luecke_ms;
        for (int i = 1; i < f.luecke_ms / 10; ++i) uhr.ereignisse.push_back([] {});
        uhr.ereignisse.push_back([&] { ereignis(QEvent::MouseButtonPress, zweiter); });
        for (int i = 1; i < 8; ++i) uhr.ereignisse.push_back([] {});
        uhr.ereignisse.push_back([&] { ereignis(QEvent::MouseButtonRelease, zweiter + 80); });
        ereignis(QEvent::MouseButtonPress, t0);
        ereignis(QEvent::MouseButtonRelease, t0 + 80);
        // What the first release's wait left of the sequence comes after it.
        while (!uhr.ereignisse.empty()) {
            auto schritt = uhr.ereignisse.front();
            uhr.ereignisse.pop_front();
            schritt();
        }
        EXPECT_EQ(doppelt, f.doppelt ? 1 : 0);
        EXPECT_EQ(zweige, f.doppelt ? 0 : 2);
        fenster.reset();
    }
}

TEST_F(ZeichTest, AnErrorInABranchIsReportedWithoutTheCommonEnd) {
    ui::zeich& z = gezeigt();
    ui::zeich_nachbarn().wp_rahmen_zweig = [](ui::MausArgs&) { throw std::runtime_error("Overflow"); };
    einst().treffer_wp = -2;
    einst().maus_x = 40;
    boxes->answer(platform::vbOK);
    float x = 60, y = 60;
    z.Form_MouseUp(1, 2, x, y);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, "Overflow in Form_mouseup");
    EXPECT_EQ(einst().maus_x, 40);
    EXPECT_EQ(einst().treffer_wp, -2);
}

TEST_F(ZeichTest, PressErrorIsReportedWithTheProcedureName) {
    ui::zeich& z = gezeigt();
    einst().zeich_st.zeigen_w.value = 1;
    boxes->answer(platform::vbOK);
    // Left of the hit map's lower bounds the lookup fails.
    float x = -30, y = 10;
    z.Form_MouseDown(1, 0, x, y);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find(" in Form_mousedown"), std::string::npos);
    EXPECT_EQ(einst().maus_x, -30); // what was recorded stays
}

// ---- rubber bands ----

TEST_F(ZeichTest, ADragDrawsAndRemovesItsRubberBandsPixelExactly) {
    ui::zeich& z = gezeigt();
    einst().zeich_st.zeigen_w.value = 1;
    const QImage vorher = z.bild().bild().copy();

    // The selection frame: anchored by the press on empty ground.
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(60, 50));
    ASSERT_EQ(einst().treffer_wp, -2);
    EXPECT_EQ(z.bild().bild(), vorher); // the press draws nothing
    float x = 250, y = 160;
    int32_t rot = 0xFF;
    draw::gummiband_linie(x, y, rot);
    QImage mit = z.bild().bild().copy();
    // Not-xor with red: on light grey (230) the frame's pixels become (230, 25, 25) ...
    EXPECT_EQ(mit.pixel(150, 50), qRgb(230, 25, 25));
    EXPECT_EQ(mit.pixel(60, 120), qRgb(230, 25, 25));
    // ... on the dark block (40, 90, 160) they become (40, 165, 95); the inside stays.
    EXPECT_EQ(mit.pixel(250, 150), qRgb(40, 165, 95));
    EXPECT_EQ(mit.pixel(150, 120), vorher.pixel(150, 120));
    // Moving on erases the last frame first.
    x = 200;
    y = 80;
    draw::gummiband_linie(x, y, rot);
    mit = z.bild().bild().copy();
    EXPECT_EQ(mit.pixel(250, 150), vorher.pixel(250, 150));
    EXPECT_EQ(mit.pixel(200, 70), qRgb(230, 25, 25));
    x = -1;
    draw::gummiband_linie(x, y, rot);
    EXPECT_EQ(z.bild().bild(), vorher);

    // The line of a dragged waypoint, anchored at the waypoint's drawn place.
    const int32_t i = wegpunkt(120, 90);
    const QPoint p = treffer_setzen(i);
    QTest::mousePress(&z, Qt::LeftButton, {}, p + QPoint(2, 2));
    ASSERT_EQ(einst().treffer_wp, i);
    x = static_cast<float>(p.x() + 120);
    y = static_cast<float>(p.y());
    int16_t anker = 0;
    draw::zoom_rahmen(x, y, anker);
    mit = z.bild().bild().copy();
    EXPECT_EQ(mit.pixel(p.x() + 60, p.y()), qRgb(25, 25, 25)); // black, not-xor on grey
    x = -1;
    draw::zoom_rahmen(x, y, anker);
    EXPECT_EQ(z.bild().bild(), vorher);
}

TEST_F(ZeichTest, NoticeShowsForASecondWithoutEventsAndStampsTheDoubleClickTime) {
    ui::zeich& z = gezeigt();
    auto& zn = draw::state().zeichnung;
    zn.rand_links = 10;
    zn.innen_breite = 259;
    platform::ScriptedTime uhr(2000, 0.1);
    einst().maus_x = 100;
    einst().maus_y = 120;
    z.karte_b->show();
    z.wp_popup_zeigen("Moved 1.2 km", -100, 0);
    EXPECT_EQ(uhr.schlafen_ms, 1000);
    EXPECT_EQ(uhr.pumpen, 0);
    EXPECT_DOUBLE_EQ(einst().dblklick_zeit, 2001);
    EXPECT_FALSE(z.wp_popup->isVisible());
    EXPECT_FALSE(z.karte_b->isVisible());
    EXPECT_EQ(z.wp_popup->geometry().topLeft(), QPoint(100, 120));
    // Pressed in the right half: the label ends at the press.
    einst().maus_x = 700;
    z.wp_popup_zeigen("Moved", 300, 40);
    EXPECT_EQ(z.wp_popup->geometry().right() + 1, 700);
}

TEST_F(ZeichTest, EventsOnTheBackBufferAndTheLabelReachTheWindow) {
    ui::zeich& z = gezeigt();
    einst().zeich_st.zeigen_w.value = 1;
    z.karte_b->setGeometry(0, 0, 400, 300);
    z.karte_b->show();
    platform::ScriptedTime uhr(3000, 0.05);
    // A press on the back buffer is a press on the drawing (which hides it) and stamps the
    // double-click time, so that a plain left click on it is not taken at once.
    QTest::mousePress(z.karte_b, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(einst().maus_x, 30);
    EXPECT_EQ(einst().treffer_wp, -2);
    EXPECT_DOUBLE_EQ(einst().dblklick_zeit, 3000);
    EXPECT_FALSE(z.karte_b->isVisible());
    // A release on the label is a release at the last press.
    std::vector<std::pair<float, float>> bei;
    ui::zeich_nachbarn().wp_rahmen_zweig = [&](ui::MausArgs& a) { bei.emplace_back(a.x, a.y); };
    z.wp_popup->setGeometry(200, 200, 80, 20);
    z.wp_popup->show();
    QTest::mouseRelease(z.wp_popup, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    ASSERT_EQ(bei.size(), 1u);
    EXPECT_EQ(bei[0], std::make_pair(30.f, 40.f));
}

// ---- track point hit test ----

TEST_F(ZeichTest, TrackPointHitTest) {
    laden();
    const int32_t a = trackpunkt(30, 50);
    const int32_t b = trackpunkt(130, 52);
    const int32_t c = trackpunkt(140, 120, 1); // a second track begins
    const QPointF pa = trackpunkt_px(a), pb = trackpunkt_px(b), pc = trackpunkt_px(c);
    EXPECT_EQ(ui::trackpunkt_suchen(static_cast<float>(pb.x() + 1), static_cast<float>(pb.y() + 1)), b);
    EXPECT_EQ(ui::trackpunkt_suchen(static_cast<float>(pb.x() + 3), static_cast<float>(pb.y())), b); // the segment
    // Far from any point but on the segment a-b, nearer to a: the nearest point a.
    const QPointF m = pa + (pb - pa) * 0.3;
    EXPECT_EQ(ui::trackpunkt_suchen(static_cast<float>(m.x()), static_cast<float>(m.y())), a);
    // Off the segment.
    EXPECT_EQ(ui::trackpunkt_suchen(static_cast<float>(m.x()), static_cast<float>(m.y() + 40)), -1);
    // The gap between the two tracks is not drawn and not hit.
    const QPointF g = pb + (pc - pb) * 0.6;
    EXPECT_EQ(ui::trackpunkt_suchen(static_cast<float>(g.x()), static_cast<float>(g.y())), -1);
    // No points: none.
    draw::state().trackp.clear();
    draw::state().trackp_max = -1;
    EXPECT_EQ(ui::trackpunkt_suchen(10, 10), -1);
}

} // namespace
