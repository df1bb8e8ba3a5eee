/*
 * Remembers one figure for the drag line and one for the drag rectangle, each with its anchor and
 * the end drawn last. A drag first sets the anchor; later calls erase the remembered figure and
 * draw the next, and a negative x only erases. Both bands draw on print::state().zeich and do
 * nothing while no visibility function is installed or it reports the window hidden.
 * gummiband_vergessen has to run when the picture is replaced, since erasing a figure that is no
 * longer there would draw it.
 */
#include "draw/gummiband.h"

#include "app/state.h"
#include "print/druck_hilfen.h"
#include "platform/flaeche.h"

namespace draw {

namespace {

struct Band {
    float ax = 0, ay = 0;   // anchor
    float ex = 0, ey = 0;   // end of the figure drawn last
    bool gezeigt = false;
};

Band& linie() {
    static Band b;
    return b;
}
Band& rechteck() {
    static Band b;
    return b;
}

// Returns a reference to the stored pointer itself, so that set_zeich_sichtbar can assign through
// it.
bool (*&sichtbar_fn())() {
    static bool (*f)() = nullptr;
    return f;
}

platform::Zeichenflaeche* flaeche() {
    if (!sichtbar_fn() || !sichtbar_fn()()) return nullptr;
    return print::state().zeich;
}

// Draws in window pixels whatever scale the last pass left on the surface, and puts that
// scale back afterwards.
class InPixeln {
public:
    explicit InPixeln(platform::Zeichenflaeche& f)
        : f_(f), modus_(f.scale_mode()), l_(f.scale_left()), t_(f.scale_top()), w_(f.scale_width()),
          h_(f.scale_height()) {
        if (modus_ != platform::scale_pixel) f_.set_scale_mode(platform::scale_pixel);
    }
    ~InPixeln() {
        // Only a user scale has limits of its own to put back; any other mode is restored by its
        // number alone.
        if (modus_ == platform::scale_user) f_.set_scale(l_, t_, w_, h_);
        else if (modus_ != platform::scale_pixel) f_.set_scale_mode(modus_);
    }
    InPixeln(const InPixeln&) = delete;
    InPixeln& operator=(const InPixeln&) = delete;

private:
    platform::Zeichenflaeche& f_;
    int16_t modus_;
    float l_, t_, w_, h_;
};

} // namespace

void set_zeich_sichtbar(bool (*sichtbar)()) { sichtbar_fn() = sichtbar; }

bool zeich_ist_sichtbar() { return sichtbar_fn() && sichtbar_fn()(); }

void gummiband_vergessen() {
    linie() = Band{};
    rechteck() = Band{};
}

void zoom_rahmen(float& x, float& y, int16_t& anker) {
    platform::Zeichenflaeche* f = flaeche();
    if (!f) return;
    Band& b = linie();
    if (anker != 0 && x >= 0) {
        b.ax = x;
        b.ay = y;
        return;
    }
    const app::DrawSettings& z = app::state().zeich_einst;
    InPixeln px(*f);
    f->draw_mode = platform::mode_not_xor_pen;
    // Erasing works only with the colour, width and style the line was drawn with, so these are
    // chosen before the old line is drawn over.
    uint32_t farbe = 0;
    if ((z.treffer_tp >= 0 || z.treffer_tp == -3) && z.zeich_st.handz.value >= 1) {
        const int16_t w = z.font_size[14] > 0 ? z.font_size[14] : 1;
        f->draw_width = static_cast<int16_t>(3 * w);
        farbe = 0xFF;
    } else if (z.zieh_modus == 2) {
        f->draw_style = platform::style_dot;
        f->draw_width = 1;
        farbe = 0xFF0000;
    } else {
        f->draw_width = 3;
    }
    if (b.gezeigt) {
        f->line(b.ax, b.ay, b.ex, b.ey, farbe);
        b.gezeigt = false;
    }
    anker = 0;
    if (x >= 0) {
        f->line(b.ax, b.ay, x, y, farbe);
        b.ex = x;
        b.ey = y;
        b.gezeigt = true;
    }
    // Left in not-xor mode, later drawing would mix with the picture beneath it.
    f->draw_mode = platform::mode_copy_pen;
    f->draw_width = 1;
    f->draw_style = platform::style_solid;
    f->refresh();
}

void gummiband_linie(float& x, float& y, int32_t& farbe) {
    platform::Zeichenflaeche* f = flaeche();
    if (!f) return;
    Band& b = rechteck();
    if (x >= 0 && farbe < 0) {
        b.ax = x;
        b.ay = y;
        return;
    }
    InPixeln px(*f);
    f->fill_style = platform::fill_transparent;
    f->draw_width = 1;
    f->draw_style = platform::style_solid;
    f->draw_mode = platform::mode_not_xor_pen;
    // Keeps the 24 colour bits: -1, for example, becomes 0xFFFFFF.
    const uint32_t c = static_cast<uint32_t>(farbe) & 0xFFFFFF;
    if (b.gezeigt) {
        f->line(b.ax, b.ay, b.ex, b.ey, c, platform::LinienArt::box);
        b.gezeigt = false;
    }
    if (x >= 0) {
        f->line(b.ax, b.ay, x, y, c, platform::LinienArt::box);
        b.ex = x;
        b.ey = y;
        b.gezeigt = true;
    }
    f->draw_mode = platform::mode_copy_pen;
    f->refresh();
}

} // namespace draw
