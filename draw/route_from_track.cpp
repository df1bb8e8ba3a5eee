/*
 * Turns the marked stretch of a track into a route of waypoints, keeping the track points within a
 * given distance of the straight legs. T_to_R reads the job's parameter and starts a Lauf, whose
 * versuch builds one route greedily: from the last route point it takes the farthest end point
 * that route_suche::ende finds, and existing waypoints near the track can be worked in through
 * zuordnen. A route over the GPS limit is split, kept, dropped or tried again with a larger
 * distance, as the user chooses. An attempt marks its own waypoints in the list, and undoing
 * relies on these marks.
 */
#include "draw/route_from_track.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "geo/segment.h"
#include "model/list_rows.h"
#include "model/route_standins.h"
#include "model/routes.h"
#include "model/unique_names.h"
#include "model/wayp_delete.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"

namespace draw {

RouteAusTrackNachbarn& route_aus_track_nachbarn() {
    static RouteAusTrackNachbarn n;
    return n;
}

// For each point of the marked stretch, counted from its start, the index of the waypoint assigned
// to it or -1. versuch fills it and clears entries as it uses them up.
std::vector<int32_t>& trackp_wayp() {
    static std::vector<int32_t> v;
    return v;
}

namespace route_suche {

namespace {

constexpr double erd_radius = 6378137.0;
constexpr double pi = 3.14159265358979323846;
constexpr double semi_pro_rad = 2147483648.0 / pi;

// Whether the points von to e all lie within tol of the segment from anker to point e. zeuge
// carries the index of the last failing point from one call to the next; -1 means none yet.
bool passt(const std::vector<geo::pos_rec>& pts, const geo::pos_rec& anker, int32_t von, int32_t e,
           float tol, int32_t& zeuge) {
    const geo::pos_rec& b = pts[static_cast<size_t>(e)];
    // The point that failed the previous end point usually fails this one as well.
    if (zeuge >= von && zeuge <= e && geo::abstand_strecke(anker, b, pts[static_cast<size_t>(zeuge)]) > tol)
        return false;
    for (int32_t i = von; i <= e; ++i) {
        if (geo::abstand_strecke(anker, b, pts[static_cast<size_t>(i)]) > tol) {
            zeuge = i;
            return false;
        }
    }
    return true;
}

// The last end point that can succeed. A point at distance d from the anchor lies within
// tol of a segment from the anchor only when the segment's direction differs from the
// point's by at most asin(tol / d); once no direction suits all points so far, no end point
// at or beyond the last of them can. The cones are widened by a margin, and points far off
// or near the poles (where the fast distance is least plane) set none, so the bound is never
// too low.
int32_t kegel_grenze(const std::vector<geo::pos_rec>& pts, const geo::pos_rec& anker, int32_t von,
                     int32_t bis, float tol) {
    const double weit = tol * 1.1 + 1e-6;
    const double grenze_lat = 75.0 / 180.0 * 2147483648.0;
    if (std::fabs(static_cast<double>(anker.lat)) > grenze_lat) return bis;
    bool offen = false;
    double lo = 0, hi = 0;
    for (int32_t i = von; i <= bis; ++i) {
        const geo::pos_rec& p = pts[static_cast<size_t>(i)];
        if (std::fabs(static_cast<double>(p.lat)) > grenze_lat) continue;
        float d = 0, b = 0;
        geo::dist_schnell(anker, p, d, b);
        // A point within the tolerance of the anchor fits a segment in any direction and so sets
        // no cone; the second test leaves out points over 50 km away.
        if (!(d > weit) || d * app::state().fakt_dist > 50000.0) continue;
        const double alpha = std::asin(std::min(1.0, weit / d)) * 180.0 / pi + 0.01;
        if (alpha >= 89.0) continue;
        double th = b;
        if (!offen) {
            lo = th - alpha;
            hi = th + alpha;
            offen = true;
            continue;
        }
        const double mitte = (lo + hi) / 2;
        // Brings the bearing to the turn nearest the current cone: with its middle at 359, a
        // bearing of 2 becomes 362 instead of missing it across north.
        th += 360.0 * std::round((mitte - th) / 360.0);
        lo = std::max(lo, th - alpha);
        hi = std::min(hi, th + alpha);
        // The empty range rules out point i and what follows it, since any later segment would
        // have to pass i as well.
        if (lo > hi) return i - 1;
    }
    return bis;
}

double bogen(float tol) {
    return static_cast<double>(tol) * app::state().fakt_dist / erd_radius;
}

float abstand(const geo::pos_rec& p, const geo::pos_rec& w) {
    float d = 0, b = 0;
    geo::dist_bear(p, w, d, b);
    return d;
}

} // namespace

int32_t ende_einfach(const std::vector<geo::pos_rec>& pts, const geo::pos_rec& anker, int32_t von,
                     int32_t bis, float tol) {
    for (int32_t e = bis; e >= von + 1; --e) {
        bool ok = true;
        for (int32_t i = von; i <= e && ok; ++i)
            ok = geo::abstand_strecke(anker, pts[static_cast<size_t>(e)], pts[static_cast<size_t>(i)]) <= tol;
        if (ok) return e;
    }
    return von;
}

// Searches downwards from the bound, so the first hit is the farthest end point. von as the result
// means that none fits, as only von + 1 and later are tried.
int32_t ende(const std::vector<geo::pos_rec>& pts, const geo::pos_rec& anker, int32_t von, int32_t bis,
             float tol) {
    const int32_t oben = std::min(bis, kegel_grenze(pts, anker, von, bis, tol));
    int32_t zeuge = -1;
    for (int32_t e = oben; e >= von + 1; --e)
        if (passt(pts, anker, von, e, tol, zeuge)) return e;
    return von;
}

// Each waypoint goes to its nearest point if that is closer than tol; a distance of exactly tol is
// too far. When two waypoints choose the same point the later one stays. A stop by fortschritt
// returns the assignments made so far.
std::vector<int32_t> zuordnen_einfach(const std::vector<geo::pos_rec>& pts,
                                      const std::vector<geo::pos_rec>& wps, float tol,
                                      const std::function<bool(int32_t)>& fortschritt) {
    std::vector<int32_t> z(pts.size(), -1);
    for (size_t w = 0; w < wps.size(); ++w) {
        if (fortschritt && !fortschritt(static_cast<int32_t>(w))) return z;
        int32_t best = -1;
        float best_d = tol;
        for (size_t t = 0; t < pts.size(); ++t) {
            const float d = abstand(pts[t], wps[w]);
            if (d < best_d) {
                best_d = d;
                best = static_cast<int32_t>(t);
            }
        }
        if (best >= 0) z[static_cast<size_t>(best)] = static_cast<int32_t>(w);
    }
    return z;
}

std::vector<int32_t> zuordnen(const std::vector<geo::pos_rec>& pts, const std::vector<geo::pos_rec>& wps,
                              float tol, const std::function<bool(int32_t)>& fortschritt) {
    // The points in cells at least as wide as the tolerance: only the cells around a
    // waypoint can hold points nearer to it than the tolerance. Near the poles, across the
    // date line and for very wide tolerances the plain comparison is used.
    const double rand_semi = bogen(tol) * semi_pro_rad * 1.02 + 4;
    double max_lat = 0;
    bool eng = rand_semi < 0.05 * semi_pro_rad;
    for (const geo::pos_rec& p : pts) {
        max_lat = std::max(max_lat, std::fabs(static_cast<double>(p.lat)));
        if (std::fabs(static_cast<double>(p.lon)) > 170.0 / 180.0 * 2147483648.0) eng = false;
    }
    max_lat += rand_semi;
    if (max_lat > 80.0 / 180.0 * 2147483648.0) eng = false;
    if (!eng || !(tol > 0)) return zuordnen_einfach(pts, wps, tol, fortschritt);

    const double zelle_lat = rand_semi;
    // A degree of longitude shrinks with the latitude, so the cells widen by 1 / cos of the
    // highest one: twice as wide at 60 degrees.
    const double zelle_lon = rand_semi / std::cos(max_lat / semi_pro_rad);
    auto schluessel = [](int64_t a, int64_t b) { return (a << 32) ^ (b & 0xffffffff); };
    std::unordered_map<int64_t, std::vector<int32_t>> zellen;
    for (size_t t = 0; t < pts.size(); ++t) {
        // floor rather than a plain cast: a cast would put -0.5 and 0.5 both into cell 0 and make
        // it twice as wide.
        const auto a = static_cast<int64_t>(std::floor(pts[t].lat / zelle_lat));
        const auto b = static_cast<int64_t>(std::floor(pts[t].lon / zelle_lon));
        zellen[schluessel(a, b)].push_back(static_cast<int32_t>(t));
    }
    std::vector<int32_t> z(pts.size(), -1);
    for (size_t w = 0; w < wps.size(); ++w) {
        if (fortschritt && !fortschritt(static_cast<int32_t>(w))) return z;
        const auto a = static_cast<int64_t>(std::floor(wps[w].lat / zelle_lat));
        const auto b = static_cast<int64_t>(std::floor(wps[w].lon / zelle_lon));
        int32_t best = -1;
        float best_d = tol;
        for (int64_t da = -1; da <= 1; ++da) {
            for (int64_t db = -1; db <= 1; ++db) {
                const auto it = zellen.find(schluessel(a + da, b + db));
                if (it == zellen.end()) continue;
                for (const int32_t t : it->second) {
                    const float d = abstand(pts[static_cast<size_t>(t)], wps[w]);
                    // Cells are not visited in the order of the points, so an equal distance goes
                    // to the lower index, which is what zuordnen_einfach gives.
                    if (d < best_d || (d == best_d && best >= 0 && d < tol && t < best)) {
                        best_d = d;
                        best = t;
                    }
                }
            }
        }
        if (best >= 0) z[static_cast<size_t>(best)] = static_cast<int32_t>(w);
    }
    return z;
}

} // namespace route_suche

namespace {

constexpr int txt_zuordnen = 3030;
constexpr int txt_punkte = 3040;
constexpr int txt_punkte_neu = 3050;
constexpr int txt_punkte_abstand = 3060;
constexpr int txt_aufgegeben = 3070;
constexpr int txt_zu_lang = 3080;
constexpr int txt_teilen = 3090;
constexpr int txt_abstand = 3100;
constexpr int txt_erweitert = 3110;
constexpr int txt_abgebrochen = 2656;
constexpr int32_t keine_zeit = 2147483647;

// A time with a time of day: date-only values, 0, the first two seconds of a day and the
// value for "no time" have none.
bool hat_tageszeit(int32_t t) {
    return t != keine_zeit && t % 86400 > 1;
}

// One run of the job. run checks the marked range and repeats versuch until the route is short
// enough, the user has decided or the retries are used up; zuruecknehmen takes an attempt back,
// teilen splits the result and abschluss refreshes list and drawing.
class Lauf {
public:
    Lauf(bool vorhandene, float tol, std::string name)
        : vorhandene_(vorhandene), tol_(tol), name_(std::move(name)) {}

    void run();

private:
    model::ModelState& m_ = model::state();
    app::AppState& a_ = app::state();
    app::JobState& j_ = app::jobs();
    bool vorhandene_;
    float tol_;
    std::string name_;
    // The state before the run, taken in run; undoing goes back to it.
    std::string name_vorher_;
    int32_t route_max_vorher_ = -1;
    int32_t route_akt_vorher_ = -1;
    int32_t von_ = 0, bis_ = 0;
    // 0 is the attempt with the distance asked for; from 1 on the distance has been enlarged and
    // the user is no longer asked.
    int versuch_ = 0;
    int32_t punkte_ = 0;
    int32_t neue_ = 0;
    std::vector<geo::pos_rec> pts_;

    // At least 2, because run divides by limit() - 1 and teilen repeats a point at the start of
    // each further part.
    int32_t limit() const { return std::max<int32_t>(2, a_.gps_wp_pro_route); }
    // false: the job was stopped during the assignment pass.
    bool versuch();
    void neuer_wp(int32_t t);
    void zuruecknehmen();
    void teilen();
    void abschluss();
};

// Appends a waypoint at point t of the stretch, counted from von_. The vector may move when it
// grows, so references into m_.wayp do not survive this call.
void Lauf::neuer_wp(int32_t t) {
    const trackp_rec& p = state().trackp[static_cast<size_t>(von_ + t)];
    model::name_eindeutig(m_.wayp_neu_name, "", -1, "");
    model::wayp_rec w;
    w.name = m_.wayp_neu_name;
    w.lat = p.lat;
    w.lon = p.lon;
    w.time = p.time;
    w.alt = p.alt;
    geo::dist_int(geo::pos_rec{w.lat, w.lon}, geo::pos_rec{m_.ref_point.lat, m_.ref_point.lon}, w.dist,
                  w.bearing);
    ++m_.wayp_max;
    if (m_.wayp.size() < static_cast<size_t>(m_.wayp_max) + 1) m_.wayp.resize(static_cast<size_t>(m_.wayp_max) + 1);
    m_.wayp[static_cast<size_t>(m_.wayp_max)] = w;
    model::waypl_einfueg(m_.wayp_max, true);
    ++neue_;
}

// The waypoints of the attempt (the marked rows) go, and the routes are as before the run.
void Lauf::zuruecknehmen() {
    model::wayp_loesch(-2);
    m_.route_max = route_max_vorher_;
    m_.route.resize(static_cast<size_t>(route_max_vorher_ + 1));
    m_.route_akt = route_akt_vorher_ <= m_.route_max ? route_akt_vorher_ : m_.route_max;
}

bool Lauf::versuch() {
    m_.wayp_neu_name = name_vorher_;
    punkte_ = 0;
    neue_ = 0;
    int32_t offen = vorhandene_ ? -1 : -2; // pending waypoint; -2: existing ones not used
    std::vector<int32_t>& zu = trackp_wayp();
    const int32_t n = bis_ - von_;

    if (vorhandene_) {
        if (versuch_ == 0) app::op_anz(app::res_txt(txt_zuordnen));
        std::vector<geo::pos_rec> wps;
        wps.reserve(static_cast<size_t>(m_.wayp_max + 1));
        for (int32_t w = 0; w <= m_.wayp_max; ++w)
            wps.push_back({m_.wayp[static_cast<size_t>(w)].lat, m_.wayp[static_cast<size_t>(w)].lon});
        bool gestoppt = false;
        // The assignment comes before any change to waypoints and routes, so a stop here leaves
        // nothing to undo. DoEvents lets the user's stop request arrive.
        zu = route_suche::zuordnen(pts_, wps, tol_, [&](int32_t w) {
            app::op_balken(m_.wayp_max > 0 ? static_cast<float>(w) / static_cast<float>(m_.wayp_max) : 1.0F);
            platform::DoEvents();
            gestoppt = j_.job_abbruch != 0;
            return !gestoppt;
        });
        if (m_.wayp_max < 0) app::op_balken(1.0F);
        if (gestoppt) {
            app::op2_anz(app::res_txt(txt_abgebrochen));
            return false;
        }
    } else {
        zu.assign(pts_.size(), -1);
    }

    m_.wayp_geaendert = true;
    ++m_.route_max;
    m_.route_akt = m_.route_max;
    m_.route.resize(static_cast<size_t>(m_.route_max) + 1);
    model::route_rec& r = m_.route[static_cast<size_t>(m_.route_max)];
    r = model::route_rec{};
    model::route_name_set(r, name_);
    r.color = state().trackp[static_cast<size_t>(von_)].colour;
    if (r.color == 0) r.color = static_cast<int16_t>((m_.route_max + 1) % 4 + 1);

    // Clears all marks first, since zuruecknehmen later deletes whatever rows are marked; an old
    // mark left here would cost the user that waypoint.
    for (long row = 1; row <= m_.Waypl2.Count(); ++row) m_.Waypl2.set_selected(row, false);

    int32_t cur = 0;
    int32_t naechster = -1; // an existing waypoint that is the next route point
    // An existing waypoint nearer to the start than tol_ opens the route instead of a new one. Its
    // assignment is cleared so that it does not come up twice, and the search goes on from point
    // 1.
    if (vorhandene_) {
        int32_t best = -1;
        float best_d = tol_;
        for (int32_t w = 0; w <= m_.wayp_max; ++w) {
            float d = 0, b = 0;
            geo::dist_bear(pts_[0], geo::pos_rec{m_.wayp[static_cast<size_t>(w)].lat, m_.wayp[static_cast<size_t>(w)].lon},
                           d, b);
            if (d < best_d) {
                best_d = d;
                best = w;
            }
        }
        if (best >= 0) {
            naechster = best;
            const auto it = std::find(zu.begin(), zu.end(), best);
            if (it != zu.end()) *it = -1;
            cur = 1;
        }
    }
    app::job_windows().op_cls();

    geo::pos_rec anker;
    int32_t anker_zeit = 0;
    int32_t ziel = n;
    size_t suche_ab = 0;       // entries of trackp_wayp before it are all -1
    bool anker_bei_cur = false; // the last route point was created at track point cur
    // Each pass appends one route point, either naechster or a new waypoint at cur, and then looks
    // for the next one. Unless stopped, the loop ends once a route point was placed with cur at
    // the last track point.
    while (j_.job_abbruch == 0) {
        int32_t wp = naechster;
        anker_bei_cur = wp < 0;
        if (wp < 0) {
            neuer_wp(cur);
            wp = m_.wayp_max;
        }
        naechster = -1;
        const model::wayp_rec& w = m_.wayp[static_cast<size_t>(wp)];
        model::route_rec& rr = m_.route[static_cast<size_t>(m_.route_akt)];
        rr.keys += model::wayp_key(wp) + "$";
        const geo::pos_rec wpos{w.lat, w.lon};
        // The speed of the leg that ends here needs two real times in rising order: 100 m in 20 s
        // give 18.00 km/h.
        if (punkte_ > 0 && hat_tageszeit(w.time) && hat_tageszeit(anker_zeit)) {
            const double dt = static_cast<double>(w.time) - anker_zeit;
            if (dt > 0) {
                float d = 0, b = 0;
                geo::dist_bear(anker, wpos, d, b);
                const double v = d / dt * 3.6 * a_.fakt_dist;
                if (v > 0) rr.speeds += app::comma_to_point(platform::Format(v, "0.00", '.'));
            }
        }
        // The separator is written even without a speed, so keys and speeds keep one entry per
        // route point and teilen can pair them by index.
        rr.speeds += "$";
        anker = wpos;
        anker_zeit = w.time;
        ++punkte_;
        if (versuch_ == 0) {
            app::op_anz(neue_ == punkte_ ? app::res_txt(txt_punkte, punkte_)
                                         : app::res_txt(txt_punkte_neu, punkte_, neue_));
        } else {
            app::op_anz(app::res_txt(txt_punkte_abstand, punkte_, platform::Format(tol_, "0.0"), a_.einheit_dist_text));
        }
        app::op_balken(static_cast<float>(cur) / static_cast<float>(n));
        platform::DoEvents();
        if (cur >= n) break;

        // Takes the assigned waypoints in the order of the track. ziel, the point this one belongs
        // to, is the farthest end point the search below tries.
        if (offen == -1) {
            while (suche_ab < zu.size() && zu[suche_ab] < 0) ++suche_ab;
            if (suche_ab < zu.size()) {
                offen = zu[suche_ab];
                zu[suche_ab] = -1;
                ziel = static_cast<int32_t>(suche_ab);
            } else {
                ziel = n;
            }
        } else if (offen < 0) {
            ziel = n;
        }
        // The waypoint may lie off the track, so the segment to it is tested on its own. If the
        // points from cur to ziel fit, it is next; otherwise it stays pending and a new waypoint
        // comes in between.
        if (offen >= 0) {
            const geo::pos_rec ow{m_.wayp[static_cast<size_t>(offen)].lat, m_.wayp[static_cast<size_t>(offen)].lon};
            bool alle = true;
            for (int32_t i = cur; i <= ziel && alle; ++i)
                alle = geo::abstand_strecke(anker, ow, pts_[static_cast<size_t>(i)]) <= tol_;
            if (alle) {
                naechster = offen;
                cur = ziel;
                offen = -1;
                continue;
            }
        }
        int32_t e = route_suche::ende(pts_, anker, cur, ziel, tol_);
        // No end point at all: a waypoint at cur itself, then the search goes on from there.
        if (e <= cur && anker_bei_cur) e = cur + 1;
        cur = e;
    }
    return true;
}

// Cuts the route into parts of at most limit() points, each starting with the last point of the
// one before so that the line has no gap. With 25 points and a limit of 10 the parts hold points 1
// to 10, 10 to 19 and 19 to 25.
void Lauf::teilen() {
    const std::vector<std::string> keys = model::dollar_items(m_.route[static_cast<size_t>(m_.route_akt)].keys);
    const std::vector<std::string> speeds = model::dollar_items(m_.route[static_cast<size_t>(m_.route_akt)].speeds);
    const int16_t farbe = m_.route[static_cast<size_t>(m_.route_akt)].color;
    int32_t teil = m_.route_akt;
    m_.route[static_cast<size_t>(teil)].keys.clear();
    m_.route[static_cast<size_t>(teil)].speeds.clear();
    int32_t im_teil = 0;
    std::string letzter;
    for (size_t p = 0; p < keys.size(); ++p) {
        if (im_teil >= limit()) {
            ++m_.route_max;
            m_.route.resize(static_cast<size_t>(m_.route_max) + 1);
            model::route_rec& neu = m_.route[static_cast<size_t>(m_.route_max)];
            neu = model::route_rec{};
            model::route_name_set(neu, name_ + "-" + std::to_string(m_.route_max - m_.route_akt + 1));
            neu.color = farbe;
            neu.keys = letzter + "$";
            neu.speeds = "$";
            teil = m_.route_max;
            im_teil = 1;
        }
        model::route_rec& r = m_.route[static_cast<size_t>(teil)];
        r.keys += keys[p] + "$";
        r.speeds += (p < speeds.size() ? speeds[p] : std::string()) + "$";
        letzter = keys[p];
        ++im_teil;
    }
}

void Lauf::abschluss() {
    // A stopped run is taken back before the lists are rebuilt; after that no index exceeds
    // route_max_vorher_ and the selection below ends up all 0.
    if (j_.job_abbruch != 0) {
        zuruecknehmen();
        m_.wayp_neu_name = name_vorher_;
    }
    // With the drawing open, the panel's route list selects the routes of this run alone and
    // the drawing shows only them.
    const bool zeichnung = a_.zeich_einst.zeich_status != 0;
    if (zeichnung) {
        m_.route_auswahl.resize(static_cast<size_t>(std::max<int32_t>(m_.route_max + 1, 0)), '0');
        for (int32_t r = 0; r <= m_.route_max; ++r)
            m_.route_auswahl[static_cast<size_t>(r)] = r > route_max_vorher_ ? '1' : '0';
    }
    model::route_list_zeich();
    if (zeichnung) {
        a_.zeich_einst.zeich_st.zeigen_r.value = 1;
        a_.zeich_einst.zeich_st.zeigen_rm.value = 1;
        model::route_standin().zeich_st.zeigen_r = 1;
        const std::string text = app::job_windows().anz_text();
        if (route_aus_track_nachbarn().zeichnen) route_aus_track_nachbarn().zeichnen();
        app::op_anz(text);
    }
    app::op2_anz(j_.job_abbruch != 0 ? app::res_txt(txt_abgebrochen) : app::job_windows().anz_text());
}

void Lauf::run() {
    if (m_.wayp_neu_name.empty()) m_.wayp_neu_name = "TR-001";
    name_vorher_ = m_.wayp_neu_name;
    route_max_vorher_ = m_.route_max;
    route_akt_vorher_ = m_.route_akt;
    const DrawState& d = state();
    von_ = a_.mark_von;
    bis_ = a_.mark_bis;
    // An empty or reversed range, or a distance that is negative or no number, makes no route.
    if (von_ < 0 || bis_ < 1 || von_ >= d.trackp_max || bis_ > d.trackp_max || bis_ <= von_ || !(tol_ >= 0) ||
        !std::isfinite(tol_)) {
        platform::Beep();
        return;
    }
    pts_.clear();
    pts_.reserve(static_cast<size_t>(bis_ - von_ + 1));
    for (int32_t i = von_; i <= bis_; ++i)
        pts_.push_back({d.trackp[static_cast<size_t>(i)].lat, d.trackp[static_cast<size_t>(i)].lon});

    try {
        while (true) {
            if (!versuch()) return;
            if (punkte_ <= limit() || j_.job_abbruch != 0) break;
            // Expects the number of points to fall roughly with the square of the distance: 200
            // points at a limit of 50 double it.
            const double faktor = std::sqrt(static_cast<double>(punkte_) / limit());
            if (versuch_ > 0) {
                zuruecknehmen();
                if (versuch_ >= 40) {
                    m_.wayp_neu_name = name_vorher_;
                    platform::MsgBox(app::res_txt(txt_aufgegeben, platform::Format(tol_, "0.0"), a_.einheit_dist_text),
                                     platform::vbCritical);
                    return;
                }
                // More than twice the limit uses the root factor, anything less only 1.2; from
                // versuch_ 20 on the distance doubles.
                if (versuch_ < 20) tol_ = static_cast<float>(tol_ * (punkte_ > 2 * limit() ? faktor : 1.2));
                else tol_ *= 2;
                ++versuch_;
                continue;
            }
            // Adjoining parts share a point, so each covers limit() - 1 legs, and 0.999 rounds up:
            // 24 legs at a limit of 10 give 2.67 + 0.999, cut to 3.
            const int32_t teile = static_cast<int32_t>(
                static_cast<double>(punkte_ - 1) / static_cast<double>(limit() - 1) + 0.999);
            int wahl = 0;
            if (route_aus_track_nachbarn().t_to_r2) {
                wahl = route_aus_track_nachbarn().t_to_r2(app::res_txt(txt_zu_lang, punkte_, "GPS", limit()),
                                                          app::res_txt(txt_teilen, teile),
                                                          app::res_txt(txt_abstand, limit()));
            }
            // 1 splits, 2 tries a larger distance, 3 drops the route; any other answer, or no
            // hook, keeps the route over the limit.
            if (wahl == 1) {
                teilen();
            } else if (wahl == 2) {
                zuruecknehmen();
                tol_ = static_cast<float>(tol_ * faktor);
                versuch_ = 1;
                continue;
            } else if (wahl == 3) {
                zuruecknehmen();
                j_.job_abbruch = 1;
            }
            break;
        }
        if (versuch_ > 0 && j_.job_abbruch == 0)
            platform::MsgBox(app::res_txt(txt_erweitert, platform::Format(tol_, "0.0"), a_.einheit_dist_text),
                             platform::vbInformation);
    } catch (const std::exception& e) {
        platform::report_error(e, "T_to_R");
    }
    abschluss();
}

} // namespace

// "W25 Tour" uses existing waypoints, a distance of 25 and the name Tour; without the W only new
// waypoints are made. The W is removed from the caller's string.
void T_to_R(std::string& param) {
    bool vorhandene = false;
    if (!param.empty() && param[0] == 'W') {
        vorhandene = true;
        param.erase(0, 1);
    }
    std::string rest = param;
    const std::string zahl = app::get_token(rest, " ");
    const auto tol = static_cast<float>(platform::Val(zahl));
    Lauf lauf(vorhandene, tol, rest);
    lauf.run();
    // The run changes the rows and their marks (also one that is given up or stopped): the
    // count under the list follows them.
    model::wp_count_show();
}

void t_r_registrieren() {
    app::register_job("T_R", [](const std::string& p) {
        std::string param = p;
        T_to_R(param);
    });
}

} // namespace draw
