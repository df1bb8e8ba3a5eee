#pragma once
// Generated scans and their calibration files for the map background tests.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>

#include "geo/state.h"
#include "support/temp_dir.h"

namespace kartentest {

constexpr int W = 2000, H = 1500;

// A scan of W × H pixels: pale yellow with red 5 × 5 marks on the two reference pixels
// (given from the lower edge, as calibrations count them) and a blue mark at the centre.
inline std::string scan(const testsupport::TempDir& dir, const std::string& name, int x1, int y1, int x2, int y2,
                        const char* format = "BMP") {
    QImage b(W, H, QImage::Format_RGB32);
    b.fill(QColor(255, 255, 200));
    QPainter p(&b);
    p.fillRect(x1 - 2, H - y1 - 2, 5, 5, Qt::red);
    p.fillRect(x2 - 2, H - y2 - 2, 5, 5, Qt::red);
    p.fillRect(W / 2 - 2, H / 2 - 2, 5, 5, Qt::blue);
    p.end();
    QByteArray d;
    QBuffer buf(&d);
    buf.open(QIODevice::WriteOnly);
    b.save(&buf, format);
    return dir.write(name, std::string(d.constData(), static_cast<size_t>(d.size())));
}

// The text form of a calibration file with two reference points.
inline std::string cal(const std::string& titel, int x1, int y1, geo::pos_rec p1, int x2, int y2, geo::pos_rec p2) {
    char t[400];
    std::snprintf(t, sizeof t, "PELmoro cal\r\n201\r\n%s\r\n%d %d\r\n%d %d %d %d a\r\n%d %d %d %d b\r\n0 0\r\n0\r\n",
                  titel.c_str(), W, H, x1, y1, p1.lat, p1.lon, x2, y2, p2.lat, p2.lon);
    return t;
}

} // namespace kartentest
