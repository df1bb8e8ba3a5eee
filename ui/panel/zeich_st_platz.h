#pragma once
// Where the drawing control panel opens: the place stored at the last exit ("left top ..." in
// twips), kept on the screen; without one, at the screen's right edge.
#include <string>

namespace ui {

struct ZeichStPlatz {
    double left = 0;
    double top = 0;
};

// All sizes in twips: the screen, the window's outer size and its place now.
ZeichStPlatz zeich_st_platz(const std::string& pos_mapc, double screen_w, double screen_h, double w,
                            double h, double left_jetzt, double top_jetzt);

} // namespace ui
