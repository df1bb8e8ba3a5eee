// Placing photos on a long track: 2 000 generated photos (a few kilobytes each, like small
// JPEG files with an EXIF block, a thumbnail-sized picture body) on a 100 000-point track.
// The first benchmark reads the capture times alone, the second runs the whole slide-show
// job; their difference is what placing costs beyond reading the EXIF blocks.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/jobs.h"
#include "app/state.h"
#include "bench/bench_support.h"
#include "draw/trackpoints.h"
#include "photo/foto_job.h"
#include "photo/foto_zeit.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "tests/photo/jpeg_bau.h"

namespace {

constexpr int foto_anzahl = 2000;
constexpr int punkt_anzahl = 100000;
constexpr int32_t start = 649512000;  // 2010-08-01 12:00 UTC

struct Ordner {
    std::filesystem::path pfad;
    std::vector<std::string> dateien;
    Ordner() {
        pfad = std::filesystem::temp_directory_path() / ("pelmoro_foto_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pfad);
        for (int k = 0; k < foto_anzahl; ++k) {
            // The track has one point per second from start, so photo k carries the time of point
            // k * 49 + 7: photo 0 that of point 7, photo 1999 that of point 97958. More photos or
            // a wider step must keep the last one below punkt_anzahl.
            const int32_t t = start + k * 49 + 7;
            const std::string zeit = fotobau::exif_zeit(t);
            fotobau::Jpeg j;
            // Set before the tags are built, because kurz takes the same flag. Even photos get
            // true and odd ones false, so both kinds are read.
            j.intel = k % 2 == 0;
            j.jfif = true;
            j.ifd0 = {fotobau::ascii(0x010F, "Pelmoro"), fotobau::kurz(j.intel, 0x0112, 1)};
            j.sub = {fotobau::ascii(0x9003, zeit), fotobau::ascii(0x9004, zeit)};
            j.bilddaten = 6000;
            const std::string name = (pfad / ("IMG_" + std::to_string(10000 + k) + ".jpg")).string();
            std::ofstream(name, std::ios::binary) << fotobau::jpeg(j);
            dateien.push_back(name);
        }
    }
    ~Ordner() { std::filesystem::remove_all(pfad); }
};

// Built at the first call and shared by both benchmarks, so the files are written once; the folder
// goes when the program ends. Both callers fetch it ahead of their timed loop, which keeps the
// writing out of the measurement.
Ordner& ordner() {
    static Ordner o;
    return o;
}

void track() {
    draw::DrawState& ds = draw::state();
    ds.trackp.assign(punkt_anzahl, {});
    for (int k = 0; k < punkt_anzahl; ++k) {
        draw::trackp_rec& p = ds.trackp[static_cast<size_t>(k)];
        // Due north from 48° N 10° E in units of 180° / 2^31: 90 units are about 0.84 m, and the
        // last point lies near 48.75° N.
        p.lat = 572662306 + k * 90;
        p.lon = 119304647;
        p.time = start + k;
    }
    ds.trackp[0].seg_start = -1;
    ds.trackp_max = punkt_anzahl - 1;
    ds.akt_trackp = 0;
}

// Every message is answered with OK.
class Antworten : public platform::ScriptedBoxes {
public:
    // Replaces the scripted answer altogether, so no answers have to be queued however many
    // messages the job shows.
    int msg_box(const std::string&, int, const std::string&) override { return platform::vbOK; }
};

void BM_FotoZeiten2000(benchmark::State& s) {
    Ordner& o = ordner();
    photo::reset_state();
    // 64 bits are needed: 2,000 times of the size of start come to about 1.3 × 10^12 in a single
    // pass.
    int64_t summe = 0;
    for (auto _ : s)
        for (const std::string& f : o.dateien) summe += photo::foto_zeit(f, true);
    benchmark::DoNotOptimize(summe);
    if (summe == 0) s.SkipWithError("no capture time read");
}
BENCHMARK(BM_FotoZeiten2000)->Unit(benchmark::kMillisecond);

void BM_Diashow2000Auf100000Punkten(benchmark::State& s) {
    bench::load_shipped_texts();
    Ordner& o = ordner();
    platform::set_boxes(std::make_unique<Antworten>());
    app::state().zeitzone_liste = "+0";
    track();
    for (auto _ : s) {
        // The state and the last result are cleared before each run, so the OK tested below can
        // only come from this run.
        photo::reset_state();
        app::jobs().akt.clear();
        photo::foto("S" + o.pfad.string() + "/*.jpg");
        if (app::jobs().akt != "OK") s.SkipWithError("the job did not end with OK");
    }
    // Counted once after the last run, over all points, since one point can hold several photos.
    // The sum must be exactly 2,000: a photo left out fails it, and so would photos piled up from
    // earlier runs.
    size_t platziert = 0;
    for (const draw::trackp_rec& p : draw::state().trackp) platziert += p.foto.size();
    if (platziert != foto_anzahl) s.SkipWithError("not every photo was placed");
}
BENCHMARK(BM_Diashow2000Auf100000Punkten)->Unit(benchmark::kMillisecond);

} // namespace
