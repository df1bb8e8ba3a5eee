#pragma once
// Entering the two reference points of the current map: a point of the drawing turned into
// picture pixels and back, a pixel number for the panel, marking the calibration as changed
// and taking the panel's fields over into the current map with a preview.
//
// The panel's fields are draw::kalibrierung().panel; the view options are the panel's
// (app::state().zeich_einst.zeich_st).
#include <string>

namespace draw {

// Picture pixels (y from the lower edge) of the drawing point sx, sy, interpolated between
// the screen positions of map 0's corners; the picture size comes from the point labels.
void calpunkt1_xy(float sx, float sy, float& px, float& py);
// The inverse; an output whose picture size is 0 keeps its value.
void calpunkt2_xy(float px, float py, float& sx, float& sy);
// v with one decimal in the user's decimal separator, the decimal dropped when it is 0.
std::string zahl_text(float v);
// A calibration input changed: the preview button says so, and with the automatic preview
// the blink timer computes it anew at its next tick.
void cal_modus_setzen();
// Takes the panel's reference points, stretch and shear into the current map, places the
// view on them, draws the preview and shows the calibration's result.
void cal_punkt_setzen();

} // namespace draw
