#pragma once
// Routes on the drawing: the rules the drawing pass and the quick redraw between passes
// share (a route's points are the first waypoints carrying its keys, a point is joined to
// the last point found of the same route, the route list of the control panel chooses the
// routes), the quick redraw itself (routen_zeichnen) and the two small figures of the
// drawing's route and grid passes.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/flaeche.h"

namespace draw {

// The first waypoint carrying each key, looked up once for a whole drawing: the same answer
// as a search from waypoint 0 up, at the cost of one walk over the list.
class RoutenPunkte {
public:
    RoutenPunkte();
    // Index of the first waypoint whose key is key (letter case counts); -1 when none.
    int32_t index(const std::string& key) const;

private:
    std::unordered_map<std::string, int32_t> erste_;
};

// Whether route r is drawn while the panel's "only the chosen routes" box (zeigen_rm) is
// set: its row in the route list routen_m is selected; a route beyond the last row counts
// as chosen when ohne_zeile is true (the drawing pass), else not (the quick redraw). With
// the box clear every route is drawn.
bool route_gewaehlt(int32_t r, bool ohne_zeile);

// Draws the legs of routes on the drawing window between drawing passes: art 1 in the
// route colours, any other art in white (which takes them off the white drawing); wp >= 0
// every route through waypoint wp, else the current route. Nothing while the drawing is
// closed or routes are hidden. Legs only: no marks, texts, hit map or printer.
void routen_zeichnen(int16_t art, int32_t wp);

} // namespace draw
