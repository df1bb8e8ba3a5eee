#pragma once
// What the current track point and the track file jobs need of parts of the program that are
// built elsewhere: the track editing end, the evaluation, and the marks drawn onto the
// drawing window. Each is a procedure that its owner installs; until then the call does
// nothing, as there is no drawing, no editing mode and no evaluation box to act on.
//
// The controls of the drawing control panel and of the drawing window that these services
// set (title box, "Tracks", the point scroll bar, the blink rhythm ...) are kept with the
// other controls of those windows in app::state().zeich_einst.
#include <cstdint>
#include <functional>
#include <string>

namespace draw {

struct TrackNachbarn {
    // Ends the track editing mode (applies pending deletions, collapses the marked range).
    std::function<void()> trim_beenden;
    // Refreshes the evaluation of the current point or the marked range in the panel.
    std::function<void()> auswert;
    // Places the drawing window's current-point marker at screen x; below 0 hides it.
    std::function<void(float x)> mark_zeigen;
    // Draws the marked range on the drawing window; art 0 forgets the range drawn before.
    std::function<void(int16_t art, int32_t von, int32_t bis)> mark_bereich;
    // Places the profile diagram's marker line at diagram x in the colour; below 0 or with
    // verbergen set it hides it.
    std::function<void(float x, int32_t farbe, int16_t verbergen)> mark_d_zeigen;
};

TrackNachbarn& track_nachbarn();

void trim_beenden();
void auswert();
void mark_zeigen(float x);
void mark_bereich(int16_t art, int32_t von, int32_t bis);
// The ground speed (or pace) at point i over its averaging window into v; false when the
// point has none (see trackp_wert in draw/point_values.h).
bool trackp_wert(int32_t i, float& v);

// The change handler of the panel's point scroll bar zeich_st.punkt_index: a jump of more
// than one position makes point punkt_index_teiler x position current, a step of -1, 0 or
// +1 moves the current point by that many points; while the divisor is 0 (the bar is moved
// by trackp_akt_setzen) it only notes the position.
void punkt_index_Change();
// Sets the scroll bar's position as the user's move does, running its change handler.
void punkt_index_setzen(int16_t wert);

} // namespace draw
