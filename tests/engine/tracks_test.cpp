// The track pass on a window picture and a printout: line colours per track and by class,
// the clip at the edge of the field, segment breaks and pauses, points that cannot be
// placed, the hit map, circles, the underlay, semi-transparent lines, the closing notes and
// the rotated legend. Screen positions are put into the points' caches, so every pixel is
// computed from millimetres independently of the projections.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/aufzeichnungs_drucker.h"
#include "engine/bild_pruefung.h"
#include "engine/durchgang.h"
#include "engine/zeichnen.h"
#include "platform/aufzeichnung.h"
#include "platform/bild_flaeche.h"
#include "platform/events.h"
#include "print/ausgabe.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/temp_dir.h"

namespace {

using platform::Aufruf;

constexpr uint32_t blau = 0xFF0000, rot = 0x0000FF, cyan = 0xFFFF00, schwarz = 0, weiss = 0xFFFFFF;
constexpr float nirgends = -1e20f;

using enginetest::nahe;
using enginetest::px;

// A point of the fixture: its place on the sheet (mm) and its flags.
struct Punkt {
    float x, y;
    int16_t trk = 0, seg = 0;
    int32_t zeit = -1; // -1: one second after the point before
};

class Tracks : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        draw::reset_state();
        draw::reset_ansicht();
        print::reset_state();
        engine::reset_state();
        testsupport::load_shipped_texts();
        app::DrawSettings& z = app::state().zeich_einst;
        z.zeich_status = 2;
        z.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        z.lfarbe_farbe = {{{0, 0, 0}, {3, 5, 4}, {3, 4, 6}, {3, 2, 4}, {3, 2, 4}, {3, 2, 4}}};
        z.lfarbe_schwellen = {{{"", ""}, {"30", "60"}, {"500", ""}, {"-5", "5"}, {"-5", "5"}, {"100", "130"}}};
        z.zeich_st.zeigen_t.value = 1;
        z.zeich_st.Lfarbe_sel.list_index = 0;
        engine::state().pause_inst = -1;
        // A field of 200 × 100 mm; the window's picture has 4 pixels per millimetre.
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.feld_breite = 200;
        zn.feld_hoehe = 100;
        zn.pixel_treffer.dimensionieren(200, 100);
        bild.set_scale(0, 0, 200, 100);
        print::state().zeich = &bild;
        auto d = std::make_unique<enginetest::AufzeichnungsDrucker>();
        drucker = d.get();
        print::drucker_setzen(std::move(d), 0);
    }
    void TearDown() override {
        print::reset_state();
        draw::reset_state();
        draw::reset_ansicht();
        engine::reset_state();
        app::reset_jobs();
        app::reset_state();
        app::res_txt_reset();
    }

    // The track points at sheet positions, 10 m and one second apart along the equator
    // (36 km/h), the positions all different.
    static void punkte(const std::vector<Punkt>& ps) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(ps.size(), draw::trackp_rec{});
        int32_t t = 1000;
        for (size_t i = 0; i < ps.size(); ++i) {
            draw::trackp_rec& p = d.trackp[i];
            p.lon = static_cast<int32_t>(i) * 1072;
            p.time = ps[i].zeit >= 0 ? ps[i].zeit : t;
            t += 1;
            p.scr_x = ps[i].x;
            p.scr_y = ps[i].y;
            p.trk_start = ps[i].trk;
            p.seg_start = ps[i].seg;
            p.alt = 100;
            p.pulse = draw::pulse_none;
        }
        d.trackp_max = static_cast<int32_t>(ps.size()) - 1;
    }
    // A track that leaves the field on the right and comes back, a segment start, a second
    // track, a point without a time and a point that cannot be placed.
    static void fixture() {
        punkte({{20, 20, 1, -1},  // 0 track 1
                {60, 20},         // 1
                {100, 20},        // 2
                {260, 20},        // 3 outside on the right
                {150, 60},        // 4 back inside
                {120, 60},        // 5
                {80, 60, 0, -1},  // 6 a segment start
                {40, 60},         // 7
                {40, 90, 1},      // 8 track 2, no break before it
                {100, 90, 0, 0, 0}, // 9 without a time
                {160, 90},        // 10
                {nirgends, nirgends}, // 11 cannot be placed
                {190, 90}});      // 12
    }
    engine::Schritt zeichnen(int16_t ziel = 0) {
        d.ziel = ziel;
        d.spalte_x = 0;
        d.spalte_y = 100;
        // The lists as the pass found them: a yield on a slow machine sees them unchanged.
        d.listen_merken();
        return engine::tracks_zeichnen(d);
    }
    static app::DrawSettings& z() { return app::state().zeich_einst; }
    static draw::trackp_rec& p(int i) { return draw::state().trackp[static_cast<size_t>(i)]; }
    static int32_t treffer(int x, int y) { return draw::state().zeichnung.pixel_treffer.at(x, y, 0); }

    platform::BildFlaeche bild{800, 400};
    enginetest::AufzeichnungsDrucker* drucker = nullptr;
    engine::Durchgang d;
};

TEST_F(Tracks, PerTrackColoursClippedAtTheEdgeAndBrokenAtSegments) {
    fixture();
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    const QImage& b = bild.bild();
    b.save("tracks_je_track.png");

    EXPECT_EQ(px(b, 40, 20), blau);       // 0 - 1, the first track in blue
    EXPECT_EQ(px(b, 150, 20), blau);      // 2 - 3 up to the edge
    EXPECT_EQ(px(b, 199.8f, 20), blau);   // at the edge itself
    // 3 - 4 from the edge: at x = 175 the line lies at y = 20 + 40 × 85 / 110
    EXPECT_TRUE(nahe(b, 175, 20 + 40 * 85.0f / 110, blau));
    EXPECT_EQ(px(b, 135, 60), blau);      // 4 - 5
    EXPECT_EQ(px(b, 100, 60), weiss);     // 5 - 6 broken at the segment start
    EXPECT_EQ(px(b, 60, 60), blau);       // 6 - 7
    // 7 - 8 leads into the second track without a break: in the colour of the first
    EXPECT_EQ(px(b, 40, 75), blau);
    EXPECT_EQ(px(b, 70, 90), rot);        // 8 - 9, the second track in red
    EXPECT_EQ(px(b, 130, 90), rot);       // 9 - 10
    // Nothing leads to or from the point that cannot be placed: not on to 12, not
    // towards the corner.
    EXPECT_EQ(px(b, 175, 90), weiss);
    EXPECT_EQ(px(b, 80, 45), weiss);
    EXPECT_EQ(px(b, 1, 1), weiss);
    // The circle at the segment start (radius 4 / 5 mm) and at the first point
    EXPECT_TRUE(nahe(b, 80.8f, 60, blau));
    EXPECT_TRUE(nahe(b, 80, 60.8f, blau));
    EXPECT_TRUE(nahe(b, 20, 20.8f, blau));
    EXPECT_EQ(px(b, 40, 91), weiss) << "the second track's first point is no segment start";

    // The points' fields: colours drawn (0 outside or without place), classes
    const std::vector<int16_t> farbe = {3, 3, 3, 0, 3, 3, 3, 3, 4, 4, 4, 0, 4};
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(p(i).colour, farbe[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(p(i).colour_class, i < 8 ? 3 : 4) << i;
    }
    // The hit map: one cell per drawn point
    EXPECT_EQ(treffer(20, 20), 1);
    EXPECT_EQ(treffer(150, 60), 1);
    EXPECT_EQ(treffer(190, 90), 1);
    EXPECT_EQ(treffer(40, 20), 0) << "not the cells of the lines between";
    EXPECT_EQ(treffer(200, 20), 0);
    EXPECT_EQ(d.inhalt_flags & 2, 2);
    EXPECT_EQ(d.hinweis_text, "");
    EXPECT_EQ(z().lfarbe_modus, 0);
}

TEST_F(Tracks, SpeedClassesWithAPointWithoutTime) {
    fixture();
    z().zeich_st.Lfarbe_sel.list_index = 1;
    z().zeich_st.Lfarbe_schwelle = {"30", "60"};
    ASSERT_EQ(zeichnen(), engine::Schritt::weiter);
    const QImage& b = bild.bild();
    b.save("tracks_tempo.png");
    // Points 0 and 1 reach back to the track start (value 0: below 30, blue); from point
    // 2 on 36 km/h lies between the thresholds (cyan).
    EXPECT_EQ(px(b, 40, 20), blau);
    EXPECT_EQ(px(b, 80, 20), cyan);
    EXPECT_EQ(px(b, 135, 60), cyan);
    // 9 has no time and 10 no window: no class, drawn in black
    EXPECT_EQ(px(b, 70, 90), schwarz);
    EXPECT_EQ(px(b, 130, 90), schwarz);
    EXPECT_EQ(p(9).colour_class, 1);
    EXPECT_EQ(p(5).colour_class, 5);
    EXPECT_EQ(d.hinweis_text, "");
}

TEST_F(Tracks, SettingsThatColourNothingLeaveTheirNote) {
    fixture();
    z().zeich_st.Lfarbe_sel.list_index = 1;
    z().zeich_st.Lfarbe_schwelle = {"60", "30"}; // the first not below the second
    zeichnen();
    EXPECT_EQ(d.hinweis_text, app::res_txt(5999));
    EXPECT_EQ(px(bild.bild(), 80, 20), rot) << "36 km/h is above 30: still drawn in its class";

    struct Fall { int16_t modus; std::string s0, s1; std::array<int16_t, 3> farbe; bool falsch; };
    for (const Fall& f : {Fall{1, "", "60", {3, 5, 4}, true}, Fall{1, "30", "", {3, 3, 4}, true},
                          Fall{1, "30", "", {3, 7, 4}, true}, Fall{1, "30", "", {3, 5, 4}, false},
                          Fall{1, "30", "60", {3, 5, 3}, true}, Fall{1, "30", "60", {3, 5, 5}, true},
                          Fall{1, "0:30", "0:45", {3, 5, 4}, false}, Fall{1, "abc", "", {3, 5, 4}, false}}) {
        d.hinweis_text.clear();
        z().zeich_st.Lfarbe_schwelle = {f.s0, f.s1};
        z().lfarbe_farbe[1] = f.farbe;
        zeichnen();
        EXPECT_EQ(d.hinweis_text == app::res_txt(5999), f.falsch) << f.s0 << " " << f.s1;
    }

    // Pulse mode on a track without pulse values: black, and the note says why
    z().lfarbe_farbe[1] = {3, 5, 4};
    z().zeich_st.Lfarbe_sel.list_index = 5;
    z().zeich_st.Lfarbe_schwelle = {"100", "130"};
    d.hinweis_text.clear();
    zeichnen();
    EXPECT_EQ(d.hinweis_text, app::res_txt(6499));
    EXPECT_EQ(px(bild.bild(), 40, 20), schwarz);
    // Altitude mode without altitudes, speed mode without times
    for (int i = 0; i <= 12; ++i) p(i).alt = draw::alt_none;
    z().zeich_st.Lfarbe_sel.list_index = 2;
    z().zeich_st.Lfarbe_schwelle = {"500", ""};
    d.hinweis_text.clear();
    zeichnen();
    EXPECT_EQ(d.hinweis_text, app::res_txt(6501));
    for (int i = 0; i <= 12; ++i) p(i).time = 0;
    z().zeich_st.Lfarbe_sel.list_index = 1;
    z().zeich_st.Lfarbe_schwelle = {"30", "60"};
    d.hinweis_text.clear();
    zeichnen();
    EXPECT_EQ(d.hinweis_text, app::res_txt(6500));
    // A list without a choice colours per track
    z().zeich_st.Lfarbe_sel.list_index = -1;
    d.hinweis_text.clear();
    EXPECT_EQ(zeichnen(), engine::Schritt::weiter);
    EXPECT_EQ(d.hinweis_text, "");
}

TEST_F(Tracks, PointsShownMakeThinnerLinesAndACircleAtEveryPoint) {
    platform::AufzeichnungsFlaeche f(800, 400);
    f.set_scale(0, 0, 200, 100);
    print::state().zeich = &f;
    punkte({{20, 20, 1, -1}, {60, 20}, {100, 20}});
    z().font_size[14] = 5;
    z().zeich_st.zeigen_p.value = 1;
    zeichnen();
    const std::vector<Aufruf> linien = f.nur(Aufruf::Art::linie);
    ASSERT_EQ(linien.size(), 2u);
    EXPECT_EQ(linien[0].draw_width, 2);
    const std::vector<Aufruf> kreise = f.nur(Aufruf::Art::kreis);
    ASSERT_EQ(kreise.size(), 3u);
    EXPECT_FLOAT_EQ(kreise[1].x2, 0.8f);
    EXPECT_FLOAT_EQ(kreise[1].x1, 60);

    // The hand drawing mode acts alike; without either only segment starts get a circle
    f.aufrufe.clear();
    z().zeich_st.zeigen_p.value = 0;
    z().zeich_st.handz.value = 1;
    zeichnen();
    EXPECT_EQ(f.nur(Aufruf::Art::kreis).size(), 3u);
    f.aufrufe.clear();
    z().zeich_st.handz.value = 0;
    zeichnen();
    EXPECT_EQ(f.nur(Aufruf::Art::kreis).size(), 1u);
    EXPECT_EQ(f.nur(Aufruf::Art::linie).at(0).draw_width, 5);
    print::state().zeich = &bild;
}

TEST_F(Tracks, APauseOfRepeatedPositionsKeepsTheLineBroken) {
    platform::AufzeichnungsFlaeche f(800, 400);
    f.set_scale(0, 0, 200, 100);
    print::state().zeich = &f;
    punkte({{20, 20, 1, -1}, {40, 20}, {60, 20, 0, -1}, {80, 20}, {100, 20}});
    p(2).lon = p(1).lon; // the segment start repeats the position before it
    p(2).lat = p(1).lat;
    zeichnen();
    std::vector<Aufruf> linien = f.nur(Aufruf::Art::linie);
    ASSERT_EQ(linien.size(), 2u) << "0-1 and 3-4; 1-2 and 2-3 stay broken";
    EXPECT_FLOAT_EQ(linien[1].x1, 80);
    // Another pause setting: the break ends at the segment start itself
    f.aufrufe.clear();
    engine::state().pause_inst = 1;
    zeichnen();
    linien = f.nur(Aufruf::Art::linie);
    ASSERT_EQ(linien.size(), 3u);
    EXPECT_FLOAT_EQ(linien[1].x1, 60);
    print::state().zeich = &bild;
}

TEST_F(Tracks, WhiteUnderlayOnAMapAndSemiTransparentLines) {
    platform::AufzeichnungsFlaeche f(800, 400);
    f.set_scale(0, 0, 200, 100);
    print::state().zeich = &f;
    punkte({{20, 20, 1, -1}, {60, 20}, {60, 20, 0, -1}, {100, 50}, {250, 50}});
    p(2).lon = p(1).lon;
    z().zeich_st.zeigen_k.value = 1;
    z().zeich_st.zeigen_k_w.value = 1;
    z().font_size[14] = 2;
    z().font_size[19] = 1;
    engine::state().pause_inst = 1; // the underlay keeps its breaks across repeats anyway
    zeichnen();
    const std::vector<Aufruf> linien = f.nur(Aufruf::Art::linie);
    // The underlay: 0-1 and 3-4 (clipped), white, 3 × 2 wide, copying
    ASSERT_GE(linien.size(), 3u);
    EXPECT_EQ(linien[0].farbe, weiss);
    EXPECT_EQ(linien[0].draw_width, 6);
    EXPECT_EQ(linien[0].draw_mode, platform::mode_copy_pen);
    size_t weisse = 0;
    while (weisse < linien.size() && linien[weisse].farbe == weiss) ++weisse;
    EXPECT_EQ(weisse, 2u);
    EXPECT_FLOAT_EQ(linien[1].x2, 200) << "clipped at the edge";
    // Then the track, masked onto what lies below, 2 wide, with its own break rule
    EXPECT_EQ(linien[weisse].farbe, blau);
    EXPECT_EQ(linien[weisse].draw_width, 2);
    EXPECT_EQ(linien[weisse].draw_mode, platform::mode_mask_pen);
    EXPECT_EQ(linien.size() - weisse, 3u) << "0-1, 2-3 and 3-4";
    EXPECT_TRUE(f.nur(Aufruf::Art::kreis).size() == 2u) << "no circles in the underlay";
    EXPECT_EQ(f.draw_mode, platform::mode_copy_pen) << "copying again after the walk";
    // No hit map cells from the underlay: the cell of the last inside point holds 1 only
    EXPECT_EQ(treffer(100, 50), 1);
    print::state().zeich = &bild;
}

TEST_F(Tracks, AnAbortAtAYieldEndsThePass) {
    fixture();
    // A clock that moves 0.6 s at every reading (the walk reads it at every eighth point):
    // the ninth point is due for a yield, and the user presses the abort button while
    // events run.
    double t = 1000;
    int pumpen = 0;
    const platform::ZeitHooks alt = platform::set_zeit_hooks(
        {[&] { return t += 0.6; }, [&] { ++pumpen; app::jobs().job_abbruch = 1; }, [](int) {}});
    const engine::Schritt s = zeichnen();
    platform::set_zeit_hooks(alt);
    EXPECT_EQ(s, engine::Schritt::abschluss);
    EXPECT_EQ(pumpen, 1);
    EXPECT_NE(p(0).colour, 0);
    EXPECT_EQ(p(12).colour, 0) << "the walk ended before the last point";
    EXPECT_EQ(bild.draw_mode, platform::mode_copy_pen);
}

TEST_F(Tracks, TheLegendOnAPrintoutReadsUpwardsInTheClassColours) {
    fixture();
    platform::AufzeichnungsFlaeche vorschau(800, 400);
    vorschau.set_scale(0, 0, 200, 100);
    print::state().zeich = &vorschau;
    app::state().druck_sw = true; // in colour
    z().zeich_st.Lfarbe_sel.list_index = 1;
    z().zeich_st.Lfarbe_schwelle = {"30", "60"};
    ASSERT_EQ(zeichnen(1), engine::Schritt::weiter);
    const std::vector<Aufruf> texte = drucker->nur(Aufruf::Art::text_gedreht);
    const std::string u = app::state().einheit_speed_text;
    ASSERT_EQ(texte.size(), 3u);
    const std::vector<std::string> soll = {"<30 " + u + " ", ">30 " + u + " ", ">60 " + u + " "};
    const std::vector<uint32_t> farben = {blau, cyan, rot};
    float y = 98; // the column starts 2 mm above the field's lower edge
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(texte[i].text, soll[i]);
        EXPECT_DOUBLE_EQ(texte[i].winkel, 90);
        EXPECT_EQ(texte[i].farbe, farben[i]);
        EXPECT_FLOAT_EQ(texte[i].x1, 0);
        EXPECT_FLOAT_EQ(texte[i].y1, y) << i;
        EXPECT_EQ(texte[i].font_size, 5);
        y -= 2.0f * static_cast<float>(soll[i].size()) + 1; // 2 mm per character, then 1 mm
    }
    EXPECT_FLOAT_EQ(d.spalte_y, y - 1);
    // The preview shows the three bars in black and none of the text
    size_t balken = 0;
    for (const Aufruf& a : vorschau.nur(Aufruf::Art::linie))
        if (a.farbe == schwarz && a.x1 == 2.5f) ++balken;
    EXPECT_EQ(balken, 3u);
    EXPECT_TRUE(vorschau.nur(Aufruf::Art::text_gedreht).empty());
    // The track on the printout in its colours, 3 dots wide
    bool blaue_linie = false;
    for (const Aufruf& a : drucker->nur(Aufruf::Art::linie))
        if (a.farbe == blau && a.draw_width == 3) blaue_linie = true;
    EXPECT_TRUE(blaue_linie);

    // In black and white the track is black; without a second threshold two entries
    drucker->aufrufe.clear();
    app::state().druck_sw = false;
    z().lfarbe_schwellen[1][1] = "";
    zeichnen(1);
    EXPECT_EQ(drucker->nur(Aufruf::Art::text_gedreht).size(), 2u);
    for (const Aufruf& a : drucker->nur(Aufruf::Art::linie))
        if (a.farbe != weiss) EXPECT_EQ(a.farbe, schwarz);
    // On the screen, or per track, no legend
    drucker->aufrufe.clear();
    zeichnen(0);
    z().zeich_st.Lfarbe_sel.list_index = 0;
    zeichnen(1);
    EXPECT_TRUE(drucker->nur(Aufruf::Art::text_gedreht).empty());
    print::state().zeich = &bild;
}

TEST_F(Tracks, TheLegendOnAPdfPage) {
    testsupport::TempDir dir;
    const std::string pdf = dir.file("legende.pdf");
    auto echt = std::make_unique<print::QtDrucker>("", true, pdf);
    print::QtDrucker* dr = echt.get();
    print::drucker_setzen(std::move(echt), 0);
    dr->set_scale_mode(platform::scale_mm);
    dr->set_font_name("Arial");
    platform::AufzeichnungsFlaeche vorschau(800, 400);
    vorschau.set_scale(0, 0, 200, 100);
    print::state().zeich = &vorschau;
    app::state().druck_sw = true;
    fixture();
    z().zeich_st.Lfarbe_sel.list_index = 1;
    z().zeich_st.Lfarbe_schwelle = {"30", "60"};
    ASSERT_EQ(zeichnen(1), engine::Schritt::weiter);
    dr->end_doc();
    std::ifstream datei(pdf, std::ios::binary);
    ASSERT_TRUE(datei.good());
    // The page as a picture: the legend's three colours lie in the strip along the left edge.
    const std::string png = dir.file("legende");
    const std::string cmd = "pdftoppm -r 200 -png -singlefile '" + pdf + "' '" + png + "' 2>/dev/null";
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm missing";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    QImage seite(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(seite.isNull());
    seite.save("tracks_legende_pdf.png");
    // 200 dpi: the page's printable area starts 10 mm in; the legend column is the first
    // few millimetres of it, from the field's lower edge (100 mm) upwards.
    const double mm = 200 / 25.4;
    int blaue = 0, cyane = 0, rote = 0;
    for (int j = static_cast<int>(10 * mm); j < static_cast<int>(112 * mm) && j < seite.height(); ++j)
        for (int i = static_cast<int>(10 * mm); i < static_cast<int>(16 * mm); ++i) {
            const QColor c(seite.pixel(i, j));
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100) ++blaue;
            if (c.blue() > 150 && c.green() > 150 && c.red() < 100) ++cyane;
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++rote;
        }
    EXPECT_GT(blaue, 0);
    EXPECT_GT(cyane, 0);
    EXPECT_GT(rote, 0);
    // The texts, as a text extractor finds them on the page
    const std::string txt = dir.file("legende.txt");
    if (std::system(("pdftotext '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()) == 0) {
        std::ifstream t(txt);
        std::stringstream inhalt;
        inhalt << t.rdbuf();
        EXPECT_NE(inhalt.str().find("<30"), std::string::npos) << inhalt.str();
        EXPECT_NE(inhalt.str().find(">60"), std::string::npos) << inhalt.str();
    }
    print::state().zeich = &bild;
}

} // namespace
