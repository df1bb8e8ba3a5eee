// The waypoint import: 50 000 incoming waypoints merged in one file batch into a list of
// 50 000 waypoints with rows. A fifth of them bear the key of a listed waypoint, a tenth
// another name at a listed waypoint's place; every such duplicate is different, so each one
// is put to the duplicate question, which a scripted rule answers (in turn: keep the old one,
// take the new one, keep both). The rest are new. Reports the seconds of the whole batch.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/unique_names.h"
#include "model/waypoints.h"

namespace {

constexpr int listed = 50000;
constexpr int incoming = 50000;

int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }

void load_texts_and_datums() {
    bench::load_texts_and_datums();
    geo::state().datum = geo::state().datum_wgs84;
    geo::state().posform = 1;
}

struct Files {
    std::vector<model::wayp_io_rec> list;
    std::vector<model::wayp_io_rec> file;
};

Files make_files() {
    Files f;
    std::mt19937 gen(99);
    std::uniform_real_distribution<double> lat(44, 50), lon(5, 17);
    auto rec = [&](int i, const std::string& prefix) {
        model::wayp_io_rec r;
        r.name = prefix + std::to_string(i);
        r.comment = i % 5 == 0 ? "@T" + std::to_string(i % 100) + " note" : "hut";
        r.lat = semi(lat(gen));
        r.lon = semi(lon(gen));
        r.time = 900000000 + i * 60;
        r.alt = static_cast<int16_t>(i % 3000);
        return r;
    };
    for (int i = 0; i < listed; ++i) f.list.push_back(rec(i, "W"));
    std::uniform_int_distribution<int> any(0, listed - 1);
    for (int i = 0; i < incoming; ++i) {
        model::wayp_io_rec r;
        if (i % 10 < 2) {
            // Same key, moved and with another comment.
            r = f.list[static_cast<size_t>(any(gen))];
            r.lat += semi(0.01);
            r.comment += " new";
        } else if (i % 10 == 2) {
            // Another name at the same place.
            const model::wayp_io_rec& at = f.list[static_cast<size_t>(any(gen))];
            r = rec(i, "P");
            r.lat = at.lat;
            r.lon = at.lon;
        } else {
            r = rec(i, "N");
        }
        f.file.push_back(r);
    }
    return f;
}

void fill_list(const Files& f) {
    app::reset_state();
    model::reset_state();
    model::reset_import_batch();
    model::standin().form1.refp = "REF";
    model::standin().form1.sort = 0;
    for (model::wayp_io_rec r : f.list) model::wayp_import(r, 0);
    model::wayp_io_rec end;
    model::wayp_import(end, 1);
}

void BM_ImportIntoList(benchmark::State& state) {
    load_texts_and_datums();
    const Files f = make_files();
    auto q = std::make_unique<model::ScriptedEinfuegQ>();
    q->record = false;
    int turn = 0;
    q->rule = [&turn](const model::EinfuegQForm&) {
        model::ScriptedEinfuegQ::Answer a;
        a.wp_sel = static_cast<int16_t>(turn++ % 3);
        return a;
    };
    auto previous = model::set_einfueg_q(std::move(q));
    std::string summary;
    for (auto _ : state) {
        state.PauseTiming();
        fill_list(f);
        turn = 0;
        state.ResumeTiming();
        model::wayp_io_rec start;
        model::wayp_import(start, -10);
        for (model::wayp_io_rec r : f.file) model::wayp_import(r, 0);
        model::wayp_io_rec end;
        model::wayp_import(end, 1);
        summary = end.comment;
    }
    state.counters["waypoints"] = static_cast<double>(model::state().wayp_max + 1);
    state.counters["rows"] = static_cast<double>(model::state().Waypl2.Count());
    state.counters["questions"] = turn;
    state.SetLabel(summary);
    model::set_einfueg_q(std::move(previous));
}

} // namespace

BENCHMARK(BM_ImportIntoList)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
