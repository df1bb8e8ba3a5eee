#pragma once
// Choosing another profile from the main window's profile menu: the settings of the profile
// and its column widths, carried between the main list and the profile's key.
namespace ui {

class Waypl2View;

// Makes profile entry i the active profile: the old profile keeps the main list's column
// widths as the list shows them, the new profile's widths are applied to the list (and to
// view, when given), and the waypoint names are brought to the new profile's receiver name
// length when it differs.
void profil_umschalten(int i, Waypl2View* view);

} // namespace ui
