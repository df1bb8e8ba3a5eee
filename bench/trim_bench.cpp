// The automatic trim of a recorded 1 000 000-point track in all five categories: repeated
// points, short segment marks, stays (one of them 20 000 points long), position spikes and
// altitude spikes spread over the track. Reports points per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/state.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/trim_suche.h"

namespace {

constexpr double semi_pro_meter = 2147483648.0 / 180.0 / 111319.49;

std::vector<draw::trackp_rec> aufgezeichnet(int32_t n) {
    std::vector<draw::trackp_rec> v(static_cast<size_t>(n));
    double x = 0;
    int32_t t = 1000000000;
    for (int32_t i = 0; i < n; ++i) {
        draw::trackp_rec& p = v[static_cast<size_t>(i)];
        // During the stay time runs on while x stands still, and latitude swings by 0 to 6 m. It
        // starts at index 400000, so the 100000-point run has none.
        const bool stay = i >= 400000 && i < 420000;
        if (stay) t += 1;
        else if (i % 997 != 0) {
            // Skipped at multiples of 997 outside the stay, so such a point repeats its
            // predecessor's longitude and time.
            x += 8;
            t += 1;
        }
        if (i % 50021 == 0) t += 900; // a pause in place
        p.lat = 570000000 + static_cast<int32_t>((i % 1499 == 0 ? 300 : (stay ? i % 7 : 0)) * semi_pro_meter);
        p.lon = 100000000 + static_cast<int32_t>(x * semi_pro_meter);
        p.time = t;
        p.alt = static_cast<int16_t>(i % 2003 == 0 ? 600 : 500);
        if (i % 5003 == 0) p.seg_start = -1;
    }
    v[0].seg_start = -1;
    v[0].trk_start = 1;
    return v;
}

void BM_TrimAutomatisch(benchmark::State& state) {
    app::reset_state();
    app::state().fakt_dist = 1000;
    const int32_t n = static_cast<int32_t>(state.range(0));
    draw::DrawState& d = draw::state();
    d.trackp = aufgezeichnet(n);
    d.trackp_max = n - 1;
    draw::track_kumulieren();
    // Copied after track_kumulieren, so each run starts from the same cumulated points.
    const std::vector<draw::trackp_rec> vorlage = d.trackp;
    int32_t weg = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.trackp = vorlage;
        d.trackp_max = n - 1;
        state.ResumeTiming();
        draw::TrimZaehler z{};
        weg = 0;
        for (int32_t kat = 0; kat < draw::trim_kat_anzahl; ++kat) weg += draw::trim_automatisch(kat, 0, z);
    }
    state.counters["removed"] = weg;
    // A point counts once per run, although every category goes over the track.
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
    draw::reset_state();
}
BENCHMARK(BM_TrimAutomatisch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
