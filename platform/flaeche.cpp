/*
 * Turns packed blue-green-red colour values into Qt colours and back, and supplies the
 * device-independent half of the drawing surface: scale arithmetic, the moving print position,
 * picture brightness and font substitution. Scale conversions go through device pixels: faktor_x
 * and faktor_y give pixels per unit from the device size or resolution, which a concrete surface
 * reports by overriding the virtual queries. print relies on the same surface's draw_text and text
 * measures.
 */
#include "platform/flaeche.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QString>

#include <array>
#include <cmath>

#include "platform/text.h"

namespace platform {

namespace {

// The palette role of a system colour index, with the colour used without an application.
struct SystemFarbe {
    QPalette::ColorGroup gruppe;
    QPalette::ColorRole rolle;
    uint32_t ersatz; // 0x00RRGGBB
};

SystemFarbe system_farbe(unsigned index) {
    using P = QPalette;
    switch (index) {
    case 1: case 12: return {P::Active, P::Window, 0xABABAB};           // desktop, work space
    case 2: return {P::Active, P::Highlight, 0x0078D7};                  // active caption
    case 3: case 11: return {P::Inactive, P::Window, 0xF0F0F0};          // inactive caption, border
    case 4: return {P::Active, P::Window, 0xF0F0F0};                     // menu
    case 5: return {P::Active, P::Base, 0xFFFFFF};                       // window
    case 6: case 21: return {P::Active, P::Shadow, 0x696969};            // frame, dark shadow
    case 7: case 8: case 18: return {P::Active, P::WindowText, 0x000000}; // texts
    case 9: return {P::Active, P::HighlightedText, 0xFFFFFF};            // caption text
    case 10: return {P::Active, P::Window, 0xB4B4B4};                    // active border
    case 13: return {P::Active, P::Highlight, 0x0078D7};
    case 14: return {P::Active, P::HighlightedText, 0xFFFFFF};
    case 16: return {P::Active, P::Mid, 0xA0A0A0};                       // button shadow
    case 17: return {P::Disabled, P::Text, 0x6D6D6D};                    // grey text
    case 19: return {P::Inactive, P::WindowText, 0x000000};
    case 20: case 22: return {P::Active, P::Light, 0xFFFFFF};
    case 23: return {P::Active, P::ToolTipText, 0x000000};
    case 24: return {P::Active, P::ToolTipBase, 0xFFFFE1};
    default: return {P::Active, P::Button, 0xF0F0F0};                    // 0, 15: button face
    }
}

} // namespace

QColor farbe_qt(uint32_t farbe) {
    if (farbe & 0x80000000u) {
        // Only the low byte chooses the entry: 0x8000000F gives index 15, which falls to the
        // default, the button face.
        const SystemFarbe s = system_farbe(farbe & 0xFFu);
        // The palette belongs to a GUI application; without one, or with a plain QCoreApplication,
        // the cast gives null and the substitute colour is used.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QGuiApplication::palette().color(s.gruppe, s.rolle);
        // The substitute has red in the high byte, as fromRgb expects, while plain colour values
        // below have red in the low byte: 0x0000FF is pure red there.
        return QColor::fromRgb(s.ersatz);
    }
    return QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF);
}

uint32_t farbe_bgr(const QColor& c) {
    // Alpha is dropped and the top byte stays 0, so the result is not taken for a system colour
    // when it goes back through farbe_qt.
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

namespace {

// Device pixels per unit of a fixed scale mode at the resolution.
double fest_faktor(int16_t mode, double dpi) {
    // At 96 dpi a twip is 1/15 pixel, a millimetre about 3.78 pixels and a character 8 pixels.
    // scale_user would land in the default, so callers handle it first.
    switch (mode) {
    case scale_twips: return dpi / 1440.0;
    case scale_mm: return dpi / 25.4;
    case scale_himetric: return dpi / 2540.0;
    case 2: return dpi / 72.0;   // points
    case 4: return dpi / 12.0;   // characters: 120 twips wide
    case 5: return dpi;          // inches
    case 7: return dpi / 2.54;   // centimetres
    default: return 1.0;         // pixels
    }
}

} // namespace

void Zeichenflaeche::set_scale_mode(int16_t mode) {
    scale_mode_ = mode;
    scale_left_ = 0;
    scale_top_ = 0;
    // The user scale starts with one unit per device pixel, until set_scale gives other numbers.
    if (mode == scale_user) {
        scale_width_ = static_cast<float>(device_width());
        scale_height_ = static_cast<float>(device_height());
    }
}

void Zeichenflaeche::set_scale(float left, float top, float width, float height) {
    scale_mode_ = scale_user;
    scale_left_ = left;
    scale_top_ = top;
    scale_width_ = width;
    scale_height_ = height;
}

double Zeichenflaeche::faktor_x() const {
    // 1000 pixels over a width of 250 units give 4 pixels per unit. A width of 0 gives 1.0 instead
    // of a division by zero.
    if (scale_mode_ == scale_user) return scale_width_ != 0 ? device_width() / scale_width_ : 1.0;
    return fest_faktor(scale_mode_, dpi_x());
}

double Zeichenflaeche::faktor_y() const {
    if (scale_mode_ == scale_user) return scale_height_ != 0 ? device_height() / scale_height_ : 1.0;
    return fest_faktor(scale_mode_, dpi_y());
}

float Zeichenflaeche::scale_width() const {
    if (scale_mode_ == scale_user) return scale_width_;
    return static_cast<float>(device_width() / faktor_x());
}

float Zeichenflaeche::scale_height() const {
    if (scale_mode_ == scale_user) return scale_height_;
    return static_cast<float>(device_height() / faktor_y());
}

// Converts through pixels: 1440 twips at 96 dpi are 96 pixels, and those are 25.4 mm. The origin
// of the scale plays no part, so this fits lengths, not positions.
float Zeichenflaeche::ScaleX(float wert, int16_t von, int16_t nach) const {
    const double f_von = von == scale_user ? faktor_x() : fest_faktor(von, dpi_x());
    const double f_nach = nach == scale_user ? faktor_x() : fest_faktor(nach, dpi_x());
    return static_cast<float>(wert * f_von / f_nach);
}

float Zeichenflaeche::ScaleY(float wert, int16_t von, int16_t nach) const {
    const double f_von = von == scale_user ? faktor_y() : fest_faktor(von, dpi_y());
    const double f_nach = nach == scale_user ? faktor_y() : fest_faktor(nach, dpi_y());
    return static_cast<float>(wert * f_von / f_nach);
}

void Zeichenflaeche::print(const std::string& text, bool line_end) {
    // The text is drawn before the position moves, because draw_text needs the old one.
    if (!text.empty()) draw_text(CurrentX, CurrentY, text);
    if (line_end) {
        CurrentY += text_height(text);
        CurrentX = scale_mode_ == scale_user ? scale_left_ : 0;
    } else {
        CurrentX += text_width(text);
    }
}

void adjustBrightness(QImage& bild, int amount) {
    if (bild.isNull() || amount == 0) return;
    // The loop below reads each pixel as one 32-bit word, so other depths are converted first.
    if (bild.depth() != 32) bild.convertTo(QImage::Format_RGB32);
    // One table for the three channels; the alpha byte is left alone.
    std::array<uint8_t, 256> t{};
    // Adding 127 before the division by 255 rounds to the nearest value. With amount 51 a channel
    // of 100 becomes 131, with -51 it becomes 80. The limit of 255 keeps the results within a
    // byte.
    const int a = std::min(std::abs(amount), 255);
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<uint8_t>(amount > 0 ? c + ((255 - c) * a + 127) / 255 : (c * (255 - a) + 127) / 255);
    const int w = bild.width();
    for (int y = 0; y < bild.height(); ++y) {
        auto* p = reinterpret_cast<uint32_t*>(bild.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t v = p[x];
            p[x] = (v & 0xFF000000u) | (uint32_t(t[(v >> 16) & 0xFF]) << 16) | (uint32_t(t[(v >> 8) & 0xFF]) << 8) |
                   t[v & 0xFF];
        }
    }
}

std::string font_family(const std::string& name) {
    // The comparison ignores case and outer blanks, but a name without a substitute is returned
    // exactly as it was given.
    const QString n = to_qstring(name).trimmed().toLower();
    if (n == "arial" || n == "ms sans serif" || n.isEmpty()) return "Liberation Sans";
    if (n.startsWith("courier")) return "Liberation Mono";
    if (n == "times new roman") return "Liberation Serif";
    return name;
}

} // namespace platform
