// Track points on the drawing window in the track edit mode: clicking a point, marking a
// range by a drag between points, a frame or the profile diagram, hand moves and inserts,
// the range commands and the popup's cursor commands.
#include "tests/ui/drawing/zeich_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

#include <tuple>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/times.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/mark_befehle.h"
#include "draw/mark_bereich.h"
#include "draw/track_loeschen.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/zeich_auftrag.h"
#include "engine/sicht.h"
#include "engine/zeichnen.h"
#include "geo/state.h"
#include "geo/pos_text.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "platform/bild_flaeche.h"
#include "platform/clipboard.h"
#include "platform/date.h"
#include "platform/text.h"
#include "ui/panel/zeich_st.h"
#include "ui/drawing/zeich_tasten.h"
#include "ui/drawing/zeich_tp.h"
#include "ui/drawing/zeich_wp.h"
#include "ui/edit/seltrack.h"
#include "ui/edit/waypoint.h"

namespace {

using zeichtest::fakt;

app::DrawSettings& einst() { return app::state().zeich_einst; }
app::AppState& st() { return app::state(); }
draw::DrawState& d() { return draw::state(); }

// The distance of a pixel from a line piece.
double abstand(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double l2 = QPointF::dotProduct(ab, ab);
    const double t = l2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / l2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * ab - p;
    return std::sqrt(QPointF::dotProduct(q, q));
}

// A line piece between two places of the window, in pixels.
using Stueck = std::pair<QPointF, QPointF>;

// A circle that stays: its centre, its radius and the width of its line, in pixels.
struct Kreis {
    QPointF mitte;
    double radius, breite;
};

// The pixels of the picture within 7 pixels of a piece of weg, more than 6 pixels away from
// every piece of bleibt and off the circles that stay, that are not white: what a deletion
// left of the pieces it removed.
int rest_um(const QImage& bild, const std::vector<Stueck>& weg, const std::vector<Stueck>& bleibt,
            const std::vector<Kreis>& kreise = {}) {
    int rest = 0;
    for (const auto& [a, b] : weg) {
        const QRectF um = QRectF(a, b).normalized().adjusted(-8, -8, 8, 8);
        for (int y = static_cast<int>(um.top()); y <= static_cast<int>(um.bottom()); ++y)
            for (int x = static_cast<int>(um.left()); x <= static_cast<int>(um.right()); ++x) {
                const QPointF p(x, y);
                if (abstand(p, a, b) > 7) continue;
                bool nahe = false;
                for (const auto& [c, e] : bleibt) nahe = nahe || abstand(p, c, e) <= 6;
                for (const Kreis& k : kreise)
                    nahe = nahe || std::abs(abstand(p, k.mitte, k.mitte) - k.radius) <= k.breite / 2 + 1.5;
                if (!nahe && bild.pixel(x, y) != qRgb(255, 255, 255)) ++rest;
            }
    }
    return rest;
}

// The pixels that are not white on the line of a circle, away from the pieces that stay.
int auf_kreis(const QImage& bild, const Kreis& k, const std::vector<Stueck>& bleibt) {
    int n = 0;
    const int r = static_cast<int>(k.radius + k.breite) + 2;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const QPointF p = k.mitte + QPointF(dx, dy);
            if (std::abs(std::hypot(dx, dy) - k.radius) > k.breite / 2 + 1.5) continue;
            bool nahe = false;
            for (const auto& [a, e] : bleibt) nahe = nahe || abstand(p, a, e) <= 6;
            const QPoint q = p.toPoint();
            if (!nahe && bild.rect().contains(q) && bild.pixel(q) != qRgb(255, 255, 255)) ++n;
        }
    return n;
}

struct Zbe {
    int16_t art;
    int32_t von, bis;
    bool operator==(const Zbe&) const = default;
};

class TpTest : public zeichtest::ZeichTest {
protected:
    void SetUp() override {
        ZeichTest::SetUp();
        ui::zeich_wp_installieren();
        ui::zeich_tp_installieren();
        ui::zeich_wp_nachbarn() = ui::ZeichWpNachbarn{};
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        draw::mark_befehl_nachbarn() = draw::MarkBefehlNachbarn{};
        draw::track_nachbarn() = draw::TrackNachbarn{};
        einst().zeich_st.zeigen_t.value = 1;
        einst().zeich_st.zeigen_w.value = 0;
        einst().track_edit_aktiv = true;
        einst().font_size[14] = 3;
        einst().font_size[20] = 15;
        st().mark_von = st().mark_bis = -1;
        model::save_state().track_geaendert = false;
        app::register_job("ZBE", [this](const std::string& p) {
            const app::ZbeParameter z = app::zbe_parameter(p);
            bereiche.push_back({z.modus, z.von, z.bis});
        });
        ui::zeich_st_nachbarn().track_loeschen = [this](int16_t m) { geloescht.push_back(m); };
        // The edit mode's end hides the Edit Track panel through this.
        draw::track_nachbarn().edit_panel_verbergen = [this] { ++beendet; };
        // A clock that moves on by itself, so that the click wait of a plain release ends.
        uhr = std::make_unique<platform::ScriptedTime>(1000, 0.05);
    }
    void TearDown() override {
        uhr.reset();
        draw::auswert_nachbarn().diagramm_zeichnen = nullptr;
        ui::waypoint_entladen();
        ui::zeich_wp_nachbarn() = ui::ZeichWpNachbarn{};
        ui::zeich_st_nachbarn() = ui::ZeichStNachbarn{};
        draw::mark_befehl_nachbarn() = draw::MarkBefehlNachbarn{};
        draw::track_nachbarn() = draw::TrackNachbarn{};
        ZeichTest::TearDown();
    }
    // Deletes as the program does: the panel's delete removes the points, the range drawings
    // run on the window's picture, the diagram draws nothing.
    void echt_loeschen() {
        ui::zeich_st_nachbarn().track_loeschen = [](int16_t m) { draw::track_loeschen(m); };
        app::register_job("ZBE", [](const std::string& p) {
            const app::ZbeParameter z = app::zbe_parameter(p);
            draw::mark_bereich_job(z.modus, z.von, z.bis);
        });
        draw::auswert_nachbarn().diagramm_zeichnen = [](int16_t) {};
    }
    ui::zeich& fenster_zeigen() {
        ui::zeich& z = gezeigt();
        z.bild().set_scale(0, 0, 840 / fakt, 594 / fakt);
        z.popup_zeigen = [this](QMenu& m) -> QAction* {
            popups.push_back(m.objectName().toStdString());
            for (QAction* a : m.actions())
                if (a->isVisible() && a->objectName().toStdString() == waehlen.first &&
                    a->property("index").toInt() == waehlen.second)
                    return a;
            return nullptr;
        };
        return z;
    }
    // Points 0 .. n-1 on a line across the sheet, 10 mm apart, each with a time.
    void linie(int n, float y_mm = 50) {
        for (int i = 0; i < n; ++i) {
            trackpunkt(20 + 10.0f * static_cast<float>(i), y_mm, i == 0 ? 1 : 0);
            d().trackp.back().time = 1000 + 60 * i;
            d().trackp.back().alt = static_cast<int16_t>(100 + i);
        }
        d().track_max = 0;
        d().track_namen = {"T"};
    }
    QPoint px(int32_t i) { return trackpunkt_px(i).toPoint(); }
    // Eight points zigzagging west to east, the track "T"; the first starts it.
    void zickzack() {
        d().trackp.clear();
        d().trackp_max = -1;
        d().akt_trackp = 0;
        for (int i = 0; i < 8; ++i) DrawTest::trackpunkt(47.7 + (i % 2 ? 0.08 : 0.0) + 0.01 * i, 10.8 + 0.1 * i);
        d().trackp[0].seg_start = -1;
        d().track_max = 0;
        d().track_namen = {"T"};
    }
    // The drawing draws the sheet into the window; the places of the points on the window,
    // as it put them.
    std::vector<QPointF> ganz_zeichnen() {
        int16_t ziel = 0;
        engine::zeich_zeichnen_do(ziel);
        QApplication::processEvents();
        const draw::Zeichnung& zn = d().zeichnung;
        std::vector<QPointF> ort;
        for (int32_t i = 0; i <= d().trackp_max; ++i) {
            float x = 0, y = 0;
            draw::trackp_xy(i, x, y);
            ort.emplace_back(x * zn.fenster_fakt_x, y * zn.fenster_fakt_y);
        }
        return ort;
    }
    // The window shown and the zigzag drawn on it in full, the whole track in view, its line
    // breite wide, its points shown or not, point segment starting a segment too (-1 none),
    // no range highlighted before; the places of its points on the window.
    std::vector<QPointF> zickzack_ganz(int16_t breite, bool punkte, int32_t segment = -1) {
        app::ZeichStControls& zs = einst().zeich_st;
        zs.Massstab_akt = {true, false, false};
        zs.gesamt_t.value = 1;
        zs.zeigen_g.value = 0;
        zs.zeigen_p.value = punkte ? 1 : 0;
        fenster_zeigen();
        zickzack();
        if (segment >= 0) d().trackp[static_cast<size_t>(segment)].seg_start = -1;
        draw::reset_mark_bereich();
        einst().font_size[14] = breite;
        return ganz_zeichnen();
    }
    void ziehen(QPoint von, QPoint nach, Qt::KeyboardModifiers mod = {}) {
        QTest::mousePress(fenster.get(), Qt::LeftButton, mod, von);
        QTest::mouseRelease(fenster.get(), Qt::LeftButton, mod, nach);
    }
    geo::pos_rec lage(int32_t i) {
        const draw::trackp_rec& p = d().trackp.at(static_cast<size_t>(i));
        return geo::pos_rec{p.lat, p.lon};
    }
    QRgb pixel(QPointF p) { return fenster->bild().bild().pixel(p.toPoint()); }

    std::vector<Zbe> bereiche;
    std::vector<int16_t> geloescht;
    std::vector<std::string> popups;
    std::pair<std::string, int> waehlen;
    int beendet = 0;
    std::unique_ptr<platform::ScriptedTime> uhr;
};

// ---- clicking points and marking ranges ----

TEST_F(TpTest, AClickOnAPointMakesItCurrentAndKeepsTheRange) {
    fenster_zeigen();
    linie(10);
    st().mark_von = 2;
    st().mark_bis = 4;
    ziehen(px(6), px(6) + QPoint(1, 0));
    EXPECT_EQ(draw::trackp_akt(), 6);
    EXPECT_EQ(st().mark_von, 2);
    EXPECT_EQ(st().mark_bis, 4);
    EXPECT_EQ(einst().treffer_tp, -1);
    EXPECT_EQ(einst().maus_x, -1);
}

TEST_F(TpTest, ADragBetweenTwoPointsMarksTheRangeInOrder) {
    fenster_zeigen();
    linie(10);
    // From 7 back to 3, and (an intentional difference from the press-on-the-first-points
    // rule) back to the first points too: those ranges begin at the track's start.
    const std::tuple<int, int, int, int> faelle[] = {{7, 3, 3, 7}, {3, 7, 3, 7}, {7, 1, 1, 7}, {7, 0, 0, 7}};
    for (const auto& [a, b, von, bis] : faelle) {
        bereiche.clear();
        const uint64_t vorher = draw::auswert_stand().aufrufe;
        ziehen(px(a), px(b));
        EXPECT_EQ(st().mark_von, von) << a << "->" << b;
        EXPECT_EQ(st().mark_bis, bis) << a << "->" << b;
        EXPECT_EQ(bereiche, (std::vector<Zbe>{{1, von, bis}}));
        EXPECT_GT(draw::auswert_stand().aufrufe, vorher);
    }
}

TEST_F(TpTest, ADragFromAPointToEmptyGroundOnlyRemovesTheLine) {
    fenster_zeigen();
    linie(10);
    draw::trackp_akt_setzen(2);
    ziehen(px(5), px(5) + QPoint(0, 120));
    EXPECT_EQ(st().mark_von, -1);
    EXPECT_EQ(draw::trackp_akt(), 2);
    EXPECT_TRUE(bereiche.empty());
    EXPECT_EQ(einst().treffer_tp, -1);
}

TEST_F(TpTest, AClickOnAPointSwitchesTrackEditingOn) {
    ui::ZeichStScope panel;
    panel.window();
    ui::zeich& z = fenster_zeigen();
    linie(5);
    einst().track_edit_aktiv = false;
    // The press was recorded while editing was on; the release finds editing off.
    einst().treffer_tp = 3;
    einst().maus_x = static_cast<float>(px(3).x());
    einst().maus_y = static_cast<float>(px(3).y());
    float x = einst().maus_x, y = einst().maus_y;
    z.Form_MouseUp(1, 0, x, y);
    EXPECT_TRUE(einst().track_edit_aktiv);
    EXPECT_FALSE(panel.window().zeich_pu->isHidden());
    EXPECT_EQ(draw::trackp_akt(), 3);
}

TEST_F(TpTest, AFrameMarksThePointsInsideItFromEitherCorner) {
    fenster_zeigen();
    linie(10);
    // Points 3 .. 5 lie between x = 50 and 70 mm.
    const QPoint links_oben(3 * 47, 3 * 40), rechts_unten(3 * 73, 3 * 60);
    for (const auto& [a, b] : {std::pair{links_oben, rechts_unten}, std::pair{rechts_unten, links_oben}}) {
        bereiche.clear();
        st().mark_von = st().mark_bis = -1;
        ziehen(a, b);
        EXPECT_EQ(st().mark_von, 3);
        EXPECT_EQ(st().mark_bis, 5);
        EXPECT_EQ(bereiche, (std::vector<Zbe>{{1, 3, 5}}));
        EXPECT_EQ(einst().treffer_tp, -1);
    }
    EXPECT_TRUE(popups.empty());
}

TEST_F(TpTest, ATinyFrameIsAClickThatShowsTheEditingPopup) {
    fenster_zeigen();
    linie(3);
    const QPoint a(600, 450);
    ziehen(a, a + QPoint(1, 1));
    EXPECT_EQ(popups, (std::vector<std::string>{"mm_wayp"}));
    // Two pixels wide already marks (nothing inside: no range).
    popups.clear();
    ziehen(a, a + QPoint(2, 0));
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(st().mark_von, -1);
}

TEST_F(TpTest, ADragInTheDiagramBandMarksByTheDiagramPositions) {
    ui::zeich& z = fenster_zeigen();
    (void)z;
    linie(10);
    // The band at the bottom of the window; the points at x = 100, 110, .. mm in it, point 4
    // not placed.
    ui::ZeichNachbarn& n = ui::zeich_nachbarn();
    n.diag_x_links = 0;
    n.diag_x_rechts = 840;
    n.diag_y_oben = 500;
    n.diag_y_unten = 590;
    for (int i = 0; i < 10; ++i) d().trackp[static_cast<size_t>(i)].diag_x = 100 + 10.0f * static_cast<float>(i);
    d().trackp[4].diag_x = -1;
    auto bx = [](float mm) { return static_cast<int>(mm * fakt); };
    struct Fall {
        float von_mm, bis_mm;
        int32_t von, bis;
        int32_t akt;  // -1: a range
    };
    const Fall faelle[] = {
        {115, 145, 2, 5, -1},  // 2 is the first at or right of 115, 5 of 145 (4 passed over)
        {145, 115, 2, 5, -1},  // right to left: the same range
        {250, 260, 0, 9, -1},  // beyond the last placed point: the whole array
        {121, 121, 0, 0, 3},   // a click makes the first point at or right of it current
    };
    for (const Fall& f : faelle) {
        st().mark_von = st().mark_bis = -1;
        draw::trackp_akt_setzen(0);
        ziehen(QPoint(bx(f.von_mm), 550), QPoint(bx(f.bis_mm), 520));
        if (f.akt >= 0) {
            EXPECT_EQ(draw::trackp_akt(), f.akt);
            EXPECT_EQ(st().mark_von, -1);
        } else {
            EXPECT_EQ(st().mark_von, f.von) << f.von_mm;
            EXPECT_EQ(st().mark_bis, f.bis) << f.von_mm;
        }
        EXPECT_EQ(einst().treffer_tp, -1);
    }
}

TEST_F(TpTest, ThePressFindsTheDiagramBandTheLastDrawingLeft) {
    fenster_zeigen();
    linie(3);
    draw::Zeichnung& zn = d().zeichnung;
    zn.diag_hoehe = 40;
    zn.diag_x_links = 10;
    zn.diag_x_rechts = 270;
    zn.diag_y_oben = 160;
    zn.diag_y_unten = 195;
    einst().zeich_st.zeigen_diag.value = 1;
    QTest::mousePress(fenster.get(), Qt::LeftButton, {}, QPoint(3 * 100, 3 * 170));
    EXPECT_EQ(einst().treffer_tp, -3);
    QTest::mouseRelease(fenster.get(), Qt::LeftButton, {}, QPoint(3 * 100, 3 * 170));
    // Without the diagram the same press starts a frame.
    einst().zeich_st.zeigen_diag.value = 0;
    QTest::mousePress(fenster.get(), Qt::LeftButton, {}, QPoint(3 * 100, 3 * 170));
    EXPECT_EQ(einst().treffer_tp, -2);
}

// ---- hand moves and inserts ----

TEST_F(TpTest, AHandDragWithShiftMovesThePointWithoutAQuestion) {
    fenster_zeigen();
    linie(5);
    einst().zeich_st.handz.value = 2;
    const geo::pos_rec soll = an(50, 90);
    const int32_t zeit = d().trackp[3].time;
    ziehen(px(3), QPoint(150, 270), Qt::ShiftModifier);
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_NEAR(lage(3).lat, soll.lat, 3000);
    EXPECT_NEAR(lage(3).lon, soll.lon, 3000);
    EXPECT_EQ(d().trackp[3].time, zeit);
    EXPECT_EQ(d().trackp[3].alt, 103);
    EXPECT_TRUE(d().rueckgaengig_an);  // the undo copy first
    EXPECT_EQ(d().trackp_kopie[3].lat, an(50, 50).lat);
    EXPECT_TRUE(model::save_state().track_geaendert);
    // The new line pieces drawn to the neighbours in the track's colour (the first track in
    // the automatic colour: blue).
    const QPointF nach(150, 270), nachbar = trackpunkt_px(2);
    EXPECT_EQ(pixel((nach + nachbar) / 2), qRgb(0, 0, 255));
}

// A moved point, or a moved range, stays in its track, also while the drawn track's name is
// the last one.
TEST_F(TpTest, AHandMoveKeepsTheTrackOfThePoints) {
    for (bool bereich : {false, true}) {
        SCOPED_TRACE(bereich);
        fenster_zeigen();
        d().trackp.clear();
        d().trackp_max = -1;
        linie(5);
        d().track_namen.push_back("(Hand drawing)");
        d().track_max = 1;
        einst().zeich_st.handz.value = 2;
        st().mark_von = bereich ? 2 : -1;
        st().mark_bis = bereich ? 3 : -1;
        boxes->answer(platform::vbYes);
        ziehen(px(3), px(3) + QPoint(0, 30));
        ASSERT_NEAR(lage(3).lat, an(50, 60).lat, 3000);
        for (int32_t i = 0; i <= d().trackp_max; ++i) EXPECT_EQ(d().trackp[static_cast<size_t>(i)].trk_no, 0) << i;
    }
}

TEST_F(TpTest, AHandDragAsksAndNoChangesNothing) {
    fenster_zeigen();
    linie(5);
    einst().zeich_st.handz.value = 2;
    const geo::pos_rec vorher = lage(3);
    boxes->answer(platform::vbNo);
    ziehen(px(3), QPoint(150, 270));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text.substr(0, 20), app::res_txt(5505).substr(0, 20));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
    EXPECT_EQ(lage(3).lat, vorher.lat);
    EXPECT_FALSE(d().rueckgaengig_an);
    EXPECT_FALSE(model::save_state().track_geaendert);
}

TEST_F(TpTest, AHandDragInsideTheRangeMovesTheRangeByOneOffset) {
    fenster_zeigen();
    linie(6);
    einst().zeich_st.handz.value = 2;
    st().mark_von = 1;
    st().mark_bis = 3;
    // Point 2 cannot be placed on the drawing: it keeps its position.
    d().trackp[2].scr_x = draw::nicht_zeichenbar;
    d().trackp[2].scr_y = draw::nicht_zeichenbar;
    const geo::pos_rec p2 = lage(2), p4 = lage(4);
    boxes->answer(platform::vbYes);
    ziehen(px(3), px(3) + QPoint(0, 60));  // 20 mm down
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text.substr(0, 20), app::res_txt(5506).substr(0, 20));
    for (int32_t i : {1, 3}) {
        const geo::pos_rec soll = an(20 + 10.0f * static_cast<float>(i), 70);
        EXPECT_NEAR(lage(i).lat, soll.lat, 3000) << i;
        EXPECT_NEAR(lage(i).lon, soll.lon, 3000) << i;
        EXPECT_EQ(d().trackp[static_cast<size_t>(i)].time, 1000 + 60 * i);
    }
    EXPECT_EQ(lage(2).lat, p2.lat);
    EXPECT_EQ(lage(4).lat, p4.lat);
    EXPECT_TRUE(d().rueckgaengig_an);
}

TEST_F(TpTest, TheFirstPointCountsAsInARangeOfZeroToZero) {
    fenster_zeigen();
    linie(3);
    einst().zeich_st.handz.value = 2;
    st().mark_von = st().mark_bis = 0;
    boxes->answer(platform::vbYes);
    ziehen(px(0), px(0) + QPoint(0, 30));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text.substr(0, 20), app::res_txt(5506).substr(0, 20));
    EXPECT_NEAR(lage(0).lat, an(20, 60).lat, 3000);
}

TEST_F(TpTest, AHandClickInsertsAfterTheCurrentPointAndShiftsTheRange) {
    fenster_zeigen();
    linie(5);
    einst().zeich_st.handz.value = 1;
    d().trackp[2].text = "bridge";
    d().trackp[2].foto = {"a.jpg"};
    d().trackp[2].mark_text = "5 km";
    st().mark_von = 2;
    st().mark_bis = 4;
    draw::trackp_akt_setzen(1);
    const QPoint bei(3 * 35, 3 * 80);
    ziehen(bei - QPoint(1, 1), bei);  // released at the place of the new point
    ASSERT_EQ(d().trackp_max, 5);
    const draw::trackp_rec& neu = d().trackp[2];
    EXPECT_NEAR(neu.lat, an(35, 80).lat, 3000);
    EXPECT_EQ(neu.time, 0);
    EXPECT_EQ(neu.alt, draw::alt_none);
    EXPECT_EQ(neu.pulse, draw::pulse_none);
    EXPECT_EQ(neu.seg_start, -1);  // the first insertion starts a segment
    EXPECT_EQ(neu.trk_start, 0);
    EXPECT_EQ(neu.colour, 3);  // the colour it was drawn with: the track's (blue)
    // It starts without the text, photos and mark of the point it was copied from.
    EXPECT_TRUE(neu.text.empty());
    EXPECT_TRUE(neu.foto.empty());
    EXPECT_TRUE(neu.mark_text.empty());
    EXPECT_EQ(d().trackp[3].text, "bridge");
    EXPECT_EQ(d().trackp[3].foto, (std::vector<std::string>{"a.jpg"}));
    EXPECT_EQ(d().trackp[5].time, 1000 + 60 * 4);
    EXPECT_EQ(einst().zeich_st.handz.value, 2);
    EXPECT_EQ(draw::trackp_akt(), 2);
    // The range keeps its points.
    EXPECT_EQ(st().mark_von, 3);
    EXPECT_EQ(st().mark_bis, 5);
    EXPECT_TRUE(d().rueckgaengig_an);
    EXPECT_EQ(einst().treffer_tp, -1);
    EXPECT_TRUE(popups.empty());  // the insertion ends the release
    // The segment start is drawn as a circle around the click (radius 3 units, 9 pixels), in
    // the track's colour (the first track in the automatic colour: blue).
    auto blau_bei = [&](int x0, int x1, int y) {
        for (int x = x0; x <= x1; ++x)
            if (pixel(QPointF(x, y)) == qRgb(0, 0, 255)) return true;
        return false;
    };
    EXPECT_TRUE(blau_bei(bei.x() + 7, bei.x() + 11, bei.y()));
    EXPECT_FALSE(blau_bei(bei.x() - 5, bei.x() + 5, bei.y()));

    // The next click continues the segment, after the new point.
    const QPoint weiter(3 * 45, 3 * 80);
    ziehen(weiter, weiter);
    ASSERT_EQ(d().trackp_max, 6);
    EXPECT_EQ(d().trackp[3].seg_start, 0);
    EXPECT_EQ(d().trackp[4].text, "bridge");
    EXPECT_EQ(draw::trackp_akt(), 3);
    // Drawn: the piece to the point before.
    EXPECT_EQ(pixel((QPointF(weiter) + QPointF(bei)) / 2), qRgb(0, 0, 255));
}

TEST_F(TpTest, AHandClickAppendsAtTheEndAndStartsAnEmptyTrack) {
    fenster_zeigen();
    einst().zeich_st.handz.value = 1;
    const QPoint a(300, 300);
    ziehen(a, a);
    ASSERT_EQ(d().trackp_max, 0);
    EXPECT_EQ(d().trackp[0].trk_start, 1);
    EXPECT_EQ(d().trackp[0].seg_start, -1);
    const QPoint b(360, 300);
    ziehen(b, b);
    ASSERT_EQ(d().trackp_max, 1);
    EXPECT_NEAR(d().trackp[1].lon, an(120, 100).lon, 3000);
    EXPECT_EQ(d().trackp[1].trk_start, 0);
    EXPECT_EQ(draw::trackp_akt(), 1);
}

// A drawing that shows no view (the last pass found nothing to show, or nothing was drawn
// yet) gives a click no position: no point, and the first click says so, once.
TEST_F(TpTest, AHandClickWithoutAViewAddsNoPointAndSaysSoOnce) {
    struct Fall {
        const char* was;
        bool box_leer;
        double massstab;
    } faelle[] = {{"nothing to show", true, 100000}, {"nothing drawn", false, 0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        fenster_zeigen();
        d().trackp.clear();
        d().trackp_max = -1;
        d().akt_trackp = 0;
        einst().zeich_st.handz.value = 1;
        einst().zeich_st.handz_ohne_sicht_gemeldet = false;
        model::save_state().track_geaendert = false;
        const geo::GeoState vorher = geo::state();
        if (f.box_leer) engine::box_leeren();
        d().zeichnung.massstab = f.massstab;
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        for (int k = 0; k < 3; ++k) ziehen(QPoint(300 + 30 * k, 300), QPoint(300 + 30 * k, 300));
        EXPECT_EQ(d().trackp_max, -1);
        EXPECT_FALSE(model::save_state().track_geaendert);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(9842));
        EXPECT_EQ(boxes->asked[0].flags, platform::vbOKOnly | platform::vbInformation);
        EXPECT_EQ(einst().treffer_tp, -1);
        // Once a view is drawn, a click adds its point.
        geo::state() = vorher;
        d().zeichnung.massstab = 100000;
        ziehen(QPoint(300, 300), QPoint(300, 300));
        ASSERT_EQ(d().trackp_max, 0);
        EXPECT_NEAR(d().trackp[0].lon, an(100, 100).lon, 3000);
        EXPECT_EQ(boxes->asked.size(), 1u);
    }
}

TEST_F(TpTest, AHandDoubleClickInsertsNothing) {
    ui::zeich& z = fenster_zeigen();
    linie(3);
    einst().zeich_st.handz.value = 2;
    einst().dblklick_zeit = uhr->jetzt;
    einst().maus_x = 300;
    einst().maus_y = 300;
    float x = 300, y = 300;
    z.Form_MouseUp(1, 0, x, y);
    EXPECT_EQ(d().trackp_max, 2);
}

// The drawing joins no point to a segment start: a hand insert or move next to one draws no
// piece into it and paints no white over the gap between the segments (here across the dark
// block of the picture beneath), so that the window shows what the next drawing draws.
TEST_F(TpTest, AHandEditBesideASegmentStartDrawsNoPieceAcrossTheGap) {
    struct Fall {
        const char* was;
        int32_t punkt;     // the point grabbed (-1: a click inserts after point 2)
        bool bereich;      // the range 2 .. 3 marked
        QPoint nach;       // the release, in pixels
    } faelle[] = {
        {"insert after the last point of the first segment", -1, false, {180, 240}},
        {"move the last point of the first segment", 2, false, {180, 240}},
        {"move the first point of the second segment", 3, false, {180, 240}},
        {"move the range over the gap", 2, true, {120, 240}},
    };
    for (const Fall& f : faelle)
        for (bool track : {false, true}) {
            SCOPED_TRACE(std::string(f.was) + (track ? ", a second track" : ", a second segment"));
            fenster_zeigen();
            d().trackp.clear();
            d().trackp_max = -1;
            // 0 .. 2 and 3 .. 5 on a line at 50 mm (150 pixels), the gap from 40 to 80 mm
            // across the dark block.
            linie(3);
            for (float x : {80.0f, 90.0f, 100.0f}) trackpunkt(x, 50);
            d().trackp[3].seg_start = -1;
            d().trackp[3].trk_start = track ? 1 : 0;
            if (track) {
                d().track_max = 1;
                d().track_namen = {"T", "U"};
                for (int32_t i = 3; i <= 5; ++i) d().trackp[static_cast<size_t>(i)].trk_no = 1;
            }
            einst().zeich_st.handz.value = 2;
            st().mark_von = f.bereich ? 2 : -1;
            st().mark_bis = f.bereich ? 3 : -1;
            draw::trackp_akt_setzen(2);
            const QImage vorher = fenster->bild().bild().copy();
            const QPointF p2 = trackpunkt_px(2), p3 = trackpunkt_px(3);
            const QPointF nach(f.nach);
            // The gaps before and after: between the points 2 and 3 at their old places and at
            // their new ones.
            std::vector<Stueck> luecken = {{p2, p3}};
            // The pieces drawn to the new places within the segments.
            std::vector<Stueck> neu;
            if (f.punkt < 0) {
                ziehen(f.nach, f.nach);
                ASSERT_EQ(d().trackp_max, 6);
                luecken.push_back({nach, p3});
                neu.push_back({p2, nach});
            } else {
                ziehen(px(f.punkt), f.nach, Qt::ShiftModifier);
                ASSERT_NEAR(trackpunkt_px(f.punkt).x(), nach.x(), 2);
                ASSERT_NEAR(trackpunkt_px(f.punkt).y(), nach.y(), 2);
                luecken.push_back({trackpunkt_px(2), trackpunkt_px(3)});
                if (f.punkt == 2 || f.bereich) neu.push_back({trackpunkt_px(1), trackpunkt_px(2)});
                if (f.punkt == 3 || f.bereich) neu.push_back({trackpunkt_px(3), trackpunkt_px(4)});
            }
            const QImage& bild = fenster->bild().bild();
            for (const auto& [a, b] : neu) {
                const QPoint mitte = ((a + b) / 2).toPoint();
                EXPECT_NE(bild.pixel(mitte), vorher.pixel(mitte));
                EXPECT_NE(bild.pixel(mitte), qRgb(255, 255, 255));
            }
            // Along the middle of each gap the picture is as it was.
            for (const auto& [a, b] : luecken) {
                const QPointF m1 = a + (b - a) * 0.3, m2 = a + (b - a) * 0.7;
                const QRectF um = QRectF(m1, m2).normalized().adjusted(-3, -3, 3, 3);
                int anders = 0, gesehen = 0;
                for (int y = static_cast<int>(um.top()); y <= static_cast<int>(um.bottom()); ++y)
                    for (int x = static_cast<int>(um.left()); x <= static_cast<int>(um.right()); ++x) {
                        if (abstand(QPointF(x, y), m1, m2) > 2.5) continue;
                        ++gesehen;
                        if (bild.pixel(x, y) != vorher.pixel(x, y)) ++anders;
                    }
                EXPECT_GT(gesehen, 30);
                EXPECT_EQ(anders, 0) << "gap " << a.x() << "," << a.y() << " - " << b.x() << "," << b.y();
            }
        }
}

// While hand drawing is on the drawing draws the track lines a third as wide (at least one
// pixel), to leave the points' circles clear: a hand-drawn piece is drawn as wide, the
// white over the piece it replaces as wide as the line it covers.
TEST_F(TpTest, AHandDrawnPieceIsAsWideAsTheDrawingDrawsIt) {
    for (int16_t breite : {1, 3, 6, 9})
        for (const char* was : {"insert", "move", "range move"}) {
            SCOPED_TRACE("width " + std::to_string(breite) + " " + was);
            const bool verschieben = was != std::string("insert");
            fenster_zeigen();
            d().trackp.clear();
            d().trackp_max = -1;
            // Points at 20 and 80 mm (60 and 240 pixels) on the line at 50 mm (150 pixels),
            // and a third further on.
            trackpunkt(20, 50, 1);
            trackpunkt(80, 50);
            trackpunkt(120, 50);
            d().track_max = 0;
            d().track_namen = {"T"};
            einst().font_size[14] = breite;
            einst().zeich_st.handz.value = 2;
            draw::trackp_akt_setzen(0);
            st().mark_von = st().mark_bis = was == std::string("range move") ? 1 : -1;
            const QImage vorher = fenster->bild().bild().copy();
            // A point inserted after point 0 on the line, or point 1 (alone or as the marked
            // range) moved onto it.
            const QPoint bei(150, 150);
            if (verschieben) ziehen(px(1), bei, Qt::ShiftModifier);
            else ziehen(bei, bei);
            const QImage& bild = fenster->bild().bild();
            const int soll = breite > 3 ? static_cast<int>(std::lround(breite / 3.0)) : 1;
            // Across the new piece from 60 to 150 pixels, in the middle of each half: as many
            // pixels of the track's colour (blue) as the line is wide.
            for (int x : {90, 120}) {
                int blau = 0;
                for (int y = 130; y <= 170; ++y) blau += bild.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
                EXPECT_EQ(blau, soll) << x;
            }
            // Where the old piece from 60 to 240 pixels ran: a band as wide as its line, and
            // no pixel beyond it, changed.
            if (!verschieben) {
                int geaendert = 0;
                for (int y = 130; y <= 170; ++y) geaendert += bild.pixel(200, y) != vorher.pixel(200, y) ? 1 : 0;
                EXPECT_EQ(geaendert, breite);
            }
        }
}

// ---- undo of the hand edits, drawing after the kept tracks, range deletes ----

// The panel's undo, reached by Shift+Escape on the drawing window.
TEST_F(TpTest, UndoTakesBackAHandInsertOrMoveAndOnlyTheLastEdit) {
    fenster_zeigen();
    linie(5);
    ui::zeich_st_nachbarn().track_loeschen = [](int16_t m) { draw::track_loeschen(m); };
    draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
    auto lagen = [&] {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int32_t i = 0; i <= d().trackp_max; ++i) v.emplace_back(lage(i).lat, lage(i).lon);
        return v;
    };
    auto rueckgaengig = [&] { QTest::keyClick(fenster.get(), Qt::Key_Escape, Qt::ShiftModifier); };
    const auto anfang = lagen();

    einst().zeich_st.handz.value = 1;
    draw::trackp_akt_setzen(2);
    ziehen(QPoint(3 * 45, 3 * 80), QPoint(3 * 45, 3 * 80));
    ASSERT_EQ(d().trackp_max, 5);
    ASSERT_TRUE(d().rueckgaengig_an);
    rueckgaengig();
    EXPECT_EQ(boxes->beeps, 0);
    EXPECT_EQ(lagen(), anfang);
    EXPECT_FALSE(d().rueckgaengig_an);
    rueckgaengig();  // nothing is left to take back
    EXPECT_EQ(boxes->beeps, 1);

    ziehen(px(3), QPoint(150, 270), Qt::ShiftModifier);  // a move, without the question
    ASSERT_NE(lagen(), anfang);
    rueckgaengig();
    EXPECT_EQ(boxes->beeps, 1);
    EXPECT_EQ(lagen(), anfang);

    // A deletion, then an insert: the undo takes back the insert only.
    draw::trackp_akt_setzen(3);
    boxes->answer(platform::vbOK);  // the count of the deleted points
    QTest::keyClick(fenster.get(), Qt::Key_Delete);
    ASSERT_EQ(d().trackp_max, 3);
    const auto geloescht = lagen();
    ziehen(QPoint(3 * 55, 3 * 90), QPoint(3 * 55, 3 * 90));
    ASSERT_EQ(d().trackp_max, 4);
    rueckgaengig();
    EXPECT_EQ(boxes->beeps, 1);
    EXPECT_EQ(lagen(), geloescht);
    rueckgaengig();
    EXPECT_EQ(boxes->beeps, 2);
    EXPECT_EQ(lagen(), geloescht);
}

// "No" keeps the loaded track; the drawing is a track of its own when it starts after the
// last point, and goes into the track, as a part of it, when it starts inside it (the box
// grey). The name of the drawn track stays only when points carry it.
TEST_F(TpTest, HandDrawingAfterTheKeptTrackIsATrackOfItsOwn) {
    struct Fall {
        int32_t akt;           // the current point when the box is ticked
        Qt::CheckState box;    // the box then
        int16_t trk_start;     // of the first drawn point
        int16_t seg_start;
        int32_t trk_no;        // of the drawn points
        int32_t track_max;     // after hand drawing ended
    } faelle[] = {
        {4, Qt::Checked, 1, -1, 1, 1},
        {2, Qt::PartiallyChecked, 0, 0, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.akt);
        ui::ZeichStScope panel;
        ui::zeich_st& w = panel.window();
        fenster_zeigen();
        d().trackp.clear();
        d().trackp_max = -1;
        d().akt_trackp = 0;
        linie(5);
        w.show();
        w.Edit_t_Click();
        draw::trackp_akt_setzen(f.akt);
        boxes->answer(platform::vbNo);  // keep the loaded track
        QTest::mouseClick(w.handz, Qt::LeftButton);
        ASSERT_EQ(w.handz->checkState(), f.box);
        ASSERT_EQ(d().track_max, 1);
        EXPECT_EQ(d().track_namen[1], "(" + platform::Replace(app::res_txt(5730), "&", "") + ")");
        ziehen(QPoint(3 * 70, 3 * 80), QPoint(3 * 70, 3 * 80));
        ziehen(QPoint(3 * 80, 3 * 90), QPoint(3 * 80, 3 * 90));
        ASSERT_EQ(d().trackp_max, 6);
        const draw::trackp_rec& erster = d().trackp[static_cast<size_t>(f.akt) + 1];
        const draw::trackp_rec& zweiter = d().trackp[static_cast<size_t>(f.akt) + 2];
        EXPECT_EQ(erster.trk_start, f.trk_start);
        EXPECT_EQ(erster.seg_start, f.seg_start);
        EXPECT_EQ(erster.trk_no, f.trk_no);
        EXPECT_EQ(zweiter.trk_start, 0);
        EXPECT_EQ(zweiter.seg_start, 0);
        EXPECT_EQ(zweiter.trk_no, f.trk_no);
        // A drawn point moved keeps its track.
        ziehen(QPoint(3 * 80, 3 * 90), QPoint(3 * 80, 3 * 95), Qt::ShiftModifier);
        EXPECT_EQ(d().trackp[static_cast<size_t>(f.akt) + 2].trk_no, f.trk_no);
        QTest::mouseClick(w.handz, Qt::LeftButton);  // hand drawing ends
        EXPECT_EQ(d().track_max, f.track_max);
        EXPECT_EQ(d().track_namen.size(), static_cast<size_t>(f.track_max) + 1);
        EXPECT_EQ(d().track_namen[0], "T");
    }
}

// "All points in the range" by the Delete key, and "all points but the range" by
// Shift+Delete: the stretch joined across the gap (or the kept one) is drawn again, and the
// profile without the removed points.
TEST_F(TpTest, DeletingByTheRangeDrawsTheJoinedStretchAndTheProfileAgain) {
    struct Fall {
        Qt::KeyboardModifiers mod;
        int32_t max_danach;
        std::vector<Zbe> nach_der_vorschau;  // the drawing requests after the white preview
    } faelle[] = {
        {{}, 4, {{3, 2, 3}}},
        {Qt::ShiftModifier, 2, {{3, 0, 2}}},
    };
    const QRgb weiss = qRgb(255, 255, 255);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.max_danach);
        fenster_zeigen();
        d().trackp.clear();
        d().trackp_max = -1;
        d().akt_trackp = 0;
        linie(8);
        ui::zeich_st_nachbarn().track_loeschen = [](int16_t m) { draw::track_loeschen(m); };
        draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
        // The range drawings run on the window's picture and are noted.
        app::register_job("ZBE", [this](const std::string& p) {
            const app::ZbeParameter z = app::zbe_parameter(p);
            bereiche.push_back({z.modus, z.von, z.bis});
            draw::mark_bereich_job(z.modus, z.von, z.bis);
        });
        int profile = 0;
        struct Zurueck {
            ~Zurueck() { draw::auswert_nachbarn().diagramm_zeichnen = nullptr; }
        } zurueck;
        draw::auswert_nachbarn().diagramm_zeichnen = [&profile](int16_t) { ++profile; };
        d().zeichnung.diag_y_art = 1;
        draw::mark_bereich_job(3, 0, d().trackp_max);  // the track as the drawing left it
        const QPointF p2 = trackpunkt_px(2), p6 = trackpunkt_px(6);
        ASSERT_NE(pixel((p2 + p6) / 2), weiss);
        st().mark_von = 3;
        st().mark_bis = 5;
        draw::mark_bereich_job(1, 3, 5);  // the range highlighted, three lines wide
        // Beside the line, inside the highlight (the points lie on a horizontal line).
        const QPointF daneben = (trackpunkt_px(3) + trackpunkt_px(4)) / 2 + QPointF(0, -3);
        ASSERT_NE(pixel(daneben), weiss);
        draw::auswert();
        bereiche.clear();
        boxes->answer(platform::vbOK);  // the count of the deleted points
        QTest::keyClick(fenster.get(), Qt::Key_Delete, f.mod);
        ASSERT_EQ(d().trackp_max, f.max_danach);
        ASSERT_GE(bereiche.size(), f.nach_der_vorschau.size());
        EXPECT_EQ(std::vector<Zbe>(bereiche.end() - static_cast<std::ptrdiff_t>(f.nach_der_vorschau.size()), bereiche.end()),
                  f.nach_der_vorschau);
        EXPECT_EQ(profile, 1);
        // Point 2 and the point after the range are neighbours now: the line between them
        // stands on the picture again.
        if (f.mod == Qt::KeyboardModifiers{}) {
            EXPECT_NE(pixel((p2 + p6) / 2), weiss);
        }
        EXPECT_EQ(pixel(daneben), weiss);  // nothing of the highlight is left
    }
}

// A deleted stretch leaves nothing on the picture: not its lines, not the edges of the range
// highlight, whatever the track's line width, with the semi-transparent lines (the drawing
// draws the track and the highlight in the masking mode, the white preview in copy mode)
// and with the profile diagram on or off. The track zigzags, so that the joined line does not
// cover the old one.
TEST_F(TpTest, NothingOfADeletedStretchStaysOnThePicture) {
    using Strecke = std::pair<int, int>;
    struct Fall {
        const char* was;
        Qt::KeyboardModifiers mod;
        std::vector<Strecke> weg, bleibt;  // line pieces between points, by their old indices
        int kreis;  // the point that the redraw gives the circle of the track's first point; -1: none
    } faelle[] = {
        {"the range", {}, {{2, 3}, {3, 4}, {4, 5}, {5, 6}}, {{0, 1}, {1, 2}, {2, 6}, {6, 7}}, -1},
        {"all but the range", Qt::ShiftModifier, {{0, 1}, {1, 2}, {2, 3}, {5, 6}, {6, 7}}, {{3, 4}, {4, 5}}, 3},
    };
    // The points, 10 mm apart, every second one 10 mm higher; 3 window pixels a millimetre.
    auto ort = [](int i) { return QPointF(3 * (20 + 10.0 * i), 3 * (i % 2 ? 40.0 : 50.0)); };
    auto stuecke = [&](const std::vector<Strecke>& v) {
        std::vector<Stueck> r;
        for (const Strecke& k : v) r.emplace_back(ort(k.first), ort(k.second));
        return r;
    };
    echt_loeschen();
    for (const Fall& f : faelle)
        for (int16_t diagramm : {1, 0})
            for (int16_t breite : {1, 2, 3})
                for (int16_t halbdurchsichtig : {0, 1}) {
                    SCOPED_TRACE(std::string(f.was) + " diagram " + std::to_string(diagramm) + " width " +
                                 std::to_string(breite) + " semi-transparent " + std::to_string(halbdurchsichtig));
                    fenster_zeigen();
                    d().trackp.clear();
                    d().trackp_max = -1;
                    d().akt_trackp = 0;
                    for (int i = 0; i < 8; ++i) trackpunkt(20 + 10.0f * static_cast<float>(i), i % 2 ? 40 : 50, i == 0);
                    for (draw::trackp_rec& p : d().trackp) p.colour = 1;
                    d().track_max = 0;
                    d().track_namen = {"T"};
                    draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
                    draw::reset_mark_bereich();
                    einst().font_size[14] = breite;
                    einst().font_size[19] = halbdurchsichtig;
                    d().zeichnung.diag_y_art = diagramm;
                    // The track as the drawing pass leaves it on a white sheet, then the range
                    // highlighted.
                    platform::BildFlaeche& b = fenster->bild();
                    QImage blatt(840, 594, QImage::Format_RGB32);
                    blatt.fill(Qt::white);
                    b.set_picture(blatt);
                    b.draw_width = breite;
                    b.draw_mode = halbdurchsichtig ? platform::mode_mask_pen : platform::mode_copy_pen;
                    for (int i = 1; i < 8; ++i)
                        b.line(20 + 10.0f * static_cast<float>(i - 1), (i - 1) % 2 ? 40 : 50, 20 + 10.0f * static_cast<float>(i),
                               i % 2 ? 40 : 50, static_cast<uint32_t>(app::color_rgb(1)));
                    b.draw_mode = platform::mode_copy_pen;
                    b.draw_width = 1;
                    st().mark_von = 3;
                    st().mark_bis = 5;
                    draw::mark_bereich_job(1, 3, 5);
                    draw::auswert();
                    ASSERT_NE(pixel((ort(3) + ort(4)) / 2), qRgb(255, 255, 255));
                    boxes->answer(platform::vbOK);  // the count of the deleted points
                    QTest::keyClick(fenster.get(), Qt::Key_Delete, f.mod);
                    ASSERT_EQ(d().trackp_max, f.mod == Qt::KeyboardModifiers{} ? 4 : 2);
                    // Around every removed piece, away from the pieces that stay: white.
                    std::vector<Kreis> kreise;
                    if (f.kreis >= 0) kreise.push_back({ort(f.kreis), 3 * einst().font_size[20] / 5.0, static_cast<double>(breite)});
                    EXPECT_EQ(rest_um(fenster->bild().bild(), stuecke(f.weg), stuecke(f.bleibt), kreise), 0);
                    // The pieces that stay are drawn.
                    for (const Strecke& k : f.bleibt)
                        EXPECT_NE(pixel((ort(k.first) + ort(k.second)) / 2), qRgb(255, 255, 255)) << k.first << "-" << k.second;
                }
}

// A hand-drawn track, a stretch of it deleted by "All points in the range": nothing of the
// deleted stretch stays on the picture, not the circle the first click drew either, and the
// leg that joins the gap has the colour the drawing gives the track, as the legs that stay
// have, whatever that colour, the line width and the pen the window was left with, with
// the profile diagram on or off. The track zigzags, so that the joined leg does not cover
// the deleted ones; it is drawn by clicks, each piece as the click draws it.
TEST_F(TpTest, NothingOfADeletedHandDrawnStretchStaysAndTheJoinedLegHasTheTrackColour) {
    using Beine = std::vector<std::pair<int, int>>;  // legs by the clicks at their ends
    struct Fall {
        const char* was;
        int16_t geladen;  // the start flag of a track loaded before the drawing; -1: none
        int16_t farbmodus;
        int16_t stift;    // the line style a drawing before left on the window
        QRgb farbe;       // the colour the drawing gives the drawn track
        int von, bis;     // the deleted clicks
        Beine weg, bleibt;
    } faelle[] = {
        // The first automatic colour; the second; automatic after an explicit one; a class
        // colour (the drawn points have no time: black).
        {"the only track", -1, 0, platform::style_solid, qRgb(0, 0, 255), 2, 3, {{1, 2}, {2, 3}, {3, 4}}, {{0, 1}, {1, 4}, {4, 5}}},
        {"after a track", 1, 0, platform::style_solid, qRgb(255, 0, 0), 2, 3, {{1, 2}, {2, 3}, {3, 4}}, {{0, 1}, {1, 4}, {4, 5}}},
        {"after a green track", 3, 0, platform::style_dot, qRgb(255, 0, 0), 2, 3, {{1, 2}, {2, 3}, {3, 4}}, {{0, 1}, {1, 4}, {4, 5}}},
        {"coloured by speed", -1, 1, platform::style_dash, qRgb(0, 0, 0), 2, 3, {{1, 2}, {2, 3}, {3, 4}}, {{0, 1}, {1, 4}, {4, 5}}},
        // The first click (after a track: a segment start with its circle) deleted: the
        // point after the range starts the segment, nothing joins the gap.
        {"the first click after a track", 1, 0, platform::style_solid, qRgb(255, 0, 0), 0, 1, {{0, 1}, {1, 2}}, {{2, 3}, {3, 4}, {4, 5}}},
    };
    const QRgb weiss = qRgb(255, 255, 255);
    // The clicks, window pixels (3 a millimetre): legs at slopes a line of pixels takes
    // differently from either end.
    const QPoint klicks[6] = {{100, 300}, {200, 420}, {290, 300}, {400, 440}, {510, 320}, {560, 520}};
    auto beine = [&](const Beine& b) {
        std::vector<Stueck> v;
        for (const auto& [von, nach] : b) v.emplace_back(klicks[von], klicks[nach]);
        return v;
    };
    echt_loeschen();
    struct Zurueck {
        ~Zurueck() { app::state().zeich_einst.lfarbe_modus = 0; }
    } zurueck;
    for (const Fall& f : faelle)
        for (int16_t breite : {1, 2, 3, 4})
            for (int16_t diagramm : {1, 0}) {
                SCOPED_TRACE(std::string(f.was) + " width " + std::to_string(breite) + " diagram " +
                             std::to_string(diagramm));
                fenster_zeigen();
                platform::BildFlaeche& b = fenster->bild();
                QImage blatt(840, 594, QImage::Format_RGB32);
                blatt.fill(Qt::white);
                b.set_picture(blatt);
                d().trackp.clear();
                d().trackp_max = -1;
                d().akt_trackp = 0;
                d().track_namen.clear();
                d().track_max = -1;
                // A loaded track below the drawn one, drawn as the drawing draws it.
                if (f.geladen >= 0) {
                    for (int i = 0; i < 3; ++i) trackpunkt(30 + 20.0f * static_cast<float>(i), 185, i == 0 ? f.geladen : 0);
                    d().trackp[0].seg_start = -1;
                    d().track_namen = {"T"};
                    d().track_max = 0;
                    draw::mark_bereich_job(3, 0, d().trackp_max);
                    draw::trackp_akt_setzen(d().trackp_max);
                }
                const int32_t erster = d().trackp_max + 1;  // the first drawn point
                d().track_namen.push_back("(Hand drawing)");
                ++d().track_max;
                draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
                draw::reset_mark_bereich();
                einst().font_size[14] = breite;
                einst().lfarbe_modus = f.farbmodus;
                d().zeichnung.diag_y_art = diagramm;
                b.draw_style = f.stift;
                einst().zeich_st.handz.value = 1;
                for (const QPoint& k : klicks) ziehen(k, k);
                ASSERT_EQ(d().trackp_max, erster + 5);
                einst().zeich_st.handz.value = 0;
                // The first click's circle.
                const Kreis kreis{QPointF(klicks[0]), 3 * einst().font_size[20] / 5.0, 1};
                if (f.geladen >= 0) ASSERT_GT(auf_kreis(fenster->bild().bild(), kreis, {}), 0);
                // The range marked and highlighted as a drag marks it.
                st().mark_von = erster + f.von;
                st().mark_bis = erster + f.bis;
                draw::zeich_bereich_auftrag(1, st().mark_von, st().mark_bis);
                draw::auswert();
                boxes->answer(platform::vbOK);  // the count of the deleted points
                QTest::keyClick(fenster.get(), Qt::Key_Delete);
                ASSERT_EQ(d().trackp_max, erster + 5 - (f.bis - f.von + 1));
                const QImage& bild = fenster->bild().bild();
                const std::vector<Stueck> weg = beine(f.weg), bleibt = beine(f.bleibt);
                // Around every deleted leg, away from the legs that stay and from the circle
                // of a point that starts the segment now: white; the first click's circle
                // only while its point stays.
                std::vector<Kreis> kreise;
                if (f.von == 0) kreise.push_back({QPointF(klicks[f.bis + 1]), kreis.radius, kreis.breite});
                EXPECT_EQ(rest_um(bild, weg, bleibt, kreise), 0);
                if (f.von == 0) {
                    EXPECT_EQ(auf_kreis(bild, kreis, bleibt), 0);
                    EXPECT_GT(auf_kreis(bild, kreise[0], bleibt), 0);
                }
                // The legs that stay, the joined one among them, along their middles: drawn,
                // in the track's colour.
                for (size_t k = 0; k < bleibt.size(); ++k) {
                    const auto& [von, nach] = bleibt[k];
                    const QPointF a = von + (nach - von) * 0.3, e = von + (nach - von) * 0.7;
                    const QRectF um = QRectF(a, e).normalized().adjusted(-2, -2, 2, 2);
                    int gleich = 0, anders = 0;
                    for (int y = static_cast<int>(um.top()); y <= static_cast<int>(um.bottom()); ++y)
                        for (int x = static_cast<int>(um.left()); x <= static_cast<int>(um.right()); ++x) {
                            if (abstand(QPointF(x, y), a, e) > 1 || bild.pixel(x, y) == weiss) continue;
                            ++(bild.pixel(x, y) == f.farbe ? gleich : anders);
                        }
                    EXPECT_GT(gleich, 30) << "leg " << k;
                    EXPECT_EQ(anders, 0) << "leg " << k;
                }
            }
}

// A drawn point is drawn with the colour the drawing gives it: a range marked over the drawn
// points is highlighted in the track's colour (the first track in the automatic colour:
// blue), as it is after the next drawing.
TEST_F(TpTest, AHandDrawnRangeIsHighlightedInTheTrackColour) {
    fenster_zeigen();
    platform::BildFlaeche& b = fenster->bild();
    QImage blatt(840, 594, QImage::Format_RGB32);
    blatt.fill(Qt::white);
    b.set_picture(blatt);
    d().track_namen = {"(Hand drawing)"};
    d().track_max = 0;
    einst().zeich_st.handz.value = 1;
    const QPoint klicks[4] = {{100, 300}, {200, 300}, {300, 300}, {400, 300}};
    for (const QPoint& k : klicks) ziehen(k, k);
    ASSERT_EQ(d().trackp_max, 3);
    draw::mark_bereich_job(1, 1, 3);
    // The highlight is three lines wide: beside the line, inside the band.
    for (int x : {230, 250, 270, 330, 350, 370}) {
        EXPECT_EQ(fenster->bild().bild().pixel(x, 300), qRgb(0, 0, 255)) << x;
        EXPECT_EQ(fenster->bild().bild().pixel(x, 302), qRgb(0, 0, 255)) << x;
    }
}

// With the points shown, a highlight taken off again leaves every circle of its range whole,
// in the track's colour (the first track in the automatic colour: blue), as the drawing drew
// it: the white that takes the wide band off crosses them.
TEST_F(TpTest, AHighlightTakenOffLeavesTheCirclesOfTheRangeWhole) {
    for (int16_t breite : {1, 3, 6}) {
        SCOPED_TRACE("width " + std::to_string(breite));
        const std::vector<QPointF> ort = zickzack_ganz(breite, true);
        const double radius = einst().font_size[20] / 5.0 * d().zeichnung.fenster_fakt_x;
        const QImage& bild = fenster->bild().bild();
        // The legs beside the range, whose ends the wide band reached over, are no pixels of the
        // circles (drawn a third as wide as the line, at least one pixel).
        const double halb = (breite > 3 ? std::round(breite / 3.0) : 1) / 2 + 1;
        auto daneben = [&](QPointF p) {
            return abstand(p, ort[1], ort[2]) <= halb || abstand(p, ort[5], ort[6]) <= halb;
        };
        // The pixels within a pixel and a half of the line of the circle around each point of
        // the range that the drawing drew in the track's colour.
        std::vector<std::vector<QPoint>> ringe;
        for (int32_t i = 2; i <= 5; ++i) {
            const QPointF m = ort[static_cast<size_t>(i)];
            std::vector<QPoint> ring;
            const int r = static_cast<int>(radius) + 3;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const QPoint q = (m + QPointF(dx, dy)).toPoint();
                    if (std::abs(std::hypot(q.x() - m.x(), q.y() - m.y()) - radius) <= 1.5 && !daneben(q) &&
                        bild.pixel(q) == qRgb(0, 0, 255))
                        ring.push_back(q);
                }
            // All round: at least about as many pixels as the circle is long.
            ASSERT_GT(static_cast<double>(ring.size()), 1.5 * M_PI * radius) << i;
            ringe.push_back(std::move(ring));
        }
        draw::mark_bereich_job(1, 2, 5);
        draw::mark_bereich_job(1, -1, -1);
        for (size_t k = 0; k < ringe.size(); ++k) {
            int luecken = 0;
            for (const QPoint& q : ringe[k]) luecken += bild.pixel(q) == qRgb(0, 0, 255) ? 0 : 1;
            EXPECT_EQ(luecken, 0) << "point " << k + 2;
        }
    }
}

// The pixels of the picture at places along the piece from a to b that differ from those of
// the picture vorher: on the piece and, where quer > 0, up to quer pixels beside it on either
// side, at every pixel of its length from ab_a to bis_a pixels from a.
std::vector<QPoint> anders_als(const QImage& bild, const QImage& vorher, QPointF a, QPointF b, double quer,
                               double ab_a, double bis_a) {
    std::vector<QPoint> anders;
    const QPointF ab = b - a;
    const double l = std::hypot(ab.x(), ab.y());
    const QPointF e = ab / l, n(-e.y(), e.x());
    for (double t = ab_a; t <= std::min(bis_a, l); t += 1)
        for (double s = -quer; s <= quer; s += 1) {
            const QPoint q = (a + t * e + s * n).toPoint();
            if (bild.rect().contains(q) && bild.pixel(q) != vorher.pixel(q) &&
                std::find(anders.begin(), anders.end(), q) == anders.end())
                anders.push_back(q);
        }
    return anders;
}

// With the points shown, the drawing draws the lines a third as wide as the track's line (at
// least one pixel); a highlight taken off again leaves the lines of its range as thin, only
// the white of the wide band beside them.
TEST_F(TpTest, AHighlightTakenOffLeavesTheLinesOfTheRangeAsThinAsTheDrawingDrewThem) {
    for (int16_t breite : {1, 3, 6}) {
        SCOPED_TRACE("width " + std::to_string(breite));
        const std::vector<QPointF> ort = zickzack_ganz(breite, true);
        const QImage& bild = fenster->bild().bild();
        const QImage vorher = bild.copy();
        const double radius = einst().font_size[20] / 5.0 * d().zeichnung.fenster_fakt_x;
        draw::mark_bereich_job(1, 2, 5);
        draw::mark_bereich_job(1, -1, -1);
        // Across the legs of the range, as wide as the band, away from the circles at their ends.
        for (int32_t i = 2; i < 5; ++i) {
            const QPointF a = ort[static_cast<size_t>(i)], b = ort[static_cast<size_t>(i) + 1];
            const double l = std::hypot(b.x() - a.x(), b.y() - a.y());
            ASSERT_GT(l, 4 * radius) << i;
            EXPECT_EQ(anders_als(bild, vorher, a, b, 1.5 * breite + 1, 2 * radius, l - 2 * radius).size(), 0u)
                << "leg " << i << "-" << i + 1;
        }
    }
}

// The wide band of a highlight reaches over the ends of the legs just outside the range;
// taken off again it leaves those legs whole, as the drawing drew them, and draws no leg the
// drawing did not draw: none into a segment start, none before the first point or after the
// last.
TEST_F(TpTest, AHighlightTakenOffLeavesTheLegsBesideTheRangeWhole) {
    struct Fall {
        const char* was;
        int32_t von, bis;
        int32_t segment;  // a point that starts a segment (-1: only the first point)
    } faelle[] = {
        {"in the middle", 2, 5, -1},
        {"the range starts a segment", 2, 5, 2},
        {"a segment starts after the range", 2, 5, 6},
        {"from the first point", 0, 3, -1},
        {"up to the last point", 4, 7, -1},
    };
    for (const Fall& f : faelle)
        for (bool punkte : {false, true})
            for (int16_t breite : {1, 3, 6}) {
                SCOPED_TRACE(std::string(f.was) + (punkte ? " points shown" : "") + " width " +
                             std::to_string(breite));
                const std::vector<QPointF> ort = zickzack_ganz(breite, punkte, f.segment);
                const QImage& bild = fenster->bild().bild();
                const QImage vorher = bild.copy();
                draw::mark_bereich_job(1, f.von, f.bis);
                draw::mark_bereich_job(1, -1, -1);
                // Along the legs into the range's first point and out of its last, from the
                // point on as far as the band reaches and beyond, on them and beside them.
                const double weit = 1.5 * breite + 3;
                if (f.von > 0)
                    EXPECT_EQ(anders_als(bild, vorher, ort[static_cast<size_t>(f.von)],
                                         ort[static_cast<size_t>(f.von) - 1], 1.5 * breite + 1, 0, weit)
                                  .size(),
                              0u)
                        << "into the first point";
                if (f.bis < d().trackp_max)
                    EXPECT_EQ(anders_als(bild, vorher, ort[static_cast<size_t>(f.bis)],
                                         ort[static_cast<size_t>(f.bis) + 1], 1.5 * breite + 1, 0, weit)
                                  .size(),
                              0u)
                        << "out of the last point";
            }
}

// A stretch the drawing drew with circles at its points (the points shown, hand drawing on,
// or a segment start) leaves none of them after "All points in the range", and the kept
// points at the ends of the gap keep theirs whole. The track is drawn by the drawing itself,
// lines and circles in the masking mode with the semi-transparent lines.
TEST_F(TpTest, NoCircleOfADeletedStretchStaysOnThePicture) {
    struct Fall {
        const char* was;
        bool punkte, hand;
        int32_t segment;  // a point in the range that starts a segment (-1: only the first point)
        bool danach_aus;  // the points shown no longer when the range is deleted
    } faelle[] = {
        {"the points shown", true, false, -1, false},
        {"hand drawing on", false, true, -1, false},
        {"hand drawing ended after the drawing", false, true, -1, true},
        {"a segment start in the range", false, false, 4, false},
    };
    echt_loeschen();
    app::ZeichStControls& zs = einst().zeich_st;
    zs.Massstab_akt = {true, false, false};
    zs.gesamt_t.value = 1;
    zs.zeigen_g.value = 0;
    for (const Fall& f : faelle)
        for (int16_t breite : {1, 2, 3, 6})
            for (int16_t halbdurchsichtig : {0, 1}) {
                SCOPED_TRACE(std::string(f.was) + " width " + std::to_string(breite) + " semi-transparent " +
                             std::to_string(halbdurchsichtig));
                ui::zeich& z = fenster_zeigen();
                zickzack();
                if (f.segment >= 0) d().trackp[static_cast<size_t>(f.segment)].seg_start = -1;
                draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
                draw::reset_mark_bereich();
                einst().font_size[14] = breite;
                einst().font_size[19] = halbdurchsichtig;
                zs.zeigen_p.value = f.punkte ? 1 : 0;
                zs.handz.value = f.hand ? 2 : 0;
                // The points' places on the window and their circles, as the drawing put them.
                const std::vector<QPointF> ort = ganz_zeichnen();
                einst().track_edit_aktiv = true;
                const double radius = einst().font_size[20] / 5.0 * d().zeichnung.fenster_fakt_x;
                const double linie = f.punkte || f.hand ? (breite > 3 ? std::round(breite / 3.0) : 1) : breite;
                const std::vector<Stueck> bleibt = {{ort[1], ort[2]}, {ort[2], ort[5]}, {ort[5], ort[6]}};
                // The pixels that are not white on the circle around a point, away from the
                // legs that stay.
                const QImage& bild = z.bild().bild();
                auto kreis = [&](int32_t i) { return Kreis{ort[static_cast<size_t>(i)], radius, linie}; };
                auto ring = [&](int32_t i) { return auf_kreis(bild, kreis(i), bleibt); };
                ASSERT_GT(ring(4), 0);
                if (f.danach_aus) zs.zeigen_p.value = zs.handz.value = 0;
                st().mark_von = 3;
                st().mark_bis = 4;
                draw::zeich_bereich_auftrag(1, 3, 4);
                draw::auswert();
                boxes->answer(platform::vbOK);  // the count of the deleted points
                QTest::keyClick(fenster.get(), Qt::Key_Delete);
                ASSERT_EQ(d().trackp_max, 5);
                EXPECT_EQ(ring(3), 0);
                EXPECT_EQ(ring(4), 0);
                // The kept ends keep their circles, and beside them nothing of the deleted legs
                // is left. (The point after the deleted segment start starts the segment now.)
                std::vector<Kreis> kreise;
                for (int32_t i : {2, 5})
                    if (f.punkte || f.hand || (i == 5 && f.segment >= 0)) {
                        EXPECT_GT(ring(i), 0) << i;
                        kreise.push_back(kreis(i));
                    }
                EXPECT_EQ(rest_um(bild, {{ort[2], ort[3]}, {ort[3], ort[4]}, {ort[4], ort[5]}}, bleibt, kreise), 0);
            }
}

// ---- the range commands ----

class MarkTest : public TpTest {
protected:
    void SetUp() override {
        TpTest::SetUp();
        einst().zeich_status = 0;  // nothing drawn: no range drawing
        d().trackp.assign(100, draw::trackp_rec{});
        d().trackp_max = 99;
        d().trackp[0].trk_start = 1;
        d().trackp[0].seg_start = -1;
        for (int i : {30, 41, 60}) d().trackp[static_cast<size_t>(i)].seg_start = -1;
        d().trackp[50].trk_start = 1;
    }
    void befehl(int16_t code, int32_t akt) {
        draw::trackp_akt_setzen(akt);
        draw::mark_click_do(code);
    }
};

TEST_F(MarkTest, RangeCommandsByCode) {
    struct Fall {
        int16_t code;
        int32_t akt, von_vorher, bis_vorher, von, bis;
    };
    const Fall faelle[] = {
        {0, 50, -1, -1, 50, 99},   // start without range: to the last point
        {1, 20, 50, 99, 0, 20},    // end before the start: from the first point
        {1, 20, -1, -1, 0, 20},
        {2, 35, -1, -1, 30, 40},   // the segment around the point
        {2, 35, 10, 20, 10, 40},   // after the range: its end moves to the segment's end
        {2, 5, 10, 20, 0, 20},     // before the range: its start to the segment's start
        {2, 45, 30, 70, 41, 59},   // inside: the range becomes the segment
        {2, 99, -1, -1, 60, 99},
        {3, 35, -1, -1, 0, 49},    // the track around the point
        {3, 70, -1, -1, 50, 99},
        {4, 12, 3, 4, 0, 99},
        {0, 7, 7, 8, 7, 8},
        {6, 7, 7, 7, 0, 0},        // one point is no range
    };
    for (const Fall& f : faelle) {
        st().mark_von = f.von_vorher;
        st().mark_bis = f.bis_vorher;
        befehl(f.code, f.akt);
        EXPECT_EQ(st().mark_von, f.von) << f.code << " at " << f.akt;
        EXPECT_EQ(st().mark_bis, f.bis) << f.code << " at " << f.akt;
    }
    EXPECT_FALSE(draw::mark_click_beschaeftigt());
}

TEST_F(MarkTest, NothingWhileTrackEditingIsOff) {
    einst().track_edit_aktiv = false;
    int sanduhr = 0;
    model::standin().hourglass = [&](bool an) { sanduhr += an ? 1 : 0; };
    st().mark_von = 3;
    st().mark_bis = 4;
    befehl(4, 10);
    model::standin().hourglass = nullptr;
    EXPECT_EQ(st().mark_von, 3);
    EXPECT_EQ(st().mark_bis, 4);
    EXPECT_EQ(sanduhr, 0);
}

TEST_F(MarkTest, TheOpenDrawingShowsTheRangeAndTheMarker) {
    fenster_zeigen();
    d().trackp.clear();
    d().trackp_max = -1;
    linie(10);
    einst().zeich_status = 2;
    befehl(4, 3);
    EXPECT_EQ(bereiche, (std::vector<Zbe>{{1, 0, 9}}));
    EXPECT_TRUE(draw::mark_controls().mark_l[0].visible);
}

TEST_F(MarkTest, ClipboardCommandsEndEarlyWhenTheyFail) {
    // A paste without track points on the clipboard ends before the range is tidied.
    platform::clipboard().set_text("");
    st().mark_von = 10;
    st().mark_bis = 10;
    befehl(9, 5);
    EXPECT_EQ(st().mark_von, 10);
    EXPECT_EQ(d().trackp_max, 99);
    // A copy goes on to the common end: one point is no range.
    boxes->answer(platform::vbOK);
    befehl(8, 5);
    EXPECT_EQ(st().mark_von, 0);
    EXPECT_EQ(st().mark_bis, 0);
    EXPECT_FALSE(platform::clipboard().text().empty());
}

TEST_F(MarkTest, TheKeysRunTheRangeCommandsWithoutThePanel) {
    ui::zeich& z = fenster_zeigen();
    const std::tuple<int16_t, int16_t, int32_t, int32_t> faelle[] = {
        {111, 0, 35, 99},  // keypad divide: the start at the current point
        {106, 0, 35, 40},  // keypad multiply: the end there
        {106, 1, 30, 40},  // with Shift: between pauses
        {106, 2, 0, 49},   // with Ctrl: the track
        {106, 4, 0, 99},   // with Alt: every point
    };
    int32_t akt = 35;
    for (const auto& [taste, shift, von, bis] : faelle) {
        if (taste == 106 && shift == 0) akt = 40;
        draw::trackp_akt_setzen(taste == 111 ? 35 : akt);
        int16_t k = taste;
        ui::Form_KeyDown(z, k, shift);
        EXPECT_EQ(st().mark_von, von) << taste << "/" << shift;
        EXPECT_EQ(st().mark_bis, bis) << taste << "/" << shift;
    }
}

TEST_F(TpTest, AFrameOverSeveralRunsLetsTheUserChoose) {
    fenster_zeigen();
    // A track that leaves the frame and comes back: points 2 .. 3 and 6 .. 7 inside, the
    // last run reaching the last point.
    const float xs[] = {20, 30, 60, 62, 120, 130, 64, 66};
    for (int i = 0; i < 8; ++i) {
        trackpunkt(xs[i], 50);
        d().trackp.back().time = 100000 + 600 * i;
    }
    std::vector<draw::SelTrackBereich> gezeigt;
    draw::mark_befehl_nachbarn().seltrack_zeigen = [&](draw::SelTrackBereich& s) {
        gezeigt.push_back(s);
        st().mark_von = 2;  // the user chose the first run
        st().mark_bis = 3;
    };
    draw::bereich_info(55, 40, 70, 60);
    ASSERT_EQ(gezeigt.size(), 1u);
    const draw::SelTrackBereich& s = gezeigt[0];
    EXPECT_EQ(s.sequence, "2 3 6 7");
    EXPECT_EQ(s.Label1, app::res_txt(5521));
    EXPECT_FALSE(s.incl_visible);
    ASSERT_EQ(s.Tracklist.size(), 2u);
    EXPECT_EQ(s.Tracklist[0], app::res_txt(5522, "1: " + app::duration_text(600, false) + "  (" +
                                                     app::time_text(100000 + 1200, 0) + ")   2"));
    EXPECT_EQ(s.Tracklist[1].substr(0, app::res_txt(5522, "2: ").size()), app::res_txt(5522, "2: "));
    EXPECT_EQ(st().mark_von, 2);
    EXPECT_EQ(st().mark_bis, 3);
}

TEST_F(TpTest, TheRunChooserMarksTheChosenRuns) {
    fenster_zeigen();
    const float xs[] = {60, 62, 120, 64, 66, 130, 68};
    for (float x : xs) trackpunkt(x, 50);
    ui::zeich_tp_installieren();  // the chooser window
    std::vector<std::string> zeilen;
    std::vector<std::pair<int32_t, int32_t>> markiert;
    QTimer::singleShot(0, [&] {
        ui::SelTrack& w = ui::seltrack_fenster();
        for (int i = 0; i < w.Tracklist->count(); ++i) zeilen.push_back(platform::from_qstring(w.Tracklist->item(i)->text()));
        markiert.emplace_back(st().mark_von, st().mark_bis);  // the first run as it opens
        w.Tracklist->item(2)->setSelected(true);
        markiert.emplace_back(st().mark_von, st().mark_bis);
        EXPECT_FALSE(w.incl->isHidden());
        w.OK_Click();
    });
    draw::bereich_info(55, 40, 70, 60);
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[2].substr(0, app::res_txt(5522, "3: ").size()), app::res_txt(5522, "3: "));
    EXPECT_EQ(markiert, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 6}}));
    EXPECT_EQ(st().mark_von, 0);
    EXPECT_EQ(st().mark_bis, 6);
}

TEST_F(TpTest, AFrameOverOneRunOrOnePoint) {
    fenster_zeigen();
    linie(10);
    draw::bereich_info(45, 40, 75, 60);  // points 3 .. 5
    EXPECT_EQ(st().mark_von, 3);
    EXPECT_EQ(st().mark_bis, 5);
    EXPECT_EQ(bereiche, (std::vector<Zbe>{{1, 3, 5}}));
    bereiche.clear();
    draw::bereich_info(85, 40, 95, 60);  // point 7 alone
    EXPECT_EQ(draw::trackp_akt(), 7);
    EXPECT_EQ(st().mark_von, -7);
    EXPECT_EQ(st().mark_bis, -7);
    EXPECT_TRUE(bereiche.empty());
    draw::bereich_info(0, 100, 10, 110);  // nothing
    EXPECT_EQ(st().mark_von, -1);
    EXPECT_EQ(st().mark_bis, -1);
}

TEST_F(TpTest, TheVisiblePartCommandFramesTheDrawingAndHidesThePanel) {
    fenster_zeigen();
    std::vector<bool> panel;
    draw::mark_befehl_nachbarn().zeich_st_sichtbar = [&](bool an) { panel.push_back(an); };
    linie(3);
    trackpunkt(400, 50);  // outside the drawing
    int16_t code = 5;
    draw::mark_click_do(code);
    EXPECT_EQ(st().mark_von, 0);
    EXPECT_EQ(st().mark_bis, 2);
    EXPECT_EQ(panel, (std::vector<bool>{false, true}));
    // No visible point: -1 and -1, which the tidying makes 0 and 0.
    d().trackp.clear();
    d().trackp_max = -1;
    trackpunkt(500, 50);
    draw::mark_click_do(code);
    EXPECT_EQ(st().mark_von, 0);
    EXPECT_EQ(st().mark_bis, 0);
}

// ---- cursor commands ----

TEST_F(TpTest, CoordinatesOfTheCursorByFormat) {
    fenster_zeigen();
    einst().maus_x = 300;
    einst().maus_y = 240;
    geo::pos_rec p;
    draw::xy_to_wgs(100, 80, p, 0);
    for (int16_t f : {0, 1, 2, 3}) {
        geo::state().posform = f;
        std::string zone, x, y;
        geo::pos_text(p, zone, x, y, 0, -1);
        ui::m_coord_copy_Click();
        const std::string soll = f <= 2 ? y + " " + x : zone + (zone.empty() ? "" : " ") + x + " " + y;
        EXPECT_EQ(platform::clipboard().text(), soll) << f;
        if (f <= 2) EXPECT_NE(platform::clipboard().text().substr(0, 1), " ");
    }
}

TEST_F(TpTest, EditTracksOnPassesTheClickAndOffEndsTheMode) {
    ui::ZeichStScope panel;
    ui::zeich& z = fenster_zeigen();
    linie(5);
    ui::zeich_st& p = panel.window();
    einst().track_edit_aktiv = false;
    einst().maus_x = static_cast<float>(px(3).x());
    einst().maus_y = static_cast<float>(px(3).y());
    p.play_speed->hide();
    for (int i = 0; i < 2; ++i) {
        ui::m_edit_Click(0);
        EXPECT_TRUE(einst().track_edit_aktiv);
        EXPECT_FALSE(p.zeich_pu->isHidden());
        // The speed is chosen before a playback: its list stands beside Play.
        EXPECT_FALSE(p.play_speed->isHidden());
        EXPECT_FALSE(p.auto_pan->isHidden());
        EXPECT_FALSE(p.auto_pan->isChecked());
        EXPECT_EQ(draw::trackp_akt(), 3);  // the click at the cursor made its point current
    }
    // On empty ground the passed click would open the popup: none inside the command.
    einst().maus_x = 700;
    einst().maus_y = 500;
    ui::m_edit_Click(0);
    EXPECT_TRUE(popups.empty());
    (void)z;

    st().mark_von = 1;
    st().mark_bis = 2;
    einst().play_aktiv = 1;
    p.play_speed->show();
    bereiche.clear();
    ui::m_edit_Click(1);
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(einst().play_aktiv, 0);
    EXPECT_EQ(bereiche, (std::vector<Zbe>{{1, -1, -2}}));  // the range parked by the end
    EXPECT_TRUE(p.play_speed->isHidden());
    EXPECT_TRUE(p.auto_pan->isHidden());
    EXPECT_FALSE(draw::mark_controls().mark_l[0].visible);
}

TEST_F(TpTest, NewWaypointAtTheCursor) {
    fenster_zeigen();
    model::ModelState& m = model::state();
    m.wayp_neu_name = "HUT07";
    einst().maus_x = 300;
    einst().maus_y = 240;
    std::map<std::string, std::string> felder;
    QTimer::singleShot(0, [&] {
        ui::WAYPOINT& w = ui::waypoint_fenster();
        felder["nam"] = ui::WAYPOINT::text(w.nam);
        felder["dat"] = platform::from_qstring(w.Dat->text());
        felder["typ"] = platform::from_qstring(w.dat_type->text());
        felder["titel"] = platform::from_qstring(w.windowTitle());
        felder["lat"] = ui::WAYPOINT::text(w.lat);
        w.Abbr_Click();
    });
    ui::m_nwp_Click();
    EXPECT_EQ(m.wayp_max, -1);
    EXPECT_EQ(m.wayp_akt, -1);  // cancelled: no current waypoint
    EXPECT_EQ(felder["nam"], "HUT07");
    EXPECT_EQ(felder["dat"], "");
    EXPECT_EQ(felder["typ"], app::res_txt(980));
    EXPECT_EQ(felder["titel"], platform::Replace(app::res_txt(5280), "&", ""));
    geo::pos_rec p;
    draw::xy_to_wgs(100, 80, p, 0);
    std::string zone, x, y;
    geo::pos_text(p, zone, x, y, 0, -1);
    EXPECT_EQ(felder["lat"], y);

    QTimer::singleShot(0, [&] {
        ui::WAYPOINT& w = ui::waypoint_fenster();
        ui::WAYPOINT::set_text(w.nam, "CAMP3");
        w.Form_Activate();
        w.OK_Click();
    });
    ui::m_nwp_Click();
    ASSERT_EQ(m.wayp_max, 0);
    EXPECT_EQ(m.wayp_akt, 0);
    EXPECT_EQ(m.wayp_neu_name, "CAMP3");
    EXPECT_EQ(pixel(QPointF(300, 240)), qRgb(255, 0, 0));
}

} // namespace
