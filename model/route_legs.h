#pragma once
// The routes window's leg list W_Liste2: one row per point of the current route with its
// key, comment, course, leg and total distance, speed, leg and total time and instruction,
// then one extra row for the next point; the footer with crossings, closed routes,
// repeated points or the altitude range; the leg edit fields; and the insertion arrow at
// route_zeile.
#include <cstdint>
#include <vector>

namespace model {

// Columns of the leg list (1-based, as the headers): 1 number, 2 key, 3 comment, 4 course,
// 5 leg distance, 6 total distance, 7 speed, 8 leg time, 9 total time, 10 instruction.
constexpr int w_liste2_spalten = 10;

// Gives the leg list its design headers (captions, alignments, widths).
void w_liste2_design();
// The design widths of the leg list's columns, in twips.
const std::vector<float>& w_liste2_design_breiten();

// Rebuilds the leg list and the route-level controls from the current route. modus:
// 2 moves route_zeile one further and marks its row, -1 puts it on the extra row and marks
// it, 3 keeps every row's mark by position, 0 marks nothing and does not scroll, any other
// value marks the row at route_zeile. Does nothing while the routes window is closed.
void Route_set_W_Liste(int modus);

// Fills the leg edit fields and the leg menu states from the marked rows and computes
// route_mark_von / route_mark_bis.
void route_w_felder();

// Places the insertion arrow at the top edge of row r (0-based; -1 for route_zeile).
void route_liste_pos(int32_t r);

} // namespace model
