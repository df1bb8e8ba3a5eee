#pragma once
// Fugawi text files (format key "Fugawi", ".txt"): one waypoint a line as name, comment,
// latitude, longitude and date, comma-separated, in decimal degrees on the main window's
// datum; no header, datum, symbol or routes. Lines starting with "#" are remarks.
#include "formats/jobs.h"

namespace formats {

LeseEnde fugawi_lesen(LeseJob& job);
void fugawi_schreiben(SchreibJob& job);

// The date field of a waypoint time: the UTC day of t, as the short date (form 2 or less)
// or as eight digits year, month, day (form above 2).
std::string fugawi_datum_text(int32_t t, double form);
// The time of a date field (and the time of day of field 6 after a blank, for a day-first
// date with a two-digit year); 0 when the text is no date.
int32_t fugawi_datum_lesen(const std::string& feld);

} // namespace formats
