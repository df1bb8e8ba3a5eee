#pragma once
// Window and control sizes are kept in twips (1/1440 inch) as the layouts are designed;
// these convert them to and from the pixels of a widget's screen.
#include <QWidget>

#include <cmath>
#include <string>

#include "platform/number.h"

namespace ui {

inline int px_from_twips(const QWidget* w, double twips) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

inline double twips_from_px(const QWidget* w, int px) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return px * 1440.0 / dpi;
}

// A place or size in twips as the settings file keeps it: one decimal, a point whatever the
// locale.
inline std::string twips_text(double twips) { return platform::Format(twips, "0.0", '.'); }

} // namespace ui
