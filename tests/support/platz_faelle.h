#pragma once
// Saved window places half off the available area of the primary screen (and on no screen),
// for the windows that come back at a saved place: each comes back with its frame wholly
// inside the area, as near to the saved place as it can be.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

inline QRect verfuegbar() { return QGuiApplication::primaryScreen()->availableGeometry(); }

struct PlatzFall {
    const char* name;
    QPoint ecke;        // the frame's top left saved, pixels
    bool rechts_unten;  // the frame ends at the area's right and bottom edges, else starts at its top left
};

// For a window of about this size.
inline std::vector<PlatzFall> halb_daneben(const QSize& groesse) {
    const QRect a = verfuegbar();
    const QPoint halb(groesse.width() / 2, groesse.height() / 2);
    return {
        {"half off the right and the bottom", a.bottomRight() + QPoint(1, 1) - halb, true},
        {"half off the left and the top", a.topLeft() - halb, false},
        {"on no screen", a.bottomRight() + QPoint(60000, 60000), true},
    };
}

// A pixel place as the settings file keeps it: twips.
inline std::string twips(int px) {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    return std::to_string(static_cast<long>(std::lround(px * 1440.0 / dpi))) + ".0";
}

inline void ist_ganz_zu_sehen(const QWidget& w, const PlatzFall& f) {
    const QRect a = verfuegbar();
    const QRect r = w.frameGeometry();
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(a.contains(r)) << "frame " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
                               << " area " << a.width() << "x" << a.height();
    if (f.rechts_unten) {
        EXPECT_EQ(r.bottomRight(), a.bottomRight());
    } else {
        EXPECT_EQ(r.topLeft(), a.topLeft());
    }
}

} // namespace testsupport
