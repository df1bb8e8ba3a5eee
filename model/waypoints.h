#pragma once
// The waypoint list in memory: its records, the shared state of the list and its routes,
// and the waypoint key. Reached through model::state(); tests reset it with
// model::reset_state().
#include <cstdint>
#include <string>
#include <vector>

#include "geo/state.h"
#include "platform/listview.h"

namespace model {

constexpr int16_t alt_none = -32768;       // altitude not known
constexpr int32_t time_none = 2147483647;  // no time (0 means none as well)

// A waypoint of the list. Positions in semicircles, latitude first; time in seconds since
// 1989-12-31 00:00 UTC.
struct wayp_rec {
    std::string name;       // stored without leading or trailing blanks
    std::string comment;    // a leading "@" starts the four-character key tag
    int32_t lat = 0;
    int32_t lon = 0;
    int32_t time = 0;
    int16_t prox = 0;       // proximity radius in units of 100 m; on when positive
    int16_t symbol = 0;     // symbol code of the current symbol set
    int16_t mode = 0;       // 0 symbol and name, 1 symbol only, 2 symbol and comment
    int16_t alt = alt_none; // metres
    float dist = 0;         // distance from ref_point, current distance unit
    int16_t bearing = 0;    // bearing from ref_point, whole degrees
    float scr_x = 0;        // cached screen position of the last drawing; 0 = not computed
    float scr_y = 0;
    int16_t draw_state = 0; // the drawing engine's per-pass state
};

// The transfer waypoint that files, receivers, the clipboard and the fill and photo jobs
// hand to wayp_import.
struct wayp_io_rec {
    std::string name;
    std::string comment;
    int32_t lat = 0;
    int32_t lon = 0;
    int32_t time = 0;
    int16_t prox = 0;
    int16_t mode_symbol = 0; // mode * 256 + symbol; the symbol is the low 8 bits
    int16_t alt = alt_none;  // 32767 from a reader also means none
};

// A reference point; the name "??????" means none.
struct refp_rec {
    std::string name;
    int32_t lat = 0;
    int32_t lon = 0;
};

// A route: its points are waypoint keys. The four lists are kept in step, each item
// followed by "$"; item k of a per-leg list belongs to the leg ending at point k.
struct route_rec {
    std::string name = std::string(16, '\0'); // exactly 16 characters, blank padded
    std::string keys;     // waypoint keys
    int16_t color = 0;    // 1 .. 6 a colour number; 0 or below none chosen
    std::string speeds;   // km/h, decimal point
    std::string korr;     // course corrections, degrees
    std::string instr;    // instructions, free text without "$"
};

// Header settings of the list rows as waypl_einfueg last wrote the headers.
struct WayplHeaderState {
    bool valid = false;
    int16_t sort = 0;
    int16_t posform = 0;
    int16_t zone = 0;
    int16_t sort_oben = 0;
    int16_t gps_symbolsatz = 0;
    int16_t einheit_dist = 0;
    int16_t sprache = 0;
};

struct ModelState {
    // --- The waypoint list ---
    std::vector<wayp_rec> wayp;   // elements 0 .. wayp_max
    int32_t wayp_max = -1;
    int32_t wayp_akt = -1;        // current waypoint; -1 none; wayp_max + 1 while a new one is entered
    bool wayp_geaendert = false;  // changed since last saved or loaded
    int32_t wayp_markiert = 0;    // marked rows as last counted by wp_count_show
    refp_rec ref_point{"??????", 0, 0};
    std::string wayp_neu_name;    // name proposed for the next new waypoint
    std::string wayp_datei;       // the list's file; a folder ending in "/" after an append
    std::string wayp_format;      // format key of the list's file or of the running job

    // --- The main window's list view: one row per waypoint, keyed "I" & index ---
    platform::ListView Waypl2;
    // Marks of the last count with more than one marked row, by row position (-1 marked).
    std::vector<int32_t> mark_gesichert = std::vector<int32_t>(1, 0);
    double klick_zeit = 0;        // timer value of the last item click; 0 none pending

    // --- Routes ---
    std::vector<route_rec> route; // elements 0 .. route_max
    int32_t route_max = -1;       // wider than the original 16-bit counter
    int32_t route_akt = -1;
    std::string route_auswahl;    // "1" per selected route, by route index
    std::string route_spalte_auswahl; // the routes chosen for sort order 11, taken once
    bool routen_offen = false;    // the routes window is open

    // --- Routes: the routes window's leg list ---
    int32_t route_zeile = 0;      // insertion row: 0 before the first point .. points (append)
    int32_t route_mark_von = -1;  // the one block of marked point rows; -1 none, -2 several blocks
    int32_t route_mark_bis = -1;

    // --- Kept between calls of the list rows ---
    WayplHeaderState waypl_header;
    int16_t sort_vorher = 0;      // sort order of the previous wayp_sort_do
    // Leg table of sort order 11: route starts (lat 2000000000), resolved points, end (2000000001).
    std::vector<geo::pos_rec> route_legs;
    bool route_legs_built = false;

    // --- Working state of form_front_delayed ---
    struct FrontDelayed {
        std::string frm;          // name of the remembered window, "" none
        bool deadline_set = false;// false before the first request
        double deadline = 0;      // 0 no wait running
        int phase = 0;            // 0 one window, 1 drawing then panel, 2 panel after drawing
    } front;
};

ModelState& state();
// A fresh state, and fresh stand-ins of the windows not built yet.
void reset_state();

// --- Waypoint key and search ---
// Key of waypoint wp (its name and comment).
std::string wayp_key(int32_t wp);
// Key formed from a name and a comment: the name, followed by the first four characters of
// the comment when it starts with "@".
std::string wayp_key(const std::string& name, const std::string& komm);
// First index 0 .. bis (-100: wayp_max), skipping ohne (-1 none), whose key equals the key
// of name and komm without regard to letter case; -1 when none.
int32_t wayp_suchen(const std::string& name, const std::string& komm, int32_t ohne = -1,
                    int32_t bis = -100);
// True (after a message) when wayp_akt is no waypoint of the list.
bool wayp_akt_pruefen();
// The comment with the altitude written into it, in front when vorne is not 0.
std::string kom_hoehe(const std::string& komm, int16_t alt, int vorne);
std::string kom_hoehe_i(int32_t i);
// After the list or the routes were replaced or extended.
void lists_refresh();
// Brings the window named frm to the front after sekunden seconds (waiting inside the call
// while pending window events run).
void form_front_delayed(const std::string& frm, double sekunden);
// 1: the drawing window, then 1.5 seconds later the drawing control panel; any other
// number cancels the pending request.
void form_front_delayed(int frm, double sekunden);

} // namespace model
