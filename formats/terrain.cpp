#include "formats/terrain.h"

#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "formats/fields.h"
#include "formats/route_append.h"
#include "formats/zeilen_felder.h"
#include "model/unique_names.h"
#include "model/wayp_index.h"
#include "model/waypoints.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// One comma-separated field of a line: its characters as they stand, and the text of its
// quoted part (after its first double quote, up to the closing one or the end of the line; a
// doubled quote inside stands for one, and a comma inside belongs to the text). A field without
// a double quote has an empty text.
struct Feld {
    std::string roh;
    std::string text;
};

std::vector<Feld> felder(const std::string& zeile) {
    std::vector<Feld> r;
    size_t i = 0;
    const size_t n = zeile.size();
    while (true) {
        Feld f;
        bool zitiert = false;
        while (i < n && zeile[i] != ',') {
            if (zeile[i] == '"' && !zitiert) {
                zitiert = true;
                ++i;
                while (i < n) {
                    if (zeile[i] == '"') {
                        if (i + 1 < n && zeile[i + 1] == '"') {
                            f.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    f.text += zeile[i++];
                }
                continue;
            }
            if (!zitiert) f.roh += zeile[i];
            ++i;
        }
        r.push_back(std::move(f));
        if (i >= n) return r;
        ++i;
    }
}

std::string feld_text(const std::vector<Feld>& f, size_t k) { return k < f.size() ? f[k].text : std::string(); }
std::string feld_roh(const std::vector<Feld>& f, size_t k) { return k < f.size() ? f[k].roh : std::string(); }

// A text between double quotes, a double quote inside doubled.
std::string zitiert(const std::string& s) { return "\"" + platform::Replace(s, "\"", "\"\"") + "\""; }

// Degrees with seven decimals and at least two integer digits, as the files hold them.
std::string grad_sieben(int32_t semi) {
    return app::comma_to_point(platform::Format(semi * 180.0 / 2147483648.0, "00.0000000"));
}

// The names, route keys, name length and change mark as they were before the export shortened
// the names; put back when the export ends, however it ends.
class NamenZurueck {
public:
    NamenZurueck() {
        const model::ModelState& m = model::state();
        for (int32_t i = 0; i <= m.wayp_max; ++i) namen_.push_back(m.wayp[static_cast<size_t>(i)].name);
        for (int32_t r = 0; r <= m.route_max; ++r) keys_.push_back(m.route[static_cast<size_t>(r)].keys);
        name_len_ = app::state().gps_name_len;
        geaendert_ = m.wayp_geaendert;
    }
    ~NamenZurueck() {
        model::ModelState& m = model::state();
        for (size_t i = 0; i < namen_.size() && i < m.wayp.size(); ++i) m.wayp[i].name = namen_[i];
        for (size_t r = 0; r < keys_.size() && r < m.route.size(); ++r) m.route[r].keys = keys_[r];
        app::state().gps_name_len = name_len_;
        m.wayp_geaendert = geaendert_;
        model::wayp_index_invalidate();
    }
    NamenZurueck(const NamenZurueck&) = delete;
    NamenZurueck& operator=(const NamenZurueck&) = delete;
    const std::string& name(int32_t i) const { return namen_.at(static_cast<size_t>(i)); }

private:
    std::vector<std::string> namen_, keys_;
    int16_t name_len_ = 0;
    bool geaendert_ = false;
};

} // namespace

std::string terrain_pfad(const std::string& pfad, const std::string& ext) {
    const std::string name = app::file_name(pfad);
    const std::string ordner = pfad.substr(0, pfad.size() - name.size());
    if (name.size() > 4 && name[name.size() - 4] == '.') return ordner + name.substr(0, name.size() - 4) + ext;
    return pfad + ext;
}

LeseEnde terrain_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text;
    if (!platform::read_file(datei, text)) throw platform::Error(datei + ": File not found");
    const bool routen = platform::LCase(app::file_ext(datei)) == ".rxf";
    sanduhr(true);
    lese_anfang(job, text);

    model::route_rec& rt = job.rt;
    rt = model::route_rec{};
    rt.name = name16("");
    // The files carry no time.
    const int32_t zeit = heute_zeit();
    Zeilen zeilen(text);
    std::string zeile;
    while (zeilen.naechste(zeile)) {
        const std::vector<Feld> f = felder(zeile);
        const std::string f1 = feld_roh(f, 0);
        if (!platform::Trim(f1).empty()) {
            model::wayp_io_rec& w = job.wp;
            w = model::wayp_io_rec{};
            w.lat = semikreise(platform::Val(f1));
            w.lon = semikreise(platform::Val(feld_roh(f, 1)));
            w.name = feld_text(f, 3);
            w.comment = feld_text(f, 4);
            w.time = zeit;
            wp_uebergeben(job, job.import_modus, false);
            if (routen) {
                const std::string rname = platform::UCase(feld_text(f, 5));
                if (platform::Trim(name16(rname)) != platform::Trim(rt.name)) {
                    route_anhaengen(rt, false);
                    rt.name = name16(rname);
                    if (platform::Trim(rt.name).empty()) rt.name = name16("_");
                }
                if (!platform::Trim(rt.name).empty()) {
                    rt.keys += platform::Trim(w.name) + "$";
                    rt.color = 0;
                }
            }
        }
        if (lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    lese_abschluss(job, 2);
    // The file's last route.
    if (routen) route_anhaengen(rt, false);
    return LeseEnde::geschlossen;
}

void terrain_schreiben(SchreibJob& job) {
    model::ModelState& m = model::state();
    app::AppState& a = app::state();
    schreiben_anzeigen("TerrainNavigator");
    const NamenZurueck namen;
    a.gps_name_len = 6;
    model::namen_kuerzen(true);

    bool abbruch = false;
    std::string wp_datei;
    if (buchst_hat(job.buchst, "W")) {
        a.job_datei = terrain_pfad(a.job_datei, ".mxf");
        wp_datei = a.job_datei;
        std::string out;
        abbruch = wegpunkte_schreiben(job, false, [&](const model::wayp_rec& w, int32_t i) {
            out += grad_sieben(w.lat) + ", " + grad_sieben(w.lon) + ", " + zitiert(namen.name(i)) + ", " +
                   zitiert(w.name) + ", " + zitiert(w.comment) + ", ff0000, 3\r\n";
        });
        datei_schreiben(a.job_datei, out);
    }
    if (buchst_hat(job.buchst, "R") && !abbruch) {
        a.job_datei = terrain_pfad(a.job_datei, ".rxf");
        std::string out;
        const auto erster = erste_wegpunkte();
        const int32_t routen_vorher = job.rt_anz;
        for (int32_t r = 0; r <= m.route_max; ++r) {
            if (!route_gewaehlt(job, r)) continue;
            const model::route_rec& rt = m.route[static_cast<size_t>(r)];
            ++job.rt_anz;
            DollarLeser keys(rt.keys);
            while (!keys.leer()) {
                const auto it = erster.find(keys.naechster());
                if (it == erster.end()) continue;
                const model::wayp_rec& w = m.wayp[static_cast<size_t>(it->second)];
                out += grad_sieben(w.lat) + ", " + grad_sieben(w.lon) + ", " + zitiert(namen.name(it->second)) + ", " +
                       zitiert(w.name) + ", " + zitiert(w.comment) + ", " + zitiert(platform::Trim(rt.name)) +
                       ", 800000, ff0000, 3\r\n";
            }
        }
        // Without a route to write the route file beside it is left as it is.
        if (job.rt_anz > routen_vorher)
            datei_schreiben(a.job_datei, out);
        else if (!wp_datei.empty())
            a.job_datei = wp_datei; // the list keeps the file that was written
    }
    schreib_abschluss(job, false);
    // A file cut short by the user is no finished export.
    if (abbruch) app::jobs().akt.clear();
}

} // namespace formats
