// The own binary track file through the track file jobs: a track of n points (1 000 000 and a
// tenth of it, to show that the cost grows linearly) written by D_T_Schreiben into a new .t
// file and read back by D_T_Lesen_click into an empty track list. Reports points per second.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/track_jobs.h"
#include "platform/files.h"

namespace {

std::string bench_file() {
    return (std::filesystem::temp_directory_path() /
            ("pelmoro_track_bench_" + std::to_string(::getpid()) + ".t"))
        .string();
}

void make_track(int32_t n) {
    bench::track_machen(n);
    for (int32_t i = 0; i < n; i += 1000)
        draw::state().trackp[static_cast<size_t>(i)].text = "lap " + std::to_string(i / 1000);
}

void BM_TrackFileWrite(benchmark::State& state) {
    bench::load_shipped_texts();
    const int32_t n = static_cast<int32_t>(state.range(0));
    make_track(n);
    const std::string path = bench_file();
    app::state().track_format = "Track";
    for (auto _ : state) {
        state.PauseTiming();
        if (platform::file_exists(path)) platform::remove_file(path);
        app::state().job_datei = path;
        app::jobs().akt.clear();
        state.ResumeTiming();
        formats::D_T_Schreiben("");
        if (app::jobs().akt != "OK") state.SkipWithError("the file was not written");
    }
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
    platform::remove_file(path);
    draw::reset_state();
}

void BM_TrackFileRead(benchmark::State& state) {
    bench::load_shipped_texts();
    const int32_t n = static_cast<int32_t>(state.range(0));
    make_track(n);
    const std::string path = bench_file();
    app::state().track_format = "Track";
    app::state().job_datei = path;
    formats::D_T_Schreiben("");
    for (auto _ : state) {
        state.PauseTiming();
        bench::track_lesen_vorbereiten(path, "Track");
        state.ResumeTiming();
        formats::D_T_Lesen_click(0);
        if (draw::state().trackp_max != n - 1) state.SkipWithError("the track was not read whole");
    }
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
    platform::remove_file(path);
    draw::reset_state();
}

} // namespace

BENCHMARK(BM_TrackFileWrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFileRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
