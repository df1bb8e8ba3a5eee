#pragma once
// Carrying positions onto the drawing: the screen position of a position through the current
// map's calibration (wgs_to_screen), the way back (xy_to_wgs) and the screen cache of the
// waypoints (wp_xy).
//
// Until the projections of the drawing are built (their own work replaces this header and
// draw/projektion_standin.cpp), a position that is not in the waypoint's screen cache has no
// place on the drawing.
#include <cstdint>

#include "geo/state.h"

namespace draw {

// The value of a screen or plane coordinate that has no place on the drawing.
inline constexpr float nicht_zeichenbar = -1e20f;

// Drawing units of pos through map k's calibration (k >= 0), map 0 and then the map under
// the result (k = -1), or the bent metric plane without the screen scaling (k = -2). While
// the drawing is closed x and y keep what they hold.
void wgs_to_screen(const geo::pos_rec& pos, float& x, float& y, int16_t k);

// The way back: modus -2 takes x, y as the metric plane; 0 and -1 as drawing units, the map
// taken from the hit map (its rotation undone only for 0). Errors are reported
// (" in xy_to_wgs"); pos then keeps what it held.
void xy_to_wgs(float x, float y, geo::pos_rec& pos, int16_t modus);

// Screen position of waypoint i, through the record's cache (scr_x = 0: not computed).
void wp_xy(int32_t i, float& x, float& y);

} // namespace draw
