#include "platform/bild_flaeche.h"

#include <QPainter>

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
        maler_->setRenderHint(QPainter::Antialiasing, false);
        maler_->setRenderHint(QPainter::TextAntialiasing, false);
    }
    return *maler_;
}

QPaintDevice* BildFlaeche::messgeraet() const {
    return const_cast<QImage*>(&bild_);
}

} // namespace platform
