#pragma once
// Pieces of the end of a printed drawing, for its tests: the heading line and the choice of
// the test strip.
#include <string>

namespace engine {

// The heading the heading dialog left, a trailing "<###>" replaced by the scale text of the
// drawing's scale (1 : 25 000).
std::string kopf_zeile();
// The strip of the sheet (0 .. 9: columns of a landscape sheet, rows of an upright one) that
// holds the most of the hit map: a cell counts 1 for a map, 1 for a waypoint and its
// occupancy; the first strip wins a tie, strip 0 when nothing was drawn.
int teststreifen_wahl(bool quer);

} // namespace engine
