// The map background: its frame, then the web map or the scanned maps.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt hintergrund_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
