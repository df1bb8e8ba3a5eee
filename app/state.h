#pragma once
// The shared variables of the application core, in one struct reachable through app::state().
// Tests reset it with app::reset_state().
#include <cstdint>
#include <string>
#include <vector>

#include "app/draw_settings.h"

namespace app {

// The built-in month names: nine sets of twelve, each followed by a comma.
inline constexpr const char* monatsnamen_standard =
    "JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC,JAN,FEB,MAR,APR,MAJ,JUN,JUL,AUG,SEP,OKT,NOV,DEC,"
    "GEN,FEB,MAR,APR,MAG,GIU,LUG,AGO,SET,OTT,NOV,DIC,JAN,FEB,MAR,APR,MAJ,JUN,JUL,AUG,SEP,OKT,NOV,DEC,"
    "JAN,FEV,MAR,ABR,MAI,JUN,JUL,AGO,SET,OUT,NOV,DEZ,JAN,FEB,MAR,APR,MAI,JUN,JUL,AUG,SEP,OKT,NOV,DES,"
    "JAN,FEB,MRZ,APR,MAI,JUN,JUL,AUG,SEP,OKT,NOV,DEZ,ENE,FEB,MAR,ABR,MAY,JUN,JUL,AGO,SEP,OCT,NOV,DEC,"
    "JAN,FEV,MAR,AVR,MAI,JUN,JUL,AOU,SEP,OCT,NOV,DEC,";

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

    // --- Times, receiver names and symbol tables ---
    // Time-zone rule of the waypoint list (a copy of the home rule at start).
    std::string zeitzone_liste = "+0";
    // Month names for date texts: the user's names from the settings file, then the built-in
    // ones (set at start); three letters each, each followed by a comma.
    std::string monatsnamen = monatsnamen_standard;
    // Evaluation cache of zeitzone: recomputed when the year or the rule text changes.
    struct ZeitzoneCache {
        bool valid = false;
        std::string rule;
        int year = 0;
        float offset = 0;          // hours
        double start = 0, end = 0; // summer time switches, UTC (platform date type)
        double start_day = 0, end_day = 0; // the rules' Sundays (local dates)
        int kind = 0;              // 0 no summer time, 1 start before end, -1 start after end
    } zz;
    // Profile settings of the receiver (read and written by the profile settings)
    int16_t gps_zeichensatz = 0;  // character-set rule of receiver names: 0, -1 .. -4
    int16_t gps_symbolsatz = 0;   // symbol set: 0 none, 1 .. 4 (file SYMBOL_<n+1>.INI)
    // Symbol table of the current set
    struct SymbRec {
        std::string code_text;
        std::string name;
        int16_t device = -1;      // receiver's number; -1 for a free code
        int16_t line = -1;        // line number in the file; -1 for a free code
        std::string alias;
    };
    struct SymbTable {
        int16_t set = 0;          // loaded set
        std::string file;         // empty when there is no table
        std::vector<SymbRec> recs;// index = code; size = highest code + 1
        size_t width = 0;         // width of the code texts
        std::vector<int32_t> lines; // the code on each line
    } symb;
    int symb_frage_antwort = 0;   // answer to the missing-symbol question (0 = not asked yet)
    std::string symb_liste_id;    // identity of the table the editor's symbol list shows

    // Folder listing result of f_listdir: the full paths found, dir_liste[0 .. dir_anz]
    // (the vector holds exactly dir_anz + 1 entries); dir_anz is -1 when none.
    std::vector<std::string> dir_liste;
    int32_t dir_anz = -1;

    // --- Settings file and profiles ---
    std::string ini_datei;        // path of pelmoro.ini, set once at start
    std::string profil;           // active profile, also the name of its section
    int16_t profil_max = -1;      // last index of the profile list; -1 while it is empty
    // The main window's profile controls as the profile commands leave them (the window shows
    // them): the captions and check marks of the menu entries prof(0 ..), the delete command
    // prof_loesch and the profile label profil_anz.
    std::vector<std::string> prof_caption{std::string()};
    std::vector<bool> prof_checked{false};
    bool prof_loesch_enabled = false;
    std::string profil_anz;
    // Column widths in twips of the main list and of the routes window's leg list, one per column
    std::vector<float> waypl2_widths;
    bool routen_geladen = false;  // the routes window was loaded in this run
    std::vector<float> w_liste2_widths;
    bool zeich_offen = false;     // the drawing was opened in this run
    // Profile settings stored with the drawing settings
    int16_t speed_mittel = 0;     // speed averaging 0 .. 5
    int16_t vorne_modus = 0;      // how the drawing windows come to the front, 0 .. 2
    bool vorne_edit = false;      // the panel stays in front while editing
    uint32_t liste_farbe = 0x8000000F; // background of lists: 0xFFFF00 or the button-face colour
    // Drawing settings with the drawing windows' controls they fill
    DrawSettings zeich_einst;
};

AppState& state();
void reset_state();

} // namespace app
