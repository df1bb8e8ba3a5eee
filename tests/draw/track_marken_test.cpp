// The current-point marker, the diagram's position line, the triangle mark and the drawing
// of the marked range straight onto the window (checked on a recording surface).
#include <gtest/gtest.h>

#include <vector>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/current_point.h"
#include "draw/gummiband.h"
#include "draw/mark_bereich.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "platform/aufzeichnung.h"
#include "platform/events.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"

namespace {

// The tests call the marker, diagram line and range drawing functions and read back what they
// leave: the marker controls, the state of the marked range, the job flag and the line calls
// recorded by a surface that takes the window's place. The fixture resets the shared global states
// around each test, sets a field of 300 by 200 and routes drawing to that surface. Tests of the
// range first lay a row of points, then compare line counts, ends, colours and widths. A switch
// read through a callback lets a test hide the window midway.
bool sichtbar_wert = true;
bool sichtbar() { return sichtbar_wert; }

class Marken : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        draw::reset_state();
        draw::reset_mark_controls();
        draw::reset_mark_bereich();
        app::reset_jobs();
        testsupport::load_shipped_texts();
        sichtbar_wert = true;
        // The callback reads sichtbar_wert at each call, so a test hides the window by changing
        // the variable without registering anything again.
        draw::set_zeich_sichtbar(&sichtbar);
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.feld_breite = 300;
        zn.feld_hoehe = 200;
        print::state().zeich = &flaeche;
    }
    void TearDown() override {
        // The global print state points at a member of this fixture, so the pointer has to go
        // before the fixture is destroyed.
        print::state().zeich = nullptr;
        draw::set_zeich_sichtbar(nullptr);
        draw::mark_nachbarn() = draw::MarkNachbarn{};
        draw::reset_mark_controls();
        draw::reset_mark_bereich();
        draw::reset_state();
        app::reset_jobs();
        app::reset_state();
        app::res_txt_reset();
    }
    // n points on a row 10 units apart from (10, 100), colour number 2 (green).
    void reihe(int n) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            draw::trackp_rec& q = d.trackp[static_cast<size_t>(i)];
            // Each point gets a longitude of its own; a test that wants two points at the same
            // place has to copy it.
            q.lon = i * 1000;
            q.scr_x = 10.0f + 10.0f * i;
            q.scr_y = 100;
            q.colour = 2;
        }
        d.trackp[0].seg_start = -1;
        d.trackp[0].trk_start = 1;
        // trackp_max is the index of the last point, not the count: 12 points give 11.
        d.trackp_max = n - 1;
    }
    std::vector<platform::Aufruf> linien() { return flaeche.nur(platform::Aufruf::Art::linie); }

    platform::AufzeichnungsFlaeche flaeche{300, 200};
    platform::ScriptedTime zeit{100.0};
};

TEST_F(Marken, TheCrossIsTenPixelsEachWay) {
    draw::mark_zeigen(50, 60, 0, 0x0000FF, 0);
    const draw::MarkControls& m = draw::mark_controls();
    // The arms run from 9 left to 9 right of the centre, 50 - 9 = 41 to 50 + 9 = 59. The circle's
    // box uses the full 10: left 40, width 20.
    EXPECT_EQ(m.mark_l[0].x1, 41);
    EXPECT_EQ(m.mark_l[0].x2, 59);
    EXPECT_EQ(m.mark_l[1].y1, 51);
    EXPECT_EQ(m.mark_l[1].y2, 69);
    EXPECT_EQ(m.mark_l[2].x1, 41);
    EXPECT_EQ(m.mark_k[0].left, 40);
    EXPECT_EQ(m.mark_k[0].width, 20);
    for (const draw::MarkLinie& l : m.mark_l) EXPECT_TRUE(l.visible);
    EXPECT_EQ(m.mark_l[0].farbe, 0x0000FFu);
    EXPECT_EQ(m.mark_l[2].farbe, 0xFFFFFFu);
    EXPECT_EQ(m.mark_l[0].breite, 1);
    EXPECT_EQ(m.mark_l[2].breite, 3);
    EXPECT_FALSE(m.mark_k[0].visible);  // circles only while a map is calibrated
    EXPECT_FALSE(m.mark_q.visible);
    EXPECT_EQ(m.mark_q.left, -40);      // moved out of sight
    EXPECT_EQ(m.blink_phase, 1);
}

TEST_F(Marken, TheHalfWidthShrinksOnFinePrinters) {
    float dx = 0, dy = 0;
    draw::marker_masse(1, 1, dx, dy);
    EXPECT_EQ(dx, 10);
    // The size does not shrink in proportion to the factor: 8 gives 5, half of the 10 at factor 1.
    draw::marker_masse(8, 8, dx, dy);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, 5);
}

TEST_F(Marken, BordersHidingAndKeep) {
    const draw::MarkControls& m = draw::mark_controls();
    draw::state().zeichnung.diag_y_art = 1;
    // The point lies exactly on the field's width and height, which still counts as inside; only
    // 301 is out.
    draw::mark_zeigen(300, 200, -1, 0xFF, 0);
    EXPECT_TRUE(m.mark_l[0].visible);
    EXPECT_TRUE(m.mark_q.visible);
    draw::mark_d_zeigen(20, 0xFF, 0);
    EXPECT_TRUE(m.mark_d.visible);
    // Keep: only the diagram's line goes.
    draw::mark_zeigen(-1, 0, 0, std::nullopt, -1);
    // An x of -1 would otherwise lie outside the field. The last argument -1 is what leaves the
    // cross standing.
    EXPECT_TRUE(m.mark_l[0].visible);
    EXPECT_FALSE(m.mark_d.visible);
    // The diagram's line is shown again so that its hiding by the next call can be observed.
    draw::mark_d_zeigen(20, 0xFF, 0);
    // One pixel beyond the field: everything hidden.
    draw::mark_zeigen(301, 100, 0, 0xFF, 0);
    EXPECT_FALSE(m.mark_l[0].visible);
    EXPECT_FALSE(m.mark_q.visible);
    EXPECT_FALSE(m.mark_d.visible);
    // With the window hidden nothing changes.
    sichtbar_wert = false;
    // This position is well inside the field, so only the hidden window explains why the cross
    // stays away.
    draw::mark_zeigen(50, 50, 0, 0xFF, 0);
    EXPECT_FALSE(m.mark_l[0].visible);
}

TEST_F(Marken, CalibrationColoursFollowTheBlinkPhase) {
    app::state().zeich_einst.cal_modus = 1;
    draw::MarkControls& m = draw::mark_controls();
    // The call draws in the colour of the phase it finds and moves the phase on afterwards.
    // Starting at 2 therefore gives blue first and red, 0x0000FF, on the second call.
    m.blink_phase = 2;
    draw::mark_zeigen(50, 50);
    EXPECT_EQ(m.mark_l[0].farbe, 0xFF0000u);  // blue in phase 2
    EXPECT_TRUE(m.mark_k[0].visible);
    EXPECT_TRUE(m.mark_k[1].visible);
    draw::mark_zeigen(50, 50);  // phase 1 now
    EXPECT_EQ(m.mark_l[0].farbe, 0x0000FFu);
    app::state().zeich_einst.cal_modus = 0;
    draw::mark_zeigen(50, 50);
    EXPECT_EQ(m.mark_l[0].farbe, 0xFF0000u);
    EXPECT_FALSE(m.mark_k[0].visible);
}

TEST_F(Marken, TheDiagramLineOnlyWithADiagram) {
    const draw::MarkControls& m = draw::mark_controls();
    // After the reset no diagram is set, so even a valid x shows nothing.
    draw::mark_d_zeigen(20);
    EXPECT_FALSE(m.mark_d.visible);
    draw::state().zeichnung.diag_y_art = 2;
    draw::mark_d_zeigen(20);
    EXPECT_TRUE(m.mark_d.visible);
    EXPECT_EQ(m.mark_d.farbe, 0xFF0000u);
    // The line starts at the lower edge, y = 200, the field height from the fixture.
    EXPECT_EQ(m.mark_d.y1, 200);
    draw::mark_d_zeigen(30, std::nullopt, -1);
    // With -1 as last argument the line still moves to the new x; a negative x is what hides it.
    EXPECT_EQ(m.mark_d.x1, 30);
    EXPECT_TRUE(m.mark_d.visible);
    draw::mark_d_zeigen(-1);
    EXPECT_FALSE(m.mark_d.visible);
}

TEST_F(Marken, TheTriangleStandsOnItsBase) {
    draw::punkt_kreuz(50, 60, 0);
    const std::vector<platform::Aufruf> l = linien();
    ASSERT_EQ(l.size(), 3u);
    // y grows downwards: the base lies 2 below the centre at 62, the tip 2 above it at 58.
    EXPECT_EQ(l[0].y1, 62);
    EXPECT_EQ(l[0].y2, 62);
    EXPECT_EQ(l[1].x2, 50);
    EXPECT_EQ(l[1].y2, 58);
}

TEST_F(Marken, AHighlightDrawsTheSegmentsOfTheRangeOnce) {
    reihe(12);
    draw::mark_bereich(1, 5, 9);
    std::vector<platform::Aufruf> l = linien();
    // Points 5 to 9 are five points but four segments. Point i stands at x = 10 + 10 * i, so the
    // first starts at 60 and the last ends at 100.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].x1, 60);  // 5 -> 6
    EXPECT_EQ(l[3].x2, 100); // 8 -> 9
    EXPECT_EQ(l[0].draw_width, 3);
    EXPECT_EQ(l[0].farbe, 0x00FF00u);
    EXPECT_TRUE(draw::mark_bereich_stand().hervorgehoben);
    // The same range again, also as style -1: nothing.
    flaeche.aufrufe.clear();
    // A stop is set beforehand to show that a repeated range returns without touching the flag.
    app::jobs().job_abbruch = 1;
    draw::mark_bereich(1, 5, 9);
    draw::mark_bereich(-1, 5, 9);
    EXPECT_TRUE(flaeche.aufrufe.empty());
    EXPECT_EQ(app::jobs().job_abbruch, 1);
    // -1, -1: the old range white at 3 w, then normal at w with the legs into it and out of
    // it whose ends the white reached over; nothing new.
    app::jobs().job_abbruch = 0;
    draw::mark_bereich(1, -1, -1);
    l = linien();
    // Four white lines cover 5 to 9, then six normal ones run from 4 to 10: the four segments
    // again plus one leg on either side.
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[0].farbe, 0xFFFFFFu);
    EXPECT_EQ(l[0].draw_width, 3);
    EXPECT_EQ(l[4].x1, 50);  // 4 -> 5
    EXPECT_EQ(l[5].x1, 60);  // 5 -> 6
    EXPECT_EQ(l[9].x2, 110); // 9 -> 10
    for (size_t k = 4; k < l.size(); ++k) {
        EXPECT_EQ(l[k].farbe, 0x00FF00u) << k;
        EXPECT_EQ(l[k].draw_width, 1) << k;
    }
    EXPECT_FALSE(draw::mark_bereich_stand().hervorgehoben);
}

TEST_F(Marken, StylesTwoAndThreeAndTheTransparentHighlight) {
    reihe(6);
    draw::mark_bereich(2, 1, 4);
    std::vector<platform::Aufruf> l = linien();
    ASSERT_EQ(l.size(), 3u);
    // Style 2 draws the range in white, here the three segments from point 1 to point 4.
    for (const platform::Aufruf& a : l) EXPECT_EQ(a.farbe, 0xFFFFFFu);
    flaeche.aufrufe.clear();
    draw::mark_bereich(3, 1, 40);
    l = linien();
    ASSERT_EQ(l.size(), 4u);  // cut at the last point
    EXPECT_EQ(draw::mark_bereich_stand().gezeichnet_bis, 5);
    flaeche.aufrufe.clear();
    app::state().zeich_einst.font_size[19] = 1;
    draw::mark_bereich(1, 2, 3);
    l = linien();
    // Points 2 to 3 make one segment. A count of one also shows that the ranges drawn before with
    // styles 2 and 3 are not redrawn first.
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].draw_mode, platform::mode_mask_pen);
}

TEST_F(Marken, SegmentStartsBreakTheHighlight) {
    reihe(8);
    // Point 3 starts a segment and repeats the place of point 2: 2->3 and 3->4 are not
    // drawn. Point 6 starts one at a place of its own: only 5->6 is left out.
    draw::DrawState& d = draw::state();
    d.trackp[3].seg_start = -1;
    d.trackp[3].lon = d.trackp[2].lon;
    d.trackp[3].scr_x = d.trackp[2].scr_x;
    d.trackp[6].seg_start = -1;
    draw::mark_bereich(1, 1, 7);
    std::vector<float> von;
    for (const platform::Aufruf& a : linien()) von.push_back(a.x1);
    // The starts belong to 1->2, 4->5 and 6->7. Point 3 shares x = 30 with point 2, so a 30 in the
    // list would mean one of its legs was drawn.
    EXPECT_EQ(von, (std::vector<float>{20, 50, 70}));
}

TEST_F(Marken, HiddenWindowOrEmptyTrackDrawNothing) {
    reihe(5);
    sichtbar_wert = false;
    draw::mark_bereich(1, 1, 3);
    EXPECT_TRUE(flaeche.aufrufe.empty());
    // The request is remembered although nothing could be drawn.
    EXPECT_EQ(draw::mark_bereich_stand().gefragt_von, 1);
    sichtbar_wert = true;
    draw::reset_state();
    // The reset emptied the track, so the range 0 to 5 must not reach for points that are not
    // there.
    draw::mark_bereich(3, 0, 5);
    EXPECT_TRUE(linien().empty());
}

TEST_F(Marken, TheMarkerIsHiddenWhenTheCurrentPointEndsTheRange) {
    reihe(8);
    draw::state().akt_trackp = 5;
    draw::mark_zeigen(20, 20, 0, 0xFF, 0);
    // Both ranges end at the current point 5, but style -1 leaves the marker alone and style 1
    // hides it. The start changes from 2 to 3 so that the second call is not taken for a repeat.
    draw::mark_bereich(-1, 2, 5);
    EXPECT_TRUE(draw::mark_controls().mark_l[0].visible);
    draw::mark_bereich(1, 3, 5);
    EXPECT_FALSE(draw::mark_controls().mark_l[0].visible);
}

TEST_F(Marken, AStopPressedDuringASendSurvivesTheRangeDrawing) {
    reihe(8);
    // A send job runs; the user presses stop while the range is drawn.
    zeit.immer = [] { app::jobs().job_abbruch = 1; };
    // The hook sets the stop while the drawing runs. The range is broken off and so does not count
    // as highlighted, yet the flag stays set for the send job.
    draw::mark_bereich(1, 1, 6);
    EXPECT_EQ(app::jobs().job_abbruch, 1);
    EXPECT_EQ(app::job_windows().anz_text(), app::res_txt(2656));
    EXPECT_FALSE(draw::mark_bereich_stand().hervorgehoben);
    // A stop pressed before the call is kept too.
    zeit.immer = nullptr;
    app::jobs().job_abbruch = 1;
    draw::mark_bereich(1, 2, 6);
    EXPECT_EQ(app::jobs().job_abbruch, 1);
    // A stop that was already set does not break off the drawing: the highlight is completed.
    EXPECT_TRUE(draw::mark_bereich_stand().hervorgehoben);
    // A redraw request of a running pass (-2) is kept as well.
    app::jobs().job_abbruch = -2;
    draw::mark_bereich(3, 0, 7);
    EXPECT_EQ(app::jobs().job_abbruch, -2);
    // The job of its own clears its flag.
    zeit.immer = [] { app::jobs().job_abbruch = 1; };
    // Unlike mark_bereich, this call owns the flag and leaves it at 0 even after a stop during its
    // run.
    draw::mark_bereich_job(1, 1, 3);
    EXPECT_EQ(app::jobs().job_abbruch, 0);
}

TEST_F(Marken, LineClipMovesTheEndsOntoTheLines) {
    float p1 = 1, q1 = 1, p2 = 3, q2 = 3;
    // Both ends lie inside 0 to 10 on the line y = x. They are moved outwards along it, the first
    // to x = 10 and the second to x = 0.
    draw::linie_clip_x(p1, q1, p2, q2, 10);
    EXPECT_EQ(p1, 10);
    EXPECT_EQ(q1, 10);
    EXPECT_EQ(p2, 0);
    EXPECT_EQ(q2, 0);
    float a = 2, b = 1, c = 2, d = 5;
    // A vertical line has no slope to follow, so its y values stay as they are.
    draw::linie_clip_x(a, b, c, d, 10);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(d, 5);
    float e = 1, f = 1, g = 10, h = 4;
    draw::linie_clip_x(e, f, g, h, 10);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(g, 10);
}

} // namespace
