// The user's regional settings: the C library's numbers set back to a point at start while the
// texts on screen keep the separator of the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/locale.h"
#include "support/comma_locale.h"

namespace {

// An environment variable set for a block and put back (or removed) at its end.
class Umgebung {
public:
    Umgebung(const char* name, const char* wert) : name_(name) {
        if (const char* v = std::getenv(name)) vorher_ = v;
        if (wert) ::setenv(name, wert, 1);
        else ::unsetenv(name);
    }
    ~Umgebung() {
        if (vorher_) ::setenv(name_.c_str(), vorher_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> vorher_;
};

// Run in a new process started under LANG=de_DE.UTF-8, as the program starts: the C library
// on the German locale, then c_numeric, then the screen's separator from the system.
[[noreturn]] void deutscher_start() {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") || std::localeconv()->decimal_point != std::string(","))
        std::_Exit(2);
    platform::c_numeric();
    if (std::localeconv()->decimal_point != std::string(".")) std::_Exit(3);
    platform::locale_from_system();
    if (platform::locale().decimal != ',') std::_Exit(4);
    std::_Exit(0);
}

} // namespace

TEST(Locale, CNumericGivesThePointTheScreenKeepsTheLocalesComma) {
    PELMORO_COMMA_LOCALE(komma); // the German locale is there
    const std::string stil = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a new process reads the environment anew
    {
        Umgebung lang("LANG", "de_DE.UTF-8"), alle("LC_ALL", nullptr), zahlen("LC_NUMERIC", nullptr);
        // 2: no German locale in the new process, 3: c_numeric left the comma, 4: the screen lost it.
        EXPECT_EXIT(deutscher_start(), testing::ExitedWithCode(0), "");
    }
    GTEST_FLAG_SET(death_test_style, stil);
}

// The order and the separator of the user's short date form, from Qt's patterns: numeric
// forms are taken, a form with the month's name leaves the standard form.
TEST(Locale, TheUsersDateFormFromItsPattern) {
    struct Fall {
        const char* muster;
        const char* folge;
        char trenn;
    };
    for (const Fall& f : {Fall{"dd.MM.yy", "dmy", '.'}, Fall{"M/d/yy", "mdy", '/'}, Fall{"dd/MM/yyyy", "dmy", '/'},
                          Fall{"yyyy-MM-dd", "ymd", '-'}, Fall{"d MMM yyyy", "ymd", '-'},
                          Fall{"dddd, d. MMMM yyyy", "ymd", '-'}, Fall{"yy/M/d", "ymd", '/'}}) {
        SCOPED_TRACE(f.muster);
        platform::Locale l;
        platform::datum_form_lesen(f.muster, l);
        EXPECT_EQ(l.datum_folge, f.folge);
        EXPECT_EQ(l.datum_trenn, f.trenn);
    }
}
