/*
 * Helpers for text-based track readers: they turn fields and calendar parts into numbers, prepare
 * the job for reading and append filled points.
 */
#include "formats/track_text.h"

#include "app/jobs.h"
#include "app/times.h"
#include "formats/jobs.h"
#include "formats/track_jobs.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/number.h"

namespace formats {

int16_t feld_ganzzahl(std::string_view s) {
    // Text is refused here, before Val could read it as a number.
    if (!platform::IsNumeric(s)) throw platform::Error("Type mismatch");
    return platform::CInt(platform::Val(s));
}

int32_t sekunden_seit_basis(int jahr, int monat, int tag, int stunde, int minute, int sekunde) {
    const platform::Date d = platform::DateSerial(jahr, monat, tag) +
                             platform::TimeSerial(stunde, minute, sekunde);
    // A Date counts days: 1990-01-01 00:01 lies 1 day and 60 seconds after the base, which gives
    // 86460.
    return platform::CLng((d - app::zeit_basis) * 86400.0);
}

void track_lese_anfang(TrackLeseJob& job, const std::string& text) {
    sanduhr(true);
    job.laenge = static_cast<double>(text.size());
    app::op_anz("");
}

draw::trackp_rec& punkt_neu(TrackLeseJob& job, int32_t lat, int32_t lon, int32_t time, int16_t alt,
                            int32_t track) {
    // The reference holds only until the next append, which may resize the array and move its
    // points.
    draw::trackp_rec& p = punkt_anhaengen(job);
    p.lat = lat;
    p.lon = lon;
    p.time = time;
    p.alt = alt;
    p.scr_x = 0;
    p.trk_no = track;
    return p;
}

} // namespace formats
