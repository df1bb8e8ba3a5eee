#pragma once
// Reading the texts of a position (zone, x, y) in any position format on any datum into a
// WGS 84 position, and the small readers of one degree text, one grid number and the
// relative offset of a text.
#include <cstdint>
#include <string>

#include "geo/state.h"

namespace geo {

// fmt -1: the format selected in the main window; datum -1: the selected datum. The zone
// text "org" reads the grid's origin. A text without a number reads as 0; arithmetic
// failures (overflow, division by zero, a table index without a record) are thrown as
// platform::Error, and pos then keeps its value.
void koord_parse(std::string zone, std::string x, std::string y, pos_rec& pos, int16_t fmt,
                 int16_t datum);

// One latitude (hemi "NS") or longitude (hemi "EW") text to radians. Beeps for degrees
// out of range or a degree part that is not a number; the value is returned all the same.
double dms_parse(const std::string& s, const std::string& hemi);

// True when a latitude (hemi "NS") or longitude (hemi "EW") text has the form of a degree
// text: up to three whole numbers (degrees, minutes, seconds) ended by their signs or blanks,
// of which only the last may have a fraction. "7.27\xB0" and "7\xB0 27.153" pass; "7.27\xB0 153",
// which no degree format writes, does not. An empty text passes (it reads as 0).
bool grad_text_lesbar(const std::string& s, const std::string& hemi);

// One grid coordinate to metres; digits is the full number of digits of the grid's values,
// so a shortened number stands for its leading digits. A number with a point is kilometres.
int32_t grid_num_parse(const std::string& s, int16_t digits);

// The relative offset after the first TAB (map millimetres at 1 : massstab_vorgabe) in
// ground metres; 0 when there is none.
int32_t dist_parse(const std::string& s);

// Inverse transverse Mercator on the ellipsoid d: E, N already divided by the scale factor,
// N with the arc of the origin latitude added; lam0 in degrees.
void tm_inverse(const datum_rec& d, float E, float N, double lam0, double& phi, double& lam);

} // namespace geo
