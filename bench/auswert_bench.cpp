// The track evaluation on a track of a million points: the statistics of a marked range of
// them (one pass, well under a second), the whole range report, a step of the current point
// while the range stays (served from the cached report, no pass over the range), and the
// highlight of a range, whose cost follows the length of the range, not of the track.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/state.h"
#include "bench_support.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/gummiband.h"
#include "draw/mark_bereich.h"
#include "draw/trackpoints.h"
#include "platform/aufzeichnung.h"
#include "print/druck_hilfen.h"

namespace {

constexpr int32_t million = 1000000;

bool sichtbar() { return true; }

// A million points with times, altitudes and pulses, a pause every thousand points, their
// screen places cached; the evaluation in the track editing mode.
void einrichten() {
    static bool fertig = false;
    if (fertig) return;
    fertig = true;
    bench::load_shipped_texts();
    geo::reset_state();
    bench::wgs84_einrichten();
    bench::track_machen(million);
    draw::DrawState& d = draw::state();
    for (int32_t i = 0; i < million; ++i) {
        draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        if (i % 1000 == 0) p.seg_start = -1;
        p.scr_x = 1.0f + static_cast<float>(i % 250);
        p.scr_y = 1.0f + static_cast<float>((i / 250) % 180);
        p.colour = 2;
    }
    auto& z = d.zeichnung;
    z.feld_breite = 278.9f;
    z.feld_hoehe = 197.4f;
    app::state().zeich_einst.track_edit_aktiv = true;
}

void BM_Bereichsstatistik(benchmark::State& state) {
    einrichten();
    const auto n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        const draw::BereichStatistik s = draw::bereich_statistik(0, n - 1, 5);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Bereichsstatistik)->Arg(million)->Unit(benchmark::kMillisecond);

// The report written anew: the range changes at every call.
void BM_Bereichsbericht(benchmark::State& state) {
    einrichten();
    app::AppState& a = app::state();
    int32_t k = 0;
    for (auto _ : state) {
        a.mark_von = k++ % 2;
        a.mark_bis = million - 1;
        draw::auswert();
    }
    state.counters["passes"] = static_cast<double>(draw::auswert_stand().bereich_paesse);
}
BENCHMARK(BM_Bereichsbericht)->Unit(benchmark::kMillisecond);

// Stepping through the track while the whole track is marked.
void BM_PunktSchrittMitBereich(benchmark::State& state) {
    einrichten();
    app::AppState& a = app::state();
    a.mark_von = 0;
    a.mark_bis = million - 1;
    draw::auswert();
    const uint64_t paesse = draw::auswert_stand().bereich_paesse;
    const uint64_t aufrufe = draw::auswert_stand().aufrufe;
    int32_t i = 0;
    for (auto _ : state) draw::trackp_akt_setzen(i++ % million);
    if (draw::auswert_stand().bereich_paesse != paesse) state.SkipWithError("a step passed over the range");
    state.counters["evaluations"] = static_cast<double>(draw::auswert_stand().aufrufe - aufrufe);
}
BENCHMARK(BM_PunktSchrittMitBereich)->Unit(benchmark::kMicrosecond);

// Highlighting ranges of the given length, alternately at two places of the track.
void BM_Hervorhebung(benchmark::State& state) {
    einrichten();
    draw::set_zeich_sichtbar(&sichtbar);
    platform::AufzeichnungsFlaeche f(1000, 700);
    f.set_scale(0, 0, 278.9f, 197.4f);
    print::state().zeich = &f;
    const auto laenge = static_cast<int32_t>(state.range(0));
    int32_t k = 0;
    for (auto _ : state) {
        const int32_t von = (k++ % 2) * 400000 + 1000;
        draw::mark_bereich(1, von, von + laenge);
        state.PauseTiming();
        f.aufrufe.clear();
        state.ResumeTiming();
    }
    print::state().zeich = nullptr;
    draw::set_zeich_sichtbar(nullptr);
    state.SetComplexityN(laenge);
}
BENCHMARK(BM_Hervorhebung)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
