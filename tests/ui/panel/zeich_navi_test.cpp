// The drawing window's navigation offscreen: the zoom frame and the pan at the end of a
// drag, the zoom, centring and edge commands with the saved view, the clicks with modifier
// keys and the two popups, the scroll bars' one commit per gesture, the window frame and
// its display options. Redraw requests are counted, not drawn.
#include "tests/ui/drawing/zeich_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <limits>

#include "draw/current_point.h"
#include "engine/zeichnen.h"
#include "model/save_commands.h"
#include "print/druck_hilfen.h"
#include "ui/drawing/zeich_navi.h"
#include "ui/panel/zeich_st.h"

namespace {

using zeichtest::fakt;

// These three accessors return references to shared state, not copies, so a write through them is
// what the window and its commands read next. A value set in one case therefore stays for the
// following case unless the test puts it back.
app::DrawSettings& einst() { return app::state().zeich_einst; }
app::ZeichStControls& panel() { return einst().zeich_st; }
geo::GeoState& geo_st() { return geo::state(); }

// Millimetres on the sheet to the nearest window pixel. With 259 mm of inner width covering 777 px
// the factor is 3, so px(100, 100) is (300, 300) and the inner area's left edge at 10 mm is x =
// 30.
QPoint px(float x_mm, float y_mm) {
    return {static_cast<int>(std::lround(x_mm * fakt)), static_cast<int>(std::lround(y_mm * fakt))};
}

// The inner area of the fixture's sheet: x 10 .. 269 mm, y 8.4 .. 189.4 mm.
constexpr float innen_links = 10, innen_rechts = 269, innen_oben = 8.4f, innen_unten = 189.4f;

// Adds a known starting state and the measuring helpers to the base fixture. The tests read the
// view from the global box, compare it with positions taken from an() in sheet millimetres, and
// count redraws in durchgaenge. Since an() depends on the current box, an expected position has to
// be computed while the box it refers to is still in place.
class NaviTest : public zeichtest::ZeichTest {
protected:
    void SetUp() override {
        ZeichTest::SetUp();
        // Exactly one of the three flags is set at a time: [0] the overview, [1] the fixed scale,
        // where commands move the sheet position and leave the box alone, [2] the free view, where
        // the box itself is the view. Most commands below are checked by the flag they leave
        // behind.
        panel().Massstab_akt = {true, false, false};
        panel().quer.value = 1;
        // Automatic orientation stays off here, otherwise a tall zoom frame would change the
        // orientation under tests that only look at the box.
        panel().quer_auto.value = 0;
        ui::zeich_navi_nachbarn() = ui::ZeichNaviNachbarn{};
    }
    void TearDown() override {
        // Handlers installed by a test may capture its local variables by reference, quer_klicks
        // for one, so they are dropped before the base fixture tears down.
        ui::zeich_navi_nachbarn() = ui::ZeichNaviNachbarn{};
        ZeichTest::TearDown();
    }
    // Sends one move straight to the window and returns once it is handled. A move has no
    // triggering button, so that argument is NoButton; the buttons held during the drag go in b,
    // which tells a pan from a frame.
    void bewegen(ui::zeich& z, QPoint p, Qt::MouseButtons b = Qt::NoButton) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), z.mapToGlobal(QPointF(p)), Qt::NoButton, b, Qt::NoModifier);
        QApplication::sendEvent(&z, &e);
    }
    // Compares the four edges in stored integer units. The default tolerance of 1 absorbs
    // rounding; a caller passes 0 where the result must be exactly the position computed
    // beforehand.
    static void box_gleich(const geo::pos_rec& min, const geo::pos_rec& max, int32_t tol = 1) {
        EXPECT_NEAR(geo_st().box_min.lat, min.lat, tol);
        EXPECT_NEAR(geo_st().box_min.lon, min.lon, tol);
        EXPECT_NEAR(geo_st().box_max.lat, max.lat, tol);
        EXPECT_NEAR(geo_st().box_max.lon, max.lon, tol);
    }
    // The sums are formed in 64 bits because two coordinates near the end of the int32 range would
    // overflow when added; the halved result fits again.
    static geo::pos_rec mitte() {
        return {static_cast<int32_t>((int64_t{geo_st().box_min.lat} + geo_st().box_max.lat) / 2),
                static_cast<int32_t>((int64_t{geo_st().box_min.lon} + geo_st().box_max.lon) / 2)};
    }
    // Plain 32-bit differences, which suffices for the boxes a few degrees wide used here. A box
    // wider than half the globe would overflow, which is why the test at the last longitude
    // subtracts in 64 bits.
    static geo::pos_rec spanne() {
        return {geo_st().box_max.lat - geo_st().box_min.lat, geo_st().box_max.lon - geo_st().box_min.lon};
    }
    // The span of the inner picture area, which need not equal the span of the box. Zoom factors
    // refer to this one, so tests take it before the command and compare it with spanne()
    // afterwards.
    static geo::pos_rec ausdehnung() {
        geo::pos_rec s;
        draw::bild_ausdehnung(s);
        return s;
    }
    // Every popup shown is noted; the chosen entry is returned.
    void popups_merken(ui::zeich& z, QAction* wahl = nullptr) {
        // Replaces the real display of the menu, which would wait for a user. The returned action
        // counts as the chosen entry and null as closing without a choice. Names pile up in
        // gezeigte until a test clears it.
        z.popup_zeigen = [this, wahl](QMenu& m) {
            gezeigte.push_back(m.objectName().toStdString());
            return wahl;
        };
    }
    std::vector<std::string> gezeigte;
};

// ---- the end of a drag ----

TEST_F(NaviTest, RightDragFrameBecomesTheViewBoxWhicheverWayItIsDrawn) {
    ui::zeich& z = gezeigt();
    // Window pixels count downwards, so the lower corner has the larger y: 400 against 200.
    const QPoint ul(150, 400), or_(450, 200);  // lower left, upper right
    // Dividing by fakt turns pixels into the millimetres an() expects. Both corners are taken
    // before the first drag, because each frame replaces the box they are derived from.
    const geo::pos_rec erwartet_min = an(150 / fakt, 400 / fakt);
    const geo::pos_rec erwartet_max = an(450 / fakt, 200 / fakt);
    const geo::pos_rec alt_min = geo_st().box_min, alt_max = geo_st().box_max;
    // Set to something other than zero so that its reset by the drag can be seen; a frame makes an
    // offset of the web map meaningless for the new box.
    engine::state().web_versatz = geo::pos_rec{5, 6};
    // Two opposite directions along one diagonal, then the other diagonal from the upper left
    // down. All three frames enclose the same rectangle, so minimum and maximum must be sorted on
    // each axis separately.
    for (auto [von, bis] : {std::pair{ul, or_}, {or_, ul}, {QPoint(150, 200), QPoint(450, 400)}}) {
        SCOPED_TRACE(std::to_string(von.x()) + "," + std::to_string(von.y()));
        // Each round starts from the same box and mode. Without this the second frame would be
        // read against the first result, and the saved view checked at the end would not be the
        // original one.
        geo_st().box_min = alt_min;
        geo_st().box_max = alt_max;
        panel().Massstab_akt = {true, false, false};
        const int vorher = durchgaenge;
        QTest::mousePress(&z, Qt::RightButton, {}, von);
        bewegen(z, (von + bis) / 2, Qt::RightButton);
        bewegen(z, bis, Qt::RightButton);
        QTest::mouseRelease(&z, Qt::RightButton, {}, bis);
        box_gleich(erwartet_min, erwartet_max, 0);
        EXPECT_EQ(durchgaenge, vorher + 1);
        EXPECT_TRUE(panel().Massstab_akt[2]);
        EXPECT_EQ(engine::state().web_versatz.lat, 0);
        EXPECT_EQ(einst().zieh_modus, 0);
    }
    // Back returns to the view before the last frame, once.
    ASSERT_TRUE(z.m_zoom[5]->isEnabled());
    // The last frame saved the original box together with the overview flag, so both come back.
    // Only one step is kept, hence the entry is disabled afterwards.
    z.m_zoom_Click(5);
    box_gleich(alt_min, alt_max, 0);
    EXPECT_TRUE(panel().Massstab_akt[0]);
    EXPECT_FALSE(z.m_zoom[5]->isEnabled());
}

TEST_F(NaviTest, AutomaticOrientationFollowsTheFrame) {
    ui::zeich& z = gezeigt();
    panel().quer_auto.value = 1;
    int quer_klicks = 0;
    // Counts how often the panel's handler runs, as opposed to how often a frame is drawn.
    ui::zeich_navi_nachbarn().quer_Click = [&] { ++quer_klicks; };
    // Landscape needs a width strictly greater than the height, so the 200 by 200 frame gives
    // portrait. Starting from landscape the values run 1, 0, 0, 1, which is two changes in four
    // frames.
    const std::tuple<int, int, int16_t> faelle[] = {{300, 200, 1}, {200, 300, 0}, {200, 200, 0}, {300, 200, 1}};
    for (auto [b, h, quer] : faelle) {
        // No move is sent between press and release: the release position alone has to define the
        // frame.
        QTest::mousePress(&z, Qt::RightButton, {}, QPoint(100, 50 + h));
        QTest::mouseRelease(&z, Qt::RightButton, {}, QPoint(100 + b, 50));
        EXPECT_EQ(panel().quer.value, quer) << b << "x" << h;
    }
    EXPECT_EQ(quer_klicks, 2);  // only the changes run the panel's handler
}

TEST_F(NaviTest, MiddleDragPansByTheMouseTravelAndTheSnapshotFollows) {
    ui::zeich& z = gezeigt();
    const geo::pos_rec alt_min = geo_st().box_min, alt_max = geo_st().box_max;
    // Positions under the mouse at press and release, both read in the view before the pan. Their
    // difference is the travel in geographic units.
    const geo::pos_rec p1 = an(300 / fakt, 250 / fakt), p2 = an(360 / fakt, 220 / fakt);
    QTest::mousePress(&z, Qt::MiddleButton, {}, QPoint(300, 250));
    bewegen(z, QPoint(330, 240), Qt::MiddleButton);
    // The offset is measured from the press point, not from the previous move: 330 - 300 and 240 -
    // 250 give (30, -10), then 360 - 300 and 220 - 250 give (60, -30).
    EXPECT_EQ(z.zeich_scroll->pos(), QPoint(30, -10));
    bewegen(z, QPoint(360, 220), Qt::MiddleButton);
    EXPECT_EQ(z.zeich_scroll->pos(), QPoint(60, -30));
    EXPECT_EQ(durchgaenge, 0);  // nothing is drawn while the pan moves
    // Beside the moved snapshot the window is blank, not the old drawing a second time.
    const QImage bild = z.grab().toImage();
    // With the snapshot shifted 60 px to the right, x = 20 lies in the strip it has left and x =
    // 200 still lies on it.
    EXPECT_EQ(bild.pixelColor(20, 300), QColor(Qt::white));
    EXPECT_NE(bild.pixelColor(200, 300), QColor(Qt::white));
    QPoint beim_zeichnen;
    // This job takes the place of the fixture's counting job, so it must raise the counter itself.
    // It also records where the snapshot stands at the moment of the redraw; (-1, -1) would mean
    // it had been hidden too early.
    app::register_job("ZEI", [&](const std::string&) {
        ++durchgaenge;
        beim_zeichnen = z.zeich_scroll->isHidden() ? QPoint(-1, -1) : z.zeich_scroll->pos();
    });
    QTest::mouseRelease(&z, Qt::MiddleButton, {}, QPoint(360, 220));
    EXPECT_EQ(durchgaenge, 1);
    EXPECT_EQ(beim_zeichnen, QPoint(60, -30));  // the moved snapshot bridges the redraw
    EXPECT_TRUE(z.zeich_scroll->isHidden());
    // The same pixel that was white during the pan shows the drawing again once the snapshot is
    // gone.
    EXPECT_EQ(z.grab().toImage().pixelColor(20, 300), QColor(230, 230, 230));
    const int32_t dlat = p2.lat - p1.lat, dlon = p2.lon - p1.lon;
    // The view moves against the mouse: dragging the picture right and up brings in what lies west
    // and south, so the travel is subtracted from both corners and the span is kept.
    box_gleich({alt_min.lat - dlat, alt_min.lon - dlon}, {alt_max.lat - dlat, alt_max.lon - dlon}, 0);
    EXPECT_TRUE(panel().Massstab_akt[2]);
}

TEST_F(NaviTest, PanAtFixedScaleMovesTheSheetsInTenths) {
    ui::zeich& z = gezeigt();
    panel().Massstab_akt = {false, true, false};
    const geo::pos_rec alt_min = geo_st().box_min;
    // 233 px right is 0.2999 of the inner width, 54 px up 0.0994 of its height.
    QTest::mousePress(&z, Qt::MiddleButton, {}, QPoint(300, 300));
    QTest::mouseRelease(&z, Qt::MiddleButton, {}, QPoint(533, 246));
    // The sheet position goes against the drag too, and its y counts upwards: 233 px right gives
    // -0.2999, rounded to -0.3, and 54 px up gives -0.0994, rounded to -0.1.
    EXPECT_FLOAT_EQ(print::state().blatt_pos_x, -0.3f);
    EXPECT_FLOAT_EQ(print::state().blatt_pos_y, -0.1f);
    EXPECT_TRUE(panel().Massstab_akt[1]);
    // At fixed scale the sheet position alone carries the pan.
    EXPECT_EQ(geo_st().box_min.lat, alt_min.lat);
    EXPECT_EQ(durchgaenge, 1);
    // A pan by zero only rounds the sheet position to tenths, halves to even.
    for (auto [vorher, nachher] : {std::pair{0.25f, 0.2f}, {0.75f, 0.8f}, {0.33f, 0.3f}}) {
        // 0.25 and 0.75 are exact in binary, so ten times the value is a true tie: 2.5 goes to 2
        // and 7.5 to 8. 0.33 is the ordinary case, 3.3 to 3.
        print::state().blatt_pos_x = vorher;
        QTest::mousePress(&z, Qt::MiddleButton, {}, QPoint(300, 300));
        QTest::mouseRelease(&z, Qt::MiddleButton, {}, QPoint(300, 300));
        EXPECT_FLOAT_EQ(print::state().blatt_pos_x, nachher) << vorher;
    }
}

TEST_F(NaviTest, APanBeyondTheLastLongitudeStopsAtItInsteadOfFailing) {
    // The box ends 0.05 degrees short of 180. The drag covers 300 of 777 px, about 0.386 of the
    // width, which even on the 2.45 degrees of the box is some 0.95 degrees, far past the end of
    // the range.
    box(47.5, 177.5, 48.5, 179.95);
    ui::zeich& z = gezeigt();
    const int64_t span = int64_t{geo_st().box_max.lon} - geo_st().box_min.lon;
    const int32_t lat_vorher = geo_st().box_min.lat;
    // Dragging 300 px to the left pulls the east beyond 180 degrees into the view.
    QTest::mousePress(&z, Qt::MiddleButton, {}, QPoint(600, 300));
    QTest::mouseRelease(&z, Qt::MiddleButton, {}, QPoint(300, 300));
    // No message was asked for, so the overflow did not surface as an error of the command.
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(durchgaenge, 1);
    EXPECT_EQ(geo_st().box_max.lon, std::numeric_limits<int32_t>::max());
    // The shift as a whole is shortened, not just the east edge: the west edge stops with it and
    // the picture keeps its scale.
    EXPECT_EQ(int64_t{geo_st().box_max.lon} - geo_st().box_min.lon, span);
    // A sideways drag need not follow a parallel exactly, hence the wide tolerance; with 180
    // degrees at the int32 limit, 100000 units are about 0.008 degrees.
    EXPECT_NEAR(geo_st().box_min.lat, lat_vorher, 100000);
}

// ---- zoom commands and the saved view ----

TEST_F(NaviTest, ZoomInAndOutAroundThePressPoint) {
    ui::zeich& z = gezeigt();
    const geo::pos_rec c = an(300 / fakt, 250 / fakt);
    const geo::pos_rec s = ausdehnung();
    // (item, web map, factor of the inner area's span)
    const std::tuple<int16_t, int16_t, double> faelle[] = {{0, 0, 0.5}, {1, 0, 2.0}, {0, 1, 0.45}, {1, 2, 1.8}};
    // A web map of either kind takes nine tenths of the plain factor: 0.5 becomes 0.45 and 2.0
    // becomes 1.8.
    for (auto [item, web, faktor] : faelle) {
        SCOPED_TRACE(std::to_string(item) + " " + std::to_string(web));
        // Puts back the view for which c and s were measured, since the previous case has changed
        // it.
        box(47.5, 10.5, 48.5, 12.5);
        einst().web_modus = web;
        // The press point in window pixels, the same 300 and 250 that c was computed from. The
        // commands read it from the settings and not from the mouse.
        einst().maus_x = 300;
        einst().maus_y = 250;
        engine::state().web_versatz = geo::pos_rec{7, 7};
        const int vorher = durchgaenge;
        z.m_zoom_Click(item);
        // The pressed point ends up in the centre of the view; it does not merely stay where it
        // was under the cursor.
        EXPECT_NEAR(mitte().lat, c.lat, 2);
        EXPECT_NEAR(mitte().lon, c.lon, 2);
        EXPECT_NEAR(spanne().lat, s.lat * faktor, 2);
        EXPECT_NEAR(spanne().lon, s.lon * faktor, 2);
        EXPECT_TRUE(panel().Massstab_akt[2]);
        EXPECT_EQ(engine::state().web_versatz.lon, 0);
        EXPECT_EQ(durchgaenge, vorher + 1);
    }
}

TEST_F(NaviTest, ZoomToTheTypedScalePlacesTheSheetAroundThePoint) {
    ui::zeich& z = gezeigt();
    panel().Massstab_feld = "50000";
    // The sheet count of the new scale from the left and from the lower edge, and the
    // sheet position it gives (multiples of one half).
    const std::pair<float, float> faelle[] = {{0, -0.5f}, {0.25f, 0}, {0.74f, 0}, {0.75f, 0.5f}};
    const geo::pos_rec box_vorher = geo_st().box_min;
    for (auto [s, blatt] : faelle) {
        // Half the inner width counts as one sheet of the new scale here, so s = 0.75 is a point
        // at 10 + 0.75 * 129.5 = 107.1 mm. The y value is measured up from the lower edge because
        // sheets are counted from there.
        einst().maus_x = (innen_links + s * 259 / 2) * fakt;
        einst().maus_y = (innen_unten - s * 181 / 2) * fakt;
        z.m_zoom_Click(2);
        // The sheet is centred on the point, s - 0.5, and rounded to the nearest half with ties
        // going up: 0.25 gives -0.25 and ends at 0, 0.74 gives 0.24 and ends at 0, 0.75 gives 0.25
        // and ends at 0.5.
        EXPECT_FLOAT_EQ(print::state().blatt_pos_x, blatt) << s;
        EXPECT_FLOAT_EQ(print::state().blatt_pos_y, blatt) << s;
        EXPECT_TRUE(panel().Massstab_akt[1]);
    }
    EXPECT_EQ(geo_st().box_min.lat, box_vorher.lat);
    EXPECT_EQ(durchgaenge, 4);

    // A scale without digits: the error, no redraw, the sheet position kept.
    panel().Massstab_feld = "abc";
    // The answer must be queued before the command runs, because the message box is answered from
    // inside it.
    boxes->answer(platform::vbOK);
    z.m_zoom_Click(2);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find(" in m_zoom_click"), std::string::npos);
    EXPECT_EQ(durchgaenge, 4);
    // Still the 0.5 of the last good case.
    EXPECT_FLOAT_EQ(print::state().blatt_pos_x, 0.5f);
}

TEST_F(NaviTest, ZoomToTheMarkedRangeTheOverviewAndBack) {
    ui::zeich& z = gezeigt();
    trackpunkt(50, 60, 1);
    trackpunkt(120, 40);
    trackpunkt(90, 150);
    // This point lies outside the marked range 0 to 2, whose two ends both count. It is the
    // furthest right and the highest of the four, so taking it in by mistake would widen the box
    // on two sides.
    trackpunkt(200, 20);
    app::state().mark_von = 0;
    app::state().mark_bis = 2;
    panel().quer.value = 0;
    print::state().blatt_pos_x = 1.5f;
    const geo::pos_rec alt_min = geo_st().box_min, alt_max = geo_st().box_max;
    const auto& tp = draw::state().trackp;
    const geo::pos_rec a{tp[0].lat, tp[0].lon}, b{tp[1].lat, tp[1].lon}, c{tp[2].lat, tp[2].lon};
    z.m_zoom_Click(3);
    box_gleich({std::min({a.lat, b.lat, c.lat}), std::min({a.lon, b.lon, c.lon})},
               {std::max({a.lat, b.lat, c.lat}), std::max({a.lon, b.lon, c.lon})}, 0);
    EXPECT_TRUE(panel().Massstab_akt[2]);

    // Overview, then back: the view before the overview (the range), not the one before it.
    panel().quer.value = 1;
    // Orientation and sheet position are changed before the overview, because the overview saves
    // the view as it stands at that moment.
    print::state().blatt_pos_x = 2.5f;
    const geo::pos_rec r_min = geo_st().box_min, r_max = geo_st().box_max;
    z.m_zoom_Click(4);
    EXPECT_TRUE(panel().Massstab_akt[0]);
    // Box and orientation are spoilt by hand, so going back has to restore them from the saved
    // view and cannot pass by leaving them alone.
    geo_st().box_min = alt_min;
    geo_st().box_max = alt_max;
    panel().quer.value = 0;
    z.m_zoom_Click(5);
    box_gleich(r_min, r_max, 0);
    EXPECT_TRUE(panel().Massstab_akt[2]);
    EXPECT_EQ(panel().quer.value, 1);
    EXPECT_FLOAT_EQ(print::state().blatt_pos_x, 2.5f);
    EXPECT_FALSE(z.m_zoom[5]->isEnabled());
    // One redraw each for the range, the overview and the way back.
    EXPECT_EQ(durchgaenge, 3);
}

TEST_F(NaviTest, ZoomButtonsZoomAroundTheWindowCentre) {
    // The buttons share the zoom commands, which work from the press point, so a stale press point
    // near the corner is left in place below to show that they use the window centre instead.
    ui::zeich& z = gezeigt();
    einst().maus_x = 10;
    einst().maus_y = 10;
    const geo::pos_rec c = an(z.width() / 2.0f / fakt, z.height() / 2.0f / fakt);
    const geo::pos_rec s = ausdehnung();
    z.Zoomb[1]->click();
    EXPECT_NEAR(mitte().lat, c.lat, 2);
    EXPECT_NEAR(mitte().lon, c.lon, 2);
    EXPECT_NEAR(spanne().lon, s.lon / 2.0, 2);
    EXPECT_EQ(durchgaenge, 1);
    std::vector<QUrl> hilfe;
    boxes->answer(platform::vbOK);  // no help pages in the build tree
    // Stands in for opening the page outside the program. The message checked below names the page
    // that was not found.
    ui::zeich_st_nachbarn().hilfe_oeffnen = [&](const QUrl& u) {
        hilfe.push_back(u);
        return true;
    };
    z.Zoomb[0]->click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find("drawing.html"), std::string::npos);
    EXPECT_EQ(durchgaenge, 1);
    // The handler refers to the local vector, and the set-up and tear-down of this class reset
    // only the navigation's own handlers, so it is removed here.
    ui::zeich_st_nachbarn().hilfe_oeffnen = nullptr;
}

// ---- pan commands ----

TEST_F(NaviTest, CentringOnTheCursorMovesTheSnapshotAndKeepsTheSpan) {
    ui::zeich& z = gezeigt();
    // 200 px right of the middle of the inner area: (10 + 129.5) * 3 + 200 = 618.5. Vertically it
    // is the middle itself, so only x should move.
    const float mx = (innen_links + 259 / 2.0f) * fakt + 200, my = (8 + 181 / 2.0f) * fakt;
    einst().maus_x = mx;
    einst().maus_y = my;
    const geo::pos_rec p = an(mx / fakt, my / fakt);
    const geo::pos_rec s = ausdehnung();
    engine::state().web_versatz = geo::pos_rec{3, 3};
    QRect vorschau;
    // Takes over the counting and notes the snapshot's place during the redraw, as it is hidden
    // again by the time the command returns. An empty rectangle means that no snapshot was shown.
    app::register_job("ZEI", [&](const std::string&) {
        ++durchgaenge;
        vorschau = z.zeich_scroll->isHidden() ? QRect() : z.zeich_scroll->geometry();
    });
    z.m_pan_Click(3);
    EXPECT_EQ(durchgaenge, 1);
    // To bring the point to the centre the picture has to go 200 px to the left.
    EXPECT_NEAR(vorschau.x(), -200, 1);
    EXPECT_NEAR(vorschau.y(), 0, 1);
    EXPECT_NEAR(mitte().lat, p.lat, 2);
    EXPECT_NEAR(mitte().lon, p.lon, 2);
    EXPECT_NEAR(spanne().lat, s.lat, 2);
    EXPECT_NEAR(spanne().lon, s.lon, 2);
    EXPECT_EQ(engine::state().web_versatz.lat, 0);
    EXPECT_TRUE(panel().Massstab_akt[2]);
    EXPECT_TRUE(z.m_zoom[5]->isEnabled());
    // The snapshot is the brightened drawing: the dark block came out lighter.
    const QImage snap = z.zeich_scroll->pixmap().toImage();
    EXPECT_GT(qBlue(snap.pixel(150, 150)), 160);
}

TEST_F(NaviTest, CentringTargetsAtFixedScaleMoveTheSheet) {
    ui::zeich& z = gezeigt();
    panel().Massstab_akt = {false, true, false};
    // Three quarters of the inner width is a quarter sheet right of the centre, hence the expected
    // 0.25; vertically the point is central and the sheet stays at 0.
    const int32_t t = trackpunkt(innen_links + 0.75f * 259, 8 + 181 / 2.0f, 1);
    draw::trackp_akt_setzen(t);
    // The items choose the target: 0 the current waypoint, 1 the reference point, 2 the current
    // track point, 3 the cursor.
    z.m_pan_Click(2);
    EXPECT_NEAR(print::state().blatt_pos_x, 0.25f, 1e-3);
    EXPECT_NEAR(print::state().blatt_pos_y, 0, 1e-3);
    EXPECT_TRUE(panel().Massstab_akt[1]);
    // A waypoint index outside the list: the command's error, no redraw.
    model::state().wayp_akt = 5;
    boxes->answer(platform::vbOK);
    z.m_pan_Click(0);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find(" in m_pan_click"), std::string::npos);
    // The single redraw is that of the successful pan before; the failed command added none.
    EXPECT_EQ(durchgaenge, 1);
    // The reference point in the free mode.
    panel().Massstab_akt = {false, false, true};
    const geo::pos_rec r = an(100, 60);
    model::state().ref_point = model::refp_rec{"REF", r.lat, r.lon};
    z.m_pan_Click(1);
    EXPECT_NEAR(mitte().lat, r.lat, 2);
    EXPECT_NEAR(mitte().lon, r.lon, 2);
}

TEST_F(NaviTest, EdgePansByAPartOfThePictureTowardsTheEdge) {
    ui::zeich& z = gezeigt();
    // (item, press point in mm, movement of the centre in inner widths and heights)
    struct Fall {
        int16_t item;
        float x, y;
        float dx, dy;
    };
    const float cx = innen_links + 259 / 2.0f, cy = 8 + 181 / 2.0f;
    QPoint vorschau;
    app::register_job("ZEI", [&](const std::string&) {
        ++durchgaenge;
        vorschau = z.zeich_scroll->pos();
    });
    // Items 0, 1 and 2 move by a whole, a half and a tenth of the picture. The press point picks
    // the direction: y = 2 is above the inner area, x = 275 right of it, (2, 195) beyond its lower
    // left corner and so moves on both axes. A point inside the area gives no direction and no
    // movement.
    const Fall faelle[] = {{0, cx, 2, 0, -1},   {1, 275, cy, 0.5f, 0}, {2, 2, 195, -0.1f, 0.1f},
                           {1, cx, cy, 0, 0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.item) + " " + std::to_string(f.x) + " " + std::to_string(f.y));
        box(47.5, 10.5, 48.5, 12.5);
        // Taken after the box has been put back, because an() answers for the current view.
        const geo::pos_rec c = an(cx + f.dx * 259, cy + f.dy * 181);
        const geo::pos_rec s = ausdehnung();
        einst().maus_x = f.x * fakt;
        einst().maus_y = f.y * fakt;
        const int vorher = durchgaenge;
        z.m_rand_Click(f.item);
        // The case without movement redraws as well.
        EXPECT_EQ(durchgaenge, vorher + 1);
        // The snapshot goes against the view: a half-picture pan to the right shifts it by -0.5 *
        // 777 = -388.5 px, which the tolerance of 1 lets round either way.
        EXPECT_NEAR(vorschau.x(), -f.dx * 259 * fakt, 1);
        EXPECT_NEAR(vorschau.y(), -f.dy * 181 * fakt, 1);
        EXPECT_TRUE(z.zeich_scroll->isHidden());
        EXPECT_NEAR(mitte().lat, c.lat, 3);
        EXPECT_NEAR(mitte().lon, c.lon, 3);
        EXPECT_NEAR(spanne().lon, s.lon, 2);
    }
    // At fixed scale the sheet moves, rounded to tenths.
    panel().Massstab_akt = {false, true, false};
    print::state().blatt_pos_x = 0.33f;
    einst().maus_x = 275 * fakt;
    einst().maus_y = cy * fakt;
    // A tenth of a sheet to the right: 0.33 + 0.1 = 0.43, rounded to 0.4.
    z.m_rand_Click(2);
    EXPECT_FLOAT_EQ(print::state().blatt_pos_x, 0.4f);
}

// ---- clicks and popups ----

TEST_F(NaviTest, RightClickShowsTheCentrePopupInsideAndTheEdgePopupInTheMargin) {
    ui::zeich& z = gezeigt();
    popups_merken(z);
    // The left edge at exactly 10 mm still belongs to the inner area. 195 mm is below its lower
    // edge at 189.4, and (272, 3) is outside on both axes.
    const std::pair<QPoint, const char*> faelle[] = {{px(100, 100), "m_mitte"},
                                                     {px(5, 100), "mm_rand"},
                                                     {px(innen_links, 100), "m_mitte"},
                                                     {px(100, 195), "mm_rand"},
                                                     {px(272, 3), "mm_rand"}};
    for (auto [p, menue] : faelle) {
        gezeigte.clear();
        QTest::mousePress(&z, Qt::RightButton, {}, p);
        QTest::mouseRelease(&z, Qt::RightButton, {}, p);
        EXPECT_EQ(gezeigte, std::vector<std::string>{menue}) << p.x() << "," << p.y();
        // -1 marks that no press point is held. It has to be back after each release, whether or
        // not an entry was chosen.
        EXPECT_EQ(einst().maus_x, -1);
    }
    EXPECT_EQ(durchgaenge, 0);
    // A press in the diagram band starts no drag: its release shows nothing.
    draw::state().zeichnung.diag_y_art = 1;
    // The band begins at y = 500, so the press at 520 falls into it.
    ui::zeich_nachbarn().diag_y_oben = 500;
    gezeigte.clear();
    QTest::mousePress(&z, Qt::RightButton, {}, QPoint(300, 520));
    QTest::mouseRelease(&z, Qt::RightButton, {}, QPoint(300, 520));
    EXPECT_TRUE(gezeigte.empty());
}

TEST_F(NaviTest, ClicksWithModifierKeysRunTheirCommandsAtOnce) {
    ui::zeich& z = gezeigt();
    popups_merken(z);
    const geo::pos_rec s = ausdehnung();
    using M = Qt::KeyboardModifiers;
    struct Fall {
        M keys;
        QPoint p;
        const char* was;
    };
    // Shift zooms in, Ctrl shows the overview and Alt pans; adding Alt to one of the first two
    // gives the opposite zoom or the fixed scale. Alt alone depends on the place: inside it
    // centres on the click, in the margin it pans towards the edge. Shift and Ctrl together have
    // no command and fall back to the popup.
    const Fall faelle[] = {
        {Qt::ShiftModifier, px(100, 100), "in"},
        {M(Qt::ShiftModifier | Qt::AltModifier), px(100, 100), "out"},
        {Qt::ControlModifier, px(100, 100), "overview"},
        {M(Qt::ControlModifier | Qt::AltModifier), px(100, 100), "fixed"},
        {Qt::AltModifier, px(100, 100), "centre"},
        {Qt::AltModifier, px(275, 100), "edge"},
        {M(Qt::ShiftModifier | Qt::ControlModifier), px(100, 100), "popup"},
        {M(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), px(100, 100), "popup"},
    };
    // The fixed-scale click takes its scale from this field.
    panel().Massstab_feld = "50000";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        box(47.5, 10.5, 48.5, 12.5);
        // Starting in the free view keeps the overview and fixed-scale cases from passing on a
        // flag that was already set.
        panel().Massstab_akt = {false, false, true};
        gezeigte.clear();
        const int vorher = durchgaenge;
        const geo::pos_rec klick = an(100, 100);
        // The middle of the right edge of the inner area. A half-picture pan to the right makes
        // exactly this point the new centre.
        const geo::pos_rec rechts = an(innen_links + 259 / 2.0f + 259 / 2.0f, 8 + 181 / 2.0f);
        QTest::mousePress(&z, Qt::RightButton, f.keys, f.p);
        QTest::mouseRelease(&z, Qt::RightButton, f.keys, f.p);
        const std::string was = f.was;
        if (was == "popup") {
            EXPECT_EQ(gezeigte, std::vector<std::string>{"m_mitte"});
            EXPECT_EQ(durchgaenge, vorher);
            // The remaining checks are for commands that ran at once, which a popup case does not
            // do.
            continue;
        }
        EXPECT_TRUE(gezeigte.empty());
        EXPECT_EQ(durchgaenge, vorher + 1);
        EXPECT_TRUE(z.zeich_scroll->isHidden());
        if (was == "in") {
            EXPECT_NEAR(spanne().lon, s.lon / 2.0, 2);
        }
        if (was == "out") {
            EXPECT_NEAR(spanne().lon, s.lon * 2.0, 2);
        }
        if (was == "overview") {
            EXPECT_TRUE(panel().Massstab_akt[0]);
        }
        if (was == "fixed") {
            EXPECT_TRUE(panel().Massstab_akt[1]);
        }
        if (was == "centre") {
            EXPECT_NEAR(mitte().lat, klick.lat, 2);
            EXPECT_NEAR(mitte().lon, klick.lon, 2);
        }
        if (was == "edge") {
            EXPECT_NEAR(mitte().lat, rechts.lat, 3);
            EXPECT_NEAR(mitte().lon, rechts.lon, 3);
        }
    }
}

TEST_F(NaviTest, TheCentrePopupIsPreparedForTheState) {
    ui::zeich& z = gezeigt();
    popups_merken(z);
    auto klicken = [&] {
        QTest::mousePress(&z, Qt::RightButton, {}, px(100, 100));
        QTest::mouseRelease(&z, Qt::RightButton, {}, px(100, 100));
    };
    model::ModelState& m = model::state();
    const int32_t w = wegpunkt(50, 50);
    // The blanks around the name are part of the test: the entry shows the trimmed name, while the
    // comparison with the reference point uses the name as stored.
    m.wayp[static_cast<size_t>(w)].name = "  HAUS ";
    m.ref_point.name = "R&D";
    panel().Massstab_feld = "25000";
    for (int i = 0; i < 4; ++i) trackpunkt(20.0f + i * 10, 40, i == 0 ? 1 : 0);

    struct Fall {
        int32_t wayp_akt;
        std::string ref;
        int32_t von, bis;
        std::array<bool, 3> massstab;
        int16_t cal;
        bool edit;
        bool pan0, zoom2, zoom3, zoom4, pan2, cal_sichtbar;
    };
    // The waypoint entry is hidden without a waypoint and when its stored name equals the
    // reference point's: "  HAUS " against "  HAUS " hides it, against "HAUS" it stays although
    // both read the same in the menu. The scale entry is off at fixed scale and the overview entry
    // in the overview. The range entry needs two different ends, so 0 to 0 and 3 to 3 disable it.
    // The track point entry follows track editing, the cal_pan entries follow cal_modus.
    const Fall faelle[] = {
        {-1, "R&D", 0, 0, {true, false, false}, 0, false, false, true, false, false, false, false},
        {w, "R&D", 0, 3, {false, true, false}, 0, true, true, false, true, true, true, false},
        {w, "  HAUS ", 3, 3, {false, false, true}, 1, false, false, true, false, true, false, true},
        {w, "HAUS", 1, 2, {false, false, true}, 0, false, true, true, true, true, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ref + " " + std::to_string(f.wayp_akt));
        m.wayp_akt = f.wayp_akt;
        m.ref_point.name = f.ref;
        app::state().mark_von = f.von;
        app::state().mark_bis = f.bis;
        panel().Massstab_akt = f.massstab;
        einst().cal_modus = f.cal;
        einst().track_edit_aktiv = f.edit;
        klicken();
        EXPECT_EQ(z.m_pan[0]->isVisible(), f.pan0);
        if (f.pan0) {
            EXPECT_EQ(z.m_pan[0]->text(), "Pan: centre HAUS");
        }
        // Qt takes a single ampersand in a menu text as the mark of a shortcut letter, so it has
        // to be doubled to be shown.
        EXPECT_EQ(z.m_pan[1]->text().toStdString(), "Pan: centre " + (f.ref == "R&D" ? std::string("R&&D") : std::string("HAUS")));
        EXPECT_EQ(z.m_zoom[2]->text(), "Zoom: scale 25000");
        EXPECT_EQ(z.m_zoom[2]->isEnabled(), f.zoom2);
        EXPECT_EQ(z.m_zoom[3]->isEnabled(), f.zoom3);
        EXPECT_EQ(z.m_zoom[4]->isEnabled(), f.zoom4);
        EXPECT_EQ(z.m_pan[2]->isEnabled(), f.pan2);
        for (QAction* a : z.cal_pan) EXPECT_EQ(a->isVisible(), f.cal_sichtbar);
    }
    // One popup per case; the list is not cleared in this test.
    EXPECT_EQ(gezeigte.size(), 4u);
    EXPECT_FALSE(z.m_maus[0]->isVisible());
    EXPECT_EQ(z.m_zoom[4]->text(), "Overview");
    einst().cal_modus = 0;
}

TEST_F(NaviTest, AChosenEntryRunsBeforeThePopupReturns) {
    ui::zeich& z = gezeigt();
    panel().Massstab_akt = {false, false, true};
    // The centre popup's overview, then the edge popup's half-picture pan.
    float maus_im_befehl = 0;
    // The press point is read while the popup is open. The chosen entry works from it, so it must
    // not yet have been reset to -1.
    z.popup_zeigen = [&](QMenu& m) -> QAction* {
        maus_im_befehl = einst().maus_x;
        return &m == z.m_mitte ? z.m_zoom[4] : z.m_rand[1];
    };
    QTest::mousePress(&z, Qt::RightButton, {}, px(100, 100));
    QTest::mouseRelease(&z, Qt::RightButton, {}, px(100, 100));
    EXPECT_TRUE(panel().Massstab_akt[0]);
    EXPECT_EQ(maus_im_befehl, px(100, 100).x());
    EXPECT_EQ(durchgaenge, 1);
    // The middle of the upper edge, the centre after half a picture upwards. The press at y = 3 mm
    // lies in the upper margin.
    const geo::pos_rec norden = an(innen_links + 259 / 2.0f, 8);  // half a picture up
    QTest::mousePress(&z, Qt::RightButton, {}, px(100, 3));
    QTest::mouseRelease(&z, Qt::RightButton, {}, px(100, 3));
    EXPECT_EQ(durchgaenge, 2);
    EXPECT_NEAR(mitte().lat, norden.lat, 3);
    EXPECT_NEAR(mitte().lon, norden.lon, 3);
    // The display items of the popup.
    einst().pos_anzeige = 0;
    // The returned entry runs like a command: the switch goes from off to 1 and its check mark
    // follows, without a redraw.
    z.popup_zeigen = [&](QMenu&) { return z.pos_zeig[0]; };
    QTest::mousePress(&z, Qt::RightButton, {}, px(100, 100));
    QTest::mouseRelease(&z, Qt::RightButton, {}, px(100, 100));
    EXPECT_EQ(einst().pos_anzeige, 1);
    EXPECT_TRUE(z.pos_zeig[0]->isChecked());
    // Closing without a choice ends the release all the same.
    z.popup_zeigen = [](QMenu&) { return nullptr; };
    QTest::mousePress(&z, Qt::RightButton, {}, px(100, 100));
    QTest::mouseRelease(&z, Qt::RightButton, {}, px(100, 100));
    EXPECT_EQ(einst().maus_x, -1);
    // Neither the display item nor the empty choice has drawn anything.
    EXPECT_EQ(durchgaenge, 2);
}

// ---- scrolling ----

TEST_F(NaviTest, ClicksOnABarWithinHalfASecondGiveOneRedraw) {
    ui::zeich& z = gezeigt();
    // 3 means scroll bars and zoom buttons together.
    einst().zeich_bedien = 3;
    z.scroll_pos();
    const geo::pos_rec alt_min = geo_st().box_min;
    // Sixty per cent of the inner width to the left, the total the clicks below add up to. Both
    // points are read in the view before the gesture.
    const geo::pos_rec p0 = an(0, 0), p1 = an(-0.6f * 259, 0);
    z.Scrollx->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(z.zeich_scroll->isHidden());
    // One step is 7.77 px, rounded to 8.
    EXPECT_EQ(z.zeich_scroll->x(), -8);  // 1 % of 777 px
    z.Scrollx->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // The step forward and the step back cancel out, then three page steps of 20 make 60. The
    // snapshot follows the total, -0.6 * 777 = -466 px, not the single clicks.
    for (int i = 0; i < 3; ++i) z.Scrollx->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(z.Scrollx->value(), 60);
    EXPECT_EQ(z.zeich_scroll->x(), static_cast<int>(std::lround(-0.6 * 259 * fakt)));
    EXPECT_EQ(durchgaenge, 0);
    // Half a second after the last click the timer commits the whole gesture, once, and stops.
    EXPECT_EQ(z.scroll_timer->interval(), 500);
    // Waits for the timer to stop by itself instead of for a fixed time, so a slow machine only
    // makes the test longer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !z.scroll_timer->isActive(); }, 10000));
    EXPECT_EQ(durchgaenge, 1);
    // The bar returns to its middle after the commit: its value is a distance from the current
    // view and not a place on the map.
    EXPECT_EQ(z.Scrollx->value(), 0);
    EXPECT_TRUE(z.zeich_scroll->isHidden());
    EXPECT_FALSE(z.scroll_timer->isActive());
    // p1 lies west of p0, so subtracting the difference moves the box east, as a bar moved to the
    // right should.
    EXPECT_EQ(geo_st().box_min.lon, alt_min.lon - (p1.lon - p0.lon));
    EXPECT_EQ(geo_st().box_min.lat, alt_min.lat - (p1.lat - p0.lat));
    EXPECT_TRUE(panel().Massstab_akt[2]);
    // The saved view is the one before the gesture.
    z.m_zoom_Click(5);
    EXPECT_EQ(geo_st().box_min.lon, alt_min.lon);
}

TEST_F(NaviTest, ADraggedThumbCommitsAtItsRelease) {
    ui::zeich& z = gezeigt();
    einst().zeich_bedien = 3;
    z.scroll_pos();
    const geo::pos_rec alt_min = geo_st().box_min;
    // Marks the thumb as held, which keeps the timer from committing while the position changes.
    z.Scrolly->setSliderDown(true);
    z.Scrolly->setSliderPosition(30);
    // -0.3 * 543 = -162.9, rounded to -163 px.
    EXPECT_EQ(z.zeich_scroll->y(), static_cast<int>(std::lround(-0.3 * 181 * fakt)));
    // Held still while the timer runs out twice: nothing is committed.
    QSignalSpy runden(z.scroll_timer, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runden.count() >= 2; }, 10000));
    EXPECT_EQ(durchgaenge, 0);
    // The release commits directly and does not wait for the next timeout.
    z.Scrolly->setSliderDown(false);
    EXPECT_EQ(durchgaenge, 1);
    EXPECT_EQ(z.Scrolly->value(), 0);
    EXPECT_LT(geo_st().box_min.lat, alt_min.lat);  // the view went south
    // No timer is left to commit it once more.
    EXPECT_FALSE(z.scroll_timer->isActive());
    QApplication::processEvents();
    EXPECT_EQ(durchgaenge, 1);
}

TEST_F(NaviTest, ScrollingAtFixedScaleMovesTheSheetAndOnlyTheLastAxisCounts) {
    ui::zeich& z = gezeigt();
    panel().Massstab_akt = {false, true, false};
    z.Scrollx->setValue(100);
    // The timer's handler is called directly, so no waiting is needed. Full travel of 100 is one
    // whole sheet.
    z.scroll_timer_Timer();
    EXPECT_FLOAT_EQ(print::state().blatt_pos_x, 1);
    z.Scrolly->setValue(20);
    z.scroll_timer_Timer();
    // The bar counts downwards and the sheet position upwards, so 20 becomes -0.2.
    EXPECT_FLOAT_EQ(print::state().blatt_pos_y, -0.2f);
    EXPECT_EQ(durchgaenge, 2);
    // Both bars before the commit: the one changed last.
    z.Scrollx->setValue(50);
    // This change comes last and wins. The 50 on the other bar is dropped, leaving x at 1, and y
    // goes from -0.2 by +0.4 to 0.2.
    z.Scrolly->setValue(-40);
    z.scroll_timer_Timer();
    EXPECT_FLOAT_EQ(print::state().blatt_pos_x, 1);
    EXPECT_FLOAT_EQ(print::state().blatt_pos_y, 0.2f);
    EXPECT_EQ(z.Scrollx->value(), 0);
    EXPECT_EQ(durchgaenge, 3);
}

// ---- the window frame and the display options ----

TEST_F(NaviTest, ClosingMinimisesTheWindow) {
    ui::zeich& z = gezeigt();
    EXPECT_FALSE(z.close());
    EXPECT_TRUE(z.windowState().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(z.Form_QueryUnload(1));
    EXPECT_EQ(durchgaenge, 0);
}

TEST_F(NaviTest, ResizingKeepsTheSheetProportionsWithoutRedrawing) {
    ui::zeich& z = gezeigt();
    // Landscape takes the height from the width times 0.707, 800 giving 566; portrait divides, 400
    // giving 566 as well. The value 2 is neither, so the height of 300 is left alone.
    const std::tuple<int16_t, int, int> faelle[] = {{1, 800, 566}, {0, 400, 566}, {2, 500, 300}};
    for (auto [quer, breite, hoehe] : faelle) {
        panel().quer.value = quer;
        z.resize(breite, 300);
        QApplication::processEvents();
        EXPECT_EQ(z.size(), QSize(breite, hoehe)) << quer;
    }
    // A window manager that answers the correction with another height is not asked again
    // for that width: the correction never loops against it.
    panel().quer.value = 1;
    z.resize(700, 300);
    // 700 * 0.707 = 494.9, rounded to 495.
    ASSERT_EQ(z.height(), 495);
    z.resize(700, 480);  // the answer
    EXPECT_EQ(z.height(), 480);
    z.resize(700, 300);  // the user's next resize is corrected again
    EXPECT_EQ(z.height(), 495);
    // While a pass draws, a resize only places the controls.
    panel().quer.value = 1;
    engine::state().zeichnen_aktiv = -1;
    // A width of 600 would call for a height of 424; staying at 300 shows that the correction was
    // skipped. The flag is cleared again before the checks so that a failure cannot leave it set.
    z.resize(600, 300);
    engine::state().zeichnen_aktiv = 0;
    EXPECT_EQ(z.height(), 300);
    EXPECT_EQ(durchgaenge, 0);
}

// A window whose first size does not have the sheet's proportion is corrected while it is
// first shown: its scroll bars and zoom buttons then stand at the edges of the corrected
// size, not where the first size had its edges.
TEST_F(NaviTest, TheControlsOfANewWindowStandAtTheEdgesOfItsCorrectedSize) {
    for (int16_t quer : {int16_t{0}, int16_t{1}}) {
        panel().quer.value = quer;
        einst().zeich_bedien = 3;  // scroll bars and zoom buttons
        // The window is created without being shown, because its first size has to be set before
        // the first show.
        ui::zeich& z = laden();
        z.resize(700, 300);
        z.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&z));
        const int w = z.width(), h = z.height();
        // From a width of 700 this gives 990 in portrait and 495 in landscape, so the height of
        // 300 is wrong for both.
        ASSERT_EQ(h, static_cast<int>(std::lround(quer == 1 ? w * 0.707 : w / 0.707))) << quer;
        const QScrollBar* x = z.findChild<QScrollBar*>("Scrollx");
        const QScrollBar* y = z.findChild<QScrollBar*>("Scrolly");
        ASSERT_TRUE(x && y);
        // A Qt rectangle's bottom and right are the last pixels inside it, so an edge that touches
        // the window's border is at h - 1 or w - 1.
        EXPECT_EQ(x->geometry().bottom(), h - 1) << quer;
        EXPECT_EQ(y->geometry().right(), w - 1) << quer;
        // The horizontal bar ends where the vertical one begins and leaves the corner free for a
        // button.
        EXPECT_EQ(x->geometry().right(), w - 1 - y->width()) << quer;
        bool knopf_unten_rechts = false;
        // The zoom buttons share one object name, so the one in the corner has to be searched for.
        for (const QToolButton* b : z.findChildren<QToolButton*>("Zoomb"))
            if (b->geometry().bottomRight() == QPoint(w - 1, h - 1)) knopf_unten_rechts = true;
        EXPECT_TRUE(knopf_unten_rechts) << quer;
        // Destroys the window so that the next orientation gets a new one with its own first show.
        // The reference z is invalid from here on.
        fenster.reset();
    }
}

TEST_F(NaviTest, MaximisingAndRestoringDrawOnce) {
    ui::zeich& z = gezeigt();
    z.showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(durchgaenge, 1);
    z.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(durchgaenge, 2);
    z.showMinimized();
    QApplication::processEvents();
    // Minimising draws nothing, while maximising and restoring gave one redraw each.
    EXPECT_EQ(durchgaenge, 2);
}

TEST_F(NaviTest, DisplayOptionsSwitchAsTheirTablesSay) {
    ui::zeich& z = gezeigt();
    // (old value, item, new value); values out of range read as the default.
    const std::tuple<int16_t, int16_t, int16_t> pos_faelle[] = {
        {0, 0, 1}, {0, 1, 2}, {1, 0, 0}, {1, 1, 2}, {2, 0, 1}, {2, 1, 0}, {7, 0, 1}, {-3, 1, 2}};
    // The two items exclude each other: choosing one replaces the other, and choosing the active
    // one switches both off. 7 and -3 are taken as 0 before the switch, so 7 with item 0 becomes
    // 1.
    for (auto [alt, item, neu] : pos_faelle) {
        einst().pos_anzeige = alt;
        z.pos_zeig_Click(item);
        EXPECT_EQ(einst().pos_anzeige, neu) << alt << " " << item;
        EXPECT_EQ(z.pos_zeig[0]->isChecked(), neu == 1);
        EXPECT_EQ(z.pos_zeig[1]->isChecked(), neu == 2);
        EXPECT_EQ(z.pos->isVisibleTo(&z), neu > 0);
    }
    // Here the two items are independent bits, 1 for the scroll bars and 2 for the zoom buttons,
    // and a click flips its own bit: 3 with item 0 becomes 2. The out-of-range 9 reads as 3, so
    // item 0 gives 2 again.
    const std::tuple<int16_t, int16_t, int16_t> bedien_faelle[] = {
        {0, 0, 1}, {0, 1, 2}, {1, 0, 0}, {1, 1, 3}, {2, 0, 3}, {2, 1, 0}, {3, 0, 2}, {3, 1, 1}, {9, 0, 2}};
    for (auto [alt, item, neu] : bedien_faelle) {
        einst().zeich_bedien = alt;
        z.zoom_zeig_Click(item);
        EXPECT_EQ(einst().zeich_bedien, neu) << alt << " " << item;
        EXPECT_EQ(z.zoom_zeig[0]->isChecked(), (neu & 1) != 0);
        EXPECT_EQ(z.zoom_zeig[1]->isChecked(), (neu & 2) != 0);
        EXPECT_EQ(z.Scrollx->isVisibleTo(&z), (neu & 1) != 0);
        // The first button is shown as soon as either bit is set, the others' representative below
        // only with bit 2.
        EXPECT_EQ(z.Zoomb[0]->isVisibleTo(&z), neu != 0);
        EXPECT_EQ(z.Zoomb[1]->isVisibleTo(&z), (neu & 2) != 0);
    }
    EXPECT_EQ(durchgaenge, 0);
    // A settings file with values out of range: the window shows the defaults.
    fenster.reset();
    // The defaults differ: 5 reads as no position display, -1 as scroll bars and zoom buttons both
    // shown.
    einst().pos_anzeige = 5;
    einst().zeich_bedien = -1;
    ui::zeich& w = laden();
    EXPECT_FALSE(w.pos->isVisibleTo(&w));
    EXPECT_TRUE(w.zoom_zeig[0]->isChecked() && w.zoom_zeig[1]->isChecked());
}

TEST_F(NaviTest, WithoutThePanelsHandlersAScaleOrOrientationChangeLeavesThePrintStale) {
    for (const bool massstab : {true, false}) {
        SCOPED_TRACE(massstab ? "scale" : "orientation");
        // All three are switched on first, so that finding them off proves the change withdrew
        // them.
        model::save_state().zeich_st_OK1_enabled = true;
        panel().OSM_Web_do_enabled = true;
        panel().OK_alle.visible = true;
        // Both calls change something, as the set-up leaves the overview and landscape selected.
        // It also leaves the navigation's handlers empty, so the functions themselves have to
        // withdraw the three permissions.
        if (massstab) ui::massstab_waehlen(2);
        else ui::quer_setzen(0);
        EXPECT_FALSE(model::save_state().zeich_st_OK1_enabled);
        EXPECT_FALSE(panel().OSM_Web_do_enabled);
        EXPECT_FALSE(panel().OK_alle.visible);
    }
}

} // namespace
