#include "draw/trackpoints.h"

namespace draw {

DrawState& state() {
    static DrawState s;
    return s;
}

void reset_state() { state() = DrawState{}; }

} // namespace draw
