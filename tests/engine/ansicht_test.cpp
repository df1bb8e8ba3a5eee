// The view box of the overview, the projection of the drawing and the scale step.
#include <gtest/gtest.h>

#include "app/helpers.h"
#include "app/jobs.h"
#include "draw/projektion_fixture.h"
#include "engine/sicht.h"
#include "engine/massstab.h"
#include "engine/rahmen.h"
#include "model/list_rows.h"
#include "support/language_texts.h"

using namespace drawtest;

namespace {

// Fixture for the view step. Each test starts in scale mode 0, the overview, with waypoints both
// shown (zeigen_w) and framing the view (gesamt_w), so a test that wants another kind to frame the
// view clears gesamt_w first.
class Ansicht : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        auto& st = app::state().zeich_einst.zeich_st;
        // A three-way choice with one entry set: 0 is the overview that frames the data, 1 the
        // scale typed in Massstab_feld, 2 neither of them, which leaves the box as it is.
        st.Massstab_akt = {true, false, false};
        st.Massstab_feld = "1:25000";
        st.zeigen_w.value = 1;
        st.gesamt_w.value = 1;
    }
    // One pass object serves every call within a test, so what one call leaves in it is still
    // there for the next; gtest builds a new fixture for each test.
    engine::Durchgang d;
};

// Positions are 32-bit semicircles, 2^31 to 180 degrees, so the 200000 added on each side of a
// lone point is about 0.017 degrees. The same waypoint is framed under three projections, because
// the projection decides whether the edges are then moved.
TEST_F(Ansicht, ASingleWaypointGivesABoxAroundIt) {
    wegpunkt(48.0, 11.0);
    const auto& g = geo::state();
    const geo::pos_rec p = pos(48.0, 11.0);
    // Mercator has parallel meridians: the box stays 400000 semicircles wide and high.
    app::state().zeich_einst.proj_wahl = 1;
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(g.box_min.lon, p.lon - 200000);
    EXPECT_EQ(g.box_max.lon, p.lon + 200000);
    EXPECT_EQ(g.box_min.lat, p.lat - 200000);
    EXPECT_EQ(g.box_max.lat, p.lat + 200000);
    EXPECT_EQ(g.box_mitte.lat, p.lat);
    EXPECT_EQ(g.box_mitte.lon, p.lon);
    EXPECT_EQ(g.proj_modus, 1);
    // The sinusoidal projection's meridians converge: the east edge leans outwards at the
    // bottom and the box grows to the east; the other edges stay.
    app::state().zeich_einst.proj_wahl = 2;
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(g.box_min.lon, p.lon - 200000);
    EXPECT_GT(g.box_max.lon, p.lon + 200000);
    // The bound is one percent of the box's width of 400000: the lean is allowed, a jump of the
    // edge is not.
    EXPECT_LT(g.box_max.lon, p.lon + 200000 + 4000);
    EXPECT_EQ(g.box_min.lat, p.lat - 200000);
    EXPECT_EQ(g.box_max.lat, p.lat + 200000);
    // The Lambert projection (the default) moves edges outwards only.
    app::state().zeich_einst.proj_wahl = 0;
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_LE(g.box_min.lon, p.lon - 200000);
    EXPECT_GE(g.box_max.lon, p.lon + 200000);
    EXPECT_LE(g.box_min.lat, p.lat - 200000);
    EXPECT_GE(g.box_max.lat, p.lat + 200000);
    EXPECT_EQ(g.proj_modus, 0);
}

TEST_F(Ansicht, BoxWithoutExtentGrows) {
    auto& g = geo::state();
    g.box_min = g.box_max = pos(48.0, 11.0);
    engine::box_mindestgroesse();
    // The point has no extent either way, so each edge moves out by 200000.
    EXPECT_EQ(g.box_max.lon - g.box_min.lon, 400000);
    EXPECT_EQ(g.box_max.lat - g.box_min.lat, 400000);
    // A box with width keeps it; the 32-bit range is not left.
    g.box_min = geo::pos_rec{INT32_MIN, INT32_MIN};
    g.box_max = geo::pos_rec{INT32_MIN, 0};
    engine::box_mindestgroesse();
    EXPECT_EQ(g.box_min.lat, INT32_MIN);
    // The latitude has no extent and sits at the lowest int32_t. The lower edge cannot go down by
    // 200000 and stays, while the upper one still moves, so the box ends up half the usual height.
    EXPECT_EQ(g.box_max.lat, INT32_MIN + 200000);
    // The longitudes run from INT32_MIN to 0, a width of 2^31. That is one more than int32_t
    // holds, so a plain 32-bit subtraction would overflow here.
    EXPECT_EQ(g.box_min.lon, INT32_MIN);
}

TEST_F(Ansicht, MarkedOnlyWithNoneMarkedClosesTheDrawing) {
    wegpunkt(48.0, 11.0);
    wegpunkt(48.2, 11.3);
    // gesamt_wm narrows the framing to the waypoints marked in the list; with no row marked there
    // is nothing to frame and the pass ends with a note.
    app::state().zeich_einst.zeich_st.gesamt_wm.value = 1;
    EXPECT_EQ(engine::sicht_bestimmen(d), engine::Schritt::abschluss);
    EXPECT_EQ(d.hinweis_text, app::res_txt(4950));
    EXPECT_EQ(app::state().zeich_einst.zeich_status, 0);
    // With one marked, only that one frames the view.
    app::state().zeich_einst.zeich_status = 2;
    // The mark lives in the list control, not in the waypoint. Its row is found by the key of the
    // waypoint's index, counted from 0, so key 1 is the point at 48.2, 11.3.
    model::state().Waypl2.set_selected(model::state().Waypl2.Find(model::row_key(1)), true);
    app::state().zeich_einst.proj_wahl = 2;
    EXPECT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    // Growing a single point by the same amount up and down keeps its latitude as the centre, so
    // the comparison can be exact.
    EXPECT_EQ(geo::state().box_mitte.lat, pos(48.2, 11.3).lat);
}

TEST_F(Ansicht, RoutesWithoutColourDoNotCount) {
    auto& st = app::state().zeich_einst.zeich_st;
    st.gesamt_w.value = 0;
    st.zeigen_r.value = 1;
    st.gesamt_r.value = 1;
    // Mercator leaves the edges on the outermost points, which allows exact comparisons below.
    app::state().zeich_einst.proj_wahl = 1;
    wegpunkt(48.0, 11.0);
    wegpunkt(48.2, 11.2);
    wegpunkt(50.0, 15.0);
    auto& m = model::state();
    model::route_rec r1;
    // Each key in the list ends with a dollar sign; W0 to W2 are the waypoints in the order they
    // were added.
    r1.keys = "W0$W1$";
    r1.color = 2;
    model::route_rec r2;
    r2.keys = "W2$W0$";
    r2.color = 0;
    m.route = {r1, r2};
    // route_max is the index of the last route, not the count: 1 for two routes.
    m.route_max = 1;
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    // Had the colourless second route counted, W2 would have pulled the edge up to 50 degrees.
    EXPECT_EQ(geo::state().box_max.lat, pos(48.2, 0).lat);
    EXPECT_EQ(geo::state().box_max.lon, pos(0, 11.2).lon);
    // Selected rows of the route list choose the routes.
    m.route[1].color = 3;
    st.zeigen_rm.value = 1;
    // One entry per route, in the order of m.route. The second route has a colour by now, so only
    // its unselected row keeps it out.
    st.routen_m_selected = {true, false};
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(geo::state().box_max.lat, pos(48.2, 0).lat);
    st.routen_m_selected = {true, true};
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(geo::state().box_max.lat, pos(50.0, 0).lat);
}

TEST_F(Ansicht, NothingChosenFramesTheFirstShownKind) {
    auto& st = app::state().zeich_einst.zeich_st;
    st.gesamt_w.value = 0;
    st.zeigen_t.value = 1;
    app::state().zeich_einst.proj_wahl = 2;
    // This waypoint is shown but must not count: if it did, the southern edge would drop to 10
    // degrees.
    wegpunkt(10.0, 10.0);
    trackpunkt(48.0, 11.0);
    trackpunkt(48.1, 11.1);
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    // The pass writes its choice back into the control, so the next call finds tracks already
    // chosen.
    EXPECT_EQ(st.gesamt_t.value, 1);
    EXPECT_EQ(geo::state().box_min.lat, pos(48.0, 0).lat);
    // Routes to be shown but none exist: the closing note says so.
    st.zeigen_r.value = 1;
    // The missing routes leave a note but do not stop the pass; the tracks still frame the view.
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(d.hinweis_text, app::res_txt(4930));
}

// A span of more than 90 degrees is cut to 90, and the answer picks the edge that stays. From -50
// to 50 degrees, Yes keeps the west edge and ends at 40, No keeps the east edge and begins at -40.
TEST_F(Ansicht, SpansOverNinetyDegreesAreAsked) {
    auto& st = app::state().zeich_einst.zeich_st;
    st.gesamt_w.value = 0;
    st.zeigen_t.value = 1;
    st.gesamt_t.value = 1;
    app::state().zeich_einst.proj_wahl = 1;
    trackpunkt(10.0, -50.0);
    trackpunkt(11.0, 50.0);
    // A quarter of the full circle of 2^32 semicircles, which is 90 degrees.
    const int32_t viertel = 1 << 30;
    // The answer has to be queued before the call, since the question is asked inside it.
    boxes->answer(platform::vbYes);
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(4960));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbCritical);
    EXPECT_EQ(geo::state().box_min.lon, pos(0, -50.0).lon);
    EXPECT_EQ(geo::state().box_max.lon, pos(0, -50.0).lon + viertel);
    boxes->answer(platform::vbNo);
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(geo::state().box_max.lon, pos(0, 50.0).lon);
    EXPECT_EQ(geo::state().box_min.lon, pos(0, 50.0).lon - viertel);
    // The latitude the same way, with question 4970.
    draw::state().trackp[0].lat = pos(-10, 0).lat;
    draw::state().trackp[1].lat = pos(85, 0).lat;
    // The longitudes now span only 10 degrees, so just the latitude, 95 degrees from -10 to 85,
    // raises a question. Yes puts the upper edge at 80.
    draw::state().trackp[1].lon = pos(0, -40).lon;
    boxes->answer(platform::vbYes);
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(4970));
    EXPECT_EQ(geo::state().box_min.lat, pos(-10.0, 0).lat);
    EXPECT_EQ(geo::state().box_max.lat, pos(-10.0, 0).lat + viertel);
}

TEST_F(Ansicht, FormatKindAndProjection) {
    auto& g = geo::state();
    g.grid_tab.resize(3);
    g.grid_tab[0].kind = "L  ";
    g.grid_tab[1].kind = "   ";
    g.grid_tab[2].kind = "dm ";
    // Formats 0 to 2 are their own kind, and 3 and 10 are grids, kind -1. From 11 on the kind
    // comes from grid_tab, row posform - 11: 11 reads "L" and gives 0, 12 reads blanks and gives
    // -1, 13 reads "dm" and gives 1.
    struct { int16_t posform; int16_t art; } faelle[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {10, -1}, {11, 0}, {12, -1}, {13, 1}};
    for (const auto& f : faelle) EXPECT_EQ(engine::format_art_von(f.posform), f.art) << f.posform;
    // A grid format draws in its grid, a degree format in the user's projection.
    wegpunkt(48.0, 11.0);
    app::state().zeich_einst.proj_wahl = 1;
    g.posform = 3;
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(d.format_art, -1);
    // The grid format overrides proj_wahl, which is still 1.
    EXPECT_EQ(g.proj_modus, 3);
    g.posform = 1;
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(g.proj_modus, 1);
}

TEST_F(Ansicht, AMapsProjectionWordOnlyWithADegreeFormat) {
    auto& g = geo::state();
    auto& st = app::state().zeich_einst.zeich_st;
    wegpunkt(48.0, 11.0);
    st.zeigen_k.value = 1;
    auto& k = draw::ansicht().karten[0];
    // The first word names the projection; the rest after the comma is handed on as proj_param.
    k.proj = "Mercator,45,50";
    k.image = "karte.png";
    k.pos00 = pos(47.9, 10.9);
    k.posWH = pos(48.1, 11.1);
    draw::state().zeichnung.karte_status = 3;
    // A marker value that shows whether the pass writes the parameter or leaves it alone.
    g.proj_param = "alt";
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(g.proj_modus, 1);
    EXPECT_EQ(g.proj_param, "45,50");
    g.posform = 3;
    g.proj_param = "alt";
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(g.proj_modus, 3);
    EXPECT_EQ(g.proj_param, "alt");
    // Without the picture file of the map the map is not shown.
    draw::state().zeichnung.karte_status = 0;
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    // The pass switches the control off itself and goes on with a note instead of ending.
    EXPECT_EQ(st.zeigen_k.value, 0);
    EXPECT_EQ(d.hinweis_text, app::res_txt(4910));
}

TEST_F(Ansicht, AViewTheProjectionCannotCarryEndsThePass) {
    // Mercator near the pole: the north-east corner has no place.
    wegpunkt(89.6, 11.0);
    wegpunkt(89.9, 11.5);
    app::state().zeich_einst.proj_wahl = 1;
    boxes->answer(platform::vbOK);
    EXPECT_EQ(engine::sicht_bestimmen(d), engine::Schritt::abschluss);
    ASSERT_EQ(boxes->asked.size(), 1u);
    // vbCritical without a button flag leaves a box with OK alone: this is a message, not a
    // question.
    EXPECT_EQ(boxes->asked[0].flags, platform::vbCritical);
}

TEST_F(Ansicht, OtherScaleModesKeepTheBox) {
    auto& st = app::state().zeich_einst.zeich_st;
    st.Massstab_akt = {false, false, true};
    box(47.0, 10.0, 47.5, 10.8);
    // Copies, not references: the pass works on the same global box, and a reference would compare
    // it with itself.
    const auto vorher_min = geo::state().box_min, vorher_max = geo::state().box_max;
    wegpunkt(48.0, 11.0);
    ASSERT_EQ(engine::sicht_bestimmen(d), engine::Schritt::weiter);
    EXPECT_EQ(geo::state().box_min.lat, vorher_min.lat);
    EXPECT_EQ(geo::state().box_max.lon, vorher_max.lon);
    // The waypoint at 48.0 lies outside the kept box and does not widen it, yet the centre is
    // still worked out: halfway from 47.0 to 47.5.
    EXPECT_EQ(geo::state().box_mitte.lat, pos(47.25, 0).lat);
}

// Fixture for the scale step, run without the view step before it. What that step would supply,
// the projection, the box and the view's size in metres, is therefore set by hand, here or in each
// test. The field is 280 x 186 mm with an inner area of 260 x 170 mm.
class Skala : public Ansicht {
protected:
    void SetUp() override {
        Ansicht::SetUp();
        app::state().zeich_einst.proj_wahl = 2;
        geo::state().proj_modus = 2;
        auto& a = draw::state().zeichnung;
        a.feld_breite = 280;
        a.feld_hoehe = 186;
        a.innen_breite = 260;
        a.innen_hoehe = 170;
    }
};

TEST_F(Skala, OverviewScaleAndCaption) {
    box(48.0, 11.0, 48.05, 11.1);
    draw::ansicht().sicht_breite_m = 10000;
    draw::ansicht().sicht_hoehe_m = 5000;
    ASSERT_EQ(engine::massstab_setzen(d), engine::Schritt::weiter);
    // 10000 m on 260 mm needs 1 : 38462, 5000 m on 170 mm only 1 : 29412. The larger number fits
    // both sides and is rounded to 38500.
    EXPECT_EQ(draw::state().zeichnung.massstab_uebersicht, 38500);
    EXPECT_EQ(draw::state().zeichnung.massstab, 38500);
    EXPECT_EQ(app::state().zeich_einst.zeich.Caption, app::scale_text(38500) + " - Pelmoro");
    EXPECT_EQ(print::state().zeichnung.massstab, 38500);
    // The sheet bars: 10 per whole print sheet (1 : 25 000 fits once).
    EXPECT_EQ(print::state().blatt_x.max, 10);
    EXPECT_EQ(print::state().blatt_y.max, 10);
    // An uncalibrated picture has its own caption.
    draw::state().zeichnung.karte_status = 2;
    ASSERT_EQ(engine::massstab_setzen(d), engine::Schritt::weiter);
    EXPECT_EQ(app::state().zeich_einst.zeich.Caption, app::res_txt(4980) + " - Pelmoro");
}

TEST_F(Skala, FixedScaleBelowOneHundred) {
    auto& st = app::state().zeich_einst.zeich_st;
    st.Massstab_akt = {false, true, false};
    st.Massstab_feld = "1:50";
    box(48.0, 11.0, 48.05, 11.1);
    draw::ansicht().sicht_breite_m = 10000;
    draw::ansicht().sicht_hoehe_m = 5000;
    // Set to something other than 0 so that a reset would be noticed.
    print::state().blatt_pos_x = 2;
    ASSERT_EQ(engine::massstab_setzen(d), engine::Schritt::weiter);
    // The typed 50 is raised to the smallest scale of 100 and written back to the field without
    // the "1:".
    EXPECT_EQ(st.Massstab_feld, "100");
    EXPECT_EQ(draw::state().zeichnung.massstab, 100);
    EXPECT_EQ(print::state().blatt_pos_x, 2); // the sheet position stays at a fixed scale
    // The overview is 385 times larger: the bars reach 3850.
    EXPECT_EQ(print::state().blatt_x.max, 3850);
}

TEST_F(Skala, TooSmallAViewAsksForTheOverview) {
    auto& st = app::state().zeich_einst.zeich_st;
    st.Massstab_akt = {false, false, true};
    box(48.0, 11.0, 48.0001, 11.0001);
    draw::ansicht().sicht_breite_m = 10; // 38 on the sheet: rounds to 0
    draw::ansicht().sicht_hoehe_m = 5;
    boxes->answer(platform::vbNo);
    EXPECT_EQ(engine::massstab_setzen(d), engine::Schritt::weiter);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5185));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbInformation);
    // After No the pass goes on with the lowest scale, 100, in place of the rounded 0.
    EXPECT_EQ(draw::state().zeichnung.massstab, 100);
    boxes->answer(platform::vbYes);
    // Yes switches the control to the overview and asks for a new start, since the box has to be
    // found again in that mode.
    EXPECT_EQ(engine::massstab_setzen(d), engine::Schritt::neustart);
    EXPECT_TRUE(st.Massstab_akt[0]);
    // Not while a map is calibrated.
    st.Massstab_akt = {false, false, true};
    app::state().zeich_einst.cal_modus = 1;
    EXPECT_EQ(engine::massstab_setzen(d), engine::Schritt::weiter);
    // Still two questions: the third call asked none.
    EXPECT_EQ(boxes->asked.size(), 2u);
}

TEST_F(Skala, TheOverviewIsCentred) {
    // A view that fills the width but only a third of the height moves up so that the empty
    // space is shared above and below.
    box(48.0, 11.0, 48.0, 11.0);
    auto& g = geo::state();
    geo::pos_rec ne;
    draw::xy_to_wgs(26000, 17000 / 3.0f, ne, -2); // 26 km by a third of 17 km
    g.box_max = ne;
    draw::ansicht().sicht_breite_m = 26000;
    draw::ansicht().sicht_hoehe_m = 17000 / 3.0f;
    ASSERT_EQ(engine::massstab_setzen(d), engine::Schritt::weiter);
    // The width needs 26000 m / 260 mm = 1 : 100 000, the height only a third of that. The view
    // then fills about 57 of the 170 mm, which leaves some 57 mm to share above and below.
    ASSERT_EQ(draw::state().zeichnung.massstab, 100000);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const geo::pos_rec sw = pos(48.0, 11.0);
    // The corners are projected from the copies sw and ne, because the step moves the box itself;
    // their place on the sheet shows the shift.
    draw::wgs_to_screen(sw, x0, y0, -1);
    draw::wgs_to_screen(ne, x1, y1, -1);
    const auto& a = draw::state().zeichnung;
    // Screen y grows downwards, so the north-east corner gives the gap at the top and the
    // south-west corner the one at the bottom, each measured from its margin.
    const float oben = y1 - a.rand_oben, unten = (a.feld_hoehe - a.rand_oben) - y0;
    EXPECT_NEAR(oben, unten, 1.5);
    EXPECT_NEAR(x0, a.rand_links, 0.5); // the width was full: no shift sideways
    // A view whose empty share is a tenth or less does not move.
    g.box_min = sw;
    geo::pos_rec fast;
    draw::xy_to_wgs(26000, 17000 * 0.95f, fast, -2);
    g.box_max = fast;
    // 16150 m takes 161.5 of the 170 mm, so 5 percent is empty; the width still sets the scale,
    // and the box must come through unchanged to the last semicircle.
    draw::ansicht().sicht_hoehe_m = 17000 * 0.95f;
    ASSERT_EQ(engine::massstab_setzen(d), engine::Schritt::weiter);
    EXPECT_EQ(g.box_min.lat, sw.lat);
    EXPECT_EQ(g.box_min.lon, sw.lon);
}

} // namespace
