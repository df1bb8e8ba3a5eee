#pragma once
// The hit map of the last drawing pass and the two small drawing primitives that share it:
// marking a drawn waypoint (treffer_markieren) and drawing a segment cut to the drawing
// field (linie_clip).
//
// The hit map has one cell per millimetre of the printed sheet (drawing units), not per
// pixel, so it stays small whatever the window's or printer's resolution. Cells are indexed
// by x from -2 to W + 2, y from -2 to H + 2 and a layer 0 .. 2: layer 0 counts what occupies
// the cell, layer 1 holds the index + 1 of the waypoint drawn there, layer 2 the index + 1
// of the scanned map drawn there (-1 where a map is only outlined). The margin of two cells
// lets a 5 × 5 block around any cell of the field stay inside.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/flaeche.h"

namespace draw {

class TrefferKarte {
public:
    // Empties the map and gives it the bounds -2 .. w + 2 and -2 .. h + 2.
    void dimensionieren(int32_t w, int32_t h);
    // The upper bounds of x and y (w + 2, h + 2); -1 before the first dimensioning.
    int32_t ub_x() const { return w_ + 2; }
    int32_t ub_y() const { return h_ + 2; }
    // W and H (the upper bounds less 2).
    int32_t breite() const { return w_; }
    int32_t hoehe() const { return h_; }
    bool innen(int32_t x, int32_t y, int32_t ebene) const {
        return x >= -2 && x <= w_ + 2 && y >= -2 && y <= h_ + 2 && ebene >= 0 && ebene <= 2;
    }
    // The cell; an index outside the bounds throws platform::Error ("Subscript out of
    // range"), which ends the pass through its error report.
    int32_t& at(int32_t x, int32_t y, int32_t ebene);
    int32_t at(int32_t x, int32_t y, int32_t ebene) const;
    // Sets the cells x0 .. x1 × y0 .. y1 of a layer to n when they all lie inside; false
    // (and nothing set) otherwise.
    bool block_setzen(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t ebene, int32_t n);
    // A hint that the 5 × 5 block around (x, y) of a layer is written soon: its cells are
    // fetched ahead. Changes nothing.
    void block_vormerken(int32_t x, int32_t y, int32_t ebene) const;
    // The row y of a layer, indexed by x (from -2 to W + 2), and the distance from one row
    // to the next: for loops over many cells that checked their bounds before.
    const int32_t* zeile(int32_t y, int32_t ebene) const {
        const size_t nx = static_cast<size_t>(w_) + 5, ny = static_cast<size_t>(h_) + 5;
        return zellen_.data() + (static_cast<size_t>(ebene) * ny + static_cast<size_t>(y + 2)) * nx + 2;
    }
    ptrdiff_t zeilen_abstand() const { return static_cast<ptrdiff_t>(w_) + 5; }

private:
    int32_t w_ = -3;
    int32_t h_ = -3;
    std::vector<int32_t> zellen_;
};

// Sets layer 1 to n in the 5 × 5 block of cells around (x, y), x in the outer loop.
void treffer_markieren(int16_t x, int16_t y, int32_t n);

// Draws the part of the segment (x1, y1)-(x2, y2) that lies in the drawing field
// 0 .. feld_breite × 0 .. feld_hoehe on the target in the colour, or nothing.
void linie_clip(platform::Zeichenflaeche& ziel, float x1, float y1, float x2, float y2, const int32_t& farbe);

// The cut of linie_clip: false when nothing is to be drawn; else the end points are cut.
// (Separate so that the arithmetic can be checked without a surface.)
bool linie_schneiden(float& x1, float& y1, float& x2, float& y2, float w, float h);

} // namespace draw
