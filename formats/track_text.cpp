#include "formats/track_text.h"

#include "app/times.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/number.h"

namespace formats {

int16_t feld_ganzzahl(std::string_view s) {
    if (!platform::IsNumeric(s)) throw platform::Error("Type mismatch");
    return platform::CInt(platform::Val(s));
}

int32_t sekunden_seit_basis(int jahr, int monat, int tag, int stunde, int minute, int sekunde) {
    const platform::Date d = platform::DateSerial(jahr, monat, tag) +
                             platform::TimeSerial(stunde, minute, sekunde);
    return platform::CLng((d - app::zeit_basis) * 86400.0);
}

} // namespace formats
