// GPX tracks of 1 000 000 points beside GPSBabel on the same generated file: the track jobs'
// GPX writer (D_T_Schreiben) and reader (D_T_Lesen_click into an empty track list), and
// "gpsbabel -t -i gpx -f in.gpx -o gpx -F out.gpx". Reports points per second and, for
// GPSBabel, the peak memory of its process (our own peak is the benchmark process's).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/track_jobs.h"
#include "platform/files.h"

namespace {

constexpr int32_t punkte = 1000000;

std::string pfad(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("pelmoro_gpx_bench_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

void track_machen() {
    bench::track_machen(punkte);
    for (int32_t i = 0; i < punkte; i += 10000) draw::state().trackp[static_cast<size_t>(i)].seg_start = -1;
}

// The generated file, written once by the program's own writer and removed at the end.
struct Eingabe {
    std::string datei;
    Eingabe() : datei(pfad("in.gpx")) {
        bench::load_shipped_texts();
        track_machen();
        app::state().job_datei = datei;
        app::state().track_format = "GPS";
        app::state().selfil.GPX_Tracks = 1;
        formats::D_T_Schreiben("");
        draw::reset_state();
    }
    ~Eingabe() {
        if (platform::file_exists(datei)) platform::remove_file(datei);
    }
};

const std::string& eingabe() {
    static const Eingabe e;
    return e.datei;
}

double peak_mb_self() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

void BM_GpxTrackWrite(benchmark::State& state) {
    eingabe();
    track_machen();
    const std::string p = pfad("out.gpx");
    for (auto _ : state) {
        state.PauseTiming();
        if (platform::file_exists(p)) platform::remove_file(p); // a new file each time
        state.ResumeTiming();
        app::state().job_datei = p;
        app::state().track_format = "GPS";
        app::jobs().akt.clear();
        formats::D_T_Schreiben("");
        if (app::jobs().akt != "OK") state.SkipWithError("the file was not written");
    }
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(punkte) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB_process"] = peak_mb_self();
    platform::remove_file(p);
    draw::reset_state();
}

void BM_GpxTrackRead(benchmark::State& state) {
    const std::string& in = eingabe();
    for (auto _ : state) {
        state.PauseTiming();
        bench::track_lesen_vorbereiten(in, "GPS");
        state.ResumeTiming();
        formats::D_T_Lesen_click(0);
        if (draw::state().trackp_max != punkte - 1) state.SkipWithError("the track was not read whole");
    }
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(punkte) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB_process"] = peak_mb_self();
    draw::reset_state();
}

// GPSBabel reads and writes the same file; its peak memory is measured by /usr/bin/time.
void BM_GpsbabelGpxToGpx(benchmark::State& state) {
    const std::string& in = eingabe();
    const std::string out = pfad("babel.gpx");
    const std::string mem = pfad("babel.mem");
    const std::string cmd = "/usr/bin/time -f %M -o '" + mem + "' gpsbabel -t -i gpx -f '" + in +
                            "' -o gpx -F '" + out + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("gpsbabel failed or is missing");
    }
    std::string kb;
    platform::read_file(mem, kb);
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(punkte) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB_gpsbabel"] = std::atof(kb.c_str()) / 1024.0;
    for (const std::string& f : {out, mem})
        if (platform::file_exists(f)) platform::remove_file(f);
}

} // namespace

BENCHMARK(BM_GpxTrackWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GpxTrackRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GpsbabelGpxToGpx)->Unit(benchmark::kMillisecond)->Iterations(1);
