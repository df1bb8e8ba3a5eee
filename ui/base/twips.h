#pragma once
// Window and control sizes are kept in twips (1/1440 inch) as the layouts are designed;
// these convert them to and from the pixels of a widget's screen.
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ini.h"
#include "platform/number.h"

namespace ui {

// Cut to the largest size of a window, so that a place or size from a damaged settings file
// (and the widths of a list's columns added up) stays within the window system's coordinates.
inline int px_from_twips(const QWidget* w, double twips) {
    const int dpi = w ? w->logicalDpiX() : 96;
    const double px = std::clamp(twips * dpi / 1440.0, -double(QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX));
    return std::isfinite(px) ? static_cast<int>(std::lround(px)) : 0;
}

inline double twips_from_px(const QWidget* w, int px) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return px * 1440.0 / dpi;
}

// What a column of a list on w's screen can be: at most the largest window size wide, and
// seen from half a pixel on (a narrower one rounds to no pixel).
inline app::SpaltenMass spalten_mass(const QWidget* w) {
    return {twips_from_px(w, QWIDGETSIZE_MAX), twips_from_px(w, 1) / 2};
}

// A place or size in twips as the settings file keeps it: one decimal, a point whatever the
// locale.
inline std::string twips_text(double twips) { return platform::Format(twips, "0.0", '.'); }

} // namespace ui
