#pragma once
// Pixel checks of the drawing tests on a window picture of 4 pixels per millimetre.
#include <QColor>
#include <QImage>

#include <cmath>
#include <cstdint>

#include "platform/flaeche.h"

namespace enginetest {

// The colour at a place of the sheet (mm).
inline uint32_t px(const QImage& b, float x_mm, float y_mm) {
    return platform::farbe_bgr(QColor(b.pixel(static_cast<int>(x_mm * 4), static_cast<int>(y_mm * 4))));
}

// The colour occurs within a pixel of the place (a sloping line or a circle's outline).
inline bool nahe(const QImage& b, float x_mm, float y_mm, uint32_t farbe) {
    const int x = static_cast<int>(std::lround(x_mm * 4)), y = static_cast<int>(std::lround(y_mm * 4));
    for (int j = y - 1; j <= y + 1; ++j)
        for (int i = x - 1; i <= x + 1; ++i)
            if (platform::farbe_bgr(QColor(b.pixel(i, j))) == farbe) return true;
    return false;
}

} // namespace enginetest
