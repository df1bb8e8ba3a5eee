#pragma once
// The system's regional settings that the program's texts depend on. Taken from the
// user's locale at start (from_system), set explicitly by tests.
#include <string>

namespace platform {

struct Locale {
    char decimal = '.';   // decimal separator of number texts shown to the user
    char thousands = ','; // digit group separator (only used by patterns that ask for it)
};

Locale& locale();
// Reads the decimal and group separators of the user's locale (QLocale::system()).
void locale_from_system();
// Sets the C library's number conventions (LC_NUMERIC) back to "C", which the application
// object took from the environment: numbers the C library reads or writes have a point. The
// texts shown to the user keep their separator from locale().
void c_numeric();

} // namespace platform
