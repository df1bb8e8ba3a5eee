#pragma once
// Three-point calibration: stretch and shear searched so that the position under a click
// is drawn on a third point marked on the map picture, with the two reference points kept.
#include <cstdint>
#include <functional>
#include <string>

namespace draw {

struct Calp3 {
    // The third point in picture pixels (y from the lower edge), kept until the next mark.
    float cal_punkt3[2] = {0, 0};
    // Installed by the drawing window: shows the fine-adjustment dialog with its text near
    // the click (window pixels) and returns its answer (10 OK, 11 direction, 12 cancel,
    // 13 reset); the pointer (0 cross, 1 four-way move); the hint label at the mouse.
    std::function<int16_t(const std::string& res, float x, float y)> frage;
    std::function<void(int)> zeiger;
    std::function<void(const std::string&)> hinweis;
};

Calp3& calp3_state();
void reset_calp3();

// modus 0: marks the third point at picture position x, y; modus 1: searches for the click
// at window pixel x, y and asks; other values do nothing.
void calp3(int16_t& modus, float x, float y);

} // namespace draw
