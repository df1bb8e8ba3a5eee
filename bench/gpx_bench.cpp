// Writing a list of waypoints as a GPX file and reading that file into an empty list, through
// the waypoint file jobs: throughput in bytes of the file per second. The cost must grow
// linearly with the number of waypoints, so 100 000 waypoints should show the rate of 50 000.
// Also a file of tracks alone opened as a waypoint file (as a GPX file named on the command
// line is), up to the question whether to open its track: the list gets nothing from it.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <unistd.h>

#include <filesystem>
#include <random>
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
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }


void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    bench::load_texts_and_datums();
}

void fresh_state() { bench::wegpunkt_job_vorbereiten("GPS"); }

// n waypoints with distinct names and places, comments with umlauts, some with categories
// and proximities.
void fill_list(int n) {
    fresh_state();
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> lat(44, 50), lon(5, 17);
    for (int i = 0; i < n; ++i) {
        model::wayp_io_rec r;
        r.name = "WP" + std::to_string(i);
        r.comment = i % 4 == 0 ? "[Food]Gasthof M\xfcller " + std::to_string(i) : "H\xfctte am See";
        r.lat = semi(lat(gen));
        r.lon = semi(lon(gen));
        r.time = 900000000 + i * 60;
        r.alt = static_cast<int16_t>(i % 3000);
        r.prox = static_cast<int16_t>(i % 7 == 0 ? 3 : 0);
        model::wayp_import(r, 0);
    }
    model::wayp_io_rec end;
    model::wayp_import(end, 1);
}

std::string path_for(int n) {
    return (bench::work_dir() / ("list" + std::to_string(n) + ".gpx")).string();
}

size_t file_size(const std::string& p) {
    std::error_code ec;
    const auto s = fs::file_size(p, ec);
    return ec ? 0 : static_cast<size_t>(s);
}

void BM_GpxWrite(benchmark::State& state) {
    prepare();
    const int n = static_cast<int>(state.range(0));
    fill_list(n);
    const std::string p = path_for(n);
    for (auto _ : state) {
        app::state().job_datei = p;
        app::jobs().akt.clear();
        formats::D_W_Schreiben("WR", false);
    }
    const size_t bytes = file_size(p);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["waypoints"] = static_cast<double>(model::state().wayp_max + 1);
    state.SetLabel(app::jobs().akt == "OK" ? "OK" : "FAILED");
}
BENCHMARK(BM_GpxWrite)->Arg(50000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GpxRead(benchmark::State& state) {
    prepare();
    const int n = static_cast<int>(state.range(0));
    const std::string p = path_for(n);
    if (file_size(p) == 0) {
        fill_list(n);
        app::state().job_datei = p;
        formats::D_W_Schreiben("WR", false);
    }
    for (auto _ : state) {
        state.PauseTiming();
        fresh_state();
        state.ResumeTiming();
        app::state().job_datei = p;
        formats::D_W_Lesen("WR");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file_size(p)));
    state.counters["waypoints"] = static_cast<double>(model::state().wayp_max + 1);
}
BENCHMARK(BM_GpxRead)->Arg(50000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One track of n points as the track writer writes it.
std::string track_datei_fuer(int n) {
    const std::string p = (bench::work_dir() / ("tracks" + std::to_string(n) + ".gpx")).string();
    if (file_size(p) == 0) {
        fresh_state();
        bench::track_machen(n);
        app::state().job_datei = p;
        app::state().track_format = "GPS";
        app::state().selfil.GPX_Tracks = 1;
        formats::D_T_Schreiben("");
        draw::reset_state();
    }
    return p;
}

void BM_GpxReadTracksOnly(benchmark::State& state) {
    prepare();
    const int n = static_cast<int>(state.range(0));
    const std::string p = track_datei_fuer(n);
    for (auto _ : state) {
        state.PauseTiming();
        fresh_state();
        state.ResumeTiming();
        app::state().job_datei = p;
        formats::D_W_Lesen("WR");
        if (app::state().track_datei_offen != p) state.SkipWithError("the track was not noticed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file_size(p)));
    state.counters["track_points"] = n;
}
BENCHMARK(BM_GpxReadTracksOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
