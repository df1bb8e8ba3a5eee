#pragma once
// Tests under a decimal-comma locale: the C library's number conventions (LC_NUMERIC) and the
// separators of platform::locale() set together for a block and put back at its end, numbers
// in a test's own texts without the locale, and the rule the test mains apply to the C
// library's numbers at start.
#include <gtest/gtest.h>

#include <string>

#include "platform/locale.h"

namespace testsupport {

inline constexpr const char* deutsch = "de_DE.UTF-8";
inline constexpr const char* franzoesisch = "fr_FR.UTF-8";

// Sets LC_NUMERIC to the locale named, and platform::locale() to its separators, for its
// lifetime. made() is false when the system has no such locale; then nothing changed.
// ("C" gives the point of files, "de_DE.UTF-8" and "fr_FR.UTF-8" a decimal comma.)
class NumericLocale {
public:
    explicit NumericLocale(const char* name = deutsch);
    ~NumericLocale();
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    bool made() const { return made_; }
    // Whether the locale made has a decimal comma.
    bool comma() const { return made_ && platform::locale().decimal == ','; }
    const std::string& name() const { return name_; }
    // Why the locale is not a decimal-comma locale made here (empty when it is).
    std::string reason() const;

private:
    std::string name_;
    std::string vorher_numeric_;
    platform::Locale vorher_;
    bool made_ = false;
};

// Whether a locale test that cannot make its locale fails instead of skipping: ./test.sh makes
// the locales and sets PELMORO_TEST_LOCALES=1.
bool locales_required();

// Numbers in the texts a test builds or reads (expected contents, a peer's arguments and its
// output) with a point, as printf and strtod give them in the "C" locale, whatever the C
// library's locale: c_fixed(v, n) as "%.nf", c_general(v, n) as "%.ng", c_strtod as strtod
// (leading blanks and a sign, then the longest number; end, when given, after it).
std::string c_fixed(double v, int decimals);
std::string c_general(double v, int digits);
double c_strtod(const char* s, const char** end = nullptr);

// In each test main, right after the application is made (it took the C library's locale
// from the environment): the C library's numbers go back to "C" as the program's start sets
// them, unless PELMORO_TEST_KEEP_LC_NUMERIC=1 keeps the environment's locale, so that a run
// under a decimal-comma locale proves each conversion on its own.
void numbers_as_at_start();

} // namespace testsupport

// Declares the guard var for a decimal-comma locale (the name optional, German by default) for
// the rest of the block; without the locale the test is skipped, or fails when the locales are
// required.
#define PELMORO_COMMA_LOCALE(var, ...)                                              \
    ::testsupport::NumericLocale var{__VA_ARGS__};                                   \
    if (!var.comma()) {                                                              \
        if (::testsupport::locales_required()) FAIL() << var.reason();               \
        GTEST_SKIP() << var.reason();                                                \
    }
