#pragma once
// Speed, vertical speed, slope and course of a track at one point, taken over the averaging
// window that ends there (a time window for the speeds, a distance window for slope and
// course, both from the averaging setting app::state().speed_mittel).
#include <cstdint>
#include <string>

namespace draw {

// The value of kind art at point i: "" or "G" ground speed in the speed unit (with a pace
// unit the pace in minutes per distance unit, 60 for 1 or less), "V" vertical speed in
// altitude units per minute, "S" slope in percent, "K" course in whole degrees 0 .. 360.
// On return art holds a blank and text 4770 describing the window when a value was formed;
// text 4775 when the window reaches back to the start of the track or of the array; an
// empty text when there is no usable window or an altitude is missing; the letter unchanged
// when a point of the window carries a later time than point i. Without a value the result
// is 0. i must lie inside the track.
float trackp_wert(int32_t i, std::string& art);

// trackp_wert without the window's text, for callers that take the bare value point by
// point: ohne_wert is set where trackp_wert would leave an empty kind text.
float trackp_wert_zahl(int32_t i, const std::string& art, bool& ohne_wert);

// trackp_wert of point i as the evaluation box shows it: the value with its unit and the
// window ("V" without the window), or text 4775 alone.
std::string wert_text(int32_t i, const std::string& art);

} // namespace draw
