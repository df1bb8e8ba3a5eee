#include "geo/state.h"

namespace geo {

namespace {
GeoState g_state;
}

GeoState& state() { return g_state; }

void reset_state() { g_state = GeoState(); }

} // namespace geo
