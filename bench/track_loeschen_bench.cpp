// The track edits on a track of a million points: each takes the undo copy of the whole
// track, changes it in one pass, recomputes the running values and evaluates the track. The
// deletions of a range and of one point, the removal of the breaks and of the time stamps,
// merging pairs, the altitude alignment of a range and the undo of a deletion. Every edit
// should stay well under a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/jobs.h"
#include "app/state.h"
#include "bench_support.h"
#include "draw/current_point.h"
#include "draw/track_loeschen.h"
#include "draw/trackpoints.h"
#include "platform/boxes.h"

namespace {

constexpr int32_t million = 1000000;

// Every question answered with OK, every beep dropped.
class OkBoxes : public platform::Boxes {
public:
    int msg_box(const std::string&, int, const std::string&) override { return platform::vbOK; }
    std::string input_box(const std::string&, const std::string&, const std::string&) override { return ""; }
};

std::vector<draw::trackp_rec>& vorlage() {
    static std::vector<draw::trackp_rec> v;
    return v;
}

void einrichten() {
    static bool fertig = false;
    if (!fertig) {
        fertig = true;
        bench::load_shipped_texts();
        geo::reset_state();
        bench::wgs84_einrichten();
        platform::set_boxes(std::make_unique<OkBoxes>());
        // The range drawing requests have no window to draw in.
        app::register_job("ZBE", [](const std::string&) {});
        bench::track_machen(million);
        for (int32_t i = 1000; i < million; i += 1000) draw::state().trackp[static_cast<size_t>(i)].seg_start = -1;
        vorlage() = draw::state().trackp;
    }
    draw::DrawState& d = draw::state();
    d.trackp = vorlage();
    d.trackp_max = million - 1;
    d.trackp_kopie.clear();
    d.trackp_kopie_max = -1;
    app::state().zeich_einst.track_edit_aktiv = true;
}

void edit(benchmark::State& state, int16_t modus, int32_t von, int32_t bis) {
    for (auto _ : state) {
        state.PauseTiming();
        einrichten();
        app::state().mark_von = von;
        app::state().mark_bis = bis;
        draw::trackp_akt_setzen(von);
        state.ResumeTiming();
        draw::track_loeschen(modus);
    }
    state.counters["points_left"] = draw::state().trackp_max + 1;
}

void BM_EditBereichLoeschen(benchmark::State& s) { edit(s, draw::tl_bereich, 400000, 499999); }
void BM_EditPunktLoeschen(benchmark::State& s) { edit(s, draw::tl_punkt, 500000, 500000); }
void BM_EditAusserBereich(benchmark::State& s) { edit(s, draw::tl_ausser_bereich, 100000, 899999); }
void BM_EditPausen(benchmark::State& s) { edit(s, draw::tl_pausen, -1, -1); }
void BM_EditZeitstempel(benchmark::State& s) { edit(s, draw::tl_zeitstempel, -1, -1); }
void BM_EditKomprimieren(benchmark::State& s) { edit(s, draw::tl_komprimieren, -1, -1); }
BENCHMARK(BM_EditBereichLoeschen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditPunktLoeschen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditAusserBereich)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditPausen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditZeitstempel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditKomprimieren)->Unit(benchmark::kMillisecond);

// The alignment of the whole track, new altitudes typed into the dialog.
void BM_EditHoeheAngleichen(benchmark::State& state) {
    draw::track_loeschen_nachbarn().alt_align_zeigen = [](draw::HoehenDialog& h) {
        h.neu[0] = "100";
        h.neu[1] = "200";
    };
    edit(state, draw::tl_hoehe, 0, million - 1);
    draw::track_loeschen_nachbarn().alt_align_zeigen = nullptr;
}
BENCHMARK(BM_EditHoeheAngleichen)->Unit(benchmark::kMillisecond);

// The undo of a range deletion: the copy back in place of the shortened track.
void BM_EditRueckgaengig(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        einrichten();
        app::state().mark_von = 400000;
        app::state().mark_bis = 499999;
        draw::track_loeschen(draw::tl_bereich);
        state.ResumeTiming();
        draw::track_loeschen(draw::tl_rueckgaengig);
    }
    state.counters["points_left"] = draw::state().trackp_max + 1;
}
BENCHMARK(BM_EditRueckgaengig)->Unit(benchmark::kMillisecond);

} // namespace
