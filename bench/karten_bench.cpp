// Scanned maps: the catalogue of an unchanged folder of 1 000 calibrated maps (everything
// from the calibration cache), and the background of a full-HD drawing composed from four
// cached scans of 12 megapixels (the half-second pause per map set aside through the clock).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/jobs.h"
#include "app/state.h"
#include "bench_support.h"
#include "zeichnung_support.h"
#include "draw/ansicht.h"
#include "draw/karte_bilder.h"
#include "draw/karte_cal.h"
#include "draw/karten_wahl.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "engine/durchgang.h"
#include "geo/state.h"
#include "platform/bild_flaeche.h"
#include "platform/events.h"
#include "platform/files.h"
#include "print/druck_hilfen.h"

namespace {

namespace fs = std::filesystem;

int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }

std::string cal_text(int w, int h, double s, double wl, double n, double e) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "PELmoro cal\r\n201\r\nKarte\r\n%d %d\r\n0 0 %d %d a\r\n%d %d %d %d b\r\n0 0\r\n0\r\n", w,
                  h, semi(s), semi(wl), w, h, semi(n), semi(e));
    return buf;
}

// A view over 47.0 .. 47.2 N, 11.0 .. 11.3 E on a sheet of 278.9 × 197.4 mm at 1 : 100 000.
void ansicht_einrichten() {
    bench::load_texts_and_datums();
    auto& g = geo::state();
    for (size_t i = 0; i < g.datum_liste.size(); ++i)
        if (g.datum_liste[i] == "WGS 84") g.datum = static_cast<int16_t>(i);
    g.posform = 0;
    draw::Zeichnung& a = bench::zeichnung_einrichten(1, 47.0, 11.0, 47.2, 11.3, 100000);
    a.pixel_treffer.dimensionieren(279, 197);
}

struct Ordner {
    fs::path p = fs::temp_directory_path() / ("pelmoro_karten_" + std::to_string(::getpid()));
    Ordner() { fs::create_directories(p); }
    ~Ordner() { fs::remove_all(p); }
    std::string datei(const std::string& n) const { return (p / n).string(); }
};

void BM_KartenKatalog1000Unveraendert(benchmark::State& state) {
    ansicht_einrichten();
    Ordner o;
    for (int i = 0; i < 1000; ++i) {
        const double s = 46.5 + (i % 40) * 0.025, w = 10.5 + (i / 40) * 0.04;
        char n[32];
        std::snprintf(n, sizeof n, "karte%04d", i);
        platform::write_file_atomic(o.datei(std::string(n) + ".cal"), cal_text(4000, 3000, s, w, s + 0.05, w + 0.08));
        platform::write_file_atomic(o.datei(std::string(n) + ".jpg"), "x");
    }
    draw::reset_kalibrierung();
    draw::karten_cache_leeren();
    draw::kalibrierung().cal_datei = o.datei("karte0000.cal");
    draw::karten_wahl(true);  // fills the cache
    for (auto _ : state) {
        draw::karten_wahl(true);
        benchmark::DoNotOptimize(draw::ansicht().karten_max);
    }
    state.counters["maps chosen"] = draw::ansicht().karten_max + 1;
    draw::karten_cache_leeren();
}
BENCHMARK(BM_KartenKatalog1000Unveraendert)->Unit(benchmark::kMillisecond);

void BM_Hintergrund4KartenFullHd(benchmark::State& state) {
    ansicht_einrichten();
    Ordner o;
    // Four overlapping scans of 4000 × 3000 pixels around the view's centre.
    const double lagen[4][2] = {{47.0, 11.0}, {47.0, 11.14}, {47.09, 11.0}, {47.09, 11.14}};
    for (int i = 0; i < 4; ++i) {
        QImage b(4000, 3000, QImage::Format_RGB32);
        b.fill(qRgb(200 + 10 * i, 220, 180));
        QByteArray d;
        QBuffer buf(&d);
        buf.open(QIODevice::WriteOnly);
        b.save(&buf, "BMP");
        const std::string n = "k" + std::to_string(i);
        platform::write_file_atomic(o.datei(n + ".bmp"), std::string(d.constData(), static_cast<size_t>(d.size())));
        platform::write_file_atomic(o.datei(n + ".cal"),
                                    cal_text(4000, 3000, lagen[i][0], lagen[i][1], lagen[i][0] + 0.12, lagen[i][1] + 0.17));
    }
    auto& z = app::state().zeich_einst;
    z.zeich_st.zeigen_k.value = 1;
    z.zeich_st.zeigen_k_best.value = 1;
    z.zeich_st.zeigen_k_best4.value = 1;
    z.zeich_st.weich.value = state.range(0);
    z.k_max = 4;
    draw::reset_kalibrierung();
    draw::reset_karten_bilder();
    draw::karten_cache_leeren();
    draw::kalibrierung().cal_datei = o.datei("k0.cal");
    draw::state().zeichnung.karte_status = 3;
    // 1920 × 1080 pixels for the sheet's field.
    platform::BildFlaeche fenster(1920, 1080);
    fenster.set_scale(0, 0, 278.9f, 197.4f);
    print::state().zeich = &fenster;
    // Every event pump moves the clock a second on: the pause per map ends at once.
    platform::ScriptedTime zeit(0, 1);
    engine::Durchgang d;
    engine::hintergrund_zeichnen(d);  // loads the pictures into the cache
    const uint64_t gelesen = draw::karten_gelesen();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine::Durchgang d2;
        engine::hintergrund_zeichnen(d2);
        benchmark::DoNotOptimize(fenster.picture().constBits());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // A pass that ended early (an abort, no map drawn) would give a figure for nothing.
        if (!(d2.inhalt_flags & 1) || app::jobs().job_abbruch != 0) {
            state.SkipWithError("the pass drew no map");
            break;
        }
    }
    if (draw::karten_gelesen() != gelesen) state.SkipWithError("pictures were read again");
    state.counters["maps"] = draw::ansicht().karten_max + 1;
    print::state().zeich = nullptr;
    draw::reset_karten_bilder();
    draw::karten_cache_leeren();
}
// The pass is timed by the wall clock around it and run a fixed number of times, since the
// scripted clock of the pause stands in for the program's own.
BENCHMARK(BM_Hintergrund4KartenFullHd)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("smooth")
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

} // namespace
