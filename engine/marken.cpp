// Pauses, time and distance marks, and the point texts.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt marken_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

Schritt punkt_texte_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
