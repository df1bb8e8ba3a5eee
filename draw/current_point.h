#pragma once
// The current track point: read with trackp_akt, moved only by trackp_akt_setzen, which keeps
// the panel's point scroll bar, the blinking map objects and the evaluation in step.
#include <cstdint>

namespace draw {

// The index of the current track point (0 for an empty track).
int32_t trackp_akt();
// Makes the existing point nearest to index i current (clamped to 0 .. trackp_max).
void trackp_akt_setzen(int32_t i);

} // namespace draw
