#include "platform/locale.h"

#include <QLocale>

#include <clocale>

#include "platform/text.h"

namespace platform {

Locale& locale() {
    static Locale current;
    return current;
}

void locale_from_system() {
    QLocale sys = QLocale::system();
    auto first_char = [](const QString& s, char fallback) {
        if (s.isEmpty()) return fallback;
        unsigned char c = unicode_to_cp1252(s.at(0).unicode());
        return c == '?' ? fallback : static_cast<char>(c);
    };
    Locale& l = locale();
    l.decimal = first_char(sys.decimalPoint(), '.');
    // Some locales group with a narrow no-break space, which the code page lacks.
    l.thousands = first_char(sys.groupSeparator(), static_cast<char>(0xA0));
    if (l.thousands == l.decimal) l.thousands = l.decimal == '.' ? ',' : '.';
}

void c_numeric() { std::setlocale(LC_NUMERIC, "C"); }

} // namespace platform
