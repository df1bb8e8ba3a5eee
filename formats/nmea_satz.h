#pragma once
// The kind of an NMEA 0183 sentence by its name, whatever satellite system's talker sent it:
// receivers with several systems send $GNRMC, $GLGGA ... where GPS-only units send $GPRMC.
// The track log reader and the live position read the same sentences through this, and
// pair the RMC and GGA of one fix by the same key; the receiver link, the live position and
// the log reader check sentences by the same checksum.
#include <string_view>

namespace formats {

// The sentence type ("RMC", "GGA") of a sentence name without its "$" (for example "GNRMC")
// when the talker is one whose positions are read: GP (GPS), GN (several systems), GL
// (GLONASS), GA (Galileo), GB and BD (BeiDou). Empty for any other name.
std::string_view nmea_satzart(std::string_view name);

// The UTC time field of a sentence without its fraction: the key that pairs the RMC and
// the GGA of one fix, whichever of them comes first.
std::string_view fix_zeit(std::string_view t);

// The checksum of an NMEA sentence given without its "$" and its line end: true when the
// two hexadecimal digits after its "*" (and nothing after them; the digits in either case)
// equal the exclusive-or of every character before the "*". A sentence without "*" passes
// unless pflicht is set.
bool nmea_pruefsumme_ok(std::string_view rumpf, bool pflicht);

// The fields of a fix, checked as the log reader and the live position both take them: a
// field that reads but cannot be what it says is as damaged as one that does not read.
// The UTC time hhmmss, optionally with a fraction (not read): hours below 24, minutes and
// seconds below 60. An empty field is 00:00:00.
bool nmea_zeit_feld(std::string_view t, int& stunde, int& minute, int& sekunde);
// The date ddmmyy: a month 1 to 12 and a day that exists in it; jahr is the two-digit year
// (00 counts as 2000, the leap year both readers take it for).
bool nmea_datum_feld(std::string_view d, int& jahr, int& monat, int& tag);
// A latitude ddmm.mmmm with its hemisphere N or S, at most 90 degrees, or a longitude
// (laenge) dddmm.mmmm with E or W, at most 180: the degree digits, then minutes below 60 of
// digits with at most one decimal point.
bool nmea_winkel_feld(std::string_view wert, std::string_view hemi, bool laenge);

} // namespace formats
