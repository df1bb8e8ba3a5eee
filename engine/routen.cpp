// The routes.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt routen_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
