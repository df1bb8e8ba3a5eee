#pragma once
// Calibrating a scanned map on the drawing window: the reference point and border commands
// of the calibration popup, the calibration pans (centre popup, F11, F12) and the window's
// one blink timer, which shows the reference points and border lines as overlay items, blinks
// the current-point marker and the map objects and runs the automatic preview.
#include <cstdint>

namespace ui {

class zeich;

// What the blink timer and the pans keep between calls.
struct BlinkZustand {
    int16_t blink_pause = 0;    // ticks still skipped after an error
    int32_t cal_pan_punkt = 0;  // the reference point the last point pan went to
};
BlinkZustand& blink_zustand();

// One tick of the blink timer.
void blink_Timer();
// The calibration popup's point items (0 point 1, 1 point 2, 2 the three-point start).
void calp_Click(int16_t index);
// The calibration popup's border items 0 .. 12.
void bord_Click(int16_t index);
// The calibration pans: -1 the other reference point, 0 and 1 a point, 2 and -2 the next map
// corner clockwise or counter-clockwise.
void cal_pan_Click(int16_t index);

// Starts the window's blink timer (1000 ms) and connects the popup commands.
void zeich_cal_installieren(zeich& z);

} // namespace ui
