#pragma once
// The view of the drawing that a drawing pass sets up and that the projections, the mouse
// handling and the other windows read afterwards: the sheet and its margins, the scale, the
// current map's calibration and the grid zone the pass fixed. Reached through
// draw::ansicht(); tests reset it with draw::reset_ansicht().
//
// The view box and the projection are geo::state()'s (box_min, box_max, box_mitte,
// proj_modus, proj_param); the sheet position is print::state()'s (blatt_pos_x, blatt_pos_y).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geo/state.h"

namespace draw {

// A map of the catalogue, with what the drawing reads of it: picture size in pixels, the
// projection text, the positions of the picture's lower-left (pos00) and upper-right
// (posWH) corners, and the calibration (rotation and shear in degrees, stretch as a factor
// on y); off_x, off_y are drawing units added after scaling, set for each map drawn.
// Until the map catalogue is built only element 0 exists, uncalibrated.
struct karte_rec {
    int32_t width = 0;
    int32_t height = 0;
    std::string proj;
    geo::pos_rec pos00;
    geo::pos_rec posWH;
    float rotation = 0;
    float stretch = 1;
    float shear = 0;
    float off_x = 0;
    float off_y = 0;
    std::string image;
    std::string cal_file;
};

struct Ansicht {
    // Scale denominator of the drawing (0 until a scale exists) and the scale at which the
    // view box fills the inner area.
    int32_t massstab = 0;
    int32_t massstab_uebersicht = 0;
    // The drawing field in sheet millimetres (feld_hoehe without the diagram band), the
    // margins and the inner area (one print sheet).
    float feld_breite = 0;
    float feld_hoehe = 0;
    int16_t rand_links = 0;
    int16_t rand_oben = 0;
    int16_t innen_breite = 0;
    int16_t innen_hoehe = 0;
    // Window pixels per sheet millimetre; the window's long and short side after it took
    // the sheet's proportions.
    float fenster_fakt_x = 0;
    float fenster_fakt_y = 0;
    float zeich_breite = 0;
    float zeich_hoehe = 0;
    // The diagram band below the field (0: none) and the diagram's quantities.
    float diag_hoehe = 0;
    int16_t diag_x_art = 0;
    int16_t diag_y_art = 0;
    // The metric size of the view (box_max on the bent plane, from box_min), which the sheet
    // step measures and the scale step fits onto the inner area.
    float sicht_breite_m = 0;
    float sicht_hoehe_m = 0;
    // The printable sheet size, long and short side in millimetres (0 until first read).
    float papier_lang = 0;
    float papier_kurz = 0;
    // 0 the calibration is to be read, 1 a picture without calibration, 2 such a picture is
    // shown, 3 calibrated.
    int16_t karte_status = 0;
    // The map catalogue; element 0 is the current map.
    std::vector<karte_rec> karten = std::vector<karte_rec>(1);
    // The hit map's map layer: the index + 1 of the map drawn at a drawing cell (0 or less
    // none), with the upper bounds of its cells; empty while there is no hit map.
    std::function<int32_t(int32_t x, int32_t y)> treffer_karte;
    int32_t treffer_ub_x = -1;
    int32_t treffer_ub_y = -1;
    // The grid zone the pass fixed at the view's centre (valid when zone_fest), which every
    // grid-mode projection of the drawing uses, and whether the view's corners lie in
    // other zones.
    bool zone_fest = false;
    int16_t zone = 0;
    std::string zone_text;
    int16_t zone_wechsel = 0;
};

Ansicht& ansicht();
void reset_ansicht();

// Notes the zone geo::pos_text fixed last as the drawing's zone.
void zone_merken();
// Puts the drawing's zone back as the one pos_text keeps (nothing before one was noted).
void zone_setzen();

} // namespace draw
