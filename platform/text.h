#pragma once
// Text inside the program is an 8-bit std::string in Windows-1252, one byte per character.
// It becomes Unicode only at the window boundary, through to_qstring / from_qstring.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Windows-1252 <-> Unicode. Bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the control characters of the same code, so every byte round-trips.
char32_t cp1252_to_unicode(unsigned char c);
// The Windows-1252 byte of a Unicode character; '?' when it has none.
unsigned char unicode_to_cp1252(char32_t u);

QString to_qstring(std::string_view cp1252);
std::string from_qstring(const QString& s);
std::string utf8_from_cp1252(std::string_view cp1252);
std::string cp1252_from_utf8(std::string_view utf8);

// Upper and lower case by the code page: accented letters change case, ß stays,
// ÿ <-> Ÿ (0x9F), š <-> Š, œ <-> Œ, ž <-> Ž.
unsigned char ucase_char(unsigned char c);
unsigned char lcase_char(unsigned char c);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// String helpers with the classic 1-based positions; 0 means "not found". A negative length
// or count, or a start below 1, raises Error("Invalid procedure call or argument") as the
// classic functions do.
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
// Mid(s, start) / Mid(s, start, len): start counts from 1; a start past the end gives "".
std::string Mid(std::string_view s, long start);
std::string Mid(std::string_view s, long start, long len);
// InStr(start, s, find): first position >= start of find in s, 0 when none; an empty find gives start
// (when start <= len(s) + 1).
long InStr(long start, std::string_view s, std::string_view find);
inline long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }
// Case-insensitive variant (by the code page).
long InStrText(long start, std::string_view s, std::string_view find);
// Last position of find in s, 0 when none.
long InStrRev(std::string_view s, std::string_view find);
// Blanks only (code 32); tabs and other white space stay.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// Every occurrence of find replaced, left to right, without re-scanning inserted text.
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
std::string Space(long n);
std::string String(long n, char c);
inline long Len(std::string_view s) { return static_cast<long>(s.size()); }
// Code of the first character (0..255); Error for an empty text.
int Asc(std::string_view s);
inline std::string Chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

} // namespace platform
