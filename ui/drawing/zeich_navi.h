#pragma once
// What the drawing window's navigation commands change on the drawing control panel: the
// scale mode (the option array Massstab_akt: 0 overview, 1 fixed scale, 2 zoom and pan with
// the mouse) and the paper orientation (quer). Choosing either from code has the effect of
// the user's choice: the panel's handler runs.
#include <cstdint>
#include <functional>

namespace ui {

struct ZeichNaviNachbarn {
    // The panel's handlers of the scale options and of quer; empty: the panel only marks the
    // print as stale until the next drawing.
    std::function<void(int16_t index)> Massstab_akt_Click;
    std::function<void()> quer_Click;
};
ZeichNaviNachbarn& zeich_navi_nachbarn();

// Selects option i (0 .. 2) of Massstab_akt; the handler runs only when the choice changes.
void massstab_waehlen(int16_t i);
// The selected option (0 .. 2); -1 when none is.
int16_t massstab_gewaehlt();
// Sets quer to v (0, 1 or 2); the handler runs only when the value changes.
void quer_setzen(int16_t v);

// The display values as the window reads them: a pos_anzeige outside 0 .. 2 reads as 0 and
// a zeich_bedien outside 0 .. 3 as 3 (their defaults); the window's check marks follow.
void anzeige_werte_pruefen();

} // namespace ui
