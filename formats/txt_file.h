#pragma once
// The program's own text waypoint file (format key "PELmoro", ".txt"): a table of waypoints
// and route tables with legs and totals that a person can read and edit in a text editor or
// a spreadsheet, in any position format and datum, with a TAB, ";" or "," between fields;
// and its tolerant reader, which takes back the waypoints and the routes' points.
#include "formats/jobs.h"

namespace formats {

// True for the position formats that write a zone column (UTM, MGRS, Lambert, British and
// Irish grid).
bool txt_zonenformat(int16_t posform);

// The "PELmoro" sections of the reading and the writing job.
LeseEnde txt_lesen(LeseJob& job);
void txt_schreiben(SchreibJob& job);

} // namespace formats
