// Drawing speed: clipped segments into a full-HD window picture, the brightness change of a
// full-HD map picture.
#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <random>
#include <vector>

#include "draw/trackpoints.h"
#include "draw/treffer.h"
#include "platform/bild_flaeche.h"

namespace {

struct Segment {
    float x1, y1, x2, y2;
};

// The segments of a track wandering over and beyond a field of 280 × 190 mm: steps of up
// to 2 mm, a quarter of the way outside the field (cut at its edges or left out), and
// every hundredth point a jump across the whole sheet, as a gap in the recording gives.
std::vector<Segment> segmente(size_t n) {
    std::mt19937 r(42);
    std::uniform_real_distribution<float> schritt(-2, 2), innen(0, 1);
    std::vector<Segment> s(n);
    float x = 140, y = 95;
    for (size_t i = 0; i < n; ++i) {
        float nx = x + schritt(r), ny = y + schritt(r);
        if (i % 100 == 99) {
            nx = innen(r) * 400 - 60;
            ny = innen(r) * 280 - 45;
        }
        // Kept within the sheet and a margin of a fifth around it.
        nx = std::clamp(nx, -60.0f, 340.0f);
        ny = std::clamp(ny, -45.0f, 235.0f);
        s[i] = {x, y, nx, ny};
        x = nx;
        y = ny;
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

