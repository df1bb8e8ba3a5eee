#pragma once
// What the routes need of windows that are not built yet: the drawing control panel's route
// list. Each block is plain program state that the
// real window or service takes over later.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/routen_fenster.h"

namespace model {

// --- Drawing control panel (zeich_st): its route list ---
struct ZeichStRoutesStandin {
    std::vector<std::string> routen_m;      // one line per route
    std::vector<bool> routen_m_selected;
    long routen_m_top = 0;                  // index of the first visible line
    std::array<uint32_t, 5> route_farbe{};  // colour marks beside the first five visible lines
    int16_t zeigen_r = 0;                   // check box "show routes": 0, 1, 2
};

struct RouteStandins {
    ZeichStRoutesStandin zeich_st;
};

RouteStandins& route_standin();
// Fresh route windows (model::reset_state calls it).
void reset_route_standins();

} // namespace model
