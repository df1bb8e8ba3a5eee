// Reading all elements of a generated GPX text with xml_get: throughput in bytes per second.
// The cost must grow linearly with the size, so the 40 MB text should show the same rate as
// the 20 MB one.
#include <benchmark/benchmark.h>

#include <string>

#include "app/xml.h"

namespace {

// A GPX text of about `bytes` bytes: waypoints and one long track, in the form the readers get
// it (line feeds already turned into blanks).
std::string make_gpx(size_t bytes) {
    std::string s = "<?xml version=\"1.0\"?> <gpx version=\"1.1\" creator=\"bench\"> ";
    for (int i = 0; i < 200; ++i)
        s += "<wpt lat=\"47." + std::to_string(1000 + i) + "\" lon=\"8." + std::to_string(2000 + i) +
             "\"> <ele>512.5</ele> <name>WP" + std::to_string(i) + "</name> <sym>Flag, Blue</sym> </wpt> ";
    s += "<trk> <name>Track</name> <trkseg> ";
    for (int i = 0; s.size() < bytes; ++i)
        s += "<trkpt lat=\"47." + std::to_string(100000 + i % 900000) + "\" lon=\"8." +
             std::to_string(200000 + i % 800000) + "\"> <ele>" + std::to_string(400 + i % 300) +
             ".0</ele> <time>2009-10-25T01:00:00Z</time> </trkpt> ";
    s += "</trkseg> </trk> </gpx>";
    return s;
}

// Walks every element down to the track points and reads their attributes and children.
size_t read_all(const std::string& text) {
    size_t fields = 0;
    app::XmlText file(text);
    for (;;) {
        std::string top = app::xml_get(file, "", false);
        if (top == "\t") break;
        size_t tab = top.find('\t');
        if (top.compare(0, tab, "gpx") != 0) continue;
        app::XmlText gpx(top.substr(tab + 1));
        for (;;) {
            std::string e = app::xml_get(gpx, "", false);
            if (e == "\t") break;
            tab = e.find('\t');
            std::string name = e.substr(0, tab);
            std::string content = e.substr(tab + 1);
            if (name == "wpt") {
                fields += !app::xml_get(content, "lat", false).empty();
                fields += !app::xml_get(content, "name", false).empty();
            } else if (name == "trk") {
                app::XmlText trk(std::move(content));
                std::string seg_text = app::xml_get(trk, "trkseg", true);
                app::XmlText seg(std::move(seg_text));
                for (;;) {
                    std::string pt = app::xml_get(seg, "", false);
                    if (pt == "\t") break;
                    std::string c = pt.substr(6);
                    fields += !app::xml_get(c, "lat", false).empty();
                    fields += !app::xml_get(c, "lon", false).empty();
                    fields += !app::xml_get(c, "ele", false).empty();
                    fields += !app::xml_get(c, "time", false).empty();
                }
            }
        }
    }
    return fields;
}

void BM_XmlReadAll(benchmark::State& state) {
    const std::string text = make_gpx(static_cast<size_t>(state.range(0)) << 20);
    for (auto _ : state) benchmark::DoNotOptimize(read_all(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_XmlReadAll)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_Utf8Decode(benchmark::State& state) {
    std::string text;
    while (text.size() < (static_cast<size_t>(state.range(0)) << 20)) text += "M\xC3\xBCller Stra\xC3\x9F" "e ";
    for (auto _ : state) benchmark::DoNotOptimize(app::utf8_decode(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8Decode)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace
