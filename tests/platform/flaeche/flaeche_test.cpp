// The drawing surface on a QImage, on a PDF printer and the recording one. Pixels are
// checked at places computed here from the scale, not through the surface's own mapping.
#include <gtest/gtest.h>

#include <functional>

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>

#include "platform/aufzeichnung.h"
#include "platform/bild_flaeche.h"

namespace {

using platform::BildFlaeche;
using platform::LinienArt;

// The pixel as 0x00BBGGRR.
uint32_t px(const QImage& b, int x, int y) {
    return platform::farbe_bgr(QColor(b.pixel(x, y)));
}

// The bounding box of everything that is not white.
QRect tinte(const QImage& b) {
    int oben = b.height(), unten = -1, links = b.width(), rechts = -1;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (px(b, x, y) != 0xFFFFFFu) {
                oben = std::min(oben, y);
                unten = std::max(unten, y);
                links = std::min(links, x);
                rechts = std::max(rechts, x);
            }
    return QRect(QPoint(links, oben), QPoint(rechts, unten));
}

// A picture with a pattern of colours to draw over.
void muster(BildFlaeche& f) {
    f.set_scale_mode(platform::scale_pixel);
    for (int i = 0; i < 10; ++i)
        f.line(float(i * 10), 0, float(i * 10 + 9), 99, 0x102030u * uint32_t(i + 1) & 0xFFFFFF, LinienArt::vollbox);
}

TEST(BildFlaeche, DrawingModesActOnThePixels) {
    struct Fall {
        int16_t modus;
        uint32_t stift;
        uint32_t vorher;
        uint32_t nachher;
    } faelle[] = {
        {platform::mode_copy_pen, 0x0000FF, 0x336699, 0x0000FF},
        {platform::mode_mask_pen, 0x00FF0F, 0x336699, 0x006609},       // and
        {platform::mode_mask_pen, 0xFFFFFF, 0x336699, 0x336699},       // white leaves it
        {platform::mode_not_xor_pen, 0x0000FF, 0x336699, 0xCC9999},
        {platform::mode_xor_pen, 0x0000FF, 0x336699, 0x336666},
        {platform::mode_invert, 0x0000FF, 0x336699, 0xCC9966},
    };
    for (const Fall& f : faelle) {
        BildFlaeche b(50, 50);
        b.line(0, 0, 49, 49, f.vorher, LinienArt::vollbox);
        b.draw_mode = f.modus;
        b.line(5, 20, 40, 20, f.stift);
        const QImage& bild = b.bild();
        EXPECT_EQ(px(bild, 20, 20), f.nachher) << "mode " << f.modus << " pen " << std::hex << f.stift;
        EXPECT_EQ(px(bild, 20, 21), f.vorher) << "mode " << f.modus;
    }
}

TEST(BildFlaeche, NotXorAndXorTwiceRestoreThePicture) {
    for (int16_t modus : {platform::mode_not_xor_pen, platform::mode_xor_pen, platform::mode_invert}) {
        BildFlaeche b(100, 100);
        muster(b);
        const QImage vorher = b.bild().copy();
        b.set_scale(0, 0, 50, 25); // unequal factors
        b.draw_mode = modus;
        b.draw_width = 3;
        for (int i = 0; i < 2; ++i) {
            b.line(2, 2, 45, 20, 0x00FF80u);
            b.line(5, 5, 30, 15, 0xFF0000u, LinienArt::box);
            b.line(10, 10, 20, 12, 0x123456u, LinienArt::vollbox);
        }
        EXPECT_TRUE(b.bild() == vorher) << "mode " << modus;
    }
}

TEST(BildFlaeche, BoxOutlineFilledBoxAndTheFillStyle) {
    BildFlaeche b(60, 60);
    b.line(10, 10, 30, 20, 0x0000FFu, LinienArt::box);
    const QImage& o = b.bild();
    for (auto [x, y] : {std::pair{10, 10}, {30, 10}, {10, 20}, {30, 20}, {20, 10}, {10, 15}})
        EXPECT_EQ(px(o, x, y), 0x0000FFu) << x << "," << y;
    EXPECT_EQ(px(o, 20, 15), 0xFFFFFFu);
    EXPECT_EQ(px(o, 31, 15), 0xFFFFFFu);
    EXPECT_EQ(px(o, 20, 21), 0xFFFFFFu);

    // A box while the fill style is solid is filled with the fill colour.
    b.fill_style = platform::fill_solid;
    b.fill_color = 0x00FF00;
    b.line(35, 35, 50, 50, 0xFF0000u, LinienArt::box);
    EXPECT_EQ(px(b.bild(), 35, 40), 0xFF0000u);
    EXPECT_EQ(px(b.bild(), 42, 42), 0x00FF00u);

    // A filled box is all in its colour, whatever the fill style, both corners included.
    b.fill_style = platform::fill_transparent;
    b.line(40, 5, 50, 8, 0x808080u, LinienArt::vollbox);
    for (auto [x, y] : {std::pair{40, 5}, {50, 8}, {45, 6}}) EXPECT_EQ(px(b.bild(), x, y), 0x808080u);
    EXPECT_EQ(px(b.bild(), 51, 6), 0xFFFFFFu);
    EXPECT_EQ(px(b.bild(), 45, 9), 0xFFFFFFu);
    EXPECT_FLOAT_EQ(b.CurrentX, 50);
    EXPECT_FLOAT_EQ(b.CurrentY, 8);
}

TEST(BildFlaeche, CircleIsRoundUnderUnequalFactors) {
    BildFlaeche b(400, 200);
    b.set_scale(0, 0, 100, 100); // 4 px per unit across, 2 px down
    b.circle(50, 50, 10, 0x0000FFu);
    const QImage& o = b.bild();
    // Radius 10 horizontal units = 40 pixels, in both directions.
    auto getroffen = [&](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (px(o, x + dx, y + dy) == 0x0000FFu) return true;
        return false;
    };
    EXPECT_TRUE(getroffen(240, 100));
    EXPECT_TRUE(getroffen(160, 100));
    EXPECT_TRUE(getroffen(200, 60));
    EXPECT_TRUE(getroffen(200, 140));
    EXPECT_TRUE(getroffen(200 + 28, 100 + 28));
    EXPECT_EQ(px(o, 200, 100), 0xFFFFFFu);
    EXPECT_EQ(px(o, 200, 130), 0xFFFFFFu);
    EXPECT_EQ(px(o, 200, 150), 0xFFFFFFu);

    b.fill_style = platform::fill_solid;
    b.fill_color = 0x00FF00;
    b.circle(20, 20, 5);
    EXPECT_EQ(px(b.bild(), 80, 40), 0x00FF00u);
    EXPECT_EQ(px(b.bild(), 80, 40 + 15), 0x00FF00u);
}

// A line is taken off the picture by the same line drawn in white: whatever mode drew it, a
// line of one width covers the same pixels (a range highlighted in the semi-transparent mode
// and removed in white left its edges).
TEST(BildFlaeche, ALineOfOneWidthCoversTheSamePixelsInEveryMode) {
    const std::pair<float, float> enden[] = {{90, 20}, {90, 80}, {60, 95}, {15, 95}, {10, 60}, {80, 12}, {50, 50}};
    for (int16_t breite : {1, 2, 3, 4, 6}) {
        for (int16_t modus : {platform::mode_mask_pen, platform::mode_copy_pen}) {
            BildFlaeche b(100, 100);
            b.draw_width = breite;
            b.draw_mode = modus;
            for (const auto& [x, y] : enden) b.line(50, 50, x, y, 0x0000FFu);
            b.draw_mode = platform::mode_copy_pen;
            for (const auto& [x, y] : enden) b.line(50, 50, x, y, 0xFFFFFFu);
            int rest = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) rest += px(b.bild(), x, y) != 0xFFFFFFu;
            EXPECT_EQ(rest, 0) << "width " << breite << " mode " << modus;
        }
    }
}

// A line drawn from one end is taken off the picture by the same line drawn in white from
// the other end, also where it leaves the picture: its pixels do not depend on the end it
// starts at (a line drawn towards the point before, as a click draws it, left every few
// pixels a dot when the stretch was painted white from the point before).
TEST(BildFlaeche, ALineTakesTheSamePixelsFromEitherEnd) {
    struct Strecke {
        float x0, y0, x1, y1;
    } strecken[] = {
        {10, 20, 43, 56}, {12, 80, 47, 31}, {5, 5, 93, 17}, {20, 90, 31, 9},  // slopes between the axes
        {30, 40, 130, 75}, {-20, 70, 60, 110}, {70, -5, 95, 60},              // beyond the edges
    };
    for (int16_t breite : {1, 2, 3, 4, 6})
        for (int16_t modus : {platform::mode_copy_pen, platform::mode_mask_pen})
            for (bool rueckwaerts : {false, true}) {
                BildFlaeche b(100, 100);
                b.draw_width = breite;
                b.draw_mode = modus;
                for (const Strecke& s : strecken) {
                    if (rueckwaerts) b.line(s.x1, s.y1, s.x0, s.y0, 0x0000FFu);
                    else b.line(s.x0, s.y0, s.x1, s.y1, 0x0000FFu);
                }
                b.draw_mode = platform::mode_copy_pen;
                for (const Strecke& s : strecken) {
                    if (rueckwaerts) b.line(s.x0, s.y0, s.x1, s.y1, 0xFFFFFFu);
                    else b.line(s.x1, s.y1, s.x0, s.y0, 0xFFFFFFu);
                }
                int rest = 0;
                for (int y = 0; y < 100; ++y)
                    for (int x = 0; x < 100; ++x) rest += px(b.bild(), x, y) != 0xFFFFFFu;
                EXPECT_EQ(rest, 0) << "width " << breite << " mode " << modus << (rueckwaerts ? " backwards" : "");
            }
}

// A circle is taken off the picture by the same circle drawn in white: whatever mode drew
// it, a circle of one width and size covers the same pixels (the circles of a track drawn
// with the semi-transparent lines, painted white when their points are deleted).
TEST(BildFlaeche, ACircleOfOneWidthCoversTheSamePixelsInEveryMode) {
    for (int16_t breite : {1, 2, 3, 4, 6})
        for (float radius : {0.8f, 1.7f, 4.0f, 13.0f})
            for (int16_t modus : {platform::mode_mask_pen, platform::mode_not_xor_pen, platform::mode_copy_pen}) {
                BildFlaeche b(100, 100);
                b.set_scale(0, 0, 100 / 3.0f, 100 / 3.0f);
                b.draw_width = breite;
                b.draw_mode = modus;
                b.circle(15, 15, radius, 0x0000FFu);
                b.circle(31, 2, radius, 0x0000FFu);  // beyond the edge
                b.draw_mode = platform::mode_copy_pen;
                b.circle(15, 15, radius, 0xFFFFFFu);
                b.circle(31, 2, radius, 0xFFFFFFu);
                int rest = 0;
                for (int y = 0; y < 100; ++y)
                    for (int x = 0; x < 100; ++x) rest += px(b.bild(), x, y) != 0xFFFFFFu;
                EXPECT_EQ(rest, 0) << "width " << breite << " radius " << radius << " mode " << modus;
            }
}

TEST(BildFlaeche, WideLinesAndLineStyles) {
    BildFlaeche b(100, 40);
    b.draw_width = 5;
    b.line(10, 20, 90, 20, 0u);
    EXPECT_EQ(px(b.bild(), 50, 18), 0u);
    EXPECT_EQ(px(b.bild(), 50, 22), 0u);
    EXPECT_EQ(px(b.bild(), 50, 24), 0xFFFFFFu);
    // A dotted line of width 1 leaves gaps; the style does not show on wide lines.
    BildFlaeche c(100, 10);
    c.draw_style = platform::style_dot;
    c.line(0, 5, 99, 5, 0u);
    int schwarz = 0;
    for (int x = 0; x < 100; ++x) schwarz += px(c.bild(), x, 5) == 0u;
    EXPECT_GT(schwarz, 20);
    EXPECT_LT(schwarz, 80);
    c.draw_width = 3;
    c.line(0, 2, 99, 2, 0u);
    schwarz = 0;
    for (int x = 0; x < 100; ++x) schwarz += px(c.bild(), x, 2) == 0u;
    EXPECT_EQ(schwarz, 100);
}

TEST(BildFlaeche, ThinLinesFarOutsideAndAHeldCopyOfThePicture) {
    BildFlaeche b(100, 50);
    // Both ends far outside: only the part over the picture is drawn, end pixels included.
    b.line(-1.0e6f, 10, 1.0e6f, 10, 0x0000FFu);
    b.line(20, -5.0e5f, 20, 5.0e5f, 0x00FF00u);
    b.line(30, 30, 40, 30, 0xFF0000u);
    const QImage kopie = b.bild();
    for (int x : {0, 50, 99}) EXPECT_EQ(px(kopie, x, 10), 0x0000FFu) << x;
    for (int y : {0, 25, 49}) EXPECT_EQ(px(kopie, 20, y), 0x00FF00u) << y;
    EXPECT_EQ(px(kopie, 30, 30), 0xFF0000u);
    EXPECT_EQ(px(kopie, 40, 30), 0xFF0000u);
    EXPECT_EQ(px(kopie, 41, 30), 0xFFFFFFu);
    // A copy taken of the picture keeps what it showed; the surface draws on.
    b.line(0, 40, 99, 40, 0u);
    b.line(0, 45, 99, 45, 0u, LinienArt::vollbox);
    EXPECT_EQ(px(kopie, 50, 40), 0xFFFFFFu);
    EXPECT_EQ(px(b.bild(), 50, 40), 0u);
    EXPECT_EQ(px(b.bild(), 50, 45), 0u);
    // A diagonal passes through the cells a straight line would.
    BildFlaeche d(11, 11);
    d.line(0, 0, 10, 10, 0u);
    d.line(0, 10, 10, 5, 0u);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(px(d.bild(), i, i), 0u) << i;
    EXPECT_EQ(px(d.bild(), 0, 10), 0u);
    EXPECT_EQ(px(d.bild(), 10, 5), 0u);
    EXPECT_EQ(px(d.bild(), 4, 8), 0u);
}

// The surface keeps the measures of its font and the widths of the texts it measured last:
// every change of the font, of the picture's resolution or of the scale gives the measures
// of the new state at once, as a font made anew for each measure gives them.
TEST(BildFlaeche, MeasuresFollowEveryChangeOfTheFont) {
    BildFlaeche b(300, 100);
    b.set_font_name("Arial");
    b.set_font_size(12);
    auto erwartet = [&b](const char* text, double& breite, double& hoehe) {
        QFont f(QString::fromStdString(platform::font_family(b.font_name())));
        f.setPointSizeF(b.font_size());
        f.setBold(b.font_bold());
        f.setItalic(b.font_italic());
        f.setUnderline(b.font_underline());
        f.setStyleStrategy(QFont::NoAntialias);
        const QFontMetricsF fm(f, const_cast<QImage*>(&b.bild()));
        breite = fm.horizontalAdvance(QString::fromLatin1(text)) / b.faktor_x();
        hoehe = fm.height() / b.faktor_y();
    };
    struct Schritt {
        const char* was;
        std::function<void()> aendern;
    };
    const Schritt schritte[] = {
        {"as made", [] {}},
        {"size", [&] { b.set_font_size(20); }},
        {"bold", [&] { b.set_font_bold(true); }},
        {"italic", [&] { b.set_font_italic(true); }},
        {"underline", [&] { b.set_font_underline(true); }},
        {"name", [&] { b.set_font_name("Courier New"); }},
        {"resolution", [&] {
             QImage bild(300, 100, QImage::Format_RGB32);
             bild.setDotsPerMeterX(7874);
             bild.setDotsPerMeterY(7874);
             b.set_picture(bild);
         }},
        {"scale", [&] { b.set_scale(0, 0, 30, 10); }},
        {"back to the first font", [&] {
             b.set_font_name("Arial");
             b.set_font_size(12);
             b.set_font_bold(false);
             b.set_font_italic(false);
             b.set_font_underline(false);
         }},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        // Measured before the change and after it.
        b.text_width("Wide text");
        s.aendern();
        for (const char* text : {"Wide text", "iii", "Wide text"}) {
            double breite = 0, hoehe = 0;
            erwartet(text, breite, hoehe);
            EXPECT_NEAR(b.text_width(text), breite, 1e-4) << text;
            EXPECT_NEAR(b.text_height(text), hoehe, 1e-4) << text;
        }
    }
}

TEST(BildFlaeche, TextCellStartsAtThePrintPosition) {
    BildFlaeche b(300, 100);
    b.set_font_name("Arial");
    b.set_font_size(12);
    b.set_fore_color(0);
    QFont f("Liberation Sans");
    f.setPointSizeF(12);
    const QFontMetricsF fm(f, const_cast<QImage*>(&b.bild()));
    ASSERT_NEAR(b.text_height("Hg"), fm.height(), 0.01);
    ASSERT_NEAR(b.text_height(""), fm.height(), 0.01);
    ASSERT_NEAR(b.text_width("HHH"), fm.horizontalAdvance("HHH"), 0.01);

    b.CurrentX = 20;
    b.CurrentY = 30;
    b.print("H", false);
    EXPECT_NEAR(b.CurrentX, 20 + fm.horizontalAdvance("H"), 0.01);
    EXPECT_FLOAT_EQ(b.CurrentY, 30);
    b.print("H");
    EXPECT_FLOAT_EQ(b.CurrentX, 0);
    EXPECT_NEAR(b.CurrentY, 30 + fm.height(), 0.01);

    // The ink of "H" lies between the top of its cell and its baseline.
    const QRect t = tinte(b.bild());
    const int oben = t.top(), unten = t.bottom(), links = t.left();
    EXPECT_GE(oben, 30);
    EXPECT_LE(oben, 30 + fm.ascent() - fm.capHeight() + 2);
    EXPECT_NEAR(unten, 30 + fm.ascent() - 1, 1.5);
    EXPECT_GE(links, 20);
    EXPECT_LE(links, 23);
}

TEST(BildFlaeche, NoAntialiasing) {
    BildFlaeche b(100, 100);
    b.line(3, 7, 91, 60, 0u);
    b.circle(50, 50, 20, 0u);
    b.set_font_size(14);
    b.print("Aa");
    const QImage& o = b.bild();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const uint32_t v = px(o, x, y);
            ASSERT_TRUE(v == 0u || v == 0xFFFFFFu) << x << "," << y << " " << std::hex << v;
        }
}

TEST(BildFlaeche, RotatedTextTurnsAboutItsCorner) {
    BildFlaeche b(200, 200);
    b.set_font_size(14);
    b.CurrentX = 100;
    b.CurrentY = 100;
    b.text_gedreht("HHHH", 90);
    EXPECT_FLOAT_EQ(b.CurrentX, 100);
    EXPECT_FLOAT_EQ(b.CurrentY, 100);
    // Turned by 90 degrees counter-clockwise the text runs upwards, its cell to the right.
    const QRect t = tinte(b.bild());
    const int oben = t.top(), unten = t.bottom(), links = t.left(), rechts = t.right();
    EXPECT_LE(unten, 101);
    EXPECT_LT(oben, 70);
    EXPECT_GE(links, 100);
    EXPECT_LT(rechts, 125);
}

TEST(BildFlaeche, PicturesPlainAndSmooth) {
    QImage bild(2, 1, QImage::Format_RGB32);
    bild.setPixel(0, 0, qRgb(0, 0, 0));
    bild.setPixel(1, 0, qRgb(255, 255, 255));
    BildFlaeche b(40, 10);
    b.back_color = 0x0000FF;
    b.cls();
    b.set_scale(0, 0, 4, 1);
    ASSERT_TRUE(b.paint_picture(bild, 0, 0, 2, 1, 0, 0, 2, 1, false));
    ASSERT_TRUE(b.paint_picture(bild, 2, 0, 2, 1, 0, 0, 2, 1, true));
    const QImage& o = b.bild();
    // Plain: the two pixels repeated, a hard edge in the middle of the first half.
    EXPECT_EQ(px(o, 9, 5), 0u);
    EXPECT_EQ(px(o, 10, 5), 0xFFFFFFu);
    // Smooth: grey between them.
    const uint32_t mitte = px(o, 30, 5);
    EXPECT_NE(mitte, 0u);
    EXPECT_NE(mitte, 0xFFFFFFu);
    EXPECT_FALSE(b.paint_picture(QImage(), 0, 0, 1, 1, 0, 0, 1, 1, false));
}

TEST(BildFlaeche, ClsRestoresTheBackgroundPicture) {
    BildFlaeche b(20, 20);
    QImage h(20, 20, QImage::Format_RGB32);
    h.fill(qRgb(10, 20, 30));
    b.set_picture(h);
    b.line(0, 0, 19, 19, 0u);
    b.CurrentX = 5;
    b.cls();
    EXPECT_EQ(px(b.bild(), 5, 5), 0x1E140Au);
    EXPECT_FLOAT_EQ(b.CurrentX, 0);
    b.set_picture(QImage());
    EXPECT_EQ(px(b.bild(), 5, 5), 0xFFFFFFu);
}

TEST(Zeichenflaeche, ScalesAndConversions) {
    BildFlaeche b(960, 480, 96);
    EXPECT_FLOAT_EQ(b.scale_width(), 960);
    b.set_scale_mode(platform::scale_mm);
    EXPECT_NEAR(b.scale_width(), 254, 1e-3);
    b.set_scale(0, 0, 200, 50);
    EXPECT_DOUBLE_EQ(b.faktor_x(), 4.8);
    EXPECT_DOUBLE_EQ(b.faktor_y(), 9.6);
    EXPECT_NEAR(b.ScaleX(10, platform::scale_user, platform::scale_pixel), 48, 1e-4);
    EXPECT_NEAR(b.ScaleY(96, platform::scale_pixel, platform::scale_user), 10, 1e-4);
    EXPECT_NEAR(b.ScaleX(96, platform::scale_pixel, platform::scale_mm), 25.4, 1e-4);
    EXPECT_NEAR(b.ScaleX(1440, platform::scale_twips, platform::scale_pixel), 96, 1e-4);
    EXPECT_NEAR(b.ScaleY(1000, platform::scale_himetric, platform::scale_mm), 10, 1e-4);
    // A scale with its origin elsewhere.
    b.set_scale(100, 10, 200, 50);
    b.line(150, 35, 150, 35, 0u);
    EXPECT_EQ(px(b.bild(), 240, 240), 0u);
}

TEST(Zeichenflaeche, ColoursAndSystemColours) {
    EXPECT_EQ(platform::farbe_qt(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(platform::farbe_qt(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(platform::farbe_bgr(QColor(1, 2, 3)), 0x030201u);
    const QColor face = platform::farbe_qt(platform::farbe_button_face);
    EXPECT_EQ(face, QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
    BildFlaeche b(10, 10);
    b.line(0, 0, 9, 9, platform::farbe_button_face, LinienArt::vollbox);
    EXPECT_EQ(QColor(b.bild().pixel(3, 3)), face);
}

TEST(AdjustBrightness, LightensAndDarkensInPlace) {
    QImage b(3, 1, QImage::Format_RGB32);
    b.setPixel(0, 0, qRgb(0, 100, 255));
    b.setPixel(1, 0, qRgb(200, 50, 10));
    b.setPixel(2, 0, qRgb(128, 128, 128));
    struct Fall {
        int amount;
        QRgb p0, p1;
    } faelle[] = {
        {0, qRgb(0, 100, 255), qRgb(200, 50, 10)},
        {100, qRgb(100, 161, 255), qRgb(222, 130, 106)},
        {255, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {400, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {-50, qRgb(0, 80, 205), qRgb(161, 40, 8)},
        {-255, qRgb(0, 0, 0), qRgb(0, 0, 0)},
    };
    for (const Fall& f : faelle) {
        QImage c = b.copy();
        platform::adjustBrightness(c, f.amount);
        EXPECT_EQ(c.size(), b.size());
        EXPECT_EQ(c.pixel(0, 0), f.p0) << f.amount;
        EXPECT_EQ(c.pixel(1, 0), f.p1) << f.amount;
    }
    // Other formats are brought to 32 bits and keep their size.
    QImage g(5, 4, QImage::Format_Indexed8);
    g.setColorCount(1);
    g.setColor(0, qRgb(100, 100, 100));
    g.fill(0);
    platform::adjustBrightness(g, -255);
    EXPECT_EQ(g.size(), QSize(5, 4));
    EXPECT_EQ(g.pixel(2, 2), qRgb(0, 0, 0));
}

TEST(AufzeichnungsFlaeche, RecordsCallsWithTheirState) {
    platform::AufzeichnungsFlaeche a(1000, 500, 72);
    a.set_scale(0, 0, 100, 50);
    a.set_font_size(10);
    EXPECT_FLOAT_EQ(a.text_width("abc"), 1.8f); // 18 pt = 18 px = 1.8 units
    EXPECT_FLOAT_EQ(a.text_height(""), 1.2f);
    a.draw_mode = platform::mode_mask_pen;
    a.draw_width = 3;
    a.line(1, 2, 3, 4, 0xFFu);
    a.fill_style = platform::fill_solid;
    a.circle(5, 6, 7);
    a.CurrentX = 10;
    a.CurrentY = 20;
    a.print("x");
    ASSERT_EQ(a.aufrufe.size(), 3u);
    EXPECT_EQ(a.aufrufe[0].art, platform::Aufruf::Art::linie);
    EXPECT_EQ(a.aufrufe[0].draw_mode, platform::mode_mask_pen);
    EXPECT_EQ(a.aufrufe[0].draw_width, 3);
    EXPECT_EQ(a.aufrufe[1].art, platform::Aufruf::Art::kreis);
    EXPECT_EQ(a.aufrufe[1].fill_style, platform::fill_solid);
    EXPECT_FLOAT_EQ(a.aufrufe[1].x2, 7);
    EXPECT_EQ(a.aufrufe[2].text, "x");
    EXPECT_FLOAT_EQ(a.aufrufe[2].x1, 10);
    EXPECT_FLOAT_EQ(a.CurrentY, 21.2f);
}

} // namespace
