// Ordering the loaded tracks after a read: 1000 tracks of 1000 points each (a million
// points) sorted by the times of their first points, and the same tracks, already in order,
// chained after an append with one track to be turned round. Each run starts from the same
// array; the user's answer is Yes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "app/state.h"
#include "bench_support.h"
#include "draw/tracks_chrono.h"
#include "draw/trackpoints.h"
#include "platform/boxes.h"

namespace {

constexpr int tracks = 1000;
constexpr int punkte = 1000;

// Tracks in the order of `reihe`, each of `punkte` points on a line of its own, starting
// at the time of its position in the chronology.
std::vector<draw::trackp_rec> tracks_bauen(const std::vector<int>& reihe) {
    std::vector<draw::trackp_rec> v;
    v.reserve(static_cast<size_t>(tracks) * punkte);
    for (int t : reihe) {
        for (int i = 0; i < punkte; ++i) {
            draw::trackp_rec p;
            p.lat = 500000000 + t * 200000 + i * 100;
            p.lon = 100000000 + i * 100;
            p.time = 100000000 + t * 10000 + i;
            p.trk_start = i == 0 ? 1 : 0;
            p.seg_start = i == 0 ? -1 : 0;
            p.trk_no = t;
            v.push_back(p);
        }
    }
    return v;
}

struct JaBoxen {
    JaBoxen() {
        auto b = std::make_unique<platform::ScriptedBoxes>();
        boxen = b.get();
        alt = platform::set_boxes(std::move(b));
    }
    ~JaBoxen() { platform::set_boxes(std::move(alt)); }
    void ja() {
        boxen->asked.clear();
        boxen->msg_answers.assign(4, platform::vbYes);
    }
    platform::ScriptedBoxes* boxen;
    std::unique_ptr<platform::Boxes> alt;
};

// The tracks in the order of `reihe` ordered again and again, each run from the same array
// and answered Yes; returns how many questions the last run asked.
size_t ordnen(benchmark::State& state, const std::vector<int>& reihe, bool ohne_zeiten, int16_t angehaengt) {
    app::reset_state();
    bench::load_shipped_texts();
    draw::reset_state();
    std::vector<draw::trackp_rec> vorlage = tracks_bauen(reihe);
    if (ohne_zeiten)
        for (draw::trackp_rec& p : vorlage) p.time = 0;
    JaBoxen boxen;
    for (auto _ : state) {
        state.PauseTiming();
        draw::DrawState& d = draw::state();
        d.trackp = vorlage;
        d.trackp_max = static_cast<int32_t>(vorlage.size()) - 1;
        boxen.ja();
        state.ResumeTiming();
        draw::tracks_chronologisch(angehaengt);
        benchmark::DoNotOptimize(d.trackp.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tracks) * punkte);
    return boxen.boxen->asked.size();
}

void BM_TracksSortieren(benchmark::State& state) {
    std::vector<int> reihe(tracks);
    std::iota(reihe.begin(), reihe.end(), 0);
    std::shuffle(reihe.begin(), reihe.end(), std::mt19937(4711));
    ordnen(state, reihe, false, 0);
    if (draw::state().trackp[0].time != 100000000) state.SkipWithError("not sorted");
}
BENCHMARK(BM_TracksSortieren)->Unit(benchmark::kMillisecond);

void BM_TracksVerketten(benchmark::State& state) {
    std::vector<int> reihe(tracks);
    std::iota(reihe.begin(), reihe.end(), 0);
    // Track 1 lies at the end of the chain: everything after track 0 is rewritten.
    std::rotate(reihe.begin() + 1, reihe.begin() + 2, reihe.end());
    if (ordnen(state, reihe, true, -1) != 1) state.SkipWithError("chaining not offered");
}
BENCHMARK(BM_TracksVerketten)->Unit(benchmark::kMillisecond);

} // namespace
