/*
 * Turns scale units into device pixels and paints figures, text and pictures with the painter that
 * maler() supplies; a plain line is first offered to the device itself. Plain lines leave their
 * mode and pen on the painter and note them in linie_. Boxes, circles, points and pictures put
 * their changes between save and restore, so that this note stays true, while text changes the
 * painter for good and drops the note. Font measures are cached in device pixels and divided by
 * the scale factor on the way out.
 */
#pragma once
// The definitions of QtMalflaeche; included only where it is instantiated.
#include "platform/qt_malflaeche.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace platform {

// Builds the font from the current properties of the surface. QFont takes only point sizes above
// zero, so a size of zero or less becomes 1.
template <class Basis>
QFont QtMalflaeche<Basis>::qt_font() const {
    QFont f(to_qstring(font_family(this->font_name())));
    f.setPointSizeF(this->font_size() > 0 ? this->font_size() : 1);
    f.setUnderline(this->font_underline());
    f.setBold(this->font_bold());
    f.setItalic(this->font_italic());
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Returns the cached font, rebuilt when a property, the device or its resolution differs. A
// rebuild also starts with an empty list of widths, since those of the old font no longer hold.
// The reference returned is good only until the next rebuild.
template <class Basis>
auto QtMalflaeche<Basis>::schrift() const -> const Schrift& {
    const QPaintDevice* g = messgeraet();
    const int dpi_x = g ? g->logicalDpiX() : 0, dpi_y = g ? g->logicalDpiY() : 0;
    const Schrift* s = schrift_ ? &*schrift_ : nullptr;
    if (!s || s->name != this->font_name() || s->groesse != this->font_size() ||
        s->unterstrichen != this->font_underline() || s->fett != this->font_bold() ||
        s->kursiv != this->font_italic() || s->geraet != g || s->dpi_x != dpi_x || s->dpi_y != dpi_y) {
        const QFont f = qt_font();
        const QFontMetricsF m(f, messgeraet());
        schrift_.emplace(Schrift{this->font_name(), this->font_size(), this->font_underline(), this->font_bold(),
                                 this->font_italic(), g, dpi_x, dpi_y, f, m, m.height(), m.ascent()});
    }
    return *schrift_;
}

// Looks among the last texts first and measures only on a miss. As the widths are kept in device
// pixels, a new scale needs no new measuring: 120 pixels are 60 units at a factor of 2 and 30 at a
// factor of 4.
template <class Basis>
float QtMalflaeche<Basis>::text_width(const std::string& text) const {
    // schrift_ is mutable, so its width list may be changed from this const method.
    Schrift& s = const_cast<Schrift&>(schrift());
    // An unused entry holds an empty text and the width -1; without the test of the width, an
    // empty text would match it.
    for (const typename Schrift::Breite& b : s.breiten)
        if (b.breite >= 0 && b.text == text) return static_cast<float>(b.breite / this->faktor_x());
    const double breite = s.masse.horizontalAdvance(to_qstring(text));
    s.breiten[s.naechste] = {text, breite};
    // The list is a ring: with eight entries, the ninth new text replaces the first.
    s.naechste = (s.naechste + 1) % s.breiten.size();
    return static_cast<float>(breite / this->faktor_x());
}

// The text plays no part; the result is the height of one line in the current font.
template <class Basis>
float QtMalflaeche<Basis>::text_height(const std::string&) const {
    return static_cast<float>(schrift().hoehe / this->faktor_y());
}

template <class Basis>
double QtMalflaeche<Basis>::text_vorbereiten(QPainter& p) {
    // The pen and mode set here stay on the painter, so the next plain line has to set its own
    // again.
    linie_.gueltig = false;
    const Schrift& s = schrift();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setFont(s.font);
    p.setPen(farbe_qt(static_cast<uint32_t>(this->fore_color())));
    return s.oberlaenge;
}

template <class Basis>
void QtMalflaeche<Basis>::draw_text(float x, float y, const std::string& text) {
    QPainter& p = maler();
    const double ascent = text_vorbereiten(p);
    // y is the top of the text but drawText wants the baseline, hence the ascent, added after the
    // top has been rounded.
    p.drawText(QPointF(std::round(dev_x(x)), std::round(dev_y(y)) + ascent), to_qstring(text));
}

template <class Basis>
void QtMalflaeche<Basis>::text_gedreht(const std::string& text, double grad) {
    QPainter& p = maler();
    const double ascent = text_vorbereiten(p);
    p.save();
    // The origin moves to the current position before the turn, so that the text turns about its
    // own upper left corner. Qt turns clockwise for positive angles; the minus sign makes grad
    // count counterclockwise, so 90 runs the text upwards.
    p.translate(std::round(dev_x(this->CurrentX)), std::round(dev_y(this->CurrentY)));
    p.rotate(-grad);
    p.drawText(QPointF(0, ascent), to_qstring(text));
    p.restore();
}

template <class Basis>
bool QtMalflaeche<Basis>::modus_setzen(QPainter& p) const {
    const int16_t m = this->draw_mode;
    if (raster()) {
        switch (m) {
        case mode_mask_pen: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
        case mode_not_xor_pen: p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
        case mode_xor_pen: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
        case mode_invert: p.setCompositionMode(QPainter::RasterOp_NotDestination); break;
        // A mode without a case of its own paints over what is there.
        default: p.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
        }
        return true;
    }
    // No raster operations on paper: the and-mode multiplies (the same for white and for a
    // white page), the others draw in the pen colour.
    if (m == mode_mask_pen) {
        if (p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::BlendModes))
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
        else {
            // Half opacity lets what lies below show through. It stays on the painter until
            // someone restores or resets it.
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setOpacity(0.5);
        }
        return true;
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

namespace qt_mal {

// The pen of a figure: width in device pixels, the line style only at width 1, round ends
// for wide lines.
inline QPen stift(const QColor& c, int16_t breite, int16_t stil) {
    QPen pen(c);
    const int w = std::max<int>(1, breite);
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's transformation.
    pen.setWidth(w == 1 ? 0 : w);
    if (w > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        switch (stil) {
        case style_dash: pen.setStyle(Qt::DashLine); break;
        case style_dot: pen.setStyle(Qt::DotLine); break;
        case style_dash_dot: pen.setStyle(Qt::DashDotLine); break;
        case style_dash_dot_dot: pen.setStyle(Qt::DashDotDotLine); break;
        case style_none: pen.setStyle(Qt::NoPen); break;
        default: break;
        }
    }
    return pen;
}

// A device coordinate on whole pixels; far values are held inside what the painter takes.
inline int pixel(double v) {
    // Only NaN is unequal to itself. It is caught here because the clamp would pass it on to
    // lround, which has no defined result for it.
    if (!(v == v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1.0e7, 1.0e7)));
}

} // namespace qt_mal

template <class Basis>
void QtMalflaeche<Basis>::linien_zustand(QPainter& p, uint32_t farbe) {
    LinienZustand& z = linie_;
    if (!z.gueltig || z.modus != this->draw_mode) {
        // modus_setzen can lower the opacity but does not raise it, so an earlier half opacity is
        // taken back first.
        p.setOpacity(1);
        modus_setzen(p);
        z.modus = this->draw_mode;
        // Clearing the mark makes the block below set the pen again along with the new mode.
        z.gueltig = false;
    }
    if (!z.gueltig || z.farbe != farbe || z.breite != this->draw_width || z.stil != this->draw_style) {
        p.setPen(qt_mal::stift(farbe_qt(farbe), this->draw_width, this->draw_style));
        z.farbe = farbe;
        z.breite = this->draw_width;
        z.stil = this->draw_style;
    }
    z.gueltig = true;
}

// Draws a line, an outlined box or a filled box between two points rounded to whole pixels. The
// end point becomes the current position in its unrounded form, so that a chain of lines does not
// gather rounding errors.
template <class Basis>
void QtMalflaeche<Basis>::line(float x1, float y1, float x2, float y2, std::optional<uint32_t> farbe,
                               LinienArt art) {
    const QPoint a(qt_mal::pixel(dev_x(x1)), qt_mal::pixel(dev_y(y1)));
    const QPoint b(qt_mal::pixel(dev_x(x2)), qt_mal::pixel(dev_y(y2)));
    if (art == LinienArt::linie) {
        const uint32_t f = farbe ? *farbe : static_cast<uint32_t>(this->fore_color());
        // Set before the device is asked, because both of its branches return early.
        this->CurrentX = x2;
        this->CurrentY = y2;
        // Thin solid lines are set pixel by pixel, without the painter.
        if (this->draw_width <= 1 && this->draw_style == style_solid && duenne_linie(a.x(), a.y(), b.x(), b.y(), f))
            return;
        // The line style is not tested here, since stift gives wide lines no pattern either.
        if ((this->draw_width == 2 || this->draw_width == 3) && breite_linie(a.x(), a.y(), b.x(), b.y(), f))
            return;
        QPainter& p = maler();
        linien_zustand(p, f);
        if (a == b) p.drawPoint(a);
        else p.drawLine(a, b);
        return;
    }
    QPainter& p = maler();
    p.save();
    modus_setzen(p);
    const QColor c = farbe_qt(farbe ? *farbe : static_cast<uint32_t>(this->fore_color()));
    // Without a pen only the area is painted: the corners (2,3) and (5,7) fill 4 by 5 pixels.
    if (art == LinienArt::vollbox) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRect(a, b).normalized());
    } else if (art == LinienArt::box) {
        p.setPen(qt_mal::stift(c, this->draw_width, this->draw_style));
        // The inside has its own colour; farbe sets only the outline.
        if (this->fill_style == fill_solid) p.setBrush(farbe_qt(this->fill_color));
        else p.setBrush(Qt::NoBrush);
        const QRect r = QRect(a, b).normalized();
        // An outline from corner to corner, both corners' pixels included.
        p.drawRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
    }
    p.restore();
    this->CurrentX = x2;
    this->CurrentY = y2;
}

template <class Basis>
void QtMalflaeche<Basis>::circle(float x, float y, float r, std::optional<uint32_t> farbe) {
    QPainter& p = maler();
    p.save();
    modus_setzen(p);
    const QColor c = farbe_qt(farbe ? *farbe : static_cast<uint32_t>(this->fore_color()));
    p.setPen(qt_mal::stift(c, this->draw_width, this->draw_style));
    if (this->fill_style == fill_solid) p.setBrush(farbe_qt(this->fill_color));
    else p.setBrush(Qt::NoBrush);
    // The radius counts in horizontal units; the circle is round on the device.
    const double rp = std::abs(r * this->faktor_x());
    // The centre falls on a whole pixel, the radius may stay fractional: 3 units at a horizontal
    // factor of 2.5 give 7.5 pixels in both directions, whatever the vertical factor.
    const QPointF m(qt_mal::pixel(dev_x(x)), qt_mal::pixel(dev_y(y)));
    p.drawEllipse(m, rp, rp);
    p.restore();
    this->CurrentX = x;
    this->CurrentY = y;
}

template <class Basis>
void QtMalflaeche<Basis>::pset(float x, float y, std::optional<uint32_t> farbe) {
    QPainter& p = maler();
    p.save();
    modus_setzen(p);
    const QColor c = farbe_qt(farbe ? *farbe : static_cast<uint32_t>(this->fore_color()));
    // The pen is solid whatever draw_style says, as style_none would leave the point out.
    // draw_width sets the size of the dot.
    p.setPen(qt_mal::stift(c, this->draw_width, style_solid));
    p.drawPoint(QPoint(qt_mal::pixel(dev_x(x)), qt_mal::pixel(dev_y(y))));
    p.restore();
    this->CurrentX = x;
    this->CurrentY = y;
}

// Fills the area in plain copy mode whatever draw_mode says, and leaves the current position
// alone. The corners may come in any order, and their device positions are not rounded here.
template <class Basis>
void QtMalflaeche<Basis>::fill_box(float x0, float y0, float x1, float y1, int32_t rgb) {
    QPainter& p = maler();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRectF(QPointF(dev_x(x0), dev_y(y0)), QPointF(dev_x(x1), dev_y(y1))).normalized(),
               farbe_qt(static_cast<uint32_t>(rgb)));
    p.restore();
}

template <class Basis>
bool QtMalflaeche<Basis>::paint_picture(const QImage& bild, float dx, float dy, float dw, float dh, double sx,
                                        double sy, double sw, double sh, bool smooth) {
    // A null image or an empty source area is refused before the painter is asked for.
    if (bild.isNull() || sw == 0 || sh == 0) return false;
    QPainter& p = maler();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // The far corner is converted as a point of its own, so that pictures given a common edge in
    // scale units also meet on the device.
    const QRectF ziel(QPointF(dev_x(dx), dev_y(dy)), QPointF(dev_x(dx + dw), dev_y(dy + dh)));
    p.drawImage(ziel, bild, QRectF(sx, sy, sw, sh));
    p.restore();
    return true;
}

} // namespace platform
