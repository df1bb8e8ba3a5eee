// The coordinate grid.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt gitter_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
