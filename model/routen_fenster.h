#pragma once
// The routes window Routen as the route procedures fill it: the leg list W_Liste2, the route
// name, colour and end points, the leg fields with their focus flags, the enabled states of
// the route and leg commands, the route menu entries and the insertion arrow. The window
// (ui/edit/routen.h) shows these values and writes back what the user changes; it tells the
// model its list geometry so that the arrow can be placed beside a row, and it is told
// through `geaendert` when the model has written new values.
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

struct RoutenFenster {
    // The leg list: one row per route point and the extra row.
    platform::ListView W_Liste2;
    // Geometry of the leg list in twips, as the window last laid it out and scrolled it.
    float W_Liste2_top = 420;        // top of the list inside its frame
    float W_Liste2_height = 3000;    // height of the list
    float header_height = 300;       // the column headers above the first row
    float row_height = 240;          // height of one row
    long top_index = 1;              // the first visible row, from 1
    int repaints = 0;                // repaints asked for before scrolling

    std::string foot;                // footer label under the leg list
    uint32_t foot_back = 0x8000000F; // its background colour
    std::string nam;                 // the route name box
    bool Warn = false;               // the duplicate-name warning is shown
    std::array<bool, 2> next_enabled{false, false}; // previous / next route buttons
    std::array<std::string, 2> next_tooltip;
    std::string Rahmen1;             // frame caption around the route name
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
    bool Quick = false;              // check box "quick insert", read by the waypoint editor
    // The row where a drag of legs began, -1 while no drag runs.
    int32_t route_zieh_zeile = -1;

    // Called after the route procedures wrote new values here; the window shows them.
    std::function<void()> geaendert;
};

RoutenFenster& routen_fenster();
// Fresh values; the window stays attached (the list keeps its observers, geaendert stays).
void reset_routen_fenster();
// Tells the window that the values changed (nothing without a window).
void routen_fenster_geaendert();

} // namespace model
