#pragma once
// The options of the calibration panel: the map's projection, the scan resolution, the
// mirrors of the display options and the automatic preview.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// The lists of the panel as the calibration command fills them from the map just read: the
// sliders from the calibration (or, for a map without one, from the profile key Scan, which
// also gives the scan resolution), the scan resolution list and the projection list, whose
// starting text is remembered whole for the folder question of OK.
struct CalListen {
    std::vector<std::string> scanres;
    int16_t scanres_index = 0;
    std::string scanres_text;
    std::vector<std::string> proj;
};
CalListen cal_listen_fuellen(bool kalibriert, const std::string& scan_key);

} // namespace draw
