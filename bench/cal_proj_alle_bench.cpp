// A new projection given to a folder of 1 000 calibration files, half of them in the text
// form and half in the binary form; the files are laid out anew before every run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench_support.h"
#include "draw/cal_proj_alle.h"
#include "platform/boxes.h"

namespace {

namespace fs = std::filesystem;

// Low byte first and two characters in every case: 201 becomes C9 00. The brace list keeps the
// zero byte as part of the string.
std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// The stream is a temporary, so the file is closed and complete when the statement ends; an
// existing file of that name is emptied first.
void schreiben(const fs::path& p, const std::string& d) {
    std::ofstream(p, std::ios::binary).write(d.data(), static_cast<std::streamsize>(d.size()));
}

void BM_CalProjAlle(benchmark::State& state) {
    bench::load_shipped_texts();
    const fs::path dir = fs::temp_directory_path() / ("pelmoro_cal_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string text = "PELmoro cal\r\n201\r\nTopo\r\n4000 3000\r\n120.0 250.0 614891250 126634167 A\r\n"
                             "3880.0 2900.0 610000000 130000000 B\r\n0.0 0.0\r\n150\r\n 0   0   0   0  \r\n"
                             "Conic,47,48\r\n";
    // Each text has its length in front, 4 for Topo and 11 for Conic,47,48; a change to either
    // text needs its number changed too.
    const std::string bin = "PELmoro mapcal" + le16(201) + std::string(52, '\0') + le16(150) + le16(4) + "Topo" +
                            le16(11) + "Conic,47,48";
    auto scripted = std::make_unique<platform::ScriptedBoxes>();
    // Taken before the move empties scripted; the pointer holds only while these boxes stay
    // installed.
    platform::ScriptedBoxes* boxes = scripted.get();
    auto vorher = platform::set_boxes(std::move(scripted));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Even numbers get the text form, so k0.cal, the file named in the call, is a text file.
        for (int i = 0; i < 1000; ++i) schreiben(dir / ("k" + std::to_string(i) + ".cal"), i % 2 ? bin : text);
        boxes->asked.clear();
        boxes->answer(platform::vbYes);
        state.ResumeTiming();
        // Adds up the sizes of the returned lists over all runs; a sum other than zero fails the
        // benchmark below.
        n += static_cast<int>(draw::cal_proj_alle(true, (dir / "k0.cal").string(), "Mercator", "Mercator").size());
    }
    platform::set_boxes(std::move(vorher));
    fs::remove_all(dir);
    if (n) state.SkipWithError("files left unchanged");
}
BENCHMARK(BM_CalProjAlle)->Unit(benchmark::kMillisecond);

} // namespace
