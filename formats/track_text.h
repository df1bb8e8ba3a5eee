#pragma once
// Small readers shared by the track sections that read text files: fields read as whole
// numbers, time values from calendar parts, and a new point with its read values.
#include <cstdint>
#include <string>
#include <string_view>

#include "draw/trackpoints.h"

namespace formats {

// A field read as a 16-bit whole number: blanks around, an optional sign, digits with at
// most one decimal point (rounded, a half to the even neighbour). Anything else is a
// "Type mismatch" error, a value beyond the 16-bit range an overflow.
int16_t feld_ganzzahl(std::string_view s);

// The whole seconds from 1989-12-31 00:00 to the date and time; beyond the 32-bit range an
// overflow.
int32_t sekunden_seit_basis(int jahr, int monat, int tag, int stunde, int minute, int sekunde);

struct TrackLeseJob;
// The start of a track reader's loop over the text of its file: the hourglass, the text's
// length for the progress bar, and an empty operations line.
void track_lese_anfang(TrackLeseJob& job, const std::string& text);

// A new point appended to the track array (punkt_anhaengen: all other fields as in a new
// point) at the position in semicircles, with its time, height and track number.
draw::trackp_rec& punkt_neu(TrackLeseJob& job, int32_t lat, int32_t lon, int32_t time, int16_t alt,
                            int32_t track);

} // namespace formats
