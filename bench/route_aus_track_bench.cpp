// The route through a marked track range: a generated 100 000-point range made into a route
// by the job T_R, with new waypoints only and with 10 000 existing waypoints (half of them
// beside the track) that the job may use; and the two searches of the thinning against their
// plain forms on a shorter range.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "bench_support.h"
#include "draw/route_from_track.h"
#include "draw/trackpoints.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/wayp_delete.h"
#include "model/waypoints.h"

namespace {

constexpr double semi_pro_grad = 2147483648.0 / 180.0;

// A winding walk near 47 N 8 E: 10 m steps whose heading drifts, with a turn now and then.
std::vector<geo::pos_rec> weg(int32_t n) {
    std::mt19937 zufall(11);
    std::normal_distribution<double> drift(0.0, 0.06);
    std::uniform_real_distribution<double> wurf(0.0, 1.0);
    std::vector<geo::pos_rec> p;
    p.reserve(static_cast<size_t>(n));
    double x = 0, y = 0, kurs = 0.3; // metres east and north, heading in radians
    const double m_lat = 1 / 111320.0, m_lon = 1 / (111320.0 * std::cos(47 * 3.14159265358979 / 180));
    for (int32_t i = 0; i < n; ++i) {
        kurs += drift(zufall);
        if (wurf(zufall) < 0.01) kurs += 1.5 * (wurf(zufall) - 0.5);
        x += 10 * std::sin(kurs);
        y += 10 * std::cos(kurs);
        p.push_back({static_cast<int32_t>((47 + y * m_lat) * semi_pro_grad),
                     static_cast<int32_t>((8 + x * m_lon) * semi_pro_grad)});
    }
    return p;
}

void einrichten(int32_t punkte, int32_t wegpunkte) {
    app::reset_state();
    geo::reset_state();
    model::reset_state();
    draw::reset_state();
    app::reset_jobs();
    bench::load_shipped_texts();
    bench::wgs84_einrichten();
    model::standin().form1.sort = 0;
    app::AppState& a = app::state();
    a.fakt_dist = 1000;
    a.einheit_dist_text = "km";
    a.gps_wp_pro_route = 250;
    const std::vector<geo::pos_rec> p = weg(punkte);
    draw::DrawState& d = draw::state();
    d.trackp.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        d.trackp[i].lat = p[i].lat;
        d.trackp[i].lon = p[i].lon;
        d.trackp[i].time = 300000000 + static_cast<int32_t>(i) * 5;
    }
    d.trackp_max = punkte - 1;
    a.mark_von = 0;
    a.mark_bis = punkte - 1;
    model::ModelState& m = model::state();
    std::mt19937 zufall(5);
    std::uniform_int_distribution<int32_t> welcher(0, punkte - 1), neben(-100, 100), weit(-3000000, 3000000);
    for (int32_t w = 0; w < wegpunkte; ++w) {
        model::wayp_rec r;
        r.name = "V" + std::to_string(w);
        const geo::pos_rec& q = p[static_cast<size_t>(welcher(zufall))];
        // Half lie within about 10 m of the track, the others anywhere around it.
        r.lat = q.lat + (w % 2 == 0 ? neben(zufall) : weit(zufall));
        r.lon = q.lon + (w % 2 == 0 ? neben(zufall) : weit(zufall));
        m.wayp.push_back(r);
        m.wayp_max = w;
        model::waypl_einfueg(w, false);
    }
    m.wayp_neu_name = "TR-001";
}

// The job until the route stands, the lists then put back for the next run.
void BM_RouteAusTrack(benchmark::State& state) {
    const auto punkte = static_cast<int32_t>(state.range(0));
    const auto wegpunkte = static_cast<int32_t>(state.range(1));
    einrichten(punkte, wegpunkte);
    int32_t routenpunkte = 0, benutzt = 0;
    for (auto _ : state) {
        std::string param = std::string(wegpunkte > 0 ? "W" : "") + "0.02 Bench";
        app::jobs().job_abbruch = 0;
        draw::T_to_R(param);
        state.PauseTiming();
        model::ModelState& m = model::state();
        const std::vector<std::string> keys = model::dollar_items(m.route.at(0).keys);
        routenpunkte = static_cast<int32_t>(keys.size());
        benutzt = 0;
        for (const std::string& k : keys) benutzt += k.size() > 1 && k[0] == 'V' ? 1 : 0;
        model::wayp_loesch(-2);
        m.route.clear();
        m.route_max = -1;
        m.wayp_neu_name = "TR-001";
        state.ResumeTiming();
    }
    state.counters["route_points"] = routenpunkte;
    state.counters["existing_used"] = benutzt;
    state.SetItemsProcessed(state.iterations() * punkte);
}
BENCHMARK(BM_RouteAusTrack)->Args({100000, 0})->Args({100000, 10000})->Unit(benchmark::kSecond)->Iterations(1);

// One route's worth of end point searches over a range, fast or plain.
template <bool schnell> void BM_EndeSuchen(benchmark::State& state) {
    app::reset_state();
    app::state().fakt_dist = 1000;
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<geo::pos_rec> p = weg(n);
    int32_t schritte = 0;
    for (auto _ : state) {
        int32_t cur = 0;
        schritte = 0;
        while (cur < n - 1) {
            const int32_t e = schnell ? draw::route_suche::ende(p, p[static_cast<size_t>(cur)], cur, n - 1, 0.02F)
                                      : draw::route_suche::ende_einfach(p, p[static_cast<size_t>(cur)], cur, n - 1, 0.02F);
            cur = e > cur ? e : cur + 1;
            ++schritte;
        }
        benchmark::DoNotOptimize(cur);
    }
    state.counters["route_points"] = schritte + 1;
}
BENCHMARK_TEMPLATE(BM_EndeSuchen, true)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_EndeSuchen, false)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Assigning 10 000 waypoints to a 100 000-point range, fast; the plain form on a tenth.
template <bool schnell> void BM_Zuordnen(benchmark::State& state) {
    app::reset_state();
    app::state().fakt_dist = 1000;
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<geo::pos_rec> p = weg(n);
    std::vector<geo::pos_rec> w;
    std::mt19937 zufall(3);
    std::uniform_int_distribution<int32_t> welcher(0, n - 1), neben(-100, 100);
    for (int i = 0; i < 10000; ++i) {
        const geo::pos_rec& q = p[static_cast<size_t>(welcher(zufall))];
        w.push_back({q.lat + neben(zufall), q.lon + neben(zufall)});
    }
    for (auto _ : state) {
        auto z = schnell ? draw::route_suche::zuordnen(p, w, 0.02F) : draw::route_suche::zuordnen_einfach(p, w, 0.02F);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK_TEMPLATE(BM_Zuordnen, true)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Zuordnen, false)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
