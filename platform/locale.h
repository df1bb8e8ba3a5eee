#pragma once
// The system's regional settings that the program's texts depend on. Taken from the
// user's locale at start (from_system), set explicitly by tests.
#include <string>

namespace platform {

struct Locale {
    char decimal = '.';   // decimal separator of number texts shown to the user
    char thousands = ','; // digit group separator (only used by patterns that ask for it)
    // The user's short date form, for dates the user types: the order of year, month and day
    // ("ymd", "dmy" or "mdy") and the character between them.
    std::string datum_folge = "ymd";
    char datum_trenn = '-';
};

Locale& locale();
// Reads the decimal and group separators of the user's locale (QLocale::system()).
void locale_from_system();
// Takes the order and the separator of a Qt short date pattern ("dd.MM.yy", "M/d/yy") into
// l; a pattern without three numeric parts and a separator leaves l as it is.
void datum_form_lesen(const std::string& muster, Locale& l);
// Sets the C library's number conventions (LC_NUMERIC) back to "C", which the application
// object took from the environment: numbers the C library reads or writes have a point. The
// texts shown to the user keep their separator from locale().
void c_numeric();

} // namespace platform
