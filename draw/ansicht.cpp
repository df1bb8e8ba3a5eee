#include "draw/ansicht.h"

namespace draw {

Ansicht& ansicht() {
    static Ansicht a;
    return a;
}

void reset_ansicht() { ansicht() = Ansicht{}; }

void zone_merken(const std::string& zone_text) {
    auto& a = ansicht();
    const auto& g = geo::state();
    a.zone_fest = true;
    a.zone = g.letzte_zone;
    // The zone text pos_text gave, not the one it keeps: that is written by UTM, MGRS and
    // the British and Irish grids only, and would bring a stale UTM zone into another grid.
    a.zone_text = zone_text;
}

void zone_setzen() {
    const auto& a = ansicht();
    if (!a.zone_fest) return;
    auto& g = geo::state();
    if (g.letzte_zone != a.zone) g.letzte_zone = a.zone;
    if (g.letzte_zone_text != a.zone_text) g.letzte_zone_text = a.zone_text;
}

} // namespace draw
