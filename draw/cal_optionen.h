#pragma once
// The options of the calibration panel: the map's projection, the scan resolution, the
// mirrors of the display options and the automatic preview.
#include <cstdint>
#include <functional>
#include <string>

namespace draw {

// The projection list's text changed (typed) or an entry was chosen; both act only while a
// calibration runs. The list's state is cal_ok_state().proj_text / proj_index.
void proj_change();
void proj_click();
// The scan resolution list's text (typed or chosen).
void scanres_change(const std::string& text);

// The mirrors: 0 waypoints, 1 tracks, 2 grid, 3 blinking objects. The option the mirror
// stands for takes its value; its own handler (installed by the panel) runs when it changes.
void zeigen_cal_click(int welcher, int16_t wert);
inline std::function<void(int welcher)> zeigen_option_geaendert;

// The automatic preview switched: on with a pending change shows the preview at once.
void zeigen_pend_click(bool an);

} // namespace draw
