#pragma once
// Small readers shared by the track sections that read text files: fields read as whole
// numbers, and time values from calendar parts.
#include <cstdint>
#include <string>
#include <string_view>

namespace formats {

// A field read as a 16-bit whole number: blanks around, an optional sign, digits with at
// most one decimal point (rounded, a half to the even neighbour). Anything else is a
// "Type mismatch" error, a value beyond the 16-bit range an overflow.
int16_t feld_ganzzahl(std::string_view s);

// The whole seconds from 1989-12-31 00:00 to the date and time; beyond the 32-bit range an
// overflow.
int32_t sekunden_seit_basis(int jahr, int monat, int tag, int stunde, int minute, int sekunde);

} // namespace formats
