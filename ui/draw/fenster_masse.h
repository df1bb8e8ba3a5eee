#pragma once
// Window pixels and sheet units of the drawing window: the last drawing pass left the
// window factors (pixels per sheet unit) in the drawing's state.
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"

namespace ui {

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

} // namespace ui
