#pragma once
// Route records and the route lists of the routes window and the drawing control panel:
// the route's colour, the route menu, the panel's route list with its colour marks, and the
// check and repair of all routes after they were read or the waypoint list changed.
//
// A route holds its points as waypoint keys, each followed by "$"; its three per-leg lists
// (speeds, course corrections, instructions) are in step with the keys.
#include <cstdint>
#include <string>
#include <vector>

#include "model/waypoints.h"

namespace model {

constexpr size_t route_name_len = 16;

// The route name field: a text padded with blanks or cut to 16 characters.
std::string route_name_fix(const std::string& name);
// The name as shown: without leading and trailing blanks.
std::string route_name(const route_rec& r);
void route_name_set(route_rec& r, const std::string& name);
// Route r of the list; platform::Error "Subscript out of range" when there is none.
route_rec& route_ref(int32_t r);

// The items of a "$" list (each item followed by "$"; a last item without one counts too).
std::vector<std::string> dollar_items(const std::string& list);
// Items joined back, each followed by "$".
std::string dollar_join(const std::vector<std::string>& items);
// Whether key is one of the route's point keys (a whole item, compared exactly).
bool route_has_key(const route_rec& r, const std::string& key);

// Gives the current route its default colour when it has none and selects that colour in
// the routes window.
void route_color_show();
// Rebuilds the routes window's route menu (at most 30 routes around the current one, then
// the new-route entry) and selects only the current route in route_auswahl.
void route_list_fill();
// Refills the drawing control panel's route list from the routes and route_auswahl.
void route_list_zeich();
// Paints the colour marks beside the first five visible lines of the panel's route list.
void route_colors_show();
// Checks and repairs every route (names, item 0 of the per-leg lists, routes without name
// and points) and reports reversed copies, routes without points and duplicate routes.
void routes_check();

} // namespace model
