#pragma once
// The drawing control panel's track file and receiver commands, and the first time stamp of
// an own track file for the date stamping of a folder.
#include <cstdint>
#include <string>

namespace ui {

// The panel's track open command: the save question for a changed track, the file dialog in
// mode T_O (a handed-over track file is taken without asking), the question whether to
// append to the loaded tracks, then job T_O for each chosen file, the status and the order
// of the tracks. Returns the number of files processed.
int Track_datei_lesen_Click();
// The panel's save commands: 0 saves under the current name, 1 always asks for one.
void Track_Datei_speich_Click(int16_t index);
// Reads the receiver's track log (job T_L), appended to the loaded tracks or in their place.
void Track_Garmin_lesen_Click();
// Sends the loaded tracks to the receiver (job T_S).
void Track_Garmin_Speichern_Click();
// Switches the receiver off: the command goes out without waiting for an answer.
void zeich_st_gar_off_Click();

// The time of the first point with a time above 0 in an own binary track file; 0 for a
// missing, foreign or newer file and for one without such a point.
int32_t track_datei_datum(const std::string& pfad);

// True for an existing local regular file whose extension is one of the track file types
// of the file dialog.
bool ist_track_datei(const std::string& pfad);

// The save question for changed tracks before they are replaced (text 1060; a failed save
// shows text 1070): true when they may go, false to keep them.
bool track_aenderung_frei();
// The question whether the track of the receiver (read, or recorded by the live position)
// joins the loaded tracks: "Append the track of GPS to the list? (No: ...)".
std::string gps_track_frage();
// A running live position loop ends at its next check. Before a receiver job the NMEA mode
// of the live position is left at once, so that the job finds the link in Garmin framing.
void pos_stop_setzen(bool empfaenger_job = false);
// Makes pos_stop_setzen(true) what every receiver command runs before it takes the port
// (app::port_freigeben): the receiver jobs of the main window too, the receiver properties'
// identification and the power-off commands.
void port_freigabe_installieren();

// Texts of our own.
inline constexpr int txt_stop = 9641;                // "Stop"
inline constexpr int txt_als_track = 9642;           // "record as track:"
inline constexpr int txt_track_von = 9291;           // "the track of #"

} // namespace ui
