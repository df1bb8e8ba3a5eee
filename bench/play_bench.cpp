// One step of the track playback without waiting: the next point made current (the point
// report with its whole-track counts, the markers) and the marker's move, no drawing pass.
// It must cost the same on a track of a million points as on one of a thousand; the
// comparison shows what the step would cost if it counted the whole track every time.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/state.h"
#include "bench_support.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/gummiband.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "platform/events.h"
#include "ui/panel/zeich_st_play.h"

namespace {

bool sichtbar() { return true; }

// n points with times one second apart, a pause every thousand points, their screen places
// cached; the track edit mode on.
void einrichten(int32_t n) {
    bench::load_shipped_texts();
    geo::reset_state();
    bench::wgs84_einrichten();
    draw::reset_state();
    draw::reset_auswert();
    bench::track_machen(n);
    draw::DrawState& d = draw::state();
    for (int32_t i = 0; i < n; ++i) {
        draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        if (i % 1000 == 0) p.seg_start = -1;
        p.scr_x = 1.0f + static_cast<float>(i % 250);
        p.scr_y = 1.0f + static_cast<float>((i / 250) % 180);
        p.colour = 2;
    }
    draw::Zeichnung& z = d.zeichnung;
    z.massstab = 100000;
    z.feld_breite = 278.9f;
    z.feld_hoehe = 197.4f;
    draw::set_zeich_sichtbar(&sichtbar);
    app::state().zeich_einst.track_edit_aktiv = true;
    app::state().zeich_einst.play_aktiv = 1;
    draw::trackp_akt_setzen(0);
}

// Argument 0: the number of points; argument 1: 1 when the points changed before every step
// (the whole-track counts of the point report are taken anew, as after an edit), for
// comparison.
void BM_PlaySchritt(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    const bool geaendert = state.range(1) != 0;
    einrichten(n);
    platform::ScriptedTime zeit(1000.0);
    ui::PlayLauf lauf(ui::PlayAnzeige{}, [] { return 0.0f; });
    lauf.starten();
    const uint64_t paesse = draw::auswert_stand().zaehl_paesse;
    const uint64_t aufrufe = draw::auswert_stand().aufrufe;
    for (auto _ : state) {
        if (geaendert) ++draw::state().trackp_revision;
        if (!lauf.schritt()) draw::trackp_akt_setzen(0);
    }
    state.counters["points"] = n;
    state.counters["reports_per_step"] =
        static_cast<double>(draw::auswert_stand().aufrufe - aufrufe) / static_cast<double>(state.iterations());
    state.counters["whole_track_passes"] = static_cast<double>(draw::auswert_stand().zaehl_paesse - paesse);
    app::state().zeich_einst.play_aktiv = 0;
    draw::set_zeich_sichtbar(nullptr);
}
BENCHMARK(BM_PlaySchritt)
    ->Args({1000, 0})
    ->Args({1000000, 0})
    ->Args({1000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
