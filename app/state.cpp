/*
 * Keeps one AppState, built on first use, and resets it.
 */
#include "app/state.h"

namespace app {

AppState& state() {
    static AppState s;
    return s;
}

void reset_state() {
    state() = AppState{};
}

} // namespace app
