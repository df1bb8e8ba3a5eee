#pragma once
// The drawing surface over a QPainter: every operation of Zeichenflaeche painted on a Qt
// paint device (a QImage, a QPrinter). Basis is Zeichenflaeche or a class derived from it
// (the printer object); the device class supplies the painter, the device size and its
// resolution. Explicit instantiations live beside the device classes.
//
// No antialiasing: lines and boxes fall on whole device pixels. On a raster device the
// drawing modes are raster operations on the pixels; on others (PDF, printer) mode 9
// becomes a multiplying blend (half transparency where the device has no blend modes) and
// modes 6, 7 and 10 draw in the plain pen colour.
#include <QFont>
#include <QFontMetricsF>

#include <array>
#include <optional>
#include <string>

#include "platform/flaeche.h"

class QPainter;
class QPaintDevice;

namespace platform {

template <class Basis>
class QtMalflaeche : public Basis {
public:
    float text_width(const std::string& text) const override;
    float text_height(const std::string& text) const override;
    void text_gedreht(const std::string& text, double grad) override;
    void line(float x1, float y1, float x2, float y2, std::optional<uint32_t> farbe = {},
              LinienArt art = LinienArt::linie) override;
    void circle(float x, float y, float r, std::optional<uint32_t> farbe = {}) override;
    void pset(float x, float y, std::optional<uint32_t> farbe = {}) override;
    void fill_box(float x0, float y0, float x1, float y1, int32_t rgb) override;
    bool paint_picture(const QImage& bild, float dx, float dy, float dw, float dh, double sx, double sy,
                       double sw, double sh, bool smooth) override;

    // The font of the surface for its device.
    QFont qt_font() const;

protected:
    void draw_text(float x, float y, const std::string& text) override;

    // The active painter on the device (begun at the first output).
    virtual QPainter& maler() = 0;
    // The device for font measures.
    virtual QPaintDevice* messgeraet() const = 0;
    // The device applies raster operations (a QImage).
    virtual bool raster() const = 0;
    // A solid line one pixel wide from a to b (device pixels, both ends included) in the
    // colour and the current drawing mode, drawn by the device itself; false when the
    // device leaves it to the painter.
    virtual bool duenne_linie(int ax, int ay, int bx, int by, uint32_t farbe) { return false; }
    // The same for a line 2 or 3 pixels wide.
    virtual bool breite_linie(int ax, int ay, int bx, int by, uint32_t farbe) { return false; }

    // The painter began anew (its state is the default one): the line state is set again.
    void zustand_vergessen() { linie_.gueltig = false; }

    // Device position of a point in scale units.
    double dev_x(float x) const { return (x - this->scale_left()) * this->faktor_x(); }
    double dev_y(float y) const { return (y - this->scale_top()) * this->faktor_y(); }

private:
    // The current font and its measures on the measuring device, made again only when the
    // font or the device changed: a label is measured line by line, thousands of them in
    // one pass, nearly all in the same font.
    struct Schrift {
        std::string name;
        float groesse;
        bool unterstrichen, fett, kursiv;
        const QPaintDevice* geraet;
        int dpi_x, dpi_y;
        QFont font;
        QFontMetricsF masse;
        double hoehe, oberlaenge; // its line height and ascent, device pixels
        // The widths of the last texts measured (a label's lines are measured again when
        // their boxes are drawn), device pixels.
        struct Breite {
            std::string text;
            double breite = -1;
        };
        std::array<Breite, 8> breiten{};
        size_t naechste = 0;
    };
    const Schrift& schrift() const;
    mutable std::optional<Schrift> schrift_;

    // Sets the painter's mode for figures; false when nothing at all is to be drawn.
    bool modus_setzen(QPainter& p) const;
    // Font, pen and copy mode for text; returns the font's ascent in device pixels.
    double text_vorbereiten(QPainter& p);
    // Mode and pen of plain lines, set only when they changed: a track draws its segments
    // one by one in the same state. Every other figure restores the painter's state after
    // itself, so this stays what the painter holds.
    void linien_zustand(QPainter& p, uint32_t farbe);
    struct LinienZustand {
        bool gueltig = false;
        int16_t modus = 0;
        uint32_t farbe = 0;
        int16_t breite = 0;
        int16_t stil = 0;
    } linie_;
};

} // namespace platform
