// Small circles on the picture surface, set pixel by pixel: outline and fill where the
// painter would put them, cut at the picture's edges, and painted as before in the other
// drawing modes.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>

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

} // namespace
