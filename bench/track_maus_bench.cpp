// Track editing on the drawing window over a track of 1 000 000 drawn points: marking the
// points inside a frame, the range between pauses around a point, and a hand insertion
// near the start of the track (every later point moves up by one). Each must end well under
// a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "app/state.h"
#include "bench_support.h"
#include "zeichnung_support.h"
#include "draw/ansicht.h"
#include "draw/current_point.h"
#include "draw/mark_befehle.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "geo/state.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_tp.h"

namespace {

constexpr int32_t anzahl = 1000000;

// A drawn view at 1 : 100 000 and a wandering track of a million points in it with a pause
// every 1000 points, their screen places cached as after a drawing.
void einrichten() {
    static bool texte = false;
    if (!texte) {
        bench::load_shipped_texts();
        texte = true;
    }
    geo::reset_state();
    bench::wgs84_einrichten();
    geo::state().posform = 0;
    draw::reset_state();
    draw::Zeichnung& a = bench::zeichnung_einrichten(0, 47.9, 11.3, 48.1, 11.7, 100000);
    a.fenster_fakt_x = a.fenster_fakt_y = 3;
    app::state().zeich_einst.zeich_status = 0;
    app::state().zeich_einst.track_edit_aktiv = true;
    auto& s = draw::state();
    s.trackp.assign(anzahl, draw::trackp_rec{});
    s.trackp_max = anzahl - 1;
    s.track_max = 0;
    s.track_namen = {"T"};
    std::mt19937 gen(4711);
    std::normal_distribution<double> schritt(0, 0.0004);
    double lat = 48.0, lon = 11.5;
    for (int32_t i = 0; i < anzahl; ++i) {
        draw::trackp_rec& p = s.trackp[static_cast<size_t>(i)];
        lat = std::clamp(lat + schritt(gen), 47.92, 48.08);
        lon = std::clamp(lon + schritt(gen), 11.32, 11.68);
        p.lat = bench::semikreise(lat);
        p.lon = bench::semikreise(lon);
        p.time = 100000 + i;
        if (i % 1000 == 0) p.seg_start = -1;
    }
    s.trackp[0].trk_start = 1;
    float x = 0, y = 0;
    for (int32_t i = 0; i < anzahl; ++i) draw::trackp_xy(i, x, y);
}

void BM_BereichInfo_Rahmen(benchmark::State& state) {
    einrichten();
    // A frame over the middle of the drawing: many runs go in and out of it.
    draw::mark_befehl_nachbarn().seltrack_zeigen = [](draw::SelTrackBereich&) {};
    for (auto _ : state) draw::bereich_info(100, 70, 180, 130);
    draw::mark_befehl_nachbarn() = draw::MarkBefehlNachbarn{};
}

void BM_MarkClickDo_ZwischenPausen(benchmark::State& state) {
    einrichten();
    draw::trackp_akt_setzen(anzahl / 2 + 500);
    for (auto _ : state) {
        app::state().mark_von = app::state().mark_bis = -1;
        int16_t code = 2;
        draw::mark_click_do(code);
    }
}

void BM_HandEinfuegen_AmAnfang(benchmark::State& state) {
    einrichten();
    auto& e = app::state().zeich_einst;
    e.zeich_st.handz.value = 2;
    for (auto _ : state) {
        state.PauseTiming();
        draw::trackp_akt_setzen(1);
        e.maus_x = 300;
        e.maus_y = 300;
        ui::MausArgs a{1, 0, 300, 300, 2};
        state.ResumeTiming();
        ui::handz_zweig(a);
    }
}

BENCHMARK(BM_BereichInfo_Rahmen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkClickDo_ZwischenPausen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandEinfuegen_AmAnfang)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
