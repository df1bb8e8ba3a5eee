#pragma once
// Small readers shared by the track sections that read text files: lines out of a file held
// in memory, and fields read as whole numbers.
#include <cstdint>
#include <string>
#include <string_view>

namespace formats {

// The next line of data from pos on, without its end (CR LF, CR or a lone LF); pos moves
// past the end. False when nothing is left.
bool naechste_zeile(std::string_view data, size_t& pos, std::string_view& line);

// A field read as a 16-bit whole number: blanks around, an optional sign, digits with at
// most one decimal point (rounded, a half to the even neighbour). Anything else is a
// "Type mismatch" error, a value beyond the 16-bit range an overflow.
int16_t feld_ganzzahl(std::string_view s);

// The whole seconds from 1989-12-31 00:00 to the date and time; beyond the 32-bit range an
// overflow.
int32_t sekunden_seit_basis(int jahr, int monat, int tag, int stunde, int minute, int sekunde);

} // namespace formats
