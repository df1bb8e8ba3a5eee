/*
 * Switches the C library's number format and the program's separators together, and converts
 * numbers independently of both. The NumericLocale constructor saves the two states before
 * changing either, and its destructor puts them back, so nested guards must end in reverse order.
 * The c_ functions use to_chars and from_chars, which ignore LC_NUMERIC.
 */
#include "support/comma_locale.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// The first byte of a separator when it is one ASCII character, else fallback (a group
// separator such as the narrow no-break space of French is several bytes in UTF-8).
char ein_zeichen(const char* s, char fallback) {
    if (!s || std::strlen(s) != 1 || static_cast<unsigned char>(s[0]) > 127) return fallback;
    return s[0];
}

bool schalter(const char* name) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

} // namespace

NumericLocale::NumericLocale(const char* name) : name_(name), vorher_(platform::locale()) {
    const char* v = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because the next setlocale call may overwrite the string returned.
    vorher_numeric_ = v ? v : "C";
    if (!std::setlocale(LC_NUMERIC, name)) return;
    made_ = true;
    const std::lconv* l = std::localeconv();
    platform::Locale& p = platform::locale();
    p.decimal = ein_zeichen(l->decimal_point, '.');
    // No group separator (C) gives the program's default one.
    const bool keiner = !l->thousands_sep || !*l->thousands_sep;
    p.thousands = keiner ? ',' : ein_zeichen(l->thousands_sep, static_cast<char>(0xA0));
    // The two must differ: a decimal comma without a group separator gets ',' for both above, and
    // the group separator then becomes '.'.
    if (p.thousands == p.decimal) p.thousands = p.decimal == '.' ? ',' : '.';
}

NumericLocale::~NumericLocale() {
    if (!made_) return;
    std::setlocale(LC_NUMERIC, vorher_numeric_.c_str());
    platform::locale() = vorher_;
}

std::string NumericLocale::reason() const {
    if (comma()) return {};
    if (made_) return "the locale " + name_ + " has no decimal comma";
    return "the locale " + name_ + " is missing (./test.sh makes it with localedef)";
}

std::string c_fixed(double v, int decimals) {
    // The largest double has 309 digits before the point, so with sign and point 89 decimals still
    // fit.
    char b[400];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
    return std::string(b, r.ptr);
}

std::string c_general(double v, int digits) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, digits);
    return std::string(b, r.ptr);
}

double c_strtod(const char* s, const char** end) {
    const char* a = s;
    while (std::isspace(static_cast<unsigned char>(*a))) ++a;
    // from_chars takes a minus but no plus, so a plus is skipped here; "+-5" keeps its plus and is
    // rejected as no number.
    const char* zahl = *a == '+' && a[1] != '-' ? a + 1 : a;
    double v = 0;
    const auto r = std::from_chars(zahl, zahl + std::strlen(zahl), v);
    // Without a number, end goes back to s itself, before the blanks, as with strtod.
    if (end) *end = r.ec == std::errc::invalid_argument ? s : r.ptr;
    return v;
}

bool locales_required() { return schalter("PELMORO_TEST_LOCALES"); }

void numbers_as_at_start() {
    if (!schalter("PELMORO_TEST_KEEP_LC_NUMERIC")) platform::c_numeric();
}

} // namespace testsupport
