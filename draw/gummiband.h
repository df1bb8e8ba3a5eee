#pragma once
// The two rubber bands of a mouse drag on the drawing window: a line from an anchor point to
// the mouse (zoom_rahmen: dragging a track point or waypoint, a drag along the profile
// diagram) and a rectangle from an anchor corner to the mouse (gummiband_linie: the zoom and
// selection frames). Both draw straight onto the window's picture with the not-xor pen, so
// that drawing the same figure again with the same pen restores the picture; each erases the
// figure it drew last before it draws the next. Coordinates are window pixels.
#include <cstdint>

namespace draw {

// (x, y) becomes the anchor when anker is not 0 and x >= 0 (nothing drawn). Otherwise the
// last line is erased and, for x >= 0, the line from the anchor to (x, y) drawn; anker is
// set to 0 on that path. Nothing while the drawing window is hidden.
void zoom_rahmen(float& x, float& y, int16_t& anker);
// (x, y) becomes the anchor corner when x >= 0 and farbe < 0. Otherwise the last rectangle
// is erased in farbe and, for x >= 0, the rectangle to (x, y) drawn in farbe (0x00BBGGRR).
void gummiband_linie(float& x, float& y, int32_t& farbe);

// Whether the drawing window is shown; the window installs it (none: hidden).
void set_zeich_sichtbar(bool (*sichtbar)());
// Whether the drawing window is shown (false while nothing is installed).
bool zeich_ist_sichtbar();
// Forgets the anchors and the shown figures (a new picture; tests).
void gummiband_vergessen();

} // namespace draw
