// The route pass on a window picture and a printout: legs, the start triangle, the circles
// within and the box at the end, the leg texts and running sums handed to the deferred
// labels, missing route points, the route list's choice, the hit map and the route points
// for the waypoint pass; and the quick redraw of single routes between passes. Screen places
// are put into the waypoints' caches, so every pixel is computed from millimetres.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/beschriftung.h"
#include "draw/beschriftung_suche.h"
#include "draw/projektion_fixture.h"
#include "draw/mark_bereich.h"
#include "draw/routen_zeichnen.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/aufzeichnungs_drucker.h"
#include "engine/bild_pruefung.h"
#include "engine/durchgang.h"
#include "engine/zeichnen.h"
#include "geo/geodesy.h"
#include "geo/pos_text.h"
#include "model/route_befehle.h"
#include "model/route_insert.h"
#include "model/waypoints.h"
#include "platform/bild_flaeche.h"
#include "platform/events.h"
#include "platform/locale.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "bench/annotationen_szene.h"
#include "support/language_texts.h"

#include <random>

namespace {

using platform::Aufruf;

constexpr uint32_t rot = 0x0000FF, gruen = 0x00FF00, weiss = 0xFFFFFF;

using enginetest::nahe;
using enginetest::px;

// Semicircles of longitude for 3 distance units along the equator, by the program's own
// distance, so that a leg measures 3.00 units.
int32_t drei_einheiten() {
    float d = 0;
    int16_t b = 0;
    geo::dist_int(geo::pos_rec{0, 1000000}, geo::pos_rec{0, 0}, d, b);
    return static_cast<int32_t>(std::lround(3.0 * 1000000 / d));
}

class Routen : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        draw::reset_state();
        draw::reset_ansicht();
        model::reset_state();
        print::reset_state();
        engine::reset_state();
        testsupport::load_shipped_texts();
        platform::locale().decimal = '.';
        app::DrawSettings& z = app::state().zeich_einst;
        z.zeich_status = 2;
        z.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        z.zeich_st.zeigen_r.value = 1;
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.feld_breite = 200;
        zn.feld_hoehe = 100;
        zn.pixel_treffer.dimensionieren(200, 100);
        bild.set_scale(0, 0, 200, 100);
        print::state().zeich = &bild;
        auto d = std::make_unique<enginetest::AufzeichnungsDrucker>();
        drucker = d.get();
        print::drucker_setzen(std::move(d), 0);
        l3 = drei_einheiten();
    }
    void TearDown() override {
        print::reset_state();
        draw::reset_state();
        draw::reset_ansicht();
        model::reset_state();
        engine::reset_state();
        app::reset_jobs();
        app::reset_state();
        app::res_txt_reset();
    }
    // A waypoint at a place of the sheet (mm) and a position on the equator.
    int32_t wegpunkt(const std::string& name, float x, float y, int32_t lon) {
        model::ModelState& m = model::state();
        model::wayp_rec w;
        w.name = name;
        w.lon = lon;
        w.scr_x = x;
        w.scr_y = y;
        m.wayp.push_back(w);
        return ++m.wayp_max;
    }
    void route(const std::string& keys, int16_t farbe = 4, const std::string& speeds = "",
               const std::string& korr = "", const std::string& instr = "", const std::string& name = "Trip") {
        model::ModelState& m = model::state();
        model::route_rec r;
        r.keys = keys;
        r.color = farbe;
        r.speeds = speeds;
        r.korr = korr;
        r.instr = instr;
        r.name = name + std::string(16 - name.size(), ' ');
        m.route.push_back(r);
        m.route_max = static_cast<int32_t>(m.route.size()) - 1;
    }
    // A, B, C along a line, 3 units apart, and a waypoint D off the routes.
    void abc() {
        wegpunkt("A", 20, 50, 0);
        wegpunkt("B", 100, 50, l3);
        wegpunkt("C", 180, 50, 2 * l3);
        wegpunkt("D", 100, 80, 0);
    }
    engine::Schritt zeichnen(int16_t ziel = 0) {
        d.ziel = ziel;
        // The lists as the pass found them: a yield on a slow machine sees them unchanged.
        d.listen_merken();
        return engine::routen_zeichnen(d);
    }
    static app::ZeichStControls& st() { return app::state().zeich_einst.zeich_st; }
    static const std::vector<draw::BeschriftungEintrag>& labels() { return draw::state().zeichnung.beschriftungen; }
    static int16_t ds(int i) { return model::state().wayp[static_cast<size_t>(i)].draw_state; }

    platform::BildFlaeche bild{800, 400};
    enginetest::AufzeichnungsDrucker* drucker = nullptr;
    engine::Durchgang d;
    int32_t l3 = 0;
};

TEST_F(Routen, LegsAndMarksOfAThreePointRoute) {
    abc();
    model::state().wayp[3].draw_state = 2; // left over from an earlier pass
    route("A$B$C$");
    st().zeigen_rn.value = 1;
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    const QImage& b = bild.bild();
    b.save("routen_abc.png");

    EXPECT_EQ(px(b, 60, 50), rot);  // leg A-B in the route's colour (4: red)
    EXPECT_EQ(px(b, 140, 50), rot); // leg B-C
    // The triangle at A: base 2 pixels below the point, apex 2 pixels above (4 pixels per
    // millimetre here).
    EXPECT_TRUE(nahe(b, 20, 50.5f, rot));
    EXPECT_TRUE(nahe(b, 19.5f, 50.5f, rot));
    EXPECT_TRUE(nahe(b, 20, 49.5f, rot));
    EXPECT_EQ(px(b, 20, 48), weiss);
    // The circle at B, radius 4 / 5 mm, drawn again over the leg B-C.
    EXPECT_TRUE(nahe(b, 100, 49.2f, rot));
    EXPECT_TRUE(nahe(b, 100, 50.8f, rot));
    // The box at C from 178 to 182.
    EXPECT_TRUE(nahe(b, 180, 48, rot));
    EXPECT_TRUE(nahe(b, 182, 50, rot));
    EXPECT_TRUE(nahe(b, 180, 52, rot));
    EXPECT_EQ(px(b, 180, 53), weiss);
    // The name a quarter of the way from A to B; no leg texts were asked for.
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0].text1, "Trip");
    EXPECT_FLOAT_EQ(labels()[0].x, 40);
    EXPECT_FLOAT_EQ(labels()[0].y, 50);
    EXPECT_EQ(labels()[0].farbe, static_cast<int32_t>(rot));
    // Route points in the hit map and for the waypoint pass.
    const draw::TrefferKarte& t = draw::state().zeichnung.pixel_treffer;
    EXPECT_EQ(t.at(20, 50, 0), 1000);
    EXPECT_EQ(t.at(100, 50, 0), 1000);
    EXPECT_EQ(t.at(180, 50, 0), 1000);
    EXPECT_EQ(t.at(60, 50, 0), 0);
    EXPECT_EQ(d.inhalt_flags & 2, 2);
    EXPECT_EQ(ds(0), 1);
    EXPECT_EQ(ds(1), 1);
    EXPECT_EQ(ds(2), 1);
    EXPECT_EQ(ds(3), 0);
    EXPECT_EQ(bild.draw_width, 1);
}

TEST_F(Routen, LegTimesSpeedsDistancesBearingsAndSums) {
    abc();
    route("A$B$C$", 2, "$6$6$", "$$10$", "$left$right$");
    st().zeigen_rd.value = 1;
    st().zeigen_rz.value = 1;
    st().zeigen_rsum.value = 1;
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    // Times from the leg speeds, the running time at each point.
    ASSERT_EQ(labels().size(), 4u);
    EXPECT_EQ(labels()[0].text1, "0:30");
    EXPECT_EQ(labels()[0].text2, "6.0 km/h");
    EXPECT_FLOAT_EQ(labels()[0].x, 60);
    EXPECT_EQ(labels()[0].farbe, static_cast<int32_t>(gruen));
    EXPECT_EQ(labels()[1].text1, "0:30");
    EXPECT_FLOAT_EQ(labels()[1].x, 100);
    EXPECT_EQ(labels()[3].text1, "1:00");
    EXPECT_FLOAT_EQ(labels()[3].x, 180);
    EXPECT_EQ(d.hinweis_text, "");

    // Distances and bearings (plus the leg's correction) and the instruction last.
    draw::state().zeichnung.beschriftungen.clear();
    st().zeigen_rs.value = 1;
    st().zeigen_rt.value = 1;
    zeichnen();
    ASSERT_EQ(labels().size(), 4u);
    EXPECT_EQ(labels()[0].text1, "0:30 3.00km 090\xB0");
    EXPECT_EQ(labels()[0].text2, "6.0 km/h\tleft");
    EXPECT_EQ(labels()[1].text1, "0:30 3.00km");
    EXPECT_EQ(labels()[2].text1, "0:30 3.00km 100\xB0");
    EXPECT_EQ(labels()[2].text2, "6.0 km/h\tright");
    EXPECT_EQ(labels()[3].text1, "1:00 6.00km");

    // A pace unit writes minutes per unit distance.
    draw::state().zeichnung.beschriftungen.clear();
    app::AppState& a = app::state();
    a.einheit_speed = 3;
    a.einheit_speed_text = "min/km";
    st().zeigen_rs.value = 0;
    st().zeigen_rt.value = 0;
    zeichnen();
    EXPECT_EQ(labels()[0].text2, "10:00 min/km");
}

TEST_F(Routen, LegsWithoutSpeedTurnTheTimeSumsOff) {
    abc();
    route("A$B$C$", 4, "$$6$");
    st().zeigen_rd.value = 1;
    st().zeigen_rz.value = 1;
    st().zeigen_rsum.value = 1;
    zeichnen();
    // A-B has no speed: no texts; B-C has one, but the sums stay off for the route.
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_EQ(labels()[0].text1, "0:30");
    EXPECT_FLOAT_EQ(labels()[0].x, 140);
    EXPECT_EQ(d.hinweis_text, "");
    // No leg of any route with a speed: the closing note says why no times are shown.
    draw::state().zeichnung.beschriftungen.clear();
    model::state().route[0].speeds = "$0$x$";
    zeichnen();
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(d.hinweis_text, app::res_txt(5090));
}

TEST_F(Routen, MissingRoutePointsAreSkippedButCounted) {
    abc();
    // B is missing: A joined to C; C is still the last of three keys and gets the box.
    route("A$X$C$");
    zeichnen();
    QImage b = bild.bild();
    EXPECT_EQ(px(b, 100, 50), rot);
    EXPECT_TRUE(nahe(b, 182, 50, rot));
    EXPECT_EQ(ds(1), 0);

    // A missing last key leaves a circle at the last point found, not the box.
    bild.cls();
    model::state().route[0].keys = "A$B$X$";
    zeichnen();
    b = bild.bild();
    EXPECT_TRUE(nahe(b, 100, 49.2f, rot));
    EXPECT_EQ(px(b, 102, 50), weiss);

    // A missing first key: the first point found is joined to nothing, not to the corner
    // or to the last point of the route before.
    bild.cls();
    model::state().route[0].keys = "C$";
    route("X$A$B$", 2);
    zeichnen();
    b = bild.bild();
    b.save("routen_fehlend.png");
    EXPECT_EQ(px(b, 10, 25), weiss);  // towards the corner
    EXPECT_EQ(px(b, 140, 50), weiss); // from C of the route before
    EXPECT_EQ(px(b, 60, 50), gruen);  // A-B
    EXPECT_TRUE(nahe(b, 20, 49.2f, gruen)) << "A counts as the second key: a circle";
}

// The pass lets events run within a route; there the user can delete the route being drawn
// (the routes window stays usable while the return from the live web page draws without the
// operations window). The pass then never reads the removed route: a changed count restarts
// it, and a delete followed by an add, which keeps the count, leaves it drawing the copy it
// took, with that route's name.
TEST_F(Routen, ARouteDeletedWhileEventsRunIsNotReadAgain) {
    const struct {
        const char* fall;
        bool neue_route;
        engine::Schritt ende;
        int16_t abbruch;
        std::vector<std::string> namen;
    } faelle[] = {
        {"deleted", false, engine::Schritt::abschluss, -2, {"Trip"}},
        {"deleted and another added", true, engine::Schritt::weiter, 0, {"Trip", "Second route 16"}},
    };
    abc();
    st().zeigen_rn.value = 1;
    for (const auto& f : faelle) {
        model::state().route.clear();
        route("A$B$C$");
        route("A$B$C$", 2, "", "", "", "Second route 16");
        draw::state().zeichnung.beschriftungen.clear();
        app::jobs().job_abbruch = 0;
        d.listen_merken();
        // Every step of the pass yields; the fourth yield comes after the first point of the
        // second route.
        double uhr = 1000;
        int ereignisse = 0;
        const platform::ZeitHooks alt = platform::set_zeit_hooks(
            {[&uhr] { return uhr += 2; },
             [&] {
                 if (++ereignisse != 4) return;
                 model::routen_loeschen({false, true});
                 if (f.neue_route) route("C$A$", 3, "", "", "", "Added later");
             },
             [](int) {}});
        const engine::Schritt s = zeichnen();
        platform::set_zeit_hooks(alt);
        EXPECT_EQ(s, f.ende) << f.fall;
        EXPECT_EQ(app::jobs().job_abbruch, f.abbruch) << f.fall;
        std::vector<std::string> namen;
        for (const draw::BeschriftungEintrag& l : labels()) namen.push_back(l.text1);
        EXPECT_EQ(namen, f.namen) << f.fall;
    }
}

TEST_F(Routen, OnlyTheChosenRoutes) {
    abc();
    wegpunkt("E", 100, 20, 0);
    route("A$D$", 4);
    route("B$E$", 2);
    route("C$D$", 3);
    st().zeigen_rm.value = 1;
    st().routen_m_selected = {true, false}; // route 2 has no row: drawn all the same
    zeichnen();
    const QImage& b = bild.bild();
    EXPECT_TRUE(nahe(b, 60, 65, rot));
    EXPECT_EQ(px(b, 100, 35), weiss);
    EXPECT_TRUE(nahe(b, 140, 65, 0xFF0000));
    EXPECT_EQ(ds(1), 0);
    EXPECT_EQ(ds(4), 0);
    EXPECT_EQ(ds(3), 1);
}

TEST_F(Routen, PrintedInColourAndOverAWhiteUnderlay) {
    abc();
    route("A$B$C$");
    app::state().druck_sw = true;
    st().zeigen_k.value = 1;
    st().zeigen_k_w.value = 1;
    ASSERT_EQ(zeichnen(1), engine::Schritt::weiter);
    const std::vector<Aufruf> linien = drucker->nur(Aufruf::Art::linie);
    ASSERT_FALSE(linien.empty());
    // Each leg twice: white and 5 × 2 wide, then in the route's colour 2 wide.
    int weisse = 0, farbige = 0;
    for (const Aufruf& a : linien) {
        if (a.farbe == weiss && a.draw_width == 10) ++weisse;
        if (a.farbe == rot && a.draw_width == 2 && a.y1 == 50 && a.y2 == 50) ++farbige;
    }
    EXPECT_EQ(weisse, 2);
    EXPECT_GE(farbige, 2);
    // The circle at B with radius 4 / 10, the box at C from 179 to 181 on paper.
    const std::vector<Aufruf> kreise = drucker->nur(Aufruf::Art::kreis);
    ASSERT_FALSE(kreise.empty());
    EXPECT_FLOAT_EQ(kreise[0].x1, 100);
    EXPECT_FLOAT_EQ(kreise[0].x2, 0.4f);
    const std::vector<Aufruf> boxen = drucker->nur(Aufruf::Art::box);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_FLOAT_EQ(boxen[0].x1, 179);
    EXPECT_FLOAT_EQ(boxen[0].x2, 181);
    EXPECT_EQ(boxen[0].farbe, rot);
    // The window shows the underlay 3 × 2 pixels wide: white beside the red leg.
    EXPECT_EQ(px(bild.bild(), 60, 50), rot);
    EXPECT_EQ(drucker->draw_width, 1);
}

// The quick redraw between passes.
TEST_F(Routen, QuickRedrawWipesAndRestoresRoutesThroughAWaypoint) {
    abc();
    const int32_t w5 = wegpunkt("W5", 100, 10, 0);
    wegpunkt("W55", 20, 90, 0);
    route("A$W5$", 4);
    route("C$W55$", 2);
    route("W5$C$", 3);
    draw::routen_zeichnen(1, w5);
    QImage b = bild.bild();
    b.save("routen_schnell.png");
    EXPECT_TRUE(nahe(b, 60, 30, rot));
    EXPECT_TRUE(nahe(b, 140, 30, 0xFF0000));
    EXPECT_EQ(px(b, 100, 70), weiss) << "a key that merely begins with W5 does not count";
    // Wiped in white, then drawn again.
    draw::routen_zeichnen(0, w5);
    b = bild.bild();
    EXPECT_EQ(px(b, 60, 30), weiss);
    EXPECT_EQ(px(b, 140, 30), weiss);
    draw::routen_zeichnen(1, w5);
    EXPECT_TRUE(nahe(bild.bild(), 60, 30, rot));
    EXPECT_EQ(bild.draw_width, 1);
    EXPECT_EQ(bild.fore_color(), 0);

    // The routes window reaches the current route through the model.
    bild.cls();
    model::state().route_akt = 1;
    model::routen_zeichnen(1);
    b = bild.bild();
    EXPECT_TRUE(nahe(b, 100, 70, gruen));
    EXPECT_EQ(px(b, 60, 30), weiss);
}

TEST_F(Routen, QuickRedrawDrawsNothingWhenItMustNot) {
    abc();
    route("A$B$", 4);
    route("A$X$C$", 2);
    model::state().route_akt = 0;
    // Routes hidden, or no drawing on the window.
    st().zeigen_r.value = 0;
    draw::routen_zeichnen(1, -1);
    EXPECT_EQ(px(bild.bild(), 60, 50), weiss);
    st().zeigen_r.value = 2;
    app::state().zeich_einst.zeich_status = 0;
    draw::routen_zeichnen(1, -1);
    EXPECT_EQ(px(bild.bild(), 60, 50), weiss);
    app::state().zeich_einst.zeich_status = 2;
    // Only the chosen routes: a current route beyond the rows of the list is not drawn.
    st().zeigen_rm.value = 1;
    st().routen_m_selected = {true};
    model::state().route_akt = 1;
    draw::routen_zeichnen(1, -1);
    EXPECT_EQ(px(bild.bild(), 100, 50), weiss);
    // A missing point: one leg from A to C.
    st().zeigen_rm.value = 0;
    draw::routen_zeichnen(1, -1);
    EXPECT_EQ(px(bild.bild(), 100, 50), gruen);
}

TEST(RoutenFiguren, StretchingASegmentAcrossABand) {
    float a1 = 1, b1 = 1, a2 = 3, b2 = 3;
    draw::linie_clip_x(a1, b1, a2, b2, 10);
    EXPECT_FLOAT_EQ(a1, 10);
    EXPECT_FLOAT_EQ(b1, 10);
    EXPECT_FLOAT_EQ(a2, 0);
    EXPECT_FLOAT_EQ(b2, 0);
    // Parallel to the lines, or ending on the first one: unchanged.
    float p[4] = {2, 1, 2, 5};
    draw::linie_clip_x(p[0], p[1], p[2], p[3], 10);
    EXPECT_EQ((std::vector<float>(p, p + 4)), (std::vector<float>{2, 1, 2, 5}));
    float q[4] = {3, 1, 10, 5};
    draw::linie_clip_x(q[0], q[1], q[2], q[3], 10);
    EXPECT_EQ((std::vector<float>(q, q + 4)), (std::vector<float>{3, 1, 10, 5}));
}

// ---- the leg texts of the label benchmark's scene ----

// The candidate test and the search for a label's place, written out cell by cell as plainly
// as they are described, to hold the placement search to.
namespace schlicht {

int32_t zelle(float v) { return static_cast<int32_t>(std::lrint(v)); }

bool frei(draw::TrefferKarte& k, float x, float y, float dx, float dy, float w, float h, bool rechts, int16_t d) {
    const float W = static_cast<float>(k.ub_x() - 2), H = static_cast<float>(k.ub_y() - 2);
    const float X0 = x + dx - 1, X1 = x + dx + w + 1, Y0 = y + dy - 1, Y1 = y + dy + h + 1;
    if (X0 < 0 || X1 > W || Y0 < 0 || Y1 > H) return false;
    int64_t summe = 0;
    for (float px = X0; px <= X1; px += 1)
        for (float py = Y0; py <= Y1; py += 1) {
            if (px == x || py == y) continue;
            summe += k.at(zelle(px), zelle(py), 0);
            if (summe > 0) return false;
        }
    if (d < 1) return true;
    const float cx = x + dx + (rechts ? w : 0), cy = y + dy + (dy < 0 ? h : 0);
    auto sign = [](float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; };
    const float sx = sign(cx - x), sy = sign(cy - y);
    auto aussen = [&](float px, float py) { return px < 0 || px > W || py < 0 || py > H; };
    auto noch = [](float v, float s, float ende) { return s > 0 ? v <= ende : v >= ende; };
    summe = 0;
    if (std::fabs(cx - x) > 0.5f && std::fabs(cy - y) > 0.5f) {
        float py = y + sy;
        for (float px = x + sx; noch(px, sx, cx); px += sx, py += sy) {
            if (aussen(px, py)) return false;
            const int32_t i = zelle(px), j = zelle(py);
            summe += k.at(i, j, 0) + k.at(i + 1, j, 0) + k.at(i - 1, j, 0) + k.at(i, j + 1, 0) + k.at(i, j - 1, 0);
            if (summe > d) return false;
        }
    } else if (std::fabs(cx - x) > 0.5f) {
        for (float px = x + sx; noch(px, sx, cx); px += sx) {
            if (aussen(px, y)) return false;
            const int32_t i = zelle(px), j = zelle(y);
            summe += k.at(i, j, 0) + k.at(i, j + 1, 0) + k.at(i, j - 1, 0);
            if (summe > d) return false;
        }
    } else if (sy != 0) {
        for (float py = y + sy; noch(py, sy, cy); py += sy) {
            if (aussen(x, py)) return false;
            const int32_t i = zelle(x), j = zelle(py);
            summe += k.at(i, j, 0) + k.at(i + 1, j, 0) + k.at(i - 1, j, 0);
            if (summe > d) return false;
        }
    }
    return true;
}

// Mode 1: from distance 0 up to 0.9 of the field's height; (dx, dy) of the place, or false.
bool platz(draw::TrefferKarte& k, float x, float y, float w, float h, float feld_hoehe, float& dx, float& dy) {
    for (int16_t d = 0; d <= 0.9f * feld_hoehe; d = draw::naechste_distanz(d)) {
        const float a = d + 1.0f, l = -1 - w - d, o = -h - d - 1;
        const float kandidaten[12][2] = {{a, 0}, {a, -h}, {l, 0}, {l, -h}, {0, a}, {-w, a},
                                         {0, o}, {-w, o}, {a, a}, {a, o},  {l, a}, {l, o}};
        const bool rechts[12] = {false, false, true, true, false, true, false, true, false, false, true, true};
        for (int n = 0; n < 12; ++n)
            if (frei(k, x, y, kandidaten[n][0], kandidaten[n][1], w, h, rechts[n], d)) {
                dx = kandidaten[n][0];
                dy = kandidaten[n][1];
                return true;
            }
    }
    return false;
}

} // namespace schlicht

// Each entry of the flushed list goes through the placement; beside it, the plain search
// places the same label on a map of its own. (The flush's hook takes no state of its own.)
struct LabelVergleich {
    draw::TrefferKarte schlicht_karte;
    int eintraege = 0, platziert = 0;
};
LabelVergleich* vergleich = nullptr;

void label_vergleichen(const draw::BeschriftungEintrag& e, int16_t ziel) {
    platform::Zeichenflaeche& f = *print::state().zeich;
    f.set_fore_color(e.farbe);
    f.set_font_bold(e.farbe == 0xFF00);
    // The label's measures, as the placement takes them: the first text in the current font,
    // the lines of the second in the label font.
    const std::string t1 = platform::Trim(e.text1), t2 = platform::Trim(e.text2);
    const float h1 = f.text_height(t1);
    float w = f.text_width(t1), h = t1.empty() ? 0 : h1;
    if (!t2.empty()) {
        const float groesse = f.font_size();
        f.set_font_name(draw::state().zeichnung.zeich_font);
        f.set_font_size(app::state().zeich_einst.font_size[4]);
        const size_t tab = t2.find('\t');
        for (const std::string& z : tab == std::string::npos ? std::vector<std::string>{t2}
                                                              : std::vector<std::string>{t2.substr(0, tab), t2.substr(tab + 1)}) {
            w = std::max(w, f.text_width(z));
            h += f.text_height(z);
        }
        f.set_font_size(groesse);
        f.set_font_name(draw::state().zeichnung.zeich_font);
    }
    float dx = 0, dy = 0;
    if (!(t1 + t2).empty() &&
        schlicht::platz(vergleich->schlicht_karte, e.x, e.y, w, h, draw::state().zeichnung.feld_hoehe, dx, dy)) {
        draw::label_markieren(vergleich->schlicht_karte, e.x + dx, e.y + dy, w, h, -1);
        ++vergleich->platziert;
    }
    ++vergleich->eintraege;
    draw::beschriftung_setzen(e.text1, e.text2, e.x, e.y, 1, -1, ziel);
}

// The scene of bench/annotationen_bench.cpp: 50 routes of 20 legs in a 1920 x 1080 window
// picture at 1 : 500 000, every leg text and sum on, the same random places.
class LabelSzene : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        app::reset_jobs();
        engine::reset_state();
        testsupport::load_shipped_texts();
        geo::GeoState& g = geo::state();
        g.proj_modus = 1;
        g.box_min = {bench::semikreise(47.5), bench::semikreise(10.0)};
        g.box_max = {bench::semikreise(48.5), bench::semikreise(11.5)};
        g.box_mitte = {bench::semikreise(48.0), bench::semikreise(10.75)};
        draw::projektion_einrichten();
        draw::reset_ansicht();
        draw::Zeichnung& a = draw::state().zeichnung;
        a.massstab = 500000;
        a.zeich_font = "Arial";
        app::DrawSettings& zs = app::state().zeich_einst;
        zs.zeich_status = 2;
        zs.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        app::ZeichStControls& st = zs.zeich_st;
        st.zeigen_r.value = 1;
        for (app::CheckBoxState* c : {&st.zeigen_rd, &st.zeigen_rz, &st.zeigen_rs, &st.zeigen_rt, &st.zeigen_rsum,
                                      &st.zeigen_rn})
            c->value = 1;
        bild.set_scale(0, 0, a.feld_breite, a.feld_hoehe);
        bild.set_font_name("Arial");
        bild.set_font_size(6);
        print::state().zeich = &bild;
        std::string z, x, y;
        geo::pos_text(g.box_mitte, z, x, y, 0, -1);
        draw::zone_merken(z);

        // The benchmark draws the track's steps first from the same generator.
        std::mt19937 gen(4711);
        std::uniform_int_distribution<int32_t> schritt(-1500, 1500);
        for (int i = 0; i < 2 * 100000; ++i) schritt(gen);
        bench::annotationen_routen_machen(gen);
    }
    void TearDown() override {
        draw::set_beschriftung_zeichnen(nullptr);
        vergleich = nullptr;
        print::state().zeich = nullptr;
        engine::reset_state();
        app::reset_jobs();
        DrawTest::TearDown();
    }
    platform::BildFlaeche bild{1920, 1080};
};

TEST_F(LabelSzene, EveryLegTextStandsWhereThePlainSearchPutsIt) {
    draw::Zeichnung& zn = draw::state().zeichnung;
    zn.pixel_treffer.dimensionieren(279, 198);
    engine::Durchgang d;
    d.format_art = 0;
    d.spalte_y = zn.feld_hoehe;
    // The lists as the pass found them, so that the yield the pass makes after a second (on a
    // slow machine) finds them unchanged and goes on.
    d.listen_merken();
    engine::routen_zeichnen(d);
    LabelVergleich v;
    v.schlicht_karte = zn.pixel_treffer;
    vergleich = &v;
    draw::set_beschriftung_zeichnen(label_vergleichen);
    draw::beschriftung_liste("", "", 0, 0, 0);
    EXPECT_GT(v.eintraege, 1000);
    EXPECT_GT(v.platziert, v.eintraege / 5);
    // Every place the same: both maps carry the same marks in the same cells.
    int abweichend = 0;
    for (int32_t j = -2; j <= zn.pixel_treffer.ub_y(); ++j)
        for (int32_t i = -2; i <= zn.pixel_treffer.ub_x(); ++i)
            for (int32_t e = 0; e <= 1; ++e)
                if (zn.pixel_treffer.at(i, j, e) != v.schlicht_karte.at(i, j, e) && ++abweichend == 1)
                    ADD_FAILURE() << "first difference at " << i << ", " << j << " layer " << e;
    EXPECT_EQ(abweichend, 0);
}

} // namespace
