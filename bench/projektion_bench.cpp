// The drawing's projections: one million positions carried onto the metric plane of the
// view in each projection mode (Lambert, Mercator, sinusoidal, the UTM grid), and onto the
// sheet through the screen transform. Reports positions per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/state.h"
#include "bench_support.h"
#include "zeichnung_support.h"
#include "draw/ansicht.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "geo/pos_text.h"
#include "geo/state.h"

namespace {

// Each benchmark passes a projection mode to ebene or schirm, which differ only in the conversion
// they time. Both call einrichten before the timed loop, so neither the setup nor the making of
// the positions counts towards the result.
constexpr int anzahl = 1000000;

// Scales degrees so that 180 would be 2^31: 45 gives 536870912. The value fits an int32_t only
// below 180 degrees.
int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }

// A view over southern Germany and one million positions in and around it.
std::vector<geo::pos_rec> einrichten(int16_t modus) {
    geo::reset_state();
    bench::wgs84_einrichten();
    auto& g = geo::state();
    // Modes 0 to 2 leave posform at 0; mode 3 puts its own number there, before pos_text is called
    // below.
    g.posform = modus >= 3 ? modus : 0;
    bench::zeichnung_einrichten(modus, 47.0, 9.0, 49.0, 13.0, 250000);
    std::string z, x, y;
    geo::pos_text(g.box_mitte, z, x, y, 0, -1);
    // Hands on the zone text that pos_text has just written for box_mitte.
    draw::zone_merken(z);
    // The fixed seed gives every mode the same positions, so their times can be compared.
    std::mt19937 gen(4711);
    // Reaches half a degree beyond the view on each side, so some positions lie outside it.
    std::uniform_real_distribution<double> b(46.5, 49.5), l(8.5, 13.5);
    std::vector<geo::pos_rec> v(anzahl);
    for (auto& p : v) p = {semi(b(gen)), semi(l(gen))};
    return v;
}

void ebene(benchmark::State& state, int16_t modus) {
    const auto pos = einrichten(modus);
    const auto& g = geo::state();
    float x = 0, y = 0;
    for (auto _ : state) {
        for (const auto& p : pos) {
            draw::wgs_to_xy_m(p, x, y, g.box_min, g.box_max);
            // Each pass overwrites x and y, so without these two calls the compiler could drop the
            // conversion.
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

void schirm(benchmark::State& state, int16_t modus) {
    const auto pos = einrichten(modus);
    float x = 0, y = 0;
    for (auto _ : state) {
        for (const auto& p : pos) {
            draw::wgs_to_screen(p, x, y, -1);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

void BM_PlaneLambert(benchmark::State& s) { ebene(s, 0); }
void BM_PlaneMercator(benchmark::State& s) { ebene(s, 1); }
void BM_PlaneSinusoidal(benchmark::State& s) { ebene(s, 2); }
void BM_PlaneUtmGrid(benchmark::State& s) { ebene(s, 3); }
void BM_ScreenLambert(benchmark::State& s) { schirm(s, 0); }
void BM_ScreenMercator(benchmark::State& s) { schirm(s, 1); }
void BM_ScreenSinusoidal(benchmark::State& s) { schirm(s, 2); }
void BM_ScreenUtmGrid(benchmark::State& s) { schirm(s, 3); }

} // namespace

// The time shown is for one pass over the million positions: 50 ms would mean 20 million per
// second.
BENCHMARK(BM_PlaneLambert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaneMercator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaneSinusoidal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaneUtmGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenLambert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenMercator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenSinusoidal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenUtmGrid)->Unit(benchmark::kMillisecond);
