// The drawing window's track point hit test over 100 000 drawn track points: a press on a
// point, a press on a segment between two points, and a press away from the track. A press
// must be answered well under 10 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "app/state.h"
#include "bench_support.h"
#include "draw/ansicht.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "geo/state.h"
#include "ui/drawing/zeich.h"

namespace {

constexpr int32_t anzahl = 100000;

int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }

// A drawn view over southern Germany at 1 : 100 000 and a wandering track of 100 000 points
// in it, their screen places cached as after a drawing.
void einrichten() {
    static bool fertig = false;
    if (fertig) return;
    fertig = true;
    geo::reset_state();
    bench::wgs84_einrichten();
    auto& g = geo::state();
    g.posform = 0;
    g.proj_modus = 0;
    g.box_min = {semi(47.9), semi(11.3)};
    g.box_max = {semi(48.1), semi(11.7)};
    g.box_mitte = {semi(48.0), semi(11.5)};
    draw::projektion_einrichten();
    draw::reset_ansicht();
    auto& a = draw::state().zeichnung;
    a.massstab = 100000;
    a.feld_breite = 278.9f;
    a.feld_hoehe = 197.4f;
    a.fenster_fakt_x = a.fenster_fakt_y = 3;
    app::state().zeich_einst.zeich_status = 2;
    auto& s = draw::state();
    s.trackp.assign(anzahl, draw::trackp_rec{});
    s.trackp_max = anzahl - 1;
    std::mt19937 gen(4711);
    std::normal_distribution<double> schritt(0, 0.0004);
    double lat = 48.0, lon = 11.5;
    for (auto& p : s.trackp) {
        lat = std::clamp(lat + schritt(gen), 47.92, 48.08);
        lon = std::clamp(lon + schritt(gen), 11.32, 11.68);
        p.lat = semi(lat);
        p.lon = semi(lon);
    }
    float x = 0, y = 0;
    for (int32_t i = 0; i < anzahl; ++i) draw::trackp_xy(i, x, y);
}

void druck_auf(benchmark::State& state, float anteil, float versatz) {
    einrichten();
    const auto& s = draw::state();
    const int32_t i = anzahl / 2;
    const auto& p = s.trackp[static_cast<size_t>(i)];
    const auto& q = s.trackp[static_cast<size_t>(i) + 1];
    const float f = s.zeichnung.fenster_fakt_x;
    const float x = (p.scr_x + (q.scr_x - p.scr_x) * anteil) * f + versatz;
    const float y = (p.scr_y + (q.scr_y - p.scr_y) * anteil) * f + versatz;
    for (auto _ : state) benchmark::DoNotOptimize(ui::trackpunkt_suchen(x, y));
}

void BM_TrackpunktSuchen_Punkt(benchmark::State& state) { druck_auf(state, 0, 1); }
void BM_TrackpunktSuchen_Strecke(benchmark::State& state) { druck_auf(state, 0.5f, 0); }
void BM_TrackpunktSuchen_Daneben(benchmark::State& state) { druck_auf(state, 0, 2000); }

BENCHMARK(BM_TrackpunktSuchen_Punkt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackpunktSuchen_Strecke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackpunktSuchen_Daneben)->Unit(benchmark::kMillisecond);

} // namespace
