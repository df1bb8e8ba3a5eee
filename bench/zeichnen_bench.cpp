// Drawing speed: clipped segments into a full-HD window picture, the brightness change of a
// full-HD map picture.
#include <benchmark/benchmark.h>

#include <QImage>

#include <random>
#include <vector>

#include "draw/trackpoints.h"
#include "draw/treffer.h"
#include "platform/bild_flaeche.h"

namespace {

struct Segment {
    float x1, y1, x2, y2;
};

// Segments of a track over a field of 280 × 190 mm, a third of them reaching far outside.
std::vector<Segment> segmente(size_t n) {
    std::mt19937 r(42);
    std::uniform_real_distribution<float> innen(0, 1), weit(-2000, 2000);
    std::vector<Segment> s(n);
    float x = 140, y = 95;
    for (size_t i = 0; i < n; ++i) {
        float nx, ny;
        if (i % 3 == 0) {
            nx = weit(r);
            ny = weit(r);
        } else {
            nx = innen(r) * 280;
            ny = innen(r) * 190;
        }
        s[i] = {x, y, nx, ny};
        x = i % 3 == 0 ? innen(r) * 280 : nx;
        y = i % 3 == 0 ? innen(r) * 190 : ny;
    }
    return s;
}

void BM_LinieClip100k(benchmark::State& state) {
    draw::reset_state();
    draw::Zeichnung& z = draw::state().zeichnung;
    z.feld_breite = 280;
    z.feld_hoehe = 190;
    platform::BildFlaeche f(1920, 1080);
    f.set_scale(0, 0, 280, 190);
    const std::vector<Segment> s = segmente(100000);
    const int32_t farbe = 0x0000FF;
    for (auto _ : state) {
        for (const Segment& g : s) draw::linie_clip(f, g.x1, g.y1, g.x2, g.y2, farbe);
        benchmark::DoNotOptimize(f.bild().constBits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.size()));
}
BENCHMARK(BM_LinieClip100k)->Unit(benchmark::kMillisecond);

void BM_AdjustBrightnessFullHd(benchmark::State& state) {
    QImage b(1920, 1080, QImage::Format_RGB32);
    b.fill(qRgb(90, 140, 200));
    int amount = 100;
    for (auto _ : state) {
        platform::adjustBrightness(b, amount);
        amount = -amount;
        benchmark::DoNotOptimize(b.constBits());
    }
}
BENCHMARK(BM_AdjustBrightnessFullHd)->Unit(benchmark::kMillisecond);

} // namespace
