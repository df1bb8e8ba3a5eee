#pragma once
// The end of the track editing mode, and what it needs of the control panel: hiding its
// trim frame and its Edit Track panel and clearing its hand-drawing and follow boxes. (The
// evaluation is draw/auswert.h, the marks on the drawing window draw/track_marken.h and
// draw/mark_bereich.h.)
//
// The controls of the drawing control panel and of the drawing window that these services
// set (title box, "Tracks", the point scroll bar, the blink rhythm ...) are kept with the
// other controls of those windows in app::state().zeich_einst.
#include <cstdint>
#include <functional>
#include <string>

namespace draw {

struct TrackNachbarn {
    // The panel hides its trim frame TrimT.
    std::function<void()> trim_rahmen_verbergen;
    // The panel hides its Edit Track panel and clears its check boxes handz and auto_pan.
    std::function<void()> edit_panel_verbergen;
    // The panel shows its title box and file label as app::state().zeich_einst and
    // model::save_state() hold them.
    std::function<void()> titel_zeigen;
};

TrackNachbarn& track_nachbarn();

// Leaves the track edit mode: a running trim ends by the undo of the edit command (its
// points come back) and its frame hides, the Edit Track panel hides, a usable marked range
// is parked (both ends negated), and the hand-drawing and follow options go off.
void trim_beenden();
// Drops the track list that something new replaces: the points, the track names, the undo
// copy and the changed mark go, the current point becomes 0, and the list no longer belongs to
// a file: track_datei is emptied, the title box too (and shown), the file label says text 3730,
// so that a later save asks for a name. Changed tracks must have been offered for saving first.
void tracks_verwerfen();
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
