/*
 * Turns comma-separated text lines into waypoints and back, with times held as whole seconds
 * counted from app::zeit_basis. On reading, each line is split into fields, its layout is chosen
 * by testing where a latitude and a longitude stand, and the record filled in job.wp goes on to
 * wp_uebergeben. On writing, the user first picks a date form, then the rows delivered by
 * wegpunkte_schreiben gather in one string that is handed over at the end. Both directions switch
 * the display format for the run and rely on an AnzeigeZurueck object to put it back on every way
 * out.
 */
#include "formats/fugawi.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <vector>

#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "formats/fields.h"
#include "formats/zeilen_felder.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// An empty text counts as not numeric, so callers may convert whatever passes.
bool nur_ziffern(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

int zahl_von(const std::string& s) { return static_cast<int>(platform::Val(s)); }

// A two-digit year: 00 to 29 are this century, 30 to 99 the last one.
int jahr4(int yy) { return yy < 30 ? 2000 + yy : 1900 + yy; }

// A date from its parts, false when a part is out of range.
bool tag(int y, int m, int d, platform::Date& out) {
    // Catches impossible parts early; the comparison with the built date below then catches days a
    // month lacks: 31 April carried over into 1 May no longer has month 4. out is written only on
    // success.
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    const platform::Date v = platform::DateSerial(y, m, d);
    if (platform::Month(v) != m || platform::Day(v) != d) return false;
    out = v;
    return true;
}

} // namespace

std::string fugawi_datum_text(int32_t t, double form) {
    // floor, not truncation, keeps times before the base on their own day: t = -1 gives day -1,
    // not day 0.
    const platform::Date d = app::zeit_basis + std::floor(t / 86400.0);
    return form > 2 ? platform::FormatDate(d, "yyyymmdd") : platform::short_date_text(d);
}

// The length and the dots choose the reading, from the strictest form to the general recognizer.
// The result 0 also stands for the base moment itself, so callers can't tell that from a failure.
int32_t fugawi_datum_lesen(const std::string& feld) {
    platform::Date d = 0;
    bool ok = false;
    // Year first: "050314" is 14 March 2005, "991231" is 31 December 1999.
    if (feld.size() == 6 && nur_ziffern(feld)) {
        ok = tag(jahr4(zahl_von(feld.substr(0, 2))), zahl_von(feld.substr(2, 2)),
                 zahl_von(feld.substr(4, 2)), d);
    } else if (feld.size() == 8 && nur_ziffern(feld)) {
        ok = tag(zahl_von(feld.substr(0, 4)), zahl_von(feld.substr(4, 2)), zahl_von(feld.substr(6, 2)), d);
    } else if (feld.size() >= 8 && feld[2] == '.' && feld[5] == '.' && nur_ziffern(feld.substr(0, 2)) &&
               nur_ziffern(feld.substr(3, 2)) && nur_ziffern(feld.substr(6, 2)) &&
               (feld.size() == 8 || feld[8] == ' ')) {
        // Day-first with a two-digit year, and the time of day of field 6 after a blank.
        ok = tag(jahr4(zahl_von(feld.substr(6, 2))), zahl_von(feld.substr(3, 2)),
                 zahl_von(feld.substr(0, 2)), d);
        // Nine characters are a date with just a trailing blank. With more, the date is written
        // out again with its full year and parsed together with the time; an unreadable time
        // therefore discards the date too.
        if (ok && feld.size() > 9) {
            platform::Date mit_zeit = 0;
            ok = platform::date_recognize(platform::short_date_text(d) + " " + feld.substr(9), mit_zeit);
            d = mit_zeit;
        }
    } else {
        ok = platform::date_recognize(feld, d);
    }
    if (!ok) return 0;
    // Days are fractions in floating point, so a time of day can land just beside a whole second;
    // rounding restores it.
    const double s = platform::round_half_even((d - app::zeit_basis) * 86400.0);
    // Checked before the cast, which is undefined outside the int32_t range; the negated form also
    // refuses a value that is no number.
    if (!(s > -2147483648.0 && s < 2147483647.0)) return 0;
    return static_cast<int32_t>(s);
}

void fugawi_schreiben(SchreibJob& job) {
    app::AppState& a = app::state();
    format_fuer_job(0, job.datum_alt);
    const AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    datum_schreiben("");
    // The track export uses the same profile entry, so a choice made in one is offered in the
    // other.
    std::string vorgabe = platform::Trim(app::ini_read(a.profil, "Fugawi"));
    if (vorgabe.empty()) vorgabe = "2";
    const std::string antwort =
        app::finbox(app::res_txt(2510, "Fugawi"), "Fugawi Export", vorgabe, "", "", "", false);
    // An empty answer leaves the stored choice alone and counts as 0 below, which means the short
    // date.
    if (!antwort.empty()) app::ini_write(a.profil, "Fugawi", antwort);
    // Only values above 2 after rounding select the eight digits: 2.5 becomes 2 and keeps the
    // short date, 2.6 becomes 3.
    const double form = platform::round_half_even(platform::Val(antwort));
    schreiben_anzeigen("Fugawi+ TXT");

    std::string out;
    const bool abbruch = wegpunkte_schreiben(job, false, [&](const model::wayp_rec& w, int32_t) {
        std::string zone, x, y;
        pos_texte(w.lat, w.lon, zone, x, y);
        // The lengths guarantee that something remains after the leading characters are cut, one
        // for the longitude and two for the latitude, so back() is valid.
        if (x.size() >= 2 && y.size() >= 3) {
            std::string lon = (x[0] == 'W' ? "-" : "") + x.substr(1);
            std::string lat = (y[0] == 'S' ? "-" : "") + y.substr(2);
            // The last character of each text gives way to the separator, which is why the row
            // below adds no comma after lat or lon.
            lon.back() = ',';
            lat.back() = ',';
            out += platform::Trim(w.name) + "," + platform::Trim(platform::Replace(w.comment, ",", "-")) +
                   "," + lat + lon + fugawi_datum_text(w.time, form) + "\r\n";
        }
    });
    export_abschliessen(job, out, abbruch);
}

LeseEnde fugawi_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text;
    // Thrown before the display is switched, so nothing has to be restored.
    if (!platform::read_file(datei, text)) throw platform::Error(datei + ": File not found");
    sanduhr(true);
    format_fuer_job(0, job.datum_alt);
    const AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    // The file names no datum: the user is told so, and away from WGS 84 may switch to it.
    geo::datum_select("-", "");
    lese_anfang(job, text);

    // Two layouts: the program's own (name, comment, latitude, longitude, date[, time]) and
    // the one of GPSBabel and other converters (name, comment, description, latitude,
    // longitude, altitude, date yyyymmdd, time hhmmss). A line whose position fields are no
    // latitude and longitude in either ends the reading as damage.
    Zeilen zeilen(text);
    std::string zeile;
    // A reference to the job's own record: wp_uebergeben receives only the job and finds the
    // waypoint there.
    model::wayp_io_rec& w = job.wp;
    int32_t gelesen = 0;
    while (zeilen.naechste(zeile)) {
        if (!zeile.empty() && zeile[0] == '#') continue; // a remark
        if (platform::Trim(zeile).empty()) continue;    // no waypoint
        std::vector<std::string> f;
        std::string rest = zeile;
        // n keeps the true field count for the layout choice, while the list is filled to at least
        // eight so that f[7] exists on short lines.
        const int32_t n = app::token_count(zeile, ",");
        for (int32_t k = 0; k < std::max(n, 8); ++k) f.push_back(app::get_token(rest, ","));
        // These only receive the test results; the position itself is parsed again from the field
        // texts.
        double glat = 0, glon = 0;
        const bool fremd_passt = grad_feld(f[3], 90, glat) && grad_feld(f[4], 180, glon);
        const bool eigen_passt = grad_feld(f[2], 90, glat) && grad_feld(f[3], 180, glon);
        // Both tests can pass when the description is a number: in
        // "Hut,,12,48.1,11.5,500,20050314,101530" the pairs 12/48.1 and 48.1/11.5 are both valid.
        // Eight fields then decide for the converters' layout, fewer for the program's own.
        const bool fremd = fremd_passt && (n >= 8 || !eigen_passt);
        if (!fremd && !eigen_passt) {
            beschaedigt_melden(datei, gelesen);
            break;
        }
        // The record is reused for each line; without the reset an altitude or time from the line
        // before would stay in it.
        w = model::wayp_io_rec{};
        w.name = f[0];
        w.comment = f[1];
        if (fremd) {
            if (platform::Trim(w.comment).empty()) w.comment = f[2];
            const std::string hoehe = platform::Trim(f[5]);
            if (!hoehe.empty()) {
                const double h = platform::round_half_even(platform::Val(hoehe));
                // An altitude outside the range keeps the record's default instead of wrapping in
                // the cast.
                if (h > -32768 && h < 32767) w.alt = static_cast<int16_t>(h);
            }
            w.time = fugawi_datum_lesen(platform::Trim(f[6]));
            const std::string uhr = platform::Trim(f[7]);
            // A time of day needs a date to be added to, and 0 means there was none. The digit
            // test keeps stoi from throwing; "101530" adds 36930 seconds.
            if (w.time != 0 && uhr.size() == 6 && std::all_of(uhr.begin(), uhr.end(), ::isdigit)) {
                // Summed in 64 bits, since a date near the upper limit plus a time of day could
                // overflow 32.
                const int64_t t = int64_t{w.time} + std::stoi(uhr.substr(0, 2)) * 3600 +
                                  std::stoi(uhr.substr(2, 2)) * 60 + std::stoi(uhr.substr(4, 2));
                if (t < INT32_MAX) w.time = static_cast<int32_t>(t);
            }
            if (w.time < 0) w.time = 0; // before 1989-12-31 (1970-01-01 stands for no time)
            // The longitude is passed before the latitude, the reverse of the order in the file.
            position_lesen("", f[4], f[3], 0, w.lat, w.lon);
        } else {
            // Eight characters with a dot are a date such as 14.03.05, whose time stands in the
            // next field. Joined by a blank they form the text fugawi_datum_lesen expects; Trim
            // drops the blank when there is no time.
            std::string datum = f[4];
            if (datum.size() == 8 && datum.find('.') != std::string::npos)
                datum = platform::Trim(datum + " " + f[5]);
            w.time = fugawi_datum_lesen(datum);
            position_lesen("", f[3], f[2], 0, w.lat, w.lon);
        }
        ++gelesen;
        wp_uebergeben(job, job.import_modus, false);
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    // Reached after the last line, a damaged line and a stop by the user alike.
    lese_abschluss(job, 2);
    return LeseEnde::geschlossen;
}

} // namespace formats
