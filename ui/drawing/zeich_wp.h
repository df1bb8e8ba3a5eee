#pragma once
// Waypoints on the drawing window: marking and unmarking them with modifier clicks and
// selection frames, dragging them (with the other marked ones) to a new place, the waypoint
// popup mm_wayp in its four forms and its commands, the double click and the files dropped
// on the drawing. A mark is the selected row of the main window's list Waypl2; the drawing
// shows it at once by a circle painted straight onto the window's picture.
//
// Mouse positions are window pixels; waypoint screen positions (wp_xy), the drawing area
// and the hit map are sheet units, into which the window factors carry the pixels.
#include <QUrl>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/base/drop_dateien.h"

namespace ui {

class zeich;
struct MausArgs;

// What the waypoint commands reach outside the drawing window.
struct ZeichWpNachbarn {
    // Hands a checked link to the desktop (QDesktopServices when not set).
    std::function<bool(const QUrl&)> link_oeffnen;
    // The popup's cursor commands that come with track editing: copying the cursor's
    // coordinates and switching track editing on (0) or off (1); not installed, the drawing
    // window's own (ui/drawing/zeich_tp.h) run.
    std::function<void()> m_coord_copy_Click;
    std::function<void(int16_t index)> m_edit_Click;
};
ZeichWpNachbarn& zeich_wp_nachbarn();

// Builds the popup mm_wayp of the drawing window (its constructor calls it).
void mm_wayp_anlegen(zeich& z);
// Prepares mm_wayp in one of its forms and shows it at the cursor; the chosen entry's
// command has run when it returns. 'A' track editing on empty ground, 'B' a waypoint
// clicked (treffer_wp and wayp_akt hold it), 'C' empty ground with waypoints shown, 'D' any
// other click.
void mm_wayp_zeigen(zeich& z, char variante);

// The waypoint branches of the left-button release: a press on a waypoint (a click marks,
// unmarks or opens the popup; a drag moves it) and a selection frame.
void wp_klick_zweig(MausArgs& a);
void wp_rahmen_zweig(MausArgs& a);

// The popup's commands: m_wayp entries 0 to 11 and the new waypoint at the cursor.
void m_wayp_Click(int16_t index);
void m_nwp_Click();

// The double click on the drawing.
void wp_Form_DblClick();

// Files dragged over and dropped on the drawing (local paths, in their order): the drop
// effect (0 none, 1 copy) and the drop, which hands a track or photos to the panel.
int wp_Form_OLEDragOver(const std::vector<std::string>& dateien);
void wp_Form_OLEDragDrop(const std::vector<std::string>& dateien);

// Installs the branches and the double click in the drawing window's neighbours.
void zeich_wp_installieren();

} // namespace ui
