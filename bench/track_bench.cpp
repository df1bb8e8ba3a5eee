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
// BM_TrackFileRepairStop clicks Cancel in the middle of a repair's second reading and reports
// how long the job runs on after the click; BM_TrackRunningValues does the same for the
// running distances and times that end every reading.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/track_values.h"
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

// The header of an old file (version 150) titled "old".
platform::BinWriter alter_kopf() {
    platform::BinWriter w;
    w.bytes("PELmoro track");
    w.i16(150);
    w.i16(3);
    w.bytes("old");
    return w;
}

// An old file (version 150) of n records; each latitude's low half has its top bit set, which
// read as a text length is negative, and the last record's flags are damaged.
void alte_datei(const std::string& path, int32_t n) {
    platform::BinWriter w = alter_kopf();
    for (int32_t i = 0; i < n; ++i) {
        w.i32(0x8000 | ((i * 16) & 0x7fff));
        w.i32(-i);
        w.i32(1000 + i);
        w.u8(i == n - 1 ? 16 : 0);
    }
    platform::write_file_atomic(path, w.data());
}

using Uhr = std::chrono::steady_clock;

// The times between runs of the window events, over several readings.
struct Abstaende {
    double laengste = 0, summe = 0;
    int64_t anzahl = 0;
    void dazu(const std::vector<Uhr::time_point>& laeufe) {
        for (size_t i = 1; i < laeufe.size(); ++i) {
            const double ms = std::chrono::duration<double, std::milli>(laeufe[i] - laeufe[i - 1]).count();
            laengste = std::max(laengste, ms);
            summe += ms;
            ++anzahl;
        }
    }
    void melden(benchmark::State& state) const {
        state.counters["longest_ms_between_event_runs"] = laengste;
        state.counters["mean_ms_between_event_runs"] = anzahl > 0 ? summe / static_cast<double>(anzahl) : 0;
    }
};

// Makes an old file with datei, reads it again and again and notes every run of the window
// events from the forward reading's last record place (the place vorwaerts of the reading) to
// the last record place of the whole reading: the search and, where a try won, its second
// reading. A click on Cancel takes effect at the next run. Reports the longest and the mean
// time between two runs, and the runs per reading; the reading must end with punkte points.
// With klick above 0 the user clicks Cancel at the first run from record place klick on: then
// it also reports the time from that run to the end of the reading job (its ends included),
// which is how long the user waits after the click.
void laeufe_messen(benchmark::State& state, const std::function<void(const std::string&)>& datei,
                   uint64_t vorwaerts, int32_t punkte, uint64_t klick = 0) {
    bench::anwendung();
    bench::load_shipped_texts();
    const std::string path = bench_file();
    datei(path);
    std::vector<Uhr::time_point> laeufe;
    bool suche = false, geklickt = false;
    uint64_t start = 0;
    Uhr::time_point letzter, beim_klick;
    formats::track_records_beobachten([&] {
        if (suche) {
            letzter = Uhr::now();
        } else if (formats::track_records_gezaehlt() - start >= vorwaerts) {
            suche = true;
            laeufe.push_back(Uhr::now());
        }
    });
    platform::ZeitHooks hooks;
    hooks.do_events = [&] {
        QCoreApplication::processEvents();
        if (suche) laeufe.push_back(Uhr::now());
        if (klick > 0 && !geklickt && formats::track_records_gezaehlt() - start >= klick) {
            geklickt = true;
            beim_klick = Uhr::now();
            app::jobs().job_abbruch = 1;
        }
    };
    const platform::ZeitHooks vorher = platform::set_zeit_hooks(hooks);
    Abstaende abstaende;
    double bis_zum_ende = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::track_lesen_vorbereiten(path, "Track");
        app::jobs().job_abbruch = 0;
        laeufe.clear();
        suche = false;
        geklickt = false;
        start = formats::track_records_gezaehlt();
        state.ResumeTiming();
        formats::D_T_Lesen_click(0);
        state.PauseTiming();
        const Uhr::time_point ende = Uhr::now();
        // The last record place ends the last interval; the reading's ends after it are
        // those of every reading.
        laeufe.push_back(letzter);
        abstaende.dazu(laeufe);
        if (klick > 0 && !geklickt) {
            state.SkipWithError("the reading ended before the click");
            break;
        }
        if (klick == 0 && draw::state().trackp_max != punkte - 1) {
            state.SkipWithError("the reading did not keep its points");
            break;
        }
        if (klick > 0) bis_zum_ende += std::chrono::duration<double, std::milli>(ende - beim_klick).count();
        state.ResumeTiming();
    }
    platform::set_zeit_hooks(vorher);
    formats::track_records_beobachten(nullptr);
    abstaende.melden(state);
    state.counters["event_runs_per_reading"] =
        static_cast<double>(abstaende.anzahl) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    if (klick > 0)
        state.counters["ms_from_click_to_end"] =
            bis_zum_ende / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    platform::remove_file(path);
    draw::reset_state();
}

void BM_TrackFileRepairSearch(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    laeufe_messen(state, [n](const std::string& path) { alte_datei(path, n); }, static_cast<uint64_t>(n), n - 1);
}

// An old file (version 150) of 1000 records without texts, then n records in the layout with
// texts, each of laenge characters "A". Read without texts, the first text's bytes give a
// latitude beyond 90 degrees, so that the forward reading ends there and the first try of the
// search, at record 1000, reads to the end: its second reading takes in the n records again.
void datei_mit_texten(const std::string& path, int32_t n, int32_t laenge) {
    platform::BinWriter w = alter_kopf();
    const std::string text(static_cast<size_t>(laenge), 'A');
    for (int32_t i = 0; i < 1000 + n; ++i) {
        w.i32(i * 16);
        w.i32(-i);
        w.i32(1000 + i);
        w.u8(0);
        if (i < 1000) continue;
        w.i16(static_cast<int16_t>(laenge));
        w.bytes(text);
    }
    platform::write_file_atomic(path, w.data());
}

// A click on Cancel in the middle of the repair's second reading (BM_TrackFileRepairStop):
// n records with texts of the given length, a few characters as on a logger's laps or the
// most a text can hold. The time from the event run that delivers the click to the end of the
// reading job, and the runs of the window events in the search and the second reading.
void BM_TrackFileRepairStop(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const int32_t laenge = static_cast<int32_t>(state.range(1));
    // The forward reading reads the old records, the first with a text and the damaged place;
    // the search's one try and the second reading each read the n records and the end.
    const uint64_t vorwaerts = 1002, versuch = static_cast<uint64_t>(n) + 1;
    laeufe_messen(state, [n, laenge](const std::string& path) { datei_mit_texten(path, n, laenge); }, vorwaerts,
                  1000 + n, vorwaerts + versuch + static_cast<uint64_t>(n) / 2);
}

// The running distances and times after a reading of n points (BM_TrackRunningValues), as
// the reader's end computes them: the longest and the mean time between two runs of the
// window events, which deliver a click on Cancel; then once more with a click at the run in
// the middle, and the time from that run to the end.
void BM_TrackRunningValues(benchmark::State& state) {
    bench::anwendung();
    const int32_t n = static_cast<int32_t>(state.range(0));
    bench::track_machen(n);
    std::vector<Uhr::time_point> laeufe;
    size_t klick_bei = 0; // the run that clicks (0 none)
    platform::ZeitHooks hooks;
    hooks.do_events = [&] {
        QCoreApplication::processEvents();
        laeufe.push_back(Uhr::now());
        if (laeufe.size() == klick_bei) app::jobs().job_abbruch = 1;
    };
    const platform::ZeitHooks vorher = platform::set_zeit_hooks(hooks);
    Abstaende abstaende;
    app::jobs().job_abbruch = 0;
    for (auto _ : state) {
        laeufe.assign(1, Uhr::now());
        if (!draw::track_kumulieren_abbrechbar()) state.SkipWithError("the values were stopped");
        laeufe.push_back(Uhr::now());
        abstaende.dazu(laeufe);
    }
    abstaende.melden(state);
    laeufe.assign(1, Uhr::now());
    klick_bei = 1 + static_cast<size_t>(n / draw::kumulieren_halt_abstand / 2);
    const bool ganz = draw::track_kumulieren_abbrechbar();
    const Uhr::time_point ende = Uhr::now();
    if (ganz || laeufe.size() < klick_bei) state.SkipWithError("the click did not stop the values");
    else state.counters["ms_from_click_to_end"] = std::chrono::duration<double, std::milli>(ende - laeufe[klick_bei - 1]).count();
    app::jobs().job_abbruch = 0;
    platform::set_zeit_hooks(vorher);
    draw::reset_state();
}

} // namespace

BENCHMARK(BM_TrackFileRepairSearch)->Arg(1000000)->Arg(6000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFileRepairStop)->Args({3000000, 4})->Args({12000, 32767})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackRunningValues)->Arg(2000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFileWrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFileRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
