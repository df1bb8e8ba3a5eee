#include "draw/trackpoints.h"

#include "model/standins.h"

namespace draw {

namespace {

// The waypoint list measures distances to the track through its view of the array.
DrawState make_state() {
    model::TrackSicht& v = model::track_sicht();
    v.trackp_max = [] { return state().trackp_max; };
    v.trackp_pos = [](int32_t i) {
        const trackp_rec& p = state().trackp.at(static_cast<size_t>(i));
        return geo::pos_rec{p.lat, p.lon};
    };
    return DrawState{};
}

} // namespace

DrawState& state() {
    static DrawState s = make_state();
    return s;
}

void reset_state() { state() = DrawState{}; }

} // namespace draw
