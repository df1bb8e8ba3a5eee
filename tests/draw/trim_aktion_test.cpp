// The trim's action on a confirmed candidate: which points go, what the following point
// takes over, where the run goes on, and the counters.
#include "draw/trim_suche.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/state.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "geo/state.h"
#include "trim_fixture.h"

namespace {

struct P {
    int32_t time;
    int16_t seg = 0;
    int16_t trk = 0;
    std::string text{};
};

class TrimAktion : public ::testing::Test {
protected:
    void SetUp() override { draw::reset_state(); }
    void TearDown() override { draw::reset_state(); }
    void lade(const std::vector<P>& ps) {
        draw::DrawState& d = draw::state();
        d.trackp.clear();
        for (const P& p : ps) {
            draw::trackp_rec r;
            r.time = p.time;
            r.seg_start = p.seg;
            r.trk_start = p.trk;
            r.text = p.text;
            d.trackp.push_back(r);
        }
        d.trackp_max = static_cast<int32_t>(ps.size()) - 1;
    }
    static std::vector<int32_t> zeiten() {
        std::vector<int32_t> v;
        const draw::DrawState& d = draw::state();
        for (int32_t k = 0; k <= d.trackp_max; ++k) v.push_back(d.trackp[static_cast<size_t>(k)].time);
        return v;
    }
    static const draw::trackp_rec& punkt(int32_t k) { return draw::state().trackp.at(static_cast<size_t>(k)); }
    static draw::TrimSuche kandidat(int32_t kat, int32_t akt, int32_t bis, int32_t start = 0) {
        draw::TrimSuche t;
        t.kat = kat;
        t.akt = akt;
        t.bis = bis;
        t.start = start;
        return t;
    }
    draw::TrimZaehler zaehler{};
};

TEST_F(TrimAktion, TrackanfangGehtAufDenFolgendenPunkt) {
    lade({{10, -1, 3}, {20}, {30}});
    draw::TrimSuche t = kandidat(draw::trim_wiederholt, 0, 0);
    const uint64_t rev = draw::state().trackp_revision;
    EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 1);
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(punkt(0).trk_start, 3);
    EXPECT_EQ(punkt(0).seg_start, -1);
    EXPECT_EQ(t.akt, -1);
    EXPECT_EQ(zaehler[1], 1);
    EXPECT_GT(draw::state().trackp_revision, rev);
}

TEST_F(TrimAktion, HoehensprungMitSegmentanfang) {
    lade({{10, -1, 1}, {20, -1, 0}, {30}, {40}});
    draw::TrimSuche t = kandidat(draw::trim_hoehen, 1, 1);
    EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 1);
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{10, 30, 40}));
    EXPECT_EQ(punkt(1).seg_start, -1);
    EXPECT_EQ(punkt(1).trk_start, 0);
    EXPECT_EQ(t.akt, 0);
    EXPECT_EQ(zaehler[5], 1);
}

TEST_F(TrimAktion, LetzterPunkt) {
    lade({{10, -1, 2}, {20}, {30, -1, 0}});
    draw::TrimSuche t = kandidat(draw::trim_wiederholt, 2, 2);
    EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 1);
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(t.akt, 1);
}

TEST_F(TrimAktion, SegmentmarkeEntferntKeinenPunkt) {
    lade({{10, -1, 1}, {20, -1, 0}, {30}});
    draw::TrimSuche t = kandidat(draw::trim_segmente, 1, 99);
    EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 0);
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(punkt(1).seg_start, 0);
    EXPECT_EQ(t.akt, 1);
    EXPECT_EQ(zaehler[2], 1);
}

// A stay in the middle of a segment: its points go, the next point starts a new segment
// and takes the first non-empty text of the removed ones; the run backs up by one.
TEST_F(TrimAktion, StayInDerSegmentmitte) {
    lade({{10, -1, 1}, {20}, {30, 0, 0, ""}, {40, 0, 0, "Rast"}, {50, 0, 0, "Hütte"}, {60}, {70}});
    draw::TrimSuche t = kandidat(draw::trim_stillstand, 2, 4);
    EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 3);
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{10, 20, 60, 70}));
    EXPECT_EQ(punkt(2).seg_start, -1);
    EXPECT_EQ(punkt(2).text, "Rast");
    EXPECT_EQ(t.akt, 1);
    EXPECT_EQ(zaehler[0], 1);
    EXPECT_EQ(zaehler[3], 3);
}

TEST_F(TrimAktion, EigenerTextBleibt) {
    lade({{10, -1, 1}, {20, 0, 0, "a"}, {30, 0, 0, "b"}, {40, 0, 0, "c"}, {50}});
    draw::TrimSuche t = kandidat(draw::trim_stillstand, 1, 2);
    draw::trim_kandidat_entfernen(t, zaehler);
    EXPECT_EQ(punkt(1).text, "c");
}

TEST_F(TrimAktion, StayBisZumLetztenPunkt) {
    lade({{10, -1, 1}, {20}, {30}, {40}});
    draw::TrimSuche t = kandidat(draw::trim_stillstand, 2, 3);
    EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 2);
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(punkt(1).seg_start, 0);
    EXPECT_EQ(t.akt, 2);
}

// A stay over the whole track removes every point.
TEST_F(TrimAktion, StayUeberAlles) {
    lade({{10, -1, 4}, {20}, {30}});
    draw::TrimSuche t = kandidat(draw::trim_stillstand, 0, 2);
    EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 3);
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_EQ(zaehler[3], 3);
}

// A pause removes nothing and becomes a segment break; a one-point range neither.
TEST_F(TrimAktion, PauseWirdSegmentgrenze) {
    for (int32_t bis : {1, 2}) {
        lade({{10, -1, 1}, {20}, {620}, {630}});
        zaehler = {};
        draw::TrimSuche t = kandidat(draw::trim_stillstand, 2, bis);
        EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 0);
        EXPECT_EQ(zeiten(), (std::vector<int32_t>{10, 20, 620, 630}));
        EXPECT_EQ(punkt(2).seg_start, -1);
        EXPECT_EQ(t.akt, 1);
        EXPECT_EQ(zaehler[0], 1);
        EXPECT_EQ(zaehler[3], 0);
    }
}

// A position jump backs the run up by two points, never below the trim's first point.
TEST_F(TrimAktion, PositionssprungGehtZweiZurueck) {
    const std::vector<P> track = {{10, -1, 1}, {20}, {30}, {40}, {50}, {60}, {70}};
    for (auto [start, erwartet] : {std::pair{0, 2}, std::pair{3, 3}}) {
        lade(track);
        draw::TrimSuche t = kandidat(draw::trim_positionen, 4, 4, start);
        EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 1);
        EXPECT_EQ(zeiten(), (std::vector<int32_t>{10, 20, 30, 40, 60, 70}));
        EXPECT_EQ(punkt(4).seg_start, 0);
        EXPECT_EQ(t.akt, erwartet);
    }
    EXPECT_EQ(zaehler[4], 2);
}

TEST_F(TrimAktion, KeinPunktKeineKategorie) {
    lade({{10, -1, 1}, {20}});
    draw::TrimSuche t = kandidat(7, 1, 1);
    EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 0);
    t = kandidat(draw::trim_wiederholt, 5, 5);
    EXPECT_EQ(draw::trim_kandidat_entfernen(t, zaehler), 0);
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(zaehler, draw::TrimZaehler{});
}

} // namespace

namespace {

constexpr double meter_pro_grad = 111319.49079327357;

// The same numbers 0 .. 32767 on every run, from the seed.
struct Zufall {
    uint32_t zustand;
    uint32_t operator()() {
        zustand = zustand * 1103515245u + 12345u;
        return (zustand >> 16) & 0x7fff;
    }
};

// A recorded-looking track with every kind of fault: three tracks (start values 1, 4, 7),
// segments, repeated points, points back in time, a long stay, a pause, position spikes and
// altitude spikes.
void faulty_track() {
    draw::DrawState& d = draw::state();
    d.trackp.clear();
    Zufall naechste{12345};
    double x = 0, y = 0;
    int32_t t = 100000;
    for (int k = 0; k < 3000; ++k) {
        draw::trackp_rec r;
        const uint32_t z = naechste() % 100;
        if (k > 1000 && k < 1400) {
            x += (naechste() % 5) - 2.0; // the stay
            t += 2;
        } else if (z == 0) {
            t += 700; // a pause in place
        } else if (z != 1) {
            x += 8 + naechste() % 5;
            y += (naechste() % 7) - 3.0;
            t += z == 2 ? -5 : 1;
        }
        r.lat = static_cast<int32_t>((y + (z == 3 ? 300 : 0)) / meter_pro_grad / 180.0 * 2147483648.0);
        r.lon = static_cast<int32_t>(x / meter_pro_grad / 180.0 * 2147483648.0);
        r.time = t;
        r.alt = static_cast<int16_t>(z == 4 ? 500 : 400 + (naechste() % 5));
        if (z == 5) r.alt = draw::alt_none;
        if (k % 700 == 0 || z == 6) r.seg_start = -1;
        if (k == 0) r.trk_start = 1;
        if (k == 900) r.trk_start = 4;
        if (k == 2200) r.trk_start = 7;
        if (k % 500 == 17) r.text = "T" + std::to_string(k);
        if (r.trk_start) r.seg_start = -1;
        d.trackp.push_back(r);
    }
    d.trackp_max = static_cast<int32_t>(d.trackp.size()) - 1;
    draw::track_kumulieren();
}

class TrimAutomatisch : public TrimFixture {};

// Tests and acts point by point from start on a track that erzeugen makes, then makes it
// anew and runs the fast pass: both leave the same points and count the same.
void wie_schritt_fuer_schritt(void (*erzeugen)(), int32_t kat, int32_t start) {
    SCOPED_TRACE(::testing::Message() << "kat " << kat << " start " << start);
    erzeugen();
    draw::TrimZaehler z1{};
    draw::TrimSuche t;
    t.kat = kat;
    t.start = start;
    t.akt = start;
    int32_t weg1 = 0;
    for (;;) {
        if (draw::trim_punkte_suchen(t)) weg1 += draw::trim_kandidat_entfernen(t, z1);
        if (t.akt >= draw::state().trackp_max) break;
        ++t.akt;
    }
    const std::vector<draw::trackp_rec> erwartet(draw::state().trackp.begin(),
                                                  draw::state().trackp.begin() + draw::state().trackp_max + 1);
    erzeugen();
    draw::TrimZaehler z2{};
    const int32_t weg2 = draw::trim_automatisch(kat, start, z2);
    EXPECT_EQ(weg2, weg1);
    EXPECT_EQ(z2, z1);
    EXPECT_EQ(draw::state().trackp_max, static_cast<int32_t>(erwartet.size()) - 1);
    EXPECT_EQ(draw::state().trackp.size(), erwartet.size());
    EXPECT_TRUE(draw::state().trackp == erwartet);
}

// Every category, from the first point and from a later one: the fast pass leaves the same
// points and counts the same as testing and acting point by point.
TEST_F(TrimAutomatisch, WieSchrittFuerSchritt) {
    for (int32_t start : {0, 1500})
        for (int32_t kat = 0; kat < draw::trim_kat_anzahl; ++kat) wie_schritt_fuer_schritt(faulty_track, kat, start);
}

// A track whose average-speed windows end at every kind of border and whose spikes come in
// runs: points without a time, many tracks and segments, spikes of one to three points,
// some at a track's or segment's start, single fast legs without a turn, and a stay of
// some hundred points (longer than the pass keeps worked out).
void luecken_track() {
    std::vector<draw::trackp_rec> punkte;
    Zufall naechste{4646};
    double x = 0, y = 0;
    int32_t t = 200000;
    for (int k = 0; k < 4000; ++k) {
        draw::trackp_rec r;
        const int32_t lauf = k % 211;
        const bool stay = k > 2000 && k < 2600;
        const bool spitze =
            !stay && ((lauf >= 100 && lauf < 100 + (k / 211) % 3 + 1) || k % 450 == 1 || k % 97 == 1);
        if (stay) {
            x += (naechste() % 3) - 1.0;
            t += 1;
        } else {
            x += k % 173 == 0 ? 400 : 6 + naechste() % 6;
            y += (naechste() % 5) - 2.0;
            t += 1;
        }
        r.lat = static_cast<int32_t>((y + (spitze ? 250 : 0)) / meter_pro_grad / 180.0 * 2147483648.0);
        r.lon = static_cast<int32_t>(x / meter_pro_grad / 180.0 * 2147483648.0);
        r.time = k % 37 == 5 && !stay ? 0 : t;
        r.alt = static_cast<int16_t>(300 + naechste() % 4);
        if (k % 97 == 0 && !stay) r.seg_start = -1;
        if (k % 450 == 0) r.trk_start = static_cast<int16_t>(1 + k / 450);
        if (r.trk_start) r.seg_start = -1;
        punkte.push_back(r);
    }
    draw::DrawState& d = draw::state();
    d.trackp = std::move(punkte);
    d.trackp_max = static_cast<int32_t>(d.trackp.size()) - 1;
    draw::track_kumulieren();
}

TEST_F(TrimAutomatisch, WieSchrittFuerSchrittAnGrenzenUndInLaeufen) {
    for (int32_t start : {0, 30, 2100})
        for (int32_t kat = 0; kat < draw::trim_kat_anzahl; ++kat) wie_schritt_fuer_schritt(luecken_track, kat, start);
    // The track has what the comparison needs: position spikes and the stay are found.
    luecken_track();
    draw::TrimZaehler z{};
    draw::trim_automatisch(draw::trim_positionen, 0, z);
    EXPECT_GT(z[draw::trim_positionen + 1], 20);
    draw::trim_automatisch(draw::trim_stillstand, 0, z);
    EXPECT_GT(z[0], 0);
    // A stay's scan reaches past what the pass keeps worked out.
    EXPECT_GT(z[draw::trim_stillstand + 1], 256);
}

TEST_F(TrimAutomatisch, FindetJedeArt) {
    faulty_track();
    const int32_t vorher = draw::state().trackp_max;
    draw::TrimZaehler z{};
    for (int32_t kat = 0; kat < draw::trim_kat_anzahl; ++kat) draw::trim_automatisch(kat, 0, z);
    for (size_t k = 1; k < z.size(); ++k) EXPECT_GT(z[k], 0) << k;
    EXPECT_GT(z[0], 0);
    EXPECT_EQ(vorher - draw::state().trackp_max, z[1] + z[3] + z[4] + z[5]);
}

TEST_F(TrimAutomatisch, LeererTrackUndFremdeKategorie) {
    draw::TrimZaehler z{};
    EXPECT_EQ(draw::trim_automatisch(0, 0, z), 0);
    faulty_track();
    EXPECT_EQ(draw::trim_automatisch(5, 0, z), 0);
    EXPECT_EQ(draw::trim_automatisch(0, 5000, z), 0);
    EXPECT_EQ(z, draw::TrimZaehler{});
    EXPECT_EQ(draw::state().trackp_max, 2999);
}

} // namespace
