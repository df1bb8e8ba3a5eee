#pragma once
// What the waypoint, proximity and scale-bar passes compute apart from drawing: the fill
// colour of a waypoint symbol and the length and label of the scale bar.
#include <cstdint>
#include <string>

#include "engine/durchgang.h"

namespace engine {

// The fill colour (0x00BBGGRR, or the system's button-face colour for the greys) of a
// waypoint symbol whose comment carries the colour suffix slot (name_color_suffix; 255 none).
uint32_t symbol_farbe(int16_t slot);

// The scale bar: the largest power of ten, in distance units of fakt_dist metres, not above
// a third of the inner height innen_hoehe (sheet millimetres) at the scale 1 : massstab; 0
// when there is no such length.
double massstab_laenge(float innen_hoehe, double massstab, float fakt_dist);
// Its label: the length in the general number format, a blank and the unit's name.
std::string massstab_text(double laenge, const std::string& einheit);
// Draws the scale bar from its south end B to its north end T (drawing units) with its
// label below B, the tenth marks, the arrowhead at T and the "N" above it, on the window
// and, when printing, on the printer.
void massstab_balken_zeichnen(Durchgang& d, float bx, float by, float tx, float ty, const std::string& text);

} // namespace engine
