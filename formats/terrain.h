#pragma once
// TerrainNavigator files (format key "TerrainNavigator"): the waypoint file ".mxf" (one
// waypoint a line: latitude, longitude, full name, six-character name, comment) and the route
// file ".rxf" (one line per route point: the point's waypoint and the route's name). Decimal
// degrees on WGS 84.
#include <string>

#include "formats/jobs.h"

namespace formats {

LeseEnde terrain_lesen(LeseJob& job);
void terrain_schreiben(SchreibJob& job);

// The path of the export with the extension ext (".mxf" or ".rxf"): the file name's own
// extension of four characters replaced, otherwise ext appended; the folder is never touched.
std::string terrain_pfad(const std::string& pfad, const std::string& ext);

} // namespace formats
