#pragma once
// StreetAtlas waypoint files (format key "StreetAtlas", ".txt"): one waypoint a line as
// latitude, longitude and a label, comma-separated, in decimal degrees; no header, datum,
// time, symbol or routes.
#include "formats/jobs.h"

namespace formats {

LeseEnde streetatlas_lesen(LeseJob& job);
void streetatlas_schreiben(SchreibJob& job);

} // namespace formats
