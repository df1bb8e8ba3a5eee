// The track point hit test of the drawing window.
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "geo/segment.h"
#include "ui/drawing/zeich.h"

namespace ui {

namespace {

// Compared with squared distances: a point more than about 3162 units from the mouse is not taken,
// and best stays -1.
constexpr double start_abstand = 10000000;
// Also squared: 4 accepts a distance of up to 2.
constexpr double treffer_grenze = 4;
constexpr double strecken_faktor = 1000000;

geo::pos_rec punkt_pos(const draw::trackp_rec& p) {
    geo::pos_rec r;
    r.lat = p.lat;
    r.lon = p.lon;
    return r;
}

} // namespace

int32_t trackpunkt_suchen(float x, float y) {
    const draw::DrawState& ds = draw::state();
    const draw::Zeichnung& zn = ds.zeichnung;
    const float fx = zn.fenster_fakt_x, fy = zn.fenster_fakt_y;
    int32_t best = -1;
    double best_d = start_abstand;
    for (int32_t i = 0; i <= ds.trackp_max; ++i) {
        float tx = 0, ty = 0;
        draw::trackp_xy(i, tx, ty);
        if (tx == draw::nicht_zeichenbar) continue;
        const double dx = x - static_cast<double>(tx) * fx;
        const double dy = y - static_cast<double>(ty) * fy;
        const double d = dx * dx + dy * dy;
        if (d < best_d) {
            best = i;
            best_d = d;
        }
    }
    // With no point taken best_d is still start_abstand, so the result is -1.
    if (best < 0 || best_d <= treffer_grenze) return best_d <= treffer_grenze ? best : -1;

    const double massstab = zn.massstab != 0 ? zn.massstab : 1;
    geo::pos_rec p;
    bool p_da = false;
    // Replaces best_d by the squared distance to the segment from a to b. The mouse's geographic
    // position is worked out once, for the first segment tried.
    auto strecke = [&](int32_t a, int32_t b) {
        if (!p_da) {
            draw::xy_to_wgs(fx != 0 ? x / fx : x, fy != 0 ? y / fy : y, p, -1);
            p_da = true;
        }
        const double s = geo::abstand_strecke(punkt_pos(ds.trackp[static_cast<size_t>(a)]),
                                              punkt_pos(ds.trackp[static_cast<size_t>(b)]), p);
        // With s = 0.05 and a scale of 25000 this gives m = 2, squared 4, which is still a hit.
        const double m = s * strecken_faktor / massstab;
        best_d = m * m;
    };
    // A segment counts only inside one track: the gap to the next track is not drawn.
    if (best > 0 && ds.trackp[static_cast<size_t>(best)].trk_start == 0) strecke(best - 1, best);
    if (best_d > treffer_grenze && best < ds.trackp_max && ds.trackp[static_cast<size_t>(best) + 1].trk_start == 0)
        strecke(best, best + 1);
    // A hit on a segment is reported as best, the point nearest to the mouse.
    return best_d <= treffer_grenze ? best : -1;
}

} // namespace ui
