#pragma once
// Window pixels and sheet millimetres in the drawing window: mouse positions and controls
// are window pixels, the drawing's layout values and its hit map are sheet millimetres;
// the last drawing pass left the factors between them.
#include <cmath>
#include <cstdint>

#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "geo/state.h"

namespace ui::zeich_masse {

inline float mm_x(float px) {
    const float f = draw::state().zeichnung.fenster_fakt_x;
    return f != 0 ? px / f : px;
}
inline float mm_y(float py) {
    const float f = draw::state().zeichnung.fenster_fakt_y;
    return f != 0 ? py / f : py;
}
inline float px_x(float mm) { return mm * draw::state().zeichnung.fenster_fakt_x; }
inline float px_y(float mm) { return mm * draw::state().zeichnung.fenster_fakt_y; }
// Whether (x_mm, y_mm) lies in the inner drawing area (inside the margins) of the last pass.
inline bool im_innenfeld(float x_mm, float y_mm) {
    const draw::Zeichnung& a = draw::state().zeichnung;
    return a.rand_links <= x_mm && x_mm <= a.rand_links + a.innen_breite &&
           a.feld_hoehe - a.rand_oben - a.innen_hoehe <= y_mm && y_mm <= a.feld_hoehe - a.rand_oben;
}
// A window pixel as a whole number.
inline int ganz(double v) { return static_cast<int>(std::lround(v)); }
// Rounds halves to the even neighbour, as indexes of the hit map are taken.
inline int32_t runden(float v) { return static_cast<int32_t>(std::nearbyint(v)); }
// Whether the main window's position format is one of the three degree formats.
inline bool gradformat() {
    const int16_t f = geo::state().posform;
    return f >= 0 && f <= 2;
}

} // namespace ui::zeich_masse
