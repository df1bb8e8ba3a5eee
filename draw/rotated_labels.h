#pragma once
// Labels written at an angle: the caption column along the left edge of the drawing (the
// grid's caption, the track legend) reads upwards at 90 degrees, the profile diagram's
// labels stand at 90 degrees on the screen and 45 on paper. Each label lies on a background
// bar as thick as the text is high.
#include <cstdint>
#include <string>

#include "platform/flaeche.h"

namespace draw {

// Draws text rotated by winkel degrees (counter-clockwise) at the anchor (x, y) on the
// drawing window (ziel 0) or on the printer (ziel not 0; the window, which then shows the
// page preview, gets only the bar, in black). At exactly 90 degrees the text reads upwards
// from the anchor over the band x .. x + h, y - w .. y; at any other angle the bar and the
// start follow the 45-degree geometry. Afterwards the target's print y is y - w - 1, where
// the next entry of an upward column starts. A step that fails is left out.
void beschriftung_zeichnen(const std::string& text, float x, float y, int16_t ziel, double winkel);

// Writes text at the target's print position turned by zehntel tenths of a degree, in its
// current font and text colour; the print position stays.
void text_gedreht(const std::string& text, int32_t zehntel, platform::Zeichenflaeche& ziel);

} // namespace draw
