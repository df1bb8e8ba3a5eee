// The profile diagram on a recording window and printer: the charted values and their range,
// the user's limits, every point's place on the x axis, the columns from the zero line,
// waypoint and text marks, the x ticks of the three kinds, the y grid and its labels, the
// no-data texts and the progress. Positions are computed here from the band's geometry:
// a window of 250 × 200 mm whose band reaches from 160 mm down, margins 10 and 8 mm, so the
// plot rectangle is x 10 .. 240 and y 164 .. 196.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/diagramm.h"
#include "draw/point_values.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/aufzeichnungs_drucker.h"
#include "engine/aufzeichnung_fixture.h"
#include "geo/datum.h"
#include "geo/geo_fixture.h"
#include "geo/geodesy.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/aufzeichnung.h"
#include "platform/bild_flaeche.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/locale.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/semicircles.h"
#include "support/temp_dir.h"

namespace {

using platform::Aufruf;

constexpr uint32_t blau = 0xFF0000;
constexpr float links = 10, rechts = 240, oben = 164, unten = 196;
constexpr int32_t t0 = 1000000000; // a time in the stored time scale

// A point of a fixture: time offset in seconds (-1 none), altitude, pulse, metres east of
// the origin along the equator, flags and text.
struct P {
    int32_t t = -1;
    int16_t alt = draw::alt_none;
    int16_t puls = draw::pulse_none;
    double ost_m = 0;
    int16_t seg = 0, trk = 0;
    std::string text;
    double nord_m = 0;
};

int32_t semi_m(double m) { return testsupport::semi(m / 6378137.0 * 180.0 / M_PI); }

class Diagramm : public enginetest::AufzeichnungTest {
protected:
    Diagramm() : AufzeichnungTest(1000, 800) {}
    void SetUp() override {
        AufzeichnungTest::SetUp();
        app::state().zeich_einst.lfarbe_modus = 0;
        fenster.set_scale(0, 0, 250, 200);
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.feld_breite = 250;
        zn.feld_hoehe = 160;
        zn.diag_hoehe = 40;
        zn.rand_links = 10;
        zn.rand_oben = 8;
        zn.fenster_fakt_x = zn.fenster_fakt_y = 4;
    }

    static void punkte(const std::vector<P>& ps) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(ps.size(), draw::trackp_rec{});
        for (size_t i = 0; i < ps.size(); ++i) {
            draw::trackp_rec& p = d.trackp[i];
            p.time = ps[i].t >= 0 ? t0 + ps[i].t : 0;
            p.alt = ps[i].alt;
            p.pulse = ps[i].puls;
            p.lon = semi_m(ps[i].ost_m);
            p.lat = semi_m(ps[i].nord_m);
            p.seg_start = ps[i].seg;
            p.trk_start = i == 0 ? 1 : ps[i].trk;
            p.text = ps[i].text;
            p.colour = 3;
        }
        d.trackp_max = static_cast<int32_t>(ps.size()) - 1;
    }
    static void arten(int16_t x, int16_t y) {
        draw::state().zeichnung.diag_x_art = x;
        draw::state().zeichnung.diag_y_art = y;
    }
    void zeichnen(int16_t ziel = 0) {
        fenster.aufrufe.clear();
        draw::diagramm_zeichnen(ziel);
    }
    static draw::trackp_rec& p(int i) { return draw::state().trackp[static_cast<size_t>(i)]; }
    static app::ZeichStControls& st() { return app::state().zeich_einst.zeich_st; }
    // The texts written on the window, in order.
    std::vector<Aufruf> texte() const { return fenster.nur(Aufruf::Art::text); }
    const Aufruf* text(const std::string& t) const {
        for (const Aufruf& a : fenster.aufrufe)
            if (a.art == Aufruf::Art::text && a.text == t) return &a;
        return nullptr;
    }
    int zahl(const std::string& t) const {
        int n = 0;
        for (const Aufruf& a : fenster.aufrufe)
            if (a.art == Aufruf::Art::text && a.text == t) ++n;
        return n;
    }
    // The horizontal grid lines (not-xor pen across the plot).
    std::vector<float> gitter() const {
        std::vector<float> ys;
        for (const Aufruf& a : fenster.nur(Aufruf::Art::linie))
            if (a.draw_mode == platform::mode_not_xor_pen && a.x1 == links && a.x2 == rechts) ys.push_back(a.y1);
        return ys;
    }
    // The columns: filled boxes inside the plot.
    std::vector<Aufruf> spalten() const {
        std::vector<Aufruf> r;
        for (const Aufruf& a : fenster.nur(Aufruf::Art::vollbox))
            if (a.y1 >= oben - 0.01 && a.y1 <= unten + 0.01 && a.x1 >= links - 0.01 && a.farbe != 0xFFFFFF)
                r.push_back(a);
        return r;
    }
    static float y_von(float v, float ymin, float ymax) { return unten + (oben - unten) * (v - ymin) / (ymax - ymin); }

    platform::ScriptedTime uhr;
};

TEST(DiagrammRechnung, TickStepsGridStepsAndLabels) {
    struct Weg {
        float l;
        double s;
        int stellen;
    } wege[] = {{7.3f, 1, 0}, {0.35f, 0.05, 2}, {25, 5, 0}, {1.5f, 0.2, 1}, {120, 20, 0}, {0.09f, 0.01, 2}};
    for (const Weg& w : wege) {
        int n = -1;
        EXPECT_NEAR(draw::weg_schritt(w.l, n), w.s, 1e-9) << w.l;
        EXPECT_EQ(n, w.stellen) << w.l;
    }
    struct Zeit {
        float l;
        int32_t s;
    } zeiten[] = {{59, 10},      {60, 30},      {299, 30},     {5400, 600},    {7200, 1800},
                  {36000, 7200}, {86399, 7200}, {86400, 14400}, {172800, 86400}, {1e7f, 86400}};
    for (const Zeit& z : zeiten) EXPECT_EQ(draw::zeit_schritt(z.l), z.s) << z.l;
    struct Gitter {
        float r, g;
    } gitter[] = {{535, 200}, {7.3f, 2}, {0.9f, 0.2f}, {3, 1}, {15, 5}, {100, 50}};
    for (const Gitter& g : gitter) EXPECT_FLOAT_EQ(draw::gitter_schritt(g.r), g.g) << g.r;
    struct Kurz {
        const char* ein;
        const char* aus;
    } kurz[] = {{"  Gipfel  ", "Gipfel"},
                {"Summit of the hill", "Summit of"},
                {"Hochfelsenkopf", "Hochfelsen"},
                {"abcdefghij", "abcdefghij"},
                {"A very long", "A very"}};
    for (const Kurz& k : kurz) EXPECT_EQ(draw::marke_kuerzen(k.ein), k.aus) << k.ein;
}

TEST_F(Diagramm, MarkAnglesFromWpmark) {
    struct Fall {
        const char* wpmark;
        double fenster, papier;
    } faelle[] = {{"", 90, 45}, {"80", 80, 0}, {"60,30", 60, 30}, {"70,", 70, 0},
                  // An angle that is no number (or beyond any) is the missing key's.
                  {"abc,30", 90, 30}, {"60,abc", 60, 45}, {"1e999,1e999", 90, 45}};
    for (const Fall& f : faelle) {
        app::ini_write("Main", "wpmark", std::string(f.wpmark));
        EXPECT_EQ(draw::marken_winkel(0), f.fenster) << f.wpmark;
        EXPECT_EQ(draw::marken_winkel(1), f.papier) << f.wpmark;
    }
}

// Altitude over elapsed time: ten points 600 s apart (L = 5400 s), altitudes 312 .. 847.
TEST_F(Diagramm, AltitudeOverElapsedTime) {
    const int16_t hoehen[] = {312, 400, 520, 847, 700, 650, 600, 500, 450, 400};
    std::vector<P> ps;
    for (int i = 0; i < 10; ++i) ps.push_back({.t = 600 * i, .alt = hoehen[i], .ost_m = 100.0 * i});
    punkte(ps);
    arten(2, 2);
    zeichnen();
    const draw::Zeichnung& zn = draw::state().zeichnung;
    EXPECT_EQ(zn.diag_x_links, links);
    EXPECT_EQ(zn.diag_x_rechts, rechts);
    EXPECT_EQ(zn.diag_y_oben, oben);
    EXPECT_EQ(zn.diag_y_unten, unten);
    EXPECT_EQ(zn.diag_x_summe, 5400);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(p(i).diag_x, links + (rechts - links) * 600 * i / 5400, 1e-3) << i;
        EXPECT_EQ(p(i).value, hoehen[i]);
    }
    // Grid lines at the multiples of 200 above 312, labelled "0" style; the bottom label 312.
    const std::vector<float> ys = gitter();
    ASSERT_EQ(ys.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(ys[k], y_von(400 + 200 * k, 312, 847), 1e-3);
    for (const char* t : {"312", "400", "600", "800"}) EXPECT_NE(text(t), nullptr) << t;
    // The y labels end one unit left of the axis and are centred on their lines (the grid
    // labels' 6 points on this window: a character 1.2 mm wide, a line 2.4 mm high).
    const Aufruf* l600 = text("600");
    ASSERT_NE(l600, nullptr);
    EXPECT_NEAR(l600->x1, links - 3 * 1.2f - 1, 1e-3);
    EXPECT_NEAR(l600->y1, y_von(600, 312, 847) - 1.2f, 1e-3);
    // The top label: the maximum ends left of the axis, the unit follows.
    const Aufruf* top = text("847  m");
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top->x1, links - 3 * 1.2f - 1, 1e-3);
    EXPECT_NEAR(top->y1, oben - 2.4f - 0.5f, 1e-3);
    // Ticks every 10 minutes; the end label 1:30 would overlap the last tick's and is left out.
    for (const char* t : {"0:00", "0:10", "0:20", "0:30", "0:40", "0:50", "1:00", "1:10", "1:20"})
        EXPECT_EQ(zahl(t), 1) << t;
    EXPECT_EQ(zahl("1:30"), 1);
    EXPECT_NE(text("hh:mm"), nullptr);
    const Aufruf* t10 = text("0:10");
    ASSERT_NE(t10, nullptr);
    EXPECT_NEAR(t10->x1, links + 230.0f / 9, 1e-3);
    EXPECT_EQ(t10->y1, unten);
    // The altitude slopes: across each gap of 25.6 mm columns about half a unit wide, the
    // last one ending at the point's own top.
    const std::vector<Aufruf> sp = spalten();
    EXPECT_GT(sp.size(), 9u * 40);
    for (int i = 1; i < 10; ++i) {
        bool gefunden = false;
        for (const Aufruf& a : sp)
            if (std::abs(a.x2 - p(i).diag_x) < 0.002 && std::abs(a.y2 - y_von(hoehen[i], 312, 847)) < 0.01)
                gefunden = true;
        EXPECT_TRUE(gefunden) << i;
    }
    // The frame closes the plot; the window is back in copy mode.
    bool rahmen = false;
    for (const Aufruf& a : fenster.nur(Aufruf::Art::box))
        if (a.x1 == links && a.y1 == unten && a.x2 == rechts && a.y2 == oben) rahmen = true;
    EXPECT_TRUE(rahmen);
    EXPECT_EQ(fenster.draw_mode, platform::mode_copy_pen);
}

// Pulse as steps over distance: each value fills the stretch back to the point before with
// a value; a point without one is bridged; the columns start at the zero line.
TEST_F(Diagramm, StepsFromTheZeroLine) {
    struct Fall {
        std::vector<int16_t> werte;
        float y0; // the zero line
    } faelle[] = {
        {{60, 80, draw::pulse_none, 90, 70}, unten},
        {{-10, -4, draw::pulse_none, -2, -8}, oben},
        {{-5, 5, draw::pulse_none, 0, 3}, (unten + oben) / 2},
    };
    for (const Fall& f : faelle) {
        std::vector<P> ps;
        for (size_t i = 0; i < f.werte.size(); ++i) ps.push_back({.t = int32_t(i) * 10, .puls = f.werte[i], .ost_m = 1000.0 * i});
        punkte(ps);
        arten(1, 5);
        zeichnen();
        float l = 0;
        for (size_t i = 1; i < f.werte.size(); ++i) {
            float d = 0;
            int16_t b = 0;
            geo::dist_int(geo::pos_rec{p(i).lat, p(i).lon}, geo::pos_rec{p(i - 1).lat, p(i - 1).lon}, d, b);
            l += d;
        }
        EXPECT_NEAR(draw::state().zeichnung.diag_x_summe, l, 1e-3);
        const std::vector<Aufruf> sp = spalten();
        ASSERT_EQ(sp.size(), 3u) << "the first point and the point without a value draw nothing";
        float ymin = 1e9, ymax = -1e9;
        for (int16_t v : f.werte)
            if (v != draw::pulse_none) ymin = std::min<float>(ymin, v), ymax = std::max<float>(ymax, v);
        // Point 1 back to 0, point 3 back over 2 to 1, point 4 back to 3.
        const int von[] = {0, 1, 3}, bis[] = {1, 3, 4};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(sp[k].x1, p(von[k]).diag_x, 1e-4);
            EXPECT_NEAR(sp[k].x2, p(bis[k]).diag_x, 1e-4);
            EXPECT_NEAR(sp[k].y1, f.y0, 1e-3);
            EXPECT_NEAR(sp[k].y2, y_von(f.werte[bis[k]], ymin, ymax), 1e-3);
            EXPECT_EQ(sp[k].farbe, blau);
        }
        EXPECT_EQ(p(2).value, draw::kein_wert);
    }
}

TEST_F(Diagramm, TheColourClassesValueIsTakenAsItStands) {
    punkte({{.t = 0, .ost_m = 0}, {.t = 10, .ost_m = 100}, {.t = 20, .ost_m = 200}});
    app::state().zeich_einst.lfarbe_modus = 1;
    p(0).value = draw::kein_wert;
    p(1).value = 12;
    p(2).value = 30;
    arten(2, 1);
    zeichnen();
    EXPECT_EQ(p(1).value, 12);
    EXPECT_NE(text("30  km/h"), nullptr);
    const std::vector<Aufruf> sp = spalten();
    ASSERT_EQ(sp.size(), 1u);
    EXPECT_EQ(sp[0].farbe, blau) << "in a colour mode the columns stay blue";
}

TEST_F(Diagramm, ColumnsInTheTracksColourPerTrack) {
    punkte({{.t = 0, .puls = 80}, {.t = 10, .puls = 90}, {.t = 20, .puls = 100}});
    p(1).colour = 4; // red
    p(2).colour = 2; // green
    arten(2, 5);
    zeichnen();
    const std::vector<Aufruf> sp = spalten();
    ASSERT_EQ(sp.size(), 2u);
    EXPECT_EQ(sp[0].farbe, 0x0000FFu);
    EXPECT_EQ(sp[1].farbe, 0x00FF00u);
}

TEST_F(Diagramm, NoDataTexts) {
    struct Fall {
        const char* was;
        std::vector<P> ps;
        int16_t y_art;
        std::vector<int> texte;
    } faelle[] = {
        {"one point", {{.t = 0, .alt = 100}}, 2, {6502, 4540, 6501}},
        {"no altitudes", {{.t = 0}, {.t = 10}, {.t = 20}}, 2, {6502, 6501}},
        {"all equal", {{.t = 0, .puls = 70}, {.t = 10, .puls = 70}}, 5, {6502, 6499}},
        {"no times", {{.puls = 70}, {.puls = 80}}, 5, {6502, 4540}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        punkte(f.ps);
        arten(2, f.y_art);
        zeichnen();
        const std::vector<Aufruf> t = texte();
        ASSERT_EQ(t.size(), f.texte.size());
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].text, app::res_txt(f.texte[i]));
            EXPECT_EQ(t[i].x1, 10);
            EXPECT_NEAR(t[i].y1, (160 + 200) / 2.0f + i * 1.2f * 8 * 96 / 72 / 4, 1e-3);
        }
        EXPECT_TRUE(gitter().empty());
        EXPECT_TRUE(drucker->aufrufe.empty()) << "nothing is printed";
    }
}

TEST_F(Diagramm, PausesOnOrOff) {
    punkte({{.t = 0, .puls = 80}, {.t = 100, .puls = 90}, {.t = 400, .puls = 85, .seg = -1}, {.t = 500, .puls = 95}});
    arten(2, 5);
    zeichnen();
    EXPECT_EQ(draw::state().zeichnung.diag_x_summe, 200) << "the jump to the segment start adds nothing";
    EXPECT_EQ(p(1).diag_x, p(2).diag_x);
    st().zeigen_diag_p.value = 1;
    zeichnen();
    EXPECT_EQ(draw::state().zeichnung.diag_x_summe, 500);
    EXPECT_NEAR(p(2).diag_x, links + 230 * 400 / 500.0f, 1e-3);
}

TEST_F(Diagramm, ATimeStepNeedsBothTimes) {
    punkte({{.t = 0, .puls = 80}, {.t = 100, .puls = 90}, {.puls = 85}, {.t = 300, .puls = 95}, {.t = 400, .puls = 99}});
    arten(2, 5);
    zeichnen();
    EXPECT_EQ(draw::state().zeichnung.diag_x_summe, 200);
    EXPECT_EQ(p(2).diag_x, p(1).diag_x);
    EXPECT_EQ(p(3).diag_x, p(1).diag_x);
    EXPECT_EQ(p(4).diag_x, rechts);
}

TEST_F(Diagramm, UserLimitsAndXLength) {
    std::vector<P> ps;
    for (int i = 0; i < 11; ++i) ps.push_back({.t = 60 * i, .alt = int16_t(200 + 10 * i), .ost_m = 1000.0 * i});
    struct Fall {
        const char* grenzen;
        int16_t x_art;
        bool zoom;
        int32_t von, bis;
        float ymin, ymax;
        double laenge; // 0: from the track
        const char* oben_label;
    } faelle[] = {
        {"0,1000", 2, false, -1, -1, 0, 1000, 600, "m"},
        {",,5", 1, false, -1, -1, 200, 300, 5, "300  m"},
        {",,0:05", 2, false, -1, -1, 200, 300, 300, "300  m"},
        {",,1:30", 3, false, -1, -1, 200, 300, 600, "300  m"},
        {"150", 2, true, 0, 0, 150, 300, 300, "300  m"},   // no usable range: the whole track, x length from the text
        {",,0:05", 2, true, 2, 5, 220, 250, 180, "250  m"}, // zoomed: the x length stays the range's
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.grenzen);
        punkte(ps);
        arten(f.x_art, 2);
        st().zeigen_diag_s.value = 1;
        st().zeigen_diag_sval = f.grenzen;
        st().zeigen_diag_zoom.value = f.zoom ? 1 : 0;
        app::state().mark_von = f.von;
        app::state().mark_bis = f.bis;
        if (std::string(f.grenzen) == "150") {
            st().zeigen_diag_sval = "150,,0:05";
            app::state().mark_bis = 0;
        }
        zeichnen();
        const draw::Zeichnung& zn = draw::state().zeichnung;
        if (f.x_art != 1) EXPECT_EQ(zn.diag_x_summe, f.laenge);
        else EXPECT_NEAR(zn.diag_x_summe, f.laenge, 1e-9);
        EXPECT_NE(text(f.oben_label), nullptr) << f.oben_label;
        if (f.x_art == 1) {
            EXPECT_EQ(p(10).diag_x, rechts) << "points beyond the length stand at the right edge";
            EXPECT_NEAR(p(2).diag_x, links + 230 * 2 / 5.0f, 0.05);
        }
        if (f.zoom && f.von == 2) {
            EXPECT_EQ(p(1).diag_x, -1);
            EXPECT_EQ(p(6).diag_x, -1);
            EXPECT_EQ(p(2).diag_x, links);
            EXPECT_EQ(p(5).diag_x, rechts);
        }
        // The bottom label is the lower limit.
        EXPECT_NE(text(platform::Format(f.ymin, "0")), nullptr);
    }
}

// A clock-time axis from 10:07 with a step of 5 minutes: the first label shows the first
// point's own time at the left edge, the next ones the marks, each placed between the
// points around its time.
TEST_F(Diagramm, ClockTimeMarks) {
    const int32_t start = 10 * 3600 + 7 * 60;
    std::vector<P> ps;
    for (int i = 0; i < 40; ++i) ps.push_back({.t = start + 90 * i, .puls = int16_t(80 + i % 7)});
    punkte(ps);
    // Whole seconds of the stored scale: the marks fall on multiples of 300.
    for (auto& q : draw::state().trackp) q.time = q.time - t0 + 86400 * 11000;
    arten(3, 5);
    zeichnen();
    const int32_t erst = p(0).time;
    auto label = [](int32_t t) { return platform::FormatDate(app::time_to_local(t), "hh:mm"); };
    const Aufruf* a = text(label(erst));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x1, links + 1);
    // The mark 3 minutes after the start lies between points 1 (+90 s) and 2 (+180 s).
    const int32_t marke = (erst / 300 + 1) * 300;
    ASSERT_EQ(marke - erst, 180);
    const Aufruf* b = text(label(marke));
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->x1, p(2).diag_x + 1, 1e-3);
    const int32_t m2 = marke + 300; // between point 5 (+450) and 6 (+540) at +480
    const Aufruf* c = text(label(m2));
    ASSERT_NE(c, nullptr);
    const float x = (p(6).diag_x * (m2 - p(5).time) - p(5).diag_x * (m2 - p(6).time)) / float(p(6).time - p(5).time);
    EXPECT_NEAR(c->x1, x + 1, 1e-3);
    // The end label: the last point's local time.
    EXPECT_NE(text(label(p(39).time)), nullptr);
}

// A recording gap longer than the step, then two points with the same time: one mark per
// point, the second standing at the point itself instead of dividing by zero.
TEST_F(Diagramm, ClockMarksAfterAGapWithEqualTimes) {
    std::vector<P> ps = {{.t = 0, .puls = 80}, {.t = 60, .puls = 85}, {.t = 2000, .puls = 90},
                         {.t = 2000, .puls = 95}, {.t = 2100, .puls = 88}};
    punkte(ps);
    for (auto& q : draw::state().trackp) q.time = q.time - t0 + 86400 * 11000 + 36000;
    arten(3, 5);
    zeichnen();
    for (const Aufruf& a : texte()) {
        EXPECT_TRUE(std::isfinite(a.x1)) << a.text;
        EXPECT_LE(a.x1, rechts + 1 + 0.001) << a.text;
    }
    // Point 3 has the time of point 2: its mark stands at its own place.
    const int32_t s = 300;
    const int32_t erst = p(0).time;
    const int32_t m2 = (erst / s + 2) * s; // the second mark after the first one's
    auto label = [](int32_t t) { return platform::FormatDate(app::time_to_local(t), "hh:mm"); };
    const Aufruf* a = text(label(m2));
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->x1, p(3).diag_x + 1, 1e-3);
}

// A track out and back along the equator, 50 m between points; waypoint A 100 m north of
// the 1 km point, B 150 m north of it (later in the list).
TEST_F(Diagramm, WaypointMarks) {
    std::vector<P> ps;
    for (int i = 0; i <= 40; ++i) ps.push_back({.t = 10 * i, .puls = int16_t(80 + i % 9), .ost_m = 50.0 * i});
    for (int i = 39; i >= 0; --i) ps.push_back({.t = 10 * (80 - i), .puls = int16_t(80 + i % 7), .ost_m = 50.0 * i});
    punkte(ps);
    // The main list shows each waypoint's position in the chosen datum: the program has its
    // datum table before any waypoint is listed.
    const std::string datum_datei = dir.write("Datum.ini", geotest::test_datums);
    geo::posform_builtin_fill();
    ASSERT_TRUE(geo::datum_datei_lesen(datum_datei));
    struct GeoZurueck {
        ~GeoZurueck() { geo::reset_state(); }
    } geo_zurueck;
    geo::GeoState& g = geo::state();
    for (size_t i = 0; i < g.datum_liste.size(); ++i)
        if (g.datum_liste[i] == "WGS 84") g.datum = static_cast<int16_t>(i);
    auto wp = [](const std::string& name, double ost, double nord, bool markiert) {
        model::ModelState& m = model::state();
        model::wayp_rec w;
        w.name = name;
        w.comment = name + " comment";
        w.lat = semi_m(nord);
        w.lon = semi_m(ost);
        m.wayp.resize(static_cast<size_t>(m.wayp_max + 1));
        m.wayp.push_back(w);
        m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
        model::waypl_einfueg(m.wayp_max, markiert);
    };
    wp("A", 1000, 100, false);
    wp("B", 1000, 150, true);
    arten(2, 5);
    st().zeigen_diag_w.value = 1;
    zeichnen();
    auto marken = [&] {
        std::vector<std::pair<float, std::string>> r;
        const std::vector<Aufruf> t = fenster.nur(Aufruf::Art::text_gedreht);
        for (const Aufruf& a : fenster.nur(Aufruf::Art::linie))
            if (a.x1 == a.x2 && a.y1 == oben && a.y2 == unten) r.push_back({a.x1, ""});
        for (size_t i = 0; i < r.size() && i < t.size(); ++i) r[i].second = t[i].text;
        return r;
    };
    std::vector<std::pair<float, std::string>> m = marken();
    // A is marked at the nearest point going out (point 20) and again coming back (point 60),
    // after the track was more than 0.5 km away; B never, A coming first in the list.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NEAR(m[0].first, p(20).diag_x, 1e-4);
    EXPECT_NEAR(m[1].first, p(60).diag_x, 1e-4);
    EXPECT_EQ(m[0].second, "A");
    EXPECT_EQ(fenster.nur(Aufruf::Art::text_gedreht)[0].winkel, 90);
    // Only the marked waypoints: B, with its comment when it shows the comment.
    model::state().wayp[1].mode = 2;
    st().zeigen_diag_wm.value = 1;
    zeichnen();
    m = marken();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].second, "B comment");
}

TEST_F(Diagramm, TextMarks) {
    punkte({{.t = 0, .puls = 80}, {.t = 10, .puls = 90, .text = "Summit of the hill"}, {.t = 20, .puls = 70}});
    arten(2, 5);
    st().zeigen_diag_tt.value = 1;
    app::ini_write("Main", "wpmark", std::string("80"));
    zeichnen();
    const std::vector<Aufruf> t = fenster.nur(Aufruf::Art::text_gedreht);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "Summit of");
    EXPECT_EQ(t[0].winkel, 80);
    bool linie = false;
    for (const Aufruf& a : fenster.nur(Aufruf::Art::linie))
        if (a.x1 == p(1).diag_x && a.x2 == a.x1 && a.y1 == oben && a.y2 == unten) linie = true;
    EXPECT_TRUE(linie);
}

TEST_F(Diagramm, OnePointWithLimitsShowsAFullProgressBar) {
    punkte({{.t = 0, .puls = 80}});
    arten(2, 5);
    st().zeigen_diag_s.value = 1;
    st().zeigen_diag_sval = "0,100,1:00";
    app::jobs().op_breite = 3000;
    app::jobs().op_hoehe = 300;
    app::headless_job_windows().boxes.clear();
    zeichnen();
    const auto& boxen = app::headless_job_windows().boxes;
    ASSERT_FALSE(boxen.empty());
    EXPECT_EQ(boxen.back().x1, 3000);
    EXPECT_EQ(app::headless_job_windows().anz, app::res_txt(5175));
}

TEST_F(Diagramm, AnAbortStopsTheBand) {
    punkte({{.t = 0, .puls = 80}, {.t = 10, .puls = 90}});
    arten(2, 5);
    uhr.ereignisse.push_back([] { app::jobs().job_abbruch = 1; });
    zeichnen();
    EXPECT_TRUE(spalten().empty());
    EXPECT_TRUE(gitter().empty());
}

TEST_F(Diagramm, TheBandUnderScrollBarsAndAloneWithoutDiagram) {
    punkte({{.t = 0, .puls = 80}, {.t = 10, .puls = 90}});
    arten(2, 0);
    zeichnen();
    EXPECT_TRUE(fenster.aufrufe.empty()) << "no y quantity: nothing happens";
    arten(2, 5);
    app::state().zeich_einst.zeich_bedien = 1;
    zeichnen();
    const draw::Zeichnung& zn = draw::state().zeichnung;
    EXPECT_NEAR(zn.diag_y_unten, unten - 17 / 4.0f, 1e-4);
    EXPECT_NEAR(zn.diag_y_oben, oben - 17 / 4.0f, 1e-4);
    EXPECT_NEAR(zn.diag_x_rechts, rechts - 17 / 4.0f, 1e-4);
}

// On the printer: the columns in the printed style, the grid in the not-xor pen, the labels
// on paper (the window shows their boxes), the marks at the printer's angle.
TEST_F(Diagramm, PrintedStyles) {
    app::state().druck_sw = true; // colour
    drucker->set_scale(0, 0, 250, 200);
    struct Fall {
        int16_t stil;
        size_t boxen, linien_oben;
        uint32_t farbe;
    } faelle[] = {{0, 2, 0, blau}, {1, 2, 2, blau | 0xC0C0C0}, {2, 0, 2, blau}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.stil);
        app::state().zeich_einst.font_size[17] = f.stil;
        punkte({{.t = 0, .puls = 80}, {.t = 10, .puls = 90}, {.t = 20, .puls = 70}});
        arten(2, 5);
        drucker->aufrufe.clear();
        zeichnen(1);
        size_t boxen = 0, tops = 0;
        for (const Aufruf& a : drucker->aufrufe) {
            if (a.art == Aufruf::Art::box && a.y1 > oben - 0.01 && a.farbe != 0xFFFFFF && a.x1 >= links &&
                a.y2 < unten + 0.01 && !(a.x1 == links && a.x2 == rechts)) {
                ++boxen;
                EXPECT_EQ(a.farbe, f.farbe);
            }
            if (a.art == Aufruf::Art::linie && a.draw_width == 3 && a.y1 == a.y2) ++tops;
        }
        EXPECT_EQ(boxen, f.boxen);
        EXPECT_EQ(tops, f.linien_oben);
        // Each grid line on paper: blue over white, white across the columns filled blue
        // (style 0), the pieces joined from the left to the right edge of the plot.
        for (float yg : gitter()) {
            std::vector<Aufruf> stuecke;
            for (const Aufruf& a : drucker->nur(Aufruf::Art::linie))
                if (a.y1 == yg && a.y2 == yg && a.draw_mode == platform::mode_not_xor_pen) stuecke.push_back(a);
            ASSERT_FALSE(stuecke.empty()) << yg;
            EXPECT_EQ(stuecke.front().x1, links);
            EXPECT_EQ(stuecke.back().x2, rechts);
            for (size_t k = 1; k < stuecke.size(); ++k) EXPECT_EQ(stuecke[k].x1, stuecke[k - 1].x2);
            bool weiss_innen = false;
            for (const Aufruf& a : stuecke) {
                if (f.stil == 0 && a.farbe == 0xFFFFFF) weiss_innen = true;
                if (f.stil == 2) EXPECT_EQ(a.farbe, blau) << "no filled columns: blue all along";
            }
            // Pulse 70 .. 90, lines at 75, 80, 85: at 75 and 80 the columns of 80 and 90 lie below.
            if (f.stil == 0 && yg > y_von(82, 70, 90)) EXPECT_TRUE(weiss_innen) << yg;
        }
    }
}

// The band on a window picture at 4 pixels per millimetre: blue columns from the bottom
// line, white above them, the grid lines turned white inside the columns, the frame.
TEST_F(Diagramm, PictureOfTheBand) {
    platform::BildFlaeche bild(1000, 800);
    bild.set_scale(0, 0, 250, 200);
    bild.cls();
    print::state().zeich = &bild;
    std::vector<P> ps;
    for (int i = 0; i <= 20; ++i) ps.push_back({.t = 60 * i, .alt = int16_t(300 + 20 * i + (i % 3) * 15), .ost_m = 200.0 * i});
    punkte(ps);
    arten(1, 2);
    int16_t z = 0;
    draw::diagramm_zeichnen(z);
    const QImage& b = bild.bild();
    b.save("diagramm_band.png");
    auto px = [&](float x, float y) {
        return platform::farbe_bgr(QColor(b.pixel(int(std::lround(x * 4)), int(std::lround(y * 4)))));
    };
    // Altitudes 300 .. 730: grid lines at 400, 500, 600 and 700. Between points 9 and 10
    // the column reaches 515 (point 10's altitude, the slope's end).
    const float x = (p(9).diag_x + p(10).diag_x) / 2;
    ASSERT_EQ(p(10).value, 515);
    const float y450 = y_von(450, 300, 730);
    EXPECT_EQ(px(x, y450), blau) << "inside the column";
    EXPECT_EQ(px(x, y_von(650, 300, 730)), 0xFFFFFFu) << "white above the curve";
    // The grid line at 400 is turned white inside the column, the one at 600 blue above it.
    const int xp = int(std::lround(x * 4));
    auto zeile_mit = [&](float y_mm, uint32_t farbe) {
        for (int j = int(y_mm * 4) - 2; j <= int(y_mm * 4) + 2; ++j)
            if (platform::farbe_bgr(QColor(b.pixel(xp, j))) == farbe) return true;
        return false;
    };
    EXPECT_TRUE(zeile_mit(y_von(400, 300, 730), 0xFFFFFFu));
    EXPECT_TRUE(zeile_mit(y_von(600, 300, 730), blau));
    // The frame's corners (within a pixel).
    auto nahe = [&](float x_mm, float y_mm) {
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                if (platform::farbe_bgr(QColor(b.pixel(int(std::lround(x_mm * 4)) + i, int(std::lround(y_mm * 4)) + j))) ==
                    blau)
                    return true;
        return false;
    };
    EXPECT_TRUE(nahe(links, unten));
    EXPECT_TRUE(nahe(rechts, oben));
    EXPECT_TRUE(nahe(rechts, unten));
    print::state().zeich = &fenster;
}

// Many points to a pixel: the window's columns are joined per pixel column, and the plot
// shows the same pixels as the columns drawn box by box.
TEST_F(Diagramm, DenseColumnsKeepTheirPixels) {
    struct Fall {
        const char* was;
        int basis; // pulse around it: positive, negative, across 0
    } faelle[] = {{"positive", 100}, {"negative", -100}, {"across zero", -20}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        platform::BildFlaeche bild(1000, 800);
        bild.set_scale(0, 0, 250, 200);
        bild.cls();
        print::state().zeich = &bild;
        std::vector<P> ps;
        for (int i = 0; i < 4000; ++i)
            ps.push_back({.t = i, .puls = int16_t(f.basis + (i * 37) % 41 + (i / 500) * 5)});
        punkte(ps);
        arten(2, 5);
        int16_t z = 0;
        draw::diagramm_zeichnen(z);
        const QImage& a = bild.bild();
        if (f.basis == 100) a.save("diagramm_dicht.png");
        // The same columns box by box on a second picture.
        float ymin = 1e9, ymax = -1e9;
        for (int i = 0; i < 4000; ++i) ymin = std::min(ymin, p(i).value), ymax = std::max(ymax, p(i).value);
        const float spanne = ymax - ymin;
        const float y0 = std::clamp(unten + (oben - unten) * (0 - ymin) / spanne, oben, unten);
        platform::BildFlaeche einzeln(1000, 800);
        einzeln.set_scale(0, 0, 250, 200);
        einzeln.cls();
        print::state().zeich = &einzeln;
        einzeln.set_fore_color(blau);
        for (int i = 1; i < 4000; ++i)
            draw::linie_zeich_druck(p(i - 1).diag_x, y0, p(i).diag_x, unten + (oben - unten) * (p(i).value - ymin) / spanne,
                                    0, 0, 0, false);
        const QImage& b = einzeln.bild();
        // Inside the plot, away from the grid rows (which the band inverts) and the frame.
        const float g = draw::gitter_schritt(spanne);
        std::vector<int> gitter_zeilen;
        for (float v = g * std::floor(ymin / g); v <= ymax; v += g)
            gitter_zeilen.push_back(int(std::lround(y_von(v, ymin, ymax) * 4)));
        int verschieden = 0, geprueft = 0;
        for (int y = int(oben * 4) + 2; y < int(unten * 4) - 1; ++y) {
            bool gitter_nah = false;
            for (int gz : gitter_zeilen)
                if (std::abs(gz - y) <= 1) gitter_nah = true;
            if (gitter_nah) continue;
            for (int x = int(links * 4) + 2; x < int(rechts * 4) - 1; ++x) {
                ++geprueft;
                if (a.pixel(x, y) != b.pixel(x, y)) ++verschieden;
            }
        }
        EXPECT_GT(geprueft, 50000);
        EXPECT_EQ(verschieden, 0);
    }
    print::state().zeich = &fenster;
}

// The mark distance of 0.2 in the distance unit, on both sides of the limit.
TEST_F(Diagramm, WaypointMarkDistanceInTheUnit) {
    struct Fall {
        float fakt;
        double nord_m;
        bool markiert;
    } faelle[] = {{1000, 195, true}, {1000, 205, false}, {1609.344f, 0.195 * 1609.344, true},
                  {1609.344f, 0.205 * 1609.344, false}, {1000, 199.9, true}, {1000, 200.1, false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nord_m);
        app::state().fakt_dist = f.fakt;
        std::vector<P> ps;
        for (int i = 0; i <= 40; ++i) ps.push_back({.t = 10 * i, .puls = int16_t(80 + i % 9), .ost_m = 50.0 * i});
        punkte(ps);
        model::reset_state();
        model::ModelState& m = model::state();
        model::wayp_rec w;
        w.name = "A";
        w.lat = semi_m(f.nord_m);
        w.lon = semi_m(1000);
        m.wayp.resize(static_cast<size_t>(m.wayp_max + 1));
        m.wayp.push_back(w);
        m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
        arten(2, 5);
        st().zeigen_diag_w.value = 1;
        zeichnen();
        EXPECT_EQ(fenster.nur(Aufruf::Art::text_gedreht).size(), f.markiert ? 1u : 0u);
    }
    app::state().fakt_dist = 1000;
}

// Every quantity on every x kind over a small track: the charted values are the point
// values (speed, vertical speed and slope over the averaging window), the top label is the
// maximum with its unit, the x length follows the kind, and the x labels stand apart.
TEST_F(Diagramm, EveryQuantityOnEveryAxis) {
    std::vector<P> ps;
    for (int i = 0; i < 30; ++i)
        ps.push_back({.t = 36000 + 20 * i, .alt = int16_t(400 + 3 * i + (i % 4) * 2), .puls = int16_t(90 + i % 11),
                      .ost_m = 60.0 * i});
    const char* einheiten[] = {"", "km/h", "m", "m/min", "%", ""};
    for (int16_t y = 1; y <= 5; ++y)
        for (int16_t x = 1; x <= 3; ++x) {
            SCOPED_TRACE(testing::Message() << "y " << y << " x " << x);
            punkte(ps);
            arten(x, y);
            zeichnen();
            float ymax = -1e9f;
            for (int i = 0; i < 30; ++i) {
                float erwartet = draw::kein_wert;
                if (y == 2) erwartet = float(p(i).alt);
                else if (y == 5) erwartet = float(p(i).pulse);
                else {
                    std::string art = y == 1 ? "" : (y == 3 ? "V" : "S");
                    const float v = draw::trackp_wert(i, art);
                    if (!art.empty()) erwartet = v;
                }
                EXPECT_EQ(p(i).value, erwartet) << i;
                if (erwartet > draw::kein_wert) ymax = std::max(ymax, erwartet);
            }
            const double laenge = draw::state().zeichnung.diag_x_summe;
            if (x == 1) EXPECT_NEAR(laenge, 29 * 0.06, 1e-3);
            else EXPECT_EQ(laenge, 29 * 20);
            EXPECT_EQ(p(0).diag_x, links);
            EXPECT_EQ(p(29).diag_x, rechts);
            // The top label: the maximum, two blanks and the unit (the pulse has none).
            const std::string m = (y == 2 || y == 5) ? platform::Format(ymax, "0") : platform::Trim(app::format_dec(ymax, 20));
            const std::string oben_label = platform::Trim(m + "  " + einheiten[y]);
            EXPECT_NE(text(oben_label), nullptr) << oben_label;
            // The labels below the axis do not overlap (a character is 1.2 mm wide).
            std::vector<Aufruf> unten_labels;
            for (const Aufruf& a : texte())
                if (a.y1 == unten) unten_labels.push_back(a);
            ASSERT_GE(unten_labels.size(), 2u);
            std::sort(unten_labels.begin(), unten_labels.end(), [](const Aufruf& a, const Aufruf& b) { return a.x1 < b.x1; });
            for (size_t k = 1; k < unten_labels.size(); ++k)
                EXPECT_GT(unten_labels[k].x1, unten_labels[k - 1].x1 + 1.2f * (unten_labels[k - 1].text.size() + 1))
                    << unten_labels[k - 1].text << " / " << unten_labels[k].text;
            EXPECT_FALSE(gitter().empty());
        }
}

} // namespace
