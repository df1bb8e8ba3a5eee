// A paste of 100 000 waypoint lines into the main list (BM_WaypointPaste) beside the file read
// of the same waypoints from the program's own .wp file (BM_WaypointFileRead). Both go into an
// empty list that a window's list view shows (the table model, its view and the sync of the
// marks with the view's selection, offscreen), as in the main window. The paste runs as the
// edit command runs it: the clipboard text checked, a job with its progress, every line
// through the import with its row marked, the summary box answered at once.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <memory>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "model/clipboard.h"
#include "model/import.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "ui/base/listview_model.h"
#include "ui/main/form1_edit.h"

namespace {

constexpr int anzahl = 100000;

int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }

// The waypoints, one list of them as a paste and as a file; made once.
struct Daten {
    std::string text; // the clipboard text
    std::string datei;
};

const Daten& daten() {
    static const Daten d = [] {
        Daten d;
        bench::wegpunkt_job_vorbereiten("Waypoints");
        // On a grid a kilometre and more apart: no two at one place.
        for (int i = 0; i < anzahl; ++i) {
            model::wayp_io_rec r;
            r.name = "WP" + std::to_string(i);
            r.comment = i % 4 == 0 ? "[Food]Gasthof " + std::to_string(i) : "Hut by the lake";
            r.lat = semi(40 + (i % 300) * 0.02);
            r.lon = semi(5 + (i / 300) * 0.02);
            r.time = 900000000 + i * 60;
            r.alt = static_cast<int16_t>(i % 3000);
            model::wayp_import(r, 0);
        }
        model::wayp_io_rec ende;
        model::wayp_import(ende, 1);
        std::vector<int32_t> alle(anzahl);
        for (int i = 0; i < anzahl; ++i) alle[static_cast<size_t>(i)] = i;
        d.text = model::wp_clip_text(alle);
        d.datei = (bench::work_dir() / "paste_list.wp").string();
        app::state().job_datei = d.datei;
        formats::D_W_Schreiben("WR", false);
        return d;
    }();
    return d;
}

// The shipped texts, a clipboard, boxes answered at once and the window's list view.
struct Umgebung {
    Umgebung() {
        bench::anwendung();
        bench::load_texts_and_datums();
        bench::wgs84_einrichten();
        daten();
        auto b = std::make_unique<platform::ScriptedBoxes>();
        b->on_unexpected = [](const std::string&) {};
        boxes_vorher = platform::set_boxes(std::move(b));
        ablage_vorher = platform::set_clipboard(std::make_unique<platform::MemoryClipboard>());
        app::register_job("W_E", ui::job_W_E);
        tabelle = std::make_unique<ui::ListTable>(model::state().Waypl2);
        tabelle->resize(800, 600);
        tabelle->show();
    }
    ~Umgebung() {
        tabelle.reset();
        platform::set_clipboard(std::move(ablage_vorher));
        platform::set_boxes(std::move(boxes_vorher));
    }
    std::unique_ptr<platform::Boxes> boxes_vorher;
    std::unique_ptr<platform::Clipboard> ablage_vorher;
    std::unique_ptr<ui::ListTable> tabelle;
};

void BM_WaypointPaste(benchmark::State& state) {
    Umgebung u;
    for (auto _ : state) {
        state.PauseTiming();
        bench::wegpunkt_job_vorbereiten("Waypoints");
        platform::clipboard().set_text(daten().text);
        state.ResumeTiming();
        ui::B_einfueg_Click();
        state.PauseTiming();
        if (model::state().wayp_max != anzahl - 1 || model::state().Waypl2.selected_count() != anzahl)
            state.SkipWithError("the paste did not bring every line, marked");
        state.ResumeTiming();
    }
    state.counters["lines"] = anzahl;
}

void BM_WaypointFileRead(benchmark::State& state) {
    Umgebung u;
    for (auto _ : state) {
        state.PauseTiming();
        bench::wegpunkt_job_vorbereiten("Waypoints");
        app::state().job_datei = daten().datei;
        state.ResumeTiming();
        formats::D_W_Lesen("WR");
        state.PauseTiming();
        if (model::state().wayp_max != anzahl - 1) state.SkipWithError("the file was not read whole");
        state.ResumeTiming();
    }
    state.counters["waypoints"] = anzahl;
}

} // namespace

BENCHMARK(BM_WaypointPaste)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WaypointFileRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
