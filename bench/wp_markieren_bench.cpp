// Waypoints on the drawing over a list of 100 000 waypoints with rows: a selection frame
// that marks 10 000 of them, and a drag that moves one marked waypoint with 999 other
// marked ones, each with the list updated. Both must take well under a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/state.h"
#include "bench_support.h"
#include "draw/projektion.h"
#include "draw/treffer.h"
#include "draw/zeichnung.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_wp.h"
#include "zeichnung_support.h"

namespace {

constexpr int32_t anzahl = 100000;
constexpr int32_t spalten = 400; // waypoints per row of the grid
constexpr float fakt = 3;        // window pixels per sheet unit

// 250 rows of 400 waypoints, 0.6 by 0.7 sheet units apart, their screen places cached and
// drawn into the hit map as after a drawing pass; no window, so nothing is painted.
void einrichten() {
    app::reset_state();
    geo::reset_state();
    model::reset_state();
    bench::load_shipped_texts();
    bench::wgs84_einrichten();
    draw::Zeichnung& zn = bench::zeichnung_einrichten(0, 47.5, 10.5, 48.5, 12.5, 100000);
    zn.fenster_fakt_x = zn.fenster_fakt_y = fakt;
    zn.pixel_treffer.dimensionieren(280, 200);
    model::ModelState& s = model::state();
    s.wayp.resize(anzahl);
    for (int32_t i = 0; i < anzahl; ++i) {
        model::wayp_rec& w = s.wayp[static_cast<size_t>(i)];
        w.name = "WP" + std::to_string(i);
        geo::pos_rec p;
        draw::xy_to_wgs(10 + 0.6f * static_cast<float>(i % spalten), 10 + 0.7f * static_cast<float>(i / spalten), p, 0);
        w.lat = p.lat;
        w.lon = p.lon;
    }
    s.wayp_max = anzahl - 1;
    model::standin().form1.sort = 0;
    for (int32_t i = 0; i < anzahl; ++i) {
        model::waypl_einfueg(i, false);
        float x = 0, y = 0;
        draw::wp_xy(i, x, y);
        zn.pixel_treffer.at(static_cast<int32_t>(std::nearbyint(x)), static_cast<int32_t>(std::nearbyint(y)), 1) = i + 1;
    }
}

// A frame over 100 columns of 100 rows: 10 000 waypoints marked, the others unmarked.
void BM_RahmenMarkiert10000(benchmark::State& state) {
    einrichten();
    app::DrawSettings& e = app::state().zeich_einst;
    long markiert = 0;
    for (auto _ : state) {
        e.maus_x = (10 + 0.6f * 100 - 0.3f) * fakt;
        e.maus_y = (10 - 0.35f) * fakt;
        e.treffer_wp = -2;
        ui::MausArgs a{1, 0, (10 + 0.6f * 199 + 0.3f) * fakt, (10 + 0.7f * 99 + 0.35f) * fakt, 2};
        ui::wp_rahmen_zweig(a);
        markiert = model::state().Waypl2.selected_count();
    }
    state.counters["marked"] = static_cast<double>(markiert);
}

// One drag with Ctrl (no first question) of a waypoint with 999 others marked; the
// question for the others answered Yes.
void BM_Verschieben1000(benchmark::State& state) {
    einrichten();
    platform::ListView& lv = model::state().Waypl2;
    lv.set_marks([](long pos, bool) { return pos % 100 == 1; });
    model::wp_count_show();
    auto boxen = std::make_unique<platform::ScriptedBoxes>();
    platform::ScriptedBoxes* b = boxen.get();
    auto vorher = platform::set_boxes(std::move(boxen));
    app::DrawSettings& e = app::state().zeich_einst;
    int32_t schritt = 0;
    for (auto _ : state) {
        b->answer(platform::vbYes);
        long pos = 1;
        while (!lv.Selected(pos)) ++pos;
        const int32_t w = model::lv_wp_index(static_cast<int32_t>(pos - 1));
        float x = 0, y = 0;
        draw::wp_xy(w, x, y);
        e.maus_x = x * fakt;
        e.maus_y = y * fakt;
        e.treffer_wp = w;
        const float d = (++schritt % 2 == 1) ? 3.0f : -3.0f;
        ui::MausArgs a{1, 2, e.maus_x + d * fakt, e.maus_y, 2};
        ui::wp_klick_zweig(a);
    }
    state.counters["marked"] = static_cast<double>(lv.selected_count());
    platform::set_boxes(std::move(vorher));
}

BENCHMARK(BM_RahmenMarkiert10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verschieben1000)->Unit(benchmark::kMillisecond);

} // namespace
