// The waypoint editor's nearest-waypoint search: one full pass over 100 000 waypoints for a
// typed position, taken in the pieces between which the editor lets window events run.
// Reports the time of one pass, which every keystroke in a position field costs.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/state.h"
#include "geo/state.h"
#include "model/wayp_naechste.h"
#include "model/waypoints.h"

namespace {

constexpr int anzahl = 100000;
constexpr int32_t stueck = 1024;

void liste_einrichten() {
    app::reset_state();
    geo::reset_state();
    model::reset_state();
    model::ModelState& m = model::state();
    std::mt19937 zufall(7);
    std::uniform_real_distribution<double> lat(45.0, 55.0), lon(5.0, 15.0);
    m.wayp.resize(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
        w.name = "WP" + std::to_string(i);
        w.lat = static_cast<int32_t>(lat(zufall) * 2147483648.0 / 180.0);
        w.lon = static_cast<int32_t>(lon(zufall) * 2147483648.0 / 180.0);
    }
    m.wayp_max = anzahl - 1;
}

void BM_NaechsteWaypoints(benchmark::State& state) {
    liste_einrichten();
    const geo::pos_rec p{static_cast<int32_t>(50.0 * 2147483648.0 / 180.0),
                         static_cast<int32_t>(10.0 * 2147483648.0 / 180.0)};
    for (auto _ : state) {
        model::Naechste n;
        for (int32_t von = 0; von <= model::state().wayp_max; von += stueck)
            model::naechste_pruefen(p, von, von + stueck - 1, -1, n);
        benchmark::DoNotOptimize(n.abst[0]);
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}
BENCHMARK(BM_NaechsteWaypoints)->Unit(benchmark::kMillisecond);

} // namespace
