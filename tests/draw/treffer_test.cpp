// The hit map, treffer_markieren and linie_clip.
#include "draw/treffer.h"

#include <gtest/gtest.h>

#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "platform/aufzeichnung.h"
#include "platform/error.h"

namespace {

class Treffer : public ::testing::Test {
protected:
    void SetUp() override { draw::reset_state(); }
    void TearDown() override { draw::reset_state(); }
    draw::TrefferKarte& karte() { return draw::state().zeichnung.pixel_treffer; }
};

TEST_F(Treffer, BoundsWithTheMarginAndEmptiedOnDimensioning) {
    karte().dimensionieren(200, 100);
    EXPECT_EQ(karte().ub_x(), 202);
    EXPECT_EQ(karte().ub_y(), 102);
    karte().at(-2, -2, 0) = 7;
    karte().at(202, 102, 2) = 9;
    EXPECT_EQ(karte().at(-2, -2, 0), 7);
    EXPECT_EQ(karte().at(202, 102, 2), 9);
    EXPECT_EQ(karte().at(202, 102, 1), 0);
    for (auto [x, y, l] : {std::tuple{-3, 0, 0}, {0, -3, 0}, {203, 0, 0}, {0, 103, 0}, {0, 0, 3}, {0, 0, -1}})
        EXPECT_THROW(karte().at(x, y, l), platform::Error) << x << "," << y << "," << l;
    karte().dimensionieren(200, 100);
    EXPECT_EQ(karte().at(-2, -2, 0), 0);
    // Before the first pass every index is outside.
    draw::reset_state();
    EXPECT_THROW(karte().at(0, 0, 0), platform::Error);
}

TEST_F(Treffer, MarkingWritesTheFiveByFiveBlockAndTheLastWins) {
    karte().dimensionieren(50, 40);
    draw::treffer_markieren(0, 0, 5);
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y) EXPECT_EQ(karte().at(x, y, 1), 5);
    EXPECT_EQ(karte().at(3, 0, 1), 0);
    EXPECT_EQ(karte().at(0, 0, 0), 0);
    draw::treffer_markieren(2, 1, 8);
    EXPECT_EQ(karte().at(0, 0, 1), 8);
    EXPECT_EQ(karte().at(-1, 0, 1), 5);
    EXPECT_EQ(karte().at(4, 3, 1), 8);
    draw::treffer_markieren(50, 40, 1);
    EXPECT_EQ(karte().at(52, 42, 1), 1);
    // A point outside the field reaches the caller as an error, never a write outside.
    EXPECT_THROW(draw::treffer_markieren(51, 0, 1), platform::Error);
    EXPECT_THROW(draw::treffer_markieren(-32768, 0, 1), platform::Error);
    EXPECT_THROW(draw::treffer_markieren(32767, 0, 1), platform::Overflow);
}

struct Clip {
    float x1, y1, x2, y2;
    bool sichtbar;
    float ex1, ey1, ex2, ey2;
};

TEST_F(Treffer, ClipAtEveryEdge) {
    // Field 200 × 100.
    const Clip faelle[] = {
        {10, 10, 190, 90, true, 10, 10, 190, 90},      // inside: unchanged
        {0, 10, 0, 90, false, 0, 0, 0, 0},             // on the left edge
        {10, 0, 190, 0, false, 0, 0, 0, 0},            // on the top edge
        {-100, 50, 100, 50, true, 0, 50, 100, 50},     // horizontal across the left edge
        {100, 50, 300, 50, true, 100, 50, 200, 50},    // horizontal across the right edge
        {210, 10, 250, 90, false, 0, 0, 0, 0},         // both beyond the right edge
        {200, 10, 200, 90, false, 0, 0, 0, 0},         // on the right edge
        {10, -50, 10, 150, true, 10, 0, 10, 100},      // vertical across top and bottom
        {10, 100, 90, 100, false, 0, 0, 0, 0},         // on the bottom edge
        {-10, -10, 10, 10, true, 0, 0, 10, 10},        // diagonal from the top-left corner
        {100, 50, 300, 150, true, 100, 50, 200, 100},  // through the right edge
        {100, 50, 150, 150, true, 100, 50, 125, 100},  // through the bottom edge
        {100, 50, 150, -50, true, 100, 50, 125, 0},    // through the top edge
        {-300, -300, -100, -100, false, 0, 0, 0, 0},   // far outside
    };
    for (const Clip& c : faelle) {
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        const bool s = draw::linie_schneiden(x1, y1, x2, y2, 200, 100);
        EXPECT_EQ(s, c.sichtbar) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        if (s && c.sichtbar) {
            EXPECT_FLOAT_EQ(x1, c.ex1);
            EXPECT_FLOAT_EQ(y1, c.ey1);
            EXPECT_FLOAT_EQ(x2, c.ex2);
            EXPECT_FLOAT_EQ(y2, c.ey2);
        }
    }
}

TEST_F(Treffer, ClipKeepsTheSinglePassOfCorrections) {
    // The cut at the left edge moves y1 below the top; the later top correction then moves
    // x1 again, and nothing corrects it a second time.
    float x1 = -100, y1 = 10, x2 = 100, y2 = -190; // m = -1
    ASSERT_FALSE(draw::linie_schneiden(x1, y1, x2, y2, 200, 100));
    float a = -50, b = 60, c = 150, d = -40; // m = -0.5
    ASSERT_TRUE(draw::linie_schneiden(a, b, c, d, 200, 100));
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 35);
    EXPECT_FLOAT_EQ(c, 70);
    EXPECT_FLOAT_EQ(d, 0);
}

TEST_F(Treffer, LinieClipDrawsTheCutSegmentInItsColour) {
    draw::Zeichnung& z = draw::state().zeichnung;
    z.feld_breite = 200;
    z.feld_hoehe = 100;
    platform::AufzeichnungsFlaeche f;
    const int32_t rot = 0x0000FF;
    draw::linie_clip(f, -100, 50, 100, 50, rot);
    draw::linie_clip(f, 210, 10, 250, 90, rot);
    ASSERT_EQ(f.aufrufe.size(), 1u);
    EXPECT_EQ(f.aufrufe[0].art, platform::Aufruf::Art::linie);
    EXPECT_EQ(f.aufrufe[0].farbe, 0x0000FFu);
    EXPECT_FLOAT_EQ(f.aufrufe[0].x1, 0);
    EXPECT_FLOAT_EQ(f.aufrufe[0].x2, 100);
}

TEST_F(Treffer, LabelListResetAppendAndFlush) {
    auto& l = draw::state().zeichnung.beschriftungen;
    draw::beschriftung_liste("A", "b\tc", 1, 2, 0xFF);
    draw::beschriftung_liste("", "x", 3, 4, 0);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].text2, "b\tc");
    EXPECT_EQ(l[0].farbe, 0xFF);
    // No placement installed: a flush keeps the list.
    draw::beschriftung_liste("", "", 0, 0, 0);
    EXPECT_EQ(l.size(), 2u);
    static std::vector<std::pair<std::string, int16_t>> gezeichnet;
    gezeichnet.clear();
    draw::set_beschriftung_zeichnen(
        [](const draw::BeschriftungEintrag& e, int16_t ziel) { gezeichnet.push_back({e.text1 + e.text2, ziel}); });
    draw::beschriftung_liste("", "", 0, 0, 1);
    draw::set_beschriftung_zeichnen(nullptr);
    EXPECT_TRUE(l.empty());
    ASSERT_EQ(gezeichnet.size(), 2u);
    EXPECT_EQ(gezeichnet[1].first, "x");
    EXPECT_EQ(gezeichnet[1].second, 1);
    draw::beschriftung_liste("A", "", 0, 0, 0);
    draw::beschriftung_liste("\t", "ignored", 0, 0, 0);
    EXPECT_TRUE(l.empty());
}

} // namespace
