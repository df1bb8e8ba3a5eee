// The marks on the drawing window: the current-point marker and the diagram's line as an
// overlay that moves without touching the picture, and the marked range drawn straight
// into the picture, highlighted, removed again, painted white and drawn normally; a pass
// that finds nothing to show takes the marker away with the drawing.
#include "tests/ui/drawing/zeich_fixture.h"

#include <QApplication>
#include <QImage>

#include <cmath>

#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/mark_bereich.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "engine/zeichnen.h"

namespace {

using zeichtest::ZeichTest;

constexpr QRgb weiss = 0xFFFFFFFF;

class ZeichMarken : public ZeichTest {
protected:
    void SetUp() override {
        ZeichTest::SetUp();
        draw::reset_mark_controls();
        draw::reset_mark_bereich();
        draw::reset_auswert();
    }
    void TearDown() override {
        draw::auswert_nachbarn() = draw::AuswertNachbarn{};
        draw::reset_auswert();
        draw::reset_mark_bereich();
        draw::reset_mark_controls();
        ZeichTest::TearDown();
    }
    // The window shown with its picture in sheet millimetres (3 pixels each) and a track of
    // eight points on a row 20 mm apart at height 150 mm, drawn red.
    ui::zeich& bereit() {
        ui::zeich& z = gezeigt();
        z.bild().set_scale(0, 0, 840 / zeichtest::fakt, 594 / zeichtest::fakt);
        for (int i = 0; i < 8; ++i) trackpunkt(20.0f + 20.0f * i, 150, i == 0 ? 1 : 0);
        for (draw::trackp_rec& p : draw::state().trackp) p.colour = 4;
        draw::state().trackp[0].seg_start = -1;
        return z;
    }
    QImage bild(ui::zeich& z) { return z.bild().bild().copy(); }
    // The pixel column through the middle of segment i -> i + 1.
    static int spalte(int i) { return static_cast<int>((30.0f + 20.0f * i) * zeichtest::fakt); }
    static constexpr int mitte = static_cast<int>(150 * zeichtest::fakt);
};

TEST_F(ZeichMarken, AHighlightIsDrawnAndTheOldOneRemovedExactly) {
    ui::zeich& z = bereit();
    const QImage vorher = bild(z);
    draw::mark_bereich(1, 2, 5);
    const QImage hervor = bild(z);
    // Three pixels thick in the point's colour (red) along 2 .. 5, nothing beside it.
    int rot_zeilen = 0;
    for (int y = mitte - 4; y <= mitte + 4; ++y) {
        if (hervor.pixel(spalte(3), y) == qRgb(255, 0, 0)) ++rot_zeilen;
        else EXPECT_EQ(hervor.pixel(spalte(3), y), vorher.pixel(spalte(3), y)) << y;
    }
    EXPECT_EQ(rot_zeilen, 3);
    EXPECT_EQ(hervor.pixel(spalte(6), mitte), vorher.pixel(spalte(6), mitte));

    // A new range: the old band turns white with the track line drawn again in it.
    draw::mark_bereich(1, 5, 7);
    const QImage nachher = bild(z);
    int weiss_zeilen = 0, rot = 0;
    for (int y = mitte - 4; y <= mitte + 4; ++y) {
        const QRgb c = nachher.pixel(spalte(3), y);
        if (c == weiss) ++weiss_zeilen;
        else if (c == qRgb(255, 0, 0)) ++rot;
        else EXPECT_EQ(c, vorher.pixel(spalte(3), y)) << y;
    }
    EXPECT_EQ(weiss_zeilen, 2);
    EXPECT_EQ(rot, 1);
    EXPECT_EQ(nachher.pixel(spalte(6), mitte), qRgb(255, 0, 0));
    // The leg into the old range is drawn again whole (the white reached over its end), in
    // the track's colour as the drawing draws it.
    EXPECT_EQ(nachher.pixel(spalte(1), mitte), qRgb(255, 0, 0));
    // Outside every band and off the track the picture is the one the pass left.
    EXPECT_EQ(nachher.pixel(spalte(1), mitte - 20), vorher.pixel(spalte(1), mitte - 20));
    EXPECT_EQ(nachher.pixel(spalte(3), mitte - 20), vorher.pixel(spalte(3), mitte - 20));
}

TEST_F(ZeichMarken, StylesTwoAndThreeEraseAndRedrawAStretch) {
    ui::zeich& z = bereit();
    draw::mark_bereich(3, 0, 7);
    const QImage normal = bild(z);
    const QRgb farbe = normal.pixel(spalte(3), mitte);
    EXPECT_NE(farbe, qRgb(230, 230, 230));
    draw::mark_bereich(2, 2, 4);
    EXPECT_EQ(bild(z).pixel(spalte(3), mitte), weiss);
    EXPECT_EQ(bild(z).pixel(spalte(5), mitte), farbe);
    draw::mark_bereich(3, 2, 4);
    EXPECT_EQ(bild(z).pixel(spalte(3), mitte), farbe);
}

TEST_F(ZeichMarken, SteppingMovesTheMarkerAndTheDiagramLineWithoutDrawing) {
    ui::zeich& z = bereit();
    app::state().zeich_einst.track_edit_aktiv = true;
    draw::state().zeichnung.diag_y_art = 1;
    draw::state().zeichnung.feld_hoehe = 170;
    draw::auswert_nachbarn().diag_x = [](int32_t i) { return 100.0f + 10.0f * i; };
    const QImage vorher = bild(z);
    draw::trackp_akt_setzen(3);
    QImage schirm = z.grab().toImage();
    const QPointF p3 = trackpunkt_px(3);
    const int x3 = static_cast<int>(std::lround(p3.x())), y3 = static_cast<int>(std::lround(p3.y()));
    // The cross in the point's colour with its white halo, ten pixels each way.
    EXPECT_EQ(schirm.pixel(x3 + 6, y3), qRgb(255, 0, 0));
    EXPECT_EQ(schirm.pixel(x3, y3 - 6), qRgb(255, 0, 0));
    EXPECT_EQ(schirm.pixel(x3 + 6, y3 - 1), weiss);
    EXPECT_EQ(schirm.pixel(x3 + 12, y3), vorher.pixel(x3 + 12, y3));
    // The diagram's line below the field.
    const int xd = static_cast<int>(130 * zeichtest::fakt);
    EXPECT_EQ(schirm.pixel(xd, 560), qRgb(255, 0, 0));
    EXPECT_EQ(schirm.pixel(xd, 400), vorher.pixel(xd, 400));

    draw::trackp_akt_setzen(4);
    schirm = z.grab().toImage();
    EXPECT_EQ(schirm.pixel(x3 + 6, y3), vorher.pixel(x3 + 6, y3));
    const int x4 = static_cast<int>(std::lround(trackpunkt_px(4).x()));
    EXPECT_EQ(schirm.pixel(x4 + 6, y3), qRgb(255, 0, 0));
    EXPECT_EQ(schirm.pixel(xd + 30, 560), qRgb(255, 0, 0));
    // The picture itself was never touched.
    EXPECT_EQ(bild(z), vorher);
}

TEST_F(ZeichMarken, ASegmentStartShowsTheSquare) {
    ui::zeich& z = bereit();
    app::state().zeich_einst.track_edit_aktiv = true;
    draw::state().trackp[3].seg_start = -1;
    draw::trackp_akt_setzen(3);
    const QImage schirm = z.grab().toImage();
    const QPointF p3 = trackpunkt_px(3);
    const int x3 = static_cast<int>(std::lround(p3.x())), y3 = static_cast<int>(std::lround(p3.y()));
    // Filled in the marker colour inside its white border, a corner away from the arms.
    EXPECT_EQ(schirm.pixel(x3 + 6, y3 + 6), qRgb(255, 0, 0));
    EXPECT_EQ(schirm.pixel(x3 + 10, y3 + 6), weiss);
}

TEST_F(ZeichMarken, APassWithNothingToShowLeavesNoMarkerOnTheClearedWindow) {
    ui::zeich& z = gezeigt();
    app::DrawSettings& e = app::state().zeich_einst;
    e.zeich_st.Massstab_akt = {true, false, false};
    e.zeich_st.zeigen_t.value = 1;
    e.zeich_st.gesamt_t.value = 1;
    e.track_edit_aktiv = true;
    for (int i = 0; i < 5; ++i) DrawTest::trackpunkt(47.6 + 0.1 * i, 10.6 + 0.2 * i);
    // The current point starts a segment: the marker shows its square too.
    draw::state().trackp[2].seg_start = -1;
    draw::trackp_akt_setzen(2);
    int16_t ziel = 0;
    engine::zeich_zeichnen_do(ziel);
    QApplication::processEvents();
    const draw::Zeichnung& zn = draw::state().zeichnung;
    float x = 0, y = 0;
    draw::trackp_xy(2, x, y);
    const QPoint p(static_cast<int>(std::lround(x * zn.fenster_fakt_x)),
                   static_cast<int>(std::lround(y * zn.fenster_fakt_y)));
    // Where the marker's parts lie, the window shows them over its picture.
    const auto ueber_dem_bild = [&] {
        const QImage schirm = z.grab().toImage();
        const QImage& bild = z.bild().bild();
        int anders = 0;
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -12; dx <= 12; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (bild.rect().contains(q) && schirm.pixel(q) != bild.pixel(q)) ++anders;
            }
        return anders;
    };
    ASSERT_GT(ueber_dem_bild(), 20);

    // Without the track nothing is left to frame: the pass clears the window, and the
    // marker goes with the drawing it marked.
    draw::state().trackp.clear();
    draw::state().trackp_max = -1;
    engine::zeich_zeichnen_do(ziel);
    QApplication::processEvents();
    EXPECT_EQ(e.zeich_status, 0);
    EXPECT_EQ(ueber_dem_bild(), 0);
    const draw::MarkControls& m = draw::mark_controls();
    EXPECT_FALSE(m.mark_l[0].visible);
    EXPECT_FALSE(m.mark_q.visible);
    // The blink timer does not bring it back.
    EXPECT_EQ(m.blink_phase, 0);
    EXPECT_TRUE(boxes->asked.empty());
}

} // namespace
