/*
 * Turns each drawing call into an entry appended to `aufrufe`, so a test can check order,
 * coordinates and state without any pixels. The drawing methods build their entry through `neu`,
 * which copies the pen, fill and font state at that moment, and then add what is special to their
 * kind. Lines, circles, points and `cls` also move the current point, which `text_gedreht` later
 * reads as its position.
 */
#include "platform/aufzeichnung.h"

namespace platform {

AufzeichnungsFlaeche::AufzeichnungsFlaeche(double breite, double hoehe, double dpi)
    : breite_(breite), hoehe_(hoehe), dpi_(dpi) {}

void AufzeichnungsFlaeche::groesse_setzen(double breite, double hoehe) {
    // Earlier entries in `aufrufe` stay; only the size and the scale mode change.
    breite_ = breite;
    hoehe_ = hoehe;
    set_scale_mode(scale_pixel);
}

// Returns copies, so the result stays valid while further calls are recorded.
std::vector<Aufruf> AufzeichnungsFlaeche::nur(Aufruf::Art art) const {
    std::vector<Aufruf> r;
    for (const Aufruf& a : aufrufe)
        if (a.art == art) r.push_back(a);
    return r;
}

Aufruf AufzeichnungsFlaeche::neu(Aufruf::Art art, uint32_t farbe, float x1, float y1, float x2, float y2) const {
    Aufruf a;
    a.art = art;
    a.farbe = farbe;
    a.x1 = x1;
    a.y1 = y1;
    a.x2 = x2;
    a.y2 = y2;
    a.fill_color = fill_color;
    a.fill_style = fill_style;
    a.draw_width = draw_width;
    a.draw_style = draw_style;
    a.draw_mode = draw_mode;
    a.font_name = font_name_;
    a.font_size = font_size_;
    a.font_bold = font_bold_;
    return a;
}

float AufzeichnungsFlaeche::text_width(const std::string& text) const {
    // Counts bytes, not letters: 5 bytes at size 10 give 30 points, which at 96 dpi are 40 pixels
    // before the division by the horizontal scale factor.
    const double pt = 0.6 * font_size_ * static_cast<double>(text.size());
    return static_cast<float>(pt * dpi_ / 72.0 / faktor_x());
}

float AufzeichnungsFlaeche::text_height(const std::string&) const {
    return static_cast<float>(1.2 * font_size_ * dpi_ / 72.0 / faktor_y());
}

void AufzeichnungsFlaeche::draw_text(float x, float y, const std::string& text) {
    Aufruf a = neu(Aufruf::Art::text, static_cast<uint32_t>(fore_color_), x, y);
    a.text = text;
    aufrufe.push_back(a);
}

void AufzeichnungsFlaeche::text_gedreht(const std::string& text, double grad) {
    Aufruf a = neu(Aufruf::Art::text_gedreht, static_cast<uint32_t>(fore_color_), CurrentX, CurrentY);
    a.text = text;
    a.winkel = grad;
    aufrufe.push_back(a);
}

void AufzeichnungsFlaeche::cls() {
    // Clearing is itself an entry and does not empty the list.
    aufrufe.push_back(neu(Aufruf::Art::cls, back_color));
    CurrentX = scale_mode_ == scale_user ? scale_left_ : 0;
    CurrentY = scale_mode_ == scale_user ? scale_top_ : 0;
}

void AufzeichnungsFlaeche::line(float x1, float y1, float x2, float y2, std::optional<uint32_t> farbe,
                                LinienArt art) {
    const Aufruf::Art k = art == LinienArt::box       ? Aufruf::Art::box
                          : art == LinienArt::vollbox ? Aufruf::Art::vollbox
                                                      : Aufruf::Art::linie;
    // Tests whether a colour was passed, not its value, so an explicit 0 is kept and does not fall
    // back to the foreground colour.
    aufrufe.push_back(neu(k, farbe ? *farbe : static_cast<uint32_t>(fore_color_), x1, y1, x2, y2));
    CurrentX = x2;
    CurrentY = y2;
}

void AufzeichnungsFlaeche::circle(float x, float y, float r, std::optional<uint32_t> farbe) {
    aufrufe.push_back(neu(Aufruf::Art::kreis, farbe ? *farbe : static_cast<uint32_t>(fore_color_), x, y, r));
    CurrentX = x;
    CurrentY = y;
}

void AufzeichnungsFlaeche::pset(float x, float y, std::optional<uint32_t> farbe) {
    aufrufe.push_back(neu(Aufruf::Art::punkt, farbe ? *farbe : static_cast<uint32_t>(fore_color_), x, y));
    CurrentX = x;
    CurrentY = y;
}

void AufzeichnungsFlaeche::fill_box(float x0, float y0, float x1, float y1, int32_t rgb) {
    // Unlike `line` with a box kind, this leaves the current point where it was.
    aufrufe.push_back(neu(Aufruf::Art::fuellbox, static_cast<uint32_t>(rgb), x0, y0, x1, y1));
}

bool AufzeichnungsFlaeche::paint_picture(const QImage& bild, float dx, float dy, float dw, float dh, double sx,
                                         double sy, double sw, double sh, bool smooth) {
    // Refused pictures leave no entry; a target size of zero is still recorded.
    if (bild.isNull() || sw == 0 || sh == 0) return false;
    // The target is stored as corners: dx 10 and dw 30 give x2 = 40.
    Aufruf a = neu(Aufruf::Art::bild, 0, dx, dy, dx + dw, dy + dh);
    a.sx = sx;
    a.sy = sy;
    a.sw = sw;
    a.sh = sh;
    a.weich = smooth;
    aufrufe.push_back(a);
    return true;
}

} // namespace platform
