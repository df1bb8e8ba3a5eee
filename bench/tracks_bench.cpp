// The track pass: 100 000 track points coloured by speed, with segment breaks and the hit
// map, into a 1920 × 1080 window picture; once with empty screen caches (every point is
// projected) and once more over the same view, where the caches give the positions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "bench_support.h"
#include "zeichnung_support.h"
#include "draw/ansicht.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "engine/zeichnen.h"
#include "geo/state.h"
#include "platform/bild_flaeche.h"
#include "print/druck_hilfen.h"

namespace {

constexpr int anzahl = 100000;

int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }

// A Mercator view over 1 × 1.5 degrees and a track of 1-second points that wanders
// through it and now and then beyond its edge, a pause every 1000 points and a new track
// every 20 000.
struct Aufbau {
    platform::BildFlaeche bild{1920, 1080};

    Aufbau() {
        app::reset_state();
        app::reset_jobs();
        bench::load_shipped_texts();
        geo::reset_state();
        draw::reset_state();
        draw::reset_ansicht();
        engine::reset_state();
        bench::wgs84_einrichten();
        auto& g = geo::state();
        g.posform = 0;
        draw::Zeichnung& a = bench::zeichnung_einrichten(1, 47.5, 10.0, 48.5, 11.5, 500000);
        app::DrawSettings& zs = app::state().zeich_einst;
        zs.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        zs.lfarbe_farbe[1] = {3, 5, 4};
        zs.zeich_st.zeigen_t.value = 1;
        zs.zeich_st.Lfarbe_sel.list_index = 1;
        zs.zeich_st.Lfarbe_schwelle = {"30h4", "60"};
        engine::state().pause_inst = -1;
        bild.set_scale(0, 0, a.feld_breite, a.feld_hoehe);
        print::state().zeich = &bild;

        draw::DrawState& d = draw::state();
        d.trackp.assign(anzahl, draw::trackp_rec{});
        std::mt19937 gen(4711);
        std::uniform_int_distribution<int32_t> schritt(-1500, 1500); // up to about 14 m a second
        int32_t lat = semi(48.0), lon = semi(10.75);
        for (int i = 0; i < anzahl; ++i) {
            draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
            lat += schritt(gen);
            lon += schritt(gen) + 200;
            if (lon > semi(11.8)) lon = semi(9.7);
            p.lat = lat;
            p.lon = lon;
            p.time = 1000000 + i;
            p.alt = 500;
            if (i % 1000 == 0) p.seg_start = -1;
            if (i % 20000 == 0) p.trk_start = 1;
        }
        d.trackp_max = anzahl - 1;
    }

    void pass() {
        draw::state().zeichnung.pixel_treffer.dimensionieren(279, 198);
        engine::Durchgang d;
        d.spalte_y = draw::state().zeichnung.feld_hoehe;
        d.listen_merken(); // a yield after a second of drawing finds the lists unchanged
        engine::tracks_zeichnen(d);
        benchmark::DoNotOptimize(d.inhalt_flags);
    }
};

void BM_TrackPassFirst(benchmark::State& state) {
    Aufbau a;
    for (auto _ : state) {
        state.PauseTiming();
        for (draw::trackp_rec& p : draw::state().trackp) p.scr_x = 0; // a new view
        a.bild.cls();
        state.ResumeTiming();
        a.pass();
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

void BM_TrackPassSameView(benchmark::State& state) {
    Aufbau a;
    a.pass(); // fills the screen caches
    for (auto _ : state) {
        state.PauseTiming();
        a.bild.cls();
        state.ResumeTiming();
        a.pass();
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

// The same view in per-track colours: the part of the pass that is not the speed classes.
void BM_TrackPassPerTrackColours(benchmark::State& state) {
    Aufbau a;
    app::state().zeich_einst.zeich_st.Lfarbe_sel.list_index = 0;
    a.pass();
    for (auto _ : state) {
        state.PauseTiming();
        a.bild.cls();
        state.ResumeTiming();
        a.pass();
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

} // namespace

BENCHMARK(BM_TrackPassFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackPassSameView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackPassPerTrackColours)->Unit(benchmark::kMillisecond);
