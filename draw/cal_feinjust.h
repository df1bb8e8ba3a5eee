#pragma once
// The fine adjustment of a two-point calibration on the panel: the stretch and shear
// sliders with their value labels and reset buttons, and the coupling of reference point 2
// to point 1. The slider values themselves are kalibrierung().panel.dehn_w / Scher_w.
#include <cstdint>
#include <functional>
#include <string>

namespace draw {

struct Feinjust {
    // The value labels (empty: the label keeps its design caption), their yellow warning
    // background and the visibility of the two "0" buttons.
    std::string dehn_t, Scher_t;
    bool dehn_t_gelb = false, Scher_t_gelb = false;
    bool dehn_0_sichtbar = false, scher_0_sichtbar = false;
    // The coupling box and the offset noted when it was switched on: distance (distance
    // units) and bearing (degrees), or easting and northing differences (km) for grids.
    bool fest = false;
    bool fest_gitter = false;
    float fest_versatz[2] = {0, 0};
    // Repaints the panel before a pause (installed by the panel).
    std::function<void()> neu_malen;
    // Waits until the clock passes the given seconds since midnight; the default spins on
    // the clock without running events.
    std::function<void(double)> warten_bis;
};

Feinjust& feinjust();
void reset_feinjust();

// The label text of a slider value: text 5640 (stretch) or 5641 (shear) with "+" for a
// positive value and the value in percent or degrees, or text 5630 for 0.
std::string regler_text(int16_t v, bool scherung);
// The same with the value also for 0 ("0.0%"), as the three-point calibration shows it.
std::string regler_wert(int16_t v, bool scherung);

// The sliders' ranges.
inline constexpr int16_t dehn_w_min = -700, dehn_w_max = 1500;
inline constexpr int16_t scher_w_min = -200, scher_w_max = 200;

// The sliders' change handlers (the new value is set first) and the reset buttons.
void dehn_w_change(int16_t v);
void scher_w_change(int16_t v);
void dehn_0_click();
void scher_0_click();

// The coupling box was switched on or off; on notes the offset of point 2 from point 1 as
// the panel's position texts give them. An error is shown and leaves the offset.
void fest_click(bool an);

} // namespace draw
