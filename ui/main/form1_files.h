#pragma once
// The main window's file, receiver and job commands: opening waypoint files (one, several,
// a "*" pattern, a file handed over from outside), saving, the new list, the batch
// conversion of a folder to GPX, the receiver commands, printing, filling a row of
// waypoints, and the starters of the routes window, the drawing and the search dialog.
//
// The commands work on the shared state (app::state(), model::state()) and start their jobs
// through the operations window (app/jobs.h). The main window's menu items call them. The
// windows they open that belong to other parts of the program are reached through
// form1_nachbarn(); a neighbour that is not installed shows text 2354 (the command is not
// available yet) instead.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/wayp_mittel.h"

namespace ui {

// The choice of the transfer selection window selwp as it closed.
struct SelwpWahl {
    bool ausw_w = false;          // waypoints
    bool ausw_wm = false;         // only the marked waypoints
    bool ausw_r = false;          // routes
    bool ausw_rm = false;         // only the routes selected in routen_m
    std::vector<bool> routen_m;   // one entry per route: selected
    int16_t gar_v = 1;            // receiver number of the first route sent
    bool r_k = false;             // the route printout lists coordinates (else descriptions)
};

// The windows and services the commands start, installed by their owners.
struct Form1Nachbarn {
    // Shows the drawing control panel without waiting; it opens the pending track file
    // (app::state().track_datei_offen) when it activates.
    std::function<void()> zeich_st_zeigen;
    // The panel's place as the exit stores it ("left top" in twips), empty before it loaded.
    std::function<std::string()> zeich_st_position;
    // The waypoint editor: index 1 a new waypoint, 0 the current one (wayp_akt).
    std::function<void(int16_t index)> edit_w;
    // The waypoint editor for a new waypoint at the mean of the marked ones.
    std::function<void(const model::Mittelwert& mittel)> neu_mitt;
    // Shows the routes window without waiting.
    std::function<void()> routen_zeigen;
    // Writes the routes window's place (pos_rou) and column widths (col_rou) at program end.
    std::function<void()> routen_layout_schreiben;
    // Writes the drawing window's place (pos_map) at program end when it was loaded.
    std::function<void()> zeich_layout_schreiben;
    // Ends the drawing's running loops (live position, track playback) at program end: they
    // wait in loops of their own that would otherwise keep the program running.
    std::function<void()> laeufe_beenden;
    // Shows the search and replace dialog modally.
    std::function<void()> such_zeigen;
    // Shows the selection dialog modally with the caption; false when it was cancelled.
    std::function<bool(const std::string& caption, SelwpWahl& wahl)> selwp_zeigen;
    // Shows the receiver properties window modally.
    std::function<void()> garmin_prop_zeigen;
    // Sends one packet to a Garmin receiver (id, data; reply: the packet id awaited, -2 none)
    // and gives back the frame that answered, "" when none did.
    std::function<std::string(int16_t id, const std::string& data, int16_t reply)> garmin_comm;
    // Takes the characters the serial control received.
    std::function<void(const std::string& received)> garmin_on_comm;
    // Gives the list back the marks saved before a command ("restore marking").
    std::function<void()> markierung_wiederherstellen;
    // Opens the help page of a topic.
    std::function<void(int topic)> hilfe;
    // Unloads the main window (its close handler ends the program).
    std::function<void()> form1_entladen;
    // The folder chooser: extension, start folder -> chosen folder ("" cancelled) and
    // whether all subfolders are meant. Empty: the program's folder chooser selfold.
    std::function<std::string(const std::string& ext, const std::string& start, bool* mit_uo)>
        ordner_waehlen;
};

Form1Nachbarn& form1_nachbarn();

// What the commands keep between calls.
struct Form1Befehle {
    bool lesen_laeuft = false;    // Wayp_Datei_lesen_Click is running
    std::string row_abstand;      // the last spacing and number of points of row_Click
    std::string row_anzahl;
    SelwpWahl selwp;              // the last choice of the selection dialog
};

Form1Befehle& form1_befehle();
// Fresh command state and no neighbours installed (tests).
void reset_form1_befehle();

// Shows that the function of a window or service that is not built yet is not available.
void nicht_verfuegbar();

// --- The file menu ---
void wayp_neu_Click();
void Wayp_Datei_lesen_Click();
void Wayp_Datei_Speich_Click(int16_t index);
// index 0: every ".wp" file of a folder, 1: every ".t" file, each saved as GPX beside it.
void batch_Click(int16_t index);
void druck_Click();

// --- The receiver menu ---
void Wayp_Garmin_lesen_Click();
void R_Garmin_Lesen_Click();
void T_Garmin_Lesen_Click();
void Wayp_Garmin_Speichern_Click();
void gar_off_Click();
void gar_ident_Click();
// The serial control's event: code 2 means characters were received.
void garmin_OnComm(int comm_event, const std::string& input);

// --- Further commands ---
void suchen_Click();
void row_Click();
void routen_akt_Click();
void zeich_akt_Click();

// The names in a folder that match a pattern with "*" and "?" (letter case ignored), in
// the order of the folder listing; hidden entries only when the pattern starts with ".".
std::vector<std::string> muster_dateien(const std::string& folder, const std::string& pattern);

} // namespace ui
