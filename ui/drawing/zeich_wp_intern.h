#pragma once
// Small helpers the waypoint commands of the drawing window share.
#include <cstdint>
#include <string>

#include "model/waypoints.h"
#include "ui/drawing/zeich_masse.h"

namespace ui::wp_intern {

using zeich_masse::mm_x;
using zeich_masse::mm_y;
using zeich_masse::px_x;
using zeich_masse::px_y;

// The radius of a waypoint's circle (sheet units).
float kreis_radius();
// Whether (x, y), sheet units, lies in the drawing area.
bool im_feld(float x, float y);
// Paints the waypoint's circle filled red (marked) or in its comment's colour, when it lies
// in the drawing area.
void kreis_malen(bool markiert, float sx, float sy, const std::string& kommentar);
// The move line from (sx, sy) and the circle at the new place (x, y), in the window's
// current colours.
void zug_malen(float sx, float sy, float x, float y);
// The window shows its picture anew.
void bild_zeigen();
// Erases the rubber-band line.
void line_loeschen();
// A distance and a bearing as the move questions show them: three decimals at most, the
// unit, three blanks and the bearing.
std::string dist_text(float d, int16_t b);
// Opens waypoint i in the editor, filled as for editing, modally.
void editor_oeffnen(int32_t i);
// Opens the link of a comment that begins with ">" when it passes the link rule (with
// nur_foto only an existing JPEG file); otherwise a message.
bool link_oeffnen(const std::string& kommentar, bool nur_foto);
// The waypoint's time becomes now.
void wp_zeit_jetzt(model::wayp_rec& w);

} // namespace ui::wp_intern
