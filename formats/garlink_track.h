#pragma once
// Garlink (.twp) and Gardown (.gd) track files: positions in degrees and decimal minutes on
// a named datum, each point with its date and time to the second. The segment rule of their
// readers (a new segment after a gap of more than 300 s) is shared with the Fugawi reader.
#include <cstdint>

#include "draw/trackpoints.h"
#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde garlink_track_lesen(TrackLeseJob& job);
void garlink_track_schreiben(TrackSchreibJob& job);
TrackLeseEnde gardown_track_lesen(TrackLeseJob& job);
void gardown_track_schreiben(TrackSchreibJob& job);

// The flags of a point read from a timed file: the file's first point starts a track and a
// segment; a later one starts a segment when more than 300 s passed since the point before.
void zeit_segment(TrackLeseJob& job, draw::trackp_rec& p, int32_t& zeit_vorher);

} // namespace formats
