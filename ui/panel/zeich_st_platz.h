#pragma once
// Where the drawing control panel opens: the place stored at the last exit ("left top ..." in
// twips), its frame kept wholly inside the available area of the screen; without one, at the
// area's right edge.
#include <QPointF>
#include <QRectF>

#include <optional>
#include <string>

namespace ui {

struct ZeichStPlatz {
    double left = 0;
    double top = 0;
};

// The stored top left (twips), when the key holds one whose left and top are numbers.
std::optional<QPointF> zeich_st_ecke(const std::string& pos_mapc);

// All sizes in twips: the available area of the screen that holds the stored place (else of
// the primary screen), the window's outer size and its top now (kept without a stored place).
ZeichStPlatz zeich_st_platz(const std::string& pos_mapc, const QRectF& flaeche, double w, double h,
                            double top_jetzt);

} // namespace ui
