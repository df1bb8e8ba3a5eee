#pragma once
// The first step of a drawing pass: the degree kind of the position format, the projection
// of the drawing, the reset of the current map's calibration and the view box: in the
// overview from the objects the user chose to frame, otherwise the box the mouse or the
// previous pass left; then corrected for converging meridians and large extents.
#include <algorithm>
#include <cstdint>

#include "engine/durchgang.h"

namespace engine {

// a + d kept inside the 32-bit range (a coordinate in semicircles moved by d).
inline int32_t plus_begrenzt(int32_t a, int64_t d) {
    const int64_t v = static_cast<int64_t>(a) + d;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The degree kind of position format i: 0, 1, 2 for the degree formats (also a datum-file
// format of a degree or Lambert kind), -1 for a grid.
int16_t format_art_von(int16_t i);

// Empties the view box for collecting.
void box_leeren();
bool box_leer();
// Widens the box by the chosen objects: waypoints (only the marked ones with gesamt_wm),
// routes whose colour is set (only those selected in routen_m with zeigen_rm), track points.
void ausdehnung_sammeln();
// A box without width or height gets 200000 semicircles on each side.
void box_mindestgroesse();
// Spans over 90 degrees: questions 4960 (longitude) and 4970 (latitude); Yes keeps the
// western (southern) part.
void box_begrenzen();
// The midpoint of the box, formatted once so that it fixes the grid zone of the drawing.
void box_mitte_setzen();
// The correction for converging meridians and map rotation; false when a corner cannot be
// placed in the projection.
bool box_korrigieren();

// The whole step; schliessen after message 5030 or when there is nothing to show.
Schritt sicht_bestimmen(Durchgang& d);

} // namespace engine
