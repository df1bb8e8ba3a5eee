// The arithmetic of the set-up steps of a drawing pass: the scale and its rounding, the
// sheet scroll bars, the sheet size and the window's proportions, the sheet boundaries and
// their numbers, and the view-change test.
#include <gtest/gtest.h>

#include "app/ini.h"
#include "draw/projektion_fixture.h"
#include "engine/blatt.h"
#include "engine/massstab.h"
#include "engine/rahmen.h"
#include "engine/sicht.h"
#include "support/language_texts.h"

using namespace drawtest;

namespace {

TEST(Massstab, FittingScaleTakesTheNarrowerSide) {
    // 10 km by 5 km on an inner area of 260 x 170 mm: 38461.5 and 29411.8.
    EXPECT_EQ(engine::massstab_passend(10000, 5000, 260, 170), 38462);
    EXPECT_EQ(engine::massstab_passend(5000, 10000, 260, 170), 58824);
    EXPECT_EQ(engine::massstab_passend(0, 0, 260, 170), 0);
}

TEST(Massstab, Rounding) {
    struct { int32_t m; bool uebersicht; int32_t erwartet; } faelle[] = {
        {7150, true, 7500},  {7150, false, 7000}, {1999, true, 2000}, {1999, false, 2000},
        {38462, true, 38500}, {38462, false, 38500}, {38200, false, 38000}, {2000, true, 2000},
        {1901, true, 2000},  {1949, false, 1900}, {49, false, 0},       {49, true, 100},
        {0, true, 0},        {100, true, 100},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(engine::massstab_runden(f.m, f.uebersicht), f.erwartet) << f.m << " " << f.uebersicht;
}

TEST(Massstab, SheetBarMaxima) {
    EXPECT_EQ(engine::blatt_maximum(100000, 25000), 40);
    EXPECT_EQ(engine::blatt_maximum(99999, 25000), 30);
    EXPECT_EQ(engine::blatt_maximum(2999 * 100, 100), 29990);
    // 3000 times the print scale or more: 30000.
    EXPECT_EQ(engine::blatt_maximum(3000 * 100, 100), 30000);
    EXPECT_EQ(engine::blatt_maximum(2147483000, 100), 30000);
}

TEST(Blatt, PrinterKey) {
    struct { const char* text; float lang; float kurz; } faelle[] = {
        {"", 278.9f, 197.4f},           {"0", 278.9f, 197.4f},
        {"290.5 200.1", 290.5f, 200.1f}, {"200.1 290.5", 290.5f, 200.1f},
        {"290.5", 278.9f, 197.4f},       // one number: no short side
        {"290.5 0", 278.9f, 197.4f},     {"-290 -200", 278.9f, 197.4f},
        {"290 40", 278.9f, 197.4f},      // implausibly small
        {"290,5 200,1", 290.5f, 200.1f}, {"abc def", 278.9f, 197.4f},
    };
    for (const auto& f : faelle) {
        float l = 0, k = 0;
        engine::papier_aus_text(f.text, l, k);
        EXPECT_FLOAT_EQ(l, f.lang) << f.text;
        EXPECT_FLOAT_EQ(k, f.kurz) << f.text;
    }
    EXPECT_EQ(engine::papier_text(278.9f, 197.4f), "278.9 197.4");
}

TEST(Blatt, OrientationByTheViewsShape) {
    int16_t quer = 2;
    EXPECT_FALSE(engine::querformat_waehlen(quer, 1000, 3000)); // tall and narrow
    EXPECT_EQ(quer, 0);
    quer = 2;
    EXPECT_TRUE(engine::querformat_waehlen(quer, 3000, 1000));
    EXPECT_EQ(quer, 1);
    quer = 1;
    EXPECT_TRUE(engine::querformat_waehlen(quer, 1000, 3000));
    quer = 0;
    EXPECT_FALSE(engine::querformat_waehlen(quer, 3000, 1000));
}

TEST(Blatt, WindowTakesTheSheetsProportions) {
    // Landscape: a tall window is turned and its height follows its width.
    auto m = engine::blatt_masse(600, 900, false, true, 1000, 278.9f, 197.4f);
    EXPECT_FLOAT_EQ(m.fenster_breite, 900);
    EXPECT_FLOAT_EQ(m.fenster_hoehe, 900 * 197.4f / 278.9f);
    EXPECT_FLOAT_EQ(m.feld_breite, 278.9f);
    EXPECT_FLOAT_EQ(m.feld_hoehe, 197.4f);
    EXPECT_FLOAT_EQ(m.zeich_breite, 900);
    // Portrait: a wide window is turned and its width follows its height.
    m = engine::blatt_masse(900, 600, false, false, 1000, 278.9f, 197.4f);
    EXPECT_FLOAT_EQ(m.fenster_hoehe, 900);
    EXPECT_FLOAT_EQ(m.fenster_breite, 900 * 197.4f / 278.9f);
    EXPECT_FLOAT_EQ(m.feld_breite, 197.4f);
    EXPECT_FLOAT_EQ(m.feld_hoehe, 278.9f);
    EXPECT_FLOAT_EQ(m.zeich_breite, 900);
    EXPECT_FLOAT_EQ(m.zeich_hoehe, 900 * 197.4f / 278.9f);
    // Portrait taller than the screen: shrunk to the screen's height.
    m = engine::blatt_masse(900, 1200, false, false, 800, 278.9f, 197.4f);
    EXPECT_FLOAT_EQ(m.fenster_hoehe, 800);
    EXPECT_FLOAT_EQ(m.fenster_breite, 800 * 197.4f / 278.9f);
    // Maximised: always landscape, the height follows the window.
    m = engine::blatt_masse(1600, 1000, true, false, 1000, 278.9f, 197.4f);
    EXPECT_TRUE(m.quer);
    EXPECT_FLOAT_EQ(m.fenster_breite, 1600);
    EXPECT_FLOAT_EQ(m.feld_breite, 278.9f);
    EXPECT_FLOAT_EQ(m.feld_hoehe, 278.9f * 1000 / 1600);
}

// A pass after a resize or the web map leaves a window that has the sheet's proportion
// within a pixel as it is, unless it is taller than the height cap (the most the screen lets
// its frame be); every pass after the first keeps the size the first one set.
TEST(Blatt, AWindowWithTheSheetsProportionKeepsItsSize) {
    const float lang = 278.9f, kurz = 197.4f;
    struct Fall {
        const char* name;
        float breite, hoehe;
        bool quer;
        float schirm;           // the height cap
        float soll_b, soll_h;   // the size the pass asks for
    };
    const Fall faelle[] = {
        {"portrait, the cap below it", 500, 707, false, 700, 700 * kurz / lang, 700},
        {"portrait, the cap below it (2)", 637, 900, false, 872, 872 * kurz / lang, 872},
        {"portrait, the cap at it", 637, 900, false, 900, 637, 900},
        {"portrait, within a pixel", 638, 900, false, 1000, 638, 900},
        {"portrait, far from it", 640, 900, false, 1000, 900 * kurz / lang, 900},
        {"portrait, far from it and over the cap", 700, 1200, false, 800, 800 * kurz / lang, 800},
        {"landscape, as a pass made it", 900, 637, true, 1000, 900, 637},
        {"landscape, as the resize makes it", 900, 636, true, 1000, 900, 636},
        {"landscape, a pixel and more off", 900, 635, true, 1000, 900, 900 * kurz / lang},
        {"landscape, far from it", 900, 600, true, 1000, 900, 900 * kurz / lang},
        {"landscape asked of a portrait window", 637, 900, true, 1000, 900, 900 * kurz / lang},
        {"portrait asked of a landscape window", 900, 637, false, 1000, 900 * kurz / lang, 900},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto m = engine::blatt_masse(f.breite, f.hoehe, false, f.quer, f.schirm, lang, kurz);
        EXPECT_FLOAT_EQ(m.fenster_breite, f.soll_b);
        EXPECT_FLOAT_EQ(m.fenster_hoehe, f.soll_h);
        EXPECT_FLOAT_EQ(m.zeich_breite, std::max(f.soll_b, f.soll_h));
        EXPECT_FLOAT_EQ(m.zeich_hoehe, std::min(f.soll_b, f.soll_h));
        EXPECT_FLOAT_EQ(m.feld_breite, f.quer ? lang : kurz);
        EXPECT_FLOAT_EQ(m.feld_hoehe, f.quer ? kurz : lang);
        // The next pass, on the window at the size asked (in whole pixels), keeps it.
        const float b = std::round(m.fenster_breite), h = std::round(m.fenster_hoehe);
        const auto n = engine::blatt_masse(b, h, false, f.quer, f.schirm, lang, kurz);
        EXPECT_FLOAT_EQ(n.fenster_breite, b);
        EXPECT_FLOAT_EQ(n.fenster_hoehe, h);
    }
}

TEST(Blatt, AWindowManagerThatRefusesTheSize) {
    auto m = engine::blatt_masse(900, 700, false, true, 1000, 278.9f, 197.4f);
    // The size it asked for came: nothing changes.
    auto n = m;
    engine::blatt_nachfuehren(n, m.fenster_breite, m.fenster_hoehe);
    EXPECT_FLOAT_EQ(n.feld_hoehe, 197.4f);
    // A tiling manager kept 900 x 700: the field's height follows the window.
    engine::blatt_nachfuehren(m, 900, 700);
    EXPECT_FLOAT_EQ(m.feld_breite, 278.9f);
    EXPECT_FLOAT_EQ(m.feld_hoehe, 278.9f * 700 / 900);
    EXPECT_FLOAT_EQ(m.zeich_hoehe, 700);
}

TEST(Rahmen, SheetBoundariesOfTheOverview) {
    // The overview at 1 : 100 000 with the print scale 1 : 25 000 and the sheet position 0.
    const auto g = engine::blatt_grenzen(0, 100000, 25000, false);
    ASSERT_EQ(g.size(), 5u);
    for (size_t i = 0; i < g.size(); ++i) {
        EXPECT_FLOAT_EQ(g[i].anteil, 0.25f * static_cast<float>(i));
        EXPECT_EQ(g[i].nummer, static_cast<int32_t>(i) + 1);
    }
    // Steps that sum slightly above 1.0 still reach it (1.1 is the limit).
    const auto d = engine::blatt_grenzen(0, 30000, 10000, false);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_NEAR(d[3].anteil, 1.0f, 1e-5);
}

TEST(Rahmen, SheetBoundariesAtAFixedScale) {
    // From the right edge leftwards; the sheet position's fraction shifts the boundaries.
    const auto g = engine::blatt_grenzen(2.5f, 50000, 25000, true);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FLOAT_EQ(g[0].anteil, 0.5f);
    EXPECT_EQ(g[0].nummer, engine::blatt_nummer(2.5f, 0.5f, 50000, 25000));
    EXPECT_EQ(g[0].nummer, 6); // (2 + 0.5) x 2 + 1.99
    EXPECT_FLOAT_EQ(g[1].anteil, 0);
    EXPECT_EQ(g[1].nummer, 5);
}

TEST(Rahmen, SheetNumbers) {
    // Products of 0.9999 and 1.0001 both give sheet 2.
    EXPECT_EQ(engine::blatt_nummer(0, 0.9999f, 1, 1), 2);
    EXPECT_EQ(engine::blatt_nummer(0, 1.0001f, 1, 1), 2);
    EXPECT_EQ(engine::blatt_nummer(0, 0, 100000, 25000), 1);
    EXPECT_EQ(engine::blatt_nummer(3.7f, 0, 25000, 25000), 4);
}

TEST(Rahmen, WhenTheSheetsAreShown) {
    struct { bool maus; int32_t mu; int32_t s; int16_t karte; bool erwartet; } faelle[] = {
        {false, 100000, 25000, 3, true},  {false, 25000, 25000, 3, false}, {false, 1250000, 25000, 3, false},
        {false, 1249999, 25000, 3, true}, {true, 100000, 25000, 3, false}, {false, 100000, 25000, 2, false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(engine::blaetter_zeigen(f.maus, f.mu, f.s, f.karte), f.erwartet) << f.mu << " " << f.maus;
}

class Pass : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        engine::vorige_ansicht() = engine::VorigeAnsicht{};
        testsupport::load_shipped_texts();
    }
};

TEST_F(Pass, ViewChangeForgetsTheCaches) {
    geo::state().proj_modus = 2;
    box(48.0, 11.0, 48.1, 11.2);
    auto& m = model::state();
    m.wayp.resize(2);
    m.wayp_max = 1;
    m.wayp[0].scr_x = 5;
    m.wayp[1].scr_x = 6;
    auto& d = draw::state();
    d.trackp.resize(1);
    d.trackp_max = 0;
    d.trackp[0].scr_x = 7;
    EXPECT_TRUE(engine::ansicht_pruefen(0, 800)); // the first pass of the run
    EXPECT_EQ(m.wayp[0].scr_x, 0);
    EXPECT_EQ(m.wayp[1].scr_x, 0);
    EXPECT_EQ(d.trackp[0].scr_x, 0);
    m.wayp[0].scr_x = 5;
    d.trackp[0].scr_x = 7;
    EXPECT_FALSE(engine::ansicht_pruefen(0, 800));
    EXPECT_EQ(m.wayp[0].scr_x, 5);
    EXPECT_EQ(d.trackp[0].scr_x, 7);
    // A sheared map alone is no change of the view's values... but a changed shear is.
    draw::ansicht().karten[0].shear = 3;
    EXPECT_TRUE(engine::ansicht_pruefen(0, 800));
    EXPECT_FALSE(engine::ansicht_pruefen(0, 800));
    // Printing and calibrating always count as a change; so does a wider window.
    EXPECT_TRUE(engine::ansicht_pruefen(1, 800));
    EXPECT_TRUE(engine::ansicht_pruefen(0, 801));
    app::state().zeich_einst.cal_modus = 1;
    EXPECT_TRUE(engine::ansicht_pruefen(0, 801));
    app::state().zeich_einst.cal_modus = 0;
    EXPECT_FALSE(engine::ansicht_pruefen(0, 801));
    // The scale, the box, the format and the datum.
    draw::state().zeichnung.massstab = 50000;
    EXPECT_TRUE(engine::ansicht_pruefen(0, 801));
    geo::state().box_max.lon += 1;
    EXPECT_TRUE(engine::ansicht_pruefen(0, 801));
    geo::state().posform = 1;
    EXPECT_TRUE(engine::ansicht_pruefen(0, 801));
    EXPECT_FALSE(engine::ansicht_pruefen(0, 801));
}

TEST_F(Pass, PositionFormatCheck) {
    auto& g = geo::state();
    g.posform = 3; // UTM
    box(48.0, 11.0, 48.5, 11.5);
    engine::box_mitte_setzen(); // the view step fixes the centre's zone first
    EXPECT_TRUE(engine::format_pruefen());
    EXPECT_EQ(draw::ansicht().zone_wechsel, 0);
    EXPECT_EQ(draw::ansicht().zone, 32);
    // A view across the zone boundary at 12 degrees east.
    box(48.0, 11.5, 48.5, 12.5);
    engine::box_mitte_setzen();
    EXPECT_TRUE(engine::format_pruefen());
    EXPECT_EQ(draw::ansicht().zone_wechsel, -1);
    // British Grid cannot express Bavaria.
    g.posform = 8;
    EXPECT_FALSE(engine::format_pruefen());
    boxes->answer(platform::vbOK);
    engine::format_meldung();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_NE(boxes->asked[0].text.find(g.posform_liste[8]), std::string::npos);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5030, g.posform_liste[8]));
}

} // namespace
