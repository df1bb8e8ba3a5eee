#include "formats/fugawi.h"

#include <cmath>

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
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    const platform::Date v = platform::DateSerial(y, m, d);
    if (platform::Month(v) != m || platform::Day(v) != d) return false;
    out = v;
    return true;
}

} // namespace

std::string fugawi_datum_text(int32_t t, double form) {
    const platform::Date d = app::zeit_basis + std::floor(t / 86400.0);
    return form > 2 ? platform::FormatDate(d, "yyyymmdd") : platform::short_date_text(d);
}

int32_t fugawi_datum_lesen(const std::string& feld) {
    platform::Date d = 0;
    bool ok = false;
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
        if (ok && feld.size() > 9) {
            platform::Date mit_zeit = 0;
            ok = platform::date_recognize(platform::short_date_text(d) + " " + feld.substr(9), mit_zeit);
            d = mit_zeit;
        }
    } else {
        ok = platform::date_recognize(feld, d);
    }
    if (!ok) return 0;
    const double s = platform::round_half_even((d - app::zeit_basis) * 86400.0);
    if (!(s > -2147483648.0 && s < 2147483647.0)) return 0;
    return static_cast<int32_t>(s);
}

void fugawi_schreiben(SchreibJob& job) {
    app::AppState& a = app::state();
    format_fuer_job(0, job.datum_alt);
    const AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    datum_schreiben("");
    std::string vorgabe = platform::Trim(app::ini_read(a.profil, "Fugawi"));
    if (vorgabe.empty()) vorgabe = "2";
    const std::string antwort =
        app::finbox(app::res_txt(2510, "Fugawi"), "Fugawi Export", vorgabe, "", "", "", false);
    if (!antwort.empty()) app::ini_write(a.profil, "Fugawi", antwort);
    const double form = platform::round_half_even(platform::Val(antwort));
    schreiben_anzeigen("Fugawi+ TXT file");

    std::string out;
    const bool abbruch = wegpunkte_schreiben(job, false, [&](const model::wayp_rec& w, int32_t) {
        std::string zone, x, y;
        pos_texte(w.lat, w.lon, zone, x, y);
        if (x.size() >= 2 && y.size() >= 3) {
            std::string lon = (x[0] == 'W' ? "-" : "") + x.substr(1);
            std::string lat = (y[0] == 'S' ? "-" : "") + y.substr(2);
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
    if (!platform::read_file(datei, text)) throw platform::Error(datei + ": File not found");
    sanduhr(true);
    format_fuer_job(0, job.datum_alt);
    const AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    // The file names no datum: the user is told so, and away from WGS 84 may switch to it.
    geo::datum_select("-", "");
    lese_anfang(job, text);

    Zeilen zeilen(text);
    std::string zeile;
    model::wayp_io_rec& w = job.wp;
    while (zeilen.naechste(zeile)) {
        if (!zeile.empty() && zeile[0] == '#') continue; // a remark
        const std::string name = app::get_token(zeile, ",");
        const std::string komm = app::get_token(zeile, ",");
        const std::string lat = app::get_token(zeile, ",");
        const std::string lon = app::get_token(zeile, ",");
        std::string datum = app::get_token(zeile, ",");
        if (datum.size() == 8 && datum.find('.') != std::string::npos)
            datum = platform::Trim(datum + " " + app::get_token(zeile, ","));
        w = model::wayp_io_rec{};
        w.name = name;
        w.comment = komm;
        w.time = fugawi_datum_lesen(datum);
        position_lesen("", lon, lat, 0, w.lat, w.lon);
        wp_uebergeben(job, job.import_modus, false);
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    lese_abschluss(job, 2);
    return LeseEnde::geschlossen;
}

} // namespace formats
