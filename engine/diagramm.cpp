// The profile diagram, the end of a printout (or on the screen the empty-view question and the
// heading) and the markers of track editing.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt diagramm_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

Schritt druck_ende(Durchgang&) {
    return Schritt::weiter;
}

Schritt edit_marker(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
