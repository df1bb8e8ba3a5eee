#include "formats/track_text.h"

#include "app/times.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

bool naechste_zeile(std::string_view data, size_t& pos, std::string_view& line) {
    if (pos >= data.size()) return false;
    const size_t ende = data.find_first_of("\r\n", pos);
    if (ende == std::string_view::npos) {
        line = data.substr(pos);
        pos = data.size();
        return true;
    }
    line = data.substr(pos, ende - pos);
    pos = ende + 1;
    if (data[ende] == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
    return true;
}

int16_t feld_ganzzahl(std::string_view s) {
    const std::string t = platform::Trim(s);
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool ziffer = false, punkt = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            ziffer = true;
        } else if (c == '.' && !punkt) {
            punkt = true;
        } else {
            ziffer = false;
            break;
        }
    }
    if (!ziffer) throw platform::Error("Type mismatch");
    return platform::CInt(platform::Val(t));
}

int32_t sekunden_seit_basis(int jahr, int monat, int tag, int stunde, int minute, int sekunde) {
    const platform::Date d = platform::DateSerial(jahr, monat, tag) +
                             platform::TimeSerial(stunde, minute, sekunde);
    return platform::CLng((d - app::zeit_basis) * 86400.0);
}

} // namespace formats
