#include "draw/trim_suche.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/state.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"

namespace draw {

namespace {

constexpr int64_t stay_sekunden = 300;  // a stay or pause lasts at least this long
constexpr float stay_meter = 35;        // and keeps within this distance
constexpr int32_t fenster_zurueck = 50; // points looked at backward for the average speed
constexpr int32_t fenster_punkte = 100; // points of the average-speed window at most
constexpr int32_t fenster_mindest = 26; // fewer points give no average

geo::pos_rec pos(const trackp_rec& p) { return {p.lat, p.lon}; }

// Distance from a to b in the distance unit, and the bearing at a toward b.
float dist(const trackp_rec& a, const trackp_rec& b, float* bearing = nullptr) {
    float d = 0, w = 0;
    geo::dist_bear(pos(b), pos(a), d, w);
    if (bearing) *bearing = w;
    return d;
}

float meter(const trackp_rec& a, const trackp_rec& b) {
    return static_cast<float>(static_cast<double>(dist(a, b)) * app::state().fakt_dist);
}

// What the average-speed window reads of point k: whether it has no time or starts a track
// or a segment, and the seconds of the leg from point k - 1 to it when both have a time.
struct Bein {
    bool ohne_zeit = false;
    bool track = false;
    bool segment = false;
    int64_t sekunden = 0;
};

template <class P>
Bein bein_von(const P& p, int32_t k) {
    const trackp_rec& b = p[k];
    Bein r;
    r.ohne_zeit = b.time == 0;
    r.track = b.trk_start != 0;
    r.segment = b.seg_start != 0;
    if (k > 0) {
        const trackp_rec& a = p[k - 1];
        if (b.time > 0 && a.time > 0) r.sekunden = static_cast<int64_t>(b.time) - a.time;
    }
    return r;
}

// The points as they stand: index k is trackp[k]. Distances are worked out when asked.
class Feld {
public:
    explicit Feld(DrawState& d) : d_(d) {}
    trackp_rec& operator[](int32_t k) const { return d_.trackp[static_cast<size_t>(k)]; }
    int32_t max() const { return d_.trackp_max; }
    void entfernen(int32_t i, int32_t n) {
        auto von = d_.trackp.begin() + i;
        d_.trackp.erase(von, von + n);
        d_.trackp_max -= n;
    }
    // The leg from point k - 1 to point k in the distance unit (k > 0).
    float weg(int32_t k) const { return dist((*this)[k - 1], (*this)[k]); }
    // From point i to point j in metres.
    float meter_bis(int32_t i, int32_t j) const { return meter((*this)[i], (*this)[j]); }
    // The points a .. b of an average-speed window, read as they stand.
    class Fenster {
    public:
        explicit Fenster(const Feld& p) : p_(p) {}
        Bein bein(int32_t k) const { return bein_von(p_, k); }
        float weg(int32_t k) const { return p_.weg(k); }

    private:
        const Feld& p_;
    };
    Fenster fenster(int32_t, int32_t) const { return Fenster(*this); }
    void geaendert(int32_t) {}

private:
    DrawState& d_;
};

// The points with a gap: the points before the gap keep their places, the points after it
// are reached across it. Removing points at the gap's place costs nothing; the gap moves by
// moving the points between its old and its new place, so that a pass moves every point
// once instead of once per removal.
//
// What the tests read of a point is worked out once while the points up to it stay as they
// are (neighbouring points' windows share all but a few legs, a stay's scans most points):
// its window part, its point on the sphere and, once asked, the distance of the leg that
// ends there. The points von_ .. bis_ are held, at most ring_groesse of them.
class Luecke {
    // A held point's part of the window, its sphere point and its leg's distance once asked.
    struct Eintrag {
        Bein bein;
        geo::Kugelpunkt kugel;
        float weg = 0;
        bool weg_da = false;
    };

public:
    explicit Luecke(DrawState& d) : d_(d), w_(0), r_(0), max_(d.trackp_max) {}
    ~Luecke() { schliessen(); }
    trackp_rec& operator[](int32_t k) const {
        return d_.trackp[static_cast<size_t>(k < w_ ? k : k + (r_ - w_))];
    }
    int32_t max() const { return max_; }
    void entfernen(int32_t i, int32_t n) {
        geaendert(i);
        verschieben(i);
        r_ += n;
        max_ -= n;
    }
    // As meter: point j is the one that moves in a scan, point i is taken from the held
    // points when it is one of them.
    float meter_bis(int32_t i, int32_t j) const {
        halten(j, j);
        const geo::Kugelpunkt ziel = ring_[platz(j)].kugel;
        const geo::Kugelpunkt ursprung =
            i >= von_ && i <= bis_ ? ring_[platz(i)].kugel : geo::kugelpunkt(pos((*this)[i]));
        return static_cast<float>(static_cast<double>(geo::dist_kugel(ziel, ursprung)) * app::state().fakt_dist);
    }
    // The points a .. b of an average-speed window (at most ring_groesse), all held while
    // it is read: read straight from the ring.
    class Fenster {
    public:
        explicit Fenster(Eintrag* ring) : ring_(ring) {}
        Bein bein(int32_t k) const { return ring_[platz(k)].bein; }
        float weg(int32_t k) const {
            Eintrag& e = ring_[platz(k)];
            if (!e.weg_da) {
                e.weg = geo::dist_kugel(e.kugel, ring_[platz(k - 1)].kugel);
                e.weg_da = true;
            }
            return e.weg;
        }

    private:
        Eintrag* ring_;
    };
    Fenster fenster(int32_t a, int32_t b) const {
        halten(a, b);
        return Fenster(ring_.data());
    }
    // Point i changes or goes: what was worked out from i on no longer holds.
    void geaendert(int32_t i) {
        if (bis_ >= i) bis_ = i - 1;
    }
    void schliessen() {
        verschieben(max_ + 1);
        d_.trackp.erase(d_.trackp.begin() + w_, d_.trackp.begin() + r_);
        r_ = w_;
        d_.trackp_max = max_;
    }

private:
    static constexpr int32_t ring_groesse = 256; // more than a window's points
    static size_t platz(int32_t k) { return static_cast<size_t>(k) & (ring_groesse - 1); }
    void einlesen(int32_t k) const {
        Eintrag& e = ring_[platz(k)];
        e.bein = bein_von(*this, k);
        e.kugel = geo::kugelpunkt(pos((*this)[k]));
        e.weg_da = false;
    }
    // The points a .. b held (b - a < ring_groesse), taken in at the ends of those held
    // (the far end dropped when full) or anew.
    void halten(int32_t a, int32_t b) const {
        if (a >= von_ && b <= bis_) return;
        if (bis_ < von_ || b < von_ - 1 || a > bis_ + 1) {
            von_ = a;
            bis_ = a - 1;
        }
        while (von_ > a) {
            --von_;
            if (bis_ - von_ >= ring_groesse) --bis_;
            einlesen(von_);
        }
        while (bis_ < b) {
            ++bis_;
            if (bis_ - von_ >= ring_groesse) ++von_;
            einlesen(bis_);
        }
    }
    void verschieben(int32_t i) {
        std::vector<trackp_rec>& v = d_.trackp;
        if (r_ == w_) {
            w_ = r_ = i;
            return;
        }
        while (w_ < i) v[static_cast<size_t>(w_++)] = std::move(v[static_cast<size_t>(r_++)]);
        while (w_ > i) v[static_cast<size_t>(--r_)] = std::move(v[static_cast<size_t>(--w_)]);
    }
    DrawState& d_;
    int32_t w_, r_, max_;
    mutable std::array<Eintrag, ring_groesse> ring_{};
    mutable int32_t von_ = 0, bis_ = -1;
};

float brg(const trackp_rec& a, const trackp_rec& b) {
    float w = 0;
    dist(a, b, &w);
    return w;
}

float fold(float w) { return w <= 180 ? w : 360 - w; }

// The turn between the bearings a -> b and c -> d.
float wende(const trackp_rec& a, const trackp_rec& b, const trackp_rec& c, const trackp_rec& d) {
    return fold(std::abs(brg(a, b) - brg(c, d)));
}

int64_t diff(int32_t a, int32_t b) { return static_cast<int64_t>(a) - b; }

template <class P>
bool wiederholt(const P& p, int32_t i) {
    const int32_t m = p.max();
    if (i == 0) return m > 0 && p[0].seg_start != 0 && p[1].seg_start != 0;
    if (i == m) return p[m].seg_start != 0;
    const trackp_rec& a = p[i];
    const trackp_rec& b = p[i - 1];
    return (std::llabs(diff(a.lat, b.lat)) < 10 && std::llabs(diff(a.lon, b.lon)) < 10) || a.time < b.time;
}

template <class P>
bool segment_kurz(const P& p, int32_t i) {
    return i > 0 && p[i].seg_start != 0 && p[i].time > 0 && diff(p[i].time, p[i - 1].time) < stay_sekunden;
}

template <class P>
bool stillstand(const P& p, TrimSuche& t) {
    const int32_t m = p.max();
    const int32_t i = t.akt;
    if (i == m || p[i].time == 0) return false;
    int32_t j = i + 1;
    while (j <= m) {
        if (p.meter_bis(i, j) > stay_meter) break;
        if (p[j].seg_start != 0) break;
        ++j;
    }
    if (j <= m) j = p[j].seg_start != 0 ? j - 1 : j - 2;
    else j = m;
    t.bis = j;
    if (j < 0 || p[j].time == 0) return false;
    const bool hoehe_gleich = p[i].alt == alt_none || p[j].alt == alt_none ||
                              std::abs(static_cast<int32_t>(p[i].alt) - p[j].alt) < 15;
    if (diff(p[j].time, p[i].time) >= stay_sekunden && j > i && hoehe_gleich &&
        (j > i + 1 || p[j].seg_start == 0)) {
        if (p[i].seg_start == 0) t.akt = i + 1;
        return true;
    }
    if (i > 0 && p[i].seg_start == 0 && diff(p[i].time, p[i - 1].time) >= stay_sekunden &&
        p.meter_bis(i - 1, i) <= stay_meter) {
        t.bis = i - 1;
        return true;
    }
    return false;
}

template <class P>
bool positionssprung(const P& p, TrimSuche& t) {
    const int32_t m = p.max();
    const int32_t i = t.akt;
    if (i == 0) return false;
    // The window of the average speed: back to the track's first point, a point without
    // time or 50 points, and forward to at most 100 points within the same track.
    const int32_t lo = std::max(i - fenster_zurueck, t.start);
    // Everything read below lies in lo .. i + 99 and the leg ending at i.
    const auto w = p.fenster(std::min(lo, i - 1), std::min(i + fenster_punkte - 1, m));
    int32_t s = i;
    for (int32_t k = i;; --k) {
        if (k < lo) { s = lo; break; }
        const Bein b = w.bein(k);
        if (b.ohne_zeit) { s = k + 1; break; }
        if (k == 0 || b.track) { s = k; break; }
    }
    int32_t e = std::min(s + fenster_punkte - 1, m);
    for (int32_t k = s + 1; k <= e; ++k) {
        const Bein b = w.bein(k);
        if (b.ohne_zeit || b.track) { e = k - 1; break; }
    }
    if (e < s + fenster_mindest - 1) return false;
    // The legs summed in their order, those that start a segment left out.
    float d_sum = 0;
    int64_t t_sum = 0;
    for (int32_t k = s + 1; k <= e; ++k) {
        const Bein b = w.bein(k);
        if (b.segment) continue;
        d_sum += w.weg(k);
        t_sum += b.sekunden;
    }
    if (t_sum <= 0) return false;
    const float a = d_sum / static_cast<float>(t_sum);
    const float d = w.weg(i);
    const int64_t dt = diff(p[i].cum_time, p[i - 1].cum_time);
    if (dt <= 0) return false;
    const float v = d > 0 ? static_cast<float>(d / static_cast<double>(dt)) : 0.0f;
    if (!(static_cast<float>(1.5f * a) < v)) return false;
    // Without a neighbouring leg in the same track, only a very fast leg counts as a turn.
    const float sprung = 2 * a < v ? 180.0f : 0.0f;
    const float w1 = i < m && p[i].trk_start + p[i + 1].trk_start == 0 ? wende(p[i + 1], p[i], p[i], p[i - 1]) : sprung;
    const float w2 = i > 1 && p[i - 1].trk_start + p[i].trk_start == 0 ? wende(p[i - 1], p[i], p[i - 2], p[i - 1]) : sprung;
    if (w1 > w2) {
        if (w1 <= 90) return false;
        t.bis = i;
        return true;
    }
    if (w2 <= 90) return false;
    t.akt = t.bis = i - 1;
    return true;
}

template <class P>
bool hoehensprung(const P& p, TrimSuche& t) {
    const int32_t i = t.akt;
    if (i <= 0 || i >= p.max()) return false;
    const int32_t a0 = p[i - 1].alt, a1 = p[i].alt, a2 = p[i + 1].alt;
    if (a0 == alt_none || a1 == alt_none || a2 == alt_none) return false;
    if (std::abs(a1 - a0) > 30 && std::abs(a2 - a0) < 15) {
        t.bis = i;
        return true;
    }
    return false;
}

template <class P>
bool suchen(const P& p, TrimSuche& t) {
    if (t.akt < 0 || t.akt > p.max()) return false;
    switch (t.kat) {
    case trim_wiederholt: return wiederholt(p, t.akt);
    case trim_segmente: return segment_kurz(p, t.akt);
    case trim_stillstand: return stillstand(p, t);
    case trim_positionen: return positionssprung(p, t);
    case trim_hoehen: return hoehensprung(p, t);
    default: return false;
    }
}

// Removes points i .. i + n - 1; the point after them takes over their segment start, the
// larger track start and the first non-empty text (when it has none of its own).
template <class P>
void entfernen(P& p, int32_t i, int32_t n) {
    if (n <= 0) return;
    if (i + n <= p.max()) {
        trackp_rec& folgt = p[i + n];
        for (int32_t k = i; k < i + n; ++k) {
            const trackp_rec& weg = p[k];
            if (folgt.text.empty()) folgt.text = weg.text;
            folgt.seg_start = static_cast<int16_t>(folgt.seg_start | weg.seg_start);
            folgt.trk_start = std::max(folgt.trk_start, weg.trk_start);
        }
    }
    p.entfernen(i, n);
}

template <class P>
int32_t handeln(P& p, TrimSuche& t, TrimZaehler& zaehler) {
    const int32_t i = t.akt;
    if (i < 0 || i > p.max() || t.kat < 0 || t.kat >= trim_kat_anzahl) return 0;
    // The action changes point i or the points from i on.
    p.geaendert(i);
    int32_t n = 0;
    switch (t.kat) {
    case trim_wiederholt:
    case trim_hoehen:
        n = 1;
        entfernen(p, i, n);
        t.akt = i - 1;
        break;
    case trim_segmente:
        p[i].seg_start = 0;
        ++zaehler[2];
        return 0;
    default: { // stays, pauses and position jumps: the range i .. t.bis
        n = std::max(std::min(t.bis, p.max()) - i + 1, 0);
        if (t.kat == trim_stillstand && n == 1) n = 0;
        entfernen(p, i, n);
        if (t.kat == trim_stillstand) {
            if (i <= p.max()) p[i].seg_start = -1;
            ++zaehler[0];
        }
        if (i < p.max()) t.akt = std::max(i - (t.kat == trim_positionen ? 2 : 1), t.start);
        break;
    }
    }
    zaehler[static_cast<size_t>(t.kat + 1)] += n;
    return n;
}

} // namespace

int32_t trim_punkte_suchen(TrimSuche& t) {
    track_kumuliert_sichern();
    const Feld p(state());
    return suchen(p, t) ? -1 : 0;
}

int32_t trim_kandidat_entfernen(TrimSuche& t, TrimZaehler& zaehler) {
    DrawState& d = state();
    Feld p(d);
    const int32_t n = handeln(p, t, zaehler);
    ++d.trackp_revision;
    return n;
}

int32_t trim_automatisch(int32_t kat, int32_t start, TrimZaehler& zaehler) {
    DrawState& d = state();
    if (d.trackp_max < 0 || kat < 0 || kat >= trim_kat_anzahl) return 0;
    track_kumuliert_sichern();
    int32_t weg = 0;
    {
        Luecke p(d);
        TrimSuche t;
        t.kat = kat;
        t.start = start;
        t.akt = start;
        while (p.max() >= 0) {
            if (suchen(p, t)) weg += handeln(p, t, zaehler);
            if (t.akt >= p.max()) break;
            ++t.akt;
        }
    }
    ++d.trackp_revision;
    return weg;
}

} // namespace draw
