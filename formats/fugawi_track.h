#pragma once
// Fugawi track text files (.txt): one point per line as decimal degrees, altitude, date and
// time, in one of two date and time layouts chosen at export (profile key Fugawi).
#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde fugawi_track_lesen(TrackLeseJob& job);
void fugawi_track_schreiben(TrackSchreibJob& job);

} // namespace formats
