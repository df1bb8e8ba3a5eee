#include "draw/trackpoints.h"

#include "draw/routen_zeichnen.h"
#include "model/route_insert.h"
#include "model/standins.h"

namespace draw {

namespace {

// The waypoint list measures distances to the track through its view of the array, and the
// routes window draws single routes through the drawing's route service.
DrawState make_state() {
    model::TrackSicht& v = model::track_sicht();
    v.trackp_max = [] { return state().trackp_max; };
    v.trackp_pos = [](int32_t i) {
        const trackp_rec& p = state().trackp.at(static_cast<size_t>(i));
        return geo::pos_rec{p.lat, p.lon};
    };
    // The routes window wipes and redraws its route on the drawing through this service.
    model::set_routen_zeichnen(routen_zeichnen);
    return DrawState{};
}

} // namespace

DrawState& state() {
    static DrawState s = make_state();
    return s;
}

void reset_state() { state() = DrawState{}; }

bool trackp_verbunden(int32_t k) {
    const DrawState& d = state();
    return k > 0 && k <= d.trackp_max && d.trackp[static_cast<size_t>(k)].seg_start == 0;
}

void trackname_anhaengen(const std::string& name) {
    DrawState& d = state();
    ++d.track_max;
    d.track_namen.resize(static_cast<size_t>(d.track_max) + 1);
    d.track_namen.back() = name;
}

} // namespace draw
