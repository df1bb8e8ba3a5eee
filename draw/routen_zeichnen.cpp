/*
 * Draws route legs straight onto the drawing window, either for the current route or for every
 * route through a given waypoint. Keys are resolved through a table built once per call, then each
 * route is walked key by key, joining every drawable point to the one before it. The selection in
 * the control panel can leave routes out.
 */
#include "draw/routen_zeichnen.h"

#include "draw/mark_bereich.h"
#include "draw/track_marken.h"

#include "app/helpers.h"
#include "app/names.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/projektion.h"
#include "draw/treffer.h"
#include "model/waypoints.h"
#include "print/druck_hilfen.h"

namespace draw {

RoutenPunkte::RoutenPunkte() {
    const model::ModelState& m = model::state();
    erste_.reserve(static_cast<size_t>(m.wayp_max + 1));
    // emplace leaves an existing entry alone, so walking upwards keeps the lowest index: if
    // waypoints 3 and 7 share a key, 3 stays.
    for (int32_t j = 0; j <= m.wayp_max; ++j) erste_.emplace(model::wayp_key(j), j);
}

int32_t RoutenPunkte::index(const std::string& key) const {
    const auto it = erste_.find(key);
    return it == erste_.end() ? -1 : it->second;
}

bool route_gewaehlt(int32_t r, bool ohne_zeile) {
    const app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
    if (st.zeigen_rm.value == 0) return true;
    const std::vector<bool>& zeilen = st.routen_m_selected;
    // The row list can be shorter than the route list; with three rows, route 3 is already beyond
    // it and the caller's ohne_zeile decides.
    if (r < 0 || r >= static_cast<int32_t>(zeilen.size())) return ohne_zeile;
    return zeilen[static_cast<size_t>(r)];
}

void routen_zeichnen(int16_t art, int32_t wp) {
    app::DrawSettings& z = app::state().zeich_einst;
    if (z.zeich_status == 0) return;
    if (z.zeich_st.zeigen_r.value == 0) return;
    platform::Zeichenflaeche* f = print::state().zeich;
    if (!f) return;
    const model::ModelState& m = model::state();
    if (wp > m.wayp_max) return;
    const int32_t von = wp >= 0 ? 0 : m.route_akt;
    const int32_t bis = wp >= 0 ? m.route_max : m.route_akt;
    if (von < 0 || bis >= static_cast<int32_t>(m.route.size())) return;
    // The enclosing separators make the search match whole keys only: "$1$" is not found in
    // "$12$3$".
    const std::string wp_key = wp >= 0 ? "$" + model::wayp_key(wp) + "$" : std::string();
    const RoutenPunkte punkte;
    // The zone of the drawing's grid projection, for points whose place is not cached.
    zone_setzen();
    for (int32_t r = von; r <= bis; ++r) {
        const model::route_rec& rt = m.route[static_cast<size_t>(r)];
        if (wp >= 0 && ("$" + rt.keys).find(wp_key) == std::string::npos) continue;
        if (!route_gewaehlt(r, false)) continue;
        const int32_t farbe = art == 1 ? app::color_rgb(rt.color) : 0xFFFFFF;
        f->draw_width = z.font_size[12];
        // A copy, because get_token uses up the string it reads and the loop ends when nothing is
        // left.
        std::string keys = rt.keys;
        // A point is joined only to a point found before it in the same route.
        bool vorher = false;
        float px = 0, py = 0;
        while (!keys.empty()) {
            const int32_t j = punkte.index(app::get_token(keys, "$"));
            if (j < 0) continue;
            float x = 0, y = 0;
            wp_xy(j, x, y);
            // A skipped point leaves px and py alone, so the next drawable point is joined across
            // the gap.
            if (x == nicht_zeichenbar || y == nicht_zeichenbar) continue;
            if (vorher) linie_clip(*f, px, py, x, y, farbe);
            px = x;
            py = y;
            vorher = true;
        }
        // Colour and width go back to 0 and 1 after each route, so the settings do not carry over
        // to later drawing.
        f->set_fore_color(0);
        f->draw_width = 1;
    }
    f->refresh();
}

} // namespace draw
