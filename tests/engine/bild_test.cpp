// Clipped lines and figures on a window picture in sheet millimetres, checked at pixels
// computed from the field size; the picture is written to bild_linie_clip.png for viewing.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "draw/trackpoints.h"
#include "draw/treffer.h"
#include "platform/bild_flaeche.h"

namespace {

uint32_t px(const QImage& b, int x, int y) {
    return platform::farbe_bgr(QColor(b.pixel(x, y)));
}

TEST(Bild, ClippedLinesStayInsideTheField) {
    draw::reset_state();
    draw::Zeichnung& z = draw::state().zeichnung;
    // A field of 200 × 100 mm on 800 × 300 pixels: 4 px/mm across, 3 px/mm down.
    z.feld_breite = 200;
    z.feld_hoehe = 100;
    platform::BildFlaeche f(800, 300);
    f.set_scale(0, 0, 200, 100);
    const int32_t rot = 0x0000FF, blau = 0xFF0000, gruen = 0x00A000;
    // Rays from the centre to points far outside, as track points off the map give them.
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12;
        draw::linie_clip(f, 100, 50, float(100 + 5000 * std::cos(a)), float(50 + 5000 * std::sin(a)), rot);
    }
    draw::linie_clip(f, -1000, 20, 1000, 20, blau);    // across the whole width
    draw::linie_clip(f, 30, -1000, 30, 1000, blau);    // across the whole height
    draw::linie_clip(f, 0, 10, 0, 90, blau);           // on the left edge: not drawn
    draw::linie_clip(f, 250, 10, 260, 90, blau);       // outside: not drawn
    f.draw_width = 3;
    f.line(150, 70, 190, 95, gruen, platform::LinienArt::box);
    f.circle(50, 75, 15, gruen); // round: 60 px across and down
    f.draw_mode = platform::mode_not_xor_pen;
    f.line(5, 5, 60, 40, 0x000000, platform::LinienArt::vollbox);
    f.draw_mode = platform::mode_copy_pen;
    f.set_font_size(10);
    f.CurrentX = 120;
    f.CurrentY = 5;
    f.print("linie_clip 200 x 100 mm");
    const QImage& b = f.bild();
    b.save("bild_linie_clip.png");

    // The horizontal ray and the blue line span the whole width, edge pixels included.
    for (int x : {0, 1, 400, 798, 799}) EXPECT_EQ(px(b, x, 60), 0xFF0000u) << x;
    for (int y : {0, 150, 299}) EXPECT_EQ(px(b, 120, y), 0xFF0000u) << y;
    EXPECT_EQ(px(b, 0, 150), 0x0000FFu);   // the ray to the left
    EXPECT_EQ(px(b, 799, 150), 0x0000FFu); // the ray to the right
    EXPECT_EQ(px(b, 400, 299), 0x0000FFu); // the ray down
    // Nothing on the left edge line between the rays, nothing from the line outside.
    EXPECT_EQ(px(b, 0, 100), 0xFFFFFFu);
    // The circle: 15 mm = 60 px in both directions from (200, 225).
    int oben = 1000;
    for (int y = 0; y < 300; ++y)
        if (px(b, 200, y) == 0x00A000u) oben = std::min(oben, y);
    EXPECT_NEAR(oben, 225 - 60, 2);
    int links = 1000;
    for (int x = 0; x < 800; ++x)
        if (px(b, x, 225) == 0x00A000u) links = std::min(links, x);
    EXPECT_NEAR(links, 200 - 60, 2);
    // The inverted box turned white to black.
    EXPECT_EQ(px(b, 60, 90), 0u);
    draw::reset_state();
}

} // namespace
