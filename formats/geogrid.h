#pragma once
// GeogridViewer files (format key "GeogridViewer"): overlay files ".ovl" (sections in the
// manner of an INI file: waypoints as text symbols, routes as line symbols, in WGS 84
// degrees), read and written; and coordinate lists (any other extension: a header naming the
// position format and the datum, then one point a line), read into waypoints and one route.
#include "formats/jobs.h"

namespace formats {

LeseEnde geogrid_lesen(LeseJob& job);
void geogrid_schreiben(SchreibJob& job);

// The hint after the first overlay written in a run is shown again (tests).
void geogrid_hinweis_zuruecksetzen();

} // namespace formats
