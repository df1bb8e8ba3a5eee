#pragma once
// What several benchmarks set up: the shipped language texts, built from the text form into
// a temporary folder and loaded (the table then stays in use whatever folder is current).
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <system_error>

#include <QGuiApplication>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/standins.h"
#include "model/waypoints.h"

namespace bench {

// A GUI application for fonts, pictures and the web map's browser, made once.
inline void anwendung() {
    static int argc = 1;
    static char name[] = "pelmoro_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        static QGuiApplication* app = new QApplication(argc, argv);
        (void)app;
    }
}

inline void load_shipped_texts() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("pelmoro_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    app::res_build_file(std::string(PELMORO_SOURCE_DIR) + "/data/pelmoro.txt",
                        (dir / "pelmoro.res").string(), true);
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    app::res_txt_reset();
    app::res_txt(1520); // any text that exists: the first lookup loads the table
    fs::current_path(here);
    fs::remove_all(dir);
}

// The shipped texts, the built-in position formats and the shipped datum table.
inline void load_texts_and_datums() {
    load_shipped_texts();
    geo::posform_builtin_fill();
    geo::datum_datei_lesen(std::string(PELMORO_SOURCE_DIR) + "/data/Datum.ini");
}

// The benchmarks' folder for their generated files, under the temporary folder: made at the
// first call and removed when the program ends.
inline const std::filesystem::path& work_dir() {
    struct Dir {
        std::filesystem::path path;
        ~Dir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Dir d{std::filesystem::temp_directory_path() /
                       ("pelmoro_bench_files_" + std::to_string(::getpid()))};
    std::filesystem::create_directories(d.path);
    return d.path;
}

// WGS 84 as the only datum, chosen, with the degrees-and-minutes format: what the list's
// position column needs.
inline void wgs84_einrichten() {
    auto& g = geo::state();
    geo::datum_rec wgs;
    wgs.name = "WGS 84";
    wgs.a = 6378137;
    wgs.f = 0.003352810665f;
    wgs.e2 = 2 * wgs.f - wgs.f * wgs.f;
    wgs.b = wgs.a * (1 - wgs.f);
    wgs.e2p = (wgs.a / wgs.b) * (wgs.a / wgs.b) - 1;
    wgs.n = (wgs.a - wgs.b) / (wgs.a + wgs.b);
    g.datum_tab = {wgs};
    g.datum_liste = {"WGS 84"};
    g.datum_wgs84 = 0;
    g.datum = 0;
    g.posform = 1;
}

// A generated track of n points as the only track ("bench"), starting one segment.
inline void track_machen(int32_t n) {
    draw::DrawState& d = draw::state();
    d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
    for (int32_t i = 0; i < n; ++i) {
        draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        p.lat = 570000000 + i * 37;
        p.lon = 100000000 - i * 23;
        p.time = 1000000000 + i;
        p.alt = static_cast<int16_t>(i % 3000);
        p.pulse = static_cast<int16_t>(60 + i % 120);
    }
    d.trackp[0].seg_start = -1;
    d.trackp[0].trk_start = 1;
    d.trackp_max = n - 1;
    d.track_max = 0;
    d.track_namen = {"bench"};
}

// An empty waypoint list on WGS 84 in degrees and minutes, with long names allowed, ready for
// a waypoint file job in the given format.
inline void wegpunkt_job_vorbereiten(const char* format) {
    app::reset_state();
    app::reset_jobs();
    model::reset_state();
    model::reset_import_batch();
    formats::reset_state();
    geo::state().datum = geo::state().datum_wgs84;
    geo::state().posform = 1;
    model::standin().form1.sort = 0;
    app::state().gps_name_len = 20;
    app::state().gps_symbolsatz = 0;
    model::state().wayp_format = format;
}

// An empty track list ready for reading the track file at path in the given track format.
inline void track_lesen_vorbereiten(const std::string& path, const char* format) {
    draw::reset_state();
    draw::state().track_max = 0;
    draw::state().track_namen = {"bench"};
    app::state().job_datei = path;
    app::state().track_format = format;
}

} // namespace bench
