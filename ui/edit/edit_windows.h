#pragma once
// The editing windows (waypoint editor, routes window, selection dialogs) announce
// themselves to the main window through its neighbour hooks; the program calls this once
// at start, tests call it to reach the windows from the main window's commands.
namespace ui {

void install_edit_windows();

} // namespace ui
