/*
 * Converts waypoints, routes and track points to and from comma-separated lines whose first field
 * tells their kind: WP, RP, RN or TP. The four public functions set the global position format and
 * datum for the length of the call and keep the former ones in an AnzeigeZurueck object. The datum
 * line must come first, because the coordinates after it are read on that datum. Routes have no
 * end mark of their own, so the waypoint reader collects keys in job.rt and hands the route over
 * when a later line or the end of the file closes it.
 */
#include "formats/waypoint_plus.h"

#include <cmath>
#include <unordered_map>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/route_append.h"
#include "formats/track_text.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr const char* crlf = "\r\n";

// A text field of the line: a comma in it would split the field, so it becomes "-".
std::string feld(std::string s) {
    // Line ends are replaced too, since the reader takes each line as a record of its own: "Hut,
    // north" becomes "Hut- north".
    for (char& c : s)
        if (c == ',' || c == '\r' || c == '\n') c = '-';
    return s;
}

// The fields of a waypoint or route point line after "WP," or "RP,".
std::string punkt(const model::wayp_rec& w) {
    std::string lat, lon;
    grad5_texte(w, lat, lon);
    // Seconds become days, the unit of platform::Date: 129600 / 86400 = 1.5, which is noon of the
    // day after zeit_basis.
    const platform::Date d = app::zeit_basis + w.time / 86400.0;
    // The field order is the one wpplus_lesen cuts off again. It trims the comment, so the blank
    // at the end does no harm.
    return "D," + feld(w.name) + "," + lat + "," + lon + "," + platform::FormatDate(d, "mm/dd/yyyy") + "," +
           platform::FormatDate(d, "hh:nn:ss") + "," + feld(w.comment) + " ";
}

} // namespace

void wpplus_schreiben(SchreibJob& job) {
    const model::ModelState& m = model::state();
    form1_posform_setzen(0);
    // Set after the format switch, so that the datum from before the job applies whatever the
    // switch did to it.
    geo::state().datum = job.datum_alt;
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    const std::string datum = datum_schreiben("WGS84");
    std::string out = "Datum," + datum + "," + datum + ",0,0,0,0,0" + crlf;
    schreiben_anzeigen("Waypoint+ TXT");

    // Counts WP lines only; the RP lines below repeat waypoints and are left out of the total.
    int32_t zeilen = 0;
    bool abbruch = false;
    for (int32_t row = 0; row <= m.wayp_max; ++row) {
        // A negative index means that this row is not to be written; the progress call below still
        // sees the row.
        const int32_t i = zeile_gewaehlt(job, row, false);
        if (i >= 0) {
            out += "WP," + punkt(m.wayp[static_cast<size_t>(i)]) + crlf;
            job.wp_anz = ++zeilen;
        }
        if (schreib_fortschritt(job, row)) {
            abbruch = true;
            break;
        }
    }
    // The routes are written also after an abort of the waypoint lines.
    if (buchst_hat(job.buchst, "R")) {
        // Maps a route key to an index into m.wayp. Built once before the loop, so that the points
        // of all routes share it.
        const auto erster = erste_wegpunkte();
        for (int32_t r = 0; r <= m.route_max && static_cast<size_t>(r) < m.route.size(); ++r) {
            if (!route_gewaehlt(job, r)) continue;
            const model::route_rec& rt = m.route[static_cast<size_t>(r)];
            ++job.rt_anz;
            // The name stands last and does not go through feld: the reader takes the whole rest
            // of the line, so a comma in a route name survives.
            out += "RN," + std::to_string(r) + " ," + rt.name + crlf;
            DollarLeser keys(rt.keys);
            while (!keys.leer()) {
                const auto it = erster.find(keys.naechster());
                // A key without a waypoint in the list has no position to write; the point is
                // dropped and the route goes on with the next key.
                if (it == erster.end()) continue;
                out += "RP," + punkt(m.wayp[static_cast<size_t>(it->second)]) + crlf;
            }
        }
    }
    // Sets the count also when no row was chosen, a case in which the loop never assigns it.
    job.wp_anz = zeilen;
    // The file is written after an abort as well, with the lines made so far; fremd_abschluss
    // learns of the abort from its argument.
    datei_schreiben(app::state().job_datei, out);
    fremd_abschluss(job, abbruch);
}

LeseEnde wpplus_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text = datei_text(datei);
    Zeilen zeilen(text);
    std::string zeile;
    zeilen.naechste(zeile);
    // get_token also cuts "Datum" off the line, so the next call below gets the datum name. A file
    // refused here has not touched the display settings yet.
    if (app::get_token(zeile, ",") != "Datum") {
        platform::MsgBox(app::res_txt(2430) + crlf + datei, platform::vbCritical);
        return LeseEnde::frueh;
    }
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    form1_posform_setzen(0);
    geo::state().datum = job.datum_alt;
    geo::datum_select(app::get_token(zeile, ","), "WGS84");

    lese_anfang(job, text);
    model::route_rec& r = job.rt;
    // A name of blanks means that no route is open; the WP branch below tests for this.
    r.name = std::string(16, ' ');
    r.keys.clear();
    // Taken once, so that all points without a usable date get the same time.
    const int32_t heute = heute_zeit();

    model::wayp_io_rec& w = job.wp;
    while (zeilen.naechste(zeile)) {
        const std::string art = app::get_token(zeile, ",");
        if (art == "WP" || art == "RP") {
            // The position must be marked "D"; with any other letter the reading stops, as the
            // next fields could not be taken as decimal degrees.
            if (app::get_token(zeile, ",") != "D") {
                platform::MsgBox(app::res_txt(2450) + crlf + datei, platform::vbCritical);
                // The import batch of the lines read before still ends.
                model::wayp_import(w, 2);
                state().waypl_sperre = false;
                model::wp_count_show();
                return LeseEnde::frueh;
            }
            // w refers to job.wp, which wp_uebergeben works on. The reset keeps values of the line
            // before from staying in fields this format does not fill.
            w = model::wayp_io_rec{};
            w.name = app::get_token(zeile, ",");
            const std::string lat = app::get_token(zeile, ",");
            const std::string lon = app::get_token(zeile, ",");
            geo::pos_rec pos;
            // The file has latitude first, koord_parse takes longitude first; swapping the two
            // would mirror the positions.
            geo::koord_parse("", lon, lat, pos, 0, -1);
            w.lat = pos.lat;
            w.lon = pos.lon;
            // Date and time of day, in UTC.
            const std::string datum = app::get_token(zeile, ",");
            std::string uhr = platform::Trim(app::get_token(zeile, ","));
            // A date without a time of day counts from midnight, so the date is not lost.
            if (uhr.empty()) uhr = "00:00:00";
            const int32_t t = app::datum_mdy_sek(datum + " " + uhr);
            // The result 0 stands for no time, so such a point gets today's.
            w.time = t == 0 ? heute : t;
            w.comment = platform::Trim(app::get_token(zeile, ","));
            w.alt = model::alt_none;
            wp_uebergeben(job, job.import_modus, false);
            if (art == "RP") {
                // The point names its waypoint by key, so that a waypoint with a key tag is found.
                r.keys += model::wayp_key(platform::Trim(w.name), w.comment) + "$";
            } else if (!platform::Trim(r.name).empty()) {
                // A WP line after a named route closes it. The name is blanked so that the next WP
                // line does not hand it over again.
                route_abgeben(r);
                r.name = std::string(16, ' ');
            }
        } else if (art == "RN") {
            // Hands over what was collected before this line; at the first RN line that is still
            // the blank route.
            route_abgeben(r);
            // Drops the route number. From "3 ,Alps" the rest of the line is "Alps".
            app::get_token(zeile, ",");
            std::string name = zeile;
            // An empty name would look like no open route, so it gets a visible one.
            if (platform::Trim(name).empty()) name = "_";
            // Route names have a fixed width of 16: shorter ones are filled with blanks, longer
            // ones cut.
            name.resize(16, ' ');
            r.name = name.substr(0, 16);
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    lese_abschluss(job, 2);
    // No line follows the last route to close it, so it is handed over here, after the waypoints
    // are finished.
    route_abgeben(r);
    return LeseEnde::geschlossen;
}

// --- Track files ---

void wpplus_track_schreiben(TrackSchreibJob& job) {
    const draw::DrawState& d = draw::state();
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    form1_posform_setzen(0);
    geo::state().datum = job.datum_alt;
    const std::string datum = datum_schreiben("WGS84");
    std::string out = "Datum," + datum + "," + datum + ",0,0,0,0,0" + crlf;
    app::op_anz(dateiart("Waypoint+ TXT"));
    platform::DoEvents();

    // Both ends are included: erster 5 and letzter 7 give three lines.
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        std::string lat, lon;
        grad5_texte(p.lat, p.lon, lat, lon);
        const platform::Date t = app::zeit_basis + p.time / 86400.0;
        // The last field carries seg_start alone. A track start is not marked, so several tracks
        // written together come back as one.
        out += "TP,D," + lat + "," + lon + "," + platform::FormatDate(t, "mm/dd/yyyy") + "," +
               platform::FormatDate(t, "hh:nn:ss") + "," + (p.seg_start == -1 ? " 1 " : " 0 ") + crlf;
        if (track_schreib_fortschritt(job, i)) break;
    }
    // Has to happen before track_schreib_schluss, which gets the text through the job.
    job.daten = std::move(out);
    track_schreib_schluss(job);
}

TrackLeseEnde wpplus_track_lesen(TrackLeseJob& job) {
    const std::string text = datei_text(app::state().job_datei);
    Zeilen zeilen(text);
    std::string zeile;
    zeilen.naechste(zeile);
    if (app::get_token(zeile, ",") != "Datum") {
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    // A bare decimal number reads as degrees in the degrees-and-minutes format.
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    form1_posform_setzen(1);
    geo::state().datum = job.datum_alt;
    // Takes the first of the two datum names in the line; the second is not read.
    geo::datum_select(app::get_token(zeile, ","), "WGS84");
    track_lese_anfang(job, text);

    // Read once after track_lese_anfang, so that all points of the file get the same track number.
    const int16_t track = draw::state().track_max;
    bool erster = true;
    while (zeilen.naechste(zeile)) {
        // Lines of another kind are skipped but still reach the progress call.
        if (app::get_token(zeile, ",") == "TP") {
            if (app::get_token(zeile, ",") != "D") {
                track_datei_meldung(2450, platform::vbCritical);
                // The points before the line stay, without the array's spare elements.
                draw::DrawState& d = draw::state();
                // trackp_max is the last index in use, so the size is one more: with 9 as the last
                // index 10 elements remain.
                d.trackp.resize(static_cast<size_t>(d.trackp_max + 1));
                return TrackLeseEnde::B;
            }
            const std::string lat = app::get_token(zeile, ",");
            const std::string lon = app::get_token(zeile, ",");
            const std::string tag = app::get_token(zeile, ",");
            const std::string uhr = app::get_token(zeile, ",");
            geo::pos_rec pos;
            geo::koord_parse("", lon, lat, pos, -1, -1);
            // The format has no altitude field, hence alt_none. The time is taken as converted,
            // without the replacement by today's that waypoints get.
            draw::trackp_rec& p =
                punkt_neu(job, pos.lat, pos.lon, app::datum_mdy_sek(tag + " " + uhr), draw::alt_none, track);
            // Any "1" after the time starts a segment.
            p.seg_start = erster || zeile.find('1') != std::string::npos ? -1 : 0;
            // zeile holds only what follows the time by now, so a 1 in the date or position cannot
            // start a segment. The first point starts both segment and track, even if its field
            // says 0.
            p.trk_start = erster ? 1 : 0;
            erster = false;
        }
        // True ends the reading early; the points taken so far still go through
        // track_lese_schluss.
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

} // namespace formats
