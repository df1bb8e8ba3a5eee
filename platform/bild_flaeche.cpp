#include "platform/bild_flaeche.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/qt_malflaeche_impl.h"

namespace platform {

template class QtMalflaeche<Zeichenflaeche>;

namespace {

void dpi_setzen(QImage& b, double dpi) {
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    b.setDotsPerMeterX(dpm);
    b.setDotsPerMeterY(dpm);
}

} // namespace

BildFlaeche::BildFlaeche(int breite, int hoehe, double dpi) : dpi_(dpi) {
    groesse_setzen(breite, hoehe);
}

BildFlaeche::~BildFlaeche() {
    maler_ende();
}

void BildFlaeche::maler_ende() {
    if (maler_ && maler_->isActive()) maler_->end();
}

const QImage& BildFlaeche::bild() {
    maler_ende();
    return bild_;
}

void BildFlaeche::groesse_setzen(int breite, int hoehe) {
    maler_ende();
    bild_ = QImage(std::max(1, breite), std::max(1, hoehe), QImage::Format_RGB32);
    dpi_setzen(bild_, dpi_);
    hintergrund_ = QImage();
    set_scale_mode(scale_pixel);
    bild_.fill(farbe_qt(back_color));
    CurrentX = CurrentY = 0;
}

void BildFlaeche::set_picture(const QImage& b) {
    hintergrund_ = b;
    cls();
}

void BildFlaeche::cls() {
    QPainter& p = maler();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(bild_.rect(), farbe_qt(back_color));
    if (!hintergrund_.isNull()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(QPoint(0, 0), hintergrund_);
    }
    p.restore();
    CurrentX = scale_mode_ == scale_user ? scale_left_ : 0;
    CurrentY = scale_mode_ == scale_user ? scale_top_ : 0;
}

void BildFlaeche::refresh() {
    if (bei_refresh) {
        maler_ende();
        bei_refresh();
    }
}

QPainter& BildFlaeche::maler() {
    if (!maler_) maler_ = std::make_unique<QPainter>();
    if (!maler_->isActive()) {
        maler_->begin(&bild_);
        zustand_vergessen();
        maler_->setRenderHint(QPainter::Antialiasing, false);
        maler_->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return *maler_;
}

namespace {

// Cuts the segment to the rectangle 0 .. w-1 × 0 .. h-1 (Liang-Barsky); false when nothing
// of it lies inside.
bool schneiden(double& x0, double& y0, double& x1, double& y1, double w, double h) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, w - 1 - x0, y0, h - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

template <class Op>
void bresenham(QImage& b, int x0, int y0, int x1, int y1, Op op) {
    const int w = b.width(), h = b.height();
    uchar* bits = b.bits();
    const qsizetype bpl = b.bytesPerLine();
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x0 >= 0 && x0 < w && y0 >= 0 && y0 < h) {
            uint32_t& px = reinterpret_cast<uint32_t*>(bits + y0 * bpl)[x0];
            px = op(px) | 0xFF000000u;
        }
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

} // namespace

bool BildFlaeche::duenne_linie(int ax, int ay, int bx, int by, uint32_t farbe) {
    double x0 = ax, y0 = ay, x1 = bx, y1 = by;
    if (!schneiden(x0, y0, x1, y1, bild_.width(), bild_.height())) return true;
    // Writing the pixels must not separate the picture from the painter that draws on it.
    if (!bild_.isDetached()) maler_ende();
    const uint32_t s = farbe_qt(farbe).rgb() & 0xFFFFFFu;
    const int px0 = static_cast<int>(std::lround(x0)), py0 = static_cast<int>(std::lround(y0));
    const int px1 = static_cast<int>(std::lround(x1)), py1 = static_cast<int>(std::lround(y1));
    switch (draw_mode) {
    case mode_mask_pen: bresenham(bild_, px0, py0, px1, py1, [s](uint32_t d) { return d & s; }); break;
    case mode_not_xor_pen: bresenham(bild_, px0, py0, px1, py1, [s](uint32_t d) { return ~(d ^ s); }); break;
    case mode_xor_pen: bresenham(bild_, px0, py0, px1, py1, [s](uint32_t d) { return d ^ s; }); break;
    case mode_invert: bresenham(bild_, px0, py0, px1, py1, [](uint32_t d) { return ~d; }); break;
    default: bresenham(bild_, px0, py0, px1, py1, [s](uint32_t) { return s; }); break;
    }
    return true;
}

QPaintDevice* BildFlaeche::messgeraet() const {
    return const_cast<QImage*>(&bild_);
}

} // namespace platform
