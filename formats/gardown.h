#pragma once
// Gardown files (format key "Gardown", ".gd"): a datum line, waypoint lines in degrees and
// decimal minutes with the UTC date, and route blocks whose points name waypoint keys. Lines
// of other kinds (the track lines of the same file type) are passed over.
#include "formats/jobs.h"

namespace formats {

LeseEnde gardown_lesen(LeseJob& job);
void gardown_schreiben(SchreibJob& job);

} // namespace formats
