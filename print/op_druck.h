#pragma once
// The list printout, the job "DRU" of the operations window: after the printer check the
// chosen waypoints of the main window's list as a table whose columns are measured on the
// printer first, then every chosen route as an underlined heading and one row per route
// point with leg and running distance, course, leg and running time, speed and instruction;
// every page after the first opens with a page-number line.
//
// The job shows its progress in the operations window (app/jobs.h), lets window events run
// about once a second and stops when the abort flag app::jobs().job_abbruch is set.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace print {

// What the print selection dialog left as it closed.
struct DruckAuswahl {
    bool ausw_w = false;        // "Waypoints": the waypoint list is printed
    bool ausw_wm = false;       // only the marked rows of the list
    bool ausw_r = false;        // "Routes": the routes are printed
    bool ausw_rm = false;       // only the routes selected in routen_m
    std::vector<bool> routen_m; // one entry per route of the list box: selected
    bool r_k = false;           // leg rows with positions (else with comments)
};

// What the printout reads of the main window.
struct DruckFenster {
    int16_t posform = 0;        // index of the chosen position format
    std::string posform_text;   // the format's name as the list shows it
    std::string datum_text;     // the chosen datum
    std::string sort_text;      // the chosen sort order
    std::string wayp_titel;     // the list title
};

// Runs the printout on the current printer (print::drucker()).
void op_Druck(const DruckAuswahl& auswahl, const DruckFenster& fenster);

// The clock of the job's polls in seconds (platform::Timer unless a test sets another).
using DruckUhr = std::function<double()>;
DruckUhr set_druck_uhr(DruckUhr uhr);

// Texts of the printout.
inline constexpr int txt_nichts_gedruckt = 2590;
inline constexpr int txt_layout = 2600;
inline constexpr int txt_bezug = 2611;
inline constexpr int txt_fortschritt_wp = 2620;
inline constexpr int txt_fortschritt_rt = 2621;
inline constexpr int txt_seite = 2630;
inline constexpr int txt_route_format = 2650;
inline constexpr int txt_route_kopf = 2651;
inline constexpr int txt_fertig = 2655;
inline constexpr int txt_abgebrochen = 2656;

} // namespace print
