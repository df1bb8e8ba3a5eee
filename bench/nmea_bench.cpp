// Reading an NMEA log of RMC and GGA sentences through the track reading job: sentences per
// second. The cost must grow linearly with the log, so the rate at 1 000 000 sentences should
// be the rate at 250 000.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/track_jobs.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "gps/magellan.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;


// A sentence with its checksum, as a receiver sends it.
void satz_anhaengen(std::string& text, std::string satz) {
    gps::mag_checksum(satz);
    text += satz;
    text += "\r\n";
}

// A log of n sentences: a GGA and an RMC sentence for each second.
std::string log_file(int64_t n) {
    const std::string path = (bench::work_dir() / ("log" + std::to_string(n) + ".nmea")).string();
    if (platform::file_exists(path)) return path;
    std::string text;
    text.reserve(static_cast<size_t>(n) * 75);
    char line[128];
    for (int64_t i = 0; i < n; i += 2) {
        const int64_t s = i / 2;
        const int h = static_cast<int>(s / 3600 % 24), m = static_cast<int>(s / 60 % 60), sec = static_cast<int>(s % 60);
        const double min_lat = 7.0 + static_cast<double>(s % 5000) * 0.0001;
        std::snprintf(line, sizeof line, "$GPGGA,%02d%02d%02d,4807.038,N,01131.000,E,1,08,0.9,%d.4,M,46.9,M,,",
                      h, m, sec, static_cast<int>(500 + s % 300));
        satz_anhaengen(text, line);
        // The minutes with a point, as receivers send them, whatever the C library's locale.
        char minuten[16] = "0";
        const auto r = std::to_chars(minuten + 1, minuten + sizeof minuten - 1, min_lat, std::chars_format::fixed, 3);
        *r.ptr = '\0';
        std::snprintf(line, sizeof line, "$GPRMC,%02d%02d%02d,A,48%s,N,01131.000,E,022.4,084.4,230394,003.1,W",
                      h, m, sec, minuten);
        satz_anhaengen(text, line);
    }
    platform::write_file_atomic(path, text);
    return path;
}

void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    bench::load_texts_and_datums();
}

void BM_nmea_lesen(benchmark::State& st) {
    prepare();
    const int64_t n = st.range(0);
    const std::string path = log_file(n);
    for (auto _ : st) {
        st.PauseTiming();
        app::reset_state();
        app::reset_jobs();
        draw::reset_state();
        geo::state().datum = geo::state().datum_wgs84;
        draw::state().track_max = 0;
        draw::state().track_namen = {"log"};
        app::state().job_datei = path;
        app::state().track_format = "NMEA";
        st.ResumeTiming();
        formats::D_T_Lesen_click(0);
        if (draw::state().trackp_max + 1 != n / 2) st.SkipWithError("points missing");
    }
    st.counters["sentences/s"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(st.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_nmea_lesen)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
