// The view of a pass: format kind, current map and its calibration, projection, view extent.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt sicht_bestimmen(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
