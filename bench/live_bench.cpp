// The live position's work for one fix while a track is recorded: the still count, the
// heading arrow, the place on the drawing and the recorded point with its new piece drawn
// straight into the window's picture, no drawing pass. With 100 000 points recorded a fix
// must take well under a millisecond; a day of one fix per second must stay linear.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/state.h"
#include "bench_support.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "platform/bild_flaeche.h"
#include "platform/events.h"
#include "ui/live/live_position.h"
#include "zeichnung_support.h"

namespace {

struct Aufzeichnung {
    platform::ScriptedTime zeit{5000};
    platform::BildFlaeche bild{1100, 780};
    ui::LiveLauf lauf;
    int32_t n = 0;

    Aufzeichnung() {
        geo::reset_state();
        draw::reset_state();
        bench::wgs84_einrichten();
        bench::zeichnung_einrichten(0, 47.9, 11.3, 48.1, 11.7, 100000);
        bild.set_scale(0, 0, 278.9f, 197.4f);
        app::state().zeich_einst.font_size[14] = 2;
        app::state().zeich_einst.font_size[20] = 10;
        ui::live_track_anlegen();
    }
    // One fix every second of a walk through the view; recorded every 2 s.
    void fix() {
        zeit.jetzt += 1;
        ++n;
        ui::LiveFix f;
        f.da = true;
        f.pos = {bench::semikreise(47.95 + (n % 40000) * 2.5e-6), bench::semikreise(11.35 + (n / 40000) * 0.01)};
        f.zeit = 1150444800 + n;
        ui::still_zaehlen(lauf, f);
        lauf.gezeigt = true;
        draw::wgs_to_screen(f.pos, lauf.x, lauf.y, -1);
        ui::kurs_berechnen(lauf, f);
        lauf.vorher = f.pos;
        ui::aufzeichnen(lauf, f, 2, false, [this](const ui::LiveStueck& s) {
            bild.draw_width = s.breite;
            if (s.linie) bild.line(s.x, s.y, s.x0, s.y0, 0u);
            if (s.kreis) bild.circle(s.x, s.y, s.radius, 0u);
        });
    }
};

// A fix with 100 000 points recorded before it.
void BM_live_fix(benchmark::State& st) {
    static Aufzeichnung a;
    while (draw::state().trackp_max < 100000 - 1) a.fix();
    for (auto _ : st) a.fix();
    st.counters["points"] = draw::state().trackp_max + 1;
}
BENCHMARK(BM_live_fix)->Unit(benchmark::kMicrosecond);

// A whole recording of n fixes (one per second, a point every second fix).
void BM_live_aufzeichnung(benchmark::State& st) {
    for (auto _ : st) {
        Aufzeichnung a;
        for (int64_t i = 0; i < st.range(0); ++i) a.fix();
        benchmark::DoNotOptimize(draw::state().trackp_max);
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_live_aufzeichnung)->Arg(21600)->Arg(86400)->Unit(benchmark::kMillisecond);

} // namespace
