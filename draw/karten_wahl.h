#pragma once
// The map catalogue: every calibrated map of the map folder (the folder of the current map's
// calibration file), calibrated through a cache so that an unchanged folder costs almost
// nothing, and on request ranked by how well each suits the view, best first, keeping only
// the maps that overlap it. The catalogue is draw::ansicht().karten with karten_max.
#include <cstdint>

namespace draw {

// wahl false: build and calibrate the catalogue only; true: then choose and order the maps
// for the current view (unless the job was aborted). The panel's best_karte_opt[0] scores
// by the distance of a map's centre from the view's centre, else by the share of the view
// that it covers.
void karten_wahl(bool wahl);

// Forgets the calibration cache (tests; the program keeps it until it ends).
void karten_cache_leeren();

} // namespace draw
