// Damaged and large input read through the file jobs:
// - an old own track file (.t without texts) of 32 000 records whose last record is damaged,
//   which sends the reader through its backwards repair, one try per record;
// - the same with every second record also starting a long run that reads in the layout with
//   texts, so that the tries read far before they fail;
// - a GPX file of 10 000 routes of two points each, and one of a single route of 10 000 named
//   points (route points without waypoint elements, each found again or added as a waypoint),
//   both followed by the duplicate-route check that ends every reading job.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdint>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "formats/track_jobs.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/files.h"

namespace {

void le16(std::string& s, int v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void le32(std::string& s, int32_t v) {
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF));
}

// Version 150: records of latitude, longitude, time and flags, without a marker; the last
// record is damaged (flags above 15).
std::string alte_trackdatei(int n, int32_t (*breite)(int i, int n)) {
    std::string s = "PELmoro track";
    le16(s, 150);
    le16(s, 5);
    s += "bench";
    for (int i = 0; i < n; ++i) {
        le32(s, breite(i, n));
        le32(s, 100000000 - i * 23);
        le32(s, 1000000000 + i);
        s.push_back(static_cast<char>(i == n - 1 ? 16 : 0));
    }
    return s;
}

// Reads the file as the track panel's open command does; kept(points) tells whether the
// reading kept what it should.
void reparatur_messen(benchmark::State& state, const std::string& name, const std::string& daten,
                      bool (*kept)(int32_t punkte, int n), const char* fehler) {
    bench::load_shipped_texts();
    const int n = static_cast<int>(state.range(0));
    const std::string path = (bench::work_dir() / (name + std::to_string(n) + ".t")).string();
    platform::write_file_atomic(path, daten);
    for (auto _ : state) {
        state.PauseTiming();
        bench::track_lesen_vorbereiten(path, "Track");
        state.ResumeTiming();
        formats::D_T_Lesen_click(0);
        if (!kept(draw::state().trackp_max + 1, n)) state.SkipWithError(fehler);
    }
    state.counters["points"] = static_cast<double>(draw::state().trackp_max + 1);
    draw::reset_state();
}

// Latitudes at ordinary places.
int32_t gewoehnlich(int i, int) { return 570000000 + i * 37; }

void BM_TrackFileRepair(benchmark::State& state) {
    // The backwards search may take a switch to the layout with texts that reads the rest of
    // the file without damage; else the intact points stay.
    reparatur_messen(state, "repair", alte_trackdatei(static_cast<int>(state.range(0)), gewoehnlich),
                     [](int32_t punkte, int) { return punkte > 0; }, "no point was kept");
}
BENCHMARK(BM_TrackFileRepair)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every second record also starts a run that reads well in the layout with texts: read so,
// record 2k and the one after it are one record whose text is the 11 bytes behind the next
// latitude's low half (11), up to the last record, whose low half (0x8001) is a negative text
// length. A run from an odd record meets such a negative length at once (the even records'
// latitudes have the top bit of their low half set). So the forward reading keeps all records
// but the damaged last one, and no try reads as far.
int32_t mit_laeufen(int i, int n) {
    const int32_t oben = (i % 2 == 0 ? 8000 : 4000) + i % 4000;
    const int32_t unten = i % 2 == 0 ? 0x8000 : i == n - 1 ? 0x8001 : 11;
    return oben * 65536 + unten;
}

void BM_TrackFileRepairManyRuns(benchmark::State& state) {
    reparatur_messen(state, "runs", alte_trackdatei(static_cast<int>(state.range(0)), mit_laeufen),
                     [](int32_t punkte, int n) { return punkte == n - 1; }, "the forward reading did not stay");
}
BENCHMARK(BM_TrackFileRepairManyRuns)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();


std::string rtept(int i) {
    const double lat = 45 + (i % 1000) * 0.001, lon = 7 + (i / 1000) * 0.001;
    return "<rtept lat=\"" + std::to_string(lat) + "\" lon=\"" + std::to_string(lon) + "\"><name>P" +
           std::to_string(i) + "</name></rtept>\n";
}

// routen routes of punkte points each, the points all different.
std::string gpx_routen(int routen, int punkte) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    int k = 0;
    for (int r = 0; r < routen; ++r) {
        s += "<rte><name>R" + std::to_string(r) + "</name>\n";
        for (int p = 0; p < punkte; ++p) s += rtept(k++);
        s += "</rte>\n";
    }
    return s + "</gpx>\n";
}

void BM_GpxRoutesRead(benchmark::State& state) {
    static bool geladen = false;
    if (!geladen) {
        bench::load_texts_and_datums();
        geladen = true;
    }
    const int routen = static_cast<int>(state.range(0)), punkte = static_cast<int>(state.range(1));
    const std::string path =
        (bench::work_dir() / ("routes" + std::to_string(routen) + "x" + std::to_string(punkte) + ".gpx")).string();
    platform::write_file_atomic(path, gpx_routen(routen, punkte));
    for (auto _ : state) {
        state.PauseTiming();
        bench::wegpunkt_job_vorbereiten("GPS");
        state.ResumeTiming();
        app::state().job_datei = path;
        formats::D_W_Lesen("WR");
        if (model::state().route_max != routen - 1 || model::state().wayp_max != routen * punkte - 1)
            state.SkipWithError("the routes were not read whole");
    }
    state.counters["routes"] = static_cast<double>(model::state().route_max + 1);
    state.counters["waypoints"] = static_cast<double>(model::state().wayp_max + 1);
}
BENCHMARK(BM_GpxRoutesRead)->Args({2000, 2})->Args({10000, 2})->Args({1, 4000})->Args({1, 10000})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
