#pragma once
// The live position's marker on the drawing window: a red ring at the live position that
// blinks, shown hollow while the position is stale, and in the second blink phase the
// heading arrow (a shaft of akt_pos_weg drawing units in the direction akt_pos_kurs and two
// head strokes of 5 pixels at 2.62 rad to either side), only for 2 < akt_pos_weg < twice
// the drawing's height. It lies over the picture, takes no mouse, and shows nothing while
// the live position does not run.
#include <QPointF>

#include <array>
#include <utility>

namespace ui {

// Places the marker after the live values changed (creates it on the drawing window the
// first time the window exists).
void live_marke_auffrischen();
// The heading arrow's three lines (shaft, head strokes) in window pixels for the live
// values; empty (all points equal) when no arrow shows.
std::array<std::pair<QPointF, QPointF>, 3> live_pfeil();
bool live_pfeil_sichtbar();

} // namespace ui
