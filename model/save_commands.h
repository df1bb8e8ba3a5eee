#pragma once
// The save commands of the waypoint list and of the current track: the file choice through
// the program's file dialog (app/file_dialog.h), the backup of a file that will be replaced,
// the export jobs W_C and T_C of the operations window (app/jobs.h) and their result.
//
// The path of the running file job and the current track file are app::state().job_datei,
// track_datei and track_format; the list's file and format are model::state().wayp_datei and
// wayp_format.
#include <cstdint>
#include <string>

namespace model {

// What the save commands change besides the shared variables: the change flag of the tracks
// and the labels and buttons of windows that show the current files (the main window's
// file-name label, title box and list time-zone menu entry, the drawing control panel's file label and its button
// OK(1)). Plain state that those windows show when they are built.
struct SaveState {
    bool track_geaendert = false;
    std::string form1_filnam;
    std::string form1_wayp_titel;
    std::string form1_Zeit_LS;
    // What the drawing control panel's file label says, so that a change of language writes
    // it anew: its text number with the name for its placeholder (0: the name is the whole
    // label).
    int zeich_st_filnam_nr = 0;
    std::string zeich_st_filnam_name;
    bool zeich_st_OK1_enabled = true;
};

SaveState& save_state();
void reset_save_state();

// Sets the drawing control panel's file label: text nr with the name for its placeholder, or
// the name alone (nr 0).
void zeich_st_filnam_setzen(int nr, const std::string& name = std::string());
// The file label in the current language.
std::string zeich_st_filnam();

// Format keys that the save commands test.
inline constexpr const char* format_own_waypoints = "Waypoints";
inline constexpr const char* format_kml = "Google";

// Saves the waypoint list; modus 1 always asks for the file (save as), any other value asks
// only when the list has no file yet. True when the writer reported "OK" for a single file.
// A job that did not report "OK" leaves the change flag as it was and the old file in place.
bool Wayp_Datei_Speichern(int16_t modus);
// Saves the current track the same way; true when the writer reported "OK".
bool track_datei_speichern(int16_t modus);

} // namespace model
