#pragma once
// The drawing control panel's track file and receiver commands.
#include <cstdint>

namespace ui {

// The panel's track open command: the file dialog in mode T_O (a handed-over file is taken
// without asking), the question whether to append to the loaded tracks, then job T_O for
// each chosen file. Returns the number of files read.
int Track_datei_lesen_Click();
// The panel's save commands: 0 saves under the current name, 1 always asks for one.
void Track_Datei_speich_Click(int16_t index);
// The panel's receiver commands: reading replaces the loaded tracks with the receiver's
// (job T_L), sending runs job T_S.
void Track_Garmin_lesen_Click();
void Track_Garmin_Speichern_Click();

} // namespace ui
