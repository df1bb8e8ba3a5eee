#pragma once
// The track side of KML files (format key "Google"): the writer puts a range of the track
// array into a KML 2.0 document, one line placemark per piece drawn in one colour, and with
// the file dialog's Flug choice 1 also a flight line at the altitudes, pins at the drawing's
// point marks and a camera; choice 2 writes bare placemarks. The reader turns every placemark
// with a line into a track.
#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde kml_track_lesen(TrackLeseJob& job);
void kml_track_schreiben(TrackSchreibJob& job);

} // namespace formats
