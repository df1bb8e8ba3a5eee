// The frame, the border scale, the print sheet frames and the check that the view can be expressed in the position format.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt rahmen_zeichnen(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
