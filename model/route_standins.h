#pragma once
// What the routes need of windows and services that are not built yet: the controls of the
// routes window Routen, of the drawing control panel's route list and the drawing of routes. Each block is plain program state that
// the real window or service takes over later; the window writes its geometry and focus
// flags here and shows what the model leaves here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/listview.h"

namespace model {

// One entry of a menu array: caption, check mark and tag.
struct MenuEntry {
    std::string caption;
    bool checked = false;
    std::string tag;
};

// One line control: its end points in twips and whether it is shown.
struct LineControl {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool visible = false;
};

// --- Routes window (Routen) ---
struct RoutenStandin {
    // The leg list: ten columns, one row per route point and the extra row.
    platform::ListView W_Liste2;
    // Geometry of the leg list in twips, as the window last laid it out.
    float W_Liste2_top = 420;        // top of the list inside the window
    float W_Liste2_height = 3000;    // height of the list
    float header_height = 300;       // the column headers above the first row
    float row_height = 240;          // height of one row
    long top_index = 1;              // the first visible row, from 1
    int repaints = 0;                // repaints asked for before scrolling

    std::string foot;                // footer label under the leg list
    uint32_t foot_back = 0x8000000F; // its background colour
    std::string nam;                 // the route name box
    std::array<bool, 2> next_enabled{false, false}; // previous / next route buttons
    std::array<std::string, 2> next_tooltip;
    std::string Rahmen1;             // frame caption around the route name
    bool Quick = false;              // check box "quick insert": new waypoints go into the route
    std::array<std::string, 2> vonbis; // first and last key of the route
    // The insertion arrow: two lines whose tips meet at the row boundary.
    std::array<LineControl, 2> Pfeil{LineControl{220, 420, 160, 360, false},
                                     LineControl{220, 420, 160, 480, false}};
    // Leg edit fields and whether each has the focus.
    std::string speed_feld, korr_feld, anw;
    bool speed_feld_fokus = false, korr_feld_fokus = false, anw_fokus = false;
    // Enabled states of the route and leg menu commands.
    bool m_r_kop = false, m_w_entf = false, m_w_mark = false, m_w_kop = false,
         m_w_aus = false, m_w_rename = false, m_w_open = false;
    int16_t Farbe = 0;               // the selected colour option button (1 .. 6), 0 none
    std::vector<MenuEntry> m_rlist = std::vector<MenuEntry>(1); // route menu, entry 0 built in
};

// --- Drawing control panel (zeich_st): its route list ---
struct ZeichStRoutesStandin {
    std::vector<std::string> routen_m;      // one line per route
    std::vector<bool> routen_m_selected;
    long routen_m_top = 0;                  // index of the first visible line
    std::array<uint32_t, 5> route_farbe{};  // colour marks beside the first five visible lines
    int16_t zeigen_r = 0;                   // check box "show routes": 0, 1, 2
};

struct RouteStandins {
    RoutenStandin routen;
    ZeichStRoutesStandin zeich_st;

    // Draws the routes (mode 1 in their colours, 0 erasing them) for waypoint index -1 (all)
    // or only the routes holding that waypoint; nothing while the drawing is not built.
    std::function<void(int16_t mode, int32_t wp)> routen_zeichnen;
};

RouteStandins& route_standin();
// Fresh route windows (model::reset_state calls it).
void reset_route_standins();

// A speed v in the current speed unit (app::state().einheit_speed) as text: for the pace
// units minutes and seconds per unit ("05:43 "), else one decimal below limit. A suffix
// other than "-" appends the unit name and the suffix.
std::string tempo_text(float v, int16_t limit, const std::string& suffix);

} // namespace model
