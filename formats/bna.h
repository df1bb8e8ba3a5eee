#pragma once
// Atlas GIS boundary files (format key "Atlas", ".bna"): waypoints as point records and routes
// as line records, each a header line followed by coordinate lines in the main window's
// position format and datum. A route point is written as its waypoint's position and read
// back as the first waypoint at exactly that position, or as a new waypoint named after the
// route.
#include "formats/jobs.h"

namespace formats {

LeseEnde bna_lesen(LeseJob& job);
void bna_schreiben(SchreibJob& job);

} // namespace formats
