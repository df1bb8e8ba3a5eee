// Calibrating a scanned map on the drawing window: the reference points set from the
// calibration popup, the crop borders, the calibration pans and the blink timer's markers,
// with the timer driven by the test.
#include "tests/ui/drawing/zeich_fixture.h"

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

#include <cmath>

#include "app/helpers.h"
#include "draw/ansicht.h"
#include "draw/auswert.h"
#include "draw/cal_feinjust.h"
#include "draw/current_point.h"
#include "draw/karte_cal.h"
#include "draw/projektion.h"
#include "draw/track_marken.h"
#include "platform/number.h"
#include "ui/drawing/zeich_cal.h"
#include "ui/drawing/zeich_live.h"
#include "ui/drawing/zeich_marken.h"
#include "ui/panel/zeich_st.h"
#include "ui/drawing/zeich_tasten.h"

namespace {

using zeichtest::fakt;
using zeichtest::ZeichTest;

// Colours hold red in the low byte and blue in the high byte, the reverse of the usual RRGGBB
// order, so 0x0000FF is red and 0xFF0000 is blue.
constexpr uint32_t rot = 0x0000FF;
constexpr uint32_t blau = 0xFF0000;

// Fixture for the calibration tests. The handlers under test read and write state reached through
// free functions such as draw::kalibrierung() and app::state(), which outlives a single test, so
// it is reset both before and after. A test calls bereit() first, places a press with druck(),
// calls a click handler or the timer, and then reads the captions in tafel(), the borders in
// karte() or the mark controls.
class ZeichCal : public ZeichTest {
protected:
    void SetUp() override {
        ZeichTest::SetUp();
        draw::reset_mark_controls();
        draw::reset_kalibrierung();
        draw::feinjust().fest = false;
        // A fresh BlinkZustand clears a pause left by an error and makes point 1 the point reached
        // last, which the alternating pans start from.
        ui::blink_zustand() = ui::BlinkZustand{};
        auto& zn = draw::state().zeichnung;
        // The field in mm. At the three window pixels per mm used here, 280 x 198 mm is the 840 x
        // 594 pixels that bereit() gives the picture.
        zn.feld_breite = 280;
        zn.feld_hoehe = 198;
    }
    void TearDown() override {
        // The calibration mode is left before the base class tears the window down, while the
        // state it refers to still exists.
        einst().cal_modus = 0;
        draw::reset_kalibrierung();
        draw::feinjust().fest = false;
        draw::reset_mark_controls();
        ZeichTest::TearDown();
    }
    static app::DrawSettings& einst() { return app::state().zeich_einst; }
    static draw::CalPanel& tafel() { return draw::kalibrierung().panel; }
    // The checked at() throws when no map is loaded, so a broken set-up shows as an error instead
    // of a stray access.
    static draw::karte_rec& karte() { return draw::ansicht().karten.at(0); }

    // The window shown over a map picture of 4000 x 2800 pixels whose lower-left corner lies
    // at sheet (40, 160) mm and its upper-right corner at (240, 20) mm, in calibration mode
    // with point 1 at picture (100, 200) and point 2 at (3000, 2500).
    ui::zeich& bereit() {
        ui::zeich& z = gezeigt();
        z.bild().set_scale(0, 0, 840 / fakt, 594 / fakt);
        karte().pos00 = an(40, 160);
        karte().posWH = an(240, 20);
        // The corners are read back through the projection instead of taken as 40, 160, 240 and
        // 20, so that mm() works with the values the stored positions really yield after their
        // rounding.
        draw::wgs_to_screen(karte().pos00, x00, y00, -1);
        draw::wgs_to_screen(karte().posWH, xWH, yWH, -1);
        // A caption is "position/size" in picture pixels. Positions count from the lower-left
        // corner, so y grows upwards in the picture while it grows downwards on the sheet.
        tafel().x[0] = "100/4000";
        tafel().y[0] = "200/2800";
        tafel().x[1] = "3000/4000";
        tafel().y[1] = "2500/2800";
        einst().cal_modus = 1;
        return z;
    }
    // The drawing place (mm) of a picture position.
    QPointF mm(double px, double py) const {
        // Linear between the two corners: picture (1000, 700) gives x = 40 + 200 * 1000 / 4000 =
        // 90 mm and y = 160 - 140 * 700 / 2800 = 125 mm. Positions outside the picture are
        // extrapolated the same way.
        return {x00 + (xWH - x00) * px / 4000, y00 + (yWH - y00) * py / 2800};
    }
    // A press at a picture position as the press handler records it (window pixels).
    void druck(double px, double py) {
        // No event is sent. The click handlers take the place from maus_x and maus_y, so a test
        // can call them directly after this; picture (1000, 700) is recorded as (270, 375).
        const QPointF p = mm(px, py);
        einst().maus_x = static_cast<float>(p.x() * fakt);
        einst().maus_y = static_cast<float>(p.y() * fakt);
    }
    // The centre of the point marker in window pixels, taken from its vertical line: the line's x
    // and the middle of its two ends.
    static QPointF marke() {
        const draw::MarkLinie& l = draw::mark_controls().mark_l[1];
        return {l.x1, (l.y1 + l.y2) / 2};
    }
    // Sheet corners in mm, lower left and upper right. They are valid for the view in which they
    // were computed; after a pan they must be fetched again before mm() is used.
    float x00 = 0, y00 = 0, xWH = 0, yWH = 0;
};

TEST_F(ZeichCal, APointFromThePopupLandsOnThePictureAndShowsAtOnce) {
    ui::zeich& z = bereit();
    const QPointF p = mm(1000.2, 700.3);
    // The hook stands in for the user's choice in the popup and must be set before the press that
    // opens it. Returning calp[1] picks the item for point 2.
    z.popup_zeigen = [&](QMenu&) -> QAction* { return z.calp[1]; };
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(qRound(p.x() * fakt), qRound(p.y() * fakt)));
    // One window pixel is 20 / 3 picture pixels here.
    EXPECT_NEAR(platform::Val(tafel().x[1]), 1000, 4);
    // The press is rounded to whole window pixels, an error of up to half a pixel or 3.3 picture
    // pixels, which the tolerance of 4 just covers.
    EXPECT_NEAR(platform::Val(tafel().y[1]), 700, 4);
    // Setting a point replaces the position before the slash; the picture size after it has to
    // survive, since later conversions divide by it.
    EXPECT_EQ(app::get_token_n(tafel().x[1], "/", 2), "4000");
    EXPECT_EQ(app::get_token_n(tafel().y[1], "/", 2), "2800");
    EXPECT_EQ(tafel().x[0], "100/4000");
    // The new point shows in blue at once, and the change waits for its preview.
    EXPECT_EQ(draw::mark_controls().mark_l[0].farbe, blau);
    EXPECT_TRUE(draw::mark_controls().mark_l[0].visible);
    EXPECT_NEAR(marke().x(), p.x() * fakt, 2);
    EXPECT_NEAR(marke().y(), p.y() * fakt, 2);
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 1);
    EXPECT_EQ(einst().cal_modus, 1);
}

// A point may lie outside the picture, as with a reference mark beyond a cropped edge: -300 and
// 3100 of 2800 are kept as they are. The fractions stay well away from one half so that float
// noise cannot tip the rounding.
TEST_F(ZeichCal, TheCornersGiveTheEdgesOfThePictureAndNothingIsClamped) {
    bereit();
    struct Fall {
        double px, py;
        const char *x, *y;
    } faelle[] = {{0, 0, "0/4000", "0/2800"},
                  {4000, 2800, "4000/4000", "2800/2800"},
                  {-300.2, 3100.3, "-300/4000", "3100/2800"},
                  {2000.4, 1500.4, "2000/4000", "1500/2800"}};
    for (const Fall& f : faelle) {
        druck(f.px, f.py);
        ui::calp_Click(0);
        EXPECT_EQ(tafel().x[0], f.x) << f.px;
        EXPECT_EQ(tafel().y[0], f.y) << f.py;
    }
    // The cases also keep at least a tenth of the width from point 2 at x = 3000, the nearest
    // being 4000, so the question about close points must not come up.
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(ZeichCal, ANewPointCloseToTheOtherOneAsksFirst) {
    bereit();
    // Mode 2 instead of 1 makes the mode change visible: a refused point must leave 2, an accepted
    // one sets 1.
    einst().cal_modus = 2;
    // Point 1 next to point 2: No leaves everything, the mode included.
    druck(3100.2, 2400.2);
    boxes->answer(platform::vbNo);
    ui::calp_Click(0);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5562));
    EXPECT_EQ(boxes->asked[0].flags, 276);
    EXPECT_EQ(tafel().x[0], "100/4000");
    EXPECT_EQ(einst().cal_modus, 2);
    // Yes sets it.
    boxes->answer(platform::vbYes);
    // The press recorded above is still in place, so the same spot is offered again with the other
    // answer.
    ui::calp_Click(0);
    EXPECT_EQ(tafel().x[0], "3100/4000");
    EXPECT_EQ(einst().cal_modus, 1);
    // Point 2 close to point 1 asks the same.
    boxes->asked.clear();
    // Point 1 is now at (3100, 2400), so this spot is about 50 picture pixels from it in both
    // directions.
    druck(3050.2, 2450.2);
    boxes->answer(platform::vbNo);
    ui::calp_Click(1);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5562));
    EXPECT_EQ(tafel().x[1], "3000/4000");
    // A tenth of the width away in x is not close, wherever it lies in y.
    boxes->asked.clear();
    // A tenth of 4000 is 400, so 401 is just far enough in x, although y is the same as that of
    // point 1.
    druck(3100 - 401.0, 2400.2);
    ui::calp_Click(1);
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(tafel().x[1], "2699/4000");
}

TEST_F(ZeichCal, ACoupledPointTwoMovesAlongOnYes) {
    bereit();
    // With the two points coupled, setting point 1 asks whether point 2 should follow.
    draw::feinjust().fest = true;
    // Point 2 is put at 900 so that the new point 1 stays more than 400 away in x. Otherwise the
    // question about close points would come up as well and spoil the count of boxes.
    tafel().x[1] = "900/4000";
    tafel().y[1] = "900/2800";
    // A press at picture (150.6, 250.6) with Yes: point 2 moves by the unrounded offset.
    druck(150.6, 250.6);
    boxes->answer(platform::vbYes);
    ui::calp_Click(0);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5561));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbInformation);
    // Point 1 goes from 100 to 150.6, an offset of 50.6. The captions are rounded at the end:
    // 150.6 becomes 151, and 900 + 50.6 = 950.6 becomes 951.
    EXPECT_EQ(tafel().x[0], "151/4000");
    EXPECT_EQ(tafel().x[1], "951/4000");
    EXPECT_EQ(tafel().y[0], "251/2800");
    EXPECT_EQ(tafel().y[1], "951/2800");
    // No moves only point 1.
    druck(300.2, 400.2);
    boxes->answer(platform::vbNo);
    ui::calp_Click(0);
    EXPECT_EQ(tafel().x[0], "300/4000");
    EXPECT_EQ(tafel().x[1], "951/4000");
    // Setting point 2 asks nothing and moves only point 2.
    boxes->asked.clear();
    druck(2000.2, 2000.2);
    ui::calp_Click(1);
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(tafel().x[0], "300/4000");
    EXPECT_EQ(tafel().x[1], "2000/4000");
}

// The size is parsed leniently, with blanks round the slash and a comma as decimal sign, and
// written back in the plain form "600/2800".
TEST_F(ZeichCal, CaptionsWithBlanksAndADecimalCommaAreRewrittenPlain) {
    bereit();
    tafel().x[0] = "0 / 4000";
    tafel().y[0] = "0 / 2800,0";
    druck(500.2, 600.2);
    ui::calp_Click(0);
    EXPECT_EQ(tafel().x[0], "500/4000");
    EXPECT_EQ(tafel().y[0], "600/2800");
}

TEST_F(ZeichCal, TheThirdPointGoesToTheThreePointAdjustmentOnly) {
    ui::zeich& z = bereit();
    // Without the adjustment the item stays disabled and does nothing.
    draw::state().zeichnung.karte_status = 3;
    // The item can be checked while the popup is open, so the expectation sits in the hook.
    // Returning nullptr is a popup closed without a choice.
    z.popup_zeigen = [&](QMenu&) -> QAction* {
        EXPECT_FALSE(z.calp[2]->isEnabled());
        return nullptr;
    };
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(300, 300));
    druck(1000, 1000);
    // Calling the handler directly goes past the disabled menu item and shows that the handler
    // itself also refuses.
    ui::calp_Click(2);
    EXPECT_EQ(tafel().x[0], "100/4000");
    EXPECT_EQ(einst().cal_modus, 1);

    std::vector<std::tuple<int16_t, float, float>> rufe;
    // Installing this neighbour is what makes the third point available. It records its arguments
    // instead of running the adjustment.
    ui::zeich_nachbarn().calp3 = [&](int16_t m, float x, float y) { rufe.emplace_back(m, x, y); };
    druck(1000.5, 1000.25);
    ui::calp_Click(2);
    ASSERT_EQ(rufe.size(), 1u);
    EXPECT_EQ(std::get<0>(rufe[0]), 0);
    // The position is handed over unrounded, unlike in the captions: 1000.25 must not arrive as
    // 1000. The tolerance allows for the way through float window coordinates.
    EXPECT_NEAR(std::get<1>(rufe[0]), 1000.5, 0.05);
    EXPECT_NEAR(std::get<2>(rufe[0]), 1000.25, 0.05);
    EXPECT_EQ(tafel().x[0], "100/4000");
    EXPECT_EQ(tafel().x[1], "3000/4000");
    EXPECT_EQ(einst().cal_modus, 1);
}

TEST_F(ZeichCal, NoPictureSizeOrCoincidingCornersGiveAMessageNotADivision) {
    bereit();
    // A size of 0 leaves no scale between picture and sheet, so both the point and the border
    // handler have to stop before converting.
    tafel().x[0] = "100/0";
    druck(500, 500);
    // One answer is queued for each of the three clicks below that end in a message.
    for (int i = 0; i < 3; ++i) boxes->answer(platform::vbOK);
    ui::calp_Click(0);
    ui::bord_Click(0);
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(9920));
    EXPECT_EQ(tafel().x[0], "100/0");
    EXPECT_EQ(karte().border[0], 0);
    tafel().x[0] = "100/4000";
    // Equal corners give the map no extent on the sheet, the second way in which the conversion
    // would divide by zero.
    karte().posWH = karte().pos00;
    ui::calp_Click(1);
    EXPECT_EQ(boxes->asked.size(), 3u);
    EXPECT_EQ(tafel().x[1], "3000/4000");
}

TEST_F(ZeichCal, TheBlinkTimerAlternatesTheTwoPointsAndTheBorders) {
    bereit();
    karte().border[0] = 2000;  // the right border at the picture's middle
    // A border of 0 counts as not set, so its line must stay hidden even in the phase that shows
    // the borders.
    karte().border[3] = 0;
    // The tick switches the phase first and then draws the new one, so starting from 1 the first
    // tick shows point 2.
    draw::mark_controls().blink_phase = 1;
    ui::blink_Timer();
    const QPointF p2 = mm(3000, 2500), p1 = mm(100, 200);
    auto& m = draw::mark_controls();
    EXPECT_EQ(m.blink_phase, 2);
    EXPECT_EQ(m.mark_l[0].farbe, blau);
    EXPECT_NEAR(marke().x(), p2.x() * fakt, 1);
    EXPECT_NEAR(marke().y(), p2.y() * fakt, 1);
    EXPECT_FALSE(m.borderline[0].visible);  // borders go with point 1
    ui::blink_Timer();
    EXPECT_EQ(m.blink_phase, 1);
    EXPECT_EQ(m.mark_l[0].farbe, rot);
    EXPECT_NEAR(marke().x(), p1.x() * fakt, 1);
    EXPECT_TRUE(m.borderline[0].visible);
    EXPECT_NEAR(m.borderline[0].x1, mm(2000, 0).x() * fakt, 0.5);
    // Equal x at both ends makes the line exactly vertical; it runs from 0 to 198 mm * 3 = 594,
    // the full height of the window.
    EXPECT_EQ(m.borderline[0].x1, m.borderline[0].x2);
    EXPECT_EQ(m.borderline[0].y1, 0);
    EXPECT_NEAR(m.borderline[0].y2, 198 * fakt, 0.01);
    EXPECT_FALSE(m.borderline[3].visible);  // not set

    // With blinking map objects the phase moves on every second tick and the borders stay.
    draw::state().zeichnung.blink_objekte = -1;
    // With a count of 2 the first tick switches the phase and the next one holds it: from phase 1
    // the four ticks give 2, 2, 1, 1.
    einst().zeich.blink_takt = 2;
    std::vector<int16_t> phasen;
    for (int i = 0; i < 4; ++i) {
        ui::blink_Timer();
        phasen.push_back(m.blink_phase);
        EXPECT_TRUE(m.borderline[0].visible) << i;
    }
    EXPECT_EQ(phasen, (std::vector<int16_t>{2, 2, 1, 1}));
    EXPECT_TRUE(boxes->asked.empty());
}

// The border lines as the window shows them: magenta across the window at the set borders.
TEST_F(ZeichCal, TheBorderLinesAreDrawnOverTheMapAtTheirBorders) {
    ui::zeich& z = bereit();
    karte().border[0] = 2000;  // right border at the picture's middle
    karte().border[1] = 700;   // lower border at a quarter of its height
    draw::mark_controls().blink_phase = 2;
    ui::blink_Timer();  // point 1 shown, with the borders
    // The overlay is found by type among the window's children, which keeps the test free of a
    // member for it; the window goes on owning it.
    auto* o = z.findChild<ui::MarkOverlay*>();
    ASSERT_NE(o, nullptr);
    // Rendering the overlay widget alone leaves the map picture out, so a magenta pixel can come
    // only from what the overlay draws.
    const QImage bild = o->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(bild.isNull());
    const QColor magenta(255, 0, 255);
    // Looks for pure magenta one pixel to either side across the line, which absorbs rounding of
    // the line's place. The bounds check keeps pixelColor() inside the image.
    auto getroffen = [&](int x, int y, bool senkrecht) {
        for (int d = -1; d <= 1; ++d) {
            const int px = senkrecht ? x + d : x, py = senkrecht ? y : y + d;
            if (px >= 0 && py >= 0 && px < bild.width() && py < bild.height() && bild.pixelColor(px, py) == magenta)
                return true;
        }
        return false;
    };
    // The lines are expected at 140 mm * 3 = 420 across and 125 mm * 3 = 375 down.
    const int bx = static_cast<int>(std::lround(mm(2000, 0).x() * fakt));
    const int by = static_cast<int>(std::lround(mm(0, 700).y() * fakt));
    // The vertical line runs through the whole window height, the horizontal one its width.
    for (int y : {5, by - 40, by + 40, 190 * 3}) EXPECT_TRUE(getroffen(bx, y, true)) << y;
    for (int x : {5, bx - 60, bx + 60, 270 * 3}) EXPECT_TRUE(getroffen(x, by, false)) << x;
    // Two spots beside the crossing must not be magenta, or a filled overlay would pass the checks
    // above.
    EXPECT_FALSE(getroffen(bx - 30, by - 30, true));
    EXPECT_FALSE(getroffen(bx + 30, by + 30, false));
}

TEST_F(ZeichCal, AnErrorSuspendsBlinkingWithOneBox) {
    bereit();
    // A caption without a size after the slash makes the tick fail while it works out the marker's
    // place.
    tafel().y[0] = "200/";
    draw::mark_controls().blink_phase = 1;
    boxes->answer(platform::vbOK);
    ui::blink_Timer();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find(" Error: blinking suspended"), std::string::npos);
    EXPECT_EQ(boxes->asked[0].flags, platform::vbCritical);
    EXPECT_EQ(ui::blink_zustand().blink_pause, 30);
    // The pause runs from 30 down to 1 in 29 ticks. None of them may try the drawing again, or the
    // same error would bring up a box on each tick.
    for (int i = 0; i < 29; ++i) ui::blink_Timer();
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(ui::blink_zustand().blink_pause, 1);

    // A point set during a pause only counts the pause down.
    tafel().y[0] = "200/2800";
    ui::blink_zustand().blink_pause = 5;
    // A copy, not a reference, so that it keeps the marker as it was before the click.
    const draw::MarkControls vorher = draw::mark_controls();
    druck(2000.2, 1000.2);
    ui::calp_Click(0);
    // Setting a point runs one tick to show it at once. During a pause that tick is spent on the
    // countdown, 5 to 4, so the caption changes while the marker stays.
    EXPECT_EQ(ui::blink_zustand().blink_pause, 4);
    EXPECT_EQ(draw::mark_controls().mark_l[0].x1, vorher.mark_l[0].x1);
    EXPECT_EQ(tafel().x[0], "2000/4000");
}

TEST_F(ZeichCal, TheAutomaticPreviewRunsAtTheNextTickOfACalibratedMap) {
    bereit();
    // A nonzero blink_cal asks for a preview at the next tick. The request is used up either way:
    // with status 1 it lapses without a redraw, with status 3 it redraws and moves cal_geaendert
    // on to 2.
    draw::kalibrierung().blink_cal = -1;
    draw::state().zeichnung.karte_status = 1;
    ui::blink_Timer();
    EXPECT_EQ(draw::kalibrierung().blink_cal, 0);
    EXPECT_EQ(durchgaenge, 0);
    // The first tick has cleared the request, so it must be made again for the second case.
    draw::kalibrierung().blink_cal = -1;
    draw::state().zeichnung.karte_status = 3;
    ui::blink_Timer();
    EXPECT_EQ(draw::kalibrierung().blink_cal, 0);
    EXPECT_EQ(durchgaenge, 1);
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 2);
}

TEST_F(ZeichCal, OutsideCalibrationTheCurrentPointBlinksCrossAndCircles) {
    bereit();
    einst().cal_modus = 0;
    auto& m = draw::mark_controls();
    // Showing the current point puts the phase to 1, so the first tick leads to phase 2 with the
    // cross and the second back to phase 1 with the circles.
    draw::mark_zeigen(100, 100);
    ASSERT_EQ(m.blink_phase, 1);
    ui::blink_Timer();
    EXPECT_EQ(m.blink_phase, 2);
    EXPECT_TRUE(m.mark_l[0].visible);
    EXPECT_TRUE(m.mark_q.visible);
    EXPECT_LT(m.mark_q.left, 0);  // out of sight without a square
    EXPECT_FALSE(m.mark_k[0].visible);
    EXPECT_EQ(m.mark_d.farbe, m.mark_l[0].farbe);
    ui::blink_Timer();
    EXPECT_EQ(m.blink_phase, 1);
    EXPECT_FALSE(m.mark_l[0].visible);
    EXPECT_TRUE(m.mark_k[0].visible);
    EXPECT_EQ(m.mark_d.farbe, 0xFFFFFFu);
    // The border lines belong to the calibration and stay hidden in both phases outside it.
    for (const draw::MarkLinie& l : m.borderline) EXPECT_FALSE(l.visible);
    // Phase 0: nothing blinks.
    m.blink_phase = 0;
    // The circle is hidden by hand first, so that a tick that wrongly drew in phase 0 would show.
    m.mark_k[0].visible = false;
    ui::blink_Timer();
    EXPECT_EQ(m.blink_phase, 0);
    EXPECT_FALSE(m.mark_k[0].visible);
}

TEST_F(ZeichCal, TheLivePositionsMarkerAndArrowBlinkOnTheSameTimer) {
    bereit();
    einst().cal_modus = 0;
    einst().akt_pos_aktiv = true;
    auto& zn = draw::state().zeichnung;
    zn.akt_pos_x = 100;
    zn.akt_pos_y = 100;
    // A distance of 10 lies inside the range that gets an arrow, which is above 2 and below twice
    // the field's height, here 396.
    zn.akt_pos_weg = 10;
    zn.blink_phase = 1;  // as the start of the live position sets it
    ui::blink_Timer();
    EXPECT_EQ(zn.blink_phase, 2);
    EXPECT_TRUE(ui::live_pfeil_sichtbar());
    ui::blink_Timer();
    EXPECT_EQ(zn.blink_phase, 1);
    EXPECT_FALSE(ui::live_pfeil_sichtbar());  // never in phase 1
    // Exactly two units or twice the field's height: no arrow.
    for (float weg : {2.0f, 2 * zn.feld_hoehe}) {
        zn.akt_pos_weg = weg;
        if (zn.blink_phase == 1) ui::blink_Timer();
        EXPECT_EQ(zn.blink_phase, 2);
        EXPECT_FALSE(ui::live_pfeil_sichtbar()) << weg;
    }
    // The fixture ZeichCal does not clear this flag itself, so the test does.
    einst().akt_pos_aktiv = false;
}

TEST_F(ZeichCal, TheBorderItemsSetAndResetTheirBorders) {
    bereit();
    struct Fall {
        int16_t index;
        // The expected borders in the order of karte().border: entries 0 and 2 take the x of the
        // press, entries 1 and 3 its y. Items 0 to 3 set one border, items 4 to 7 two at a corner.
        std::array<double, 4> erwartet;
    } faelle[] = {
        {4, {950.5, 120.25, 0, 0}},  {7, {950.5, 0, 0, 120.25}}, {5, {0, 120.25, 950.5, 0}},
        {0, {950.5, 0, 0, 0}},       {1, {0, 120.25, 0, 0}},     {2, {0, 0, 950.5, 0}},
        {3, {0, 0, 0, 120.25}},      {6, {0, 0, 950.5, 120.25}},
    };
    for (const Fall& f : faelle) {
        // Cleared for each case, so a border set by the case before cannot pass for one set now.
        std::fill(std::begin(karte().border), std::end(karte().border), 0.0);
        druck(950.5, 120.25);
        ui::bord_Click(f.index);
        // Borders keep their fraction, unlike the point captions: 950.5 and 120.25 are stored as
        // such.
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(karte().border[i], f.erwartet[i], 0.01) << f.index << " " << i;
    }
    // Items 8 to 11 reset the border with the index less 8; item 9 clears border[1] and leaves the
    // others at 7.
    for (int16_t i = 8; i < 12; ++i) {
        for (double& b : karte().border) b = 7;
        ui::bord_Click(i);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(karte().border[j], j == i - 8 ? 0 : 7) << i << " " << j;
    }
    ui::bord_Click(12);
    for (double b : karte().border) EXPECT_EQ(b, 0);
    // No redraw: the lines follow at the next tick.
    EXPECT_EQ(durchgaenge, 0);
}

TEST_F(ZeichCal, ThePointPansCentreTheViewOnAPointAndKeepItsExtent) {
    bereit();
    // The pan to a point: its position taken in the view before, centre and extent after.
    auto pan = [&](int16_t index, double px, double py) {
        geo::pos_rec span;
        draw::bild_ausdehnung(span);
        // A pan moves the map on the sheet, so the corners are computed anew for the current view
        // before mm() is used.
        draw::wgs_to_screen(karte().pos00, x00, y00, -1);
        draw::wgs_to_screen(karte().posWH, xWH, yWH, -1);
        const QPointF p = mm(px, py);
        geo::pos_rec q;
        // The target is turned into a geographic position before the pan, since the same sheet
        // place means another position afterwards.
        draw::xy_to_wgs(static_cast<float>(p.x()), static_cast<float>(p.y()), q, 0);
        ui::cal_pan_Click(index);
        const auto& g = geo::state();
        // One term is widened to double before the sum, so that two large coordinates cannot
        // overflow. The tolerance of 2 units covers the rounding of centre and extent.
        EXPECT_NEAR((g.box_min.lat + static_cast<double>(g.box_max.lat)) / 2, q.lat, 2) << index;
        EXPECT_NEAR((g.box_min.lon + static_cast<double>(g.box_max.lon)) / 2, q.lon, 2) << index;
        EXPECT_NEAR(static_cast<double>(g.box_max.lat) - g.box_min.lat, span.lat, 2) << index;
        EXPECT_NEAR(static_cast<double>(g.box_max.lon) - g.box_min.lon, span.lon, 2) << index;
    };
    const geo::pos_rec vorher_min = geo::state().box_min;
    pan(0, 100, 200);
    EXPECT_TRUE(einst().zeich_st.Massstab_akt[2]);
    EXPECT_EQ(durchgaenge, 1);
    // -1 alternates, starting from the point reached last.
    pan(-1, 3000, 2500);
    pan(-1, 100, 200);
    EXPECT_NE(geo::state().box_min.lat, vorher_min.lat);

    // Outside calibration nothing happens, not even the scale option.
    einst().cal_modus = 0;
    // Another scale option is chosen first, so that a pan that still switched to option 2 would be
    // noticed.
    einst().zeich_st.Massstab_akt = {true, false, false};
    const geo::pos_rec min = geo::state().box_min;
    ui::cal_pan_Click(1);
    EXPECT_EQ(geo::state().box_min.lat, min.lat);
    EXPECT_TRUE(einst().zeich_st.Massstab_akt[0]);
    // Three pans were carried out above with one redraw each; the refused one adds none.
    EXPECT_EQ(durchgaenge, 3);
}

// The next corner follows from the quarter of the map in which the view's centre lies. Index 2
// goes clockwise, -2 counter-clockwise, and the view is laid with its own corner on the map's
// corner.
TEST_F(ZeichCal, TheCornerPanWalksTheMapsCorners) {
    bereit();
    const geo::pos_rec a = karte().pos00, b = karte().posWH;
    auto& g = geo::state();
    // The corner reached: 0 north-west, 1 north-east, 2 south-west, 3 south-east.
    struct Fall {
        int16_t index;
        double mitte_lat, mitte_lon;  // fraction of the map from its south-west corner
        int ecke;
    } faelle[] = {
        {2, 0.5, 0.5, 0},   // the centre counts south-west: north-west
        {2, 0.8, 0.2, 1},   // north-west: north-east
        {2, 0.8, 0.8, 3},   // north-east: south-east
        {2, 0.2, 0.8, 2},   // south-east: south-west
        {-2, 0.5, 0.5, 3},  // counter-clockwise from the south-west: south-east
        {-2, 0.2, 0.8, 1},  // south-east: north-east
        {-2, 0.8, 0.8, 0},  // north-east: north-west
        {-2, 0.8, 0.2, 2},  // north-west: south-west
    };
    for (const Fall& f : faelle) {
        geo::pos_rec span;
        // The extent is read again for each case because the pan before has replaced the box it is
        // taken from.
        draw::bild_ausdehnung(span);
        // At a northern corner the view's upper edge meets the map's, so its lower edge is the
        // map's north less the extent; at a southern corner the lower edges meet. The next line
        // does the same for west and east.
        const int32_t min_lat = f.ecke < 2 ? b.lat - span.lat : a.lat;
        const int32_t min_lon = f.ecke == 0 || f.ecke == 2 ? a.lon : b.lon - span.lon;
        // The centre is set by hand, so a case does not depend on where the pan before ended.
        g.box_mitte.lat = static_cast<int32_t>(a.lat + (b.lat - static_cast<double>(a.lat)) * f.mitte_lat);
        g.box_mitte.lon = static_cast<int32_t>(a.lon + (b.lon - static_cast<double>(a.lon)) * f.mitte_lon);
        if (f.mitte_lat == 0.5) g.box_mitte.lat = static_cast<int32_t>((a.lat + static_cast<int64_t>(b.lat)) / 2);
        if (f.mitte_lon == 0.5) g.box_mitte.lon = static_cast<int32_t>((a.lon + static_cast<int64_t>(b.lon)) / 2);
        ui::cal_pan_Click(f.index);
        EXPECT_EQ(g.box_min.lat, min_lat) << f.index << " " << f.mitte_lat << " " << f.mitte_lon;
        EXPECT_EQ(g.box_min.lon, min_lon) << f.index << " " << f.mitte_lat << " " << f.mitte_lon;
        EXPECT_EQ(g.box_max.lat, g.box_min.lat + span.lat);
        EXPECT_EQ(g.box_max.lon, g.box_min.lon + span.lon);
    }
}

} // namespace

// ---- keys ----

namespace {

// Adds the keyboard tests to the calibration fixture. The commands for deleting and marking are
// replaced by recorders, so a test checks which command a key calls, and with what argument,
// without changing the track.
class ZeichTasten : public ZeichCal {
protected:
    void SetUp() override {
        ZeichCal::SetUp();
        // Both recorders hold this fixture's this pointer in state that outlives the fixture, so
        // TearDown must remove them, or a later key press would write into a destroyed object.
        ui::zeich_st_nachbarn().track_loeschen = [this](int16_t m) { geloescht.push_back(m); };
        ui::zeich_st_nachbarn().mark_Click = [this](int16_t m) { markiert.push_back(m); };
    }
    void TearDown() override {
        ui::zeich_st_nachbarn().track_loeschen = nullptr;
        ui::zeich_st_nachbarn().mark_Click = nullptr;
        app::state().zeich_einst.zeich_st.handz.value = 0;
        ZeichCal::TearDown();
    }
    ui::zeich& mit_track() {
        ui::zeich& z = gezeigt();
        z.bild().set_scale(0, 0, 840 / fakt, 594 / fakt);
        // Six points at x = 20 to 120 mm in two segments, starting at points 0 and 3. The step
        // tests rely on these two starts and on 5 being the last point.
        for (int i = 0; i < 6; ++i) trackpunkt(20.0f + 20.0f * i, 100, i == 0 || i == 3 ? 1 : 0);
        draw::state().trackp[0].seg_start = -1;
        z.setFocus();
        return z;
    }
    std::vector<int16_t> geloescht, markiert;
};

void taste(QWidget& w, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(&w, k, m); }

// The code tells keypad and main keyboard apart, 103 against 55 for the 7. The shift value adds 1
// for Shift, 2 for Ctrl and 4 for Alt, so Shift with Ctrl is 3; the keypad flag does not enter
// into it.
TEST(ZeichTastenCode, QtKeysBecomeTheClassicCodesKeypadApart) {
    struct Fall {
        Qt::Key key;
        Qt::KeyboardModifiers mod;
        int16_t code, shift;
    } faelle[] = {
        {Qt::Key_Plus, Qt::KeypadModifier, 107, 0},
        {Qt::Key_Minus, Qt::KeypadModifier, 109, 0},
        {Qt::Key_Minus, {}, 189, 0},
        {Qt::Key_Asterisk, Qt::KeypadModifier | Qt::ShiftModifier, 106, 1},
        {Qt::Key_Slash, Qt::KeypadModifier | Qt::ControlModifier, 111, 2},
        {Qt::Key_7, Qt::KeypadModifier, 103, 0},
        {Qt::Key_7, {}, 55, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_Return, {}, 13, 0},
        {Qt::Key_F11, Qt::AltModifier, 122, 4},
        {Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier, 123, 3},
        {Qt::Key_Escape, {}, 27, 0},
        {Qt::Key_Delete, {}, 46, 0},
        {Qt::Key_Backspace, {}, 8, 0},
        {Qt::Key_PageUp, {}, 33, 0},
        {Qt::Key_Left, {}, 37, 0},
        {Qt::Key_Down, {}, 40, 0},
        {Qt::Key_A, {}, 65, 0},
    };
    for (const Fall& f : faelle) {
        const QKeyEvent e(QEvent::KeyPress, f.key, f.mod);
        const ui::TastenCode t = ui::tasten_code(e);
        EXPECT_EQ(t.code, f.code) << f.key;
        EXPECT_EQ(t.shift, f.shift) << f.key;
    }
}

TEST_F(ZeichTasten, PlusAndMinusOfTheKeypadStepTheCurrentPoint) {
    ui::zeich& z = mit_track();
    draw::trackp_akt_setzen(2);
    // The rows build on each other, starting from point 2. Plain keys step by one, Alt goes to the
    // last or first point, Ctrl to the next or previous segment start, and Shift with Ctrl does
    // nothing: from 5, Ctrl and minus gives 3, then Alt and minus 0.
    struct Fall {
        Qt::KeyboardModifiers mod;
        Qt::Key key;
        int32_t danach;
    } faelle[] = {
        {Qt::KeypadModifier, Qt::Key_Plus, 3},
        {Qt::KeypadModifier, Qt::Key_Minus, 2},
        {Qt::KeypadModifier | Qt::AltModifier, Qt::Key_Plus, 5},
        {Qt::KeypadModifier | Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Minus, 5},
        {Qt::KeypadModifier | Qt::ControlModifier, Qt::Key_Minus, 3},
        {Qt::KeypadModifier | Qt::AltModifier, Qt::Key_Minus, 0},
        {Qt::KeypadModifier | Qt::ControlModifier, Qt::Key_Plus, 3},
        {{}, Qt::Key_Minus, 3},  // the main keyboard's minus steps nothing
    };
    for (const Fall& f : faelle) {
        taste(z, f.key, f.mod);
        EXPECT_EQ(draw::trackp_akt(), f.danach) << f.key << " " << f.mod;
    }
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(ZeichTasten, DeleteEscapeAndTheRangeKeysCallTheirCommands) {
    ui::zeich& z = mit_track();
    taste(z, Qt::Key_Escape);
    taste(z, Qt::Key_Escape, Qt::ShiftModifier);
    taste(z, Qt::Key_Escape, Qt::AltModifier);
    taste(z, Qt::Key_Delete);
    draw::auswert_stand().mark_von = -1;
    draw::auswert_stand().mark_bis = 4;
    taste(z, Qt::Key_Delete, Qt::ShiftModifier);  // only one end set: nothing
    // With both ends set, 1 and 4, Shift and Delete now reaches the command, which adds the
    // closing 2 to the list.
    draw::auswert_stand().mark_von = 1;
    taste(z, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(geloescht, (std::vector<int16_t>{15, 15, -1, 2}));

    const Qt::KeyboardModifiers kp = Qt::KeypadModifier;
    taste(z, Qt::Key_Asterisk, kp);
    taste(z, Qt::Key_Asterisk, kp | Qt::ShiftModifier);
    taste(z, Qt::Key_Asterisk, kp | Qt::ControlModifier);
    taste(z, Qt::Key_Asterisk, kp | Qt::AltModifier);
    taste(z, Qt::Key_Asterisk, kp | Qt::ShiftModifier | Qt::ControlModifier);  // nothing
    taste(z, Qt::Key_Slash, kp);
    // The modifier chooses the argument: plain asterisk 1, Shift 2, Ctrl 3, Alt 4, and the slash
    // 0.
    EXPECT_EQ(markiert, (std::vector<int16_t>{1, 2, 3, 4, 0}));
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(ZeichTasten, TheAltitudeIsTypedOnTheKeypadWhileDrawingByHand) {
    ui::zeich& z = mit_track();
    draw::trackp_akt_setzen(1);
    // A reference into the track, so the loop can set the altitude before a key and read it after.
    // It holds as long as no point is added or removed, which these keys do not do.
    int16_t& alt = draw::state().trackp[1].alt;
    const int16_t keine = draw::alt_none;
    struct Fall {
        int16_t vorher;
        Qt::Key key;
        Qt::KeyboardModifiers mod;
        int16_t danach;
    } faelle[] = {
        {123, Qt::Key_4, Qt::KeypadModifier, 1234},
        {keine, Qt::Key_7, Qt::KeypadModifier, 7},
        {0, Qt::Key_5, Qt::KeypadModifier, 5},
        {3276, Qt::Key_7, Qt::KeypadModifier, 3276},
        {-12, Qt::Key_3, Qt::KeypadModifier, -123},
        {7, Qt::Key_Backspace, {}, keine},
        {-12, Qt::Key_Backspace, {}, -1},
        {-5, Qt::Key_Backspace, {}, keine},  // a lone sign is no altitude
        {keine, Qt::Key_Backspace, {}, keine},
        {150, Qt::Key_Minus, {}, -150},
        {-150, Qt::Key_Minus, {}, 150},
        {keine, Qt::Key_Minus, {}, keine},
        {0, Qt::Key_Minus, {}, 0},
    };
    app::state().zeich_einst.zeich_st.handz.value = 1;
    for (const Fall& f : faelle) {
        alt = f.vorher;
        const uint64_t aufrufe = draw::auswert_stand().aufrufe;
        taste(z, f.key, f.mod);
        EXPECT_EQ(alt, f.danach) << f.vorher << " " << f.key;
        // The evaluation must run again after each key, even where the altitude stays the same, as
        // with 3276 or a missing altitude.
        EXPECT_GT(draw::auswert_stand().aufrufe, aufrufe) << f.vorher << " " << f.key;
    }
    // Without hand drawing the same keys change nothing.
    app::state().zeich_einst.zeich_st.handz.value = 0;
    alt = 123;
    taste(z, Qt::Key_4, Qt::KeypadModifier);
    taste(z, Qt::Key_Backspace);
    taste(z, Qt::Key_Minus);
    EXPECT_EQ(alt, 123);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(ZeichTasten, NoKeyActsWhileTheWebMapIsShown) {
    ui::zeich& z = mit_track();
    app::state().zeich_einst.web_modus = 1;
    app::state().zeich_einst.zeich.Browser_visible = true;
    draw::trackp_akt_setzen(2);
    // The keypad plus would step from point 2 to 3 if the window took it.
    taste(z, Qt::Key_Escape, Qt::ShiftModifier);
    taste(z, Qt::Key_Plus, Qt::KeypadModifier);
    // ZeichCal and ZeichTasten do not reset these two in their TearDown, so the test puts them
    // back.
    app::state().zeich_einst.web_modus = 0;
    app::state().zeich_einst.zeich.Browser_visible = false;
    EXPECT_TRUE(geloescht.empty());
    EXPECT_EQ(draw::trackp_akt(), 2);
}

TEST_F(ZeichTasten, PageKeysZoomAroundTheMiddleAndArrowsPanAlongOneAxis) {
    ui::zeich& z = mit_track();
    auto& zn = draw::state().zeichnung;
    zn.innen_breite = 270;
    zn.innen_hoehe = 190;
    auto& g = geo::state();
    const double breite = static_cast<double>(g.box_max.lon) - g.box_min.lon;
    // An off-centre mouse place, which the page key has to replace by the middle of the field, 140
    // mm * 3 = 420, since the zoom works around the recorded place.
    app::state().zeich_einst.maus_x = 5;
    taste(z, Qt::Key_PageDown);
    EXPECT_FLOAT_EQ(app::state().zeich_einst.maus_x, 280 / 2 * fakt);
    EXPECT_FLOAT_EQ(app::state().zeich_einst.maus_y, 198 / 2.0f * fakt);
    EXPECT_LT(static_cast<double>(g.box_max.lon) - g.box_min.lon, breite * 0.75);
    EXPECT_GE(durchgaenge, 1);

    const geo::pos_rec vorher = g.box_min;
    taste(z, Qt::Key_Left);
    // An arrow key is passed on as a mouse place far outside the window on its side, with the
    // other coordinate at the middle of the inner area, 190 / 2 = 95 mm.
    EXPECT_EQ(app::state().zeich_einst.maus_x, -10000);
    EXPECT_FLOAT_EQ(app::state().zeich_einst.maus_y, 95 * fakt);
    EXPECT_LT(g.box_min.lon, vorher.lon);
    // Along one axis: the other one moves only as the projection bends.
    EXPECT_LT(std::abs(static_cast<double>(g.box_min.lat) - vorher.lat),
              std::abs(static_cast<double>(g.box_min.lon) - vorher.lon) / 5);
    const geo::pos_rec links = g.box_min;
    taste(z, Qt::Key_Up);
    EXPECT_GT(g.box_min.lat, links.lat);
    EXPECT_LT(std::abs(static_cast<double>(g.box_min.lon) - links.lon),
              std::abs(static_cast<double>(g.box_min.lat) - links.lat) / 5);
}

TEST_F(ZeichTasten, F11AndF12AreTheCalibrationPans) {
    ui::zeich& z = bereit();
    z.setFocus();
    geo::pos_rec span;
    draw::bild_ausdehnung(span);
    const QPointF p2 = mm(3000, 2500);
    geo::pos_rec q;
    // The position of point 2 is taken before the key, because the pan changes what the sheet
    // place stands for.
    draw::xy_to_wgs(static_cast<float>(p2.x()), static_cast<float>(p2.y()), q, 0);
    taste(z, Qt::Key_F11);  // the other point than the last one (point 1): point 2
    auto& g = geo::state();
    EXPECT_NEAR((g.box_min.lat + static_cast<double>(g.box_max.lat)) / 2, q.lat, 2);
    // The index counts from 0, so 1 is point 2; the next alternating pan would go back to point 1.
    EXPECT_EQ(ui::blink_zustand().cal_pan_punkt, 1);

    const geo::pos_rec a = karte().pos00, b = karte().posWH;
    // The map's exact centre counts as its south-west quarter, so F12 leads to the north-west. The
    // sums are formed in 64 bits to avoid an overflow.
    g.box_mitte = {static_cast<int32_t>((a.lat + static_cast<int64_t>(b.lat)) / 2),
                   static_cast<int32_t>((a.lon + static_cast<int64_t>(b.lon)) / 2)};
    draw::bild_ausdehnung(span);
    taste(z, Qt::Key_F12);
    EXPECT_EQ(g.box_min.lat, b.lat - span.lat);  // north-west
    EXPECT_EQ(g.box_min.lon, a.lon);
    draw::bild_ausdehnung(span);
    taste(z, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(g.box_min.lat, a.lat);  // the centre kept: counter-clockwise to the south-east
    EXPECT_EQ(g.box_min.lon, b.lon - span.lon);
}

TEST_F(ZeichTasten, OtherKeysOnlyHandTheFocusOnAndAHiddenPanelIsSkipped) {
    ui::zeich& z = mit_track();
    draw::trackp_akt_setzen(2);
    // A letter, a digit of the main keyboard and Return have no command here, and with hand
    // drawing off the digit does not go into an altitude either.
    taste(z, Qt::Key_A);
    taste(z, Qt::Key_5);
    taste(z, Qt::Key_Return);
    z.Dummy->click();
    // The popup menus keep their own keys.
    taste(*z.m_calp, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(draw::trackp_akt(), 2);
    EXPECT_TRUE(geloescht.empty());
    EXPECT_TRUE(markiert.empty());
    EXPECT_TRUE(boxes->asked.empty());
}

} // namespace
