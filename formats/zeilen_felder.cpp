/*
 * Splits blank-delimited lines, builds fixed-width names and converts positions to and from text.
 * The conversions work on the position format and datum held in shared state, so a caller that
 * needs a particular pair sets it with format_fuer_job first.
 */
#include "formats/zeilen_felder.h"

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/state.h"
#include "app/times.h"
#include "formats/jobs.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "platform/date.h"
#include "platform/number.h"

namespace formats {

std::string wort(std::string& s) {
    // For "  AB  CD" the token is "AB" and " CD" stays in s. With blanks alone both come back
    // empty.
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) {
        s.clear();
        return std::string();
    }
    const size_t e = s.find(' ', a);
    std::string w = s.substr(a, e == std::string::npos ? std::string::npos : e - a);
    s = e == std::string::npos ? std::string() : s.substr(e + 1);
    return w;
}

std::string name16(const std::string& name) {
    std::string n = name.substr(0, 16);
    n.resize(16, ' ');
    return n;
}

void format_fuer_job(int16_t k, int16_t datum) {
    form1_posform_setzen(k);
    // Must come second, since setting the format replaces the datum.
    geo::state().datum = datum;
}

void pos_texte(int32_t lat, int32_t lon, std::string& zone, std::string& x, std::string& y) {
    geo::pos_text(geo::pos_rec{lat, lon}, zone, x, y, -1, -1);
    x = app::comma_to_point(x);
    y = app::comma_to_point(y);
}

void position_lesen(const std::string& zone, const std::string& x, const std::string& y, int16_t fmt,
                    int32_t& lat, int32_t& lon) {
    geo::pos_rec p;
    geo::koord_parse(zone, x, y, p, fmt, -1);
    lat = p.lat;
    lon = p.lon;
}

void export_abschliessen(SchreibJob& job, const std::string& out, bool abbruch) {
    // An aborted export still writes its text and closes the section; the difference is that akt
    // is emptied afterwards.
    datei_schreiben(app::state().job_datei, out);
    schreib_abschluss(job, false);
    if (abbruch) app::jobs().akt.clear();
}

} // namespace formats
