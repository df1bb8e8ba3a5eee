/*
 * Converts waypoints to and from comma-separated text whose positions are either UTM metres or
 * degrees, minutes and seconds. Both directions first switch the shared position format and datum,
 * because the conversions to and from position texts depend on them. Reading learns the zone from
 * the comment lines and passes each point on through job.wp. Writing collects the whole text in
 * memory and hands it over once, at the end.
 */
#include "formats/corpscon.h"

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/fields.h"
#include "formats/zeilen_felder.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr int16_t format_utm = 3;
constexpr int16_t format_gms = 2;

void wgs84_mit_format(int16_t format) {
    form1_posform_setzen(format);
    geo::state().datum = geo::state().datum_wgs84;
}

// A degree text of the position texts as the file writes it: the hemisphere letter and the
// unit signs gone, degrees, minutes and seconds separated by blanks.
std::string grad_feld(const std::string& t) {
    // Mid counts from 1, so the 2 drops the hemisphere letter; the inner Trim then drops the blank
    // after it. N 47°30'15" becomes 47 30 15.
    std::string s = platform::Trim(platform::Mid(t, 2));
    s = platform::Replace(s, "\xB0", " ");
    s = platform::Replace(s, "'", " ");
    s = platform::Replace(s, "\"", "");
    return platform::Trim(s);
}

// Degrees, minutes and seconds separated by blanks, as a degree text with unit signs.
std::string grad_text(std::string feld) {
    // feld is a copy used up word by word, so the three calls must keep this order: 47 30 15
    // becomes 47°30'15".
    const std::string d = wort(feld);
    const std::string m = wort(feld);
    const std::string s = wort(feld);
    return d + "\xB0" + m + "'" + s + "\"";
}

} // namespace

LeseEnde corpscon_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text;
    if (!platform::read_file(datei, text)) throw platform::Error(datei + ": File not found");
    sanduhr(true);
    lese_anfang(job, text);
    std::string zone;
    bool erster = true;
    Zeilen zeilen(text);
    std::string zeile;
    model::wayp_io_rec& w = job.wp;
    while (zeilen.naechste(zeile)) {
        if (!zeile.empty() && zeile[0] == ';') {
            const size_t u = zeile.find("UTM Zone");
            if (u != std::string::npos) {
                // The label has 8 characters; 11 also skips the three after it, such as " = ". The
                // length test keeps substr from throwing on a line that ends early.
                std::string rest = u + 11 < zeile.size() ? zeile.substr(u + 11) : std::string();
                zone = app::get_token(rest, ",");
            }
        } else {
            if (erster) {
                // Decided once, at the first line that is no comment, so the zone line has to come
                // before the points.
                wgs84_mit_format(zone.empty() ? format_gms : format_utm);
                erster = false;
            }
            w = model::wayp_io_rec{};
            w.name = app::get_token(zeile, ",");
            w.comment = w.name;
            // The leading zero restores the one the writer blanks out of an easting, and leaves
            // the value of a latitude unchanged.
            std::string x = "0" + platform::Trim(app::get_token(zeile, ","));
            std::string y = platform::Trim(app::get_token(zeile, ","));
            if (zone.empty()) {
                // In degree files the first field is the latitude, so x and y change places here.
                // The longitude has no letter in the file and counts as west.
                position_lesen("", "W" + grad_text(y), grad_text(x), format_gms, w.lat, w.lon);
            } else {
                // Cuts to whole metres without rounding: 512345.9 becomes 512345. Without a point,
                // find gives npos and the text stays whole.
                x = x.substr(0, x.find('.'));
                y = y.substr(0, y.find('.'));
                position_lesen(zone, x, y, format_utm, w.lat, w.lon);
            }
            wp_uebergeben(job, job.import_modus, false);
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    lese_abschluss(job, 2);
    return LeseEnde::geschlossen;
}

void corpscon_schreiben(SchreibJob& job) {
    const model::ModelState& m = model::state();
    // The template is c_header with the last four characters of the file's name, in the
    // current folder: a name part never leaves that folder.
    const std::string name = app::file_name(app::state().job_datei);
    const std::string ext = platform::LCase(platform::Right(name, 4));
    const bool utm = ext == ".utm";
    wgs84_mit_format(utm ? format_utm : format_gms);
    schreiben_anzeigen("CORPSCON");
    std::string out;
    bool abbruch = false;
    for (int32_t row = 0; row <= m.wayp_max; ++row) {
        const int32_t i = zeile_gewaehlt(job, row, false);
        if (i >= 0) {
            const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
            std::string zone, x, y;
            // The whole file is in the zone of its first waypoint.
            geo::pos_text(geo::pos_rec{w.lat, w.lon}, zone, x, y, job.wp_anz == 0 ? -1 : 1, -1);
            // A decimal comma would look like a field separator in the file.
            x = app::comma_to_point(x);
            y = app::comma_to_point(y);
            // The template waits for the first selected waypoint, since only its conversion yields
            // the zone. The counter must therefore be raised after this block.
            if (job.wp_anz == 0) {
                std::string vorlage;
                const std::string vorlage_name = "c_header" + ext;
                if (vorlage_name.find('/') != std::string::npos || !platform::read_file(vorlage_name, vorlage))
                    throw platform::Error(vorlage_name + ": File not found");
                Zeilen zeilen(vorlage);
                std::string z;
                while (zeilen.naechste(z)) {
                    const size_t p = z.find("##");
                    // Only the first ## of a line is filled, with the first two characters of the
                    // zone.
                    if (p != std::string::npos && zone.size() >= 2) z.replace(p, 2, zone.substr(0, 2));
                    out += z + "\r\n";
                }
            }
            ++job.wp_anz;
            out += w.name + std::string(14, ' ') + ",";
            if (utm) {
                if (!x.empty() && x[0] == '0') x[0] = ' ';
                out += " " + x + ", " + y + "\r\n";
            } else {
                out += grad_feld(y) + "," + grad_feld(x) + "\r\n";
            }
        }
        if (schreib_fortschritt(job, row)) {
            abbruch = true;
            break;
        }
    }
    export_abschliessen(job, out, abbruch);
}

} // namespace formats
