#pragma once
// The shared variables of the application core, in one struct reachable through app::state().
// Tests reset it with app::reset_state().
#include <array>
#include <cstdint>
#include <functional>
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
    // A write of the settings file failed in this run: 1 not said yet (no language was chosen
    // then), 2 said; 0 none failed.
    int8_t ini_schreibfehler = 0;
    std::string profil;           // active profile, also the name of its section
    int16_t profil_max = -1;      // last index of the profile list; -1 while it is empty
    // The main window's profile controls as the profile commands leave them (the window shows
    // them): the captions and check marks of the menu entries prof(0 ..), the delete command
    // prof_loesch and the profile label profil_anz.
    std::vector<std::string> prof_caption{std::string()};
    std::vector<bool> prof_checked{false};
    bool prof_loesch_enabled = false;
    std::string profil_anz;
    // A text field has just received the focus: its next click may select the whole text.
    bool fokus_neu = false;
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
    // --- Profile settings (read by flags__read, written by flags_write) ---
    // Besides einheit_dist, gps_zeichensatz, gps_symbolsatz, speed_mittel, vorne_modus,
    // vorne_edit and liste_farbe above and gps_name_len below. Every window reads them directly; a window that
    // changes one calls flags_write.
    uint32_t farbe_standard = 0x8000000F; // the system's button-face colour
    std::string titel_zusatz;     // window-title suffix of a second running instance (" 2")
    bool zeich_st_geladen = false;// the drawing control panel was loaded in this run
    bool druck_sw = false;        // print in black and white
    bool utm_null = false;        // UTM coordinates with a leading zero
    bool gitter_km = false;       // metric grid values in kilometres with a decimal point
    bool gps_hoehe_kom = false;   // the receiver's waypoint comment carries the altitude
    int16_t einheit_speed = 0;    // 0 km/h, 1 mph, 2 kt, 3 min/km, 4 min/mi (3 and 4 as pace)
    int16_t einheit_hoehe = 0;    // 0 m, 1 ft
    float fakt_dist = 1000;       // metres per unit (speed: metres of its distance unit)
    float fakt_speed = 1000;
    float fakt_hoehe = 1;
    std::string einheit_dist_text = "km";
    std::string einheit_speed_text = "km/h";
    std::string einheit_hoehe_text = "m";
    // The receiver's limits, protocols and name rules (profile key Garmin, in this order)
    int16_t gps_max_wp = 0;       // waypoint capacity
    int16_t gps_max_prox = 0;     // proximity waypoints
    int16_t gps_max_routen = 0;   // routes
    int16_t gps_wp_pro_route = 0; // waypoints per route
    int16_t gps_max_trackp = 0;   // points of the active track log
    int16_t gps_pos_protokoll = 0;// live position: 0 Garmin, 1 .. 7 NMEA at 4800 .. 128000 baud
    int16_t gps_protokoll = 0;    // transfers: 0 Garmin, -2 GPX folder, 1 .. 7 Magellan
    // (item 8 is gps_name_len with the file jobs below)
    bool gps_routen_eindeutig = false; // route names must be unique
    bool gps_avd = false;         // aviation classes tagged in the comment
    bool gps_lokalzeit = false;   // the comment carries a local date and time
    // (item 12 is gps_zeichensatz above)
    int16_t gps_max_trackp_gesp = 0; // points of one saved track
    int16_t gps_max_tracks = 0;   // saved tracks
    std::string zeitzone_heim;    // home time-zone rule (profile key Time)
    int16_t gps_port = 0;         // link port: 0 none, 1 .. 16 COM port, 100 USB or WLAN
    int32_t massstab_vorgabe = 50000; // scale 1 : n of fixed-scale drawing, printing, offsets
    // The menu marks and enable states that show these settings, as flags__read leaves them
    // (the main window and the drawing control panel show them).
    struct ProfilMenus {
        bool gar_off_enabled = true;        // Form1.gar_off: switch the receiver off
        bool R_Garmin_Lesen_enabled = true; // Form1.R_Garmin_Lesen: read routes
        std::array<bool, 5> einh{};         // distance units
        std::array<bool, 5> einh_s{};       // speed units
        std::array<bool, 2> einh_alt{};     // altitude units
        std::array<bool, 4> ei_grid_u{};    // 0 metres, 1 kilometres, 3 UTM leading zero
        bool back_b = false;                // blue list background
        std::array<bool, 3> progstart{};    // start option: ask, last file, empty list
        std::string Zeit_S_caption;         // home time-zone menu
        bool zeich_st_gar_off_enabled = true;
        bool zeich_st_akt_pos_enabled = true; // live position
    } profil_menus;
    // The port number of the main window's serial control Form1.garmin (the link uses it).
    int16_t garmin_CommPort = 1;
    // Calls into the list and the windows, installed by them: recompute the distance and
    // bearing column in the current units, and translate every loaded window again.
    std::function<void()> wp_dist_update;
    std::function<void()> forms_sprache;
    // Drawing settings with the drawing windows' controls they fill
    DrawSettings zeich_einst;

    // --- File jobs and the file dialog ---
    // The file the running file job reads or writes. The file dialog puts its result here
    // ("" after a cancel; several files: the first full path, then "|" before each further
    // name of the same folder) and takes a preset path from it.
    std::string job_datei;
    // The save that runs replaces job_datei: its writer starts a new file whatever stands
    // there (the program's own formats would otherwise append a block to it), and the old
    // file gives way only once the new one is complete, the program's own files becoming
    // their backup (file_backup). False: a writer goes on from a file it finds (appending,
    // merging, a receiver's file).
    bool job_ersetzen = false;
    // The waypoint file waiting to be opened as the list ("|" marks a name handed over from
    // outside; the open command removes every "|"), and the pending track files (each entry
    // ending with "|"; "<g>" reads the track from the receiver).
    std::string wayp_datei_offen;
    std::string track_datei_offen;
    // Photos waiting to be placed on the track: the first photo's full path, then for each
    // further photo of its folder a NUL and the file name.
    std::string foto_dateien_offen;
    // True while a photo command chooses or places photos: the main window and the drawing
    // windows refuse drops meanwhile.
    bool foto_aktiv = false;
    // The current track file and the format key of the running track file job (the waypoint
    // list's file and format key are kept with the list, model::state()).
    std::string track_datei;
    std::string track_format;
    // The receiver's longest waypoint name (profile setting; the profile reader makes 0 into 6).
    int16_t gps_name_len = 6;
    // The marked range of the track points (first and last point); mark_von -1 when none.
    int32_t mark_von = -1;
    int32_t mark_bis = -1;
    // The file dialog's export and import options as it left them at its last closing; the
    // file jobs read them. List indexes, -1 for none chosen.
    struct SelfilOptionen {
        int16_t Trenn = 0;        // field separator of the own text format: 0 TAB, 1 ";", 2 ","
        int16_t Zeitf = 0;        // time form of the own text format: 0 seconds, 1 date and time
        int16_t posform = 0;      // position form of the PCX5 export
        int16_t GPX_Tracks = 0;   // GPX: 0 one track of trk segments, 1 each trk a track
        int16_t Flug = 0;         // KML track layout: 0 folders, 1 with 3-D view, 2 bare
        int16_t naml = 0;         // PCX5 waypoint names: 0 six characters, 1 gps_name_len
        std::string filform;      // the chosen file-type entry (its second word is the format key)
    } selfil;
};

AppState& state();
void reset_state();

} // namespace app
