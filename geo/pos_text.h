#pragma once
// The position texts: a WGS 84 position shifted to the datum selected in the main window and
// written in one of the position formats as a zone text, an easting-or-longitude text and a
// northing-or-latitude text; optionally relative to the waypoint editor's preset.
#include <cstdint>
#include <string>

#include "geo/state.h"

namespace geo {

// zone_mode > 0: keep the zone of the previous call; 0: zone from the zone list, relative
// when the editor's relative switch is on; -1: zone list, never relative.
// fmt: format number, -1 the format selected in the main window. Arithmetic failures are
// thrown (platform::Error) to the caller.
void pos_text(const pos_rec& pos, std::string& zone, std::string& x, std::string& y,
              int16_t zone_mode, int16_t fmt);

// One degree text of deg (sign = hemisphere); hemi "N" for a latitude, else a longitude.
// fmt -1 becomes the selected format (written back); formats other than 0, 1, 2 give "".
std::string latlon_text(double deg, const std::string& hemi, int16_t& fmt);

// Column (1 .. 8) and signed row (in 100 km) of the 100-km square of an MGRS zone text such
// as "32UMV"; 0 when the text has fewer than four characters.
int16_t mgrs_spalte(const std::string& zone);
int16_t mgrs_zeile(const std::string& zone);

// Transverse Mercator on the selected datum's ellipsoid, without scale factor or false
// origin: northing from the equator and easting from the central meridian lam0 (degrees).
void tm_forward(double phi, double lam, double lam0, double& easting, double& northing);
// Length of the meridian arc from the equator to phi (radians) on the selected datum.
double meridian_arc(double phi);
// Same on the ellipsoid of a given datum record (shared with the parsing direction).
double meridian_arc(const datum_rec& d, double phi);

// Constants of the Swiss projection on the ellipsoid d, in single precision, recomputed at
// every call.
struct swiss_konstanten {
    float phi0 = 0.8194740414619446f; // latitude of the origin, radians (46.9524040)
    float lam0 = 0.1298452241f;       // longitude of the origin, radians (7.4395833)
    float e = 0, alpha = 0, b0 = 0, K = 0, R = 0;
};
swiss_konstanten swiss_konst(const datum_rec& d);

// The selected datum record (state().datum); Error when the index is outside the table.
const datum_rec& datum_gewaehlt();

} // namespace geo
