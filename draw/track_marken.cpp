/*
 * Computes where the current-point marker and the diagram's position line belong and writes that
 * into one shared set of overlay controls. A position arrives in drawing units, is checked,
 * multiplied by the window's pixel factors and stored; the installed zeigen handler is then asked
 * to show the result. Both placing functions leave the controls untouched while the window is not
 * visible. The triangle of punkt_kreuz takes another path: it goes as three lines straight to the
 * window output and, on request, to the printer.
 */
#include "draw/track_marken.h"

#include <cmath>

#include "app/state.h"
#include "draw/gummiband.h"
#include "draw/trackpoints.h"
#include "platform/number.h"
#include "print/druck_hilfen.h"

namespace draw {

namespace {

// Blue sits in the high byte because colours are held as 0x00BBGGRR.
constexpr uint32_t blau = 0xFF0000;
constexpr uint32_t rot = 0x0000FF;

bool sichtbar() { return zeich_ist_sichtbar(); }

// An installed handler decides alone; the setting's flag counts only when there is none.
bool live() {
    const MarkNachbarn& n = mark_nachbarn();
    return n.akt_pos_aktiv ? n.akt_pos_aktiv() : app::state().zeich_einst.akt_pos_aktiv;
}

void zeigen() {
    if (mark_nachbarn().zeigen) mark_nachbarn().zeigen();
}

} // namespace

MarkControls& mark_controls() {
    static MarkControls m;
    return m;
}

void pixel_faktoren(float& fx, float& fy) {
    const Zeichnung& z = state().zeichnung;
    fx = z.fenster_fakt_x > 0 ? z.fenster_fakt_x : 1;
    fy = z.fenster_fakt_y > 0 ? z.fenster_fakt_y : 1;
    // An attached output overrides the stored factors axis by axis, and only with a positive
    // value; otherwise the stored factor, or 1, stands.
    if (const print::Ausgabe* f = print::state().zeich) {
        const double ax = f->faktor_x(), ay = f->faktor_y();
        if (ax > 0) fx = static_cast<float>(ax);
        if (ay > 0) fy = static_cast<float>(ay);
    }
}


int16_t track_linienbreite() {
    const int16_t w = app::state().zeich_einst.font_size[14];
    return w > 0 ? w : int16_t{1};
}

bool track_punkte_gezeigt() {
    const app::ZeichStControls& p = app::state().zeich_einst.zeich_st;
    return p.zeigen_p.value > 0 || p.handz.value > 0;
}

int16_t track_zeichenbreite(bool punkte_gezeigt) {
    const int16_t w = track_linienbreite();
    if (!punkte_gezeigt) return w;
    // A width of 5 gives 1.67, rounded to 2; a width of 4 gives 1.33, rounded to 1, so the result
    // stays at least 1.
    return w > 3 ? static_cast<int16_t>(platform::round_half_even(w / 3.0)) : int16_t{1};
}

// Assigns into the existing object, so references obtained from mark_controls() stay valid; the
// installed handlers are kept.
void reset_mark_controls() { mark_controls() = MarkControls{}; }

MarkNachbarn& mark_nachbarn() {
    static MarkNachbarn n;
    return n;
}

// Divides by both factors, so neither may be zero. With fx = fy = 8 the half-width starts at 80 /
// 8 = 10 units and is then halved to 5, which is 40 pixels.
void marker_masse(float fx, float fy, float& dx, float& dy) {
    dx = std::trunc(10 * fx) / fx;
    dy = std::trunc(10 * fy) / fy;
    if (fx > 4) {
        dx *= 4 / fx;
        dy *= 4 / fy;
    }
}

void mark_zeigen(float x, float y, int16_t square, std::optional<int32_t> farbe, int16_t keep) {
    if (!sichtbar()) return;
    MarkControls& m = mark_controls();
    const app::DrawSettings& z = app::state().zeich_einst;
    const int16_t w = track_linienbreite();
    // Hiding comes before the position check below, so a place outside the field leaves the marker
    // hidden. With keep set, the parts stay as they were in that case.
    if (keep == 0) {
        m.mark_q.visible = false;
        for (MarkLinie& l : m.mark_l) l.visible = false;
        for (MarkForm& k : m.mark_k) k.visible = false;
        m.mark_l[0].breite = m.mark_l[1].breite = w;
        m.mark_l[2].breite = m.mark_l[3].breite = static_cast<int16_t>(w + 2);
    }
    const bool akt_pos = live();
    if (z.cal_modus <= 0 && !akt_pos) m.blink_phase = 0;
    uint32_t c = 0;
    // Only the low 24 bits count as colour, so -1 becomes white, 0xFFFFFF.
    if (farbe) c = static_cast<uint32_t>(*farbe) & 0xFFFFFF;
    else if (z.cal_modus <= 0) c = blau;
    else c = m.blink_phase == 2 ? blau : rot;

    const Zeichnung& zn = state().zeichnung;
    // Compared in drawing units, before scaling; a point exactly on an edge still counts as
    // inside.
    if (x < 0 || x > zn.feld_breite || y < 0 || y > zn.feld_hoehe) {
        mark_d_zeigen(-1);
        zeigen();
        return;
    }
    // The marker is as large on the screen whatever the window's scale: its half-widths
    // are those of a window drawn in pixels.
    float fx = 1, fy = 1;
    pixel_faktoren(fx, fy);
    float dx = 0, dy = 0;
    marker_masse(1, 1, dx, dy);
    const float px = x * fx, py = y * fy;
    for (int i : {0, 2}) {
        // The arms end one pixel inside the circles' box: at px = 100 and dx = 10 they run from 91
        // to 109, the box from 90 to 110.
        m.mark_l[i].x1 = px - dx + 1;
        m.mark_l[i].y1 = py;
        m.mark_l[i].x2 = px + dx - 1;
        m.mark_l[i].y2 = py;
    }
    for (int i : {1, 3}) {
        m.mark_l[i].x1 = px;
        m.mark_l[i].y1 = py - dy + 1;
        m.mark_l[i].x2 = px;
        m.mark_l[i].y2 = py + dy - 1;
    }
    m.mark_l[0].farbe = m.mark_l[1].farbe = c;
    for (MarkForm& k : m.mark_k) {
        k.left = px - dx;
        k.top = py - dy;
        k.width = 2 * dx;
        k.height = 2 * dy;
    }
    m.mark_k[0].farbe = c;
    if (square != 0) {
        m.mark_q.left = px - dx;
        m.mark_q.top = py - dy;
        m.mark_q.width = 2 * dx;
        m.mark_q.height = 2 * dy;
        m.mark_q.farbe = c;
        if (!akt_pos) m.mark_q.visible = true;
    } else {
        // Out of sight, its visibility left alone (the blink timer shows it with the rest).
        m.mark_q.left = -4 * dx;
        m.mark_q.top = -4 * dy;
    }
    // During live recording only the geometry and colours are set; visibility and blink phase are
    // left to the blink timer.
    if (!akt_pos) {
        for (MarkLinie& l : m.mark_l) l.visible = true;
        for (MarkForm& k : m.mark_k) k.visible = z.cal_modus > 0;
        m.blink_phase = 1;
    }
    zeigen();
}

void mark_d_zeigen(float x, std::optional<int32_t> farbe, int16_t keep) {
    if (!sichtbar()) return;
    MarkLinie& l = mark_controls().mark_d;
    if (keep == 0) {
        l.visible = false;
        l.breite = track_linienbreite();
    }
    const Zeichnung& zn = state().zeichnung;
    if (x >= 0 && zn.diag_y_art != 0) {
        float fx = 1, fy = 1;
        pixel_faktoren(fx, fy);
        l.x1 = l.x2 = x * fx;
        // With keep set only x moves; height, colour and visibility must come from an earlier call
        // without it.
        if (keep == 0) {
            // From the top of the diagram band (where the drawing field ends) to the bottom
            // of the window's drawing area.
            const print::Ausgabe* f = print::state().zeich;
            const float unten = f ? f->scale_height() : zn.feld_hoehe + zn.diag_hoehe;
            l.y1 = zn.feld_hoehe * fy;
            l.y2 = unten * fy;
            l.farbe = farbe ? static_cast<uint32_t>(*farbe) & 0xFFFFFF : blau;
            l.visible = true;
        }
    }
    zeigen();
}

void punkt_kreuz(float x, float y, int16_t drucken) {
    print::PrintState& p = print::state();
    if (p.zeich) {
        // Two window pixels, whatever unit the window's scale has.
        print::Ausgabe& f = *p.zeich;
        // At 4 pixels per unit the half-width is 0.5 units; a factor that is not positive counts
        // as 1.
        const double ax = f.faktor_x() > 0 ? f.faktor_x() : 1, ay = f.faktor_y() > 0 ? f.faktor_y() : 1;
        const auto hx = static_cast<float>(2 / ax), hy = static_cast<float>(2 / ay);
        f.line(x - hx, y + hy, x + hx, y + hy);
        f.line(x - hx, y + hy, x, y - hy);
        f.line(x + hx, y + hy, x, y - hy);
    }
    if (drucken != 0 && p.drucker) {
        print::Ausgabe& d = *p.drucker;
        const auto c = static_cast<uint32_t>(p.druck_farbe);
        d.line(x - 1, y + 1, x + 1, y + 1, c);
        d.line(x - 1, y + 1, x, y - 1, c);
        d.line(x + 1, y + 1, x, y - 1, c);
    }
}

} // namespace draw
