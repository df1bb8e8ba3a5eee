// What the grid, the routes and the track annotations add to a drawing pass: 100 000 track
// points in a 1920 × 1080 window picture with the grid on, 50 routes of 20 legs with every
// leg text and sum (their labels placed as the waypoint pass places them) and time marks
// every ten minutes along the track.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "bench_support.h"
#include "draw/ansicht.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "engine/zeichnen.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/bild_flaeche.h"
#include "print/druck_hilfen.h"
#include "annotationen_szene.h"
#include "zeichnung_support.h"

namespace {

constexpr int punkte = 100000;

struct Aufbau {
    platform::BildFlaeche bild{1920, 1080};

    Aufbau() {
        bench::anwendung();
        app::reset_state();
        app::reset_jobs();
        bench::load_shipped_texts();
        geo::reset_state();
        model::reset_state();
        draw::reset_state();
        draw::reset_ansicht();
        engine::reset_state();
        bench::wgs84_einrichten();
        geo::state().posform = 0;
        draw::Zeichnung& a = bench::zeichnung_einrichten(1, 47.5, 10.0, 48.5, 11.5, 500000);
        a.zeich_font = "Arial";
        app::DrawSettings& zs = app::state().zeich_einst;
        zs.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        app::ZeichStControls& st = zs.zeich_st;
        st.zeigen_t.value = 1;
        st.zeigen_g.value = 1;
        st.zeigen_r.value = 1;
        for (app::CheckBoxState* c : {&st.zeigen_rd, &st.zeigen_rz, &st.zeigen_rs, &st.zeigen_rt, &st.zeigen_rsum,
                                      &st.zeigen_rn})
            c->value = 1;
        st.zeigen_pausen.value = 1;
        st.tr_interv.list_index = 3;
        st.zeit_feld = "10";
        bild.set_scale(0, 0, a.feld_breite, a.feld_hoehe);
        bild.set_font_name("Arial");
        bild.set_font_size(6);
        print::state().zeich = &bild;
        std::string z, x, y;
        geo::pos_text(geo::state().box_mitte, z, x, y, 0, -1);
        draw::zone_merken(z);

        std::mt19937 gen(4711);
        // The track: one point a second wandering through the view, a pause every 1000.
        draw::DrawState& d = draw::state();
        d.trackp.assign(punkte, draw::trackp_rec{});
        std::uniform_int_distribution<int32_t> schritt(-1500, 1500);
        int32_t lat = bench::semikreise(48.0), lon = bench::semikreise(10.75);
        for (int i = 0; i < punkte; ++i) {
            draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
            lat += schritt(gen);
            lon += schritt(gen) + 200;
            if (lon > bench::semikreise(11.4)) lon = bench::semikreise(10.1);
            p.lat = lat;
            p.lon = lon;
            p.time = 1000000000 + i + (i / 1000) * 120;
            p.alt = 500;
            p.colour = 3;
            if (i % 1000 == 0) p.seg_start = -1;
            if (i == 0) p.trk_start = 1;
        }
        d.trackp_max = punkte - 1;

        // The routes: 21 waypoints each, speeds, corrections and instructions on every leg.
        bench::annotationen_routen_machen(gen);
        // The track pass has run: the points' places are cached.
        for (int i = 0; i < punkte; ++i) {
            float px = 0, py = 0;
            draw::trackp_xy(i, px, py);
        }
    }

    // teile: 1 the grid, 2 the routes with the placing of their labels, 4 the marks, 8 the
    // route pass alone (its labels queued, then dropped).
    void pass(int teile = 7) {
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.pixel_treffer.dimensionieren(279, 198);
        engine::Durchgang d;
        d.format_art = 0;
        d.spalte_y = zn.feld_hoehe;
        d.listen_merken(); // a yield after a second of drawing finds the lists unchanged
        if (teile & 1) engine::gitter_zeichnen(d);
        if (teile & 2) {
            engine::routen_zeichnen(d);
            // The waypoint pass places the route labels.
            draw::beschriftung_liste("", "", 0, 0, 0);
        }
        if (teile & 8) {
            engine::routen_zeichnen(d);
            draw::beschriftung_liste("\t", "", 0, 0, 0);
        }
        if (teile & 4) engine::marken_zeichnen(d);
        benchmark::DoNotOptimize(d.inhalt_flags);
    }
};

// Argument: which passes (1 grid, 2 routes, 4 marks; 7 all three; 13 the three without the
// placing of the route labels, which the waypoint pass does).
void BM_GridRoutesAndMarks(benchmark::State& state) {
    Aufbau a;
    a.pass(); // the waypoints' places cached, as after the first drawing of the view
    for (auto _ : state) {
        state.PauseTiming();
        a.bild.cls();
        state.ResumeTiming();
        a.pass(static_cast<int>(state.range(0)));
    }
}

} // namespace

BENCHMARK(BM_GridRoutesAndMarks)->Arg(7)->Arg(13)->Arg(1)->Arg(2)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);
