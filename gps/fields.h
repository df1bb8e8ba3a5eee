#pragma once
// Field conversions between the byte strings of receiver packets (one char per byte,
// multi-byte numbers little-endian) and the program's numbers and texts, and the two
// hexadecimal text forms of the link: the log dump and blank-separated byte lists.
#include <cstdint>
#include <string>
#include <string_view>

namespace gps {

// The front of s as a 16-bit or 32-bit two's complement number; platform::Error when s is
// too short.
int16_t str_int(std::string_view s);
int32_t str_long(std::string_view s);
// The single 1.0e25 in its 4 bytes: Garmin's "no value" for a depth, altitude or the like.
inline const std::string kein_single("\x51\x59\x04\x69", 4);
// v as 4 bytes, little-endian.
std::string long_to_bytes(int32_t v);
// IEEE single from the first 4 bytes; 0 for infinity, not-a-number or too few bytes.
float bytes_to_single(std::string_view s);
// The 4 bytes of x (either zero gives four zero bytes).
std::string single_to_bytes(float x);
// Semicircles (2^31 = 180 degrees) from a double of radians in the first 8 bytes: the radians
// are rounded to single precision first, then converted and rounded (halves to even); 0 when
// the value does not fit in 32 bits or there are too few bytes.
int32_t bytes_to_double(std::string_view s);
// Whole metres from a single in the first 4 bytes; -32768 (no altitude) at or beyond
// +-32767 (+32767 included, -32767 not) and for not-a-number, so Garmin's 1.0e25 is none.
int16_t hoehe_float(std::string_view s);
// The text before the first NUL; s keeps what follows it (all of s and s empty without NUL).
std::string nul_token(std::string& s);
// Blank-separated hexadecimal byte values (runs of blanks count as one) as bytes. A token
// that is no hexadecimal number gives 0; a value above FF throws platform::Overflow.
std::string hex_to_bytes(const std::string& text);
// Two upper-case digits and a blank per byte. With zeilen, every 16 bytes the line gets
// " >", the bytes as characters (" " to "z" as they are, else a degree sign) and "<", and
// lines are separated by CR LF; a short last line is padded to the column.
std::string hex_dump(std::string_view s, bool zeilen);

} // namespace gps
