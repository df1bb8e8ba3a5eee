#pragma once
// The drawing settings of a profile: the variables and the controls of the drawing control
// panel zeich_st and of the drawing window zeich that flags_zeich_read fills and
// flags_zeich_write stores. Until those windows exist, their controls are kept here as plain
// program state; the windows show and change these values.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The state of the controls the drawing settings touch.
struct CheckBoxState {
    int16_t value = 0;        // 0 unchecked, 1 checked, 2 greyed
    std::string caption;
    bool visible = true;
    bool enabled = true;
    uint32_t back_color = 0x8000000F; // the system's button-face colour
};

struct ListState {
    int16_t list_index = -1;  // -1: nothing selected
    int16_t list_count = -1;  // entries the window has filled in; -1 while it has not
    // Selects entry i; an index below -1, or at or beyond the filled entries, is an error
    // ("Invalid property value"), as it is for the list control.
    void set_index(int i);
    // Whether i is one of the filled entries, or -1.
    bool index_gilt(int i) const;
    // Whether a stored index i is one to show: one of the filled entries, or -1 (no entry)
    // only while the list has no entry to choose (none filled, or not filled yet).
    bool index_lesbar(int i) const { return index_gilt(i) && (i >= 0 || list_count <= 0); }
};

// A list whose entries carry item data (the list's ItemData), with the chosen entry.
struct ItemListState : ListState {
    std::vector<int32_t> item_data; // one value per entry
    // The item data of the chosen entry; 0 when no entry is chosen.
    int32_t chosen_item_data() const {
        return list_index >= 0 && static_cast<size_t>(list_index) < item_data.size() ? item_data[list_index] : 0;
    }
};

struct ScrollState {
    // The range of the brightness steps (25 units of the brightness function each).
    int16_t min = -2;
    int16_t max = 9;
    int16_t value = 0;
};

struct ZeichStControls {
    // What the overview frames: waypoints (only the marked ones), routes (only those
    // selected in routen_m), tracks, maps.
    CheckBoxState gesamt_w, gesamt_wm, gesamt_r, gesamt_t;
    // The rows of the route list routen_m (one per route) and which are selected.
    std::vector<bool> routen_m_selected;
    // Waypoint display (Chart1)
    CheckBoxState zeigen_wd, zeigen_wss, Zeigen_ws, zeigen_wkd, zeigen_wc, zeigen_wk, Zeigen_wn,
        zeigen_wm;
    // Route display (Chart2)
    CheckBoxState zeigen_rt, zeigen_rsum, zeigen_rz, zeigen_rs, zeigen_rd, zeigen_rn, zeigen_rm;
    // General (Chart3)
    CheckBoxState zeigen_txt, ueber, quer, quer_auto, zeigen_g, zeigen_p;
    CheckBoxState handz; // hand drawing mode: the track points are shown as with zeigen_p
    // The track name entry that hand drawing added (-1 none) and its text: it goes again when
    // hand drawing ends with no point in it.
    int32_t handz_track = -1;
    std::string handz_track_name;
    // A hand click on a drawing without a view has said so since hand drawing began.
    bool handz_ohne_sicht_gemeldet = false;
    // Maps (Chart4)
    CheckBoxState zeigen_pausen, zeigen_k_best4, zeigen_k_best, zeigen_k_w, zeigen_k_b, zeigen_k,
        weich, gesamt_k;
    int16_t zeigen_k_best4_anzahl = 0; // the number of maps its caption names (0: none yet)
    // Diagram (Diag, Diag_limits)
    CheckBoxState zeigen_diag_zoom, zeigen_diag, zeigen_diag_w, zeigen_diag_p, zeigen_diag_tt,
        zeigen_diag_s;
    CheckBoxState zeigen_diag_wm; // only the waypoints marked in the main list are marked
    ListState zeigen_diag_y, zeigen_diag_x, tr_interv, play_speed, rec_interv, Lfarbe_sel;
    // The additional text of track marks: the item data of an entry is its kind (0 .. 10).
    ItemListState tr_interv_z;
    // The interval of the track marks as typed (minutes, distance or altitude units).
    std::string zeit_feld;
    std::string zeigen_diag_sval, karte_titel2, karte_titel3;
    std::string karte_titel;          // title box of the current map
    std::array<std::string, 2> Lfarbe_schwelle;
    std::array<uint32_t, 3> Lfarbe_f_back{}; // the legend boxes of the three colour classes
    ScrollState Hell;
    std::string OSM_Rahmen_caption;
    bool OSM_Rahmen_visible = true;
    bool Rahmen_diag_visible = true;
    std::string OSM_Web_do_caption;
    // Menu check marks
    bool tr_split = false, tr_name = false;
    std::array<bool, 1> tr_zeit{};
    std::array<bool, 2> best_plac{}, Karte_OSM{};
    std::array<bool, 6> g_mitt{};
    std::array<bool, 3> tr_trim{};
    std::array<bool, 5> st_sel{};
    // Track controls that the track file jobs and the current point set
    std::string track_titel;          // title box of the loaded tracks
    bool track_titel_visible = false;
    CheckBoxState zeigen_t, OK_alle;  // "Tracks"; "&alle Blätter"
    // "auch &leere Blätter": print empty sheets too (shown only while OK_alle is ticked).
    CheckBoxState OK_leer = [] {
        CheckBoxState c;
        c.visible = false;
        return c;
    }();
    bool OSM_Web_do_enabled = true;   // button "OSM Web"
    // View and scale: Massstab_akt 0 overview, 1 the fixed scale of Massstab_feld, 2 zoom
    // and pan with the mouse.
    std::array<bool, 3> Massstab_akt{true, false, false};
    std::string Massstab_feld;
    // What is drawn: waypoints, routes (three states).
    CheckBoxState zeigen_w, zeigen_r;
    // The panel itself is shown.
    bool visible = false;
    int16_t punkt_index_max = 0;      // the current point's scroll bar (16-bit positions)
    int16_t punkt_index_value = 0;
};

struct ZeichControls {
    std::array<bool, 2> pos_zeig{}, zoom_zeig{};
    bool pos_visible = false;
    std::array<bool, 3> Zoomb_visible{};
    bool Scrollx_visible = false, Scrolly_visible = false;
    int16_t blink_takt = 0;           // blink rhythm of the map objects: 0 none, 3 restart
    bool karte_b_visible = true;      // the background's back-buffer picture
    int16_t WindowState = 0;          // 0 normal, 1 minimised, 2 maximised
    std::string Caption;
    bool Browser_visible = false;     // the web map's browser control
};

struct DrawSettings {
    int16_t k_max = 0;
    bool track_teilen = false;
    bool datei_trackdatum = false;
    int16_t trim_beim_lesen = 0;   // 0 by hand, 1 always when reading, 2 ask
    bool trackname_datei = false;
    std::array<int16_t, 2> best_karte_opt{};
    std::array<std::string, 5> diag_grenze_text;
    std::array<int32_t, 5> diag_grenze_an{};
    int16_t zeich_bedien = 0;      // bit 0 scroll bars, bit 1 zoom buttons
    int16_t pos_anzeige = 0;       // 0 off, 1 coordinates, 2 map position
    int16_t web_modus = 0;         // 0 off, 1 web map 1, 2 web map 2
    std::string web_name;
    std::array<std::string, 5> intervall_wert;
    std::array<int16_t, 5> intervall_z{};
    std::array<std::array<std::string, 2>, 6> lfarbe_schwellen;
    std::array<std::array<int16_t, 3>, 6> lfarbe_farbe{};
    // The track colour mode (the list index of Lfarbe_sel): 0 per track, 1 speed, 2 altitude,
    // 3 vertical speed, 4 slope, 5 pulse.
    int16_t lfarbe_modus = 0;
    std::array<int16_t, 22> font_size{};
    int16_t proj_wahl = 0;         // 0 conic, 1 Mercator, 2 equirectangular
    std::string druck_kopf;

    int16_t zeich_status = 0;      // the drawing window exists when not 0
    int16_t cal_modus = 0;         // above 0 while a map is calibrated (2: three points)
    bool track_edit_aktiv = false; // the track edit mode is on
    bool trim_aktiv = false;       // a trim of the track runs (its panel is open, in the edit mode)
    bool akt_pos_aktiv = false;    // the live position runs
    int16_t play_aktiv = 0;        // 1 while the track playback runs; 0 stops it
    // Not 0 while the evaluation sets the panel's controls: their handlers then do nothing.
    int16_t auswert_aktiv = 0;
    ZeichStControls zeich_st;
    ZeichControls zeich;

    // The drawing window's mouse state: the last press (maus_x -1: no press to act on), the
    // waypoint and track point it hit (-1 none, -2 a selection frame, -3 the diagram band),
    // the drag of the right or middle button (0 none, 1 zoom frame, 2 pan) and the Timer()
    // of the last double click.
    float maus_x = -1;
    float maus_y = 0;
    int32_t treffer_wp = -1;
    int32_t treffer_tp = -1;
    int16_t zieh_modus = 0;
    double dblklick_zeit = -1e9;
    bool zeich_geladen = false;    // the drawing window was loaded in this run
};

// The name of a web map mode (1 or 2) as status texts and the map menu show it.
inline constexpr int txt_web_karte_2 = 9720;
std::string web_name_von(int16_t modus);

// Reads the drawing settings of the active profile into the variables and controls.
// A run-time error ends it with a critical message naming flags_zeich_read.
void flags_zeich_read();
// The drawing window shows what flags_zeich_read set in its controls (installed by the
// window when it loads; none before).
void set_zeich_controls_anwenden(void (*anwenden)());
// The drawing control panel shows what flags_zeich_read chose in its lists, at once, and
// withdraws printing until the settings are drawn (installed by the panel while it exists;
// none before).
void set_zeich_st_anwenden(void (*anwenden)());
// Writes the drawing settings of the active profile from the variables and controls.
// Errors go to the caller.
void flags_zeich_write();

// Captions the panel's box of several best maps at once with their number (text 5926).
void best4_caption_setzen(int anzahl);
// The caption of the panel's web map button: the web map's name and text 6546.
std::string web_knopf_caption();
// Writes the captions above anew in the current language, where they were set.
void zeich_st_captions_neu();

// Takes the track colour mode from the panel's list Lfarbe_sel (a list without a choice or
// an index beyond the modes gives 0) and paints the three legend boxes Lfarbe_f in the
// mode's class colours.
void farbmodus_setzen();

} // namespace app
