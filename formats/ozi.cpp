#include "formats/ozi.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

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
constexpr char kKomma = '\xd1'; // "Ñ" stands for a comma inside a text field

std::string ersetzen(std::string s, char von, char nach) {
    for (char& c : s)
        if (c == von) c = nach;
    return s;
}

std::string kopf(const char* art, const std::string& datum) {
    return std::string("OziExplorer ") + art + " File Version 1.0" + crlf + datum + crlf + "Reserved 2" + crlf +
           "Reserved 3" + crlf;
}

// A number printed as a field: a blank (or "-") in front and a blank behind.
std::string gedruckt(int64_t v) {
    return (v < 0 ? "" : " ") + std::to_string(v) + " ";
}

// Items 1 to 6 of a waypoint line: number, name, latitude, longitude, day number and symbol.
std::string wegpunkt_anfang(const model::wayp_rec& w, int32_t index) {
    std::string lat, lon;
    grad5_texte(w, lat, lon);
    // The name is a field of its own too: a comma in it would end the field.
    return gedruckt(index + 1) + "," + ersetzen(w.name, ',', kKomma) + "," + lat + "," + lon + "," +
           platform::Str(static_cast<double>(app::zeit_basis) + w.time / 86400.0) + "," + gedruckt(w.symbol);
}

std::string hoehe_fuss(int16_t alt) {
    if (alt == model::alt_none) return " -777";
    return " " + std::to_string(static_cast<int64_t>(platform::round_half_even(alt / 0.3048)));
}

// The fields of a line split at every comma; field k (1-based) is f(k), "" beyond the end.
struct Felder {
    std::vector<std::string> v;
    explicit Felder(const std::string& zeile, size_t weglassen = 0) {
        size_t a = 0;
        for (;;) {
            const size_t e = zeile.find(',', a);
            v.push_back(zeile.substr(a, e == std::string::npos ? std::string::npos : e - a));
            if (e == std::string::npos) break;
            a = e + 1;
        }
        v.erase(v.begin(), v.begin() + static_cast<long>(std::min(weglassen, v.size())));
    }
    std::string f(size_t k) const { return k >= 1 && k <= v.size() ? v[k - 1] : std::string(); }
};

} // namespace

void ozi_schreiben(SchreibJob& job) {
    const model::ModelState& m = model::state();
    app::AppState& a = app::state();
    form1_posform_setzen(0);
    geo::state().datum = job.datum_alt;
    const std::string datum = datum_schreiben("WGS 84");
    schreiben_anzeigen("OziExplorer");
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);

    int32_t zeilen = 0;
    bool abbruch = false;
    const std::string gewaehlt = a.job_datei;
    if (buchst_hat(job.buchst, "W")) {
        a.job_datei = endung_ersetzen(gewaehlt, ".wpt");
        std::string out = kopf("Waypoint", datum);
        for (int32_t row = 0; row <= m.wayp_max; ++row) {
            const int32_t i = zeile_gewaehlt(job, row, false);
            if (i >= 0) {
                const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
                out += wegpunkt_anfang(w, i) + ", 1, 3,   8388608,     65535," + ersetzen(w.comment, ',', kKomma) +
                       ", 0, 0, 0, " + hoehe_fuss(w.alt) + crlf;
                job.wp_anz = ++zeilen;
            }
            if (schreib_fortschritt(job, row)) {
                abbruch = true;
                break;
            }
        }
        datei_schreiben(a.job_datei, out);
    }
    if (buchst_hat(job.buchst, "R") && !abbruch) {
        a.job_datei = endung_ersetzen(gewaehlt, ".rte");
        std::string out = kopf("Route", datum);
        const auto erster = erste_wegpunkte();
        bool routen_da = false;
        for (int32_t r = 0; r <= m.route_max && static_cast<size_t>(r) < m.route.size(); ++r) {
            if (!route_gewaehlt(job, r)) continue;
            routen_da = true;
            const model::route_rec& rt = m.route[static_cast<size_t>(r)];
            const std::string nr = std::to_string(job.rt_anz) + " ";
            ++job.rt_anz;
            out += "R," + nr + "," + rt.name + "," + crlf;
            int32_t punkt = 0;
            DollarLeser keys(rt.keys);
            while (!keys.leer()) {
                const auto it = erster.find(keys.naechster());
                if (it == erster.end()) continue;
                const model::wayp_rec& w = m.wayp[static_cast<size_t>(it->second)];
                std::string text = w.comment;
                const size_t ende = text.find_first_of(",\r");
                if (ende != std::string::npos) text.resize(ende);
                out += "W," + nr + "," + std::to_string(++punkt) + " ," + wegpunkt_anfang(w, it->second) +
                       ", 1, 0,   8388608,     65535," + text + ", 0, 0" + crlf;
            }
        }
        // Without a route to write the route file beside it is left as it is: an empty one
        // would replace the routes of a file the list did not load.
        if (routen_da)
            datei_schreiben(a.job_datei, out);
        else if (buchst_hat(job.buchst, "W"))
            a.job_datei = endung_ersetzen(gewaehlt, ".wpt"); // the list keeps the file written
    }
    job.wp_anz = zeilen;
    fremd_abschluss(job, abbruch);
}

LeseEnde ozi_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text = datei_text(datei);
    Zeilen zeilen(text);
    std::string zeile;
    zeilen.naechste(zeile);
    if (zeile.find("OziExplorer") == std::string::npos ||
        (zeile.find("Waypoint File") == std::string::npos && zeile.find("Route File") == std::string::npos)) {
        platform::MsgBox(app::res_txt(2430) + crlf + datei, platform::vbCritical);
        return LeseEnde::frueh;
    }
    zeile.clear();
    zeilen.naechste(zeile);
    form1_posform_setzen(0);
    geo::state().datum = job.datum_alt;
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    geo::datum_select(zeile, "WGS 84");
    zeilen.naechste(zeile);
    zeilen.naechste(zeile);

    lese_anfang(job, text);
    model::route_rec& r = job.rt;
    r.name = std::string(16, ' ');
    r.keys.clear();
    const int32_t heute = heute_zeit();

    model::wayp_io_rec& w = job.wp;
    while (zeilen.naechste(zeile)) {
        // A blank line holds nothing; the lines after it are still read.
        if (!platform::Trim(zeile).empty()) {
            const std::string art = zeile.substr(0, zeile.find(','));
            if (art == "R") {
                route_abgeben(r);
                std::string name = Felder(zeile).f(3);
                if (platform::Trim(name).empty()) name = "_";
                name.resize(16, ' ');
                r.name = name.substr(0, 16);
            } else {
                const bool punkt = art == "W";
                const Felder f(zeile, punkt ? 3 : 0);
                w = model::wayp_io_rec{};
                w.name = ersetzen(f.f(2), kKomma, ',');
                geo::pos_rec pos;
                geo::koord_parse("", f.f(4), f.f(3), pos, 0, -1);
                w.lat = pos.lat;
                w.lon = pos.lon;
                // The day number with its time of day, in UTC.
                const double v = platform::Val(f.f(5));
                double t = v > 0 ? platform::round_half_even((v - app::zeit_basis) * 86400.0) : 0;
                if (!(t > -2147483648.0 && t < 2147483647.0)) t = 0;
                w.time = t == 0 ? heute : static_cast<int32_t>(t);
                const double sym = platform::round_half_even(platform::Val(f.f(6)));
                w.mode_symbol = sym >= -32768 && sym <= 32767 ? static_cast<int16_t>(sym) : 0;
                w.comment = ersetzen(platform::Trim(f.f(11)), kKomma, ',');
                const std::string hoehe = platform::Trim(f.f(15));
                const double fuss = platform::Val(hoehe);
                const double meter = platform::round_half_even(fuss * 0.3048);
                w.alt = hoehe.empty() || fuss == -777 || !(meter > -32768 && meter <= 32767)
                            ? model::alt_none
                            : static_cast<int16_t>(meter);
                wp_uebergeben(job, job.import_modus, false);
                if (punkt) {
                    // The point names its waypoint by key, so that a waypoint with a key tag is found.
                    r.keys += model::wayp_key(platform::Trim(w.name), w.comment) + "$";
                } else if (!platform::Trim(r.name).empty()) {
                    route_abgeben(r);
                    r.name = std::string(16, ' ');
                }
            }
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    lese_abschluss(job, 2);
    route_abgeben(r);
    return LeseEnde::geschlossen;
}

// --- Track files ---

namespace {

// A whole number that must fit the type T of the point's field; a value that does not is an
// error of the file.
template <typename T>
T passend(double v) {
    if (!(v >= static_cast<double>(std::numeric_limits<T>::min()) &&
          v <= static_cast<double>(std::numeric_limits<T>::max())))
        throw platform::Overflow();
    return static_cast<T>(v);
}

} // namespace

TrackLeseEnde ozi_track_lesen(TrackLeseJob& job) {
    app::AppState& a = app::state();
    const std::string text = datei_text(a.job_datei);
    Zeilen zeilen(text);
    std::string zeile;
    zeilen.naechste(zeile);
    if (zeile.find("OziExplorer Track Point File") == std::string::npos) {
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    // The positions are degree texts on the datum the second line names.
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    form1_posform_setzen(1);
    geo::state().datum = job.datum_alt;
    zeile.clear();
    zeilen.naechste(zeile);
    geo::datum_select(zeile, "WGS 84");
    zeilen.naechste(zeile);
    zeilen.naechste(zeile);
    zeile.clear();
    zeilen.naechste(zeile);
    a.zeich_einst.zeich_st.track_titel = Felder(zeile).f(4);
    zeilen.naechste(zeile);

    track_lese_anfang(job, text);
    const int16_t track = draw::state().track_max;
    std::string name;
    bool erster = true;
    while (zeilen.naechste(zeile)) {
        // An empty line ends the points; what follows it is not read.
        if (platform::Trim(zeile).empty()) break;
        const Felder f(zeile);
        const std::string code = platform::Trim(f.f(3));
        if (code == "3") {
            name = platform::Trim(f.f(4));
        } else {
            // Every field is read before the point is appended, so that a value the point
            // cannot hold leaves no half-filled point behind.
            const double fuss = platform::Val(f.f(4));
            const int16_t alt =
                fuss == -777 ? draw::alt_none : passend<int16_t>(platform::round_half_even(fuss * 0.3048));
            const std::string tag_text = platform::Trim(f.f(5));
            const double tag = platform::Val(tag_text);
            const int32_t zeit =
                tag_text.empty() || tag <= 0 || tag >= 82580
                    ? 0
                    : passend<int32_t>(platform::round_half_even((tag - app::zeit_basis) * 86400.0));
            geo::pos_rec pos;
            geo::koord_parse("", f.f(2), f.f(1), pos, -1, -1);

            draw::trackp_rec& p = punkt_neu(job, pos.lat, pos.lon, zeit, alt, track);
            p.seg_start = code != "0" || erster ? -1 : 0;
            p.trk_start = !name.empty() || erster ? 1 : 0;
            p.text = name;
            name.clear();
            erster = false;
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

void ozi_track_schreiben(TrackSchreibJob& job) {
    const app::AppState& a = app::state();
    const draw::DrawState& d = draw::state();
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    form1_posform_setzen(0);
    geo::state().datum = job.datum_alt;
    const std::string datum = datum_schreiben("WGS 84");

    const std::string titel = app::datei_titel(a.zeich_einst.zeich_st.track_titel);
    std::string out = std::string("OziExplorer Track Point File Version 2.0") + crlf + datum + crlf +
                      "Altitude is in Feet" + crlf + "Reserved 3" + crlf + "0,2,255," +
                      titel.substr(0, titel.find(',')) + ",0" + crlf;
    app::op_anz(dateiart("OziExplorer"));
    platform::DoEvents();
    out += gedruckt(std::max(job.letzter - job.erster + 1, 0)) + crlf;

    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        std::string lat, lon;
        grad5_texte(p.lat, p.lon, lat, lon);
        // North gets two blanks in front, south a blank and the sign right before the digits
        // (a blank between sign and digits would read as 0 in other programs), so that both
        // have the same width.
        if (lat.size() < 2 || lat[1] != '-') lat = " " + lat;
        out += lat + "," + lon + "," + (p.seg_start != 0 ? " 1" : " 0") + "," + hoehe_fuss(p.alt) + "," +
               platform::Str(app::zeit_basis + p.time / 86400.0) + crlf;
        if (track_schreib_fortschritt(job, i)) break;
    }
    job.daten = std::move(out);
    track_schreib_schluss(job);
}

} // namespace formats
