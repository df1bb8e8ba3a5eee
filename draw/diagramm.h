#pragma once
// The profile diagram: one quantity of the track points (speed, altitude, vertical speed,
// slope or pulse) charted against distance, elapsed time or clock time in the band below
// the drawing field, with the user's limits, waypoint and text marks, the x axis with its
// ticks, the y grid with its labels and the frame.
//
// The drawing pass draws the band at its end; the evaluation and the track editing redraw
// it alone, on the window, in the geometry the last pass left (the band's height, the
// margins, the window's scale and the two quantities in draw::state().zeichnung). What a
// call leaves: the plot rectangle and the x length in draw::state().zeichnung, and in every
// track point its diag_x (-1 outside the charted range) and its charted value.
#include <cstdint>
#include <string>

namespace draw {

// Draws the band: ziel 1 on the printer and its preview on the window, 0 on the window.
// Returns at once when no y quantity is chosen; stops where it is when job_abbruch is set
// while it lets events run, or when the track points or waypoints changed meanwhile.
void diagramm_zeichnen(int16_t& ziel);

// One column of the curve: a filled box from (x1, y1) to (x2, y2) on the window in its fore
// colour and, when ziel is 1, on the printer in farbe in the printed style (Font_size entry
// 17: 0 filled, 1 shaded, 2 the top line only; from 1 on the top line in the track line
// width, and with verbinden the step from oben_vorher, the previous column's top).
void linie_zeich_druck(float x1, float y1, float x2, float y2, float oben_vorher, int16_t ziel, int32_t farbe,
                       bool verbinden);

// --- The diagram's arithmetic, for its callers and tests ---

// A mark label: trimmed, and a text longer than 10 characters cut before the last blank
// among its first 10 characters (or to 10 characters when there is none).
std::string marke_kuerzen(const std::string& text);
// The tick step of a distance axis of length l, and the decimals of its labels.
double weg_schritt(float l, int& stellen);
// The tick step in seconds of a time axis of length l seconds.
int32_t zeit_schritt(float l);
// The step of the y grid over a value range r.
float gitter_schritt(float r);
// The angle of the mark labels on the window (ziel 0) or on paper, from Main/wpmark.
double marken_winkel(int16_t ziel);

} // namespace draw
