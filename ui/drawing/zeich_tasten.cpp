/*
 * Turns key presses on the drawing window and its controls into drawing commands. An event filter
 * catches each press, tasten_code reduces it to a classic key code and a modifier mask, and
 * Form_KeyDown passes these to befehl, which picks the command. Commands that belong to the window
 * are called directly; those of the panel go through neighbour hooks that may be empty. Zoom and
 * edge pan take their position from maus_x and maus_y in the shared drawing settings, so these are
 * set before the call.
 */
#include "ui/drawing/zeich_tasten.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>
#include <string>

#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/mark_befehle.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "platform/error.h"
#include "platform/number.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_cal.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_st_nachbarn.h"

namespace ui {

namespace {

app::DrawSettings& einst() { return app::state().zeich_einst; }

// Both hand drawing states count: 1 before the first point of a drawing is inserted, 2 after it.
bool handz() { return einst().zeich_st.handz.value != 0; }

// The range keys run the panel's range menu; without the panel its command itself.
void mark_click_do(int16_t i) {
    if (zeich_st_nachbarn().mark_Click) zeich_st_nachbarn().mark_Click(i);
    else draw::mark_click_do(i);
}

// With the hook empty, Delete and Escape do nothing; the range keys instead fall back to the
// command itself.
void track_loeschen(int16_t modus) {
    if (zeich_st_nachbarn().track_loeschen) zeich_st_nachbarn().track_loeschen(modus);
}

// The panel takes the keyboard; a panel that is not shown is left alone.
void fokus_an_tafel() {
    if (zeich_nachbarn().fokus_an_tafel) zeich_nachbarn().fokus_an_tafel();
}

// The other evaluation scope than the one selected (point or range).
void bereich_wechseln() {
    if (zeich_nachbarn().bereich_wechseln) zeich_nachbarn().bereich_wechseln();
}

// The altitude keys act on the current point's stored altitude through its text.
void hoehe_taste(int16_t code) {
    draw::DrawState& d = draw::state();
    const int32_t i = draw::trackp_akt();
    // The current point may be missing (negative), and the array may be shorter than trackp_max
    // suggests, so both limits are checked before a reference into it is taken.
    if (i < 0 || i > d.trackp_max || static_cast<size_t>(i) >= d.trackp.size()) return;
    int16_t& alt = d.trackp[static_cast<size_t>(i)].alt;
    std::string text = alt == draw::alt_none ? std::string() : std::to_string(alt);
    if (code >= 96 && code <= 105) {
        // Digits are appended as on a calculator: 12 and keypad 5 (code 101) give "125". A missing
        // altitude starts from empty text, so the same key gives 5.
        text += static_cast<char>('0' + (code - 96));
        const double v = platform::Val(text);
        // A digit that would leave the int16_t range is dropped and the old altitude stays: 3276
        // and 8 would be 32768.
        if (v > -32768 && v < 32767) alt = static_cast<int16_t>(v);
    } else if (code == 8) {
        if (!text.empty()) text.pop_back();
        // Nothing left, or a lone sign, is no altitude.
        alt = text.empty() || text == "-" ? draw::alt_none : static_cast<int16_t>(platform::Val(text));
    } else if (code == 189) {
        // Minus flips the sign of the altitude already there, 125 to -125; without an altitude it
        // has no effect.
        if (alt != draw::alt_none) alt = static_cast<int16_t>(-alt);
    }
    draw::auswert();
}

// Pans by imitating a mouse press far outside one edge, level with the middle of the inner area.
void kantenschwenk(zeich& z, int16_t code) {
    app::DrawSettings& e = einst();
    const draw::Zeichnung& zn = draw::state().zeichnung;
    // The layout values are drawing units, the press a window pixel.
    e.maus_x = zeich_masse::px_x(zn.innen_breite / 2);
    e.maus_y = zeich_masse::px_y(zn.innen_hoehe / 2);
    // Only one coordinate is replaced: Left gives maus_x -10000 while maus_y stays at the middle
    // height.
    if (code == 37) e.maus_x = -10000;
    else if (code == 38) e.maus_y = -10000;
    else if (code == 39) e.maus_x = 10000;
    else e.maus_y = 10000;
    z.m_rand_Click(1);
}

// The mask s is compared as a whole, so where a case tests for 1, 2 or 4, a combination such as
// Shift+Ctrl (3) matches no branch.
void befehl(zeich& z, int16_t k, int16_t s) {
    app::DrawSettings& e = einst();
    const draw::Zeichnung& zn = draw::state().zeichnung;
    switch (k) {
    case 27:
        if (s != 0) track_loeschen(15);
        return;
    // These keys end here so that they don't reach the focus change at the end; otherwise pressing
    // Shift alone would move the focus before the second key of a combination arrives.
    case 16: case 17: case 18: case 112: case 35:
        return;
    case 122:
        cal_pan_Click(-1);
        return;
    case 123:
        cal_pan_Click(s == 0 ? 2 : -2);
        return;
    case 46: {
        if (s == 0) {
            track_loeschen(-1);
        } else {
            // With a modifier, Delete takes the marked range, and only when both of its ends are
            // set.
            const draw::AuswertStand& a = draw::auswert_stand();
            if (a.mark_von >= 0 && a.mark_bis >= 0) track_loeschen(2);
        }
        return;
    }
    case 33:
    case 34:
        // A key has no mouse position, so the middle of the field stands in for the press before
        // the zoom command runs.
        e.maus_x = zeich_masse::px_x(zn.feld_breite / 2);
        e.maus_y = zeich_masse::px_y(zn.feld_hoehe / 2);
        z.m_zoom_Click(k == 33 ? 1 : 0);
        return;
    case 106:
        if (s == 0) mark_click_do(1);
        else if (s == 1) mark_click_do(2);
        else if (s == 2) mark_click_do(3);
        else if (s == 4) mark_click_do(4);
        return;
    case 111:
        if (s == 0) mark_click_do(0);
        else bereich_wechseln();
        return;
    case 36:
        z.m_zoom_Click(4);
        return;
    case 37: case 38: case 39: case 40:
        kantenschwenk(z, k);
        return;
    case 107:
        if (s == 0) draw::trackp_akt_setzen(draw::trackp_akt() + 1);
        else if (s == 1) draw::trackp_schritt(1);
        else if (s == 2) draw::trackp_schritt(3);
        else if (s == 4) draw::trackp_akt_setzen(draw::state().trackp_max);
        return;
    case 109:
        if (s == 0) draw::trackp_akt_setzen(draw::trackp_akt() - 1);
        else if (s == 1) draw::trackp_schritt(0);
        else if (s == 2) draw::trackp_schritt(2);
        else if (s == 4) draw::trackp_akt_setzen(0);
        return;
    default:
        break;
    }
    // Altitude keys are consumed even when hand drawing is off, so they never move the focus.
    // Main-row digits have codes 48 to 57 and don't belong here.
    if ((k >= 96 && k <= 105) || k == 8 || k == 189) {
        if (handz()) hoehe_taste(k);
        return;
    }
    fokus_an_tafel();
}

// The window is the parent and deletes the filter with itself, so the reference z_ needs no
// separate lifetime handling.
class TastenFilter : public QObject {
public:
    TastenFilter(zeich& z) : QObject(&z), z_(z) {}

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(ev);
        const TastenCode t = tasten_code(*k);
        int16_t code = t.code;
        Form_KeyDown(z_, code, t.shift);
        // Returning true stops the event at the control that received it, so a press is handled
        // once and not again by the parent window.
        return true;
    }

private:
    zeich& z_;
};

} // namespace

TastenCode tasten_code(const QKeyEvent& e) {
    TastenCode t;
    const Qt::KeyboardModifiers m = e.modifiers();
    if (m & Qt::ShiftModifier) t.shift |= 1;
    if (m & Qt::ControlModifier) t.shift |= 2;
    if (m & Qt::AltModifier) t.shift |= 4;
    const int k = e.key();
    if (m & Qt::KeypadModifier) {
        // Keypad 7 becomes 103, while 7 on the main row becomes 55; this is how typing an altitude
        // is told apart from other digits.
        if (k >= Qt::Key_0 && k <= Qt::Key_9) t.code = static_cast<int16_t>(96 + (k - Qt::Key_0));
        else if (k == Qt::Key_Asterisk) t.code = 106;
        else if (k == Qt::Key_Plus) t.code = 107;
        else if (k == Qt::Key_Minus) t.code = 109;
        else if (k == Qt::Key_Slash) t.code = 111;
        else if (k == Qt::Key_Enter) t.code = 13;
        // A keypad key without a code here, such as Home with Num Lock off, goes on to the general
        // table.
        if (t.code != 0) return t;
    }
    struct Paar {
        int qt;
        int16_t code;
    };
    static const Paar tabelle[] = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17}, {Qt::Key_Alt, 18}, {Qt::Key_Escape, 27}, {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36}, {Qt::Key_Left, 37},
        {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40}, {Qt::Key_Delete, 46},
        {Qt::Key_F1, 112}, {Qt::Key_F11, 122}, {Qt::Key_F12, 123}, {Qt::Key_Minus, 189},
        {Qt::Key_Plus, 187}, {Qt::Key_Space, 32}, {Qt::Key_Tab, 9},
    };
    for (const Paar& p : tabelle)
        if (p.qt == k) {
            t.code = p.code;
            return t;
        }
    // Qt's values for these digits and letters equal the classic key codes, so they are taken over
    // unchanged.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) t.code = static_cast<int16_t>(k);
    return t;
}

void Form_KeyDown(zeich& z, int16_t& KeyCode, int16_t Shift) {
    try {
        const app::DrawSettings& e = einst();
        if (e.web_modus > 0 && e.zeich.Browser_visible) return;
        // Exceptions are caught around the command so that none escapes into Qt's event dispatch.
        befehl(z, KeyCode, Shift);
    } catch (const std::exception& ex) {
        platform::report_error(ex, "Form_KeyDown");
    }
}

void Dummy_Click(zeich& z) {
    // Code 13 has no case of its own in befehl and so reaches the focus change at its end.
    int16_t code = 13;
    Form_KeyDown(z, code, 0);
}

void zeich_tasten_installieren(zeich& z) {
    // The named child marks the window as done; a second call would otherwise add another filter
    // and connect the button twice.
    if (z.findChild<QObject*>("tasten", Qt::FindDirectChildrenOnly)) return;
    auto* f = new TastenFilter(z);
    f->setObjectName("tasten");
    z.installEventFilter(f);
    // Enter on the window's controls reaches the handler as well.
    // The popup menus keep their own keys.
    for (QWidget* w : z.findChildren<QWidget*>())
        if (!w->inherits("QMenu") && !w->window()->inherits("QMenu")) w->installEventFilter(f);
    QObject::connect(z.Dummy, &QPushButton::clicked, &z, [&z] { Dummy_Click(z); });
}

} // namespace ui
