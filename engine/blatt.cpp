// The sheet of a pass: window and sheet size, printer set-up and heading, window scale, margins, diagram band, hit map.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt blatt_einrichten(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
