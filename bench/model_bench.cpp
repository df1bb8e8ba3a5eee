// The waypoint list's sorting: 50 000 waypoints with rows in the main window's list, sorted
// by name and by distance from the reference point (rewriting the column of the order and
// the sort key of every row, then ordering the rows). Reports the time of one sort.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "geo/geodesy.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/waypoints.h"

namespace {

constexpr int anzahl = 50000;

void liste_einrichten() {
    app::reset_state();
    geo::reset_state();
    model::reset_state();
    bench::load_shipped_texts();
    bench::wgs84_einrichten();

    model::ModelState& s = model::state();
    s.ref_point = model::refp_rec{"REF", static_cast<int32_t>(47.0 / 180 * 2147483648.0),
                                  static_cast<int32_t>(11.0 / 180 * 2147483648.0)};
    std::mt19937 gen(4711);
    std::uniform_real_distribution<double> b(44, 50), l(5, 17);
    std::uniform_int_distribution<int> z(0, 35);
    const char* zeichen = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    s.wayp.resize(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        model::wayp_rec& w = s.wayp[static_cast<size_t>(i)];
        for (int k = 0; k < 8; ++k) w.name += zeichen[z(gen)];
        if (i % 7 == 0) w.name.insert(4, "-");
        w.comment = i % 5 == 0 ? "@T" + std::to_string(i % 100) : "hut " + std::to_string(i);
        w.lat = static_cast<int32_t>(b(gen) / 180 * 2147483648.0);
        w.lon = static_cast<int32_t>(l(gen) / 180 * 2147483648.0);
        w.alt = static_cast<int16_t>(i % 3000);
        w.time = 900000000 + i * 60;
        geo::dist_int(geo::pos_rec{w.lat, w.lon}, geo::pos_rec{s.ref_point.lat, s.ref_point.lon},
                      w.dist, w.bearing);
    }
    s.wayp_max = anzahl - 1;
    model::standin().form1.sort = 0;
    for (int32_t i = 0; i < anzahl; ++i) model::waypl_einfueg(i, i % 10 == 0);
}

// Sorts by the order; before each timed sort the rows are put into the other order untimed.
void sortieren(benchmark::State& state, int order, int vorher) {
    liste_einrichten();
    for (auto _ : state) {
        state.PauseTiming();
        model::standin().form1.sort = static_cast<int16_t>(vorher);
        model::wayp_sort(model::sort_order_column(vorher));
        state.ResumeTiming();
        model::standin().form1.sort = static_cast<int16_t>(order);
        model::wayp_sort(model::sort_order_column(order));
    }
    state.counters["rows"] = static_cast<double>(model::state().Waypl2.Count());
}

void BM_SortByName(benchmark::State& state) { sortieren(state, 0, 4); }
void BM_SortByDistance(benchmark::State& state) { sortieren(state, 4, 0); }

} // namespace

BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByDistance)->Unit(benchmark::kMillisecond)->Iterations(3);
