// The search for a free place beside a point on the hit map, with fixed label sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw/beschriftung_suche.h"

namespace {

// A hit map of (W + 5) × (H + 5) cells and three layers, x and y from -2.
struct Karte {
    int32_t w, h;
    std::vector<int32_t> zellen;
    Karte(int32_t w_, int32_t h_) : w(w_), h(h_), zellen(static_cast<size_t>((w + 5) * (h + 5) * 3), 0) {}
    int32_t ub_x() const { return w + 2; }
    int32_t ub_y() const { return h + 2; }
    int32_t& at(int32_t x, int32_t y, int layer) {
        EXPECT_TRUE(x >= -2 && x <= w + 2 && y >= -2 && y <= h + 2) << x << "," << y;
        return zellen[static_cast<size_t>(((y + 2) * (w + 5) + (x + 2)) * 3 + layer)];
    }
    // Occupies the cells x0 .. x1 × y0 .. y1 of layer 0.
    void belegen(int x0, int y0, int x1, int y1, int32_t v = 1000) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) at(x, y, 0) = v;
    }
    int32_t summe(int layer) {
        int32_t s = 0;
        for (int x = -2; x <= w + 2; ++x)
            for (int y = -2; y <= h + 2; ++y) s += at(x, y, layer);
        return s;
    }
};

TEST(BeschriftungSuche, TheDistancesGrowByAFactorOfOnePointThree) {
    const std::vector<int16_t> erwartet = {0, 1, 2, 3, 4, 5, 6, 8, 10, 13, 17, 22, 29, 38, 49, 64, 83, 108,
                                           140, 182, 237, 308, 400, 520, 676, 879};
    int16_t d = 0;
    for (size_t i = 0; i < erwartet.size(); ++i) {
        EXPECT_EQ(d, erwartet[i]) << i;
        d = draw::naechste_distanz(d);
    }
}

TEST(BeschriftungSuche, AnEmptyMapGivesTheFirstPlaceWithoutLeader) {
    Karte k(200, 100);
    const draw::LabelPlatz p = draw::label_platz(k, 50, 50, 20, 6, 4, 0, 100, false);
    EXPECT_TRUE(p.frei);
    EXPECT_FALSE(p.erzwungen);
    EXPECT_EQ(p.d, 0);
    EXPECT_FLOAT_EQ(p.dx, 1);
    EXPECT_FLOAT_EQ(p.dy, 0);
    EXPECT_FALSE(p.rechts);
}

TEST(BeschriftungSuche, ABlockedRightSideGivesTheNextPlaceInTableOrder) {
    // Right of the point (top level with it and bottom level with it) blocked: left of it.
    Karte k(200, 100);
    k.belegen(52, 40, 60, 60);
    draw::LabelPlatz p = draw::label_platz(k, 50, 50, 20, 6, 4, 0, 100, false);
    ASSERT_TRUE(p.frei);
    EXPECT_EQ(p.d, 0);
    EXPECT_FLOAT_EQ(p.dx, -21);
    EXPECT_FLOAT_EQ(p.dy, 0);
    EXPECT_TRUE(p.rechts);
    // The point amid track points (one mark per cell): the label goes right as soon as its
    // leader crosses no more marks than the distance (15 marks on its path: distance 17),
    // with the leader's corner at the label's top-left.
    Karte k2(200, 100);
    k2.belegen(20, 40, 55, 60, 1);
    p = draw::label_platz(k2, 50, 50, 20, 6, 20, 1, 100, false);
    ASSERT_TRUE(p.frei);
    EXPECT_GE(p.d, 1);
    EXPECT_FLOAT_EQ(p.dx, p.d + 1);
    EXPECT_FLOAT_EQ(p.cx, 50 + p.d + 1);
    EXPECT_FALSE(p.rechts);
    EXPECT_EQ(p.d, 17);
    EXPECT_FLOAT_EQ(p.cy, 50);
}

TEST(BeschriftungSuche, EachCandidateInTurn) {
    // With the places before it blocked, candidate n is found; the offsets at distance 0
    // for a 10 × 4 label.
    struct Case { float dx, dy; bool rechts; };
    const Case c[] = {{1, 0, false},  {1, -4, false},  {-11, 0, true},  {-11, -4, true},
                      {0, 1, false},  {-10, 1, true},  {0, -5, false},  {-10, -5, true},
                      {1, 1, false},  {1, -5, false},  {-11, 1, true},  {-11, -5, true}};
    for (int n = 0; n < 12; ++n) {
        float dx = 0, dy = 0;
        bool rechts = false;
        draw::beschriftung_detail::kandidat(n, 0, 10, 4, dx, dy, rechts);
        EXPECT_FLOAT_EQ(dx, c[n].dx) << n;
        EXPECT_FLOAT_EQ(dy, c[n].dy) << n;
        EXPECT_EQ(rechts, c[n].rechts) << n;
    }
}

TEST(BeschriftungSuche, TheRowAndColumnThroughThePointAreNotCounted) {
    Karte k(200, 100);
    // The point's own symbol and a mark on its row inside the first candidate's area.
    k.at(50, 50, 0) = 1000;
    k.at(55, 50, 0) = 1;
    const draw::LabelPlatz p = draw::label_platz(k, 50, 50, 20, 6, 4, 0, 100, false);
    EXPECT_TRUE(p.frei);
    EXPECT_FLOAT_EQ(p.dx, 1);
    EXPECT_FLOAT_EQ(p.dy, 0);
}

TEST(BeschriftungSuche, TheAreaMayTouchTheRightEdgeButNotPassIt) {
    // W = 100: label of width 18 at x = 80: X1 = 80 + 1 + 18 + 1 = 100 is allowed.
    Karte k(100, 100);
    draw::LabelPlatz p = draw::label_platz(k, 80, 50, 18, 6, 4, 0, 100, false);
    EXPECT_FLOAT_EQ(p.dx, 1);
    // One unit wider reaches W + 1: the first place is refused, the next on the left taken.
    p = draw::label_platz(k, 80, 50, 19, 6, 4, 0, 100, false);
    EXPECT_FLOAT_EQ(p.dx, -20);
    EXPECT_TRUE(p.rechts);
}

TEST(BeschriftungSuche, ALabelAtTheFieldsEdgeIsRefused) {
    // A label wider than the field finds no place in any mode.
    Karte k(30, 30);
    for (int16_t modus : {0, 1, 2}) {
        const draw::LabelPlatz p = draw::label_platz(k, 15, 15, 40, 6, 4, modus, 30, false);
        EXPECT_FALSE(p.frei) << modus;
        EXPECT_FALSE(p.erzwungen) << modus;
    }
}

TEST(BeschriftungSuche, ModeZeroGivesUpAtOneLineModesOneAndTwoAtNinetyPercent) {
    // Track points all around within 8 units of the point: mode 0 (limit h1 = 4) finds
    // nothing, mode 1 a place farther out, once the leader may cross them.
    Karte k(200, 200);
    k.belegen(92, 92, 108, 108, 1);
    EXPECT_FALSE(draw::label_platz(k, 100, 100, 10, 4, 4, 0, 200, false).frei);
    const draw::LabelPlatz p1 = draw::label_platz(k, 100, 100, 10, 4, 4, 1, 200, false);
    ASSERT_TRUE(p1.frei);
    EXPECT_GT(p1.d, 4);
    // Mode 2 starts at the distance h1 rounded.
    Karte leer(200, 200);
    const draw::LabelPlatz p2 = draw::label_platz(leer, 100, 100, 10, 4, 4.5f, 2, 200, false);
    ASSERT_TRUE(p2.frei);
    EXPECT_EQ(p2.d, 4);
    EXPECT_FLOAT_EQ(p2.dx, 5);
    // A label blocked beyond 90 % of the height: nothing in mode 1 either.
    Karte voll(200, 100);
    voll.belegen(0, 0, 200, 100);
    EXPECT_FALSE(draw::label_platz(voll, 100, 50, 10, 4, 4, 1, 100, false).frei);
}

TEST(BeschriftungSuche, WithOverlapsAllowedModeTwoForcesTheLabel) {
    Karte voll(200, 100);
    voll.belegen(0, 0, 200, 100);
    draw::LabelPlatz p = draw::label_platz(voll, 100, 50, 10, 4, 4, 2, 100, true);
    EXPECT_FALSE(p.frei);
    EXPECT_TRUE(p.erzwungen);
    EXPECT_FLOAT_EQ(p.dx, 1);
    EXPECT_FLOAT_EQ(p.dy, 0);
    // Modes 0 and 1 never force; mode 3 forces like 2.
    EXPECT_FALSE(draw::label_platz(voll, 100, 50, 10, 4, 4, 0, 100, true).erzwungen);
    EXPECT_FALSE(draw::label_platz(voll, 100, 50, 10, 4, 4, 1, 100, true).erzwungen);
    EXPECT_TRUE(draw::label_platz(voll, 100, 50, 10, 4, 4, 3, 100, true).erzwungen);
    EXPECT_FALSE(draw::label_platz(voll, 100, 50, 10, 4, 4, 2, 100, false).erzwungen);
}

TEST(BeschriftungSuche, AnEmptySearchRangePlacesTheLabelAtThePoint) {
    // Mode 2 with a start distance above 90 % of a very low field.
    Karte k(200, 100);
    const draw::LabelPlatz p = draw::label_platz(k, 100, 50, 10, 4, 6, 2, 5, false);
    EXPECT_TRUE(p.frei);
    EXPECT_FLOAT_EQ(p.dx, 0);
    EXPECT_FLOAT_EQ(p.dy, 0);
    EXPECT_EQ(p.d, 6);
    EXPECT_FLOAT_EQ(p.cx, 100);
    EXPECT_FLOAT_EQ(p.cy, 50);
}

TEST(BeschriftungSuche, TheLeaderMayCrossUpToDMarks) {
    using draw::beschriftung_detail::frei;
    // Distance 3 for a 10 × 4 label beside (50, 50); the leader paths stay clear of the
    // label areas, so only the leader decides.
    {
        // Right of the point: a horizontal leader to (54, 50) over the rows 49 .. 51.
        Karte k(200, 100);
        k.at(51, 50, 0) = 1;
        k.at(51, 51, 0) = 1;
        k.at(52, 49, 0) = 1;
        EXPECT_TRUE(frei(k, 50, 50, 4, 0, 10, 4, false, 3));
        k.at(52, 50, 0) = 1;
        EXPECT_FALSE(frei(k, 50, 50, 4, 0, 10, 4, false, 3));
    }
    {
        // Below right: a diagonal leader to (54, 54) through (51, 51), (52, 52) ...
        Karte k(200, 100);
        k.at(51, 51, 0) = 2;
        k.at(52, 52, 0) = 1;
        EXPECT_TRUE(frei(k, 50, 50, 4, 4, 10, 4, false, 3));
        k.at(51, 51, 0) = 3;
        EXPECT_FALSE(frei(k, 50, 50, 4, 4, 10, 4, false, 3));
    }
    {
        // Below: a vertical leader to (50, 54) over the columns 49 .. 51.
        Karte k(200, 100);
        k.at(49, 51, 0) = 2;
        k.at(50, 52, 0) = 1;
        EXPECT_TRUE(frei(k, 50, 50, 0, 4, 10, 4, false, 3));
        k.at(51, 51, 0) = 1;
        EXPECT_FALSE(frei(k, 50, 50, 0, 4, 10, 4, false, 3));
    }
    {
        // Above left, right-aligned: the corner moves to the label's right and bottom edge.
        float cx = 0, cy = 0;
        draw::beschriftung_detail::ecke(50, 50, -14, -7, 10, 4, true, cx, cy);
        EXPECT_FLOAT_EQ(cx, 46);
        EXPECT_FLOAT_EQ(cy, 47);
    }
}

TEST(BeschriftungSuche, MarkingAddsOneUnderTheLabelAndWritesTheObject) {
    Karte k(100, 100);
    draw::label_markieren(k, 10, 20, 5, 3, 5);
    // Columns 9 .. 16, rows 20 .. 24: 8 × 5 cells.
    EXPECT_EQ(k.summe(0), 40);
    EXPECT_EQ(k.at(9, 20, 0), 1);
    EXPECT_EQ(k.at(16, 24, 0), 1);
    EXPECT_EQ(k.at(10, 19, 0), 0);
    EXPECT_EQ(k.at(17, 20, 0), 0);
    EXPECT_EQ(k.at(12, 22, 1), 6);
    // Without an object layer 1 stays; a second label on top counts twice.
    draw::label_markieren(k, 10, 20, 5, 3, -1);
    EXPECT_EQ(k.at(12, 22, 0), 2);
    EXPECT_EQ(k.at(12, 22, 1), 6);
    // Cells outside the field are left alone.
    Karte rand(20, 20);
    draw::label_markieren(rand, 15, 18, 10, 5, 0);
    EXPECT_EQ(rand.at(20, 20, 0), 1);
    EXPECT_EQ(rand.summe(1), rand.summe(0));
}

} // namespace
