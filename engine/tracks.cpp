// The tracks.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt tracks_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
