#pragma once
// The three buttons of the calibration panel: OK (check, compute, write the calibration
// file, close), preview (check, compute and draw) and cancel (drop the changes, close).
#include <cstdint>
#include <functional>
#include <string>

namespace draw {

struct CalOk {
    // The projection list: its text and selected index (0: no projection; -1 a typed text).
    std::string proj_text;
    int16_t proj_index = 0;
    // The map's projection text when the calibration started.
    std::string proj_vorher;
    // The band letter chosen once for UTM zones typed without one, and whether the
    // hemisphere warning was confirmed; both kept while the panel is loaded.
    std::string zonen_band;
    bool ns_hinweis_bestaetigt = false;
    // Installed by the drawing side: a drawing pass runs; the pointer becomes the cross;
    // the panel is closed (frame, current-point marker and border lines hidden).
    std::function<bool()> zeichnen_laeuft;
    std::function<void()> maus_kreuz;
    std::function<void()> panel_schliessen;
};

CalOk& cal_ok_state();
void reset_cal_ok();

// index 0 OK, 1 preview, 2 cancel.
void cal_ok_click(int16_t index);

} // namespace draw
