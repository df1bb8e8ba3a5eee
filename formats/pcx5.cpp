#include "formats/pcx5.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/names.h"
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
#include "model/unique_names.h"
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

constexpr const char* crlf = "\r\n";
constexpr const char* kWgs84 =
    "WGS 84               100 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00";
constexpr const char* kMonate = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

std::string blanks(size_t n) { return std::string(n, ' '); }

// The header block of both files; the waypoint file has one more empty line.
std::string kopf(const std::string& datum, const char* system, bool wegpunkte) {
    std::string version = app::ini_read("Main", "pcx5");
    if (version.empty()) version = "2.08";
    std::string s = std::string("H  SOFTWARE NAME & VERSION") + crlf + "I  PCX5 " + version +
                    "  Created by PELmoro  301 " + crlf + crlf +
                    "H  R DATUM                IDX DA            DF            DX            DY            DZ" +
                    crlf + "M  G " + datum + crlf + crlf + "H  COORDINATE SYSTEM" + crlf + "U  LAT LON " + system +
                    crlf;
    if (wegpunkte) s += crlf;
    return s;
}

std::string spalten_kopf(int n) {
    return "H  IDNT" + blanks(static_cast<size_t>(std::max(n - 3, 0))) +
           "LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION                              PROXIMITY ;waypts" +
           crlf;
}

// Characters von .. bis (1-based) of s.
std::string teil(const std::string& s, size_t von, size_t bis) {
    if (von > s.size()) return std::string();
    return s.substr(von - 1, bis - von + 1);
}

// The latitude and longitude fields of a W or T line for the options window's position entry
// p (0 to 3), each with its closing blank; the main window shows the position in that entry's
// format.
void koord_felder(int32_t lat_semi, int32_t lon_semi, int16_t p, std::string& lat, std::string& lon) {
    std::string zone, x, y;
    geo::pos_text(geo::pos_rec{lat_semi, lon_semi}, zone, x, y, -1, -1);
    x = app::comma_to_point(x);
    y = app::comma_to_point(y);
    if (p <= 1) {
        lat = teil(y, 1, 1) + teil(y, 3, 10);
        lon = teil(x, 1, 10);
    } else if (p == 2) {
        lat = teil(y, 1, 1) + teil(y, 3, 4) + teil(y, 6, 11);
        lon = teil(x, 1, 4) + teil(x, 6, 11);
    } else {
        lat = teil(y, 1, 1) + teil(y, 3, 4) + teil(y, 6, 7) + teil(y, 9, 12);
        lon = teil(x, 1, 4) + teil(x, 6, 7) + teil(x, 9, 12);
    }
    lat += "00 ";
    lon += "00 ";
    if (p == 0) {
        if (!lat.empty()) lat[0] = lat[0] == 'S' ? '-' : '+';
        if (!lon.empty()) lon[0] = lon[0] == 'W' ? '-' : '+';
    }
}

// Date and time of a line: "02-JAN-98 16:40:05", without a time-zone shift.
std::string datum_zeit(int32_t time) {
    const platform::Date d = app::zeit_basis + time / 86400.0;
    const int monat = platform::Month(d);
    return platform::FormatDate(d, "dd") + "-" + std::string(kMonate).substr(static_cast<size_t>(monat - 1) * 3, 3) +
           "-" + platform::FormatDate(d, "yy hh:nn:ss");
}

// The position of a line's latitude and longitude words in the file's format f (0 DEG, 1 DM,
// 2 DMS): the words get their degree and minute signs back and are read in the main window's
// format and datum.
geo::pos_rec position_lesen(const std::string& latw, const std::string& lonw, int16_t f) {
    std::string lat = latw, lon = lonw;
    if (f == 1) {
        lat = teil(latw, 1, 3) + "\xb0" + teil(latw, 4, latw.size());
        lon = teil(lonw, 1, 4) + "\xb0" + teil(lonw, 5, lonw.size());
    } else if (f == 2) {
        lat = teil(latw, 1, 3) + "\xb0" + teil(latw, 4, 5) + "'" + teil(latw, 6, latw.size());
        lon = teil(lonw, 1, 4) + "\xb0" + teil(lonw, 5, 6) + "'" + teil(lonw, 7, lonw.size());
    }
    geo::pos_rec p;
    geo::koord_parse("", lon, lat, p, -1, -1);
    return p;
}

// The format a U line names: 0 DEG, 1 DM, 2 DMS, -1 any other coordinate system.
int16_t system_lesen(const std::string& rest) {
    const std::string sys = platform::Trim(rest);
    return sys == "LAT LON DEG" ? 0 : sys == "LAT LON DM" ? 1 : sys == "LAT LON DMS" ? 2 : -1;
}

// The head lines of both readers: "M" names the file's datum (d becomes it), "U" its
// position format (a known one becomes f, and the main window switches to it on datum d).
// False for any other line.
bool kopf_zeile(const std::string& tag, std::string& zeile, int16_t& f, int16_t& d) {
    geo::GeoState& g = geo::state();
    if (tag == "M") {
        // The datum-type letter before the name is no part of it.
        app::get_token(zeile, " ");
        geo::datum_select(zeile, "WGS 84");
        d = g.datum;
    } else if (tag == "U") {
        const int16_t neu = system_lesen(zeile);
        if (neu >= 0) {
            f = neu;
            form1_posform_setzen(f);
            g.datum = d;
        }
    } else {
        return false;
    }
    return true;
}

// A file without a known U line before its first position: question 2460 whether to read it
// in the main window's degree format (degrees and minutes when the main window shows a grid).
// False on Cancel; otherwise f is that format and the datum list stands on d.
bool format_fragen(const std::string& datei, int16_t& f, int16_t d) {
    geo::GeoState& g = geo::state();
    if (platform::MsgBox(datei + crlf + app::res_txt(2460),
                         platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2) ==
        platform::vbCancel)
        return false;
    if (g.posform > 2) {
        form1_posform_setzen(1);
        g.datum = d;
    }
    f = g.posform;
    return true;
}

// The waypoint line for the options window's position entry p (0 to 3).
std::string wegpunkt_zeile(const model::wayp_rec& w, int n, int16_t p) {
    std::string lat, lon;
    koord_felder(w.lat, w.lon, p, lat, lon);
    const std::string datum = datum_zeit(w.time);
    const std::string hoehe =
        w.alt == model::alt_none ? std::string(" -9999 ") : app::pad_left(std::string_view(std::to_string(w.alt)), 6, " ") + " ";
    std::string text = w.comment.substr(0, 40);
    if (!text.empty() && text[0] == '@') text[0] = '-';
    text.resize(40, ' ');
    // A name longer than its field keeps a blank before the latitude.
    const size_t feld = static_cast<size_t>(n + 1);
    const std::string name = w.name.size() < feld ? w.name + blanks(feld - w.name.size()) : w.name + " ";
    return "W  " + name + lat + lon + datum + hoehe + text + " 0.00000e+00" + crlf;
}

// While names are cut to six characters for the file, the list's names, route keys and name
// length are kept aside and put back whatever way the export ends.
class KurzeNamen {
public:
    void kuerzen() {
        model::ModelState& m = model::state();
        namen_.clear();
        for (const model::wayp_rec& w : m.wayp) namen_.push_back(w.name);
        keys_.clear();
        for (const model::route_rec& r : m.route) keys_.push_back(r.keys);
        laenge_ = app::state().gps_name_len;
        aktiv_ = true;
        app::state().gps_name_len = 6;
        model::namen_kuerzen(true);
    }
    ~KurzeNamen() {
        if (!aktiv_) return;
        model::ModelState& m = model::state();
        for (size_t i = 0; i < namen_.size() && i < m.wayp.size(); ++i) m.wayp[i].name = namen_[i];
        for (size_t i = 0; i < keys_.size() && i < m.route.size(); ++i) m.route[i].keys = keys_[i];
        app::state().gps_name_len = laenge_;
    }

private:
    bool aktiv_ = false;
    std::vector<std::string> namen_, keys_;
    int16_t laenge_ = 0;
};

} // namespace

void pcx5_schreiben(SchreibJob& job) {
    app::AppState& a = app::state();
    const model::ModelState& m = model::state();
    sanduhr(true);
    app::op_anz(app::res_txt(2585));
    platform::DoEvents();
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    KurzeNamen kurz;
    if (a.gps_name_len > 6 && job.fenster->ListIndex("naml") == 0) kurz.kuerzen();
    const int n = a.gps_name_len;

    int16_t p = job.fenster->ListIndex("posform");
    if (p < 0 || p > 3) p = 0;
    form1_posform_setzen(p == 0 ? 0 : static_cast<int16_t>(p - 1));
    geo::state().datum = job.datum_alt;
    const std::string datum = datum_schreiben(kWgs84);
    const char* system = p <= 1 ? "DEG" : p == 2 ? "DM" : "DMS";
    schreiben_anzeigen("PCX5");

    const std::string gewaehlt = a.job_datei;
    bool abbruch = false;
    if (buchst_hat(job.buchst, "W")) {
        a.job_datei = endung_ersetzen(gewaehlt, ".wpt");
        std::string out = kopf(datum, system, true) + spalten_kopf(n);
        abbruch = wegpunkte_schreiben(job, false, [&](const model::wayp_rec& w, int32_t) {
            out += wegpunkt_zeile(w, n, p);
        });
        datei_schreiben(a.job_datei, out);
    }
    if (buchst_hat(job.buchst, "R") && !abbruch) {
        a.job_datei = endung_ersetzen(gewaehlt, ".rte");
        std::string out = kopf(datum, system, false);
        const auto erster = erste_wegpunkte();
        for (int32_t r = 0; r <= m.route_max && static_cast<size_t>(r) < m.route.size(); ++r) {
            if (!route_gewaehlt(job, r)) continue;
            const model::route_rec& rt = m.route[static_cast<size_t>(r)];
            ++job.rt_anz;
            out += crlf;
            out += "R  " + platform::Format(static_cast<double>(job.rt_anz), "00") + "  " + rt.name + "    " + crlf;
            out += crlf;
            out += spalten_kopf(n);
            DollarLeser keys(rt.keys);
            while (!keys.leer()) {
                const auto it = erster.find(keys.naechster());
                if (it != erster.end()) out += wegpunkt_zeile(m.wayp[static_cast<size_t>(it->second)], n, p);
            }
        }
        datei_schreiben(a.job_datei, out);
    }
    fremd_abschluss(job, abbruch);
}

LeseEnde pcx5_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text = datei_text(datei);
    sanduhr(true);
    model::route_rec& r = job.rt;
    r.name = std::string(16, ' ');
    r.keys.clear();
    int16_t f = -1;
    int16_t d = job.datum_alt;
    lese_anfang(job, text);
    const int32_t heute = heute_zeit();
    // Cancel on a question ends the read; the import batch of the lines before still ends.
    auto abbrechen = [&job] {
        model::wayp_import(job.wp, 2);
        model::wp_count_show();
        return LeseEnde::frueh;
    };

    Zeilen zeilen(text);
    std::string zeile;
    model::wayp_io_rec& w = job.wp;
    while (zeilen.naechste(zeile)) {
        const std::string tag = app::get_token(zeile, " ");
        if (kopf_zeile(tag, zeile, f, d)) {
            // a datum or format line
        } else if (tag == "W") {
            if (f < 0 && !format_fragen(datei, f, d)) return abbrechen();
            std::string rest = platform::LTrim(zeile);
            size_t pos = static_cast<size_t>(koord_lesen(rest));
            if (pos == 0 &&
                platform::MsgBox(datei + crlf + app::res_txt(2461, zahl(job.wp_anz + 1)),
                                 platform::vbOKCancel | platform::vbCritical) == platform::vbCancel)
                return abbrechen();
            w = model::wayp_io_rec{};
            std::string name = platform::Trim(rest.substr(0, pos));
            rest = rest.size() > pos + 1 ? rest.substr(pos + 1) : std::string();
            const std::string latw = app::get_token(rest, " ");
            const std::string lonw = app::get_token(rest, " ");
            const geo::pos_rec p = position_lesen(latw, lonw, f);
            w.lat = p.lat;
            w.lon = p.lon;
            const std::string tag1 = app::get_token(rest, " ");
            const std::string uhr = app::get_token(rest, " ");
            const int32_t t = app::datum_text_sek(tag1 + " " + uhr);
            w.time = t == 0 ? heute : t;
            const std::string hoehe = app::get_token(rest, " ");
            const double h = platform::round_half_even(platform::Val(hoehe));
            w.alt = hoehe.empty() || platform::Val(hoehe) == -9999 || !(h > -32768 && h <= 32767)
                        ? model::alt_none
                        : static_cast<int16_t>(h);
            w.comment = platform::Trim(rest.substr(0, 40));
            std::string nach = rest.size() > 40 ? rest.substr(40) : std::string();
            const double prox = platform::round_half_even(platform::Val(app::get_token(nach, " ")) / 100);
            w.prox = prox >= 0 && prox <= 32767 ? static_cast<int16_t>(prox) : 0;
            w.name = app::gps_name(name, 0);
            wp_uebergeben(job, job.import_modus, false);
            if (!platform::Trim(r.name).empty()) {
                r.keys += platform::Trim(w.name) + "$";
                r.color = 0;
            }
        } else if (tag == "R") {
            route_abgeben(r);
            app::get_token(zeile, " ");
            // The name follows the route number after blanks of any count.
            std::string name = platform::LTrim(zeile).substr(0, 16);
            if (platform::Trim(name).empty()) name = "_";
            name.resize(16, ' ');
            r.name = name;
        } else if (!r.keys.empty()) {
            route_abgeben(r);
            r.name = std::string(16, ' ');
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    lese_abschluss(job, 2);
    route_abgeben(r);
    anzeige_zurueck(job.posform_alt, job.datum_alt);
    return LeseEnde::geschlossen;
}

// --- Track files ---

namespace {

constexpr const char* kTrackKopf = "H  LATITUDE    LONGITUDE    DATE      TIME     ALT ;track";

// The altitude word of a T line in whole metres: -9999 is none. A word that is missing or no
// number, or a value the point cannot hold, is an error of the file.
int16_t hoehe_lesen(const std::string& wort) {
    // The whole word is the number, with a decimal point whatever the locale.
    const bool plus = !wort.empty() && wort[0] == '+';
    const char* a = wort.data() + (plus ? 1 : 0);
    const char* ende = wort.data() + wort.size();
    double v = 0;
    const auto r = std::from_chars(a, ende, v);
    if (a == ende || (plus && *a == '-') || r.ec != std::errc() || r.ptr != ende || !std::isfinite(v))
        throw platform::Error("Type mismatch");
    if (v == -9999) return draw::alt_none;
    const double m = platform::round_half_even(v);
    if (!(m >= -32768 && m <= 32767)) throw platform::Overflow();
    return static_cast<int16_t>(m);
}

} // namespace

void pcx5_track_schreiben(TrackSchreibJob& job) {
    const draw::DrawState& d = draw::state();
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    int16_t p = optionen(false).ListIndex("posform");
    if (p < 0 || p > 3) p = 0;
    form1_posform_setzen(p == 0 ? 0 : static_cast<int16_t>(p - 1));
    geo::state().datum = job.datum_alt;
    const std::string datum = datum_schreiben(kWgs84);
    const char* system = p <= 1 ? "DEG" : p == 2 ? "DM" : "DMS";
    std::string out = kopf(datum, system, true) + kTrackKopf + crlf;
    app::op_anz(dateiart("PCX5"));
    platform::DoEvents();

    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& t = d.trackp[static_cast<size_t>(i)];
        // Every segment after the array's first point gets a header block of its own.
        if (i > 0 && t.seg_start != 0) out += std::string(crlf) + kTrackKopf + crlf;
        std::string lat, lon;
        koord_felder(t.lat, t.lon, p, lat, lon);
        const std::string hoehe = t.alt == draw::alt_none ? std::string(" -9999 ") : " " + std::to_string(t.alt);
        out += "T  " + lat + lon + datum_zeit(t.time) + hoehe + crlf;
        if (track_schreib_fortschritt(job, i)) break;
    }
    job.daten = std::move(out);
    track_schreib_schluss(job);
}

TrackLeseEnde pcx5_track_lesen(TrackLeseJob& job) {
    const std::string datei = app::state().job_datei;
    const std::string text = datei_text(datei);
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    track_lese_anfang(job, text);
    const int16_t track = draw::state().track_max;
    int16_t f = -1;            // the file's format, not set yet
    int16_t d = job.datum_alt; // the file's datum
    bool nach_t = false;       // the last line that counts was a T line
    bool erster = true;

    Zeilen zeilen(text);
    std::string zeile;
    while (zeilen.naechste(zeile)) {
        const std::string tag = app::get_token(zeile, " ");
        if (kopf_zeile(tag, zeile, f, d)) {
            // a datum or format line
        } else if (tag == "T") {
            if (f < 0 && !format_fragen(datei, f, d)) return TrackLeseEnde::B;
            const std::string latw = app::get_token(zeile, " ");
            const std::string lonw = app::get_token(zeile, " ");
            const std::string tag_text = app::get_token(zeile, " ");
            const std::string uhr = app::get_token(zeile, " ");
            const int16_t alt = hoehe_lesen(app::get_token(zeile, " "));
            const geo::pos_rec pos = position_lesen(latw, lonw, f);
            draw::trackp_rec& p =
                punkt_neu(job, pos.lat, pos.lon, app::datum_text_sek(tag_text + " " + uhr), alt, track);
            p.seg_start = nach_t ? 0 : -1;
            p.trk_start = erster ? 1 : 0;
            erster = false;
            nach_t = true;
        } else {
            nach_t = false;
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

} // namespace formats
