// The drawing window's blink tick with 100 000 track points loaded: a map under calibration
// (both reference points and two border lines) and, outside calibration, the current point's
// marker. Reports the time of one tick; it must stay marker work, far below a millisecond.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "zeichnung_support.h"

#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/gummiband.h"
#include "draw/karte_cal.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "geo/state.h"
#include "ui/drawing/zeich_cal.h"

namespace {

bool sichtbar() { return true; }

void einrichten(int16_t cal_modus) {
    bench::anwendung();
    app::reset_state();
    geo::reset_state();
    draw::reset_state();
    draw::reset_kalibrierung();
    draw::reset_mark_controls();
    bench::load_shipped_texts();
    bench::wgs84_einrichten();
    bench::zeichnung_einrichten(0, 47.5, 10.5, 48.5, 12.5, 100000);
    bench::track_machen(100000);
    draw::set_zeich_sichtbar(&sichtbar);
    auto& k = draw::ansicht().karten;
    if (k.empty()) k.resize(1);
    k[0].pos00 = {bench::semikreise(47.6), bench::semikreise(10.6)};
    k[0].posWH = {bench::semikreise(48.4), bench::semikreise(12.4)};
    k[0].border[0] = 3900;
    k[0].border[1] = 50;
    draw::CalPanel& p = draw::kalibrierung().panel;
    p.x[0] = "100/4000";
    p.y[0] = "200/2800";
    p.x[1] = "3000/4000";
    p.y[1] = "2500/2800";
    app::state().zeich_einst.cal_modus = cal_modus;
    draw::mark_controls().blink_phase = 1;
    ui::blink_zustand() = ui::BlinkZustand{};
}

void BM_BlinkTickCalibration(benchmark::State& state) {
    einrichten(1);
    for (auto _ : state) ui::blink_Timer();
    state.counters["pause"] = ui::blink_zustand().blink_pause;  // 0: no tick failed
}
BENCHMARK(BM_BlinkTickCalibration)->Unit(benchmark::kMicrosecond);

void BM_BlinkTickCurrentPoint(benchmark::State& state) {
    einrichten(0);
    draw::mark_zeigen(100, 100);
    for (auto _ : state) ui::blink_Timer();
    state.counters["pause"] = ui::blink_zustand().blink_pause;
}
BENCHMARK(BM_BlinkTickCurrentPoint)->Unit(benchmark::kMicrosecond);

} // namespace
