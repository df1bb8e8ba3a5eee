#pragma once
// CORPSCON point files (format key "CORPSCON"): header lines starting with ";" copied from
// the template c_header.<ext> of the current folder, then one waypoint a line: its name and
// either a UTM easting and northing in the zone the header names (".utm") or a latitude north
// and a longitude west in degrees, minutes and seconds (any other name). WGS 84, no routes.
#include "formats/jobs.h"

namespace formats {

LeseEnde corpscon_lesen(LeseJob& job);
void corpscon_schreiben(SchreibJob& job);

} // namespace formats
