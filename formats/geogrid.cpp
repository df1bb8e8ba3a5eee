/*
 * Reads overlay files and coordinate lists, and writes overlay files. The extension decides which
 * reader runs: the overlay reader keeps the type and the last coordinates of the current symbol
 * while it goes through "key=value" lines, and the list reader takes one point per line and joins
 * them all into one route. Both hand waypoints on through job.wp and gather route keys in job.rt.
 * The writer numbers text symbols and line symbols in one sequence and closes with their total,
 * which the overlay reader compares with its own count.
 */
#include "formats/geogrid.h"

#include <climits>
#include <cmath>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/fields.h"
#include "formats/route_append.h"
#include "formats/zeilen_felder.h"
#include "geo/datum.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// One flag for the whole program run, returned by reference so that geogrid_schreiben can set it
// and geogrid_hinweis_zuruecksetzen can clear it.
bool& hinweis_gezeigt() {
    static bool b = false;
    return b;
}

// A half circle of 180 degrees is 2^31 units, so 536870912 gives "45.00000000". The decimal comma
// that some regional settings produce is turned into a point.
std::string grad(int32_t semi) {
    return app::comma_to_point(platform::Format(semi * 180.0 / 2147483648.0, "0.00000000"));
}

bool beginnt(const std::string& s, const char* w) { return s.rfind(w, 0) == 0; }

// The overlay reader's pending route is stored under "R-" and its number.
void route_ablegen(LeseJob& job, int32_t& routen) {
    // A route without points is dropped and uses up no number. Neither this function nor
    // overlay_lesen empties the keys afterwards; that rests with route_anhaengen.
    if (job.rt.keys.empty()) return;
    ++routen;
    job.rt.name = name16("R-" + std::to_string(routen));
    route_anhaengen(job.rt, false);
}

LeseEnde overlay_lesen(LeseJob& job, const std::string& datei, const std::string& text) {
    lese_anfang(job, text);
    job.rt = model::route_rec{};
    job.rt.name = name16("");
    int32_t typ = 0, symbole = 0, xkoord = 0, routen = 0;
    double erklaert = 0;
    int32_t lat = 0, lon = 0;
    const int32_t zeit = heute_zeit();
    const app::AppState& a = app::state();
    Zeilen zeilen(text);
    std::string zeile;
    model::wayp_io_rec& w = job.wp;
    bool beschaedigt = false;
    while (zeilen.naechste(zeile)) {
        const std::string wert = app::get_token_n(zeile, "=", 2);
        if (beginnt(zeile, "[Symbol")) {
            ++symbole;
            // typ still holds the type of the symbol before, because only a "Typ" line changes it.
            // A line symbol therefore ends where the next symbol begins.
            if (typ == 3) route_ablegen(job, routen);
        } else if (beginnt(zeile, "Typ")) {
            // A symbol type beyond the range of a number is damage: what came before stays.
            const double t = platform::round_half_even(platform::Val(wert));
            // The negated test also catches a value that is not a number. Converting such a value
            // or one out of range to int32_t would be undefined.
            if (!(t >= INT32_MIN && t <= INT32_MAX)) {
                beschaedigt = true;
                break;
            }
            typ = static_cast<int32_t>(t);
        } else if (beginnt(zeile, "XKoord")) {
            // Counts through the whole file and is not reset per symbol. If the first route has
            // three points and no other symbols come in between, the second one starts with
            // "R02-04".
            ++xkoord;
            lon = semikreise(platform::Val(wert));
        } else if (beginnt(zeile, "YKoord")) {
            // The Y value completes a point, so the X line has to come before it. In a line symbol
            // each pair becomes a waypoint and a route point.
            lat = semikreise(platform::Val(wert));
            if (typ == 3) {
                w = model::wayp_io_rec{};
                // routen + 1 is the number route_ablegen will give this route when it is stored.
                // "R01-001" has seven characters, so three digits are used only when names may be
                // longer than six; otherwise it is "R01-01".
                w.name = "R" + platform::Format(routen + 1, "00") + "-" +
                         platform::Format(xkoord, a.gps_name_len > 6 ? "000" : "00");
                std::string komm;
                model::name_eindeutig(w.name, komm, -1, "");
                w.lat = lat;
                w.lon = lon;
                w.time = zeit;
                wp_uebergeben(job, job.import_modus, false);
                // Added after name_eindeutig and the hand-over, so the key is the final name and
                // not the one first built.
                job.rt.keys += platform::Trim(w.name) + "$";
            }
        } else if (beginnt(zeile, "Text")) {
            // In a text symbol the coordinates stand before the text, so lat and lon already
            // belong to this symbol here.
            if (typ == 2) {
                w = model::wayp_io_rec{};
                w.name = app::gps_name(wert, 0);
                w.comment = app::gps_name(wert, 1);
                model::name_eindeutig(w.name, w.comment, -1, "");
                w.lat = lat;
                w.lon = lon;
                w.time = zeit;
                wp_uebergeben(job, job.import_modus, false);
            }
        } else if (beginnt(zeile, "Symbols")) {
            erklaert = platform::Val(wert);
            // The closing section ends the last line symbol, which no further "[Symbol" line
            // follows.
            route_ablegen(job, routen);
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    if (beschaedigt)
        beschaedigt_melden(datei, 0);
    else if (symbole != erklaert)
        platform::MsgBox(datei + "\r\n" + app::res_txt(2431), platform::vbCritical);
    lese_abschluss(job, 2);
    // Route points after the last line symbol that no section closed.
    route_ablegen(job, routen);
    return LeseEnde::geschlossen;
}

LeseEnde liste_lesen(LeseJob& job, const std::string& datei, const std::string& text) {
    Zeilen zeilen(text);
    std::string zeile;
    // For the lines that must be there, the heading and the datum; the end of the file is an error
    // for them, while it simply ends the loop over the points.
    const auto naechste = [&](std::string& z) {
        if (!zeilen.naechste(z)) throw platform::Error("Input past end of file");
    };
    do {
        naechste(zeile);
    } while (zeile.empty());
    static const char* koepfe[3] = {"Geographische Koordinaten (dezimal)", "Geographische Koordinaten (Grad/Min)",
                                    "Geographische Koordinaten (Grad/Min/Sek)"};
    int16_t format = -1;
    // The index of the heading found is also the position format passed to form1_posform_setzen,
    // so the order of koepfe matters. The closing bracket keeps "(Grad/Min)" from matching the
    // heading with seconds.
    for (int16_t k = 0; k < 3 && format < 0; ++k)
        if (zeile.find(koepfe[k]) != std::string::npos) format = k;
    job.rt = model::route_rec{};
    job.rt.name = name16("COO");
    const AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    if (format < 0) {
        platform::MsgBox(datei + "\r\n" + app::res_txt(2470), platform::vbCritical);
    } else {
        form1_posform_setzen(format);
        // The line right after the heading names the datum; it must be selected before the first
        // position is read.
        naechste(zeile);
        geo::datum_select(zeile, "WGS84");
        lese_anfang(job, text);
        bool mit_hoehe = false;
        int32_t punkte = 0;
        const int32_t zeit = heute_zeit();
        model::wayp_io_rec& w = job.wp;
        while (zeilen.naechste(zeile)) {
            // Each get_token takes its field off the front of zeile: longitude up to the comma,
            // latitude up to the tab, then the altitude if there is one. What is left is the name.
            std::string lon = app::get_token(zeile, ",");
            if (lon.rfind("# H\xF6he=m", 0) == 0) {
                // From this line on the points have an altitude column; without it that field
                // would be taken as part of the name.
                mit_hoehe = true;
                continue;
            }
            if (platform::Trim(lon).empty()) continue;
            ++punkte;
            lon = platform::Replace(lon, "West", "W");
            const std::string lat = app::get_token(zeile, "\t");
            w = model::wayp_io_rec{};
            if (mit_hoehe)
                w.alt = platform::CInt(platform::round_half_even(platform::Val(app::get_token(zeile, "\t"))));
            position_lesen("", lon, lat, -1, w.lat, w.lon);
            w.name = platform::UCase(platform::Trim(zeile));
            // Blank lines are not counted, so the third point of the list becomes "P3" if it has
            // no name.
            if (w.name.empty()) w.name = "P" + std::to_string(punkte);
            w.time = zeit;
            wp_uebergeben(job, job.import_modus, false);
            job.rt.keys += platform::Trim(w.name) + "$";
            if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
        }
    }
    // After an abort the route holds the points read up to then.
    route_anhaengen(job.rt, false);
    lese_abschluss(job, 2);
    return LeseEnde::geschlossen;
}

} // namespace

void geogrid_hinweis_zuruecksetzen() { hinweis_gezeigt() = false; }

LeseEnde geogrid_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text;
    if (!platform::read_file(datei, text)) throw platform::Error(datei + ": File not found");
    sanduhr(true);
    // The extension is compared in lower case, so ".OVL" is an overlay too. Any other extension is
    // read as a list.
    if (platform::LCase(app::file_ext(datei)) == ".ovl") return overlay_lesen(job, datei, text);
    return liste_lesen(job, datei, text);
}

void geogrid_schreiben(SchreibJob& job) {
    const model::ModelState& m = model::state();
    schreiben_anzeigen("GeogridViewer");
    std::string out;
    int32_t nummer = 0, punkte = 0, routen = 0;
    if (buchst_hat(job.buchst, "W")) {
        for (int32_t row = 0; row <= m.wayp_max; ++row) {
            const int32_t i = zeile_gewaehlt(job, row, false);
            if (i < 0) continue;
            const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
            ++nummer;
            ++punkte;
            // The reader depends on this order: type, then X and Y, then the text that completes
            // the symbol.
            out += "[Symbol " + std::to_string(nummer) +
                   "]\r\nTyp=2\r\nGroup=1\r\nCol=1\r\nArea=1\r\nZoom=1\r\nSize=130\r\nFont=1\r\nDir=100\r\nXKoord=" +
                   grad(w.lon) + "\r\nYKoord=" + grad(w.lat) + "\r\nText=" + w.name + "\r\n\r\n";
        }
    }
    if (buchst_hat(job.buchst, "R") && app::jobs().job_abbruch == 0) {
        // Looks up the waypoint index for a route key.
        const auto erster = erste_wegpunkte();
        for (int32_t r = 0; r <= m.route_max; ++r) {
            if (!route_gewaehlt(job, r)) continue;
            const model::route_rec& rt = m.route[static_cast<size_t>(r)];
            ++routen;
            ++nummer;
            std::string koord;
            int32_t n = 0;
            DollarLeser keys(rt.keys);
            while (!keys.leer()) {
                const auto it = erster.find(keys.naechster());
                // Keys without a waypoint are left out and not counted, so the coordinate pairs
                // stay numbered from 0 without gaps and "Punkte" agrees with them.
                if (it == erster.end()) continue;
                const model::wayp_rec& w = m.wayp[static_cast<size_t>(it->second)];
                koord += "XKoord" + std::to_string(n) + "=" + grad(w.lon) + "\r\nYKoord" + std::to_string(n) + "=" +
                         grad(w.lat) + "\r\n";
                ++n;
            }
            // "Punkte" stands before the coordinates, which is why they are gathered in koord
            // first and counted on the way.
            out += "[Symbol " + std::to_string(nummer) + "]\r\nTyp=3\r\nGroup=1\r\nCol=" + platform::Str(rt.color) +
                   "\r\nZoom=1\r\nSize=102\r\nArt=1\r\nPunkte=" + platform::Str(n) + "\r\n" + koord + "\r\n";
        }
    }
    // nummer covers waypoints and routes together. "[Overlay]" does not begin with "[Symbol", so
    // overlay_lesen does not count this section.
    out += "[Overlay] \r\nSymbols=" + platform::Str(nummer) + "\r\n";
    job.wp_anz = punkte;
    job.rt_anz = routen;
    // Routes left out after an abort make no finished export.
    export_abschliessen(job, out, buchst_hat(job.buchst, "R") && app::jobs().job_abbruch != 0);
    // Shown after the first export only, until geogrid_hinweis_zuruecksetzen clears the flag.
    if (!hinweis_gezeigt()) {
        hinweis_gezeigt() = true;
        platform::MsgBox(app::res_txt(2432), platform::vbExclamation);
    }
}

} // namespace formats
