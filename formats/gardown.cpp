/*
 * Reads and writes waypoints and routes as text lines whose first three characters give the kind
 * of line. The reader goes through the file once: a D line sets position format and datum for the
 * lines after it, a W line is taken apart and handed on through job.wp, and the lines from R to E
 * collect waypoint names in job.rt until the route is appended. The writer builds the whole file
 * in one string, waypoints first and then the route blocks that name them, and gives it to
 * export_abschliessen.
 */
#include "formats/gardown.h"

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "formats/fields.h"
#include "formats/route_append.h"
#include "formats/zeilen_felder.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// Writes text into s from position pos (from 1), never beyond the end of s.
void einsetzen(std::string& s, size_t pos, const std::string& text) {
    for (size_t k = 0; k < text.size() && pos - 1 + k < s.size(); ++k) s[pos - 1 + k] = text[k];
}

// The waypoint of a "W  " line (the text after its kind).
void wegpunkt_lesen(std::string rest, model::wayp_io_rec& w) {
    // The record is reset first, so nothing of the waypoint before stays in it. The words "N48
    // 12.3450 E011 30.1230" give the latitude "N48°12.3450" and the longitude "E011°30.1230".
    w = model::wayp_io_rec{};
    w.name = wort(rest);
    // One token after the other: the order of the operands of "+" is not fixed.
    std::string lat = wort(rest);
    lat += "\xB0" + wort(rest);
    std::string lon = wort(rest);
    lon += "\xB0" + wort(rest);
    // Drops the four blanks that gardown_schreiben puts between the longitude and the month.
    rest = platform::Mid(rest, 5);
    std::string datum = "dd-MMM-yy hh:mm:ss";
    const std::string monat = platform::UCase(wort(rest));
    const std::string tag = wort(rest);
    const std::string zeit = wort(rest);
    const std::string jahr = wort(rest);
    // The file has month, day, time and year; each goes to its fixed place in the template, so
    // "Jan 05 12:34:56 2020" becomes "05-JAN-20 12:34:56".
    einsetzen(datum, 4, monat);
    einsetzen(datum, 1, tag);
    einsetzen(datum, 11, zeit);
    einsetzen(datum, 8, platform::Mid(jahr, 3));
    w.time = app::datum_text_sek(datum);
    w.comment = platform::Trim(rest);
    position_lesen("", lon, lat, -1, w.lat, w.lon);
}

} // namespace

LeseEnde gardown_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text;
    if (!platform::read_file(datei, text)) throw platform::Error(datei + ": File not found");
    sanduhr(true);
    const AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    lese_beginn(job);
    job.total = static_cast<double>(text.size());
    app::op_anz("");

    model::route_rec& rt = job.rt;
    rt = model::route_rec{};
    rt.name = name16("");
    // A route is open while its name is not blank. The E line blanks the name, so points after it
    // join no route.
    const auto offen = [&rt] { return !platform::Trim(rt.name).empty(); };
    Zeilen zeilen(text);
    std::string zeile;
    while (zeilen.naechste(zeile)) {
        const std::string art = zeile.substr(0, 3);
        std::string rest = zeile.size() > 3 ? zeile.substr(3) : std::string();
        if (art == "D  ") {
            format_fuer_job(1, job.datum_alt);
            geo::datum_select(rest, "100");
        } else if (art == "R  ") {
            // Takes off the route number, so that only the name is left in rest.
            wort(rest);
            rt.color = 0;
            rt.name = name16(rest);
        } else if (art == "E  ") {
            route_anhaengen(rt, false);
            rt.name = name16("");
        } else if (art == "W  ") {
            wegpunkt_lesen(rest, job.wp);
            wp_uebergeben(job, job.import_modus, false);
            // A W line inside an open route is a waypoint and also a point of that route. The key
            // is the name job.wp holds after the hand-over.
            if (offen()) rt.keys += platform::Trim(job.wp.name) + "$";
        } else if (art == "WR ") {
            const std::string name = wort(rest);
            if (offen()) rt.keys += platform::Trim(name) + "$";
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    lese_abschluss(job, 2);
    return LeseEnde::geschlossen;
}

void gardown_schreiben(SchreibJob& job) {
    const model::ModelState& m = model::state();
    sanduhr(true);
    format_fuer_job(1, job.datum_alt);
    const AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    std::string out = "D  " + datum_schreiben("100   WGS 84") + "\r\n";
    app::op_anz(dateiart("Gardown"));
    platform::DoEvents();
    static const std::string monate = "JanFebMarAprMayJunJulAugSepOctNovDec";
    bool abbruch = false;
    for (int32_t row = 0; row <= m.wayp_max; ++row) {
        const int32_t i = zeile_gewaehlt(job, row, true);
        if (i >= 0) {
            const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
            ++job.wp_anz;
            std::string zone, x, y;
            pos_texte(w.lat, w.lon, zone, x, y);
            // For y = "N 48°12.3456" this gives "N48 12.3450 ": the second character and the
            // degree sign are left out, six characters of the minutes are kept and a 0 fills the
            // field.
            const std::string lat =
                platform::Mid(y, 1, 1) + platform::Mid(y, 3, 2) + " " + platform::Mid(y, 6, 6) + "0 ";
            const std::string lon = platform::Mid(x, 1, 4) + " " + platform::Mid(x, 6, 6) + "0 ";
            const platform::Date d = app::zeit_basis + w.time / 86400.0;
            // Month 3 starts at 3 * 3 - 3 = 6 in the table, which is "Mar". The four blanks in
            // front are the ones wegpunkt_lesen skips.
            const std::string zeit = "    " + monate.substr(static_cast<size_t>(3 * platform::Month(d) - 3), 3) +
                                     platform::FormatDate(d, " dd hh:nn:ss yyyy ");
            std::string komm = platform::Trim(platform::Left(w.comment, 16));
            if (platform::Left(komm, 1) == "@") komm[0] = '-';
            out += "W  " + w.name + " " + lat + lon + zeit + komm + "\r\n";
        }
        if (schreib_fortschritt(job, row)) {
            abbruch = true;
            break;
        }
    }
    if (buchst_hat(job.buchst, "R")) {
        for (int32_t r = 0; r <= m.route_max; ++r) {
            if (!route_gewaehlt(job, r)) continue;
            const model::route_rec& rt = m.route[static_cast<size_t>(r)];
            ++job.rt_anz;
            // The number is the route's index plus one, so it has gaps when routes in between are
            // not selected.
            const std::string nummer = platform::Format(r + 1, "00") + " ";
            out += "R  " + nummer + name16(rt.name) + "\r\n";
            DollarLeser keys(rt.keys);
            while (!keys.leer()) out += "WR " + keys.naechster() + "\r\n";
            out += "E  " + nummer + "\r\n";
        }
    }
    export_abschliessen(job, out, abbruch);
}

} // namespace formats
