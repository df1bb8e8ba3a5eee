#pragma once
// The search for a free place for a label beside a point of the drawing: twelve places
// around the point at distances growing by the factor 1.3, each tested on the occupancy
// layer of the hit map (layer 0) with a margin of one cell, and, away from the point, the
// path of the leader line that joins the label to its point. The found place is marked on
// the hit map, so that later labels avoid it.
//
// The map type K offers at(x, y, layer) (a 32-bit cell, x and y from -2 to ub_x() / ub_y())
// and the upper bounds ub_x(), ub_y(); W and H are those bounds less 2. A map that also hands
// out its rows (zeile(y, layer), indexed by x) is read through them, without a bounds check
// for every cell: the search reads only cells whose place it has tested.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace draw {

// The distance after d: d × 1.3 rounded (halves to even), at least d + 1.
inline int16_t naechste_distanz(int16_t d) {
    const double n = std::nearbyint(d * 1.3);
    return n == d ? static_cast<int16_t>(d + 1) : static_cast<int16_t>(n);
}

// The result of a search: where the label's top-left corner lies relative to the point,
// whether its lines are right-aligned, the distance it was found at and the corner the
// leader line runs to.
struct LabelPlatz {
    bool frei = false;      // a free place was found (or the search range was empty)
    bool erzwungen = false; // no free place; forced at (x + 1, y)
    float dx = 0, dy = 0;
    bool rechts = false;    // right-aligned lines
    int16_t d = 0;
    float cx = 0, cy = 0;   // the leader's corner
};

namespace beschriftung_detail {

// A coordinate's cell: rounded to the nearest, halves to even (the current rounding mode, as
// lrint rounds); on x86 in one instruction, for the search rounds tens of thousands of them.
#if defined(__SSE__)
inline int32_t zelle(float v) { return _mm_cvtss_si32(_mm_set_ss(v)); }
#else
inline int32_t zelle(float v) { return static_cast<int32_t>(std::lrint(v)); }
#endif

// The offset of candidate n (0 .. 11) at distance d for a label of w × h.
inline void kandidat(int n, float d, float w, float h, float& dx, float& dy, bool& rechts) {
    switch (n) {
    case 0: dx = d + 1; dy = 0; rechts = false; break;
    case 1: dx = d + 1; dy = -h; rechts = false; break;
    case 2: dx = -1 - w - d; dy = 0; rechts = true; break;
    case 3: dx = -1 - w - d; dy = -h; rechts = true; break;
    case 4: dx = 0; dy = d + 1; rechts = false; break;
    case 5: dx = -w; dy = d + 1; rechts = true; break;
    case 6: dx = 0; dy = -h - d - 1; rechts = false; break;
    case 7: dx = -w; dy = -h - d - 1; rechts = true; break;
    case 8: dx = d + 1; dy = d + 1; rechts = false; break;
    case 9: dx = d + 1; dy = -h - d - 1; rechts = false; break;
    case 10: dx = -1 - w - d; dy = d + 1; rechts = true; break;
    default: dx = -1 - w - d; dy = -h - d - 1; rechts = true; break;
    }
}

inline float vorzeichen(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// The leader's corner: the rectangle's top-left corner, moved to its right edge for
// right-aligned lines and to its bottom edge above the point.
inline void ecke(float x, float y, float dx, float dy, float w, float h, bool rechts, float& cx, float& cy) {
    cx = x + dx + (rechts ? w : 0);
    cy = y + dy + (dy < 0 ? h : 0);
}

// A map that hands out its rows (the hit map).
template <class K>
concept MitZeilen = requires(K& k) {
    k.zeile(0, 0);
    k.zeilen_abstand();
};

// Layer 0 of the map at (x, y): straight from the row where the map hands out its rows,
// else through at().
template <class K>
inline int32_t belegt(K& k, int32_t x, int32_t y) {
    if constexpr (MitZeilen<K>) return k.zeile(y, 0)[x];
    else return k.at(x, y, 0);
}

// The cells that the steps of one unit from a on meet while they stay at or below b, the
// one at p itself left out (the column or the row through the point does not count). Those
// nearer to p come first: marks lie most often beside the point, and one is enough.
inline void schritte(float a, float b, float p, std::vector<int32_t>& zellen) {
    zellen.clear();
    for (float v = a; v <= b; v += 1)
        if (v != p) zellen.push_back(zelle(v));
    if (b < p) std::reverse(zellen.begin(), zellen.end());
}

// Whether a mark lies in the area's columns from X0 to X1 and rows from Y0 to Y1 (the steps
// of one unit from X0 and Y0, the point's own column x and row y left out), column by column
// from the point's side. An area left of the point takes its columns from links (as
// schritte gives them).
template <class K>
bool markiert(K& k, float X0, float X1, float Y0, float Y1, float x, float y, const std::vector<int32_t>& links) {
    auto in_spalte = [&](int32_t ix) {
        if constexpr (MitZeilen<K>) {
            const int32_t* spalte = k.zeile(0, 0) + ix;
            const ptrdiff_t abstand = k.zeilen_abstand();
            for (float py = Y0; py <= Y1; py += 1)
                if (py != y && spalte[zelle(py) * abstand] > 0) return true;
        } else {
            for (float py = Y0; py <= Y1; py += 1)
                if (py != y && k.at(ix, zelle(py), 0) > 0) return true;
        }
        return false;
    };
    if (X1 < x) {
        for (const int32_t ix : links)
            if (in_spalte(ix)) return true;
        return false;
    }
    for (float px = X0; px <= X1; px += 1)
        if (px != x && in_spalte(zelle(px))) return true;
    return false;
}

// The path of the leader from the point to its corner may cross up to d marks in all.
template <class K>
bool leitung_frei(K& k, float x, float y, float dx, float dy, float w, float h, bool rechts, int16_t d) {
    const float W = static_cast<float>(k.ub_x() - 2), H = static_cast<float>(k.ub_y() - 2);
    float cx = 0, cy = 0;
    ecke(x, y, dx, dy, w, h, rechts, cx, cy);
    const float sx = vorzeichen(cx - x), sy = vorzeichen(cy - y);
    auto draussen = [&](float px, float py) { return px < 0 || px > W || py < 0 || py > H; };
    int64_t summe = 0;
    auto bis = [](float v, float s, float ende) { return s > 0 ? v <= ende : v >= ende; };
    if (std::fabs(cx - x) > 0.5f && std::fabs(cy - y) > 0.5f) {
        // At 45 degrees from the point, as many steps as the corner is away horizontally.
        float py = y + sy;
        for (float px = x + sx; bis(px, sx, cx); px += sx) {
            if (draussen(px, py)) return false;
            const int32_t ix = zelle(px), iy = zelle(py);
            summe += belegt(k, ix, iy) + belegt(k, ix + 1, iy) + belegt(k, ix - 1, iy) + belegt(k, ix, iy + 1) +
                     belegt(k, ix, iy - 1);
            if (summe > d) return false;
            py += sy;
        }
    } else if (std::fabs(cx - x) > 0.5f) {
        for (float px = x + sx; bis(px, sx, cx); px += sx) {
            if (draussen(px, y)) return false;
            const int32_t ix = zelle(px), iy = zelle(y);
            summe += belegt(k, ix, iy) + belegt(k, ix, iy + 1) + belegt(k, ix, iy - 1);
            if (summe > d) return false;
        }
    } else if (sy != 0) {
        for (float py = y + sy; bis(py, sy, cy); py += sy) {
            if (draussen(x, py)) return false;
            const int32_t ix = zelle(x), iy = zelle(py);
            summe += belegt(k, ix, iy) + belegt(k, ix + 1, iy) + belegt(k, ix - 1, iy);
            if (summe > d) return false;
        }
    }
    return true;
}

// The candidate test: the area (the rectangle with a margin of one unit on every side,
// inside the map's bounds) holds no mark, the column and the row through the point itself
// not counted, and, away from the point, the leader's path crosses at most d marks.
template <class K>
bool frei(K& k, float x, float y, float dx, float dy, float w, float h, bool rechts, int16_t d) {
    const float W = static_cast<float>(k.ub_x() - 2), H = static_cast<float>(k.ub_y() - 2);
    const float X0 = x + dx - 1, X1 = x + dx + w + 1, Y0 = y + dy - 1, Y1 = y + dy + h + 1;
    if (X0 < 0 || X1 > W || Y0 < 0 || Y1 > H) return false;
    static thread_local std::vector<int32_t> links;
    links.clear();
    if (X1 < x) schritte(X0, X1, x, links);
    if (markiert(k, X0, X1, Y0, Y1, x, y, links)) return false;
    return d < 1 || leitung_frei(k, x, y, dx, dy, w, h, rechts, d);
}

} // namespace beschriftung_detail

// Searches a place for a label of w × h (h1: one line of the first text) beside (x, y).
// modus 0 searches up to the distance h1, 1 and above up to 0.9 × feld_hoehe; modus 2 and
// above start at the distance h1 and, with ueber, force a label that finds no place.
template <class K>
LabelPlatz label_platz(K& k, float x, float y, float w, float h, float h1, int16_t modus, float feld_hoehe,
                       bool ueber) {
    using namespace beschriftung_detail;
    LabelPlatz p;
    int16_t d = modus == 2 ? static_cast<int16_t>(std::nearbyint(h1)) : 0;
    const float L = modus == 0 ? h1 : 0.9f * feld_hoehe;
    bool gesucht = false;
    // The candidate test (frei), with the columns of the four areas left of the point at a
    // distance (they share them) made once.
    const float W = static_cast<float>(k.ub_x() - 2), H = static_cast<float>(k.ub_y() - 2);
    static thread_local std::vector<int32_t> links;
    while (d <= L) {
        gesucht = true;
        float links_x0 = -1, links_x1 = -1; // the columns in links: none yet
        for (int n = 0; n < 12; ++n) {
            float dx = 0, dy = 0;
            bool rechts = false;
            kandidat(n, d, w, h, dx, dy, rechts);
            const float X0 = x + dx - 1, X1 = x + dx + w + 1, Y0 = y + dy - 1, Y1 = y + dy + h + 1;
            if (X0 < 0 || X1 > W || Y0 < 0 || Y1 > H) continue;
            if (X1 < x && (X0 != links_x0 || X1 != links_x1)) {
                schritte(X0, X1, x, links);
                links_x0 = X0;
                links_x1 = X1;
            }
            if (!markiert(k, X0, X1, Y0, Y1, x, y, links) &&
                (d < 1 || leitung_frei(k, x, y, dx, dy, w, h, rechts, d))) {
                p.frei = true;
                p.dx = dx;
                p.dy = dy;
                p.rechts = rechts;
                p.d = d;
                ecke(x, y, dx, dy, w, h, rechts, p.cx, p.cy);
                return p;
            }
        }
        d = naechste_distanz(d);
    }
    if (!gesucht) {
        // Nothing to search: the label stands at the point itself.
        p.frei = true;
        p.d = d;
        p.cx = x;
        p.cy = y;
        return p;
    }
    if (modus >= 2 && ueber) {
        p.erzwungen = true;
        p.dx = 1;
        p.dy = 0;
    }
    return p;
}

// Marks a placed label with its top-left corner at (lx, ly): every cell of the rectangle
// with one more column on either side and one more row below gets one more mark in layer
// 0 and, for objekt 0 or above, objekt + 1 in layer 1.
template <class K>
void label_markieren(K& k, float lx, float ly, float w, float h, int32_t objekt) {
    using beschriftung_detail::zelle;
    const float W = static_cast<float>(k.ub_x() - 2), H = static_cast<float>(k.ub_y() - 2);
    for (float px = lx - 1; px <= lx + w + 1; px += 1) {
        if (px < 0 || px > W) continue;
        const int32_t ix = zelle(px);
        for (float py = ly; py <= ly + h + 1; py += 1) {
            if (py < 0 || py > H) continue;
            const int32_t iy = zelle(py);
            k.at(ix, iy, 0) += 1;
            if (objekt >= 0) k.at(ix, iy, 1) = objekt + 1;
        }
    }
}

} // namespace draw
