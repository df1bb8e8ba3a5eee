#pragma once
// The shared variables of the position services, in one struct reachable through
// geo::state(). Tests reset it with geo::reset_state().
//
// Besides the tables of the datum file it holds the program state the position texts read
// of the main window (the selected format, datum and zone), of the waypoint editor (the
// relative switch, the preset, the distance and bearing fields) and of the drawing
// (projection mode and drawn area), so that formatting and parsing never need a window. The
// windows write these fields when the user changes them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geo/datum.h"

namespace geo {

// π as the program uses it everywhere, degrees to radians, radians per semicircle.
constexpr double PI = 3.14159265358979;
constexpr double deg_rad = 0.017453292519943278;
constexpr double semi_rad = PI / 2147483648.0;

// A position: latitude first, in semicircles (2^31 = 180 degrees), on WGS 84.
struct pos_rec {
    int32_t lat = 0;
    int32_t lon = 0;
};

// Cache of the three meridian-arc series coefficients, with the ellipsoid they belong to.
struct tm_series_cache {
    bool valid = false;
    double a = 0;
    double b = 0;
    float alpha = 0;
    float beta = 0;
    float gamma = 0;
};

// Constant cache of one Lambert procedure, with its key (datum index, phi0, phi1, phi2).
struct lambert_cache {
    bool valid = false;
    int16_t datum = -1;
    float phi0 = 0;
    float phi1 = 0;
    float phi2 = 0;
    float e = 0;
    float n = 0;
    float F = 0;
    float rho0 = 0;
    float rhoref = 0;
};

struct GeoState {
    // --- Tables of the datum file (written only by datum_datei_lesen) ---
    std::vector<datum_rec> datum_tab;
    std::vector<grid_rec> grid_tab;
    std::vector<std::string> datum_vorgabe; // default datum name per format number
    int16_t datum_wgs84 = -1;               // index of the WGS 84 entry, -1 none

    // --- Main window (Form1) ---
    // The format list posform: entries and selected index (-1 none).
    std::vector<std::string> posform_liste;
    int16_t posform = -1;
    // The datum list Datum: entries and selected index (-1 none).
    std::vector<std::string> datum_liste;
    int16_t datum = -1;
    // The zone list: entries, selected index (0 = automatic) and whether it is switched on.
    std::vector<std::string> zone_liste;
    int16_t zone = 0;
    bool zone_enabled = false;

    // --- Waypoint editor (WAYPOINT) ---
    int16_t relativ = 0;          // check box "relativ": 1 = positions relative to the preset
    std::string vorgabe_zone;     // the preset of relative position texts
    std::string vorgabe_lon;
    std::string vorgabe_lat;
    // Fields get_dist reads and writes.
    std::string wp_dist;          // distance field (distance units, or map millimetres)
    std::string wp_bear;          // bearing field (degrees)
    bool wp_massstab_akt = false; // check box Massstab_akt: the distance is map millimetres
    pos_rec wp_form_ref;          // position of the editor's reference point
    std::string wp_zone;          // output fields: zone text
    std::string wp_lon;           // easting-or-longitude text up to its TAB
    std::string wp_lat;           // northing-or-latitude text up to its TAB
    std::string wp_lon_rel;       // relative offsets after the TAB
    std::string wp_lat_rel;

    // --- Settings ---
    // The profile settings the position texts depend on (fakt_dist, gitter_km, utm_null,
    // massstab_vorgabe) are read from app::state().
    bool trace_log = false;           // the communication log is open
    // Appends a line to the communication log; empty: appended to pelmoro.log in the
    // current folder.
    std::function<void(const std::string&)> trace_write;

    // --- Drawing (projection services) ---
    int16_t proj_modus = 0;     // 0 Lambert, 1 Mercator, 2 sinusoidal, 3+ grid of format n
    std::string proj_param;     // the map's projection parameters (standard parallels, degrees)
    pos_rec box_min;            // south-west corner of the drawn area
    pos_rec box_max;            // north-east corner of the drawn area
    pos_rec box_mitte;          // centre of the drawn area
    // Plane coordinates of a position in the projection proj_modus, relative to the box, in
    // metres; -1e20 when the position cannot be placed. The drawing installs it; the area
    // computation uses it. Empty: no plane, positions cannot be placed.
    std::function<void(const pos_rec& p, float& x, float& y, const pos_rec& bmin,
                       const pos_rec& bmax)> wgs_to_xy_m;

    // --- Kept between calls of the position texts and parsing ---
    int16_t letzte_zone = 0;
    std::string letzte_zone_text;
    tm_series_cache tm_forward_cache;
    tm_series_cache tm_inverse_cache;
    lambert_cache lambert_hin_cache;
    lambert_cache lambert_zurueck_cache;
};

GeoState& state();
void reset_state();

// While one of these lives on a thread, state() on that thread is the state given to it:
// the position texts keep notes in the state (the last zone, the series of a projection), so
// that work split over threads (the sort keys of a long list) gives each thread a copy of
// its own. nullptr: the program's state.
class StateOnThisThread {
public:
    explicit StateOnThisThread(GeoState* s);
    ~StateOnThisThread();
    StateOnThisThread(const StateOnThisThread&) = delete;
    StateOnThisThread& operator=(const StateOnThisThread&) = delete;

private:
    GeoState* before_;
};

} // namespace geo
