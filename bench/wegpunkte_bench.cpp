// The waypoint pass of the drawing: 100 000 waypoints without labels (symbols and hit map)
// into a 1920 × 1080 picture, and 10 000 labelled waypoints crowded onto one sheet (two
// label sweeps, most labels searching far). Reports the time of one pass.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <random>
#include <string>

#include "bench_support.h"

#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "geo/state.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/bild_flaeche.h"
#include "print/druck_hilfen.h"

namespace {

// n waypoints at random places of a 278.9 × 197.4 mm sheet drawn on a 1920 × 1080 picture.
struct Szene {
    platform::BildFlaeche fenster{1920, 1080, 96};
    engine::Durchgang d;

    explicit Szene(int n, bool namen) {
        bench::anwendung();
        app::reset_state();
        app::reset_jobs();
        model::reset_state();
        draw::reset_state();
        print::reset_state();
        geo::reset_state();
        bench::load_shipped_texts();
        bench::wgs84_einrichten();
        model::standin().form1.sort = 0;
        app::DrawSettings& z = app::state().zeich_einst;
        z.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        z.zeich_status = 2;
        z.zeich_st.zeigen_w.value = 1;
        z.zeich_st.Zeigen_wn.value = namen ? 1 : 0;
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.zeich_font = "Arial";
        zn.feld_breite = 278.9f;
        zn.feld_hoehe = 197.4f;
        zn.rand_oben = 10;
        fenster.set_scale(0, 0, zn.feld_breite, zn.feld_hoehe);
        print::state().zeich = &fenster;
        model::ModelState& s = model::state();
        std::mt19937 zufall(46);
        std::uniform_real_distribution<float> x(1, 277), y(1, 190);
        s.wayp.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            model::wayp_rec& w = s.wayp[static_cast<size_t>(i)];
            w.name = "WP" + std::to_string(i);
            w.comment = i % 7 == 0 ? "&R" : "";
            w.scr_x = x(zufall);
            w.scr_y = y(zufall);
        }
        s.wayp_max = n - 1;
        for (int32_t i = 0; i < n; ++i) model::waypl_einfueg(i, i % 50 == 0);
        d.listen_merken(); // a yield after a second of drawing finds the lists unchanged
    }
    ~Szene() { print::state().zeich = nullptr; }

    void durchgang() {
        draw::state().zeichnung.pixel_treffer.dimensionieren(279, 197);
        d.ohne_platz = 0;
        engine::wegpunkte_zeichnen(d);
    }
};

void BM_WegpunkteOhneNamen(benchmark::State& state) {
    Szene s(100000, false);
    for (auto _ : state) s.durchgang();
}
BENCHMARK(BM_WegpunkteOhneNamen)->Unit(benchmark::kMillisecond);

void BM_WegpunkteMitNamen(benchmark::State& state) {
    Szene s(10000, true);
    for (auto _ : state) s.durchgang();
    state.counters["ohne_platz"] = static_cast<double>(s.d.ohne_platz);
}
BENCHMARK(BM_WegpunkteMitNamen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with overlapping labels allowed: every label that finds no place is forced.
void BM_WegpunkteMitNamenErzwungen(benchmark::State& state) {
    Szene s(10000, true);
    app::state().zeich_einst.zeich_st.ueber.value = 1;
    for (auto _ : state) s.durchgang();
    state.counters["ohne_platz"] = static_cast<double>(s.d.ohne_platz);
}
BENCHMARK(BM_WegpunkteMitNamenErzwungen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
