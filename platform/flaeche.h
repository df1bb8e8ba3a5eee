#pragma once
// The drawing surface: what the drawing window, its back buffer and the printer offer the
// drawing code, in the classic form and picture-box model.
//
// Coordinates are in the surface's scale unit: pixels (scale mode 3), millimetres (6, the
// printer's) or a user scale set with set_scale (mode 0; the drawing uses millimetres of
// the printed sheet, origin at the sheet's top-left, x right, y down). The x and y factors
// of a user scale may differ. Line widths (draw_width) are in device pixels (printer dots
// on a printer), not in scale units.
//
// Drawing state: fore colour, fill colour and fill style (0 solid, 1 transparent), line
// width, line style (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none), drawing
// mode (13 copy pen, 9 the pen combined by a bitwise and with what is drawn, 10 the inverse
// of the exclusive or, 7 exclusive or, 6 invert), the font and the print position
// (CurrentX, CurrentY). Line styles show only at width 1, as on the screen's pens.
//
// Colours are 0x00BBGGRR values (red in the low byte); a value with the high bit set is a
// system colour (0x80000000 | index, e.g. 0x8000000F the button face), resolved through
// the application's palette.
//
// Text is printed with the top-left corner of its cell at the print position. Printing
// with a line end moves CurrentY down by one line height and CurrentX back to the left
// edge of the scale; without one CurrentX moves right behind the text. An empty text is
// one line high.
//
// Implementations: BildFlaeche paints into a QImage (the window's persistent picture, the
// background buffer, tests), print::QtDrucker paints on a QPrinter, AufzeichnungsFlaeche
// records every call for tests of the drawing logic.
#include <cstdint>
#include <optional>
#include <string>

class QColor;
class QImage;

namespace platform {

// Drawing modes.
inline constexpr int16_t mode_invert = 6;
inline constexpr int16_t mode_xor_pen = 7;
inline constexpr int16_t mode_mask_pen = 9;     // pen AND destination
inline constexpr int16_t mode_not_xor_pen = 10; // NOT (pen XOR destination)
inline constexpr int16_t mode_copy_pen = 13;

// Scale modes.
inline constexpr int16_t scale_user = 0;
inline constexpr int16_t scale_twips = 1;
inline constexpr int16_t scale_pixel = 3;
inline constexpr int16_t scale_mm = 6;
inline constexpr int16_t scale_himetric = 8;

// Fill styles.
inline constexpr int16_t fill_solid = 0;
inline constexpr int16_t fill_transparent = 1;

// Line styles.
inline constexpr int16_t style_solid = 0;
inline constexpr int16_t style_dash = 1;
inline constexpr int16_t style_dot = 2;
inline constexpr int16_t style_dash_dot = 3;
inline constexpr int16_t style_dash_dot_dot = 4;
inline constexpr int16_t style_none = 5;

// The three forms of the line operation.
enum class LinienArt { linie, box, vollbox };

// The system colour 0x8000000F (button face).
inline constexpr uint32_t farbe_button_face = 0x8000000F;

// A 0x00BBGGRR colour or a system colour as a Qt colour.
QColor farbe_qt(uint32_t farbe);
// A Qt colour as 0x00BBGGRR.
uint32_t farbe_bgr(const QColor& c);

class Zeichenflaeche {
public:
    virtual ~Zeichenflaeche() = default;

    // --- Print position and drawing state ---
    float CurrentX = 0;
    float CurrentY = 0;
    uint32_t back_color = 0xFFFFFF;
    uint32_t fill_color = 0;
    int16_t fill_style = fill_transparent;
    int16_t draw_width = 1;
    int16_t draw_style = style_solid;
    int16_t draw_mode = mode_copy_pen;

    // --- Font ---
    virtual void set_font_name(const std::string& name) { font_name_ = name; }
    virtual std::string font_name() const { return font_name_; }
    virtual void set_font_size(float points) { font_size_ = points; }
    virtual float font_size() const { return font_size_; }
    virtual void set_font_underline(bool on) { font_underline_ = on; }
    virtual bool font_underline() const { return font_underline_; }
    virtual void set_font_bold(bool on) { font_bold_ = on; }
    virtual bool font_bold() const { return font_bold_; }
    virtual void set_font_italic(bool on) { font_italic_ = on; }
    virtual bool font_italic() const { return font_italic_; }
    // Colours as 0x00BBGGRR values.
    virtual void set_fore_color(int32_t rgb) { fore_color_ = rgb; }
    virtual int32_t fore_color() const { return fore_color_; }

    // --- Scale ---
    // Sets the scale mode (3 pixels, 6 millimetres); the origin goes to the top-left corner.
    virtual void set_scale_mode(int16_t mode);
    int16_t scale_mode() const { return scale_mode_; }
    // A user scale: the drawable area reaches from (left, top) over width × height units.
    virtual void set_scale(float left, float top, float width, float height);
    float scale_left() const { return scale_left_; }
    float scale_top() const { return scale_top_; }
    // The width and height of the drawable area in scale units.
    virtual float scale_width() const;
    virtual float scale_height() const;
    // Converts a horizontal (vertical) length between scale modes; scale_user is this
    // surface's current scale.
    float ScaleX(float wert, int16_t von, int16_t nach) const;
    float ScaleY(float wert, int16_t von, int16_t nach) const;
    // Device pixels per scale unit, horizontally and vertically.
    double faktor_x() const;
    double faktor_y() const;
    // The size of the drawable area in device pixels and the device's resolution.
    virtual double device_width() const { return 0; }
    virtual double device_height() const { return 0; }
    virtual double dpi_x() const { return 96; }
    virtual double dpi_y() const { return 96; }

    // --- Text ---
    // Width and height of a text in the current font, in scale units; an empty text is one
    // line high.
    virtual float text_width(const std::string& text) const = 0;
    virtual float text_height(const std::string& text) const = 0;
    // Prints text at the print position and moves it as described above.
    void print(const std::string& text, bool line_end = true);
    void print_line() { print(std::string(), true); }
    // Draws text turned by grad degrees counter-clockwise about its top-left corner at the
    // print position, in the current font and fore colour; the print position stays.
    virtual void text_gedreht(const std::string& text, double grad) = 0;

    // --- Figures ---
    // Clears the surface to its background picture or back colour; the print position goes
    // to the top-left corner.
    virtual void cls() = 0;
    // A line from (x1, y1) to (x2, y2) in the colour (fore colour when none), an outline box
    // (filled with the fill colour while the fill style is solid) or a filled box in the
    // colour. The print position moves to (x2, y2).
    virtual void line(float x1, float y1, float x2, float y2, std::optional<uint32_t> farbe = {},
                      LinienArt art = LinienArt::linie) = 0;
    // A round circle about (x, y) with the radius r in horizontal scale units, also under
    // unequal factors; its outline in the colour (fore colour when none), filled with the
    // fill colour while the fill style is solid.
    virtual void circle(float x, float y, float r, std::optional<uint32_t> farbe = {}) = 0;
    // A hint that a circle about (x, y) with the radius r follows soon: a surface may fetch
    // its pixels ahead. Draws nothing.
    virtual void circle_vormerken(float x, float y, float r) { (void)x, (void)y, (void)r; }
    // While on, a surface may gather the circles that follow and set them later, when it
    // goes off, before anything else is drawn and before its picture is read: pixel for
    // pixel what drawing them one by one in their order gives.
    virtual void kreise_sammeln(bool an) { (void)an; }
    // One point in the colour (fore colour when none).
    virtual void pset(float x, float y, std::optional<uint32_t> farbe = {}) = 0;
    // A filled box from (x0, y0) to (x1, y1) without a frame, in copy mode.
    virtual void fill_box(float x0, float y0, float x1, float y1, int32_t rgb) = 0;
    // Paints the part (sx, sy, sw, sh) of the picture, in picture pixels, into the box
    // (dx, dy, dw, dh) of scale units; smooth scales with filtering, else pixels are repeated
    // or dropped. False when nothing could be painted.
    virtual bool paint_picture(const QImage& bild, float dx, float dy, float dw, float dh, double sx,
                               double sy, double sw, double sh, bool smooth) = 0;
    // Shows what was drawn (the window repaints); nothing on an off-screen surface.
    virtual void refresh() {}

protected:
    // Draws text with its top left corner at (x, y) in the current font and colour.
    virtual void draw_text(float x, float y, const std::string& text) = 0;

    std::string font_name_ = "Arial";
    float font_size_ = 10;
    bool font_underline_ = false;
    bool font_bold_ = false;
    bool font_italic_ = false;
    int32_t fore_color_ = 0;

    int16_t scale_mode_ = scale_pixel;
    float scale_left_ = 0;
    float scale_top_ = 0;
    float scale_width_ = 0;  // user scale only
    float scale_height_ = 0; // user scale only
};

// Changes the brightness of a picture in place: amount above 0 lightens (each channel moves
// towards 255 by amount / 255 of the way, 255 and more give white), below 0 darkens (each
// channel is scaled towards 0 by |amount| / 255). The picture keeps its size and format.
void adjustBrightness(QImage& bild, int amount);

// The family that stands for a font name (Arial and MS Sans Serif: Liberation Sans,
// Courier: Liberation Mono, Times New Roman: Liberation Serif).
std::string font_family(const std::string& name);

} // namespace platform
