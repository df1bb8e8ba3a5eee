/*
 * Turns waypoints and routes into KML text and turns the point placemarks of KML text back into
 * waypoints. Both directions take the path from the application state and work on the whole
 * document in memory. The writer collects everything in one string, for an append on top of the
 * old text cut before its end tag, and writes the file once at the end. The reader walks the
 * normalised text from placemark to placemark, fills the job's single waypoint record and hands it
 * on before the next one overwrites it. Placemarks with lines only set a flag, which is reported
 * after the reading has been closed.
 */
#include "formats/kml_wp.h"

#include <cmath>
#include <unordered_map>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "app/xml.h"
#include "formats/fields.h"
#include "formats/gpx.h"
#include "formats/route_append.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr const char* crlf = "\r\n";

// einzug must not be negative: the cast would turn it into a huge count of blanks.
void zeile(std::string& out, int einzug, const std::string& text) {
    out.append(static_cast<size_t>(einzug), ' ');
    out += text;
    out += crlf;
}

// "lon,lat" and ",alt" when the altitude is known.
std::string tupel(const model::wayp_rec& w) {
    // KML puts longitude before latitude. Without an altitude the tuple ends after two numbers,
    // which the reader takes as no altitude.
    std::string t = grad_text(w.lon) + "," + grad_text(w.lat);
    if (w.alt != model::alt_none) t += "," + std::to_string(w.alt);
    return t;
}

// The start of the line from which an appended document is rewritten: the first line that,
// without blanks at its ends, is "</Document>"; npos when there is none.
size_t dokument_ende(const std::string& s) {
    size_t p = 0;
    while (p < s.size()) {
        size_t e = s.find_first_of("\r\n", p);
        if (e == std::string::npos) e = s.size();
        // p is the start of the line, before its blanks, so cutting there removes the indentation
        // too. In "  <x/>\r\n</Document>" the second line starts at 8, and 8 is returned.
        if (platform::Trim(std::string_view(s).substr(p, e - p)) == "</Document>") return p;
        if (e < s.size() && s[e] == '\r' && e + 1 < s.size() && s[e + 1] == '\n') ++e;
        p = e + 1;
    }
    return std::string::npos;
}

// The leading number of a coordinate token; blanks before it do not matter.
double zahl(const std::string& s) {
    const double v = platform::Val(s);
    // An infinite or NaN value becomes 0, so the conversions that follow get a finite number.
    return std::isfinite(v) ? v : 0;
}

} // namespace

void kml_wp_schreiben(SchreibJob& job) {
    const std::string datei = app::state().job_datei;
    const model::ModelState& m = model::state();
    std::string out;
    if (buchst_hat(job.buchst, "A")) {
        // The new folders go in before the end of the old document; a file without it stays
        // as it was.
        out = datei_text(datei);
        const size_t at = dokument_ende(out);
        if (at == std::string::npos) throw platform::EndOfFile();
        // This also drops the old "</kml>"; both end tags are written again after the new folders.
        out.resize(at);
    } else {
        out = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + crlf +
              "<kml xmlns=\"http://earth.google.com/kml/2.0\">" + crlf +
              "<Document xmlns:xlink=\"http://www.w3.org/1999/xlink\">" + crlf + "  <name>Pelmoro</name>" + crlf;
    }
    zeile(out, 2, "<Folder>");
    zeile(out, 4, "<name>Waypoints</name>");
    schreiben_anzeigen("kml");

    // A true result means the writing was broken off: the routes are then left out, but the open
    // folders are still closed.
    const bool abbruch = wegpunkte_schreiben(job, true, [&](const model::wayp_rec& w, int32_t) {
        zeile(out, 4, "<Placemark>");
        zeile(out, 6, "<name>" + UTF8_encode(w.name) + "</name>");
        zeile(out, 6, "<description>" + UTF8_encode(w.comment) + "</description>");
        zeile(out, 6, "<styleUrl>#waypoint</styleUrl>");
        zeile(out, 6, "<Point>");
        zeile(out, 8, "<coordinates>" + tupel(w) + "</coordinates>");
        zeile(out, 6, "</Point>");
        zeile(out, 4, "</Placemark>");
    });
    zeile(out, 2, "</Folder>");
    zeile(out, 2, "<Folder>");
    zeile(out, 4, "<name>Routes</name>");

    if (buchst_hat(job.buchst, "R") && !abbruch) {
        // Maps a waypoint name to its index in the waypoint array; built once for all the routes.
        const auto erster = erste_wegpunkte();
        for (int32_t r = 0; r <= m.route_max && static_cast<size_t>(r) < m.route.size(); ++r) {
            if (!route_gewaehlt(job, r)) continue;
            const model::route_rec& rt = m.route[static_cast<size_t>(r)];
            ++job.rt_anz;
            const std::string name = "<name>" + UTF8_encode(platform::Trim(rt.name)) + "</name>";
            zeile(out, 4, "<Folder>");
            zeile(out, 6, name);
            zeile(out, 6, "<Placemark>");
            zeile(out, 8, name);
            zeile(out, 8, "<styleUrl>#lineStyle</styleUrl>");
            zeile(out, 8, "<MultiGeometry>");
            zeile(out, 10, "<LineString>");
            zeile(out, 12, "<coordinates>");
            std::string punkte;
            DollarLeser keys(rt.keys);
            while (!keys.leer()) {
                const auto it = erster.find(keys.naechster());
                // A route point whose name has no waypoint is left out, and the line joins its
                // neighbours: keys "A$B$C$" without a waypoint B give the tuples of A and C.
                if (it != erster.end()) punkte += tupel(m.wayp[static_cast<size_t>(it->second)]) + " ";
            }
            zeile(out, 0, punkte);
            zeile(out, 12, "</coordinates>");
            zeile(out, 10, "</LineString>");
            zeile(out, 8, "</MultiGeometry>");
            zeile(out, 6, "</Placemark>");
            zeile(out, 4, "</Folder>");
        }
    }
    zeile(out, 2, "</Folder>");
    zeile(out, 0, "</Document>");
    zeile(out, 0, "</kml>");
    datei_schreiben(datei, out);
    schreib_abschluss(job, true);
}

LeseEnde kml_wp_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string data = datei_text(datei);
    lese_beginn(job);
    if (data.find_first_not_of(" \t\r\n") == std::string::npos) {
        platform::MsgBox(datei + crlf + app::res_txt(2430), platform::vbCritical);
        return LeseEnde::frueh;
    }
    app::op_anz("");
    // Placemarks are taken in document order wherever they stand, with attributes or
    // without; they do not nest.
    const std::string x = app::xml_normalize(data);
    data.clear();
    data.shrink_to_fit();
    // The total is the length of the normalised text because pos, reported as progress, counts in
    // that text.
    job.total = static_cast<double>(x.size());
    const int32_t heute = heute_zeit();

    model::wayp_io_rec& w = job.wp;
    size_t pos = 0;
    for (;;) {
        size_t a = x.find("<Placemark", pos);
        // The tag name is 10 characters long; what follows must be ">" or a blank, so that a
        // longer name starting the same way is not taken.
        while (a != std::string::npos && a + 10 < x.size() && x[a + 10] != '>' && x[a + 10] != ' ')
            a = x.find("<Placemark", a + 10);
        if (a == std::string::npos) break;
        const size_t inhalt = x.find('>', a);
        if (inhalt == std::string::npos) break;
        const size_t ende = x.find("</Placemark>", inhalt);
        std::string pm = x.substr(inhalt + 1, ende == std::string::npos ? std::string::npos : ende - inhalt - 1);
        // The end tag has 12 characters. Without one, the rest of the text is the placemark's
        // content and the search ends after it.
        pos = ende == std::string::npos ? x.size() : ende + 12;
        std::string punkt = app::xml_get(pm, "Point", false);
        if (!punkt.empty()) {
            // w refers to the job's record, so it is cleared to keep values of the placemark
            // before out of this one.
            w = model::wayp_io_rec{};
            std::string k = app::xml_get(punkt, "coordinates", false);
            // Each call takes the text up to the comma off k, which leaves the altitude:
            // "11.5,48.1,520" gives 11.5, 48.1 and the rest "520".
            const std::string lon = app::get_token(k, ",");
            const std::string lat = app::get_token(k, ",");
            w.lon = semikreise(zahl(lon));
            w.lat = semikreise(zahl(lat));
            // An altitude that does not fit the record's 16 bits counts as none.
            const double hoehe = platform::round_half_even(zahl(k));
            // The lower bound is exclusive because -32768 itself stands for no altitude.
            w.alt = platform::Trim(k).empty() || !(hoehe > -32768 && hoehe <= 32767) ? model::alt_none
                                                                                   : static_cast<int16_t>(hoehe);
            const std::string zeit = app::xml_get(pm, "timePosition", false);
            w.time = zeit.empty() ? heute : gpx_zeit_lesen(platform::Trim(zeit));
            w.name = app::xml_text_decode(app::xml_get(pm, "name", false));
            if (w.name.empty()) w.name = "unnamed";
            w.comment = app::xml_text_decode(app::xml_get(pm, "description", false));
            wp_uebergeben(job, job.import_modus, true);
        } else if (!app::xml_get(pm, "MultiGeometry", false).empty() || !app::xml_get(pm, "LineString", false).empty()) {
            // Lines are tracks for the track reader.
            job.datei_hat_tracks = true;
        }
        // Breaking off keeps the waypoints already handed over and still runs the closing steps
        // below.
        if (lese_fortschritt(job, static_cast<double>(pos))) break;
    }
    lese_abschluss(job, 2);
    if (job.datei_hat_tracks) tracks_melden(datei);
    return LeseEnde::geschlossen;
}

} // namespace formats
