// Scale, centring, the sheet scroll bars and the window's caption.
#include "engine/durchgang.h"

// Until this sub-pass is built it draws nothing and lets the pass go on.

namespace engine {

Schritt massstab_setzen(Durchgang&) {
    return Schritt::weiter;
}

} // namespace engine
