// A window restored at a saved place: its frame wholly inside the available area of the
// screen that holds the place, else of the primary screen.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ui/base/fenster_platz.h"
#include "ui/base/twips.h"

namespace {

QRect flaeche() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(FensterPlatz, TheFrameComesWhollyInsideTheAvailableArea) {
    const QRect a = flaeche();
    const QSize klein(a.width() / 3, a.height() / 3);
    struct Fall {
        const char* name;
        QPoint ecke;
        QSize rahmen;
        QPoint platz;
    };
    const Fall faelle[] = {
        {"inside: stays", a.topLeft() + QPoint(10, 20), klein, a.topLeft() + QPoint(10, 20)},
        {"off the left", QPoint(a.left() - 300, a.top() + 20), klein, QPoint(a.left(), a.top() + 20)},
        {"half off the right", QPoint(a.right() - klein.width() / 2, a.top() + 20), klein,
         QPoint(a.right() + 1 - klein.width(), a.top() + 20)},
        {"off the top", QPoint(a.left() + 10, a.top() - 40), klein, QPoint(a.left() + 10, a.top())},
        {"half off the bottom", QPoint(a.left() + 10, a.bottom() - klein.height() / 2), klein,
         QPoint(a.left() + 10, a.bottom() + 1 - klein.height())},
        {"off the right and the bottom at once", a.bottomRight() - QPoint(5, 5), klein,
         a.bottomRight() + QPoint(1, 1) - QPoint(klein.width(), klein.height())},
        {"on no screen: the primary screen's area", a.bottomRight() + QPoint(50000, 50000), klein,
         a.bottomRight() + QPoint(1, 1) - QPoint(klein.width(), klein.height())},
        {"on no screen, to the upper left", QPoint(-50000, -50000), klein, a.topLeft()},
        {"as large as the area", a.topLeft() + QPoint(30, 30), a.size(), a.topLeft()},
        {"larger than the area", a.topLeft() + QPoint(30, 30), a.size() + QSize(100, 50), a.topLeft()},
        {"only wider than the area", QPoint(a.left() + 30, a.bottom() - 5), QSize(a.width() + 10, klein.height()),
         QPoint(a.left(), a.bottom() + 1 - klein.height())},
        {"only taller than the area", QPoint(a.right() - 5, a.top() + 30), QSize(klein.width(), a.height() + 10),
         QPoint(a.right() + 1 - klein.width(), a.top())},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QPoint p = ui::platz_auf_schirm(f.ecke, f.rahmen);
        EXPECT_EQ(p, f.platz);
        if (f.rahmen.width() <= a.width() && f.rahmen.height() <= a.height()) {
            EXPECT_TRUE(a.contains(QRect(p, f.rahmen)));
        }
    }
}

TEST(FensterPlatz, AnAreaAwayFromTheOriginKeepsItsOffset) {
    // A second screen to the right with a panel along its top, in twips.
    const QRectF a(19200, 450, 15360, 11070);
    struct Fall {
        QPointF ecke;
        QSizeF rahmen;
        QPointF platz;
    };
    const Fall faelle[] = {
        {{20000, 1000}, {6000, 4000}, {20000, 1000}},
        {{19000, 300}, {6000, 4000}, {19200, 450}},                 // off its left and under the panel
        {{33000, 9000}, {6000, 4000}, {34560 - 6000, 11520 - 4000}}, // off its right and bottom
        {{25000, 5000}, {16000, 12000}, {19200, 450}},              // larger than the area
    };
    for (const Fall& f : faelle) {
        const QPointF p = ui::platz_in_flaeche(f.ecke, f.rahmen, a);
        EXPECT_DOUBLE_EQ(p.x(), f.platz.x()) << f.ecke.x() << " " << f.ecke.y();
        EXPECT_DOUBLE_EQ(p.y(), f.platz.y()) << f.ecke.x() << " " << f.ecke.y();
    }
}

// A size saved on a larger screen comes back cut to the area, its frame counted, never below
// the window's design size; a proportion asked for is kept.
TEST(FensterPlatz, ASavedSizeLargerThanTheAreaIsCutToIt) {
    // 1024 x 768 with a 40 px panel along the bottom; a frame of 4 px beside and 24 px above.
    const QRect a(0, 0, 1024, 728);
    const QMargins rand(4, 24, 4, 4);
    const QSize design(640, 419);
    struct Fall {
        const char* name;
        QSize innen;
        QRect flaeche;
        double proportion;
        QSize soll;
    };
    const Fall faelle[] = {
        {"fits: stays", {800, 600}, a, 0, {800, 600}},
        {"the frame just fits", {1016, 700}, a, 0, {1016, 700}},
        {"saved on 1600 x 1000", {1027, 628}, {0, 0, 800, 600}, 0, {792, 572}},
        {"only too wide", {1500, 600}, a, 0, {1016, 600}},
        {"only too tall", {700, 900}, a, 0, {700, 700}},
        {"a damaged size", {66666666, 66666666}, a, 0, {1016, 700}},
        {"an area under a top panel, off the origin", {1500, 1000}, {1600, 40, 1280, 984}, 0, {1272, 956}},
        {"never below the design size", {1027, 628}, {0, 0, 600, 400}, 0, design},
        {"the design size kept along one side only", {1027, 628}, {0, 0, 1000, 400}, 0, {992, 419}},
        {"the proportion kept: cut by the width", {1500, 1061}, {0, 0, 1280, 1000}, 0.707, {1272, 899}},
        {"the proportion kept: cut by the height", {1200, 848}, a, 0.707, {990, 700}},
        {"the proportion of a window that fits stays", {600, 424}, a, 0.707, {600, 424}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QSize kleinste = f.proportion > 0 ? QSize() : design;
        const QSize g = ui::groesse_in_flaeche(f.innen, rand, kleinste, f.flaeche, f.proportion);
        EXPECT_EQ(g, f.soll);
        if (f.proportion > 0) EXPECT_NEAR(g.height(), g.width() * f.proportion, 1);
        // Where the area holds the design size the whole frame fits, wherever it goes.
        if (f.flaeche.width() >= design.width() + 8 && f.flaeche.height() >= design.height() + 28) {
            const QSize rahmen = g.grownBy(rand);
            EXPECT_LE(rahmen.width(), f.flaeche.width());
            EXPECT_LE(rahmen.height(), f.flaeche.height());
        }
    }
}

// A window brought back at a saved place with a saved size larger than the screen: the
// frame it shows with lies wholly inside the area; a window whose design size is larger
// than the area keeps it and starts at the area's top left.
TEST(FensterPlatz, AWindowBroughtBackWithASizeLargerThanTheAreaShowsWhole) {
    const QRect a = flaeche();
    struct Fall {
        const char* name;
        QPoint ecke;
        QSize innen;
        QSize kleinste;
    };
    const Fall faelle[] = {
        {"a damaged size", a.topLeft() + QPoint(50, 30), QSize(66666666, 66666666), QSize()},
        {"saved on a larger screen, at its lower right", a.bottomRight() - QPoint(100, 100),
         QSize(a.width() + 227, a.height() + 28), QSize()},
        {"a design size larger than the area", a.topLeft() + QPoint(50, 30), QSize(a.width() * 2, a.height() * 2),
         QSize(a.width() + 100, a.height() + 60)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto w = std::make_unique<QWidget>();
        if (f.kleinste.isValid()) w->setMinimumSize(f.kleinste);
        const QSize g = ui::fenster_zurueckholen(w.get(), f.ecke, f.innen);
        // Cut before it shows, so that no window of the saved size is ever made.
        ASSERT_LE(g.width(), std::max(a.width(), f.kleinste.width()));
        ASSERT_LE(g.height(), std::max(a.height(), f.kleinste.height()));
        ui::zeigen_und_warten(w.get());
        const QRect r = w->frameGeometry();
        if (f.kleinste.isValid()) {
            EXPECT_EQ(w->size(), f.kleinste);
            EXPECT_EQ(r.topLeft(), a.topLeft());
        } else {
            EXPECT_TRUE(a.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            // Cut to the area, not further: the frame reaches its right and bottom edges.
            EXPECT_EQ(r.right(), a.right());
            EXPECT_EQ(r.bottom(), a.bottom());
        }
    }
}

TEST(FensterPlatz, AWindowPlacedHalfOffTheScreenShowsWhole) {
    const QRect a = flaeche();
    auto w = std::make_unique<QWidget>();
    w->resize(a.width() / 2, a.height() / 2);
    ui::fenster_platzieren(w.get(), a.bottomRight() - QPoint(a.width() / 4, a.height() / 4));
    ui::zeigen_und_warten(w.get());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(a.contains(w->frameGeometry())) << w->frameGeometry().x() << "," << w->frameGeometry().y();
    // The frame ends at the area's right and bottom edges.
    EXPECT_EQ(w->frameGeometry().right(), a.right());
    EXPECT_EQ(w->frameGeometry().bottom(), a.bottom());
}

// A window shown low on the screen whose scrolled content then takes its size (a longer
// caption, another language): cut where the area is too small, grown where it has room, its
// frame goes back wholly inside the area.
TEST(FensterPlatz, AWindowWhoseScrolledSizeIsFixedComesBackInsideTheArea) {
    const QRect a = flaeche();
    struct Fall {
        const char* name;
        QSize ganz;        // the size with all of its content in view
        bool hoehe_cut;    // the area cuts its height
    };
    const Fall faelle[] = {
        {"taller than the area: cut to it", QSize(a.width() / 3, a.height() * 2), true},
        {"grown, with room in the area", QSize(a.width() / 3, a.height() / 2), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto w = std::make_unique<QWidget>();
        auto* inhalt = new QWidget;
        inhalt->setMinimumSize(f.ganz);
        auto* spalte = new QVBoxLayout(w.get());
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->addWidget(ui::rollbereich(w.get(), inhalt, "inhalt"));
        w->resize(120, 80);
        ui::fenster_platzieren(w.get(), a.bottomRight() - QPoint(130, 90));
        ui::zeigen_und_warten(w.get());
        ASSERT_TRUE(a.contains(w->frameGeometry()));
        ui::rollgroesse_setzen(w.get(), f.ganz, a);
        QApplication::processEvents();
        const QRect r = w->frameGeometry();
        EXPECT_TRUE(a.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_EQ(r.bottom(), a.bottom());
        if (f.hoehe_cut) {
            EXPECT_EQ(r.top(), a.top());
            EXPECT_LT(w->height(), f.ganz.height());
        } else {
            EXPECT_EQ(w->size(), f.ganz);
        }
        EXPECT_FALSE(ui::rollgroesse_faellig(w.get(), a));
    }
}

// X11 tells the frame only once the window shows, and may put the inner area where the frame
// was asked for: the window comes whole to its place once it shows with its frame.
TEST(FensterPlatz, TheFrameKnownOnlyOnceShownStillEndsInsideTheArea) {
    const QRect a = flaeche();
    auto w = std::make_unique<QWidget>();
    w->resize(a.width() / 2, a.height() / 2);
    const QPoint ecke = a.bottomRight() + QPoint(1, 1) - QPoint(w->width(), w->height());
    ui::fenster_platzieren(w.get(), ecke);
    ui::zeigen_und_warten(w.get());
    const QRect rahmen = w->frameGeometry();
    EXPECT_TRUE(a.contains(rahmen));
    if (rahmen.size() != w->size()) {
        // With a frame the window had to come up and left by the frame's size.
        EXPECT_LT(rahmen.top(), ecke.y());
        EXPECT_EQ(rahmen.bottom(), a.bottom());
    }
    // Moved afterwards, it stays where it was put.
    w->move(a.topLeft() + QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(w->frameGeometry().topLeft(), a.topLeft() + QPoint(5, 5));
}

} // namespace

// Places and sizes of a damaged settings file: the pixels stop at the largest window size,
// so that nothing overflows when they are added up or handed to the window system.
TEST(Twips, PixelsStopAtTheLargestWindowSize) {
    const struct {
        double twips;
        int px;
    } cases[] = {
        {1500.0, 100},
        {-750.0, -50},
        {999999999.0, 16777215},
        {2147483647.0, 16777215},
        {-2147483648.0, -16777215},
        {1e300, 16777215},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::px_from_twips(nullptr, c.twips), c.px) << c.twips;
}
