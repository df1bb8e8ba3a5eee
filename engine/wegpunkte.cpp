// The waypoints, or the route points alone when only routes are shown.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt wegpunkte_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
