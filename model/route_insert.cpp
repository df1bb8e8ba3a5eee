/*
 * Changes the points of the current route: inserts or removes waypoints and sorts a marked
 * stretch. Both commands take the route's four texts apart into RoutePoints, work on whole points
 * so that a key and its leg values move together, and write all four texts back with store.
 * Route_set_W_Liste then rebuilds the leg list, its mode deciding what becomes of the insertion
 * row and the marks. Inserting and removing also redraw the route, through a drawing function
 * installed from outside.
 */
#include "model/route_insert.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "geo/geodesy.h"
#include "model/list_rows.h"
#include "model/route_legs.h"
#include "model/route_standins.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"

namespace model {

namespace {

// A route taken apart: per point its key and the three items of the leg ending at it, and
// the per-leg items beyond the last key (the preset of the next point).
struct RoutePoints {
    using Point = std::array<std::string, 4>; // key, speed, correction, instruction
    // The first point has leg items too, although no leg ends there; they keep the positions in
    // the four lists equal.
    std::vector<Point> pts;
    std::array<std::vector<std::string>, 3> extra;

    explicit RoutePoints(const route_rec& r) {
        const std::vector<std::string> keys = dollar_items(r.keys);
        const std::array<std::vector<std::string>, 3> legs{dollar_items(r.speeds),
                                                           dollar_items(r.korr),
                                                           dollar_items(r.instr)};
        // Leg items that a shorter list lacks stay empty strings here.
        pts.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            pts[i][0] = keys[i];
            for (size_t l = 0; l < 3; ++l)
                if (i < legs[l].size()) pts[i][l + 1] = legs[l][i];
        }
        for (size_t l = 0; l < 3; ++l)
            if (legs[l].size() > keys.size())
                extra[l].assign(legs[l].begin() + static_cast<long>(keys.size()), legs[l].end());
    }

    // The leg items that stood at point position pos (the preset after the last point).
    Point legs_at(size_t pos) const {
        // p[0] stays empty; the caller puts the key in.
        Point p;
        for (size_t l = 0; l < 3; ++l) {
            if (pos < pts.size())
                p[l + 1] = pts[pos][l + 1];
            else if (!extra[l].empty())
                p[l + 1] = extra[l][0];
        }
        return p;
    }

    // Each point writes an item to all four texts, empty ones included, so that equal positions
    // stay together. The preset items follow behind the last point.
    void store(route_rec& r) const {
        std::array<std::string, 4> out;
        for (const Point& p : pts)
            for (size_t l = 0; l < 4; ++l) out[l] += p[l] + "$";
        for (size_t l = 0; l < 3; ++l) out[l + 1] += dollar_join(extra[l]);
        r.keys = out[0];
        r.speeds = out[1];
        r.korr = out[2];
        r.instr = out[3];
    }
};


} // namespace

namespace {
RoutenZeichnenFn& routen_zeichnung() {
    static RoutenZeichnenFn fn;
    return fn;
}
} // namespace

void set_routen_zeichnen(RoutenZeichnenFn fn) { routen_zeichnung() = std::move(fn); }

void routen_zeichnen(int16_t mode) {
    if (app::state().zeich_einst.zeich_status == 0) return;
    if (routen_zeichnung()) routen_zeichnung()(mode, -1);
}

int32_t wp_of_key(const std::string& key) {
    const ModelState& s = state();
    for (int32_t j = 0; j <= s.wayp_max; ++j)
        if (wayp_key(j) == key) return j;
    return -1;
}

void route_insert_wps(int16_t quelle) {
    ModelState& s = state();
    // The questions and early returns all come before routen_zeichnen(0) and store, so a cancelled
    // command leaves the route as it was.
    if (wayp_akt_pruefen()) return;
    // The marks are counted now: the count of the last click may be out of date.
    const int32_t markiert = static_cast<int32_t>(s.Waypl2.selected_count());
    if (quelle == 1 && markiert == 0) return;
    if (quelle == 1 && markiert > 1 &&
        platform::MsgBox(app::res_txt(3252, markiert), platform::vbOKCancel + platform::vbExclamation) ==
            platform::vbCancel)
        return;

    route_rec& r = route_ref(s.route_akt);
    RoutePoints rp(r);
    const size_t n = rp.pts.size();
    if (static_cast<int32_t>(n) >= app::state().gps_wp_pro_route &&
        platform::MsgBox(app::res_txt(1730), platform::vbOKCancel + platform::vbCritical) ==
            platform::vbCancel)
        return;

    const wayp_rec& akt = s.wayp[static_cast<size_t>(s.wayp_akt)];
    const std::string key = wayp_key(s.wayp_akt);
    std::vector<size_t> vorkommen;
    for (size_t i = 0; i < n; ++i)
        if (rp.pts[i][0] == key) vorkommen.push_back(i);

    // Position n is the final row, where new points are appended. The clamp keeps the insert
    // position valid when route_zeile lies beyond the points.
    size_t pos = static_cast<size_t>(std::clamp<int32_t>(s.route_zeile, 0, static_cast<int32_t>(n)));
    if (quelle == -1) {
        // With two or more occurrences it is not clear which one is meant, so none is removed.
        if (vorkommen.size() >= 2) {
            platform::MsgBox(app::res_txt(3254, akt.name), platform::vbCritical);
            return;
        }
        if (vorkommen.empty()) return; // nothing to remove
        pos = vorkommen[0];
    } else if (quelle == 0 && !vorkommen.empty()) {
        // A waypoint may stand in a route more than once, but the question has No as its default.
        if (platform::MsgBox(app::res_txt(3253, akt.name),
                             platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2) ==
            platform::vbNo)
            return;
    }

    // Has to run before store, while the route still holds the old legs that are to be taken off
    // the picture.
    routen_zeichnen(0);

    std::vector<std::string> neu;
    if (quelle == 1) {
        // The marked rows are taken from top to bottom. List positions count from 1, the argument
        // of lv_wp_index from 0.
        for (long p = 1; p <= s.Waypl2.Count(); ++p)
            if (s.Waypl2.Selected(p)) neu.push_back(wayp_key(lv_wp_index(static_cast<int32_t>(p - 1))));
    } else if (quelle == 0) {
        neu.push_back(key);
    }
    if (quelle == -1) {
        rp.pts.erase(rp.pts.begin() + static_cast<long>(pos));
    } else {
        // New points take over the values of the leg they split: X and Y put before C in A B C
        // both get the speed, correction and instruction of C. Behind the last point the preset is
        // used.
        RoutePoints::Point vorlage = rp.legs_at(pos);
        std::vector<RoutePoints::Point> einfueg;
        for (const std::string& k : neu) {
            vorlage[0] = k;
            einfueg.push_back(vorlage);
        }
        rp.pts.insert(rp.pts.begin() + static_cast<long>(pos), einfueg.begin(), einfueg.end());
    }
    rp.store(r);

    const int32_t eingefuegt = static_cast<int32_t>(neu.size());
    // Route_set_W_Liste(2) adds the last step itself. With 3 points inserted at row 2 this gives 4
    // and the call makes it 5, the row just below the new points.
    if (quelle == 1) s.route_zeile += eingefuegt - 1;
    Route_set_W_Liste(2);

    if (quelle == 1 && eingefuegt >= 2 && s.routen_offen) {
        platform::ListView& lv = routen_fenster().W_Liste2;
        // Leaves exactly the new rows marked, which is the block route_einfueg_opt would sort.
        for (long p = 1; p <= lv.Count(); ++p)
            lv.set_selected(p, p - 1 >= static_cast<long>(pos) && p - 1 < static_cast<long>(pos) + eingefuegt);
        route_w_felder();
    }

    // Fetched again, since Route_set_W_Liste can resize the route list.
    route_rec& rr = route_ref(s.route_akt);
    // A route that still has the default name gets a numbered one. The rebuild with -1 brings it
    // into the name box and puts the insertion row at the end.
    if (route_name(rr) == platform::Trim(app::res_txt(1700))) {
        route_name_set(rr, "<" + app::res_txt(1650) + platform::Format(s.route_akt + 1, "00") + "?>");
        route_list_fill();
        Route_set_W_Liste(-1);
    }
    if (rr.color < 1) {
        // Gives colours 1 .. 4 in turn: route 0 gets 2, route 1 gets 3, route 2 gets 4 and route 3
        // gets 1.
        rr.color = static_cast<int16_t>(((s.route_akt + 1) % 4) + 1);
        route_color_show();
    }
    s.wayp_geaendert = true;
    routen_zeichnen(1);
}

void route_einfueg_opt() {
    ModelState& s = state();
    const platform::ListView& lv = routen_fenster().W_Liste2;
    const long zeilen = lv.Count();
    // erste and letzte are the outermost marked rows, counted from 0; unmarked rows between them
    // are sorted along.
    long markiert = 0, erste = -1, letzte = -1;
    for (long i = 0; i < zeilen; ++i) {
        if (!lv.Selected(i + 1)) continue;
        ++markiert;
        if (erste < 0) erste = i;
        letzte = i;
    }
    if (zeilen < 5 || markiert <= 1) return;

    route_rec& r = route_ref(s.route_akt);
    RoutePoints rp(r);
    const long n = static_cast<long>(rp.pts.size());
    if (n < 4) return;
    long von = 0, bis = 0;
    // Marks that reach from one of the first two rows to the last point mean all intermediate
    // points.
    if (letzte >= n - 1 && erste <= 1) {
        von = 1;
        bis = n - 2;
    } else {
        // The first and last point stay fixed, so that P and Q exist. With 6 points and rows 0 ..
        // 3 marked, the block is 1 .. 3.
        von = std::max(erste, 1L);
        bis = std::min(letzte, n - 2);
        if (bis - von + 1 < 2) return;
    }

    // Positions of P (before the block), the block points and Q (after it). A key that no
    // waypoint has leaves the route as it is.
    std::vector<geo::pos_rec> pos;
    for (long i = von - 1; i <= bis + 1; ++i) {
        const int32_t j = wp_of_key(rp.pts[static_cast<size_t>(i)][0]);
        if (j < 0) return;
        pos.push_back(geo::pos_rec{s.wayp[static_cast<size_t>(j)].lat, s.wayp[static_cast<size_t>(j)].lon});
    }
    // pos[0] is P, pos[1] to pos[m] are the block and pos[m + 1] is Q, hence the k + 1 below.
    const geo::pos_rec P = pos.front(), Q = pos.back();
    const size_t m = static_cast<size_t>(bis - von + 1);
    std::vector<float> wert(m);
    for (size_t k = 0; k < m; ++k) {
        float d1 = 0, d2 = 0;
        int16_t b = 0;
        geo::dist_int(pos[k + 1], P, d1, b);
        geo::dist_int(Q, pos[k + 1], d2, b);
        // Small near P, large near Q: a point 2 from P and 8 from Q gets -6 and comes before one 7
        // from P and 3 from Q, which gets 4. Each point is ranked by itself; the length of the
        // resulting path is not compared.
        wert[k] = d1 - d2;
    }
    std::vector<bool> platziert(m, false);
    std::vector<RoutePoints::Point> block;
    for (size_t runde = 0; runde < m; ++runde) {
        float best = 1e20f;
        size_t wahl = m;
        // Takes the smallest value left in each round; the strict comparison keeps points of equal
        // value in their old order.
        for (size_t k = 0; k < m; ++k)
            if (!platziert[k] && wert[k] < best) {
                best = wert[k];
                wahl = k;
            }
        if (wahl == m) // values beyond 1e20 cannot occur for positions on the earth
            for (wahl = 0; platziert[wahl]; ++wahl) {}
        platziert[wahl] = true;
        block.push_back(rp.pts[static_cast<size_t>(von) + wahl]);
    }
    std::copy(block.begin(), block.end(), rp.pts.begin() + von);
    rp.store(r);

    // Mode 3 restores the marks by row, so the sorted block stays marked.
    Route_set_W_Liste(3);
    s.wayp_geaendert = true;
}

} // namespace model
