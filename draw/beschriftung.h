#pragma once
// Labels beside points of the drawing that cover nothing drawn before them: the place is
// searched on the hit map (draw/beschriftung_suche.h), marked there, and the label's lines
// are written on white boxes (druck_textbox); a label that had to move away from its point
// is joined to it by a thin black leader line. The deferred label list (draw/zeichnung.h)
// hands its entries to the same placement when the pass flushes it.
#include <cstdint>
#include <string>
#include <vector>

#include "draw/zeichnung.h"

namespace draw {

// Places and draws the label (text1 in the target's current font, text2 in the label font,
// split at its first TAB into two lines) for the point (x, y) on ziel (0 the drawing window,
// else the printer). modus 0 searches near the point, 1 over the whole height, 2 from a
// distance of one line on and, while the panel allows overlaps (ueber), forces a label that
// finds no place on yellow; above 2 searches like 1 and forces like 2. objekt 0 or above
// goes into layer 1 of the hit map under the label (objekt + 1). True when the label was
// drawn at a free place.
bool beschriftung_setzen(const std::string& text1, const std::string& text2, float x, float y,
                         int16_t modus, int32_t objekt, int16_t ziel);

// Draws the entries of a flushed label list in their order, each in its colour (bold on the
// window when it is pure green), searched over the whole height, on ziel (0 the window, 1
// the printer). About once a second pending events run; when the job is aborted meanwhile
// the remaining entries are dropped. The window's bold attribute is off afterwards.
void beschriftung_liste_zeichnen(const std::vector<BeschriftungEintrag>& eintraege, int16_t ziel);

} // namespace draw
