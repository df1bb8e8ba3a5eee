#pragma once
// The drawing control panel's neighbour hooks. The drawing window calls the range, delete
// and help entries too, so they are declared with the window, below the panel.
#include <cstdint>
#include <functional>

class QUrl;

namespace ui {

// What the panel asks of windows and commands that live elsewhere. Each may be left empty:
// the panel then skips the step.
struct ZeichStNachbarn {
    // Deletes the marked range or the current point (-1).
    std::function<void(int16_t)> track_loeschen;
    // The range command (-1 normalises and redraws the marked range).
    std::function<void(int16_t)> mark_Click;
    // The photo commands (2 places the pending photos).
    std::function<void(int16_t)> foto_Click;
    // The photo menu opens.
    std::function<void()> foto_m_Click;
    // The new-waypoint menu: 0 a waypoint at the current point, 1 at the mean of the marked
    // range, 2 a route from the marked range.
    std::function<void(int16_t)> neu_WP_Click;
    // The Edit Track panel's close button.
    std::function<void()> schliess_pu_Click;
    // The delete menu of the Edit Track panel (100 opens the trim mode).
    std::function<void(int16_t)> loesch_Click;
    // The Trim panel: its buttons (0 starts the trim from trim_von, 3 ends it), whether the
    // trim mode is on, and its controls for a trim that runs by itself (true: "by hand"
    // unticked and the cancel button hidden; false: the cancel button shown again).
    std::function<void(int16_t)> Trim_ok_Click;
    std::function<bool()> trim_aktiv;
    std::function<void(bool)> trim_knoepfe;
    // Opens the Trim panel after the delete menu's Trim entry took the undo copy and showed
    // its frame with the trim mode on: its search state reset, its Trim button the default with the focus, and its
    // category boxes from the profile key "Trim".
    std::function<void()> trim_oeffnen;
    // Clears the statistics picture box Ausw.
    std::function<void()> ausw_cls;
    // Opens a help page; by default the user's browser.
    std::function<bool(const QUrl&)> hilfe_oeffnen;
};
ZeichStNachbarn& zeich_st_nachbarn();

} // namespace ui
