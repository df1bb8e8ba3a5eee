#pragma once
// Number conversions with the semantics the program relies on: the leading-number rule,
// rounding halves to even with overflow errors, and Format-style patterns.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The leading-number rule: the number at the start of s. Blanks, tabs and line feeds are
// skipped anywhere (also inside the number), a point is the decimal separator, an exponent
// "E" or "D" and the prefixes "&H" (hexadecimal) and "&O" (octal) are understood; 0 when
// s does not start with a number. Never throws.
double Val(std::string_view s);
// The same reading, telling whether s starts with a number at all: false (v = 0) when
// there is no digit where Val looks for the number ("abc", "", "-", ".", "&H").
bool ValNumber(std::string_view s, double& v);
// The classic numeric test of a short text: blanks around, an optional sign, digits with at
// most one decimal point.
bool IsNumeric(std::string_view s);

// Round to the nearest integer, halves to the even neighbour.
double round_half_even(double v);
// Conversions to 16-bit and 32-bit integers: halves to even; platform::Overflow when the
// result does not fit, or v is not finite.
int16_t CInt(double v);
int32_t CLng(double v);
// Integer division and remainder: both operands are first rounded to 32-bit integers
// (halves to even), then divided toward zero. Error "Division by zero" for b = 0.
int32_t IntDiv(double a, double b);
int32_t Mod(double a, double b);
// Largest integer <= v (Int) and integer part toward zero (Fix), as doubles.
double Int(double v);
double Fix(double v);

// A number as the Str function writes it: a leading blank when not negative, a point as
// decimal separator, up to 15 significant digits ("Str(5)" gives " 5", "Str(-2.5)" "-2.5").
// Like the classic function it writes no zero before the point: "Str(0.5)" gives " .5".
// The exponent form ("1E+15", "1E-05") is used only from 1E+15 up and below 1E-04.
std::string Str(double v);
// A number in its ordinary text form: like Str without the leading blank, but with the
// decimal separator of platform::locale() ("CStr(2.5)" is "2,5" under a comma locale).
std::string CStr(double v);
// The same with a point whatever the locale (for files and the settings file).
std::string CStrPoint(double v);

// Format-style number patterns: "0" a digit always written, "#" a digit written only when
// significant, "." the decimal point (written as the locale's separator), "," (between digit
// placeholders) digit grouping, "%" multiplies by 100; any other character is literal, as is
// a character after "\" and text inside double quotes. Rounded to the pattern's decimals,
// halves away from zero (on the 15-digit decimal form of v). A negative value gets a leading
// "-" unless it rounds to zero. Two sections "pos;neg" are understood.
std::string Format(double v, std::string_view pattern);
// Format with an explicit decimal separator (for files: '.').
std::string Format(double v, std::string_view pattern, char decimal);

// Single-precision values are written from their 7-digit decimal form, as the classic type
// does (CStr of the Single 0.1 is "0.1", not "0.100000001490116"). These overloads are picked
// only for float arguments; every other argument goes to the double functions above.
namespace detail {
std::string str_single(float v);
std::string cstr_single(float v);
std::string cstr_point_single(float v);
std::string format_single(float v, std::string_view pattern, char decimal);
char locale_decimal();
} // namespace detail
template <std::same_as<float> F> std::string Str(F v) { return detail::str_single(v); }
template <std::same_as<float> F> std::string CStr(F v) { return detail::cstr_single(v); }
template <std::same_as<float> F> std::string CStrPoint(F v) { return detail::cstr_point_single(v); }
template <std::same_as<float> F> std::string Format(F v, std::string_view pattern) {
    return detail::format_single(v, pattern, detail::locale_decimal());
}
template <std::same_as<float> F> std::string Format(F v, std::string_view pattern, char decimal) {
    return detail::format_single(v, pattern, decimal);
}

} // namespace platform
