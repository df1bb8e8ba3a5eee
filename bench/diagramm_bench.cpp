// The profile band alone, as the evaluation and the track editing redraw it: 100 000 track
// points charted in a 1920 × 1080 window picture (altitude over distance with its sloped
// columns, speed over elapsed time from the averaging window), and once more with waypoint
// marks over 1 000 waypoints, where every track point asks for the first waypoint in list
// order within the mark distance. The band's redraw runs no drawing pass: the benchmark
// counts the passes and refuses a run in which one started.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "bench_support.h"
#include "draw/diagramm.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/zeichnen.h"
#include "model/waypoints.h"
#include "platform/bild_flaeche.h"
#include "print/druck_hilfen.h"

namespace {

constexpr int anzahl = 100000;

int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }

struct Aufbau {
    platform::BildFlaeche bild{(bench::anwendung(), 1920), 1080};

    explicit Aufbau(int wegpunkte) {
        app::reset_state();
        app::reset_jobs();
        bench::load_shipped_texts();
        draw::reset_state();
        model::reset_state();
        engine::reset_state();
        app::DrawSettings& zs = app::state().zeich_einst;
        zs.zeich_status = 2;
        zs.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        // The sheet of 278.9 × 197.4 mm, its lowest fifth the band.
        draw::Zeichnung& a = draw::state().zeichnung;
        a.feld_breite = 278.9f;
        a.feld_hoehe = 197.4f * 4 / 5;
        a.diag_hoehe = 197.4f / 5;
        a.rand_links = 10;
        a.rand_oben = 8;
        a.fenster_fakt_x = 1920 / 278.9f;
        a.fenster_fakt_y = 1080 / 197.4f;
        bild.set_scale(0, 0, 278.9f, 197.4f);
        print::state().zeich = &bild;

        // A track of 1-second points wandering over about 30 km, a pause every 1000 points,
        // altitudes up and down, a point text now and then.
        draw::DrawState& d = draw::state();
        d.trackp.assign(anzahl, draw::trackp_rec{});
        std::mt19937 gen(4711);
        std::uniform_real_distribution<double> schritt(-0.00005, 0.0001);
        double lat = 47.5, lon = 10.5;
        int alt = 600;
        for (int i = 0; i < anzahl; ++i) {
            lat += schritt(gen) * 0.3;
            lon += schritt(gen);
            alt += static_cast<int>(gen() % 5) - 2;
            draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
            p.lat = semi(lat);
            p.lon = semi(lon);
            p.time = 1000000000 + i;
            p.alt = static_cast<int16_t>(alt);
            p.pulse = static_cast<int16_t>(100 + i % 40);
            p.seg_start = (i % 1000 == 0 && i > 0) ? -1 : 0;
            p.trk_start = i == 0 ? 1 : 0;
            p.colour = 3;
            if (i % 5000 == 2500) p.text = "Rast";
        }
        d.trackp_max = anzahl - 1;

        model::ModelState& m = model::state();
        for (int j = 0; j < wegpunkte; ++j) {
            model::wayp_rec w;
            w.name = "W" + std::to_string(j);
            const draw::trackp_rec& q = d.trackp[static_cast<size_t>((j * 97) % anzahl)];
            w.lat = q.lat + static_cast<int32_t>(gen() % 2000) - 1000;
            w.lon = q.lon + static_cast<int32_t>(gen() % 2000) - 1000;
            m.wayp.resize(static_cast<size_t>(m.wayp_max + 1));
            m.wayp.push_back(w);
            m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
        }
        zs.zeich_st.zeigen_diag_w.value = wegpunkte > 0 ? 1 : 0;
        zs.zeich_st.zeigen_diag_tt.value = 1;
    }
};

void band(benchmark::State& state, int16_t x_art, int16_t y_art, int wegpunkte) {
    Aufbau a(wegpunkte);
    draw::Zeichnung& zn = draw::state().zeichnung;
    zn.diag_x_art = x_art;
    zn.diag_y_art = y_art;
    const int32_t vorher = engine::state().durchgaenge;
    for (auto _ : state) {
        int16_t ziel = 0;
        draw::diagramm_zeichnen(ziel);
        benchmark::DoNotOptimize(draw::state().trackp[anzahl / 2].diag_x);
    }
    if (engine::state().durchgaenge != vorher) state.SkipWithError("the band's redraw ran a drawing pass");
    if (!(draw::state().trackp[anzahl - 1].diag_x > zn.diag_x_links))
        state.SkipWithError("the band charted nothing");
    state.SetItemsProcessed(state.iterations() * anzahl);
    print::state().zeich = nullptr;
}

void BM_DiagrammHoeheUeberWeg(benchmark::State& s) { band(s, 1, 2, 0); }
void BM_DiagrammTempoUeberZeit(benchmark::State& s) { band(s, 2, 1, 0); }
void BM_DiagrammMitWegpunktMarken(benchmark::State& s) { band(s, 1, 2, 1000); }

BENCHMARK(BM_DiagrammHoeheUeberWeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagrammTempoUeberZeit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagrammMitWegpunktMarken)->Unit(benchmark::kMillisecond);

} // namespace
