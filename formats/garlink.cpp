/*
 * Reads and writes waypoint lists with one header line and one line per waypoint. The reader
 * checks the header before it changes any setting, selects position format and datum, and then
 * takes each line apart from the left, since every call of wort shortens the line for the next
 * step. The writer lays the fields out so that the reader finds the date and the comment at fixed
 * columns behind the longitude.
 */
#include "formats/garlink.h"

#include "app/helpers.h"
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
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// The date of the field "yy.mm.dd" at 00:00:01, as a time value; out-of-range months and days
// carry over as in a calendar.
int32_t datum_zeit(const std::string& rest) {
    // Two-digit years below 30 belong to 2000 and the others to 1900: 29 gives 2029, 30 gives
    // 1930.
    int jahr = static_cast<int>(platform::Val(platform::Mid(rest, 1, 2)));
    const int monat = static_cast<int>(platform::Val(platform::Mid(rest, 4, 2)));
    const int tag = static_cast<int>(platform::Val(platform::Mid(rest, 7, 2)));
    if (jahr >= 0 && jahr < 30) jahr += 2000;
    else if (jahr >= 30 && jahr < 100) jahr += 1900;
    const double s = (platform::DateSerial(jahr, monat, tag) - app::zeit_basis) * 86400.0 + 1;
    // Written as a negated range test so that a value that is not a number fails it too. A date
    // outside 32 bits gives time 0 instead of an undefined conversion.
    if (!(s > -2147483648.0 && s < 2147483647.0)) return 0;
    return static_cast<int32_t>(s);
}

} // namespace

LeseEnde garlink_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text;
    if (!platform::read_file(datei, text)) throw platform::Error(datei + ": File not found");
    Zeilen zeilen(text);
    std::string kopf;
    zeilen.naechste(kopf);
    // An empty file ends here as well, because kopf then stays empty.
    if (kopf.find("Lat/Lon") == std::string::npos) {
        platform::MsgBox(datei + "\r\n" + app::res_txt(2470), platform::vbCritical);
        return LeseEnde::frueh;
    }
    format_fuer_job(1, job.datum_alt);
    const AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    // The datum is the text after "Lat/Lon,,"; the words before it would match any datum
    // whose name begins like "Description".
    const size_t d = kopf.find(",,", kopf.find("Lat/Lon"));
    geo::datum_select(d == std::string::npos ? kopf : kopf.substr(d + 2), "WGS-84");
    sanduhr(true);
    lese_anfang(job, text);

    std::string zeile;
    model::wayp_io_rec& w = job.wp;
    while (zeilen.naechste(zeile)) {
        w = model::wayp_io_rec{};
        w.name = wort(zeile);
        const std::string lat = wort(zeile);
        const std::string lon = wort(zeile);
        position_lesen("", lon, lat, -1, w.lat, w.lon);
        w.time = datum_zeit(zeile);
        // "yy.mm.dd hh:nn " is 15 characters long, so the comment starts at the 16th. The time of
        // day in between is not read.
        w.comment = platform::Mid(zeile, 16);
        wp_uebergeben(job, job.import_modus, false);
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    lese_abschluss(job, 2);
    app::op2_anz(app::res_txt(2560, zahl(job.wp_anz)));
    return LeseEnde::geschlossen;
}

void garlink_schreiben(SchreibJob& job) {
    sanduhr(true);
    format_fuer_job(1, job.datum_alt);
    const AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    std::string out = "Description:Lat/Lon,," + datum_schreiben("WGS-84") + "\r\n";
    app::op_anz(dateiart("Garlink"));
    platform::DoEvents();
    const bool abbruch = wegpunkte_schreiben(job, false, [&](const model::wayp_rec& w, int32_t) {
        std::string zone, x, y;
        pos_texte(w.lat, w.lon, zone, x, y);
        // "N 48°12.3456" becomes "048°12.3456N ". The blank behind the hemisphere letter comes
        // from Left(y, 2) and separates latitude from longitude.
        const std::string lat = "0" + platform::Mid(y, 3) + platform::Left(y, 2);
        const std::string lon = platform::Mid(x, 2) + platform::Left(x, 1) + " ";
        // The width of this field fixes where garlink_lesen looks for the comment; change both
        // together.
        const std::string zeit =
            platform::FormatDate(app::zeit_basis + w.time / 86400.0, "yy.mm.dd hh:nn ");
        std::string komm = w.comment;
        if (platform::Left(komm, 1) == "@") komm[0] = '-';
        out += w.name + " " + lat + lon + zeit + komm + "\r\n";
    });
    export_abschliessen(job, out, abbruch);
}

} // namespace formats
