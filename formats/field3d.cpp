// The 3Dfield table: longitude, latitude (WGS 84 decimal degrees) and a z value per line. The
// z value is what a point's text beginning with "$" carries after its first word (feet are
// turned into metres); points without such a text get 0.5.
#include <string>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/track_imports.h"
#include "geo/state.h"
#include "platform/events.h"
#include "platform/number.h"

namespace formats {

namespace {

// Degrees with five decimals and a point; a value that rounds to zero has no sign.
std::string grad_fuenf(int32_t semicircles) {
    std::string s = app::comma_to_point(
        platform::Format(semicircles * geo::semi_rad / (geo::PI / 180.0), "0.00000"));
    if (s == "-0.00000") s = "0.00000";
    return s;
}

// The text after its first blank-separated word (the blanks between them removed).
std::string ohne_erstes_wort(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    while (i < s.size() && s[i] != ' ') ++i;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

std::string erstes_wort(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t e = std::min(s.find(' ', i), s.size());
    return s.substr(i, e - i);
}

std::string z_wert(const std::string& text) {
    if (text.empty() || text[0] != '$') return "0.5";
    const std::string rest = ohne_erstes_wort(text);
    if (rest.find("ft") != std::string::npos)
        return app::comma_to_point(platform::Format(platform::Val(rest) * 0.3048, "0.00"));
    return erstes_wort(rest);
}

} // namespace

void dreid_schreiben(TrackSchreibJob& job) {
    const draw::DrawState& d = draw::state();
    app::op_anz(dateiart("TXT"));
    platform::DoEvents();
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        job.daten += grad_fuenf(p.lon);
        job.daten += '\t';
        job.daten += grad_fuenf(p.lat);
        job.daten += '\t';
        job.daten += z_wert(p.text);
        job.daten += "\r\n";
        if (track_schreib_fortschritt(job, i)) break;
    }
    track_schreib_schluss(job);
}

} // namespace formats
