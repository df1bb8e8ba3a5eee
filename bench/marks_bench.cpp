// The edit menu's marking on a long list: 100 000 waypoints with rows; marking every row,
// inverting the marks (each followed by the count and the saved marks, as the commands do)
// and deleting the marked half without questions. Reports the time of one command.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <string>

#include "app/state.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/wayp_delete.h"
#include "model/waypoints.h"

namespace {

constexpr int anzahl = 100000;

// Resets the app, geo and model state first, so a repeated call builds the same list again and no
// marks or rows carry over.
void liste_einrichten() {
    app::reset_state();
    geo::reset_state();
    model::reset_state();
    bench::load_shipped_texts();
    bench::wgs84_einrichten();
    model::ModelState& s = model::state();
    s.wayp.resize(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        model::wayp_rec& w = s.wayp[static_cast<size_t>(i)];
        w.name = "WP" + std::to_string(i);
        w.comment = "c" + std::to_string(i % 97);
        // The largest values, 99 999 000 here and -69 999 300 for the longitude, fit in 32 bits; a
        // much larger anzahl would overflow.
        w.lat = i * 1000;
        w.lon = -i * 700;
    }
    // Holds the last index, 99 999, not the count.
    s.wayp_max = anzahl - 1;
    model::standin().form1.sort = 0;
    for (int32_t i = 0; i < anzahl; ++i) model::waypl_einfueg(i, false);
}

void BM_MarkAll(benchmark::State& state) {
    liste_einrichten();
    platform::ListView& lv = model::state().Waypl2;
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the marks off the clock; otherwise every pass after the first would mark rows
        // already marked.
        lv.set_marks([](long, bool) { return false; });
        state.ResumeTiming();
        lv.set_marks([](long, bool) { return true; });
        model::wp_count_show();
    }
    state.counters["rows"] = static_cast<double>(lv.Count());
}

void BM_InvertMarks(benchmark::State& state) {
    liste_einrichten();
    platform::ListView& lv = model::state().Waypl2;
    // With even positions marked, each inversion sets 50 000 marks and clears 50 000, so passes
    // need no reset between them.
    lv.set_marks([](long p, bool) { return p % 2 == 0; });
    for (auto _ : state) {
        lv.set_marks([](long, bool an) { return !an; });
        model::wp_count_show();
    }
    state.counters["rows"] = static_cast<double>(lv.Count());
}

void BM_DeleteMarkedHalf(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Deleting uses the list up, so each pass rebuilds it off the clock.
        liste_einrichten();
        model::state().Waypl2.set_marks([](long p, bool) { return p % 2 == 0; });
        state.ResumeTiming();
        model::wayp_loesch(-2);
    }
    state.counters["rows left"] = static_cast<double>(model::state().Waypl2.Count());
}

} // namespace

BENCHMARK(BM_MarkAll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InvertMarks)->Unit(benchmark::kMillisecond)->Iterations(5);
// The fixed count keeps the library from repeating the costly untimed rebuild until enough timed
// work has accumulated.
BENCHMARK(BM_DeleteMarkedHalf)->Unit(benchmark::kMillisecond)->Iterations(2);
