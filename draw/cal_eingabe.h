#pragma once
// Typing the reference points' positions on the calibration panel: the key filters of the
// position boxes, and the change of a point's boxes (parsed into its position, point 2
// following point 1 when coupled).
#include <cstdint>
#include <string>
#include <vector>

#include "geo/state.h"

namespace draw {

// The texts of position p as the point boxes show them; the formats below 8 give it in the
// zone of the view's centre.
void cal_pos_text(const geo::pos_rec& p, std::string& zone, std::string& x, std::string& y);

// The key typed into a latitude (lat) or longitude box holding text with the caret at
// caret: a blank after a digit and "." or "," become the separator the position format
// expects next, hemisphere letters are normalised, the other hemisphere's letters are
// refused (0, with beep set), everything is turned into upper case.
char cal_taste(const std::string& text, int caret, char key, bool lat, bool& beep);
// The key filter of the zone boxes: blanks refused (0), everything else in upper case.
char cal_zone_taste(char key);

// A box of point i changed: with the coupling on and i = 0, point 2 is moved along by the
// noted offset; a typed change (not a waypoint's copy) parses the point, marks the
// waypoint box as typed by hand (text 6370), checks the calibration and marks it changed.
void cal_punkt_change(int i, bool kopie = false);

// The waypoint boxes of the two points: their entries (the names and, as item data, the
// waypoints' indexes), the chosen entry and the tooltip. sperre: the calibration command is
// selecting an entry, the point's boxes stay as they are.
struct CalWaypBox {
    std::vector<std::string> namen;
    std::vector<int32_t> daten;
    int32_t gewaehlt = -1;
    std::string tooltip;
};
CalWaypBox& cal_wayp_box(int i);
inline bool cal_wayp_sperre = false;

// A waypoint was chosen for point i: its position goes into the point's boxes (and along to
// point 2 when coupled), its comment into the tooltip; a stale entry empties the box. The
// automatic preview is switched off, the calibration checked and marked changed.
void cal_wayp_click(int i);

} // namespace draw
