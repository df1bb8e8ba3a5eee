#pragma once
// Inserting waypoints into the current route at the leg list's insertion row, removing the
// current waypoint from it, and reordering a marked block of intermediate points. The
// route's four "$" lists (keys, speeds, course corrections, instructions) stay in step:
// every point keeps its own items wherever it moves.
#include <cstdint>
#include <functional>
#include <string>

namespace model {

// Index of the first waypoint whose key equals key exactly (letter case counts), -1 when none.
int32_t wp_of_key(const std::string& key);
// Draws the current route while the drawing is shown: mode 1 in its colour, 0 in white
// (which takes it off the picture before its legs change).
void routen_zeichnen(int16_t mode);
// The drawing of single routes between drawing passes (art 1 in the route colours, else in
// white; wp >= 0 the routes through waypoint wp, else the current route). The drawing
// services install theirs when they start; tests may put their own in place.
using RoutenZeichnenFn = std::function<void(int16_t art, int32_t wp)>;
void set_routen_zeichnen(RoutenZeichnenFn fn);

// quelle 1: the waypoints marked in the main list, 0: the current waypoint wayp_akt,
// -1: remove the current waypoint from the current route.
void route_insert_wps(int16_t quelle);

// Orders the marked block of intermediate points (rows marked in the leg list) by their
// distances to the fixed points just before and after the block.
void route_einfueg_opt();

} // namespace model
