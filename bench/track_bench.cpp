// The own binary track file through the track file jobs: a track of n points (1 000 000 and a
// tenth of it, to show that the cost grows linearly) written by D_T_Schreiben into a new .t
// file and read back by D_T_Lesen_click into an empty track list. Reports points per second.
//
// The repair search of an old file (BM_TrackFileRepairSearch): n records without texts whose
// last one is damaged and that no switch to the layout with texts reads, so that the search
// tries every record, as with the six million records of a long logger file. Reports the
// longest and the mean time between two runs of the window events during the search, from the
// forward reading's last record to the search's last (a click on Cancel takes effect at the
// next run), with Qt's event processing in each run; every record place notes the clock.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/track_file.h"
#include "formats/track_jobs.h"
#include "platform/binary.h"
#include "platform/events.h"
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

// An old file (version 150) of n records; each latitude's low half has its top bit set, which
// read as a text length is negative, and the last record's flags are damaged.
void alte_datei(const std::string& path, int32_t n) {
    platform::BinWriter w;
    w.bytes("PELmoro track");
    w.i16(150);
    w.i16(3);
    w.bytes("old");
    for (int32_t i = 0; i < n; ++i) {
        w.i32(0x8000 | ((i * 16) & 0x7fff));
        w.i32(-i);
        w.i32(1000 + i);
        w.u8(i == n - 1 ? 16 : 0);
    }
    platform::write_file_atomic(path, w.data());
}

void BM_TrackFileRepairSearch(benchmark::State& state) {
    bench::anwendung();
    bench::load_shipped_texts();
    const int32_t n = static_cast<int32_t>(state.range(0));
    const std::string path = bench_file();
    alte_datei(path, n);
    using Uhr = std::chrono::steady_clock;
    std::vector<Uhr::time_point> laeufe;
    bool suche = false;
    // Every run of the window events: Qt's own, and its time noted while the search runs
    // (from the forward reading's last record on).
    uint64_t start = 0;
    Uhr::time_point letzter;
    formats::track_records_beobachten([&] {
        if (suche) {
            letzter = Uhr::now();
        } else if (formats::track_records_gezaehlt() - start >= static_cast<uint64_t>(n)) {
            suche = true;
            laeufe.push_back(Uhr::now());
        }
    });
    platform::ZeitHooks hooks;
    hooks.do_events = [&] {
        QCoreApplication::processEvents();
        if (suche) laeufe.push_back(Uhr::now());
    };
    const platform::ZeitHooks vorher = platform::set_zeit_hooks(hooks);
    double laengste = 0, summe = 0;
    int64_t abstaende = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::track_lesen_vorbereiten(path, "Track");
        app::jobs().job_abbruch = 0;
        laeufe.clear();
        suche = false;
        start = formats::track_records_gezaehlt();
        state.ResumeTiming();
        formats::D_T_Lesen_click(0);
        state.PauseTiming();
        // The search's last record place ends the last interval; the reading's ends after it
        // are those of every reading.
        laeufe.push_back(letzter);
        if (draw::state().trackp_max != n - 2) state.SkipWithError("the intact records were not kept");
        for (size_t i = 1; i < laeufe.size(); ++i) {
            const double ms = std::chrono::duration<double, std::milli>(laeufe[i] - laeufe[i - 1]).count();
            laengste = std::max(laengste, ms);
            summe += ms;
            ++abstaende;
        }
        state.ResumeTiming();
    }
    platform::set_zeit_hooks(vorher);
    formats::track_records_beobachten(nullptr);
    state.counters["longest_ms_between_event_runs"] = laengste;
    state.counters["mean_ms_between_event_runs"] = abstaende > 0 ? summe / static_cast<double>(abstaende) : 0;
    state.counters["event_runs_per_search"] =
        static_cast<double>(abstaende) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    platform::remove_file(path);
    draw::reset_state();
}

} // namespace

BENCHMARK(BM_TrackFileRepairSearch)->Arg(1000000)->Arg(6000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFileWrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFileRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
