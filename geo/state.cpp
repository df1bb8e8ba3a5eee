/*
 * Resolves state() through a per-thread pointer first, then the program-wide instance, which is
 * the one reset_state() clears.
 */
#include "geo/state.h"

namespace geo {

namespace {
GeoState g_state;
thread_local GeoState* t_state = nullptr;
} // namespace

GeoState& state() { return t_state ? *t_state : g_state; }

StateOnThisThread::StateOnThisThread(GeoState* s) : before_(t_state) { t_state = s; }

StateOnThisThread::~StateOnThisThread() { t_state = before_; }

void reset_state() { g_state = GeoState(); }

} // namespace geo
