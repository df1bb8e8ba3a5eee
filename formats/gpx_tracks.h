#pragma once
// The track side of GPX files (format key "GPS"): the reader appends the tracks of a GPX 1.0
// or 1.1 file to the track array, the writer writes a range of it as GPX 1.1 tracks with the
// heart rate in Garmin's TrackPointExtension. The file dialog's GPX_Tracks choice maps GPX
// trk and trkseg to tracks and segments (1) or makes every trk a segment of one track (0).
// The waypoints and routes of the same files are the waypoint side's (formats/gpx.h); a
// track save that replaces a GPX file keeps them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde gpx_track_lesen(TrackLeseJob& job);
void gpx_track_schreiben(TrackSchreibJob& job);

// The reader takes the file a piece at a time (a megabyte); tests choose small pieces to
// split the markup at every place. 0 puts the usual size back.
void gpx_track_lese_stueck(size_t bytes);

// A position in degrees with six decimals and a decimal point (the semicircles rounded to
// millionths of a degree), appended to out.
void grad_anhaengen(std::string& out, int32_t semi);

// The heart-rate element's name: the settings key gpx_puls of section Main when it is an
// element name the written file can declare (no prefix or "gpxtpx:"), else "gpxtpx:hr".
std::string gpx_puls_name();

} // namespace formats
