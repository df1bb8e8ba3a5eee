// The whole-process run of the large-list comparison (bench/large_lists.sh): reads a GPX or
// own waypoint file into an empty list through the reading job, as the main window's open
// command does (the duplicate checks of the import included), optionally writes the list
// again, and prints the seconds of each step. With -t it does the same with the tracks of a
// GPX or own track file (.t), read through the track jobs into an empty track list. The
// process ends without tearing the lists down, as the program does.
//
//   pelmoro_large_lists <file.gpx|file.wp> [out.gpx|out.wp]
//   pelmoro_large_lists -t <file.gpx|file.t> [out.gpx|out.t]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "formats/track_jobs.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/waypoints.h"

namespace {

namespace fs = std::filesystem;

void texte_laden() {
    const fs::path dir = fs::temp_directory_path() / ("pelmoro_large_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    app::res_build_file(std::string(PELMORO_SOURCE_DIR) + "/data/pelmoro.txt", (dir / "pelmoro.res").string(), true);
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    app::res_txt(1520);
    fs::current_path(here);
    fs::remove_all(dir);
}

std::string format_von(const std::string& path) {
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".wp") == 0 ? "Waypoints" : "GPS";
}

std::string track_format_von(const std::string& path) {
    return path.size() > 2 && path.compare(path.size() - 2, 2, ".t") == 0 ? "Track" : "GPS";
}

double sekunden_seit(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The track side: reads the tracks of in into the empty track list and writes them to out.
int tracks(const char* in, const char* out) {
    app::state().selfil.GPX_Tracks = 1; // each trk of a GPX file a track of its own
    const std::string ein = fs::absolute(in).string();
    auto t0 = std::chrono::steady_clock::now();
    app::state().track_format = track_format_von(ein);
    app::state().job_datei = ein;
    formats::D_T_Lesen_click(0);
    const draw::DrawState& d = draw::state();
    long tracks = 0;
    for (int32_t i = 0; i <= d.trackp_max; ++i) tracks += d.trackp[static_cast<size_t>(i)].trk_start != 0;
    std::printf("read %d track points (%ld tracks) in %.3f s\n", d.trackp_max + 1, tracks, sekunden_seit(t0));
    if (std::getenv("PELMORO_SPEICHER")) std::system(("grep -E 'VmHWM|VmRSS' /proc/" + std::to_string(::getpid()) + "/status").c_str());
    if (out) {
        const std::string aus = fs::absolute(out).string();
        // The own writer appends a block to a file that exists, the GPX writer keeps its
        // waypoints: the run starts without the old file.
        std::error_code ec;
        fs::remove(aus, ec);
        t0 = std::chrono::steady_clock::now();
        app::state().track_format = track_format_von(aus);
        app::state().job_datei = aus;
        app::jobs().akt.clear();
        formats::D_T_Schreiben("");
        std::printf("wrote %s in %.3f s (%s)\n", aus.c_str(), sekunden_seit(t0), app::jobs().akt.c_str());
    }
    std::fflush(stdout);
    std::_Exit(app::jobs().akt == "OK" || !out ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
    const bool track_lauf = argc > 1 && std::string(argv[1]) == "-t";
    if (argc < (track_lauf ? 3 : 2)) {
        std::fprintf(stderr, "usage: %s <in.gpx|in.wp> [out.gpx|out.wp]\n       %s -t <in.gpx|in.t> [out.gpx|out.t]\n",
                     argv[0], argv[0]);
        return 2;
    }
    texte_laden();
    geo::posform_builtin_fill();
    geo::datum_datei_lesen(std::string(PELMORO_SOURCE_DIR) + "/data/Datum.ini");
    geo::state().datum = geo::state().datum_wgs84;
    geo::state().posform = 1;
    app::state().gps_name_len = 20;
    app::state().gps_zeichensatz = -4;
    model::standin().form1.sort = 0;
    if (track_lauf) return tracks(argv[2], argc > 3 ? argv[3] : nullptr);

    const std::string ein = fs::absolute(argv[1]).string();
    auto t0 = std::chrono::steady_clock::now();
    model::state().wayp_format = format_von(ein);
    app::state().job_datei = ein;
    formats::D_W_Lesen("WR");
    std::printf("read %d waypoints in %.3f s\n", model::state().wayp_max + 1, sekunden_seit(t0));
    if (std::getenv("PELMORO_SPEICHER")) std::system(("grep -E 'VmHWM|VmRSS' /proc/" + std::to_string(::getpid()) + "/status").c_str());

    if (std::getenv("PELMORO_LISTE")) {
        // What the window asks of the list: another sort order, all rows marked.
        for (const int order : {3, 0}) {
            t0 = std::chrono::steady_clock::now();
            model::standin().form1.sort = static_cast<int16_t>(order);
            model::wayp_sort(model::sort_order_column(order));
            std::printf("sorted by order %d in %.3f s\n", order, sekunden_seit(t0));
        }
        t0 = std::chrono::steady_clock::now();
        platform::ListView& lv = model::state().Waypl2;
        for (long pos = 1; pos <= lv.Count(); ++pos) lv.set_selected(pos, true);
        std::printf("marked %ld rows in %.3f s\n", lv.selected_count(), sekunden_seit(t0));
    }
    if (argc > 2) {
        const std::string aus = fs::absolute(argv[2]).string();
        // The own writer appends a block to a file that exists; the program's save first
        // moves the old file aside, so the run starts without it.
        std::error_code ec;
        fs::remove(aus, ec);
        t0 = std::chrono::steady_clock::now();
        model::state().wayp_format = format_von(aus);
        app::state().job_datei = aus;
        app::jobs().akt.clear();
        formats::D_W_Schreiben("WR", false);
        std::printf("wrote %s in %.3f s (%s)\n", aus.c_str(), sekunden_seit(t0), app::jobs().akt.c_str());
    }
    std::fflush(stdout);
    std::_Exit(0);
}
