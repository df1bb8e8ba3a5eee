/*
 * Stores the hit map as one flat array and cuts line segments to the drawing field. dimensionieren
 * fixes the row length and the rows per layer, and the other methods compute cell positions from
 * the same two numbers, so a change to the layout must be made in all of them. Marking a waypoint
 * tries the fast block write first and falls back to the checked single cells. Drawing a line cuts
 * its ends first and reaches the target only if something is left.
 */
#include "draw/treffer.h"

#include <algorithm>

#include "draw/trackpoints.h"
#include "platform/error.h"

namespace draw {

namespace {
constexpr const char* ausserhalb = "Subscript out of range";
}

void TrefferKarte::dimensionieren(int32_t w, int32_t h) {
    if (w < -2 || h < -2) throw platform::Error(ausserhalb);
    w_ = w;
    h_ = h;
    // The bounds -2 .. w + 2 hold w + 5 cells. For w = -2 the unsigned sum wraps round to the
    // right value, 3.
    const size_t nx = static_cast<size_t>(w) + 5, ny = static_cast<size_t>(h) + 5;
    zellen_.assign(nx * ny * 3, 0);
}

int32_t& TrefferKarte::at(int32_t x, int32_t y, int32_t ebene) {
    if (!innen(x, y, ebene)) throw platform::Error(ausserhalb);
    const size_t nx = static_cast<size_t>(w_) + 5, ny = static_cast<size_t>(h_) + 5;
    // Layers follow one another, each stored row by row, with 2 added to make x and y start at 0.
    // For w = 10 and h = 4, cell (0, 0) of layer 1 is in row 9 + 2 = 11, at index 11 * 15 + 2 =
    // 167.
    const size_t zeile = static_cast<size_t>(ebene) * ny + static_cast<size_t>(y + 2);
    return zellen_[zeile * nx + static_cast<size_t>(x + 2)];
}

int32_t TrefferKarte::at(int32_t x, int32_t y, int32_t ebene) const {
    return const_cast<TrefferKarte*>(this)->at(x, y, ebene);
}

bool TrefferKarte::block_setzen(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t ebene, int32_t n) {
    // The bounds form a rectangle, so two opposite corners inside mean that the whole block is
    // inside.
    if (x0 > x1 || y0 > y1 || !innen(x0, y0, ebene) || !innen(x1, y1, ebene)) return false;
    const size_t nx = static_cast<size_t>(w_) + 5, ny = static_cast<size_t>(h_) + 5;
    int32_t* zeile = zellen_.data() + (static_cast<size_t>(ebene) * ny + static_cast<size_t>(y0 + 2)) * nx;
    if (x1 - x0 == 4) {
        // The 5 × 5 block of a waypoint, by the hundred thousand: five cells a row, unrolled.
        for (int32_t j = y0; j <= y1; ++j, zeile += nx) {
            int32_t* z = zeile + (x0 + 2);
            z[0] = z[1] = z[2] = z[3] = z[4] = n;
        }
        return true;
    }
    for (int32_t j = y0; j <= y1; ++j, zeile += nx) std::fill(zeile + (x0 + 2), zeile + (x1 + 3), n);
    return true;
}

void TrefferKarte::block_vormerken(int32_t x, int32_t y, int32_t ebene) const {
    if (!innen(x - 2, y - 2, ebene) || !innen(x + 2, y + 2, ebene)) return;
    const size_t nx = static_cast<size_t>(w_) + 5, ny = static_cast<size_t>(h_) + 5;
    // The block begins at (x - 2, y - 2); the margin of 2 cancels this, leaving plain x and y.
    const int32_t* zeile = zellen_.data() + (static_cast<size_t>(ebene) * ny + static_cast<size_t>(y)) * nx + x;
    for (int j = 0; j < 5; ++j, zeile += nx) {
        // Five cells take 20 bytes and can straddle two cache lines, so both the first and the
        // last cell of a row are hinted.
        __builtin_prefetch(zeile, 1);
        __builtin_prefetch(zeile + 4, 1);
    }
}

void treffer_markieren(int16_t x, int16_t y, int32_t n) {
    TrefferKarte& t = state().zeichnung.pixel_treffer;
    // The block's corners as 16-bit values: x + 2 beyond 32767 is an overflow.
    const int32_t x0 = int32_t(x) - 2, x1 = int32_t(x) + 2, y0 = int32_t(y) - 2, y1 = int32_t(y) + 2;
    if (x1 > 32767 || y1 > 32767 || x0 < -32768 || y0 < -32768) throw platform::Overflow();
    // A block inside the map is set at once; one at its edge cell by cell, so that the
    // cells before the first one outside are set when that one throws.
    if (t.block_setzen(x0, x1, y0, y1, 1, n)) return;
    for (int32_t i = x0; i <= x1; ++i)
        for (int32_t j = y0; j <= y1; ++j) t.at(i, j, 1) = n;
}

bool linie_schneiden(float& x1, float& y1, float& x2, float& y2, float W, float H) {
    const float dx = x2 - x1;
    if (dx == 0) {
        if (y1 < 0) y1 = 0;
        if (y2 < 0) y2 = 0;
        if (y1 > H) y1 = H;
        if (y2 > H) y2 = H;
    } else {
        const float m = (y2 - y1) / dx;
        if (m == 0) {
            if (x1 < 0) x1 = 0;
            if (x2 < 0) x2 = 0;
            if (x1 > W) x1 = W;
            if (x2 > W) x2 = W;
        } else {
            // Each cut puts one end on a border, using the slope and the other end, which lies on
            // the same line whether already cut or not. For (-10, 5)-(10, 15), m is 0.5 and the
            // first end becomes (0, 10). Vertical and horizontal segments are handled apart
            // because the slope or its inverse would divide by zero.
            if (x1 < 0) {
                y1 = y2 - m * x2;
                x1 = 0;
            }
            if (x2 < 0) {
                y2 = y1 - m * x1;
                x2 = 0;
            }
            if (y1 < 0) {
                x1 = x2 - y2 / m;
                y1 = 0;
            }
            if (y2 < 0) {
                x2 = x1 - y1 / m;
                y2 = 0;
            }
            if (x1 > W) {
                y1 = (W - x2) * m + y2;
                x1 = W;
            }
            if (x2 > W) {
                y2 = (W - x1) * m + y1;
                x2 = W;
            }
            if (y1 > H) {
                x1 = (H - y2) / m + x2;
                y1 = H;
            }
            if (y2 > H) {
                x2 = (H - y1) / m + x1;
                y2 = H;
            }
        }
    }
    // A segment that misses the field ends up with both ends on or beyond one border, which these
    // tests reject. One running exactly along a border, such as y1 = y2 = 0, is not drawn either.
    if (y1 <= 0 && y2 <= 0) return false;
    if (x1 <= 0 && x2 <= 0) return false;
    if (!(x1 < W) && !(x2 < W)) return false;
    if (!(y1 < H) && !(y2 < H)) return false;
    return true;
}

void linie_clip(platform::Zeichenflaeche& ziel, float x1, float y1, float x2, float y2, const int32_t& farbe) {
    const Zeichnung& z = state().zeichnung;
    if (linie_schneiden(x1, y1, x2, y2, z.feld_breite, z.feld_hoehe))
        ziel.line(x1, y1, x2, y2, static_cast<uint32_t>(farbe));
}

} // namespace draw
