// The waypoints' proximity areas, the scale bar and the north arrow.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt umkreise_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

Schritt massstab_balken(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
