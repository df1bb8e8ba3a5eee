#pragma once
// The waypoint side of KML files (format key "Google"): the chosen waypoints as point
// placemarks and the chosen routes as line placemarks of a KML 2.0 document, also appended to
// an existing document; and the reader of the point placemarks of any KML file. Placemarks
// with lines are the track side's: the reader only notes that the file holds them.
#include "formats/jobs.h"

namespace formats {

LeseEnde kml_wp_lesen(LeseJob& job);
void kml_wp_schreiben(SchreibJob& job);

} // namespace formats
