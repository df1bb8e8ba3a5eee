#pragma once
// OziExplorer waypoint (".wpt") and route (".rte") files (format key "OziExplorer"): comma-
// separated lines in decimal degrees on the datum named in the file's second line. The
// writer writes the waypoints and the routes into two files beside each other; the reader
// reads either file, also as OziExplorer itself writes them. The track files follow.
#include "formats/jobs.h"
#include "formats/track_jobs.h"

namespace formats {

LeseEnde ozi_lesen(LeseJob& job);
void ozi_schreiben(SchreibJob& job);

// OziExplorer track files (".plt"): a six-line header naming the datum and the track title,
// then one point per line in decimal degrees, altitude in feet and the day number.
TrackLeseEnde ozi_track_lesen(TrackLeseJob& job);
void ozi_track_schreiben(TrackSchreibJob& job);

} // namespace formats
