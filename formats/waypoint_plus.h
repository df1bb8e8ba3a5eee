#pragma once
// Waypoint+ text files (format key "Waypoint+"): a datum line, then waypoint, route name and
// route point lines, comma-separated, in decimal degrees on the file's datum.
#include "formats/jobs.h"
#include "formats/track_jobs.h"

namespace formats {

LeseEnde wpplus_lesen(LeseJob& job);
void wpplus_schreiben(SchreibJob& job);

// Waypoint+ track files: the same datum line, then one "TP" line per track point with its
// segment flag.
TrackLeseEnde wpplus_track_lesen(TrackLeseJob& job);
void wpplus_track_schreiben(TrackSchreibJob& job);

} // namespace formats
