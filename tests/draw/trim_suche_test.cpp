// The trim's candidate test over small tracks: every kind, its thresholds and tie-breaks,
// how it moves the point under test and where it ends the candidate's range.
#include "draw/trim_suche.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "app/state.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "geo/state.h"
#include "support/semicircles.h"
#include "trim_fixture.h"

namespace {

using testsupport::semi;

constexpr double meter_pro_grad = 111319.49079327357; // on the sphere of radius 6378137 m
constexpr int32_t unveraendert = INT32_MIN;           // trim_bis is not to be touched

// A point x metres east and y metres north of 0/0.
struct P {
    double x = 0, y = 0;
    int32_t t = 0;
    int16_t alt = draw::alt_none;
    int16_t seg = 0;
    int16_t trk = 0;
};

void lade(const std::vector<P>& ps) {
    draw::DrawState& d = draw::state();
    d.trackp.clear();
    for (const P& p : ps) {
        draw::trackp_rec r;
        r.lat = semi(p.y / meter_pro_grad);
        r.lon = semi(p.x / meter_pro_grad);
        r.time = p.t;
        r.alt = p.alt;
        r.seg_start = p.seg;
        r.trk_start = p.trk;
        d.trackp.push_back(r);
    }
    d.trackp_max = static_cast<int32_t>(ps.size()) - 1;
    draw::track_kumulieren();
}

// A straight track east at 10 m/s, one point a second; its first point starts the track
// with the given start value.
std::vector<P> gerade(int n, int16_t trk = 1, int32_t t0 = 1000, double x0 = 0) {
    std::vector<P> v;
    for (int k = 0; k < n; ++k) v.push_back({x0 + 10.0 * k, 0, t0 + k, draw::alt_none, 0, 0});
    v[0].seg = -1;
    v[0].trk = trk;
    return v;
}

struct Fall {
    const char* name;
    std::vector<P> punkte;
    int32_t kat;
    int32_t akt;
    int32_t start;
    int32_t ergebnis;
    int32_t akt_danach;
    int32_t bis_danach; // unveraendert: the test leaves it as it was
};

class TrimSuche : public TrimFixture, public ::testing::WithParamInterface<Fall> {};

TEST_P(TrimSuche, Fall) {
    const Fall& f = GetParam();
    lade(f.punkte);
    draw::TrimSuche t;
    t.kat = f.kat;
    t.akt = f.akt;
    t.start = f.start;
    t.bis = unveraendert;
    EXPECT_EQ(draw::trim_punkte_suchen(t), f.ergebnis);
    EXPECT_EQ(t.akt, f.akt_danach);
    EXPECT_EQ(t.bis, f.bis_danach);
    EXPECT_EQ(t.kat, f.kat);
    EXPECT_EQ(t.start, f.start);
}

// Points that repeat their predecessor within 10 semicircles: x = 5e-5 m is far below one.
std::vector<P> wiederholung() {
    return {{0, 0, 1000, 0, -1, 1}, {100, 0, 1010, 0, 0, 0}, {100, 0, 1020, 0, 0, 0}, {300, 0, 1030, 0, 0, 0}};
}

std::vector<P> zeitsprung() {
    return {{0, 0, 1000, 0, -1, 2}, {100, 0, 1010, 0, 0, 0}, {900, 0, 1005, 0, 0, 0}, {1000, 0, 1030, 0, 0, 0}};
}

std::vector<P> segmente(int32_t t2, int16_t seg2, int32_t t1 = 1000) {
    return {{0, 0, t1 - 10, 0, -1, 1}, {100, 0, t1, 0, 0, 0}, {200, 0, t2, 0, seg2, 0}, {300, 0, t2, 0, 0, 0}};
}

// A stay: point 1 arrives, points 2..5 lie within 35 m of it, point 6 leaves; point 4 is
// `dauer` seconds after point 1.
std::vector<P> stay(int32_t dauer, int16_t alt1 = 100, int16_t alt4 = 100, int16_t seg1 = 0) {
    return {{0, 0, 1000, 100, -1, 4},       {100, 0, 1100, alt1, seg1, 0},  {110, 0, 1150, 100, 0, 0},
            {120, 0, 1200, 100, 0, 0},      {110, 0, 1100 + dauer, alt4, 0, 0}, {105, 0, 1500, 100, 0, 0},
            {300, 0, 1600, 100, 0, 0}};
}

// A pause of ten minutes between two points 5 m apart, moving before and after.
std::vector<P> pause() {
    return {{0, 0, 1000, 0, -1, 1}, {200, 0, 1010, 0, 0, 0}, {205, 0, 1610, 0, 0, 0}, {400, 0, 1620, 0, 0, 0}};
}

// A straight track of n points with point p moved `hoch` metres north (out and back).
std::vector<P> spitze(int n, int p, double hoch = 200, int16_t trk = 1) {
    std::vector<P> v = gerade(n, trk);
    v[static_cast<size_t>(p)].y = hoch;
    return v;
}

// A straight track whose last point is placed at x metres.
std::vector<P> ende(int n, double x) {
    std::vector<P> v = gerade(n, 6);
    v.back().x = x;
    return v;
}

// Two tracks: 50 points, then a track of 20 points (start value 5) with a spike at point 60.
std::vector<P> zwei_tracks() {
    std::vector<P> v = gerade(50, 1);
    std::vector<P> b = gerade(20, 5, 2000, 5000);
    b[10].y = 200;
    v.insert(v.end(), b.begin(), b.end());
    return v;
}

std::vector<P> hoehen(int16_t a0, int16_t a1, int16_t a2) {
    return {{0, 0, 1000, a0, -1, 7}, {10, 0, 1001, a1, 0, 0}, {20, 0, 1002, a2, 0, 0}, {30, 0, 1003, a2, 0, 0}};
}

constexpr int16_t keine = draw::alt_none;
constexpr int32_t u = unveraendert;

INSTANTIATE_TEST_SUITE_P(
    Kategorien, TrimSuche,
    ::testing::Values(
        // Repeated points.
        Fall{"EinPunkt", {{0, 0, 1000, 0, -1, 1}}, 0, 0, 0, 0, 0, u},
        Fall{"ErsterAlsEigenesSegment", {{0, 0, 1000, 0, -1, 1}, {100, 0, 1010, 0, -1, 0}, {200, 0, 1020, 0, 0, 0}}, 0, 0, 0, -1, 0, u},
        Fall{"ErsterImSegment", {{0, 0, 1000, 0, -1, 1}, {100, 0, 1010, 0, 0, 0}}, 0, 0, 0, 0, 0, u},
        Fall{"Wiederholt", wiederholung(), 0, 2, 0, -1, 2, u},
        Fall{"NichtWiederholt", wiederholung(), 0, 1, 0, 0, 1, u},
        Fall{"GleicherOrt", {{0, 0, 1000, 0, -1, 1}, {0, 0, 1010, 0, 0, 0}, {0, 0, 1020, 0, 0, 0}}, 0, 1, 0, -1, 1, u},
        Fall{"ZurueckInDerZeit", zeitsprung(), 0, 2, 0, -1, 2, u},
        Fall{"LetzterAlsEigenesSegment", {{0, 0, 1000, 0, -1, 1}, {100, 0, 1010, 0, 0, 0}, {900, 0, 1020, 0, -1, 0}}, 0, 2, 0, -1, 2, u},
        Fall{"LetzterWiederholtNur", {{0, 0, 1000, 0, -1, 1}, {100, 0, 1010, 0, 0, 0}, {100, 0, 1020, 0, 0, 0}}, 0, 2, 0, 0, 2, u},
        // Segment marks within 5 minutes.
        Fall{"Segment299", segmente(1299, -1), 1, 2, 0, -1, 2, u},
        Fall{"Segment300", segmente(1300, -1), 1, 2, 0, 0, 2, u},
        Fall{"OhneSegmentmarke", segmente(1010, 0), 1, 2, 0, 0, 2, u},
        Fall{"SegmentOhneZeit", segmente(0, -1), 1, 2, 0, 0, 2, u},
        Fall{"SegmentNurDatum", segmente(-86400, -1), 1, 2, 0, 0, 2, u},
        Fall{"SegmentKeineZeitZweimal", segmente(2147483647, -1, 2147483647), 1, 2, 0, -1, 2, u},
        Fall{"NieDerErstePunkt", segmente(1010, -1), 1, 0, 0, 0, 0, u},
        // No movement.
        Fall{"Stay300", stay(300), 2, 1, 0, -1, 2, 4},
        Fall{"Stay299", stay(299), 2, 1, 0, 0, 1, 4},
        Fall{"StaySegmentanfang", stay(300, 100, 100, -1), 2, 1, 0, -1, 1, 4},
        Fall{"StayHoehe20", stay(400, 100, 120), 2, 1, 0, 0, 1, 4},
        Fall{"StayHoeheFehlt", stay(400, 100, keine), 2, 1, 0, -1, 2, 4},
        Fall{"StayBisZumEnde", {{0, 0, 1000, 0, -1, 1}, {10, 0, 1200, 0, 0, 0}, {20, 0, 1400, 0, 0, 0}}, 2, 0, 0, -1, 0, 2},
        Fall{"StayLetzterPunkt", stay(300), 2, 6, 0, 0, 6, u},
        Fall{"StayOhneZeit", {{0, 0, 0, 0, -1, 1}, {10, 0, 1200, 0, 0, 0}, {20, 0, 1400, 0, 0, 0}}, 2, 0, 0, 0, 0, u},
        Fall{"Pause", pause(), 2, 2, 0, -1, 2, 1},
        // Position jumps.
        Fall{"SpitzeAmPunkt", spitze(40, 30), 3, 30, 0, -1, 30, 30},
        Fall{"SpitzeDanach", spitze(40, 30), 3, 31, 0, -1, 30, 30},
        Fall{"GeradeOhneSprung", gerade(40, 3), 3, 30, 0, 0, 30, u},
        Fall{"SpitzeNaheTrackanfang", spitze(40, 5, 200, 2), 3, 5, 0, -1, 5, 5},
        Fall{"FensterZuKurz", spitze(20, 10), 3, 10, 0, 0, 10, u},
        Fall{"FensterEndetAmTrackanfang", zwei_tracks(), 3, 60, 0, 0, 60, u},
        Fall{"FensterBeginntBeiTrimStart", spitze(40, 30), 3, 30, 20, 0, 30, u},
        Fall{"LetzterDoppeltSoSchnell", ende(40, 390 + 200), 3, 39, 0, -1, 39, 39},
        Fall{"LetzterEtwasSchneller", ende(40, 380 + 18), 3, 39, 0, 0, 39, u},
        Fall{"LetzterZurueck", ende(40, 380 - 18), 3, 39, 0, -1, 38, 38},
        Fall{"ErsterPunkt", spitze(40, 30), 3, 0, 0, 0, 0, u},
        // Altitude jumps.
        Fall{"Hoehe31Nachbarn14", hoehen(100, 131, 114), 4, 1, 0, -1, 1, 1},
        Fall{"Hoehe30", hoehen(100, 130, 100), 4, 1, 0, 0, 1, u},
        Fall{"Nachbarn15", hoehen(100, 140, 115), 4, 1, 0, 0, 1, u},
        Fall{"HoeheFehlt", hoehen(100, 140, keine), 4, 1, 0, 0, 1, u},
        Fall{"HoeheFehltVorher", hoehen(keine, 140, 100), 4, 1, 0, 0, 1, u},
        Fall{"HoeheAmEnde", hoehen(100, 140, 100), 4, 3, 0, 0, 3, u},
        Fall{"HoeheAmAnfang", hoehen(100, 140, 100), 4, 0, 0, 0, 0, u},
        // Not a category.
        Fall{"KategorieFuenf", wiederholung(), 5, 2, 0, 0, 2, u},
        Fall{"KategorieNegativ", wiederholung(), -1, 2, 0, 0, 2, u}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

class TrimSucheGrenzen : public TrimSuche {};

// Repetition is judged on raw semicircles, below 10 in both coordinates, and without
// wrapping the longitude at 180 degrees.
TEST_F(TrimSucheGrenzen, WiederholungInSemikreisen) {
    struct {
        int32_t lat0, lon0, lat1, lon1;
        int32_t ergebnis;
    } const faelle[] = {
        {1000, 1000, 1009, 991, -1},
        {1000, 1000, 1010, 1000, 0},
        {1000, 1000, 1000, 990, 0},
        {0, INT32_MAX, 0, INT32_MIN, 0},
        {0, INT32_MIN, 0, INT32_MIN + 9, -1},
    };
    for (const auto& f : faelle) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(3, draw::trackp_rec{});
        d.trackp[0].seg_start = -1;
        d.trackp[0].trk_start = 3;
        d.trackp[0].lat = f.lat0;
        d.trackp[0].lon = f.lon0;
        d.trackp[1].lat = f.lat1;
        d.trackp[1].lon = f.lon1;
        d.trackp[2].lat = semi(10);
        d.trackp_max = 2;
        draw::TrimSuche t;
        t.akt = 1;
        EXPECT_EQ(draw::trim_punkte_suchen(t), f.ergebnis) << f.lat1 << " " << f.lon1;
    }
}

// Longitudes on both sides of 180 degrees, missing altitudes and the no-time value side by
// side: no kind overflows on them.
TEST_F(TrimSucheGrenzen, ExtremeWerte) {
    draw::DrawState& d = draw::state();
    d.trackp.assign(30, draw::trackp_rec{});
    for (size_t k = 0; k < d.trackp.size(); ++k) {
        draw::trackp_rec& r = d.trackp[k];
        r.lon = k % 2 ? INT32_MAX : INT32_MIN;
        r.lat = k % 3 ? INT32_MAX / 4 : -INT32_MAX / 4;
        r.time = k % 2 ? 2147483647 : -2147483647;
        r.alt = k % 2 ? draw::alt_none : 32767;
        r.cum_time = k % 2 ? INT32_MAX : INT32_MIN;
    }
    d.trackp[0].seg_start = -1;
    d.trackp[0].trk_start = 1;
    d.trackp_max = 29;
    for (int32_t kat = 0; kat < draw::trim_kat_anzahl; ++kat) {
        for (int32_t i = 0; i <= d.trackp_max; ++i) {
            draw::TrimSuche t;
            t.kat = kat;
            t.akt = i;
            const int32_t r = draw::trim_punkte_suchen(t);
            EXPECT_TRUE(r == 0 || r == -1);
            EXPECT_GE(t.akt, i - 1);
            EXPECT_LE(t.akt, i + 1);
        }
    }
}

} // namespace
