#pragma once
// The job T_R: a new route through the marked track range. The marked points are thinned to
// the few that keep every marked point within a tolerance of the route; each kept point
// becomes a new waypoint, or an existing waypoint near the track is used in its place. A
// route longer than the receiver takes is split, widened, kept or discarded as the user
// chooses.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geo/state.h"

namespace draw {

// What the job needs of windows built elsewhere; each is installed by its owner.
struct RouteAusTrackNachbarn {
    // The overrun dialog: shows the explanation and the captions of its options 1 (split)
    // and 2 (widen the distance) and returns the option chosen, 0 keep .. 3 discard.
    // Not installed: the route is kept.
    std::function<int(const std::string& anw, const std::string& teilen, const std::string& abstand)>
        t_to_r2;
    // Draws the drawing window at once (the drawing pass with target 0).
    std::function<void()> zeichnen;
    // Marks waypoint i on the drawing window at once: a circle of the radius (the window's
    // units) at the waypoint's screen position; the next redraw replaces it. Not installed
    // while there is no drawing window to mark.
    std::function<void(int32_t i, float radius)> wp_kreis;
};
RouteAusTrackNachbarn& route_aus_track_nachbarn();

// Per marked track point (index - mark_von) the existing waypoint assigned to it, or -1.
std::vector<int32_t>& trackp_wayp();

// The job: param is the optional "W" (use existing waypoints), the tolerance in the current
// distance unit, a blank and the route name.
void T_to_R(std::string& param);

// Registers the job T_R with the job table.
void t_r_registrieren();

// The two searches of the thinning, over the track points pts[von .. bis]. Both are exposed
// so that the faster forms can be checked against the plain ones.
namespace route_suche {

// The first e from bis down to von + 1 for which every point von .. e lies within tol of
// the segment anker - pts[e]; von when there is none.
int32_t ende_einfach(const std::vector<geo::pos_rec>& pts, const geo::pos_rec& anker, int32_t von,
                     int32_t bis, float tol);
// The same result, found without testing end points that cannot succeed.
int32_t ende(const std::vector<geo::pos_rec>& pts, const geo::pos_rec& anker, int32_t von,
             int32_t bis, float tol);

// For each waypoint (in order) the index of the point nearest to it among those strictly
// nearer than tol (ties: the lowest index); a later waypoint replaces an earlier one on the
// same point. The result holds per point the waypoint or -1. fortschritt(w) is called
// before waypoint w and ends the pass early when it returns false (the result is then
// incomplete).
std::vector<int32_t> zuordnen_einfach(const std::vector<geo::pos_rec>& pts,
                                      const std::vector<geo::pos_rec>& wps, float tol,
                                      const std::function<bool(int32_t)>& fortschritt = {});
std::vector<int32_t> zuordnen(const std::vector<geo::pos_rec>& pts, const std::vector<geo::pos_rec>& wps,
                              float tol, const std::function<bool(int32_t)>& fortschritt = {});

} // namespace route_suche

} // namespace draw
