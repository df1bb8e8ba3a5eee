#pragma once
// What a drawing pass sets up of the view besides the sheet: the map catalogue with the
// current map's calibration, the metric size of the view and the grid zone the pass fixed.
// Reached through draw::ansicht(); tests reset it with draw::reset_ansicht().
//
// The view box and the projection are geo::state()'s (box_min, box_max, box_mitte,
// proj_modus, proj_param); the sheet, its margins, the scale and the hit map are
// draw::state().zeichnung's; the sheet position is print::state()'s (blatt_pos_x,
// blatt_pos_y).
#include <cstdint>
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
    // Crop borders in picture pixels: right, lower, left, upper edge of the usable area
    // (0: the picture's edge). The map's title and the best-map score of the last choice.
    double border[4] = {0, 0, 0, 0};
    std::string title;
    float score = 0;
    // Drawing units of the lower-left and upper-right corners, written by every pass.
    float scr_x00 = 0, scr_xWH = 0, scr_y00 = 0, scr_yWH = 0;
};

struct Ansicht {
    // The map catalogue; element 0 is the current map.
    std::vector<karte_rec> karten = std::vector<karte_rec>(1);
    // The last entry of the catalogue the map folder gave (-1: none); karten keeps at least
    // element 0 all the same.
    int16_t karten_max = -1;
    // The metric size of the view (box_max on the bent plane, from box_min), which the sheet
    // step measures and the scale step fits onto the inner area.
    float sicht_breite_m = 0;
    float sicht_hoehe_m = 0;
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

// Notes the zone geo::pos_text fixed last as the drawing's zone: its zone number and the
// zone text it gave (zone_text, "" in the grids without zones).
void zone_merken(const std::string& zone_text);
// Puts the drawing's zone back as the one pos_text keeps (nothing before one was noted).
void zone_setzen();

} // namespace draw
