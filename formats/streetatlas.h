#pragma once
// StreetAtlas waypoint files (format key "StreetAtlas", ".txt"): one waypoint a line as
// latitude, longitude and a label, comma-separated, in decimal degrees; no header, datum,
// time, symbol or routes.
#include "formats/jobs.h"
#include "formats/track_jobs.h"

namespace formats {

LeseEnde streetatlas_lesen(LeseJob& job);
void streetatlas_schreiben(SchreibJob& job);

// The same lines as a track: one segment, positions and texts only.
TrackLeseEnde streetatlas_track_lesen(TrackLeseJob& job);
void streetatlas_track_schreiben(TrackSchreibJob& job);

} // namespace formats
