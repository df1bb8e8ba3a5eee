#pragma once
// Geocaching ".loc" files (format key "Geocaching", read only): one waypoint element per
// cache with its identifier, description and position. The reader looks for the marks of
// the elements in the lines instead of parsing the XML.
#include "formats/jobs.h"

namespace formats {

LeseEnde geocaching_lesen(LeseJob& job);

} // namespace formats
