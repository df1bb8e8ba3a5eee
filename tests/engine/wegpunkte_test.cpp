// The waypoint, proximity and scale-bar passes drawn offscreen: the hit map first, then
// pixels at places computed from the sheet (200 × 100 mm on 800 × 400 pixels, 4 pixels per
// millimetre), then the same page printed to PDF.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QFontDatabase>
#include <QImage>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "engine/wegpunkte.h"
#include "engine/zeichnen.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/bild_flaeche.h"
#include "platform/flaeche.h"
#include "print/ausgabe.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr float px_mm = 4; // pixels per sheet millimetre

class WegpunkteTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        geo::reset_state();
        model::reset_state();
        draw::reset_state();
        print::reset_state();
        engine::reset_state();
        testsupport::load_shipped_texts();
        geo::posform_builtin_fill();
        ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        model::standin().form1.sort = 0;
        ASSERT_GE(QFontDatabase::addApplicationFont(
                      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
                  0);

        app::DrawSettings& z = app::state().zeich_einst;
        z.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        z.zeich_status = 2;
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.zeich_font = "Arial";
        zn.feld_breite = 200;
        zn.feld_hoehe = 100;
        zn.rand_links = 10;
        zn.rand_oben = 10;
        zn.innen_breite = 180;
        zn.innen_hoehe = 80;
        zn.massstab = 10000;
        zn.pixel_treffer.dimensionieren(200, 100);

        fenster.set_scale(0, 0, 200, 100);
        fenster.set_font_name("Arial");
        fenster.set_font_size(8);
        print::state().zeich = &fenster;
        d.ziel = 0;
    }
    void TearDown() override {
        print::state().zeich = nullptr;
        print::reset_state();
        engine::reset_state();
        draw::reset_state();
        model::reset_state();
        geo::reset_state();
        app::reset_jobs();
        app::reset_state();
    }
    app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }
    draw::TrefferKarte& karte() { return draw::state().zeichnung.pixel_treffer; }
    // A waypoint at (x, y) mm of the drawing (its screen cache) with a row in the main list.
    int32_t wp(const std::string& name, const std::string& comment, float x, float y, bool marked = false,
               int16_t prox = 0) {
        model::ModelState& s = model::state();
        model::wayp_rec w;
        w.name = name;
        w.comment = comment;
        w.scr_x = x;
        w.scr_y = y;
        w.prox = prox;
        s.wayp.push_back(w);
        s.wayp_max = static_cast<int32_t>(s.wayp.size()) - 1;
        model::waypl_einfueg(s.wayp_max, marked);
        // The lists as the pass finds them: a yield on a slow machine sees them unchanged.
        d.listen_merken();
        return s.wayp_max;
    }
    QColor pixel(float x_mm, float y_mm) {
        return fenster.bild().pixelColor(static_cast<int>(x_mm * px_mm), static_cast<int>(y_mm * px_mm));
    }
    // Fills the picture with a colour (a map under the drawing).
    void karte_malen(uint32_t farbe) { fenster.fill_box(0, 0, 200, 100, static_cast<int32_t>(farbe)); }
    engine::Schritt beide() {
        const engine::Schritt s = engine::umkreise_zeichnen(d);
        if (s != engine::Schritt::weiter) return s;
        return engine::wegpunkte_zeichnen(d);
    }

    testsupport::ScriptedBoxesScope boxes;
    platform::BildFlaeche fenster{800, 400, 96};
    engine::Durchgang d;
};

TEST(SymbolFarbe, TheColourSuffixChoosesTheFill) {
    app::reset_state();
    struct Case { int16_t slot; uint32_t farbe; };
    const Case cases[] = {{255, 0},        {0, 0},         {1, 0xFF},      {9, 0xFF},     {2, 0xFF00},
                          {10, 0xFF00},    {3, 0xFFFF},    {11, 0xFFFF},   {4, 0xFF0000}, {12, 0xFF0000},
                          {5, 0xFF00FF},   {13, 0xFF00FF}, {6, 0xFFFF00},  {14, 0xFFFF00}, {15, 0xFFFFFF},
                          {7, 0x8000000F}, {8, 0x8000000F}};
    for (const Case& c : cases) EXPECT_EQ(engine::symbol_farbe(c.slot), c.farbe) << c.slot;
}

TEST(MassstabLaenge, APowerOfTenNotAboveAThirdOfTheInnerHeight) {
    struct Case { float innen_hoehe; double massstab; float fakt; double laenge; std::string text; };
    const Case cases[] = {
        {300, 25000, 1000, 1, "1 km"},         // 2.5 km
        {180, 10000, 1000, 0.1, "0.1 km"},     // 0.6 km
        {180, 250000, 1609.344f, 1, "1 mi"},   // 9.3 mi
        {180, 250000, 1000, 10, "10 km"},      // 15 km
        {180, 10000, 0.3048f, 1000, "1000 ft"},// 1968.5 ft
        {180, 0, 1000, 0, ""},                 // no scale yet
    };
    for (const Case& c : cases) {
        const double l = engine::massstab_laenge(c.innen_hoehe, c.massstab, c.fakt);
        EXPECT_NEAR(l, c.laenge, 1e-9) << c.massstab;
        if (l > 0) {
            const std::string einheit = c.text.substr(c.text.find(' ') + 1);
            EXPECT_EQ(engine::massstab_text(l, einheit), c.text);
        }
    }
}

TEST_F(WegpunkteTest, TheHitMapHoldsTheSymbolsAndTheirLabels) {
    panel().zeigen_w.value = 1;
    panel().Zeigen_wn.value = 1;
    const int32_t a = wp("ALPHA", "red one&R", 50, 50);
    const int32_t b = wp("BRAVO", "", 100, 50, true);
    const int32_t c = wp("CHARLIE", "", 150, 50, false, 2);
    ASSERT_EQ(beide(), engine::Schritt::weiter);

    // Each symbol: 1000 at its cell, its number in the 5 × 5 block around it.
    for (int32_t i : {a, b, c}) {
        const int x = 50 + 50 * i;
        EXPECT_GE(karte().at(x, 50, 0), 1000) << i;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) EXPECT_EQ(karte().at(x + dx, 50 + dy, 1), i + 1) << i;
        EXPECT_EQ(karte().at(x - 3, 47, 1), 0) << i;
        // The label right of the symbol, its top edge level with the point.
        EXPECT_EQ(karte().at(x + 5, 51, 1), i + 1) << i;
        EXPECT_GE(karte().at(x + 5, 51, 0), 1) << i;
        EXPECT_EQ(karte().at(x + 5, 48, 1), 0) << i;
    }
    EXPECT_EQ(d.ohne_platz, 0);
    EXPECT_EQ(d.inhalt_flags & 2, 2);
    // Every label placed.
    for (int32_t i : {a, b, c}) EXPECT_EQ(model::state().wayp[static_cast<size_t>(i)].draw_state, 0);
}

// A picture surface that sets every small circle at once, none gathered.
class EinzelnFlaeche : public platform::BildFlaeche {
public:
    using BildFlaeche::BildFlaeche;
    void kreise_sammeln(bool) override {}
};

// The pass gathers its discs and symbols: the picture and the hit map are those of the same
// pass drawing each at once, on windows of several sizes (symbol radii of 1 to 6 pixels),
// over a map with white discs, with coloured, marked and overlapping waypoints and some
// beyond the drawing field.
TEST_F(WegpunkteTest, GatheredSymbolsGiveThePictureAndHitMapOfSymbolsDrawnOneByOne) {
    panel().zeigen_w.value = 1;
    panel().zeigen_k.value = 1;
    panel().zeigen_k_w.value = 1;
    std::mt19937 zufall(46);
    std::uniform_real_distribution<float> x(-3, 203), y(-3, 103);
    const char* const kommentare[] = {"", "&R", "&DB", "x&X", "&G", "plain", "&Y"};
    for (int i = 0; i < 2000; ++i) {
        const float wx = x(zufall), wy = y(zufall);
        wp("W" + std::to_string(i), kommentare[i % 7], wx, wy, i % 5 == 0);
    }
    for (const auto& [breite, hoehe] : {std::pair{800, 400}, std::pair{1500, 750}, std::pair{250, 125}}) {
        auto durchgang = [&](platform::BildFlaeche& f) {
            print::state().zeich = &f;
            f.set_scale(0, 0, 200, 100);
            f.fill_box(0, 0, 200, 100, 0x808000);
            karte().dimensionieren(200, 100);
            EXPECT_EQ(beide(), engine::Schritt::weiter);
            const draw::TrefferKarte k = karte();
            print::state().zeich = &fenster;
            return k;
        };
        platform::BildFlaeche gesammelt(breite, hoehe);
        EinzelnFlaeche einzeln(breite, hoehe);
        const draw::TrefferKarte k1 = durchgang(gesammelt);
        const draw::TrefferKarte k2 = durchgang(einzeln);
        EXPECT_EQ(gesammelt.bild(), einzeln.bild()) << breite;
        int unterschiede = 0, belegt = 0;
        for (int32_t e = 0; e <= 1; ++e)
            for (int32_t cy = -2; cy <= k1.ub_y(); ++cy)
                for (int32_t cx = -2; cx <= k1.ub_x(); ++cx) {
                    if (k1.at(cx, cy, e) != k2.at(cx, cy, e)) ++unterschiede;
                    if (e == 1 && k1.at(cx, cy, e) != 0) ++belegt;
                }
        EXPECT_EQ(unterschiede, 0) << breite;
        // The symbols were drawn at all: most of the field is covered.
        EXPECT_GT(belegt, 10000) << breite;
    }
}

TEST_F(WegpunkteTest, SymbolsAreColouredByTheirSuffixAndMarkedOnesRed) {
    panel().zeigen_w.value = 1;
    wp("A", "&DB", 40, 50);
    wp("B", "", 80, 50, true);
    wp("C", "plain", 120, 50);
    wp("D", "x&X", 160, 50);
    ASSERT_EQ(beide(), engine::Schritt::weiter);
    EXPECT_EQ(pixel(40, 50), QColor(0, 0, 255));
    EXPECT_EQ(pixel(80, 50), QColor(255, 0, 0));
    EXPECT_EQ(pixel(120, 50), QColor(0, 0, 0));
    EXPECT_EQ(pixel(160, 50), QColor(0, 0, 0));
    // The symbol's radius is 0.8 mm: 1.5 mm away the paper is white.
    EXPECT_EQ(pixel(41.5f, 50), QColor(255, 255, 255));
    // Without names, comments or symbol names there is nothing to label.
    EXPECT_EQ(karte().at(45, 51, 1), 0);
}

TEST_F(WegpunkteTest, OverAMapEachShownWaypointHasAWhiteDisc) {
    panel().zeigen_w.value = 1;
    panel().zeigen_k.value = 1;
    panel().zeigen_k_w.value = 1;
    karte_malen(0x808000); // teal map
    wp("A", "&R", 50, 50);
    ASSERT_EQ(beide(), engine::Schritt::weiter);
    EXPECT_EQ(pixel(50, 50), QColor(255, 0, 0));
    // Twice the symbol's radius: white at 1.2 mm, the map at 2 mm.
    EXPECT_EQ(pixel(51.2f, 50), QColor(255, 255, 255));
    EXPECT_EQ(pixel(52, 50), QColor(0, 128, 128));

    // Without the white borders option no disc.
    panel().zeigen_k_w.value = 0;
    karte_malen(0x808000);
    draw::state().zeichnung.pixel_treffer.dimensionieren(200, 100);
    ASSERT_EQ(beide(), engine::Schritt::weiter);
    EXPECT_EQ(pixel(51.2f, 50), QColor(0, 128, 128));
}

TEST_F(WegpunkteTest, ProximityDiscsAreTranslucentWithARedRim) {
    panel().zeigen_w.value = 1;
    // 2 × 100 m at 1 : 10 000: a radius of 20 mm.
    wp("P", "", 100, 50, false, 2);
    wp("Q", "", 20, 20, false, 0);
    karte_malen(0xFF0000); // a blue map over the left half only below
    fenster.fill_box(100, 0, 200, 100, 0xFFFFFF);
    ASSERT_EQ(engine::umkreise_zeichnen(d), engine::Schritt::weiter);
    const QColor standard = platform::farbe_qt(0x8000000F);
    // Inside over the white half: the button face; over the blue half: still blue.
    EXPECT_EQ(pixel(110, 50), standard);
    const QColor blau = pixel(90, 50);
    EXPECT_EQ(blau.red(), 0);
    EXPECT_EQ(blau.green(), 0);
    EXPECT_EQ(blau.blue(), standard.blue());
    // The rim 20 mm below the centre is red (masked with white paper).
    bool rand = false;
    for (int dy = -2; dy <= 2; ++dy)
        if (fenster.bild().pixelColor(400, 280 + dy) == QColor(255, 0, 0)) rand = true;
    EXPECT_TRUE(rand);
    // Outside the disc the paper stays white; the waypoint without radius has none.
    EXPECT_EQ(pixel(125, 50), QColor(255, 255, 255));
    EXPECT_EQ(pixel(150, 90), QColor(255, 255, 255));
    EXPECT_FLOAT_EQ(d.spalte_x, 0);
    EXPECT_FLOAT_EQ(d.spalte_y, 100);
    EXPECT_EQ(fenster.fill_style, platform::fill_transparent);
}

TEST_F(WegpunkteTest, OnlyMarkedWaypointsWhenTheMarkedOnlyBoxIsTicked) {
    panel().zeigen_w.value = 1;
    panel().zeigen_wm.value = 1;
    wp("P", "", 50, 50, false, 2);
    wp("Q", "", 150, 50, true, 2);
    ASSERT_EQ(beide(), engine::Schritt::weiter);
    EXPECT_EQ(pixel(50, 60), QColor(255, 255, 255));
    EXPECT_EQ(pixel(150, 60), platform::farbe_qt(0x8000000F));
    // The unmarked one is not drawn at all.
    EXPECT_EQ(pixel(50, 50), QColor(255, 255, 255));
    EXPECT_EQ(karte().at(50, 50, 1), 0);
    EXPECT_EQ(karte().at(150, 50, 1), 2);
}

TEST_F(WegpunkteTest, OnlyRoutePointsWithoutWaypoints) {
    panel().zeigen_w.value = 0;
    panel().zeigen_r.value = 1;
    panel().Zeigen_wn.value = 1;
    wp("R", "&G", 50, 50);
    wp("S", "", 150, 50);
    model::state().wayp[0].draw_state = 1; // a point of a drawn route
    ASSERT_EQ(beide(), engine::Schritt::weiter);
    EXPECT_EQ(pixel(50, 50), QColor(0, 255, 0));
    EXPECT_EQ(karte().at(50, 50, 1), 1);
    // No label for a route point, nothing for the other.
    EXPECT_EQ(karte().at(55, 51, 1), 0);
    EXPECT_EQ(pixel(150, 50), QColor(255, 255, 255));
    EXPECT_EQ(model::state().wayp[0].draw_state, 1);
}

TEST_F(WegpunkteTest, AWaypointOutsideTheAreaIsNotDrawn) {
    panel().zeigen_w.value = 1;
    panel().Zeigen_wn.value = 1;
    // The bottom strip of half the top margin is outside: y = 100 - 5 + 0.5.
    wp("EDGE", "", 200, 50);
    wp("LOW", "", 50, 95.5f);
    ASSERT_EQ(beide(), engine::Schritt::weiter);
    EXPECT_EQ(karte().at(200, 50, 1), 1);
    EXPECT_EQ(karte().at(50, 95, 1), 0);
    EXPECT_EQ(model::state().wayp[1].draw_state, 0);
}

TEST_F(WegpunkteTest, ALabelWithoutPlaceIsCountedInTheSecondSweep) {
    panel().zeigen_w.value = 1;
    panel().Zeigen_wn.value = 1;
    // A field too small for the name anywhere.
    draw::Zeichnung& zn = draw::state().zeichnung;
    zn.feld_breite = 12;
    zn.feld_hoehe = 12;
    zn.rand_oben = 0;
    zn.pixel_treffer.dimensionieren(12, 12);
    wp("A NAME FAR TOO LONG FOR THE FIELD", "", 6, 6);
    ASSERT_EQ(beide(), engine::Schritt::weiter);
    EXPECT_EQ(d.ohne_platz, 1);
    EXPECT_EQ(model::state().wayp[0].draw_state, -1);
}

TEST_F(WegpunkteTest, TheStagesShowTheirTexts) {
    panel().zeigen_w.value = 1;
    wp("A", "", 50, 50);
    app::HeadlessJobWindows& op = app::headless_job_windows();
    ASSERT_EQ(engine::umkreise_zeichnen(d), engine::Schritt::weiter);
    EXPECT_EQ(op.anz, app::res_txt(5040));
    ASSERT_EQ(engine::wegpunkte_zeichnen(d), engine::Schritt::weiter);
    EXPECT_EQ(op.anz, app::res_txt(5140));
}

TEST_F(WegpunkteTest, AnAbortAtTheStartEndsThePass) {
    panel().zeigen_w.value = 1;
    wp("A", "", 50, 50);
    app::jobs().job_abbruch = 1;
    EXPECT_EQ(engine::umkreise_zeichnen(d), engine::Schritt::abschluss);
    EXPECT_EQ(engine::wegpunkte_zeichnen(d), engine::Schritt::abschluss);
    EXPECT_EQ(karte().at(50, 50, 1), 0);
}

TEST_F(WegpunkteTest, TheScaleBarPointsNorthWithItsMarksAndLabel) {
    // A bar from B (150, 60) to T (150, 20): 40 mm, 1 km at 1 : 25 000.
    engine::massstab_balken_zeichnen(d, 150, 60, 150, 20, "1 km");
    const QColor magenta(255, 0, 255);
    EXPECT_EQ(pixel(150, 40), magenta);
    EXPECT_EQ(pixel(150, 21), magenta);
    // A tenth mark one unit to the right at a quarter... at the third tenth (y = 48).
    EXPECT_EQ(fenster.bild().pixelColor(static_cast<int>(150.6f * px_mm), static_cast<int>(48 * px_mm)), magenta);
    // White background beside the bar, nothing beyond T's arrowhead.
    EXPECT_EQ(pixel(151, 30), QColor(255, 255, 255));
    EXPECT_EQ(pixel(150, 70), QColor(255, 255, 255));
    // The label below B and the "N" above T on white boxes, in magenta.
    bool label = false, nord = false;
    for (int x = 140 * 4; x < 160 * 4; ++x) {
        for (int y = 60 * 4; y < 66 * 4; ++y)
            if (fenster.bild().pixelColor(x, y) == magenta) label = true;
        for (int y = 14 * 4; y < 20 * 4; ++y)
            if (fenster.bild().pixelColor(x, y) == magenta) nord = true;
    }
    EXPECT_TRUE(label);
    EXPECT_TRUE(nord);
}

TEST_F(WegpunkteTest, TheSamePagePrintedToPdf) {
    testsupport::TempDir dir;
    const std::string datei = dir.file("wegpunkte.pdf");
    print::drucker_setzen(std::make_unique<print::QtDrucker>("PDF", true, datei), 0);
    print::Drucker& p = print::drucker();
    p.set_scale_mode(platform::scale_mm);
    p.set_font_name("Arial");
    p.set_font_size(8);
    app::state().druck_sw = true;
    panel().zeigen_w.value = 1;
    panel().Zeigen_wn.value = 1;
    wp("ALPHA", "&R", 50, 50);
    wp("BRAVO", "", 100, 50, true, 2);
    d.ziel = 1;
    ASSERT_EQ(beide(), engine::Schritt::weiter);
    engine::massstab_balken_zeichnen(d, 150, 60, 150, 20, "1 km");
    p.end_doc();
    QFile f(QString::fromStdString(datei));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("%PDF"));
    EXPECT_GT(inhalt.size(), 1000);
    // The window shows the preview: the labels as black boxes, the marked symbol black.
    EXPECT_EQ(pixel(100, 50), QColor(255, 0, 0));
    EXPECT_EQ(karte().at(100, 50, 1), 2);
    bool box = false;
    for (int x = 51 * 4; x < 60 * 4; ++x)
        if (fenster.bild().pixelColor(x, 51 * 4) == QColor(0, 0, 0)) box = true;
    EXPECT_TRUE(box);
}

} // namespace
