#pragma once
// Track points on the drawing window in the track edit mode: the release branches that make
// a point current, mark a range between two points, by a frame or along the profile
// diagram, and, with hand drawing on, move a grabbed point (or the marked range) and insert
// a point at a click; and the popup's cursor commands (a new waypoint at the cursor, its
// coordinates to the clipboard, the track edit mode on and off).
//
// Mouse positions are window pixels; track point screen positions (trackp_xy), the drawing
// area and the diagram positions are sheet units, into which the window factors carry them.
#include <cstdint>

namespace ui {

struct MausArgs;

// The hand-drawing branch: true when the dispatch goes on with the next tests (a move,
// whatever its answer, and a drag that grabbed no point); false after an insertion.
bool handz_zweig(MausArgs& a);
// The release of a pressed track point, of a frame over the track, of a drag in the
// diagram band.
void tp_zweig(MausArgs& a);
void tp_rahmen_zweig(MausArgs& a);
void tp_diag_zweig(MausArgs& a);

// Whether the window pixel (x, y) lies in the band of the profile diagram; oben gets the
// band's top edge in window pixels.
bool im_diag_band(float x, float y, float& oben);

// The cursor commands of the popup mm_wayp (the cursor is the last press; the new waypoint
// at the cursor, m_nwp_Click, is declared with the waypoint commands).
void m_coord_copy_Click();
// 0 switches the track edit mode on, any other index off.
void m_edit_Click(int16_t index);

// Installs the branches in the drawing window's neighbours.
void zeich_tp_installieren();

} // namespace ui
