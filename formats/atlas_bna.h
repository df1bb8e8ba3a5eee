#pragma once
// Atlas GIS BNA track files (.bna): one object per track segment, a header line with two
// names and the negated point count, then one line per point in the main window's position
// format and datum.
#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde atlas_lesen(TrackLeseJob& job);
void atlas_schreiben(TrackSchreibJob& job);

} // namespace formats
