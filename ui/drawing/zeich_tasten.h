#pragma once
// The keyboard commands of the drawing window: zoom and pan, stepping the current track
// point, the marked range, deleting and undoing track edits, the calibration pans and typing
// the altitude of the current point while drawing by hand. Keys are taken as the classic
// key codes (Windows virtual keys) and a modifier mask (1 Shift, 2 Ctrl, 4 Alt).
#include <cstdint>

class QKeyEvent;

namespace ui {

class zeich;

// The key code and modifier mask of a Qt key event; the keypad's keys (Qt::KeypadModifier)
// have codes of their own. 0 for a key without a code.
struct TastenCode {
    int16_t code = 0;
    int16_t shift = 0;
};
TastenCode tasten_code(const QKeyEvent& e);

// The window's key handler; errors end it with a box naming it.
void Form_KeyDown(zeich& z, int16_t& KeyCode, int16_t Shift);
// The hidden button's click: Enter, which hands the focus to the panel.
void Dummy_Click(zeich& z);

// Routes the window's key presses (Enter on its controls included) to Form_KeyDown.
void zeich_tasten_installieren(zeich& z);

} // namespace ui
