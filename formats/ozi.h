#pragma once
// OziExplorer waypoint (".wpt") and route (".rte") files (format key "OziExplorer"): comma-
// separated lines in decimal degrees on the datum named in the file's second line. The
// writer writes the waypoints and the routes into two files beside each other; the reader
// reads either file, also as OziExplorer itself writes them.
#include "formats/jobs.h"

namespace formats {

LeseEnde ozi_lesen(LeseJob& job);
void ozi_schreiben(SchreibJob& job);

} // namespace formats
