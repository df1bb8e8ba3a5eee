#pragma once
// Track sections for the files that receivers and other programs leave behind: Garmin
// training history files, NMEA logs and MapSource text exports (reading only), and the
// 3Dfield table (writing only). Each is one section of the track file jobs' frame.
#include "formats/track_jobs.h"

namespace formats {

// Key "Forerunner": the runs of a Garmin training history file ("History", "Run", "Track",
// "Trackpoint"); each "Track" starts a segment.
TrackLeseEnde forerunner_lesen(TrackLeseJob& job);

// Key "NMEA": the "$GPRMC" sentences of a log become points, with the altitude of the last
// "$GPGGA" sentence before them; an RMC sentence without a position cuts a segment.
TrackLeseEnde nmea_lesen(TrackLeseJob& job);

// Key "Mapsource": the "Trackpoint" lines of a MapSource text file in one of the three degree
// formats, on the datum its second line names.
TrackLeseEnde mapsource_lesen(TrackLeseJob& job);

// Key "3Dfield": longitude, latitude and a z value taken from the point's text, one line per
// point.
void dreid_schreiben(TrackSchreibJob& job);

} // namespace formats
