#pragma once
// The track side of the program's own text table (format key "PELmoro", ".txt"): a header
// naming the position format and datum, a heading line, and one line per point with its
// position in the main window's position format, time, flags, text, altitude, heart rate and
// the running distance, time and speed; fields joined by TAB, ";" or ",". The reader takes
// the position format and datum from the header and keeps them selected.
#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde txt_track_lesen(TrackLeseJob& job);
void txt_track_schreiben(TrackSchreibJob& job);

} // namespace formats
