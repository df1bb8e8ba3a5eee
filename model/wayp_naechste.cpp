/*
 * Merges a range of list waypoints into a three-slot ranking the caller owns, so results of
 * successive ranges add up.
 */
#include "model/wayp_naechste.h"

#include "geo/geodesy.h"
#include "model/waypoints.h"

namespace model {

void naechste_pruefen(const geo::pos_rec& p, int32_t von, int32_t bis, int32_t ohne, Naechste& n) {
    const ModelState& s = state();
    if (bis > s.wayp_max) bis = s.wayp_max;
    for (int32_t i = von < 0 ? 0 : von; i <= bis; ++i) {
        if (i == ohne) continue;
        const wayp_rec& w = s.wayp[static_cast<size_t>(i)];
        float d = 0, b = 0;
        geo::dist_bear(geo::pos_rec{w.lat, w.lon}, p, d, b);
        if (!(d < n.abst[2])) continue; // not nearer than the third: not listed
        int k = d < n.abst[0] ? 0 : d < n.abst[1] ? 1 : 2;
        // Shifting from the back saves each entry before it is overwritten: with 2, 5, 9 listed, a
        // new 3 gets k = 1, 5 moves last and 9 drops out.
        for (int j = 2; j > k; --j) {
            n.abst[j] = n.abst[j - 1];
            n.name[j] = std::move(n.name[j - 1]);
            n.index[j] = n.index[j - 1];
        }
        n.abst[k] = d;
        n.name[k] = w.name;
        n.index[k] = i;
    }
}

} // namespace model
