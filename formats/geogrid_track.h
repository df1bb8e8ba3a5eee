#pragma once
// GeogridViewer track files: the overlay file (.ovl), one drawing symbol per track with its
// corner points in WGS 84 degrees, read and written; and the coordinate list (any other
// extension, .coo), a header naming the notation, a datum line and one position per line,
// read only.
#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde geogrid_track_lesen(TrackLeseJob& job);
void geogrid_track_schreiben(TrackSchreibJob& job);

} // namespace formats
