#include "formats/bna.h"

#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/fields.h"
#include "formats/zeilen_felder.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// One coordinate line as read: the zone in force for it, x and y.
struct Koord {
    std::string zone, x, y;
};

// One record of the file: a point (name, comment, one coordinate line) or a line record
// (route name and its coordinate lines).
struct Satz {
    bool punkt = false;
    std::string name, komm;
    std::vector<Koord> koord;
    size_t ende = 0; // read position after the record, for the progress bar
};

Koord koord_zeile(std::string zeile, std::string& zone) {
    if (app::token_count(zeile, ",") > 2) zone = app::get_token(zeile, ",");
    Koord k;
    k.zone = zone;
    k.x = app::get_token(zeile, ",");
    k.y = zeile;
    return k;
}

// The whole file taken apart before anything is imported. A record cut short by the end of
// the file (a header without all its coordinate lines) is left out; vor_schaden then holds the
// number of lines before it, else -1.
std::vector<Satz> saetze_lesen(const std::string& text, int32_t& vor_schaden) {
    std::vector<Satz> saetze;
    Zeilen zeilen(text);
    std::string kopf, zeile, zone;
    int32_t zeilen_nr = 0;
    vor_schaden = -1;
    while (zeilen.naechste(kopf)) {
        const int32_t kopf_nr = zeilen_nr++;
        const auto naechste = [&](std::string& z) {
            if (!zeilen.naechste(z)) return false;
            ++zeilen_nr;
            return true;
        };
        Satz s;
        bool ganz = true;
        if (platform::Val(app::get_token_n(kopf, ",", 3)) == 1) {
            s.punkt = true;
            std::string rest = kopf;
            app::get_token(rest, "\"");
            s.name = app::get_token(rest, "\"");
            app::get_token(rest, "\"");
            s.komm = app::get_token(rest, "\"");
            ganz = naechste(zeile);
            if (ganz) s.koord.push_back(koord_zeile(zeile, zone));
        } else {
            std::string rest = kopf;
            app::get_token(rest, ",");
            app::get_token(rest, "\"");
            s.name = app::get_token(rest, "\"");
            app::get_token(rest, ",");
            // The count is a 16-bit number: beyond that the record is damaged.
            const double zahl = platform::round_half_even(-platform::Val(rest));
            if (!(zahl >= -32768 && zahl <= 32767)) {
                vor_schaden = kopf_nr;
                break;
            }
            int32_t n = static_cast<int32_t>(zahl);
            do {
                ganz = naechste(zeile);
                if (!ganz) break;
                s.koord.push_back(koord_zeile(zeile, zone));
                --n;
            } while (n > 0);
        }
        if (!ganz) {
            vor_schaden = kopf_nr;
            break;
        }
        s.ende = zeilen.pos();
        saetze.push_back(std::move(s));
    }
    return saetze;
}

geo::pos_rec position(const Koord& k) {
    geo::pos_rec p;
    geo::koord_parse(k.zone, k.x, k.y, p, -1, -1);
    return p;
}

// The coordinate line of a position: zone (when the format has one), x and y; decimal degrees
// as signed numbers.
std::string koord_text(int32_t lat, int32_t lon) {
    std::string zone, x, y;
    pos_texte(lat, lon, zone, x, y);
    if (geo::state().posform == 0 && x.size() >= 2 && y.size() >= 3) {
        x = (x[0] == 'W' ? "-" : "") + x.substr(1, x.size() - 2);
        y = (y[0] == 'S' ? "-" : "") + y.substr(2, y.size() - 3);
    }
    return (zone.empty() ? std::string() : zone + ",") + x + "," + y + "\r\n";
}

} // namespace

LeseEnde bna_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text;
    if (!platform::read_file(datei, text)) throw platform::Error(datei + ": File not found");
    int32_t vor_schaden = -1;
    const std::vector<Satz> saetze = saetze_lesen(text, vor_schaden);
    sanduhr(true);
    lese_beginn(job);
    job.total = static_cast<double>(text.size());
    app::op_anz("");

    model::wayp_io_rec& w = job.wp;
    for (const Satz& s : saetze) {
        if (s.punkt) {
            w = model::wayp_io_rec{};
            w.name = s.name;
            w.comment = s.komm;
            const geo::pos_rec p = position(s.koord[0]);
            w.lat = p.lat;
            w.lon = p.lon;
            wp_uebergeben(job, job.import_modus, false);
            if (lese_fortschritt(job, static_cast<double>(s.ende))) break;
            continue;
        }
        job.rt = model::route_rec{};
        job.rt.name = name16(s.name);
        bool abbruch = false;
        for (const Koord& k : s.koord) {
            const geo::pos_rec p = position(k);
            const model::ModelState& m = model::state();
            std::string key;
            bool da = false;
            for (int32_t i = 0; i <= m.wayp_max; ++i) {
                const model::wayp_rec& v = m.wayp[static_cast<size_t>(i)];
                if (v.lat == p.lat && v.lon == p.lon) {
                    key = v.name;
                    da = true;
                    break;
                }
            }
            if (!da) {
                w = model::wayp_io_rec{};
                w.name = platform::Trim(s.name);
                w.lat = p.lat;
                w.lon = p.lon;
                std::string komm;
                model::name_eindeutig(w.name, komm, -1, "");
                wp_uebergeben(job, job.import_modus, false);
                key = w.name;
            }
            job.rt.keys += platform::Trim(key) + "$";
            if (lese_fortschritt(job, static_cast<double>(s.ende))) {
                abbruch = true;
                break;
            }
        }
        job.rt.color = 0;
        rt_uebergeben(job, false);
        if (abbruch) break;
    }
    lese_abschluss(job, 2);
    if (vor_schaden >= 0) beschaedigt_melden(datei, vor_schaden);
    return LeseEnde::geschlossen;
}

void bna_schreiben(SchreibJob& job) {
    const model::ModelState& m = model::state();
    schreiben_anzeigen("BNA");

    std::string out;
    int32_t zeilen = 0;
    bool abbruch = false;
    for (int32_t row = 0; row <= m.wayp_max; ++row) {
        const int32_t i = zeile_gewaehlt(job, row, false);
        if (i >= 0) {
            const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
            ++zeilen;
            job.wp_anz = zeilen;
            out += "\"" + w.name + "\",\"" + platform::Trim(w.comment) + "\",1\r\n" + koord_text(w.lat, w.lon);
        }
        if (schreib_fortschritt(job, row)) {
            abbruch = true;
            break;
        }
    }
    int32_t nummer = 0;
    if (buchst_hat(job.buchst, "R")) {
        for (int32_t r = 0; r <= m.route_max; ++r) {
            if (!route_gewaehlt(job, r)) continue;
            const model::route_rec& rt = m.route[static_cast<size_t>(r)];
            std::vector<int32_t> punkte;
            std::string keys = rt.keys;
            while (!keys.empty()) {
                const std::string key = app::get_token(keys, "$");
                for (int32_t i = 0; i <= m.wayp_max; ++i) {
                    if (model::wayp_key(i) == key) {
                        punkte.push_back(i);
                        break;
                    }
                }
            }
            // A route none of whose points is in the list is left out: its record would have
            // no coordinate lines, and a reader takes the next record's line as its point.
            if (punkte.empty()) continue;
            ++nummer;
            const std::string n = std::to_string(punkte.size());
            out += "\"Route " + std::to_string(nummer) + " \",\"" + name16(rt.name) + "\"," +
                   "-" + n + " " + "\r\n";
            for (int32_t i : punkte) {
                out += koord_text(m.wayp[static_cast<size_t>(i)].lat, m.wayp[static_cast<size_t>(i)].lon);
            }
        }
    }
    datei_schreiben(app::state().job_datei, out);
    job.wp_anz = zeilen;
    job.rt_anz = nummer;
    schreib_abschluss(job, false);
    // A file cut short by the user is no finished export.
    if (abbruch) app::jobs().akt.clear();
}

} // namespace formats
