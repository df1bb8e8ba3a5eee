#pragma once
// The trim's candidate test: whether a track point, or a range of points that begins there,
// is a recording fault of one of five kinds (repeated points, segment marks within five
// minutes, stays without movement, position jumps, altitude jumps).
#include <array>
#include <cstdint>

namespace draw {

// The trim categories, in the order of the trim panel's check boxes.
enum TrimKat : int32_t {
    trim_wiederholt = 0,  // repeated points, points back in time, lone end points
    trim_segmente = 1,    // segment marks less than 5 minutes after the previous point
    trim_stillstand = 2,  // stays and pauses of 5 minutes or more within 35 m
    trim_positionen = 3,  // single points reached too fast with a sharp turn
    trim_hoehen = 4,      // single points off in altitude while their neighbours agree
};
constexpr int32_t trim_kat_anzahl = 5;

// The part of the trim state the test uses: the running pass's category, the point under
// test, the last point of the candidate's range and the first point of every pass.
struct TrimSuche {
    int32_t kat = 0;
    int32_t akt = 0;
    int32_t bis = 0;
    int32_t start = 0;
};

// -1 when the point t.akt (possibly moved back by the stay and position-jump kinds) starts a
// candidate of kind t.kat, 0 otherwise. The range is t.akt .. t.bis for kinds 2 to 4 and the
// point t.akt alone for kinds 0 and 1; a pause candidate of kind 2 has t.bis = t.akt - 1
// (no point to remove: the pause becomes a segment break at t.akt). Reads draw::state()'s
// points and app::state().fakt_dist; changes no point.
int32_t trim_punkte_suchen(TrimSuche& t);

// Counters of a trim: [0] the stays and pauses acted on, [k + 1] the points removed by
// category k (for category 1 the segment marks removed).
using TrimZaehler = std::array<int32_t, 6>;

// Acts on the candidate t found by trim_punkte_suchen: removes its points, handing their
// segment start, the larger track start and the first non-empty text on to the point that
// follows, or clears a segment mark (category 1). A stay becomes a cut between two segments,
// a pause a segment break. Backs t.akt up so that the run tests next the point that moved
// into place, and counts in zaehler. Returns the number of points removed.
int32_t trim_kandidat_entfernen(TrimSuche& t, TrimZaehler& zaehler);

// One pass of category kat from point start to the end, taking every candidate: the same
// result as testing and acting point by point, but the points are moved only once.
// Returns the number of points removed.
int32_t trim_automatisch(int32_t kat, int32_t start, TrimZaehler& zaehler);

} // namespace draw
