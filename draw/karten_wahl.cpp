/*
 * Builds the catalogue of scanned maps in the folder of the current calibration file and, on
 * request, keeps those that touch the drawing window, best first. karten_wahl lists the folder
 * once, pairs calibration files with pictures, calibrates the entries, then scores, sorts and
 * trims the list held by ansicht(). Reading goes through the shared point pair in kalibrierung(),
 * so a run overwrites the points an earlier reading left there. A file-local cache spares
 * unchanged files that reading; it is matched by list position and therefore filled before
 * sorting.
 */
#include "draw/karten_wahl.h"

#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_cal.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"

namespace draw {

namespace {

// A calibrated copy of a catalogue entry and what it was made under: the calibration file
// it was read from with its time and size (a recalibrated file is read again), and the
// position format, datum and projection of the drawing.
struct CacheEintrag {
    // Slots added by growing the cache stay false until filled, so a blank one is no hit.
    bool gueltig = false;
    karte_rec karte;
    std::string quelle;
    double zeit = 0;
    int64_t groesse = -1;
    int16_t posform = 0;
    int16_t datum = 0;
    int16_t proj_modus = 0;
};

// Indexed by position in the unsorted listing. A file added to the folder shifts the later
// positions, whose path comparison then fails, so they are read again.
std::vector<CacheEintrag> g_cache;

std::string klein(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The size test must come first: for a text shorter than the ending the subtraction would wrap.
bool endet_mit(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// The file the calibration reader takes for cal_file: the ".cal" file, else the ".map" file.
void quelle_von(const std::string& cal_file, std::string& quelle, double& zeit, int64_t& groesse) {
    // One status call per file: its time and size.
    auto lesen = [&](const std::string& p) {
        const auto st = platform::file_status(p);
        if (!st) return false;
        quelle = p;
        zeit = st->mtime;
        groesse = st->size;
        return true;
    };
    if (lesen(cal_file) || lesen(app::file_base(cal_file) + ".map")) return;
    // With neither file present, these fixed values still compare equal on the next run, so the
    // cached entry holds until a file appears.
    quelle = cal_file;
    zeit = 0;
    groesse = -1;
}

void fortschritt(float f) {
    app::op_balken(f);
    platform::DoEvents();
}

} // namespace

void karten_cache_leeren() { g_cache.clear(); }

void karten_wahl(bool wahl) {
    Ansicht& an = ansicht();
    auto& karten = an.karten;
    int16_t& kmax = an.karten_max;
    kmax = -1;
    const std::string dir = app::file_dir(kalibrierung().cal_datei);

    // One sorted listing of the folder serves the calibration files and the pictures.
    std::vector<platform::DirEntry> liste;
    // A folder that cannot be listed counts as empty and leaves kmax at -1.
    try {
        liste = platform::list_dir(dir);
    } catch (const std::exception&) {
    }
    std::unordered_map<std::string, std::string> dateien;  // lower-case name -> name
    for (const auto& e : liste)
        if (!e.is_dir) dateien.emplace(klein(e.name), e.name);

    std::vector<karte_rec> neu;
    // ".map" files count only when the folder has no ".cal" file. They are entered under the
    // ".cal" name, "nord.map" as "nord.cal", and quelle_von falls back to the ".map" file.
    for (const char* ext : {".cal", ".map"}) {
        for (const auto& e : liste) {
            if (e.is_dir || !endet_mit(klein(e.name), ext)) continue;
            karte_rec k;
            k.cal_file = app::path_join(dir, e.name);
            if (std::string(ext) == ".map") k.cal_file = app::file_base(k.cal_file) + ".cal";
            neu.push_back(std::move(k));
        }
        if (!neu.empty()) break;
    }
    // Keeps kmax at 32766 or less, so that an int16_t counter can still step past it and end the
    // loops.
    if (neu.size() > 32767) neu.resize(32767);
    for (karte_rec& k : neu) {
        const std::string base = klein(app::file_name(app::file_base(k.cal_file)));
        for (const char* ext : karte_bild_endungen) {
            auto it = dateien.find(base + ext);
            if (it != dateien.end()) {
                k.image = app::path_join(dir, it->second);
                break;
            }
        }
    }
    // The size must be taken before neu is moved away. An empty catalogue still holds one blank
    // record; kmax -1 marks it as unused.
    kmax = static_cast<int16_t>(static_cast<int>(neu.size()) - 1);
    karten = neu.empty() ? std::vector<karte_rec>(1) : std::move(neu);

    const auto& g = geo::state();
    auto& job = app::jobs();
    double t0 = platform::Timer();
    for (int16_t i = 0; i <= kmax; ++i) {
        karte_rec& k = karten[static_cast<size_t>(i)];
        if (k.cal_file.empty()) continue;
        CacheEintrag c;
        // Time and size are taken before the file is read, so a change made during reading shows
        // as a mismatch on the next run.
        quelle_von(k.cal_file, c.quelle, c.zeit, c.groesse);
        c.posform = g.posform;
        c.datum = g.datum;
        c.proj_modus = g.proj_modus;
        const size_t ui = static_cast<size_t>(i);
        if (ui < g_cache.size() && g_cache[ui].gueltig && g_cache[ui].karte.cal_file == k.cal_file &&
            g_cache[ui].quelle == c.quelle && g_cache[ui].zeit == c.zeit && g_cache[ui].groesse == c.groesse &&
            g_cache[ui].posform == c.posform && g_cache[ui].datum == c.datum &&
            g_cache[ui].proj_modus == c.proj_modus) {
            k = g_cache[ui].karte;
        } else {
            // The picture found in the listing is kept across the reading and put back before the
            // record is cached.
            const std::string image = k.image;
            karte_cal_lesen(k.cal_file, i);
            float s = 0;
            cal_set(kalibrierung().cal_punkt[0], kalibrierung().cal_punkt[1], s, i);
            karten[ui].image = image;
            if (g_cache.size() <= ui) g_cache.resize(ui + 1);
            c.gueltig = true;
            c.karte = karten[ui];
            g_cache[ui] = std::move(c);
        }
        if (platform::Timer() - t0 > 1) {
            fortschritt(kmax == 0 ? 0.0f : static_cast<float>(i) / kmax);
            // A cancel is noticed only here, after more than a second of work. It leaves the full
            // list unsorted, with the later entries not yet calibrated.
            if (job.job_abbruch != 0) return;
            t0 = platform::Timer();
        }
    }

    if (wahl && job.job_abbruch == 0) {
        geo::pos_rec a, b;
        const Zeichnung& z = state().zeichnung;
        xy_to_wgs(0, z.feld_hoehe, a, -1);
        xy_to_wgs(z.feld_breite, 0, b, -1);
        // Subtracted as double because a difference of two semicircle values can exceed 32 bits.
        const double breite = static_cast<double>(b.lon) - a.lon, hoehe = static_cast<double>(b.lat) - a.lat;
        for (int16_t i = 0; i <= kmax; ++i) {
            // A copy, since the shifting below overwrites slot i.
            karte_rec k = karten[static_cast<size_t>(i)];
            if (k.pos00.lon > b.lon || k.posWH.lon < a.lon || k.pos00.lat > b.lat || k.posWH.lat < a.lat) {
                karten[static_cast<size_t>(i)].cal_file.clear();
                karten[static_cast<size_t>(i)].image.clear();
                karten[static_cast<size_t>(i)].score = 0;
                continue;
            }
            if (app::state().zeich_einst.best_karte_opt[0] != 0) {
                const geo::pos_rec c{static_cast<int32_t>(platform::round_half_even(k.posWH.lat / 2.0 + k.pos00.lat / 2.0)),
                                     static_cast<int32_t>(platform::round_half_even(k.posWH.lon / 2.0 + k.pos00.lon / 2.0))};
                float d = 0;
                int16_t richtung = 0;
                geo::dist_int(c, g.box_mitte, d, richtung);
                // Nearer map centres score higher; the cap avoids dividing by zero when the centre
                // lies on box_mitte.
                k.score = d <= 1e-20f ? 1e20f : 1.0f / d;
            } else {
                // A view without width or height leaves that factor out.
                double f = 1;
                // Each map edge inside the view reduces the score. With a view from 0 to 100 and a
                // map from 20 to 70, the factors are 0.7 and 0.8, giving 0.56; a map covering the
                // whole view gets 1.
                if (breite > 0) {
                    if (k.posWH.lon < b.lon) f = (k.posWH.lon - static_cast<double>(a.lon)) / breite;
                    if (k.pos00.lon > a.lon) f = f * (b.lon - static_cast<double>(k.pos00.lon)) / breite;
                }
                if (hoehe > 0) {
                    if (k.posWH.lat < b.lat) f = f * (k.posWH.lat - static_cast<double>(a.lat)) / hoehe;
                    if (k.pos00.lat > a.lat) f = f * (b.lat - static_cast<double>(k.pos00.lat)) / hoehe;
                }
                k.score = static_cast<float>(f);
            }
            // Insertion sort, highest score first; equal scores keep their listing order. Rejected
            // entries, with score 0, sink behind those scoring more.
            int16_t j = i;
            while (j > 0 && k.score > karten[static_cast<size_t>(j - 1)].score) {
                karten[static_cast<size_t>(j)] = std::move(karten[static_cast<size_t>(j - 1)]);
                --j;
            }
            karten[static_cast<size_t>(j)] = std::move(k);
        }
    }

    fortschritt(1);
    // The first entry without a path ends the catalogue; if that is entry 0, kmax becomes -1.
    for (int16_t i = 0; i <= kmax; ++i) {
        if (karten[static_cast<size_t>(i)].cal_file.empty()) {
            kmax = static_cast<int16_t>(i - 1);
            break;
        }
    }
    karten.resize(static_cast<size_t>(kmax < 0 ? 1 : kmax + 1));
}

} // namespace draw
