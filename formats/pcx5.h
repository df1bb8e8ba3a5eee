#pragma once
// PCX5 waypoint (".wpt") and route (".rte") files (format key "PCX5"): column-oriented lines
// tagged by their first letter, in signed or lettered degrees, degrees and minutes, or
// degrees, minutes and seconds, on the datum of the file's "M" line.
#include "formats/jobs.h"

namespace formats {

LeseEnde pcx5_lesen(LeseJob& job);
void pcx5_schreiben(SchreibJob& job);

} // namespace formats
