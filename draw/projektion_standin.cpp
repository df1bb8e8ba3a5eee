// Stand-in for the projections of the drawing until they are built: the waypoints' screen
// cache is used as it stands, and a position outside it has no place on the drawing (it is
// not drawn), so nothing is drawn at a made-up place.
#include "draw/projektion.h"

#include "app/state.h"
#include "model/waypoints.h"

namespace draw {

void wgs_to_screen(const geo::pos_rec&, float& x, float& y, int16_t) {
    if (app::state().zeich_einst.zeich_status == 0) return;
    x = y = nicht_zeichenbar;
}

void xy_to_wgs(float, float, geo::pos_rec&, int16_t) {}

void wp_xy(int32_t i, float& x, float& y) {
    model::ModelState& m = model::state();
    if (i < 0 || i > m.wayp_max) {
        x = y = nicht_zeichenbar;
        return;
    }
    model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
    x = w.scr_x;
    y = w.scr_y;
    if (x == 0) {
        wgs_to_screen(geo::pos_rec{w.lat, w.lon}, x, y, -1);
        w.scr_x = x;
        w.scr_y = y;
    }
}

} // namespace draw
