/*
 * Draws a label in isolated steps: measure the text, draw its background bar as one thick line,
 * then write the turned text over it. A step that throws is skipped and the rest goes on; the
 * print position is set outside the steps, so it is in place even then. The line widths of the
 * surfaces are changed on the way and put back at the end.
 */
#include "draw/rotated_labels.h"

#include <cmath>
#include <exception>

#include "platform/number.h"
#include "print/druck_hilfen.h"

namespace draw {

namespace {

// Sine and cosine of 45 degrees, shortened to three places.
constexpr float wurzel_halb = 0.707f;

// Runs one step of a label; a step that fails leaves its part of the label out.
template <class F> void schritt(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

int16_t breite_px(double v) { return static_cast<int16_t>(platform::round_half_even(v)); }

} // namespace

void text_gedreht(const std::string& text, int32_t zehntel, platform::Zeichenflaeche& ziel) {
    ziel.text_gedreht(text, zehntel / 10.0);
}

void beschriftung_zeichnen(const std::string& text, float x, float y, int16_t ziel, double winkel) {
    platform::Zeichenflaeche* fenster = print::state().zeich;
    const int16_t fenster_breite = fenster ? fenster->draw_width : 1;
    const bool senkrecht = winkel == 90;
    const int32_t zehntel = static_cast<int32_t>(platform::round_half_even(winkel * 10));
    if (ziel != 0) {
        platform::Zeichenflaeche& dr = print::drucker();
        const int16_t drucker_breite = dr.draw_width;
        float h = 0, w = 0;
        // If measuring fails h and w stay 0, and the print position ends at y - 1.
        schritt([&] {
            h = dr.text_height(text);
            w = dr.text_width(text);
        });
        const float f = senkrecht ? 1.0f : wurzel_halb;
        // A line spreads half its thickness to each side, so its centre runs h / 2 beside x to
        // cover x .. x + h.
        float x1 = x + h / 2, y1 = y, x2 = x1, y2 = y - w;
        float px = x, py = y;
        if (!senkrecht) {
            // Half the text height is shifted along both axes: for h = 20 by 7.07, which centres
            // the bar between the anchor and the text start at 14.14.
            x1 = x - wurzel_halb * h / 2;
            y1 = y - wurzel_halb * h / 2;
            x2 = x1 + wurzel_halb * w;
            y2 = y1 - wurzel_halb * w;
            px = x - wurzel_halb * h;
            py = y - wurzel_halb * h;
        }
        // The page preview on the window: the bar alone, in black where the text will be.
        if (fenster) {
            schritt([&] {
                // h was measured in the printer's scale units and line widths are pixels, hence
                // the conversion.
                fenster->draw_width = breite_px(f * fenster->ScaleX(h, dr.scale_mode(), platform::scale_pixel));
                fenster->line(x1, y1, x2, y2, 0u);
            });
        }
        schritt([&] {
            dr.draw_width = breite_px(f * dr.ScaleX(h, dr.scale_mode(), platform::scale_pixel));
            dr.line(x1, y1, x2, y2, 0xFFFFFFu);
        });
        dr.CurrentX = px;
        dr.CurrentY = py;
        if (fenster) {
            fenster->CurrentX = px;
            fenster->CurrentY = py;
        }
        schritt([&] {
            dr.set_fore_color(print::state().druck_farbe);
            text_gedreht(text, zehntel, dr);
        });
        dr.CurrentY = y - w - 1;
        dr.draw_width = drucker_breite;
    } else if (fenster) {
        platform::Zeichenflaeche& z = *fenster;
        float h = 0, w = 0;
        schritt([&] {
            h = z.text_height(text);
            w = z.text_width(text);
        });
        schritt([&] {
            const float dicke = z.ScaleX(h, z.scale_mode(), platform::scale_pixel);
            if (senkrecht) {
                z.draw_width = breite_px(dicke);
                z.line(x + h / 2, y, x + h / 2, y - w, 0xFFFFFFu);
            } else {
                z.draw_width = breite_px(wurzel_halb * dicke);
                const float x1 = x - wurzel_halb * h / 2, y1 = y - wurzel_halb * h / 2;
                z.line(x1, y1, x1 + wurzel_halb * w, y1 - wurzel_halb * w, 0xFFFFFFu);
            }
        });
        z.CurrentX = senkrecht ? x : x - wurzel_halb * h;
        z.CurrentY = senkrecht ? y : y - wurzel_halb * h;
        schritt([&] { text_gedreht(text, zehntel, z); });
        z.CurrentY = y - w - 1;
    }
    if (fenster) fenster->draw_width = fenster_breite;
}

} // namespace draw
