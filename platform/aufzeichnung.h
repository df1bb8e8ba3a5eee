#pragma once
// A drawing surface that draws nothing and records every call with the drawing state it
// was made in, in scale units, for tests of the drawing logic. Its text measures are fixed
// so that positions can be computed by hand: a character is 0.6 × the font size wide and a
// line 1.2 × the font size high (in points, converted with the resolution and the scale).
#include <string>
#include <vector>

#include <QImage>

#include "platform/flaeche.h"

namespace platform {

struct Aufruf {
    enum class Art { cls, linie, box, vollbox, kreis, punkt, text, text_gedreht, fuellbox, bild };
    Art art = Art::linie;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // end points, box corners; circle: centre, x2 = radius
    uint32_t farbe = 0;                   // the colour drawn in
    std::string text;
    double winkel = 0;                    // rotated text
    bool weich = false;                   // smooth picture painting
    double sx = 0, sy = 0, sw = 0, sh = 0; // picture part
    // The state at the call.
    uint32_t fill_color = 0;
    int16_t fill_style = 0, draw_width = 1, draw_style = 0, draw_mode = 13;
    std::string font_name;
    float font_size = 0;
    bool font_bold = false;
};

class AufzeichnungsFlaeche : public Zeichenflaeche {
public:
    // A surface of width × height device pixels at the given resolution.
    AufzeichnungsFlaeche(double breite = 1000, double hoehe = 800, double dpi = 96);

    std::vector<Aufruf> aufrufe;
    // The calls of one kind, in order.
    std::vector<Aufruf> nur(Aufruf::Art art) const;
    int refreshs = 0;

    void groesse_setzen(double breite, double hoehe);
    double device_width() const override { return breite_; }
    double device_height() const override { return hoehe_; }
    double dpi_x() const override { return dpi_; }
    double dpi_y() const override { return dpi_; }

    float text_width(const std::string& text) const override;
    float text_height(const std::string& text) const override;
    void text_gedreht(const std::string& text, double grad) override;
    void cls() override;
    void line(float x1, float y1, float x2, float y2, std::optional<uint32_t> farbe = {},
              LinienArt art = LinienArt::linie) override;
    void circle(float x, float y, float r, std::optional<uint32_t> farbe = {}) override;
    void pset(float x, float y, std::optional<uint32_t> farbe = {}) override;
    void fill_box(float x0, float y0, float x1, float y1, int32_t rgb) override;
    bool paint_picture(const QImage& bild, float dx, float dy, float dw, float dh, double sx, double sy,
                       double sw, double sh, bool smooth) override;
    void refresh() override { ++refreshs; }

protected:
    void draw_text(float x, float y, const std::string& text) override;

private:
    // A record of the call with the current state and its coordinates.
    Aufruf neu(Aufruf::Art art, uint32_t farbe, float x1 = 0, float y1 = 0, float x2 = 0, float y2 = 0) const;
    double breite_, hoehe_, dpi_;
};

} // namespace platform
