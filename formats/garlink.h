#pragma once
// Garlink waypoint files (format key "Garlink", ".swp"): a header naming the datum, then one
// waypoint a line: name, latitude and longitude in degrees and decimal minutes, the UTC date
// and time, and the comment. No routes.
#include "formats/jobs.h"

namespace formats {

LeseEnde garlink_lesen(LeseJob& job);
void garlink_schreiben(SchreibJob& job);

} // namespace formats
