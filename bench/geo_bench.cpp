// Position texts and parsing: one million positions formatted and parsed in UTM on WGS 84
// and in Gauss-Krueger on Potsdam (Rauenberg) DHDN. Reports positions per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"

namespace {

constexpr int anzahl = 1000000;

// da and df4 are subtracted from the WGS 84 axis and flattening, df4 being scaled by 10,000. For
// Potsdam the axis is 6378137 - 739.845 = 6377397.155, which the cast to float rounds to
// 6377397.0. The remaining values derive from a and f, and b must be set before e2p and n, which
// use it.
geo::datum_rec datum(const char* name, double da, double df4, int dx, int dy, int dz) {
    geo::datum_rec d;
    d.name = name;
    d.a = static_cast<float>(6378137 - da);
    d.f = static_cast<float>(0.003352810665 - df4 / 10000);
    d.dx = static_cast<int16_t>(dx);
    d.dy = static_cast<int16_t>(dy);
    d.dz = static_cast<int16_t>(dz);
    d.e2 = 2 * d.f - d.f * d.f;
    d.b = d.a * (1 - d.f);
    d.e2p = (d.a / d.b) * (d.a / d.b) - 1;
    d.n = (d.a - d.b) / (d.a + d.b);
    return d;
}

void einrichten(int16_t datum_nr) {
    geo::reset_state();
    auto& st = geo::state();
    // datum_nr indexes this table, 0 for WGS 84 and 1 for Potsdam; datum_liste below must keep the
    // same order.
    st.datum_tab = {datum("WGS 84", 0, 0, 0, 0, 0),
                    datum("Potsdam (Rauenberg) DHDN", 739.845, 0.10037483, 582, 105, 414)};
    st.datum_liste = {"WGS 84", "Potsdam (Rauenberg) DHDN"};
    st.datum_wgs84 = 0;
    st.datum = datum_nr;
}

// Positions spread over an area (degrees), the same series on every run.
std::vector<geo::pos_rec> positionen(double lat0, double lat1, double lon0, double lon1) {
    std::mt19937 gen(4711);
    std::uniform_real_distribution<double> b(lat0, lat1), l(lon0, lon1);
    std::vector<geo::pos_rec> v(anzahl);
    for (auto& p : v) {
        // A half circle is 2^31 units, so 47° becomes about 560731841, the fraction cut off. The
        // result must stay below 180°, which would no longer fit into 32 bits. Latitude is drawn
        // before longitude, and swapping the two lines would change the series.
        p.lat = static_cast<int32_t>(b(gen) / 180 * 2147483648.0);
        p.lon = static_cast<int32_t>(l(gen) / 180 * 2147483648.0);
    }
    return v;
}

struct Texte {
    std::string zone, x, y;
};

std::vector<Texte> texte(const std::vector<geo::pos_rec>& pos, int16_t fmt) {
    std::vector<Texte> t(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) geo::pos_text(pos[i], t[i].zone, t[i].x, t[i].y, -1, fmt);
    return t;
}

void formatieren(benchmark::State& state, int16_t fmt, int16_t datum_nr, double lat0, double lat1,
                 double lon0, double lon1) {
    einrichten(datum_nr);
    const auto pos = positionen(lat0, lat1, lon0, lon1);
    std::string zone, x, y;
    for (auto _ : state) {
        for (const auto& p : pos) {
            geo::pos_text(p, zone, x, y, -1, fmt);
            // Keeps the compiler from dropping the formatting, whose texts nobody reads.
            benchmark::DoNotOptimize(x.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

void lesen(benchmark::State& state, int16_t fmt, int16_t datum_nr, double lat0, double lat1,
           double lon0, double lon1) {
    // Has to come before the texts are made: they are written under the datum chosen here, and
    // koord_parse is then given the same format and datum number.
    einrichten(datum_nr);
    // The million texts are made ahead of the timed loop, so only the parsing is measured.
    const auto t = texte(positionen(lat0, lat1, lon0, lon1), fmt);
    geo::pos_rec p;
    for (auto _ : state) {
        for (const auto& z : t) {
            geo::koord_parse(z.zone, z.x, z.y, p, fmt, datum_nr);
            benchmark::DoNotOptimize(p);
        }
    }
    // Every run parses the whole series, so two runs count as 2,000,000 positions.
    state.SetItemsProcessed(state.iterations() * anzahl);
}

// From 10° W to 30° E the positions fall into UTM zones 29 to 35, so neighbouring positions often
// differ in zone.
void BM_UtmFormat(benchmark::State& s) { formatieren(s, 3, 0, 35, 70, -10, 30); }
void BM_UtmParse(benchmark::State& s) { lesen(s, 3, 0, 35, 70, -10, 30); }
// Between 6° and 15° E lie the Gauss-Krueger strips around the meridians 6°, 9°, 12° and 15°.
void BM_GaussKruegerDhdnFormat(benchmark::State& s) { formatieren(s, 5, 1, 47, 55, 6, 15); }
void BM_GaussKruegerDhdnParse(benchmark::State& s) { lesen(s, 5, 1, 47, 55, 6, 15); }

} // namespace

BENCHMARK(BM_UtmFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UtmParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussKruegerDhdnFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussKruegerDhdnParse)->Unit(benchmark::kMillisecond);
