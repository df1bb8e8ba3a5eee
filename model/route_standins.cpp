/*
 * Keeps one shared RouteStandins, built on first use, and resets its zeich_st in place.
 */
#include "model/route_standins.h"

namespace model {

RouteStandins& route_standin() {
    static RouteStandins s;
    return s;
}

void reset_route_standins() {
    RouteStandins& s = route_standin();
    reset_routen_fenster();
    s.zeich_st = ZeichStRoutesStandin{};
}

} // namespace model
