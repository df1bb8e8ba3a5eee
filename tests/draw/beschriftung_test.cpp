// Placing and drawing labels on a recording surface with fixed text measures: a character
// is 3 units wide and a line 6 units high at the font size 5 (72 dots per inch, one unit a
// dot), so every position is computed by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/beschriftung.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "platform/aufzeichnung.h"
#include "platform/events.h"
#include "print/druck_hilfen.h"

namespace {

using platform::Aufruf;

class BeschriftungTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        draw::reset_state();
        print::reset_state();
        app::DrawSettings& z = app::state().zeich_einst;
        z.font_size = {8, 8, 8, 8, 5, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        draw::state().zeichnung.zeich_font = "Arial";
        fenster.set_font_size(5);
        print::state().zeich = &fenster;
        karte().dimensionieren(200, 100);
        feld_hoehe() = 100;
    }
    void TearDown() override {
        print::state().zeich = nullptr;
        draw::reset_state();
        print::reset_state();
        app::reset_jobs();
        app::reset_state();
    }
    draw::TrefferKarte& karte() { return draw::state().zeichnung.pixel_treffer; }
    float& feld_hoehe() { return draw::state().zeichnung.feld_hoehe; }
    std::vector<Aufruf> texte() const { return fenster.nur(Aufruf::Art::text); }
    std::vector<Aufruf> linien() const { return fenster.nur(Aufruf::Art::linie); }
    std::vector<Aufruf> boxen() const { return fenster.nur(Aufruf::Art::fuellbox); }
    void belegen(int x0, int y0, int x1, int y1, int32_t v = 1000) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) karte().at(x, y, 0) = v;
    }
    int32_t summe(int ebene) {
        int32_t s = 0;
        for (int x = -2; x <= 202; ++x)
            for (int y = -2; y <= 102; ++y) s += karte().at(x, y, ebene);
        return s;
    }

    platform::AufzeichnungsFlaeche fenster{200, 100, 72};
};

TEST_F(BeschriftungTest, BothTextsEmptyDrawNothing) {
    EXPECT_FALSE(draw::beschriftung_setzen("", "", 50, 50, 0, 3, 0));
    EXPECT_TRUE(fenster.aufrufe.empty());
    EXPECT_EQ(summe(0), 0);
}

TEST_F(BeschriftungTest, AnEmptyMapGivesTheFirstPlaceWithoutLeader) {
    ASSERT_TRUE(draw::beschriftung_setzen(" NAME ", "", 50, 50, 0, 5, 0));
    const auto t = texte();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "NAME");
    EXPECT_FLOAT_EQ(t[0].x1, 51);
    EXPECT_FLOAT_EQ(t[0].y1, 50);
    EXPECT_TRUE(linien().empty());
    // On a white box of the text's size.
    const auto b = boxen();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].farbe, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(b[0].x1, 51);
    EXPECT_FLOAT_EQ(b[0].x2, 51 + 12);
    EXPECT_FLOAT_EQ(b[0].y2, 56);
    // Marked: columns 50 .. 64, rows 50 .. 57, layer 1 the object + 1.
    EXPECT_EQ(summe(0), 15 * 8);
    EXPECT_EQ(karte().at(50, 50, 0), 1);
    EXPECT_EQ(karte().at(64, 57, 0), 1);
    EXPECT_EQ(karte().at(65, 50, 0), 0);
    EXPECT_EQ(karte().at(55, 53, 1), 6);
}

TEST_F(BeschriftungTest, ABlockedRightSideMovesTheLabelAndDrawsALeader) {
    // Right of the point blocked near it, left of it too: the label goes farther right, over
    // track points that its leader may cross.
    belegen(20, 40, 55, 60, 1);
    ASSERT_TRUE(draw::beschriftung_setzen("NAME", "", 50, 50, 1, -1, 0));
    const auto t = texte();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_FLOAT_EQ(t[0].x1, 50 + 17 + 1);
    EXPECT_FLOAT_EQ(t[0].y1, 50);
    const auto l = linien();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].farbe, 0u);
    EXPECT_FLOAT_EQ(l[0].x1, 50);
    EXPECT_FLOAT_EQ(l[0].y1, 50);
    EXPECT_FLOAT_EQ(l[0].x2, 68);
    EXPECT_FLOAT_EQ(l[0].y2, 50);
    // The window's colour is back afterwards.
    EXPECT_EQ(fenster.fore_color(), 0);
    // Layer 1 untouched without an object.
    EXPECT_EQ(summe(1), 0);
}

TEST_F(BeschriftungTest, ALeftLabelIsRightAligned) {
    // The right side blocked: the label stands left of the point, its lines ending at its
    // right edge one unit left of the point.
    belegen(101, 30, 150, 70);
    ASSERT_TRUE(draw::beschriftung_setzen("AB", "LONGER", 100, 50, 0, -1, 0));
    const auto t = texte();
    ASSERT_EQ(t.size(), 2u);
    // w = 6 characters of 3 = 18: the label spans 100 - 1 - 18 .. 99.
    EXPECT_FLOAT_EQ(t[0].x1, 99 - 6);
    EXPECT_FLOAT_EQ(t[1].x1, 81);
    EXPECT_FLOAT_EQ(t[1].y1, 56);
}

TEST_F(BeschriftungTest, TheSecondTextSplitsAtItsFirstTab) {
    struct Case { std::string text2; std::vector<std::string> zeilen; std::vector<float> y; };
    const Case cases[] = {
        {"a\tb", {"H", "a", "b"}, {10, 16, 22}},
        {"a\t", {"H", "a", ""}, {10, 16, 22}},
        {"\tb", {"H", "", "b"}, {10, 16, 22}},
        {"a\tb\tc", {"H", "a", "b\tc"}, {10, 16, 22}},
    };
    float x = 10;
    for (const Case& c : cases) {
        fenster.aufrufe.clear();
        ASSERT_TRUE(draw::beschriftung_setzen("H", c.text2, x, 10, 0, -1, 0)) << c.text2;
        // Empty lines leave no text call but take their line.
        std::vector<std::string> gezeichnet;
        std::vector<float> ys;
        for (const Aufruf& a : texte()) {
            gezeichnet.push_back(a.text);
            ys.push_back(a.y1);
        }
        std::vector<std::string> erwartet;
        std::vector<float> erwartet_y;
        for (size_t i = 0; i < c.zeilen.size(); ++i)
            if (!c.zeilen[i].empty()) {
                erwartet.push_back(c.zeilen[i]);
                erwartet_y.push_back(c.y[i]);
            }
        EXPECT_EQ(gezeichnet, erwartet) << c.text2;
        EXPECT_EQ(ys, erwartet_y) << c.text2;
        x += 40;
    }
}

TEST_F(BeschriftungTest, TheLabelFontSizesAreUsedAndRestored) {
    fenster.set_font_size(10);
    ASSERT_TRUE(draw::beschriftung_setzen("HEAD", "line", 20, 20, 0, -1, 0));
    const auto t = texte();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FLOAT_EQ(t[0].font_size, 10);
    EXPECT_FLOAT_EQ(t[1].font_size, 5);
    // The line below the head line, one line of the head's font lower.
    EXPECT_FLOAT_EQ(t[1].y1, 20 + 12);
    EXPECT_FLOAT_EQ(fenster.font_size(), 10);
    EXPECT_EQ(fenster.font_name(), "Arial");
}

TEST_F(BeschriftungTest, ALabelThatFindsNoPlaceIsLeftOutOrForced) {
    belegen(0, 0, 200, 100);
    const int32_t vorher = summe(0);
    EXPECT_FALSE(draw::beschriftung_setzen("NAME", "", 100, 50, 2, 4, 0));
    EXPECT_TRUE(fenster.aufrufe.empty());
    EXPECT_EQ(summe(0), vorher);

    // Overlaps allowed: forced at (x + 1, y) on yellow, marked, still false, no leader.
    app::state().zeich_einst.zeich_st.ueber.value = 1;
    EXPECT_FALSE(draw::beschriftung_setzen("NAME", "", 100, 50, 2, 4, 0));
    const auto b = boxen();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].farbe, 0xFFFFu);
    EXPECT_FLOAT_EQ(b[0].x1, 101);
    EXPECT_FLOAT_EQ(b[0].y1, 50);
    EXPECT_TRUE(linien().empty());
    EXPECT_EQ(karte().at(105, 52, 1), 5);
    EXPECT_EQ(karte().at(105, 52, 0), 1001);
    // Mode 0 never forces.
    fenster.aufrufe.clear();
    EXPECT_FALSE(draw::beschriftung_setzen("NAME", "", 100, 50, 0, 4, 0));
    EXPECT_TRUE(fenster.aufrufe.empty());
}

TEST_F(BeschriftungTest, ALabelAtTheFieldsEdgeIsRefused) {
    // Near the right edge, and wider than the field (70 characters of 3): no place at all.
    EXPECT_FALSE(draw::beschriftung_setzen(std::string(70, 'X'), "", 199, 50, 1, -1, 0));
    // Narrower, it goes to the left of the point.
    EXPECT_TRUE(draw::beschriftung_setzen(std::string(20, 'X'), "", 199, 50, 1, -1, 0));
    ASSERT_EQ(texte().size(), 1u);
    EXPECT_FLOAT_EQ(texte()[0].x1, 199 - 1 - 60);
    fenster.aufrufe.clear();
    karte().dimensionieren(200, 100);
    EXPECT_EQ(summe(0), 0);
}

TEST_F(BeschriftungTest, AFlushDrawsEveryEntryInItsColourAndGreenBold) {
    draw::beschriftung_liste("R1", "", 20, 20, 0xFF);
    draw::beschriftung_liste("G", "", 20, 60, 0xFF00);
    draw::beschriftung_liste("B", "", 120, 20, 0xFF0000);
    draw::beschriftung_liste("", "", 0, 0, 0);
    const auto t = texte();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].farbe, 0xFFu);
    EXPECT_FALSE(t[0].font_bold);
    EXPECT_EQ(t[1].farbe, 0xFF00u);
    EXPECT_TRUE(t[1].font_bold);
    EXPECT_FALSE(t[2].font_bold);
    EXPECT_FALSE(fenster.font_bold());
    EXPECT_TRUE(draw::state().zeichnung.beschriftungen.empty());
    // A second flush draws nothing.
    fenster.aufrufe.clear();
    draw::beschriftung_liste("", "", 0, 0, 0);
    EXPECT_TRUE(texte().empty());
}

TEST_F(BeschriftungTest, AnAbortDuringAFlushDropsTheRemainingEntries) {
    platform::ScriptedTime zeit(1000, 0);
    zeit.ereignisse.push_back([] { app::jobs().job_abbruch = 1; });
    for (int i = 0; i < 4; ++i) draw::beschriftung_liste("E" + std::to_string(i), "", 20 + 40 * i, 20, 0);
    draw::beschriftung_liste("", "", 0, 0, 0);
    // The first entry yields (the time of the last yield starts at 0); the abort stops the
    // flush after it.
    const auto t = texte();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "E0");
    EXPECT_EQ(zeit.pumpen, 1);
    EXPECT_TRUE(draw::state().zeichnung.beschriftungen.empty());
}

TEST_F(BeschriftungTest, AResetDropsTheEntries) {
    draw::beschriftung_liste("R1", "", 20, 20, 0xFF);
    draw::beschriftung_liste("\t", "", 0, 0, 0);
    draw::beschriftung_liste("", "", 0, 0, 0);
    EXPECT_TRUE(texte().empty());
}

} // namespace
