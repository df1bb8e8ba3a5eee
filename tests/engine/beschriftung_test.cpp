// Rotated labels: the bar as thick as the text is high, the text turned on it, the print
// position for the next entry of an upward column, and on a printout the preview's bar.
#include "draw/rotated_labels.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>

#include "app/state.h"
#include "engine/aufzeichnungs_drucker.h"
#include "platform/aufzeichnung.h"
#include "platform/bild_flaeche.h"
#include "print/druck_hilfen.h"

namespace {

using platform::Aufruf;

constexpr uint32_t grau = 0x808080;

uint32_t px(const QImage& b, int x, int y) { return platform::farbe_bgr(QColor(b.pixel(x, y))); }

class Beschriftung : public ::testing::Test {
protected:
    void SetUp() override {
        print::reset_state();
        auto d = std::make_unique<enginetest::AufzeichnungsDrucker>();
        drucker = d.get();
        print::drucker_setzen(std::move(d), 0);
    }
    void TearDown() override { print::reset_state(); }
    enginetest::AufzeichnungsDrucker* drucker = nullptr;
};

TEST_F(Beschriftung, UprightOnTheWindowReadsUpwardsOnAWhiteBar) {
    // 200 × 100 mm on 800 × 400 pixels: 4 pixels per millimetre.
    platform::BildFlaeche f(800, 400);
    f.set_scale(0, 0, 200, 100);
    f.fill_box(0, 0, 200, 100, grau);
    f.set_font_name("Arial");
    f.set_font_size(12);
    f.set_fore_color(0);
    f.draw_width = 2;
    print::state().zeich = &f;
    const float x = 50, y = 80;
    const float h = f.text_height("Legend 30"), w = f.text_width("Legend 30");
    draw::beschriftung_zeichnen("Legend 30", x, y, 0, 90);
    const QImage& b = f.bild();
    b.save("beschriftung_90.png");

    EXPECT_EQ(f.draw_width, 2);
    EXPECT_FLOAT_EQ(f.CurrentX, x);
    EXPECT_FLOAT_EQ(f.CurrentY, y - w - 1);
    // The band x .. x + h, y - w .. y holds the bar and the text, nothing lies beside it.
    int links = 800, rechts = -1, oben = 400, unten = -1, weisse = 0;
    for (int j = 0; j < 400; ++j)
        for (int i = 0; i < 800; ++i) {
            const uint32_t c = px(b, i, j);
            if (c == grau) continue;
            links = std::min(links, i);
            rechts = std::max(rechts, i);
            oben = std::min(oben, j);
            unten = std::max(unten, j);
            if (c == 0xFFFFFF) ++weisse;
        }
    EXPECT_NEAR(links, x * 4, 2);
    EXPECT_NEAR(rechts, (x + h) * 4, 3);
    // The bar's ends are round: they reach at most h / 2 beyond the text band.
    EXPECT_GE(unten, y * 4 - 2);
    EXPECT_LE(unten, (y + h / 2) * 4 + 2);
    EXPECT_LE(oben, (y - w) * 4 + 2);
    EXPECT_GE(oben, (y - w - h / 2) * 4 - 2);
    EXPECT_GT(weisse, 0);
    // The text is dark pixels inside the band, its lines running upwards: the band holds
    // far more dark pixels than a column of the same height could.
    int dunkel = 0;
    for (int j = static_cast<int>((y - w) * 4); j < static_cast<int>(y * 4); ++j)
        for (int i = static_cast<int>(x * 4); i <= static_cast<int>((x + h) * 4); ++i)
            if (px(b, i, j) == 0) ++dunkel;
    EXPECT_GT(dunkel, 100);
    // The middle of the band between the letters is the white bar, not grey.
    EXPECT_NE(px(b, static_cast<int>((x + h / 2) * 4), static_cast<int>((y - 0.5f) * 4)), grau);
}

TEST_F(Beschriftung, FortyFiveDegreesOnThePrinterWithTheBarOnThePreview) {
    platform::AufzeichnungsFlaeche vorschau(800, 400);
    vorschau.set_scale(0, 0, 200, 100);
    vorschau.draw_width = 1;
    print::state().zeich = &vorschau;
    print::state().druck_farbe = 0x0000FF;
    drucker->draw_width = 3;
    const float x = 40, y = 90, h = 5, w = 2 * 6;
    draw::beschriftung_zeichnen("Hof 12", x, y, 1, 45);

    const std::vector<Aufruf> bar = vorschau.nur(Aufruf::Art::linie);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].farbe, 0u);
    EXPECT_NEAR(bar[0].x1, x - 0.3535f * h, 1e-4);
    EXPECT_NEAR(bar[0].y1, y - 0.3535f * h, 1e-4);
    EXPECT_NEAR(bar[0].x2, x - 0.3535f * h + 0.707f * w, 1e-4);
    EXPECT_NEAR(bar[0].y2, y - 0.3535f * h - 0.707f * w, 1e-4);
    // The preview converts the printer's millimetres at its own resolution (96 dpi).
    EXPECT_EQ(bar[0].draw_width, static_cast<int16_t>(std::lround(0.707 * h / 25.4 * 96)));
    EXPECT_TRUE(vorschau.nur(Aufruf::Art::text_gedreht).empty()) << "the preview gets the bar only";

    const std::vector<Aufruf> seite = drucker->nur(Aufruf::Art::linie);
    ASSERT_EQ(seite.size(), 1u);
    EXPECT_EQ(seite[0].farbe, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(seite[0].x1, bar[0].x1);
    EXPECT_FLOAT_EQ(seite[0].y2, bar[0].y2);
    EXPECT_EQ(seite[0].draw_width, static_cast<int16_t>(std::lround(0.707 * h / 25.4 * 300)));
    const std::vector<Aufruf> text = drucker->nur(Aufruf::Art::text_gedreht);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "Hof 12");
    EXPECT_DOUBLE_EQ(text[0].winkel, 45);
    EXPECT_EQ(text[0].farbe, 0x0000FFu) << "in the print colour";
    EXPECT_NEAR(text[0].x1, x - 0.707f * h, 1e-4);
    EXPECT_NEAR(text[0].y1, y - 0.707f * h, 1e-4);
    EXPECT_FLOAT_EQ(drucker->CurrentY, y - w - 1);
    EXPECT_EQ(drucker->draw_width, 3);
    EXPECT_EQ(vorschau.draw_width, 1);
}

TEST_F(Beschriftung, OtherAnglesTurnTheTextOnTheFortyFiveDegreeBar) {
    platform::AufzeichnungsFlaeche fenster(800, 400);
    fenster.set_scale(0, 0, 200, 100);
    fenster.set_font_size(10);
    fenster.set_font_bold(true);
    fenster.set_fore_color(0x00FF00);
    print::state().zeich = &fenster;
    const float x = 100, y = 50;
    const float h = fenster.text_height("abc"), w = fenster.text_width("abc");
    draw::beschriftung_zeichnen("abc", x, y, 0, 60);
    const std::vector<Aufruf> bar = fenster.nur(Aufruf::Art::linie);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].farbe, 0xFFFFFFu);
    EXPECT_NEAR(bar[0].x1, x - 0.3535f * h, 1e-4);
    EXPECT_NEAR(bar[0].y2, y - 0.3535f * h - 0.707f * w, 1e-4);
    const std::vector<Aufruf> text = fenster.nur(Aufruf::Art::text_gedreht);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_DOUBLE_EQ(text[0].winkel, 60);
    EXPECT_TRUE(text[0].font_bold);
    EXPECT_EQ(text[0].farbe, 0x00FF00u) << "in the window's text colour";
    EXPECT_NEAR(text[0].x1, x - 0.707f * h, 1e-4);
    EXPECT_FLOAT_EQ(fenster.CurrentY, y - w - 1);
    // Tenths of a degree: 22.46 degrees turn by 22.5
    fenster.aufrufe.clear();
    draw::beschriftung_zeichnen("abc", x, y, 0, 22.46);
    EXPECT_DOUBLE_EQ(fenster.nur(Aufruf::Art::text_gedreht).at(0).winkel, 22.5);
}

TEST_F(Beschriftung, AFailingStepLeavesItsPartOut) {
    platform::AufzeichnungsFlaeche vorschau(800, 400);
    print::state().zeich = &vorschau;
    drucker->messen_scheitert = true;
    drucker->draw_width = 4;
    EXPECT_NO_THROW(draw::beschriftung_zeichnen("x", 10, 10, 1, 90));
    EXPECT_EQ(drucker->draw_width, 4);
    // Without a drawing window a screen label draws nothing and does not fail.
    print::state().zeich = nullptr;
    EXPECT_NO_THROW(draw::beschriftung_zeichnen("x", 10, 10, 0, 90));
}

} // namespace
