// The mouse moving over the drawing window offscreen: the hover label after 0.3 s of rest
// (on a scripted clock), the cursor position label in degrees, in a grid and as the map
// under the cursor, and the clean-up of a drag whose release was lost.
#include "tests/ui/drawing/zeich_fixture.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>

#include "app/jobs.h"
#include "draw/ansicht.h"
#include "geo/pos_text.h"
#include "platform/text.h"

namespace {

using zeichtest::fakt;

app::DrawSettings& einst() { return app::state().zeich_einst; }

class BewegungTest : public zeichtest::ZeichTest {
protected:
    void bewegen(ui::zeich& z, QPoint p, Qt::MouseButtons b = Qt::NoButton) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), z.mapToGlobal(QPointF(p)), Qt::NoButton, b, Qt::NoModifier);
        QApplication::sendEvent(&z, &e);
    }
    static std::string text(const QLabel* l) { return platform::from_qstring(l->text()); }
    // The label of pos_text for a position: zone, x and y.
    static std::array<std::string, 3> lage(const geo::pos_rec& p) {
        std::array<std::string, 3> t;
        geo::pos_text(p, t[0], t[1], t[2], 0, -1);
        return t;
    }
};

// ---- the hover label ----

TEST_F(BewegungTest, HoverLabelAppearsAfterTheMouseRestedOverAWaypoint) {
    ui::zeich& z = gezeigt();
    const int32_t i = wegpunkt(100, 80);
    model::state().wayp[static_cast<size_t>(i)].name = "  KIRCHE ";
    model::state().wayp[static_cast<size_t>(i)].comment = "Turm <b>alt</b>";
    const QPoint p = treffer_setzen(i);
    platform::ScriptedTime uhr(1000, 0.05);
    bewegen(z, p);
    EXPECT_GE(uhr.jetzt, 1000.3);
    EXPECT_LT(uhr.jetzt, 1000.5);
    ASSERT_TRUE(z.wp_popup->isVisible());
    EXPECT_EQ(einst().treffer_wp, i);
    const std::string t = text(z.wp_popup);
    EXPECT_EQ(t.rfind("KIRCHE\n", 0), 0u) << t;
    EXPECT_NE(t.find("Turm <b>alt</b>"), std::string::npos);  // plain text
    EXPECT_EQ(z.wp_popup->textFormat(), Qt::PlainText);
    const auto l = lage(an(100, 80));
    EXPECT_NE(t.find(l[2] + "  " + l[1]), std::string::npos);  // latitude first
    // Below the waypoint, on the right of it, joined by a vertical line of 10 pixels.
    EXPECT_EQ(z.wp_popup->x(), p.x());
    EXPECT_EQ(z.wp_popup->y(), p.y() + 10);
    EXPECT_TRUE(z.wp_line->isVisible());
    EXPECT_EQ(z.wp_line->geometry().left(), p.x());
    EXPECT_EQ(z.wp_line->geometry().top(), p.y());
    EXPECT_EQ(z.wp_line->height(), 11);

    // Moving on over empty ground: hidden again, no waypoint.
    bewegen(z, p + QPoint(40, 40));
    EXPECT_FALSE(z.wp_popup->isVisible());
    EXPECT_FALSE(z.wp_line->isVisible());
    EXPECT_EQ(einst().treffer_wp, -1);

    // A zoom moves the waypoint away from the label: the label goes with the redraw.
    bewegen(z, p);
    ASSERT_TRUE(z.wp_popup->isVisible());
    z.Zoomb[1]->click();
    EXPECT_EQ(durchgaenge, 1);
    EXPECT_FALSE(z.wp_popup->isVisible());
    EXPECT_FALSE(z.wp_line->isVisible());
}

TEST_F(BewegungTest, TheOneSecondNoticeTakesTheHoverLabelsLeaderLineAway) {
    ui::zeich& z = gezeigt();
    const int32_t i = wegpunkt(100, 80);
    const QPoint p = treffer_setzen(i);
    {
        platform::ScriptedTime uhr(1000, 0.05);
        bewegen(z, p);
    }
    ASSERT_TRUE(z.wp_line->isVisible());
    ASSERT_EQ(z.grab().toImage().pixelColor(p + QPoint(0, 5)), QColor(Qt::black));
    // The notice at the last press, far from the waypoint; the window as it shows during
    // the notice's second.
    einst().maus_x = 500;
    einst().maus_y = 400;
    QImage waehrend;
    const platform::ZeitHooks vorher =
        platform::set_zeit_hooks({[] { return 2000.0; }, [] {}, [&](int) { waehrend = z.grab().toImage(); }});
    z.wp_popup_zeigen("Moved", -100, 0);
    platform::set_zeit_hooks(vorher);
    ASSERT_FALSE(waehrend.isNull());
    // Under the waypoint the picture shows through: light grey, no black leader line.
    for (int dy = 1; dy <= 10; ++dy) EXPECT_EQ(waehrend.pixelColor(p + QPoint(0, dy)), QColor(230, 230, 230)) << dy;
    EXPECT_FALSE(z.wp_line->isVisible());
}

TEST_F(BewegungTest, HoverLabelStaysInsideTheWindowAtTheRightAndLowerEdges) {
    ui::zeich& z = gezeigt();
    draw::state().zeichnung.pixel_treffer.dimensionieren(280, 200);
    platform::ScriptedTime uhr(1000, 0.05);
    // (waypoint place in mm, right-aligned to the left, above)
    const std::tuple<float, float, bool, bool> faelle[] = {
        {60, 60, false, false}, {276, 60, true, false}, {60, 194, false, true}, {276, 194, true, true}};
    for (auto [x, y, links, oben] : faelle) {
        SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
        const int32_t i = wegpunkt(x, y);
        const QPoint p = treffer_setzen(i);
        bewegen(z, p);
        ASSERT_TRUE(z.wp_popup->isVisible());
        const QRect r = z.wp_popup->geometry();
        EXPECT_EQ(r.left() == p.x() - r.width(), links);
        EXPECT_EQ(z.wp_popup->alignment().testFlag(Qt::AlignRight), links);
        EXPECT_EQ(r.top() == p.y() - 10 - r.height(), oben);
        EXPECT_LE(r.right(), z.width());
        EXPECT_LE(r.bottom(), z.height());
        bewegen(z, QPoint(5, 5));
    }
}

TEST_F(BewegungTest, APressOrADragDuringTheWaitShowsNoLabel) {
    ui::zeich& z = gezeigt();
    const QPoint p = treffer_setzen(wegpunkt(100, 80));
    platform::ScriptedTime uhr(1000, 0.05);
    // A press while the wait runs ends it.
    uhr.ereignisse.push_back([&] { QTest::mousePress(&z, Qt::RightButton, {}, p); });
    bewegen(z, p);
    EXPECT_FALSE(z.wp_popup->isVisible());
    EXPECT_EQ(einst().zieh_modus, 1);
    // A zoom-frame move shows the rubber band and no label.
    bewegen(z, p + QPoint(30, 30), Qt::RightButton);
    EXPECT_FALSE(z.wp_popup->isVisible());
    QTest::mouseRelease(&z, Qt::RightButton, {}, p + QPoint(30, 30));
    EXPECT_EQ(durchgaenge, 1);

    // Moves that arrive while the wait runs only renew it: one decision, at the last place.
    const double start = uhr.jetzt;
    uhr.ereignisse.push_back([&] { bewegen(z, p + QPoint(1, 0)); });
    uhr.ereignisse.push_back([&] { bewegen(z, p); });
    bewegen(z, QPoint(600, 400));
    EXPECT_TRUE(z.wp_popup->isVisible());
    EXPECT_GE(uhr.jetzt - start, 0.35);
}

TEST_F(BewegungTest, MovesAreIgnoredWhileAClickWaitsOrThePassDraws) {
    ui::zeich& z = gezeigt();
    einst().pos_anzeige = 1;
    z.pos->setText("vorher");
    z.pos->hide();
    z.klick_warten = -1;
    bewegen(z, QPoint(300, 300));
    z.klick_warten = 0;
    app::jobs().job_fenster = 3;
    bewegen(z, QPoint(301, 300));
    app::jobs().job_fenster = 0;
    engine::state().zeichnen_aktiv = -1;
    bewegen(z, QPoint(302, 300));
    engine::state().zeichnen_aktiv = 0;
    EXPECT_EQ(text(z.pos), "vorher");
    EXPECT_FALSE(z.pos->isVisibleTo(&z));
}

// ---- the position label ----

TEST_F(BewegungTest, PositionLabelShowsDistanceBearingAndTheCoordinates) {
    ui::zeich& z = gezeigt();
    einst().pos_anzeige = 1;
    // The reference point in the middle of the sheet; the cursor straight below it on the
    // sheet, that is south of it on the central meridian.
    const float mx = 10 + 259 / 2.0f, my = 98.9f;
    const geo::pos_rec r = an(mx, my);
    model::state().ref_point = model::refp_rec{"HOME", r.lat, r.lon};
    const QPoint p(static_cast<int>(mx * fakt), static_cast<int>((my + 40) * fakt));
    const geo::pos_rec q = an(p.x() / fakt, p.y() / fakt);
    for (int16_t fmt : {0, 3}) {
        SCOPED_TRACE(fmt);
        geo::state().posform = fmt;
        bewegen(z, p + QPoint(fmt, 0));
        bewegen(z, p);
        ASSERT_TRUE(z.pos->isVisibleTo(&z));
        const std::string t = text(z.pos);
        EXPECT_EQ(t.rfind("from HOME ", 0), 0u) << t;
        EXPECT_NE(t.find(" km 180\xB0   "), std::string::npos) << t;  // bearing from HOME to the cursor
        const auto l = lage(q);
        if (fmt == 0) EXPECT_NE(t.find("  " + l[2] + "  " + l[1] + " "), std::string::npos) << t;
        else EXPECT_NE(t.find(l[0] + "  " + l[1] + "  " + l[2] + " "), std::string::npos) << t;
    }
    // Over the margin the label goes; back inside it comes again.
    bewegen(z, QPoint(10, 300));
    EXPECT_FALSE(z.pos->isVisibleTo(&z));
    bewegen(z, p);
    EXPECT_TRUE(z.pos->isVisibleTo(&z));
    // Switched off, the label keeps what it showed.
    einst().pos_anzeige = 0;
    bewegen(z, QPoint(10, 300));
    EXPECT_TRUE(z.pos->isVisibleTo(&z));
}

TEST_F(BewegungTest, PositionLabelShowsTheMapUnderTheCursor) {
    ui::zeich& z = gezeigt();
    einst().pos_anzeige = 2;
    draw::Ansicht& a = draw::ansicht();
    a.karten.resize(3);
    a.karten[0].image = "/karten/tk25/ammersee.png";
    a.karten[0].title = "Ammersee & Umgebung";
    a.karten[2].image = "/karten/alpen.jpg";
    a.karten[2].title = "Alpen";
    auto& hm = draw::state().zeichnung.pixel_treffer;
    hm.at(100, 100, 2) = 1;
    hm.at(120, 100, 2) = -3;
    const std::tuple<int, int16_t, std::string> faelle[] = {
        {80, 0, "No map here"},
        {100, 0, "Map  ammersee.png  Ammersee & Umgebung"},
        {100, 2, "Current map  ammersee.png  Ammersee & Umgebung"},
        {120, 2, "Map 3  alpen.jpg  Alpen"},
    };
    for (auto [x, kmax, erwartet] : faelle) {
        a.karten_max = kmax;
        bewegen(z, QPoint(x * 3 + 1, 300));
        bewegen(z, QPoint(x * 3, 300));
        EXPECT_EQ(text(z.pos), erwartet);
    }
}

// ---- a lost release ----

TEST_F(BewegungTest, AButtonlessMoveCleansUpADragWhoseReleaseWasLost) {
    ui::zeich& z = gezeigt();
    platform::ScriptedTime uhr(1000, 0.05);
    QTest::mousePress(&z, Qt::MiddleButton, {}, QPoint(300, 300));
    ASSERT_FALSE(z.zeich_scroll->isHidden());
    bewegen(z, QPoint(320, 300), Qt::MiddleButton);
    EXPECT_EQ(z.zeich_scroll->x(), 20);
    bewegen(z, QPoint(330, 300));
    EXPECT_EQ(einst().zieh_modus, 0);
    EXPECT_TRUE(z.zeich_scroll->isHidden());
    EXPECT_TRUE(z.zeich_scroll->pixmap().isNull());

    // A zoom frame left over is erased from the picture.
    const QImage vorher = z.bild().bild().copy();
    QTest::mousePress(&z, Qt::RightButton, {}, QPoint(200, 150));
    bewegen(z, QPoint(400, 300), Qt::RightButton);
    EXPECT_NE(z.bild().bild(), vorher);
    bewegen(z, QPoint(401, 300));
    EXPECT_EQ(einst().zieh_modus, 0);
    EXPECT_EQ(z.bild().bild(), vorher);
    EXPECT_EQ(durchgaenge, 0);
}

} // namespace

namespace {

TEST_F(BewegungTest, DuringPlaybackTheLabelShowsNoWaypoint) {
    ui::zeich& z = gezeigt();
    const int32_t i = wegpunkt(100, 80);
    const QPoint p = treffer_setzen(i);
    platform::ScriptedTime uhr(1000, 0.05);
    // The playback shows its pause in the label: a rest over a waypoint leaves it alone.
    einst().play_aktiv = 1;
    z.wp_popup->setText(QStringLiteral("Pause 2:00"));
    z.wp_popup->show();
    bewegen(z, p);
    EXPECT_TRUE(z.wp_popup->isVisible());
    EXPECT_EQ(text(z.wp_popup), "Pause 2:00");
    EXPECT_EQ(einst().treffer_wp, -1);
    einst().play_aktiv = 0;
    bewegen(z, p + QPoint(1, 0));
    bewegen(z, p);
    EXPECT_EQ(einst().treffer_wp, i);
}

} // namespace
