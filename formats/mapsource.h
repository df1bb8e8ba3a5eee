#pragma once
// MapSource text exports (format key "Mapsource", read only): the tab-separated text that
// Garmin's MapSource writes, of which its waypoints and routes are read, their columns in the
// order the header lines name; tracks and every other record are passed over.
#include "formats/jobs.h"

namespace formats {

LeseEnde mapsource_lesen(LeseJob& job);

} // namespace formats
