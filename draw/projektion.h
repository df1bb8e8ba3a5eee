#pragma once
// Carrying positions onto the drawing and back: the metric plane of the drawing's projection
// (wgs_to_xy_m), the plane bent by the current map's calibration and scaled onto the sheet
// (wgs_to_screen), the way back (xy_to_wgs), the screen caches of track points and waypoints
// (trackp_xy, wp_xy), the span of positions the drawing shows (bild_ausdehnung) and the
// growing of a bounding box (bbox_erweitern).
//
// The projection and the view box are geo::state()'s proj_modus, proj_param, box_min,
// box_max and box_mitte; the sheet (scale, field, margins) is draw::ansicht(); the sheet
// position is print::state()'s blatt_pos_x, blatt_pos_y.
#include <cstdint>

#include "draw/ansicht.h"
#include "geo/state.h"

namespace draw {

// The value of a screen or plane coordinate that has no place on the drawing.
inline constexpr float nicht_zeichenbar = -1e20f;

// Metric plane of proj_modus relative to the box bmin .. bmax (the Lambert mode always uses
// the view box); x east, y north, metres. A position the projection cannot carry gives
// -1e20 in both. Errors are reported (" in wgs_to_xy_m") and give -1e20 as well.
void wgs_to_xy_m(const geo::pos_rec& pos, float& x, float& y, const geo::pos_rec& bmin,
                 const geo::pos_rec& bmax);

// Drawing units of pos through map k's calibration (k >= 0), map 0 and then the map under
// the result (k = -1), or the bent metric plane without the screen scaling (k = -2). While
// the drawing is closed x and y keep what they hold.
void wgs_to_screen(const geo::pos_rec& pos, float& x, float& y, int16_t k);

// The way back: modus -2 takes x, y as the metric plane; 0 and -1 as drawing units, the map
// taken from the hit map (its rotation undone only for 0). Errors are reported
// (" in xy_to_wgs"); pos then keeps what it held.
void xy_to_wgs(float x, float y, geo::pos_rec& pos, int16_t modus);

// Screen position of track point i (clamped to the points) and of waypoint i, through the
// records' caches (scr_x = 0: not computed).
void trackp_xy(int32_t i, float& x, float& y);
void wp_xy(int32_t i, float& x, float& y);

// Latitude (lat) and longitude (lon) extent of the inner drawing area in semicircles.
void bild_ausdehnung(geo::pos_rec& span);

// Widens bmin .. bmax so that they contain pos; no wrap-around at 180 degrees.
void bbox_erweitern(const geo::pos_rec& pos, geo::pos_rec& bmin, geo::pos_rec& bmax);

// Installs wgs_to_xy_m as the position services' plane (the polygon area uses it). The
// program calls it once at start; tests after resetting geo::state().
void projektion_einrichten();

// Number of positions projected onto the metric plane since the start (tests count with it
// that an unchanged view projects nothing again).
uint64_t projektionen_gezaehlt();

} // namespace draw
