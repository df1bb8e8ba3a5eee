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

// The text of a quoted field: after its first double quote, up to the second one or the end;
// empty without a double quote.
std::string zitat(const std::string& feld) {
    const size_t a = feld.find('"');
    if (a == std::string::npos) return std::string();
    const size_t e = feld.find('"', a + 1);
    return feld.substr(a + 1, e == std::string::npos ? std::string::npos : e - a - 1);
}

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
        const std::string f1 = app::get_token(zeile, ",");
        if (!platform::Trim(f1).empty()) {
            model::wayp_io_rec& w = job.wp;
            w = model::wayp_io_rec{};
            const std::string f2 = app::get_token(zeile, ",");
            app::get_token(zeile, ",");
            w.lat = semikreise(platform::Val(f1));
            w.lon = semikreise(platform::Val(f2));
            w.name = zitat(app::get_token(zeile, ","));
            w.comment = zitat(app::get_token(zeile, ","));
            w.time = zeit;
            wp_uebergeben(job, job.import_modus, false);
            if (routen) {
                const std::string rname = platform::UCase(zitat(app::get_token(zeile, ",")));
                if (platform::Trim(name16(rname)) != platform::Trim(rt.name)) {
                    ++job.rt_anz;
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
    schreiben_anzeigen("TerrainNavigator file");
    const NamenZurueck namen;
    a.gps_name_len = 6;
    model::namen_kuerzen(true);

    bool abbruch = false;
    if (buchst_hat(job.buchst, "W")) {
        a.job_datei = terrain_pfad(a.job_datei, ".mxf");
        std::string out;
        abbruch = wegpunkte_schreiben(job, false, [&](const model::wayp_rec& w, int32_t i) {
            out += grad_sieben(w.lat) + ", " + grad_sieben(w.lon) + ", \"" + namen.name(i) + "\", \"" + w.name +
                   "\", \"" + w.comment + "\", ff0000, 3\r\n";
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
                out += grad_sieben(w.lat) + ", " + grad_sieben(w.lon) + ", \"" + namen.name(it->second) + "\", \"" +
                       w.name + "\", \"" + w.comment + "\", \"" + platform::Trim(rt.name) + "\", 800000, ff0000, 3\r\n";
            }
        }
        // Without a route to write the route file beside it is left as it is.
        if (job.rt_anz > routen_vorher) datei_schreiben(a.job_datei, out);
    }
    schreib_abschluss(job, false);
    // A file cut short by the user is no finished export.
    if (abbruch) app::jobs().akt.clear();
}

} // namespace formats
