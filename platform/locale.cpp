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
    datum_form_lesen(sys.dateFormat(QLocale::ShortFormat).toStdString(), l);
}

void datum_form_lesen(const std::string& muster, Locale& l) {
    std::string folge;
    char trenn = 0;
    for (size_t i = 0; i < muster.size(); ++i) {
        const char c = muster[i];
        const char teil = c == 'y' ? 'y' : c == 'M' ? 'm' : c == 'd' ? 'd' : 0;
        if (teil) {
            // "ddd" and "dddd" are the weekday's name, which a typed date holds not.
            size_t n = 1;
            while (i + n < muster.size() && muster[i + n] == c) ++n;
            if (teil == 'm' && n >= 3) return; // the month by its name: the standard form only
            if (!(teil == 'd' && n >= 3) && folge.find(teil) == std::string::npos) folge += teil;
            i += n - 1;
        } else if (!trenn && !folge.empty() && folge.size() < 3 && c != '\'' && c != ' ') {
            // A separator of more than one byte (no ASCII sign) is no form a typed date can take.
            if (static_cast<unsigned char>(c) >= 0x80) return;
            trenn = c;
        }
    }
    if (folge.size() != 3 || !trenn) return; // a form of names or words: the standard form only
    l.datum_folge = folge;
    l.datum_trenn = trenn;
}

void c_numeric() { std::setlocale(LC_NUMERIC, "C"); }

} // namespace platform
