#pragma once
// Waypoint+ text files (format key "Waypoint+"): a datum line, then waypoint, route name and
// route point lines, comma-separated, in decimal degrees on the file's datum.
#include "formats/jobs.h"

namespace formats {

LeseEnde wpplus_lesen(LeseJob& job);
void wpplus_schreiben(SchreibJob& job);

} // namespace formats
