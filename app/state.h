#pragma once
// The shared variables of the application core, in one struct reachable through app::state().
// Tests reset it with app::reset_state().
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct AppState {
    // The program's command line as one text, quotes included (rebuilt from argv at start).
    std::string command_line;

    // Language texts
    int16_t sprache = 0;          // current language: 0 = first text column
    int16_t sprachen_anz = 0;     // languages named in the language file's header
    bool txt_fehlt_melden = false;// every missing text also shows a message box
    // Entries 1 .. sprachen_anz of the main window's language menu, as the language file's
    // first load creates them (the main window shows them).
    std::vector<std::string> lang_menu;

    // Profile settings used by the helpers (read and written by the profile settings)
    int16_t einheit_dist = 0;     // distance unit: 0 km, 1 mi, 2 NM, 3 ft, 4 yds

    // Folder listing result of f_listdir
    std::vector<std::string> dir_liste;
    int32_t dir_anz = -1;
};

AppState& state();
void reset_state();

} // namespace app
