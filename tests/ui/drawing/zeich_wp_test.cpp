// Waypoints on the drawing window: marks by modifier clicks and frames, moves with the
// other marked waypoints, the waypoint popup in its four forms and its commands, the double
// click and dropped files.
#include "tests/ui/drawing/zeich_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <map>

#include "app/restxt.h"
#include "app/times.h"
#include "draw/zeich_auftrag.h"
#include "formats/jobs.h"
#include "geo/geodesy.h"
#include "geo/pos_text.h"
#include "model/list_rows.h"
#include "model/routen_fenster.h"
#include "model/standins.h"
#include "platform/clipboard.h"
#include "platform/date.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/drawing/zeich_wp.h"
#include "ui/edit/waypoint.h"
#include "ui/main/form1.h"

namespace {

using zeichtest::fakt;

// Returns a reference into the shared application state, so a test that writes through it changes
// what the window's handlers read. The same holds for liste() and the model state.
app::DrawSettings& einst() { return app::state().zeich_einst; }
model::ModelState& liste() { return model::state(); }

// What a popup showed: the visible entries top to bottom ("-" a separator, "(x)" disabled).
struct Gezeigt {
    std::vector<std::string> eintraege;
};

// Fixture for these tests. It replaces the blocking display of a popup by a recorder and gives
// short ways to set up waypoints. popups and waehlen belong to the fixture object, which is new
// for each test, so neither carries over.
class WpTest : public zeichtest::ZeichTest {
protected:
    // The base set-up comes first, as the waypoint handlers and settings are put on top of it. The
    // neighbours are set back to their defaults so that a callback exchanged by an earlier test
    // cannot be called here.
    void SetUp() override {
        ZeichTest::SetUp();
        ui::zeich_wp_installieren();
        ui::zeich_wp_nachbarn() = ui::ZeichWpNachbarn{};
        einst().font_size[20] = 15; // circles of 3 sheet units, 9 pixels
        einst().zeich_st.zeigen_w.value = 1;
    }
    // The link opener set by some tests is a lambda holding references to locals of the test body.
    // It has to be dropped here, because a later call would reach variables that no longer exist.
    void TearDown() override {
        ui::waypoint_entladen(); // each test meets a fresh editor
        ui::zeich_wp_nachbarn() = ui::ZeichWpNachbarn{};
        ZeichTest::TearDown();
    }
    // The window shown with one sheet unit as three pixels, as a drawing pass leaves it, and
    // popups recorded and answered by `waehlen` (an entry's object name and index; "" none).
    ui::zeich& fenster_zeigen() {
        ui::zeich& z = gezeigt();
        z.bild().set_scale(0, 0, 840 / fakt, 594 / fakt);
        // Stands in for the popup's own event loop, so a mouse release returns at once with the
        // answer. The null pointer means that the user closed the menu without a choice, which is
        // what happens while waehlen is empty.
        z.popup_zeigen = [this](QMenu& m) -> QAction* {
            Gezeigt g;
            QAction* wahl = nullptr;
            for (QAction* a : m.actions()) {
                if (!a->isVisible()) continue;
                std::string t = a->isSeparator() ? "-" : platform::from_qstring(a->text());
                if (!a->isEnabled()) t = "(" + t + ")";
                g.eintraege.push_back(t);
                // The entry is found by object name and index, since its text depends on the
                // language file. An action without the property reads as index 0. Hidden entries
                // were skipped above, but a disabled one would still be returned if asked for.
                if (!waehlen.first.empty() && a->objectName().toStdString() == waehlen.first &&
                    a->property("index").toInt() == waehlen.second)
                    wahl = a;
            }
            popups.push_back(g);
            return wahl;
        };
        return z;
    }
    // A waypoint drawn at a place of the sheet with its list row and hit map cells; its pixel.
    QPoint punkt(float x_mm, float y_mm, const std::string& komm = "") {
        // The comment goes into the record before the list row is made, so the row is built from
        // complete data. The hit map comes last and gives the pixel at which a click meets this
        // waypoint.
        const int32_t i = wegpunkt(x_mm, y_mm);
        liste().wayp[static_cast<size_t>(i)].comment = komm;
        model::waypl_einfueg(i, false);
        return treffer_setzen(i);
    }
    bool markiert(int32_t i) { return model::wp_lv_selected(i); }
    // Reads the image the window keeps, not the screen, so a test sees what a handler painted
    // without waiting for a paint event.
    QRgb pixel(QPoint p) { return fenster->bild().bild().pixel(p); }
    // A plain text as a menu shows it (the language file's "&" marks stay).
    std::string e(int n) { return platform::from_qstring(platform::to_qstring(app::res_txt(n))); }

    std::vector<Gezeigt> popups;
    std::pair<std::string, int> waehlen;
};

// ---- marks ----

TEST_F(WpTest, ModifierClicksMarkInTheListAndPaintTheCircle) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(60, 50, "lake&B");
    const QPoint b = punkt(120, 90);
    struct Schritt {
        Qt::KeyboardModifiers mod;
        QPoint bei;
        int32_t wp;
        bool danach;
    };
    // The steps build on each other. WP0 goes from unmarked to marked, stays marked, is toggled
    // off and then on again, and Alt adds WP1, so two waypoints are marked at the end.
    const Schritt schritte[] = {
        {Qt::ShiftModifier, a, 0, true},    // Shift marks
        {Qt::ShiftModifier, a, 0, true},    // and keeps a mark
        {Qt::ControlModifier, a, 0, false}, // Ctrl toggles
        {Qt::ControlModifier, a, 0, true},
        {Qt::AltModifier, b, 1, true},
    };
    for (const Schritt& s : schritte) {
        QTest::mousePress(&z, Qt::LeftButton, s.mod, s.bei + QPoint(1, 0));
        QTest::mouseRelease(&z, Qt::LeftButton, s.mod, s.bei + QPoint(1, 1)); // d = 2: a click
        EXPECT_EQ(markiert(s.wp), s.danach);
        EXPECT_EQ(liste().wayp_akt, s.wp);
        EXPECT_EQ(pixel(s.bei), s.danach ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << s.wp; // unmarked: its colour
    }
    // A click with a modifier is used up by the marking and opens no menu, unlike the plain click
    // on a waypoint tested further down.
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(liste().wayp_markiert, 2);
    EXPECT_EQ(model::standin().form1.anz, "2 /2");
    // -1 means that no press is pending. If the old position stayed, a later release could be
    // taken as the end of this press.
    EXPECT_EQ(einst().maus_x, -1);
}

TEST_F(WpTest, AWaypointThatIsNotDrawnKeepsItsMarkOnAClick) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(60, 50);
    // The press found it, but the hit map holds nothing at its own pixel.
    einst().treffer_wp = 0;
    float sx = 0, sy = 0;
    draw::wp_xy(0, sx, sy);
    // wp_xy gives sheet units, not pixels, and the hit map has its cells in the same units. The
    // coordinates are therefore rounded to a cell without the factor of three that the mouse
    // positions need.
    draw::state().zeichnung.pixel_treffer.at(static_cast<int>(std::nearbyint(sx)),
                                             static_cast<int>(std::nearbyint(sy)), 1) = 0;
    // The release handler is called directly, without a press event, so the press position has to
    // be set by hand. Press and release are the same point, which makes it a click with Shift, and
    // that would otherwise mark WP0.
    einst().maus_x = static_cast<float>(a.x());
    einst().maus_y = static_cast<float>(a.y());
    float x = einst().maus_x, y = einst().maus_y;
    z.Form_MouseUp(1, 1, x, y);
    EXPECT_FALSE(markiert(0));
}

TEST_F(WpTest, AFrameMarksTheWaypointsInsideIt) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(40, 40), b = punkt(60, 50), c = punkt(150, 120);
    const int32_t d = wegpunkt(50, 45); // inside, but not drawn: no hit map cells
    model::waypl_einfueg(d, true);
    // The mark is set through the row found by the waypoint's key, because row positions and
    // waypoint indices are different numbers.
    liste().Waypl2.set_selected(liste().Waypl2.Find(model::row_key(d)), true);
    struct Fall {
        Qt::KeyboardModifiers mod;
        std::array<bool, 3> vorher;
        std::array<bool, 3> nachher;
    };
    // The values stand for a, b and c; a and b lie inside the frame and c outside. With Ctrl the
    // marks true, false, true become false, true, true: the first two are reversed and c keeps its
    // own.
    const Fall faelle[] = {
        {Qt::NoModifier, {false, false, true}, {true, true, false}},       // replaces
        {Qt::ShiftModifier, {false, false, true}, {true, true, true}},     // adds
        {Qt::ControlModifier, {true, false, true}, {false, true, true}},   // reverses inside
    };
    platform::ScriptedTime uhr(1000, 0.05);
    for (const Fall& f : faelle) {
        for (int i = 0; i < 3; ++i)
            liste().Waypl2.set_selected(liste().Waypl2.Find(model::row_key(i)), f.vorher[static_cast<size_t>(i)]);
        popups.clear();
        // Dragged from the lower right to the upper left: press and release are ordered.
        QTest::mousePress(&z, Qt::LeftButton, f.mod, b + QPoint(20, 20));
        // -2 stands for a press on empty ground. This has to hold before the release, because a
        // press that hit a waypoint would start a move instead of a frame.
        ASSERT_EQ(einst().treffer_wp, -2);
        QTest::mouseRelease(&z, Qt::LeftButton, f.mod, a - QPoint(10, 10));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(markiert(i), f.nachher[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(markiert(d)); // not drawn: its mark stays
        // Only the last case leaves a unmarked, and its circle is then painted black. The red in
        // the first two cases shows that the frame repaints the circle as well as marking the row.
        EXPECT_EQ(pixel(a), f.nachher[0] ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
        EXPECT_EQ(einst().treffer_wp, -1);
        EXPECT_TRUE(popups.empty());
        // The one added at the end is d, which stays marked although it is not drawn. The three
        // cases give 3, 4 and 3.
        EXPECT_EQ(liste().wayp_markiert, static_cast<int>(f.nachher[0] + f.nachher[1] + f.nachher[2]) + 1);
        // The lock on the waypoint list has to be released once the frame is done, or later
        // changes of the marks would meet a locked list.
        EXPECT_FALSE(formats::state().waypl_sperre);
    }
    (void)c;
    // Less than r = 2 wide and high: a click, and the popup for empty ground.
    QTest::mousePress(&z, Qt::LeftButton, Qt::ShiftModifier, QPoint(300, 300));
    QTest::mouseRelease(&z, Qt::LeftButton, Qt::ShiftModifier, QPoint(301, 301));
    // popups was emptied in the last pass of the loop and the frame added nothing, so the one
    // entry comes from this click.
    EXPECT_EQ(popups.size(), 1u);
    // Two pixels wide and nothing high already marks.
    popups.clear();
    QTest::mousePress(&z, Qt::LeftButton, Qt::ShiftModifier, QPoint(300, 300));
    QTest::mouseRelease(&z, Qt::LeftButton, Qt::ShiftModifier, QPoint(302, 300));
    EXPECT_TRUE(popups.empty());
}

// ---- moves ----

TEST_F(WpTest, ADraggedWaypointMovesAfterYesWithTheOtherMarkedOnes) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(60, 50), b = punkt(100, 80), c = punkt(150, 120);
    (void)b;
    (void)c;
    for (int i = 0; i < 3; ++i) liste().Waypl2.set_selected(liste().Waypl2.Find(model::row_key(i)), true);
    // The marks were set straight in the list, so the count of marked waypoints is brought in line
    // with them before the drag.
    model::wp_count_show();
    // The reference point carries the name and place of WP1, which is not the dragged waypoint but
    // one of the others that move along. This lets the test see that the point follows in that
    // case too.
    liste().ref_point = model::refp_rec{"WP1", liste().wayp[1].lat, liste().wayp[1].lon};
    // A copy by value, needed because the move overwrites the records in place and the old
    // positions are compared with the new ones afterwards.
    const std::vector<model::wayp_rec> alt = liste().wayp;
    platform::ScriptedTime uhr(1000, 0.05);
    const QPoint ziel = a + QPoint(30, 15); // 10 and 5 sheet units
    geo::pos_rec soll;
    // The target comes from the same conversion that a drop at this pixel goes through. That is
    // why the dragged waypoint can be compared for exact equality below, without a tolerance.
    draw::xy_to_wgs(static_cast<float>(ziel.x()) / fakt, static_cast<float>(ziel.y()) / fakt, soll, 0);

    // No: nothing moves.
    boxes->answer(platform::vbNo);
    QTest::mousePress(&z, Qt::LeftButton, {}, a);
    QTest::mouseRelease(&z, Qt::LeftButton, {}, ziel);
    ASSERT_EQ(boxes->asked.size(), 1u);
    float d = 0;
    int16_t brg = 0;
    // The distance is taken from the target to the old place, in this order, because swapping the
    // two would turn the bearing round. The question shows the distance in kilometres, rounded to
    // whole metres with halves going to even.
    geo::dist_int(soll, geo::pos_rec{alt[0].lat, alt[0].lon}, d, brg);
    EXPECT_EQ(boxes->asked[0].text,
              app::res_txt(5500, "WP0 ", platform::CStr(platform::round_half_even(d * 1000.0) / 1000) + " km   " +
                                             std::to_string(brg)));
    // The second button is the default, so pressing Enter by habit answers No and leaves the
    // waypoint where it is.
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
    EXPECT_EQ(liste().wayp[0].lat, alt[0].lat);
    // After No the drag is finished, not suspended: no waypoint is current, no hit is pending, and
    // the list does not count as changed.
    EXPECT_EQ(liste().wayp_akt, -1);
    EXPECT_EQ(einst().treffer_wp, -1);
    EXPECT_FALSE(liste().wayp_geaendert);

    // Yes, then Yes for the others: each moves once by the same screen displacement.
    boxes->asked.clear();
    boxes->answer(platform::vbYes);
    boxes->answer(platform::vbYes);
    // The moved waypoints get the time of the move: the clock stands for it.
    platform::FesteUhr wanduhr(1623752430.0);
    // Times are kept as whole seconds since a base date, while the clock gives days. The
    // difference in days times 86400 is close to a whole number but need not be exact, so it is
    // rounded and not cut off.
    const int32_t vorher_zeit = platform::CLng((platform::NowUtc() - app::zeit_basis) * 86400);
    QTest::mousePress(&z, Qt::LeftButton, {}, a);
    QTest::mouseRelease(&z, Qt::LeftButton, {}, ziel);
    ASSERT_EQ(boxes->asked.size(), 2u);
    // The number in the second question includes the dragged waypoint: three are marked, and the
    // text says 3, not 2.
    EXPECT_EQ(boxes->asked[1].text, app::res_txt(5520, "3"));
    EXPECT_EQ(liste().wayp[0].lat, soll.lat);
    EXPECT_EQ(liste().wayp[0].lon, soll.lon);
    // The others are compared on the drawing, not in degrees, because the same step on the sheet
    // is not the same step in latitude and longitude everywhere. 30 and 15 pixels are 10 and 5
    // sheet units; the tolerance covers the way through whole-number coordinates.
    for (int i = 1; i < 3; ++i) {
        float ox = 0, oy = 0;
        draw::wgs_to_screen(geo::pos_rec{alt[static_cast<size_t>(i)].lat, alt[static_cast<size_t>(i)].lon}, ox, oy, -1);
        float nx = 0, ny = 0;
        draw::wgs_to_screen(geo::pos_rec{liste().wayp[static_cast<size_t>(i)].lat, liste().wayp[static_cast<size_t>(i)].lon},
                            nx, ny, -1);
        EXPECT_NEAR(nx - ox, 10, 0.01) << i;
        EXPECT_NEAR(ny - oy, 5, 0.01) << i;
    }
    // The moved times are now, in UTC; the reference point followed its waypoint.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(liste().wayp[static_cast<size_t>(i)].time, vorher_zeit) << i;
    EXPECT_EQ(liste().ref_point.lat, liste().wayp[1].lat);
    EXPECT_TRUE(liste().wayp_geaendert);
    EXPECT_EQ(liste().Waypl2.Count(), 3);
    // The list still marks all three, each row once.
    EXPECT_EQ(liste().Waypl2.selected_count(), 3);
}

// After a move the drawing shows the waypoint's symbol and label where it was dropped and
// no longer where it stood, at once, on the pixels of a real drawing pass; its list row
// keeps its place.
TEST_F(WpTest, AMovedWaypointIsDrawnWithItsLabelAtItsNewPlaceAndKeepsItsRow) {
    // The label check counts dark pixels, so the font has to be there. addApplicationFont returns
    // -1 on failure, and the test then stops here instead of failing later on a missing label.
    ASSERT_GE(QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"), 0);
    // Lets the redraw job run a real drawing pass. Without it the move would change the data, but
    // the image would have no new pass to compare. The lambda captures nothing, so it may stay
    // registered after the test.
    app::register_job("ZEI", [](const std::string&) {
        int16_t ziel = 0;
        engine::zeich_zeichnen_do(ziel);
    });
    app::DrawSettings& z = einst();
    // Replaces the whole table, including entry 20, which SetUp had set to 15 and which is 10
    // here.
    z.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 10, 4};
    z.zeich_bedien = 0;
    auto& st = z.zeich_st;
    st.Zeigen_wn.value = 1;
    st.gesamt_w.value = 1;
    // The base class version is named explicitly because it takes latitude and longitude, while
    // the other tests place waypoints by millimetres on the sheet. These three are called W0 to
    // W2.
    for (const auto& [lat, lon] : {std::pair{48.0, 10.9}, std::pair{48.45, 10.5}, std::pair{47.55, 12.5}})
        DrawTest::wegpunkt(lat, lon);
    ui::zeich& w = laden("[Main]\r\npos_map=0 0 12600\r\n");
    w.show();
    w.resize(840, 594);
    // Delivers the pending show and resize events, so that the window has its final size before
    // the first pass draws into it.
    QApplication::processEvents();
    draw::zeich_auftrag(0);
    // The view stays as drawn: the next pass shows the same sheet.
    st.Massstab_akt = {false, false, true};
    // A deep copy keeps the state before the move, whatever the next pass does to the window's own
    // image.
    const QImage vorher = w.bild().bild().copy();
    float sx = 0, sy = 0;
    draw::wp_xy(0, sx, sy);
    const QPoint alt(ui::zeich_masse::ganz(ui::zeich_masse::px_x(sx)), ui::zeich_masse::ganz(ui::zeich_masse::px_y(sy)));
    const QPoint neu(w.width() / 2, w.height() / 2);
    // Dark pixels: of the symbol within 2 pixels of a place, of the label around it (a box
    // beside the symbol's disc, as far as a label of three letters reaches).
    auto dunkel = [](const QImage& b, QPoint p) { return qGray(b.pixel(p)) < 100; };
    // True if all 25 pixels of the 5 by 5 square around the place are dark. One light pixel is
    // enough for false, so a thin line or a letter crossing the place does not pass as a symbol.
    auto symbol = [&](const QImage& b, QPoint p) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!dunkel(b, p + QPoint(dx, dy))) return false;
        return true;
    };
    // Counts the dark pixels in a box of 141 by 91 pixels, leaving out a disc of radius 8: (8, 0)
    // gives 64 and is skipped, (8, 1) gives 65 and counts. The place has to lie at least 70 pixels
    // from the sides and 45 from top and bottom, as QImage::pixel is undefined outside the image.
    auto beschriftung = [&](const QImage& b, QPoint p) {
        int n = 0;
        for (int dy = -45; dy <= 45; ++dy)
            for (int dx = -70; dx <= 70; ++dx)
                if (dx * dx + dy * dy > 8 * 8 && dunkel(b, p + QPoint(dx, dy))) ++n;
        return n;
    };
    // These four conditions give the later checks their meaning. If the symbol had not been at the
    // old place, or something dark had already been at the new one, the comparison after the move
    // would prove nothing.
    ASSERT_TRUE(symbol(vorher, alt));
    ASSERT_GT(beschriftung(vorher, alt), 20);
    ASSERT_FALSE(symbol(vorher, neu));
    ASSERT_EQ(beschriftung(vorher, neu), 0);

    boxes->answer(platform::vbYes);
    platform::ScriptedTime uhr(1000, 0.05);
    QTest::mousePress(&w, Qt::LeftButton, {}, alt);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, neu);
    // One question, because none of the other waypoints is marked. A second one would find no
    // queued answer.
    ASSERT_EQ(boxes->asked.size(), 1u);
    const QImage nachher = w.bild().bild().copy();
    EXPECT_TRUE(symbol(nachher, neu));
    EXPECT_GT(beschriftung(nachher, neu), 20);
    EXPECT_FALSE(symbol(nachher, alt));
    EXPECT_EQ(beschriftung(nachher, alt), 0);
    // The list and the drawing agree: the row of the moved one stands where it stood.
    std::vector<std::string> namen;
    // Goes through the rows from top to bottom and translates each position into a waypoint index,
    // so the names come in the order the list shows and not in the order of the array.
    for (long p = 0; p < liste().Waypl2.Count(); ++p)
        namen.push_back(liste().wayp[static_cast<size_t>(model::lv_wp_index(static_cast<int32_t>(p)))].name);
    EXPECT_EQ(namen, (std::vector<std::string>{"W0", "W1", "W2"}));
}

TEST_F(WpTest, CtrlDragMovesWithoutAskingAndAnUndrawableMarkedOneStays) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(60, 50);
    punkt(100, 80);
    for (int i = 0; i < 2; ++i) liste().Waypl2.set_selected(liste().Waypl2.Find(model::row_key(i)), true);
    model::wp_count_show();
    // The second has no place on the drawing.
    liste().wayp[1].scr_x = draw::nicht_zeichenbar;
    liste().wayp[1].scr_y = draw::nicht_zeichenbar;
    const model::wayp_rec b_vorher = liste().wayp[1];
    // One answer is enough: Ctrl skips the question for the dragged waypoint, but not the one for
    // the other marked waypoints.
    boxes->answer(platform::vbYes); // the question for the other marked ones
    QTest::mousePress(&z, Qt::LeftButton, Qt::ControlModifier, a);
    QTest::mouseRelease(&z, Qt::LeftButton, Qt::ControlModifier, a + QPoint(30, 0));
    ASSERT_EQ(boxes->asked.size(), 1u);
    // The count takes in the waypoint that has no place on the drawing, although it then stays put
    // with its position and time unchanged.
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5520, "2"));
    EXPECT_NE(liste().wayp[0].lon, b_vorher.lon);
    EXPECT_EQ(liste().wayp[1].lat, b_vorher.lat);
    EXPECT_EQ(liste().wayp[1].lon, b_vorher.lon);
    EXPECT_EQ(liste().wayp[1].time, b_vorher.time);
}

TEST_F(WpTest, AnUnmarkedDraggedWaypointMovesAloneAndOutsideTheDrawingIsReported) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(60, 50);
    punkt(100, 80);
    // The marked waypoint is not the dragged one. The others move along only when the dragged one
    // is itself marked, so no question about them comes and WP1 keeps its latitude.
    liste().Waypl2.set_selected(liste().Waypl2.Find(model::row_key(1)), true);
    model::wp_count_show();
    const int32_t lat1 = liste().wayp[1].lat;
    // Dropped into the diagram band below the drawing area: moved, and text 5510.
    draw::state().zeichnung.feld_hoehe = 150;
    // The drawing area ends at 150 sheet units, which is pixel 450. The drop at pixel 500 is at
    // about 166.7 units and thus below it. The single answer is for the message, as Alt moves
    // without asking.
    boxes->answer(platform::vbOK);
    QTest::mousePress(&z, Qt::LeftButton, Qt::AltModifier, a);
    QTest::mouseRelease(&z, Qt::LeftButton, Qt::AltModifier, QPoint(a.x(), 500));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5510));
    // Masked, so that the test demands the critical icon but leaves the other flags open.
    EXPECT_EQ(boxes->asked[0].flags & platform::vbCritical, platform::vbCritical);
    float x = 0, y = 0;
    draw::wp_xy(0, x, y);
    EXPECT_NEAR(y * fakt, 500, 0.5);
    EXPECT_EQ(liste().wayp[1].lat, lat1);
}

// ---- the popup ----

TEST_F(WpTest, EachPopupFormShowsItsEntries) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(60, 50, "hut");
    punkt(100, 80);
    liste().route.resize(1);
    // A route is one string of waypoint keys, each ended by a dollar sign. The first key ends in
    // the name of another waypoint on purpose: a plain substring search for WP0$ would find it
    // here.
    liste().route[0].keys = "XWP0$WP1$";
    liste().route_max = 0;
    liste().route_akt = 0;
    auto p = [&](int n) { return e(n); };
    const std::string sep = "-";
    struct Fall {
        std::string name;
        char variante;
        bool routen_offen;
        bool tracks;
        bool edit;
        bool markiert;
        std::vector<std::string> soll;
    };
    // Each case gives the form, the state it depends on and the full list from top to bottom.
    // Separators are part of the comparison, so a doubled or trailing one fails the test as much
    // as a missing entry does.
    const Fall faelle[] = {
        {"B closed routes, nothing marked", 'B', false, false, false, false,
         {p(5210), "(" + p(5220) + ")", "(" + p(5221) + ")", "(" + p(5225) + ")", p(5230), p(5240), sep, p(5260),
          "(" + p(5270) + ")", sep, "(" + p(5275) + ")", sep, p(5280), p(5285), sep, p(2350)}},
        // WP0 is only the end of the key XWP0: not in the route.
        {"B open routes, marked, tracks", 'B', true, true, false, true,
         {p(5210), p(5220), "(" + p(5221) + ")", "(" + p(5225) + ")", p(5230), p(5240), p(5250), sep, p(5490), p(5270),
          sep, "(" + p(5275) + ")", sep, p(5280), p(5285), sep, p(5860), sep, p(2350)}},
        {"C marked, editing", 'C', false, true, true, true,
         {p(5250), p(5270), sep, p(5280), p(5285), sep, p(5861), sep, p(2350)}},
        {"D no tracks", 'D', false, false, false, false, {p(5285), p(2350)}},
        {"D tracks", 'D', false, true, false, false, {p(5285), p(5860), sep, p(2350)}},
        {"A tracks hidden", 'A', false, false, true, false, {p(5285), p(5861), sep, p(2350)}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        liste().routen_offen = f.routen_offen;
        einst().zeich_st.zeigen_t.value = f.tracks ? 1 : 0;
        einst().track_edit_aktiv = f.edit;
        // Rows of the list are counted from 1, so this is the row of WP0.
        liste().Waypl2.set_selected(1, f.markiert);
        model::wp_count_show();
        liste().wayp_akt = 0;
        popups.clear();
        ui::mm_wayp_zeigen(z, f.variante);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].eintraege, f.soll);
    }
    (void)a;
    // A whole key in the route enables removing; two track points enable moving to the track.
    liste().routen_offen = true;
    liste().wayp_akt = 1;
    trackpunkt(10, 10);
    trackpunkt(12, 12);
    popups.clear();
    ui::mm_wayp_zeigen(z, 'B');
    // Places 2 and 3 of form B were the disabled entries in the cases above. WP1 is current now
    // and is a whole key of the route, and the track has two points, so both appear without
    // brackets.
    EXPECT_EQ(popups[0].eintraege[2], p(5221));
    EXPECT_EQ(popups[0].eintraege[3], p(5225));
}

TEST_F(WpTest, TheClickOnAWaypointOpensFormBAndKeepsThePressForTheCommand) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(60, 50);
    platform::ScriptedTime uhr(1000, 0.05);
    // Index 4 is the command for the reference point. The popup hands the action back, and the
    // command runs before the mouse release returns.
    waehlen = {"m_wayp", 4};
    QTest::mousePress(&z, Qt::LeftButton, {}, a);
    QTest::mouseRelease(&z, Qt::LeftButton, {}, a);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].eintraege[0], e(5210));
    // The reference point command ran on the clicked waypoint.
    EXPECT_EQ(liste().ref_point.name, "WP0");
    EXPECT_EQ(liste().ref_point.lat, liste().wayp[0].lat);
    EXPECT_EQ(model::standin().form1.refp, "WP0");
    // The hit stays after the click because the chosen command still needs to know which waypoint
    // was meant. The press position, in contrast, is cleared.
    EXPECT_EQ(einst().treffer_wp, 0);
    EXPECT_EQ(einst().maus_x, -1);
}

TEST_F(WpTest, PhotoEntryOnlyForAnExistingJpegAndOpenedThroughTheOpener) {
    ui::zeich& z = fenster_zeigen();
    const std::string jpg = dir.write("pic.JPG", std::string("\xFF\xD8\xFF\xE0rest", 8));
    const std::string falsch = dir.write("fake.jpg", "not a picture");
    const std::string prog = dir.write("run.jpg", std::string("\xFF\xD8\xFF\xE0", 4));
    // The file has the name and the first bytes of a picture, so the execute permission is what
    // makes the difference to the accepted one.
    chmod(prog.c_str(), 0700);
    std::vector<std::string> geoeffnet;
    // Records the file instead of starting a viewer. It holds a reference to the local vector and
    // is removed again in TearDown.
    ui::zeich_wp_nachbarn().link_oeffnen = [&](const QUrl& u) {
        geoeffnet.push_back(platform::from_qstring(u.toLocalFile()));
        return true;
    };
    // One or two leading signs make a comment a link, and an ending such as &R is cut off before
    // the file is looked up. A blank before the sign makes it ordinary text. Web addresses are no
    // photos here, even with a .jpg ending.
    const std::pair<std::string, bool> faelle[] = {
        {">>" + jpg + "&R", true}, {">" + jpg, true}, {">" + falsch, false}, {">" + prog, false},
        {">https://example.org/a.jpg", false}, {"hut", false}, {"", false}, {" >" + jpg, false},
    };
    punkt(60, 50);
    for (const auto& [komm, an] : faelle) {
        liste().wayp[0].comment = komm;
        liste().wayp_akt = 0;
        popups.clear();
        ui::mm_wayp_zeigen(z, 'B');
        // Place 10 is the photo entry although its command index is 11: the entry for deleting the
        // marked waypoints is hidden while nothing is marked, which moves the later ones up by
        // one.
        EXPECT_EQ(popups[0].eintraege[10], an ? e(5275) : "(" + e(5275) + ")") << komm;
    }
    liste().wayp[0].comment = ">" + jpg;
    ui::m_wayp_Click(11);
    EXPECT_EQ(geoeffnet, std::vector<std::string>{jpg});
    // Should it be chosen anyway, anything else is refused with a message.
    liste().wayp[0].comment = ">" + prog;
    boxes->answer(platform::vbOK);
    ui::m_wayp_Click(11);
    // Still one, from the call before: the refused file never reached the opener.
    EXPECT_EQ(geoeffnet.size(), 1u);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(9930, prog));
}

TEST_F(WpTest, RouteCommandsAndCopyingTheCoordinates) {
    ui::zeich& z = fenster_zeigen();
    punkt(60, 50);
    punkt(100, 80);
    model::ModelState& m = liste();
    // The route keeps four parallel strings with one field per waypoint, each field ended by a
    // dollar sign. They have to hold the same number of fields, so every one gets a single field
    // for WP1.
    m.route.resize(1);
    m.route[0].keys = "WP1$";
    m.route[0].speeds = "0$";
    m.route[0].korr = "0$";
    m.route[0].instr = "$";
    m.route_max = 0;
    m.route_akt = 0;
    m.route_zeile = 0;
    m.routen_offen = true;
    app::state().gps_wp_pro_route = 30;
    // Insert: the clicked waypoint becomes current and goes in at the insertion row.
    einst().treffer_wp = 0;
    // No waypoint is current, so the command has to take the one from the hit, WP0. Insertion row
    // 0 puts it in front of WP1.
    m.wayp_akt = -1;
    ui::m_wayp_Click(1);
    EXPECT_EQ(m.wayp_akt, 0);
    EXPECT_EQ(m.route[0].keys, "WP0$WP1$");
    // Remove: the current waypoint leaves the route.
    m.wayp_akt = 1;
    ui::m_wayp_Click(2);
    EXPECT_EQ(m.route[0].keys, "WP0$");
    // Copy the coordinates of the press: chosen from the popup for empty ground.
    platform::ScriptedTime uhr(1000, 0.05);
    waehlen = {"m_coord_copy", 0};
    QTest::mousePress(&z, Qt::LeftButton, {}, QPoint(300, 240));
    QTest::mouseRelease(&z, Qt::LeftButton, {}, QPoint(300, 240));
    geo::pos_rec p;
    // Pixel (300, 240) divided by three pixels per unit is (100, 80) on the sheet. The clipboard
    // text has the second coordinate first, with a blank between the two.
    draw::xy_to_wgs(100, 80, p, 0);
    std::string zone, x, y;
    geo::pos_text(p, zone, x, y, 0, -1);
    EXPECT_EQ(platform::clipboard().text(), y + " " + x);
}

TEST_F(WpTest, MarkAndClearCommands) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(60, 50), b = punkt(100, 80);
    (void)z;
    einst().treffer_wp = 0;
    liste().wayp_akt = 0;
    ui::m_wayp_Click(8);
    EXPECT_TRUE(markiert(0));
    EXPECT_EQ(pixel(a), qRgb(255, 0, 0));
    liste().wayp_akt = 1;
    ui::m_wayp_Click(8);
    EXPECT_EQ(liste().wayp_markiert, 2);
    ui::m_wayp_Click(9);
    EXPECT_FALSE(markiert(0));
    EXPECT_FALSE(markiert(1));
    EXPECT_EQ(pixel(a), qRgb(0, 0, 0));
    EXPECT_EQ(pixel(b), qRgb(0, 0, 0));
    EXPECT_EQ(liste().wayp_markiert, 0);
    // The separators do nothing.
    for (int16_t i : {7, 10, 12}) ui::m_wayp_Click(i);
}

TEST_F(WpTest, DeleteCommandsAskAndKeepTheRoutes) {
    fenster_zeigen();
    punkt(60, 50);
    punkt(100, 80);
    punkt(120, 90);
    // The hit is on the middle one of three. Deleting it closes the gap: WP2 moves from index 2 to
    // 1, and wayp_max, the last index and not the count, falls from 2 to 1.
    einst().treffer_wp = 1;
    boxes->answer(platform::vbOK);
    ui::m_wayp_Click(5);
    ASSERT_EQ(liste().wayp_max, 1);
    EXPECT_EQ(liste().wayp[1].name, "WP2");
    // Only the start of the question is compared, because the rest depends on the text filled in.
    EXPECT_EQ(boxes->asked.at(0).text.substr(0, 5), app::res_txt(2060, "x").substr(0, 5));
    // All marked ones.
    liste().Waypl2.set_selected(1, true);
    liste().Waypl2.set_selected(2, true);
    model::wp_count_show();
    boxes->answer(platform::vbOK);
    ui::m_wayp_Click(6);
    // -1 is the last index of an empty list. Rows 1 and 2 were the two that remained, both marked.
    EXPECT_EQ(liste().wayp_max, -1);
}

TEST_F(WpTest, MoveToTheTrackAsksForPositionAndAltitude) {
    fenster_zeigen();
    punkt(60, 50);
    liste().wayp[0].alt = model::alt_none;
    einst().treffer_wp = 0;
    // No track points: text 5501.
    boxes->answer(platform::vbOK);
    ui::m_wayp_Click(3);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5501, "km"));

    // The nearest point; Yes takes its place and time.
    const int32_t t0 = trackpunkt(60, 50.5f);
    const int32_t t1 = trackpunkt(60, 48);
    draw::state().trackp[static_cast<size_t>(t0)].time = 777;
    draw::state().trackp[static_cast<size_t>(t0)].alt = 420;
    draw::state().trackp[static_cast<size_t>(t1)].alt = 0;
    boxes->asked.clear();
    boxes->answer(platform::vbYes);
    boxes->answer(platform::vbYes);
    ui::m_wayp_Click(3);
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text.find(app::res_txt(5500, "WP0", "#").substr(0, 10)), 0u);
    // The old altitude is shown as dashes because the waypoint had none. The question about the
    // altitude is separate from the one about the position, hence two queued answers.
    EXPECT_EQ(boxes->asked[1].text, app::res_txt(5499, "WP0", "---", "420 m"));
    EXPECT_EQ(liste().wayp[0].lat, draw::state().trackp[0].lat);
    EXPECT_EQ(liste().wayp[0].time, 777);
    EXPECT_EQ(liste().wayp[0].alt, 420);
    EXPECT_TRUE(liste().wayp_geaendert);

    // Now on the point: no position question, and the same altitude asks nothing.
    boxes->asked.clear();
    // No answer is queued this time. The distance is now zero and the altitude equal, so the
    // command has nothing to ask.
    ui::m_wayp_Click(3);
    EXPECT_TRUE(boxes->asked.empty());
}

// ---- double click ----

TEST_F(WpTest, DoubleClickOpensThePrefilledEditor) {
    ui::zeich& z = fenster_zeigen();
    const QPoint a = punkt(60, 50, "  hut on the hill ");
    // A negative proximity keeps the value while the alarm is off: -25 shows as 2.5 with the box
    // unchecked. The altitude is stored in metres and shown divided by the factor: 100 / 0.3048 is
    // about 328.08, so the field reads 328.
    liste().wayp[0].prox = -25;
    liste().wayp[0].alt = 100;
    app::state().fakt_hoehe = 0.3048f;
    platform::ScriptedTime uhr(1000, 0.05);
    std::map<std::string, std::string> felder;
    // The editor blocks the double click until it is closed, so the checks are queued first and
    // run inside its event loop. The cancel call at the end is needed, or Form_DblClick would not
    // return. The results are compared only after that.
    QTimer::singleShot(0, [&] {
        ui::WAYPOINT& w = ui::waypoint_fenster();
        felder["nam"] = ui::WAYPOINT::text(w.nam);
        felder["kom"] = ui::WAYPOINT::text(w.kom);
        felder["prox"] = ui::WAYPOINT::text(w.Prox_feld);
        felder["prox_akt"] = w.Prox_akt->isChecked() ? "1" : "0";
        felder["alt"] = ui::WAYPOINT::text(w.alt_feld);
        felder["titel"] = platform::from_qstring(w.windowTitle());
        felder["ok"] = w.OK->isEnabled() ? "1" : "0";
        felder["wn"] = w.wnaechst->isVisible() ? "1" : "0";
        w.Abbr_Click();
    });
    einst().treffer_wp = 0;
    z.Form_DblClick();
    EXPECT_EQ(felder["nam"], "WP0");
    EXPECT_EQ(felder["kom"], "hut on the hill");
    EXPECT_EQ(felder["prox"], "2.5");
    EXPECT_EQ(felder["prox_akt"], "0");
    EXPECT_EQ(felder["alt"], "328");
    EXPECT_EQ(felder["titel"], app::res_txt(301));
    EXPECT_EQ(felder["ok"], "0");
    EXPECT_EQ(felder["wn"], "0");
    EXPECT_EQ(liste().wayp_akt, 0);
    // Cancelled: the double-click time is still written.
    EXPECT_DOUBLE_EQ(einst().dblklick_zeit, uhr.jetzt);
    (void)a;
    // During a drawing or in track editing nothing happens.
    for (int fall = 0; fall < 2; ++fall) {
        einst().dblklick_zeit = 5;
        engine::state().zeichnen_aktiv = fall == 0 ? 1 : 0;
        einst().track_edit_aktiv = fall == 1;
        z.Form_DblClick();
        EXPECT_EQ(einst().dblklick_zeit, 5);
    }
    // A hit map older than the list names a waypoint that is gone: reported, no crash.
    engine::state().zeichnen_aktiv = 0;
    einst().track_edit_aktiv = false;
    einst().treffer_wp = 7;
    boxes->answer(platform::vbOK);
    z.Form_DblClick();
    ASSERT_EQ(boxes->asked.size(), 1u);
    const std::string& t = boxes->asked[0].text;
    // The last 17 characters are the blank, "in", another blank and the 13 letters of the
    // handler's name. The text before them is left open.
    EXPECT_EQ(t.substr(t.size() - 17), " in Form_DblClick");
}

TEST_F(WpTest, OpenCommandShowsTheClickedWaypointUnlessADrawingRuns) {
    fenster_zeigen();
    punkt(60, 50);
    punkt(100, 80, "shed");
    einst().treffer_wp = 1;
    liste().wayp_akt = 0;
    // No closing timer is queued for this call. If the command opened the editor during a drawing,
    // the test would hang here instead of going on.
    engine::state().zeichnen_aktiv = 1;
    ui::m_wayp_Click(0);
    EXPECT_EQ(liste().wayp_akt, 0);
    engine::state().zeichnen_aktiv = 0;
    platform::ScriptedTime uhr(1000, 0.05);
    std::string kom;
    QTimer::singleShot(0, [&] {
        ui::WAYPOINT& w = ui::waypoint_fenster();
        kom = ui::WAYPOINT::text(w.kom);
        w.Abbr_Click();
    });
    ui::m_wayp_Click(0);
    EXPECT_EQ(liste().wayp_akt, 1);
    EXPECT_EQ(kom, "shed");
}

TEST_F(WpTest, DoubleClickWithQuickInsertPutsTheWaypointIntoTheRoute) {
    ui::zeich& z = fenster_zeigen();
    punkt(60, 50, ">/some/photo.jpg");
    punkt(100, 80);
    liste().route.resize(1);
    liste().route[0].keys = "WP1$";
    liste().route[0].speeds = "0$";
    liste().route[0].korr = "0$";
    liste().route[0].instr = "$";
    liste().route_max = 0;
    liste().route_akt = 0;
    // Row 1 is behind the one waypoint in the route, so WP0 goes to the end. Its comment is a
    // link, yet quick insert comes first and nothing is opened.
    liste().route_zeile = 1;
    liste().routen_offen = true;
    model::routen_fenster().Quick = true;
    app::state().gps_wp_pro_route = 30;
    platform::ScriptedTime uhr(1000, 0.05);
    einst().treffer_wp = 0;
    z.Form_DblClick();
    EXPECT_EQ(liste().route[0].keys, "WP1$WP0$");
    // The note shows for a second and stamps the double-click time.
    EXPECT_EQ(uhr.schlafen_ms, 1000);
    EXPECT_EQ(platform::from_qstring(z.wp_popup->text()), app::res_txt(3380, "WP0"));
    EXPECT_DOUBLE_EQ(einst().dblklick_zeit, uhr.jetzt);
}

TEST_F(WpTest, DoubleClickOnALinkOpensOnlySafeTargets) {
    ui::zeich& z = fenster_zeigen();
    const std::string jpg = dir.write("p.jpg", std::string("\xFF\xD8\xFF\xE0", 4));
    const std::string prog = dir.write("run.sh", "#!/bin/sh\n");
    chmod(prog.c_str(), 0700);
    std::vector<std::string> geoeffnet;
    ui::zeich_wp_nachbarn().link_oeffnen = [&](const QUrl& u) {
        geoeffnet.push_back(platform::from_qstring(u.toString()));
        return true;
    };
    // The second value is the address the opener has to receive; an empty one means a refusal with
    // one message. Local pictures and https go through, while the executable script, ftp and
    // javascript do not.
    const std::pair<std::string, std::string> faelle[] = {
        {">" + jpg + "&G", platform::from_qstring(QUrl::fromLocalFile(platform::to_qstring(jpg)).toString())},
        {">>https://example.org/", "https://example.org/"},
        {">" + prog, ""},
        {">ftp://example.org/x", ""},
        {">javascript:alert(1)", ""},
    };
    punkt(60, 50);
    platform::ScriptedTime uhr(1000, 0.05);
    for (const auto& [komm, url] : faelle) {
        geoeffnet.clear();
        boxes->asked.clear();
        liste().wayp[0].comment = komm;
        einst().treffer_wp = 0;
        // An answer is queued only where a message is expected, so none is left over for the next
        // case.
        if (url.empty()) boxes->answer(platform::vbOK);
        z.Form_DblClick();
        EXPECT_EQ(geoeffnet, url.empty() ? std::vector<std::string>{} : std::vector<std::string>{url}) << komm;
        EXPECT_EQ(boxes->asked.size(), url.empty() ? 1u : 0u) << komm;
    }
}

TEST_F(WpTest, DoubleClickOnEmptyGroundCreatesAWaypointThere) {
    ui::zeich& z = fenster_zeigen();
    punkt(60, 50);
    platform::ScriptedTime uhr(1000, 0.05);
    // -2 is a press on empty ground, and the position of that press decides where the new waypoint
    // goes: (300, 240) in pixels is (100, 80) on the sheet.
    einst().treffer_wp = -2;
    einst().maus_x = 300;
    einst().maus_y = 240;
    geo::pos_rec soll;
    draw::xy_to_wgs(100, 80, soll, 0);
    std::string titel;
    QTimer::singleShot(0, [&] {
        ui::WAYPOINT& w = ui::waypoint_fenster();
        titel = platform::from_qstring(w.windowTitle());
        w.Form_Activate(); // the activation the window system would send
        w.OK_Click();
    });
    z.Form_DblClick();
    ASSERT_EQ(liste().wayp_max, 1);
    EXPECT_EQ(titel, platform::Replace(app::res_txt(5280), "&", ""));
    // Compared with a tolerance and not exactly, because the position passes through the editor
    // before OK stores it.
    EXPECT_NEAR(liste().wayp[1].lat, soll.lat, 2000);
    EXPECT_NEAR(liste().wayp[1].lon, soll.lon, 2000);
    EXPECT_EQ(liste().Waypl2.Count(), 2);
    EXPECT_DOUBLE_EQ(einst().dblklick_zeit, uhr.jetzt);
}

// ---- dropped files ----

TEST_F(WpTest, DragFeedbackByTheFirstFile) {
    // 1 accepts the drop as a copy and 0 refuses it. The ending is compared without regard to
    // case, .jpeg does not count as .jpg, and an empty list is refused. A photo in second place
    // does not help when the first file is a text.
    const std::pair<std::vector<std::string>, int> faelle[] = {
        {{"/d/a.t"}, 1},         {{"/d/A.T"}, 1},   {{"/d/p.JpG", "/d/x.txt"}, 1}, {{"/d/x.txt", "/d/p.jpg"}, 0},
        {{"/d/p.jpeg"}, 0},      {{"/d/w.gpx"}, 0}, {{"/d/w.wp"}, 0},             {{}, 0},
    };
    for (const auto& [dateien, effekt] : faelle)
        EXPECT_EQ(ui::wp_Form_OLEDragOver(dateien), effekt) << (dateien.empty() ? "" : dateien[0]);
}

TEST_F(WpTest, DroppedPhotosWithoutATrackStayPending) {
    fenster_zeigen();
    boxes->answer(platform::vbOK);
    ui::wp_Form_OLEDragDrop({"/f/a.jpg", "/f/b.jpg", "/f/c.txt"});
    // The first file keeps its full path and the others only their names, with a zero byte between
    // them. The zero bytes are added as single characters, since a string literal would be read
    // only up to the first one. The text file stays in the list because only the first file
    // decides.
    EXPECT_EQ(app::state().foto_dateien_offen, std::string("/f/a.jpg") + '\0' + "b.jpg" + '\0' + "c.txt");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(4409));
    // A track file replaces the pending one; only the first file counts.
    app::state().track_datei_offen = "/x/old.t|";
    ui::wp_Form_OLEDragDrop({"/f/walk.t", "/f/two.t"});
    EXPECT_EQ(app::state().track_datei_offen, "/f/walk.t|");
}

TEST_F(WpTest, ARemoteDropIsIgnoredAndALocalOneIsTaken) {
    ui::zeich& z = fenster_zeigen();
    const std::string t = dir.write("walk.t", "x");
    // Sends the enter event and then the drop, even if the first was not accepted, so the drop
    // handler has to refuse by itself. Both are delivered directly and are finished before the
    // local mime data goes away.
    auto fallen = [&](const QList<QUrl>& urls) {
        QMimeData d;
        d.setUrls(urls);
        QDragEnterEvent ein(QPoint(50, 50), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&z, &ein);
        QDropEvent ab(QPointF(50, 50), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&z, &ab);
        return ein.isAccepted();
    };
    app::state().track_datei_offen.clear();
    EXPECT_FALSE(fallen({QUrl("sftp://host/walk.t")}));
    // The remote address comes first and the local file second. The whole drop is ignored; the
    // local file is not picked out of it.
    EXPECT_FALSE(fallen({QUrl("https://example.org/walk.t"), QUrl::fromLocalFile(platform::to_qstring(t))}));
    EXPECT_EQ(app::state().track_datei_offen, "");
    EXPECT_TRUE(fallen({QUrl::fromLocalFile(platform::to_qstring(t))}));
    EXPECT_EQ(app::state().track_datei_offen, t + "|");
}

} // namespace
