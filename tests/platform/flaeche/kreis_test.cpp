// Small circles on the picture surface, set pixel by pixel: outline and fill where the
// painter would put them, cut at the picture's edges, and painted as before in the other
// drawing modes.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <random>
#include <vector>

#include "platform/bild_flaeche.h"
#include "platform/flaeche.h"

namespace {

const QColor weiss(255, 255, 255), rot(255, 0, 0), schwarz(0, 0, 0), blau(0, 0, 255);

TEST(KleinerKreis, OutlineAndFillAroundTheCentre) {
    platform::BildFlaeche f(40, 40);
    f.fill_style = platform::fill_solid;
    f.fill_color = 0xFF; // red
    f.set_fore_color(0);
    f.circle(20, 20, 5);
    const QImage& b = f.bild();
    EXPECT_EQ(b.pixelColor(20, 20), rot);
    EXPECT_EQ(b.pixelColor(23, 20), rot);
    // The outline on the row and the column through the centre, 5 pixels out.
    EXPECT_EQ(b.pixelColor(25, 20), schwarz);
    EXPECT_EQ(b.pixelColor(15, 20), schwarz);
    EXPECT_EQ(b.pixelColor(20, 25), schwarz);
    EXPECT_EQ(b.pixelColor(20, 15), schwarz);
    EXPECT_EQ(b.pixelColor(26, 20), weiss);
    EXPECT_EQ(b.pixelColor(20, 14), weiss);
    // Round: the corners of the enclosing square stay white.
    EXPECT_EQ(b.pixelColor(24, 24), weiss);
    EXPECT_EQ(b.pixelColor(16, 16), weiss);
    // Every pixel whose centre lies well inside is filled or outline, none outside is touched.
    for (int y = 10; y < 31; ++y)
        for (int x = 10; x < 31; ++x) {
            const double r = std::hypot(x - 20, y - 20);
            if (r <= 4) EXPECT_EQ(b.pixelColor(x, y), rot) << x << "," << y;
            if (r >= 6) EXPECT_EQ(b.pixelColor(x, y), weiss) << x << "," << y;
        }
    EXPECT_FLOAT_EQ(f.CurrentX, 20);
    EXPECT_FLOAT_EQ(f.CurrentY, 20);
}

TEST(KleinerKreis, WithoutFillOnlyTheOutline) {
    platform::BildFlaeche f(40, 40);
    f.fill_style = platform::fill_transparent;
    f.circle(20, 20, 5, 0xFF0000u);
    const QImage& b = f.bild();
    EXPECT_EQ(b.pixelColor(20, 20), weiss);
    EXPECT_EQ(b.pixelColor(25, 20), blau);
}

TEST(KleinerKreis, CutAtThePicturesEdges) {
    platform::BildFlaeche f(20, 20);
    f.fill_style = platform::fill_solid;
    f.fill_color = 0xFF;
    for (float x : {0.0f, 19.0f, -3.0f, 22.0f, -1e9f, 1e9f}) f.circle(x, x, 5);
    const QImage& b = f.bild();
    EXPECT_EQ(b.pixelColor(0, 0), rot);
    EXPECT_EQ(b.pixelColor(19, 19), rot);
    EXPECT_EQ(b.pixelColor(10, 10), weiss);
}

// Every pixel of a circle cut by an edge: inside are the pixels whose centres lie within
// r + 0.5 of the centre (d² <= r² + r), the outline those of them with a neighbour outside.
TEST(KleinerKreis, CutCirclesPixelByPixel) {
    struct Fall { int x, y, r; };
    for (const Fall& c : {Fall{-3, 5, 5}, Fall{1, 2, 4}, Fall{17, 18, 5}, Fall{22, 10, 5}, Fall{10, -4, 5},
                          Fall{10, 23, 6}, Fall{0, 19, 3}, Fall{10, 10, 1}}) {
        platform::BildFlaeche f(20, 20);
        f.fill_style = platform::fill_solid;
        f.fill_color = 0xFF;
        f.set_fore_color(0xFF0000);
        f.circle(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.r));
        const QImage& b = f.bild();
        auto drin = [&](int x, int y) { return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= c.r * c.r + c.r; };
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                QColor soll = weiss;
                if (drin(x, y))
                    soll = drin(x - 1, y) && drin(x + 1, y) && drin(x, y - 1) && drin(x, y + 1) ? rot : blau;
                EXPECT_EQ(b.pixelColor(x, y), soll) << c.x << "," << c.y << " r " << c.r << ": " << x << "," << y;
            }
    }
}

TEST(KleinerKreis, OtherModesAndWideLinesArePainted) {
    // In the and-mode a white pen leaves a blue picture blue: the painter's raster operation.
    platform::BildFlaeche f(40, 40);
    f.fill_box(0, 0, 40, 40, 0xFF0000);
    f.draw_mode = platform::mode_mask_pen;
    f.fill_style = platform::fill_solid;
    f.fill_color = 0xFFFFFF;
    f.circle(20, 20, 5, 0xFFFFFFu);
    EXPECT_EQ(f.bild().pixelColor(20, 20), blau);
    // A wide outline.
    f.draw_mode = platform::mode_copy_pen;
    f.draw_width = 3;
    f.fill_style = platform::fill_transparent;
    f.circle(20, 20, 8, 0xFFu);
    EXPECT_EQ(f.bild().pixelColor(28, 20), rot);
    EXPECT_EQ(f.bild().pixelColor(20, 20), blau);
}

// A pen 2 or 3 pixels wide on an unfilled small circle: the pixels within half the width of
// the circle line, set directly; the inside and the outside stay.
TEST(KleinerKreis, WidePensGiveARingAsThickAsThePen) {
    for (int16_t breite : {2, 3}) {
        platform::BildFlaeche f(40, 40);
        f.draw_width = breite;
        f.fill_style = platform::fill_transparent;
        f.circle(20, 20, 6, 0xFFu);
        const QImage& b = f.bild();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const double d = std::hypot(x - 20, y - 20);
                if (std::fabs(d - 6) < breite / 2.0 - 0.01) EXPECT_EQ(b.pixelColor(x, y), rot) << breite << " " << x << "," << y;
                if (std::fabs(d - 6) > breite / 2.0 + 0.01) EXPECT_EQ(b.pixelColor(x, y), weiss) << breite << " " << x << "," << y;
            }
    }
}

TEST(KleinerKreis, WideLinesAreAsWideAsThePen) {
    platform::BildFlaeche f(40, 40);
    f.draw_width = 3;
    f.line(2, 10, 37, 10, 0xFFu);  // flat: three rows
    f.draw_width = 2;
    f.line(20, 15, 20, 38, 0xFF0000u); // steep: two columns
    f.line(-1000, 30, 1000, 30, 0xFFu); // far beyond the picture: cut to it
    const QImage& b = f.bild();
    for (int y : {9, 10, 11}) EXPECT_EQ(b.pixelColor(20, y), rot) << y;
    EXPECT_EQ(b.pixelColor(20, 8), weiss);
    EXPECT_EQ(b.pixelColor(20, 12), weiss);
    EXPECT_EQ(b.pixelColor(20, 25), blau);
    EXPECT_EQ(b.pixelColor(21, 25), blau);
    EXPECT_EQ(b.pixelColor(19, 25), weiss);
    EXPECT_EQ(b.pixelColor(22, 25), weiss);
    EXPECT_EQ(b.pixelColor(0, 30), rot);
    EXPECT_EQ(b.pixelColor(39, 31), rot);
    EXPECT_EQ(b.pixelColor(5, 32), weiss);
    EXPECT_FLOAT_EQ(f.CurrentX, 1000);
}

TEST(KleinerKreis, APaintedFigureAfterwardsStillDraws) {
    platform::BildFlaeche f(40, 40);
    f.circle(10, 10, 3, 0xFFu);
    f.line(0, 30, 39, 30, 0xFF0000u);
    f.circle(30, 10, 3, 0xFFu);
    const QImage& b = f.bild();
    EXPECT_EQ(b.pixelColor(13, 10), rot);
    EXPECT_EQ(b.pixelColor(20, 30), blau);
    EXPECT_EQ(b.pixelColor(33, 10), rot);
}

// Circles gathered and set tile by tile give the pixels of the same circles drawn one by
// one: every radius of the pixel-by-pixel path, filled and unfilled, on pictures whose
// edges cut tiles, circles overlapping, on tile borders and beyond the picture, the
// radius, fill and colours changing in between, and the picture read or drawn on halfway.
TEST(KleinerKreis, GatheredCirclesGiveThePixelsOfCirclesDrawnOneByOne) {
    struct Fall {
        int breite, hoehe;
        float radius;
        bool gefuellt;
    };
    const Fall faelle[] = {{300, 200, 5.5f, true}, {300, 200, 5.5f, false}, {129, 17, 3.3f, true},
                           {260, 40, 12, true},    {260, 40, 12, false},    {50, 50, 0.4f, true},
                           {200, 70, 1, true},     {200, 70, 1.5f, true},   {200, 70, 2, false},
                           {1, 1, 2, true},        {257, 33, 6.7f, true}};
    for (const Fall& c : faelle) {
        platform::BildFlaeche gesammelt(c.breite, c.hoehe), einzeln(c.breite, c.hoehe);
        std::mt19937 zufall(static_cast<unsigned>(c.breite * 31 + c.hoehe));
        std::uniform_real_distribution<float> x(-15, c.breite + 15.0f), y(-15, c.hoehe + 15.0f);
        std::uniform_int_distribution<uint32_t> farbe(0, 0xFFFFFF);
        struct Kreis {
            float x, y, r;
            uint32_t rand, innen;
            bool gefuellt;
        };
        std::vector<Kreis> kreise;
        for (int i = 0; i < 600; ++i) {
            // Now and then another size or fill style, the button face's system colour.
            const float r = i % 97 == 96 ? c.radius + 1 : c.radius;
            const bool gefuellt = i % 151 == 150 ? !c.gefuellt : c.gefuellt;
            const uint32_t innen = i % 50 == 7 ? platform::farbe_button_face : farbe(zufall);
            kreise.push_back({x(zufall), y(zufall), r, farbe(zufall), innen, gefuellt});
        }
        // Circles centred on tile borders and the picture's corners.
        for (float kx : {127.0f, 128.0f, 0.0f, c.breite - 1.0f})
            for (float ky : {15.0f, 16.0f, 0.0f, c.hoehe - 1.0f})
                kreise.push_back({kx, ky, c.radius, 0xFF, 0xFF00, c.gefuellt});
        gesammelt.kreise_sammeln(true);
        for (size_t i = 0; i < kreise.size(); ++i) {
            const Kreis& k = kreise[i];
            for (platform::BildFlaeche* f : {&gesammelt, &einzeln}) {
                f->fill_style = k.gefuellt ? platform::fill_solid : platform::fill_transparent;
                f->fill_color = k.innen;
                f->set_fore_color(static_cast<int32_t>(k.rand & 0xFF00FF));
                f->circle(k.x, k.y, k.r, i % 3 == 0 ? std::optional<uint32_t>(k.rand) : std::nullopt);
            }
            if (i == 300) {
                // Read halfway: what is gathered so far shows.
                EXPECT_EQ(gesammelt.bild(), einzeln.bild()) << c.breite << "x" << c.hoehe << " r " << c.radius;
            }
            if (i == 400)
                for (platform::BildFlaeche* f : {&gesammelt, &einzeln}) f->line(0, 3, c.breite - 1.0f, 8, 0xFF0000u);
        }
        gesammelt.kreise_sammeln(false);
        EXPECT_EQ(gesammelt.bild(), einzeln.bild()) << c.breite << "x" << c.hoehe << " r " << c.radius;
        EXPECT_FLOAT_EQ(gesammelt.CurrentX, einzeln.CurrentX);
        EXPECT_FLOAT_EQ(gesammelt.CurrentY, einzeln.CurrentY);
    }
}

// While gathering, circles that are not set pixel by pixel (other modes, wide pens, large
// radii) are painted in their turn, after the small ones before them.
TEST(KleinerKreis, GatheringKeepsTheOrderWithPaintedCircles) {
    platform::BildFlaeche gesammelt(60, 40), einzeln(60, 40);
    for (platform::BildFlaeche* f : {&gesammelt, &einzeln}) {
        if (f == &gesammelt) f->kreise_sammeln(true);
        f->fill_style = platform::fill_solid;
        f->fill_color = 0xFF;
        f->circle(20, 20, 5);
        f->fill_color = 0xFF0000;
        f->circle(30, 20, 20, 0xFF00u); // large and blue: painted
        f->fill_color = 0xFF;
        f->circle(40, 20, 5);
        f->draw_width = 3;
        f->fill_style = platform::fill_transparent;
        f->circle(40, 20, 4, 0xFF0000u); // a ring
        f->draw_width = 1;
        f->fill_style = platform::fill_solid;
        f->circle(10, 10, 3);
        f->kreise_sammeln(false);
    }
    EXPECT_EQ(gesammelt.bild(), einzeln.bild());
    // The small red disc drawn after the large circle lies on top of it.
    EXPECT_EQ(gesammelt.bild().pixelColor(40, 20), QColor(255, 0, 0));
    EXPECT_EQ(gesammelt.bild().pixelColor(10, 10), QColor(255, 0, 0));
}

} // namespace
