#pragma once
// TerrainNavigator track files (.txf): one line per point, latitude and longitude in decimal
// degrees on WGS 84 and the name of the track the point belongs to.
#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde terrainnav_lesen(TrackLeseJob& job);
void terrainnav_schreiben(TrackSchreibJob& job);

} // namespace formats
