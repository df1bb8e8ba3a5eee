#include "platform/bild_flaeche.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "platform/qt_malflaeche_impl.h"

namespace platform {

namespace {

// The pixels a .. b of a picture row, cut to the columns x0 .. x1.
void zeilenstueck(QRgb* zeile, int x0, int x1, int a, int b, QRgb c) {
    a = std::max(a, x0);
    b = std::min(b, x1);
    if (a <= b) std::fill(zeile + a, zeile + b + 1, c);
}

// A colour's red, green and blue bytes in the picture's order: a plain colour (blue, green,
// red bytes) turned round, a system colour through the palette.
uint32_t rgb_ohne_alpha(uint32_t farbe) {
    if (farbe & 0x80000000u) return farbe_qt(farbe).rgb() & 0xFFFFFFu;
    return ((farbe & 0xFFu) << 16) | (farbe & 0xFF00u) | ((farbe >> 16) & 0xFFu);
}

// Four pixels.
typedef uint32_t Vier __attribute__((vector_size(16)));

// Runs zeichne with the pixel operation of the drawing mode for the pen colour s.
template <class Zeichne>
void mit_modus(int16_t modus, uint32_t s, Zeichne zeichne) {
    switch (modus) {
    case mode_mask_pen: zeichne([s](uint32_t d) { return d & s; }); break;
    case mode_not_xor_pen: zeichne([s](uint32_t d) { return ~(d ^ s); }); break;
    case mode_xor_pen: zeichne([s](uint32_t d) { return d ^ s; }); break;
    case mode_invert: zeichne([](uint32_t d) { return ~d; }); break;
    default: zeichne([s](uint32_t) { return s; }); break;
    }
}

// The pixels a .. b of a picture row, cut to the columns 0 .. w - 1, changed by op.
template <class Op>
void zeilenstueck_op(QRgb* zeile, int w, int a, int b, Op op) {
    a = std::max(a, 0);
    b = std::min(b, w - 1);
    for (int x = a; x <= b; ++x) zeile[x] = op(zeile[x]) | 0xFF000000u;
}

} // namespace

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
    gesammelte_setzen();
    maler_ende();
    return bild_;
}

void BildFlaeche::groesse_setzen(int breite, int hoehe) {
    gesammelt_.clear();
    maler_ende();
    bild_ = QImage(std::max(1, breite), std::max(1, hoehe), QImage::Format_RGB32);
    dpi_setzen(bild_, dpi_);
    hintergrund_ = QImage();
    set_scale_mode(scale_pixel);
    bild_.fill(farbe_qt(back_color));
    CurrentX = CurrentY = 0;
}

void BildFlaeche::groesse_behalten(int breite, int hoehe) {
    breite = std::max(1, breite);
    hoehe = std::max(1, hoehe);
    const QImage& alt = bild();
    if (alt.width() == breite && alt.height() == hoehe) return;
    const double fx = static_cast<double>(breite) / alt.width(), fy = static_cast<double>(hoehe) / alt.height();
    QImage neu(breite, hoehe, QImage::Format_RGB32);
    dpi_setzen(neu, dpi_);
    neu.fill(farbe_qt(back_color));
    {
        QPainter p(&neu);
        if (!hintergrund_.isNull()) p.drawImage(QPoint(0, 0), hintergrund_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), alt);
    }
    bild_ = std::move(neu);
    if (scale_mode_ == scale_user) {
        scale_width_ = static_cast<float>(scale_width_ * fx);
        scale_height_ = static_cast<float>(scale_height_ * fy);
    }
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

void BildFlaeche::circle(float x, float y, float r, std::optional<uint32_t> farbe) {
    const double rp = std::abs(r * faktor_x());
    // Small unfilled outlines take the same pixels in every drawing mode, so that a circle
    // drawn in one mode is covered whole by the same circle drawn in another (the white
    // that takes it off the picture).
    const bool klein = draw_style == style_solid && rp <= 12 && fill_style != fill_solid;
    if (klein && (draw_width == 2 || draw_width == 3)) {
        ring(x, y, rp, farbe ? *farbe : static_cast<uint32_t>(fore_color()));
        return;
    }
    if (klein && draw_width <= 1 && draw_mode != mode_copy_pen) {
        umriss_im_modus(x, y, rp, farbe ? *farbe : static_cast<uint32_t>(fore_color()));
        return;
    }
    if (draw_mode != mode_copy_pen || draw_width > 1 || draw_style != style_solid || rp > 12) {
        QtMalflaeche<Zeichenflaeche>::circle(x, y, r, farbe);
        return;
    }
    const int cx = qt_mal::pixel(dev_x(x)), cy = qt_mal::pixel(dev_y(y));
    // The colours as pixel values, looked up once for a run of circles in the same colours.
    auto pixelwert = [](uint32_t farbe, uint32_t& letzte, QRgb& wert) {
        // System colours follow the palette: they are looked up every time.
        if (farbe & 0x80000000u) return farbe_qt(farbe).rgb();
        if (farbe != letzte) {
            letzte = farbe;
            wert = farbe_qt(farbe).rgb();
        }
        return wert;
    };
    const QRgb rand = pixelwert(farbe ? *farbe : static_cast<uint32_t>(fore_color()), rand_farbe_, rand_wert_);
    const bool fuellen = fill_style == fill_solid;
    const QRgb innen = fuellen ? pixelwert(fill_color, fuell_farbe_, fuell_wert_) : 0;
    halbbreiten(rp);
    const Kreis k{cx, cy, rand, innen};
    CurrentX = x;
    CurrentY = y;
    if (sammeln_) {
        if (!gesammelt_.empty() && fuellen != gesammelt_fuellen_) gesammelte_setzen();
        try {
            gesammelt_.push_back(k);
            gesammelt_fuellen_ = fuellen;
            return;
        } catch (const std::bad_alloc&) {
            // No room to gather: this one and those before are set at once.
            gesammelte_setzen();
        }
    }
    // The pixels are written directly: the painter lets go of the picture first.
    maler_ende();
    kreis_setzen(k, fuellen);
}

void BildFlaeche::halbbreiten(double rp) {
    // Half the width of each row of the circle: the pixels whose centres lie within rp + 0.5
    // of the centre (-1 beyond its top and bottom), and half the width of its inside (the
    // pixels with no outside neighbour), kept for the next circle of that size.
    if (rp == kreis_radius_) return;
    // The circles gathered so far have the old half-widths.
    gesammelte_setzen();
    kreis_radius_ = rp;
    const double grenze = rp * rp + rp;
    kreis_halb_.clear();
    for (int dy = 0;; ++dy) {
        const double q = grenze - static_cast<double>(dy) * dy;
        if (q < 0) break;
        kreis_halb_.push_back(static_cast<int>(std::sqrt(q)));
    }
    const int r = static_cast<int>(kreis_halb_.size()) - 1;
    auto halb = [this, r](int dy) {
        dy = std::abs(dy);
        return dy > r ? -1 : kreis_halb_[static_cast<size_t>(dy)];
    };
    kreis_innen_.assign(kreis_halb_.size(), -1);
    for (int dy = 0; dy <= r; ++dy)
        kreis_innen_[static_cast<size_t>(dy)] = std::min({halb(dy) - 1, halb(dy - 1), halb(dy + 1)});
    stuecke_teilen();
}

void BildFlaeche::umriss_im_modus(float x, float y, double rp, uint32_t farbe) {
    // The outline pixels of the copy mode's small circle, each changed once by the mode; the
    // circles gathered before are set first, so that the order of drawing stays.
    halbbreiten(rp);
    gesammelte_setzen();
    maler_ende();
    const int cx = qt_mal::pixel(dev_x(x)), cy = qt_mal::pixel(dev_y(y));
    const int R = static_cast<int>(kreis_halb_.size()) - 1;
    const int w = bild_.width(), h = bild_.height();
    uchar* bits = bild_.bits();
    const qsizetype bpl = bild_.bytesPerLine();
    mit_modus(draw_mode, rgb_ohne_alpha(farbe), [&](auto op) {
        for (int py = std::max(cy - R, 0); py <= cy + R && py < h; ++py) {
            QRgb* zeile = reinterpret_cast<QRgb*>(bits + py * bpl);
            const size_t a = static_cast<size_t>(std::abs(py - cy));
            const int m = kreis_halb_[a], i = kreis_innen_[a];
            if (i < 0) {
                zeilenstueck_op(zeile, w, cx - m, cx + m, op);
            } else {
                zeilenstueck_op(zeile, w, cx - m, cx - i - 1, op);
                zeilenstueck_op(zeile, w, cx + i + 1, cx + m, op);
            }
        }
    });
    CurrentX = x;
    CurrentY = y;
}

void BildFlaeche::kreis_setzen(const Kreis& k, bool fuellen) {
    const Pixel p{bild_.bits(), bild_.bytesPerLine(), bild_.width(), bild_.height()};
    kreis_setzen(k, fuellen, Feld{0, 0, p.w - 1, p.h - 1}, p);
}

void BildFlaeche::kreis_setzen(const Kreis& k, bool fuellen, const Feld& feld, const Pixel& p) {
    // Everything in locals: the pixel writes could otherwise alias them.
    const int kx = k.x, ky = k.y;
    const QRgb rand = k.rand, fuell = k.innen;
    const int R = static_cast<int>(kreis_halb_.size()) - 1;
    const int a0 = std::max(ky - R, feld.y0), a1 = std::min(ky + R, feld.y1);
    uchar* const bits = p.bits;
    const qsizetype bpl = p.bpl;
    // Most circles lie wholly inside the field's width: their rows are written by the
    // pieces worked out for their size.
    if (kx - R >= feld.x0 && kx + R <= feld.x1) {
        const Vier fuell4 = {fuell, fuell, fuell, fuell};
        const int* anfang = fuellen ? voll_anfang_.data() : rand_anfang_.data();
        const int* stuecke = fuellen ? voll_stuecke_.data() : rand_stuecke_.data();
        for (int py = a0; py <= a1; ++py) {
            QRgb* z = reinterpret_cast<QRgb*>(bits + py * bpl) + kx;
            const size_t a = static_cast<size_t>(std::abs(py - ky));
            const int* s = stuecke + anfang[3 * a];
            const int* const vier_ende = stuecke + anfang[3 * a + 1];
            const int* const innen_ende = stuecke + anfang[3 * a + 2];
            const int* const ende = stuecke + anfang[3 * a + 3];
            for (; s < vier_ende; ++s) std::memcpy(z + *s, &fuell4, sizeof fuell4);
            for (; s < innen_ende; ++s) z[*s] = fuell;
            for (; s < ende; ++s) z[*s] = rand;
        }
        return;
    }
    const int x0 = feld.x0, x1 = feld.x1;
    for (int py = a0; py <= a1; ++py) {
        QRgb* zeile = reinterpret_cast<QRgb*>(bits + py * bpl);
        const size_t a = static_cast<size_t>(std::abs(py - ky));
        const int m = kreis_halb_[a];
        // Inside pixels with an outside neighbour form the outline.
        const int i = kreis_innen_[a];
        zeilenstueck(zeile, x0, x1, kx - m, kx - i - 1, rand);
        zeilenstueck(zeile, x0, x1, kx + i + 1, kx + m, rand);
        if (fuellen) zeilenstueck(zeile, x0, x1, kx - i, kx + i, fuell);
    }
}

void BildFlaeche::stuecke_teilen() {
    // Per row |dy| three runs of offsets from the centre: filled, its inside four pixels at
    // a time from its left end, the last four ending at its right end (overlapping the ones
    // before), or pixel by pixel when narrower than four; then its outline pixels, apart
    // from the inside. Unfilled: the outline pixels alone.
    voll_anfang_.assign(1, 0);
    voll_stuecke_.clear();
    rand_anfang_.assign(1, 0);
    rand_stuecke_.clear();
    auto ende = [](std::vector<int>& anfang, const std::vector<int>& stuecke) {
        anfang.push_back(static_cast<int>(stuecke.size()));
    };
    for (size_t a = 0; a < kreis_halb_.size(); ++a) {
        const int m = kreis_halb_[a], i = kreis_innen_[a];
        const bool vierer = 2 * i + 1 >= 4;
        if (vierer) {
            for (int dx = -i;; dx += 4) {
                if (dx + 3 > i) dx = i - 3;
                voll_stuecke_.push_back(dx);
                if (dx + 3 >= i) break;
            }
        }
        ende(voll_anfang_, voll_stuecke_);
        ende(rand_anfang_, rand_stuecke_);
        if (!vierer)
            for (int dx = -i; dx <= i; ++dx) voll_stuecke_.push_back(dx);
        ende(voll_anfang_, voll_stuecke_);
        ende(rand_anfang_, rand_stuecke_);
        for (int dx = -m; dx <= m; ++dx)
            if (std::abs(dx) > i) {
                voll_stuecke_.push_back(dx);
                rand_stuecke_.push_back(dx);
            }
        ende(voll_anfang_, voll_stuecke_);
        ende(rand_anfang_, rand_stuecke_);
    }
}

void BildFlaeche::kreise_sammeln(bool an) {
    if (!an) gesammelte_setzen();
    sammeln_ = an;
}

void BildFlaeche::gesammelte_setzen() {
    if (gesammelt_.empty()) return;
    maler_ende();
    const int R = static_cast<int>(kreis_halb_.size()) - 1;
    const Pixel p{bild_.bits(), bild_.bytesPerLine(), bild_.width(), bild_.height()};
    // Tiles of 16 rows × 128 pixels (8 KiB): a tile stays in the first-level cache while
    // its circles are set.
    constexpr int zeilen_bits = 4, spalten_bits = 7;
    const int nx = (p.w >> spalten_bits) + 1, ny = (p.h >> zeilen_bits) + 1;
    const size_t kacheln = static_cast<size_t>(nx) * static_cast<size_t>(ny);
    // The tiles a circle reaches: columns c0 .. c1 and rows b0 .. b1; false when it lies
    // wholly outside the picture.
    struct Bereich {
        int c0, c1, b0, b1;
    };
    auto bereich = [&](const Kreis& k, Bereich& r) {
        const int x0 = std::max(k.x - R, 0), x1 = std::min(k.x + R, p.w - 1);
        const int y0 = std::max(k.y - R, 0), y1 = std::min(k.y + R, p.h - 1);
        if (x0 > x1 || y0 > y1) return false;
        r = Bereich{x0 >> spalten_bits, x1 >> spalten_bits, y0 >> zeilen_bits, y1 >> zeilen_bits};
        return true;
    };
    bool gekachelt = true;
    try {
        // The circles of each tile in their order (a counting sort by tile): tile t's are
        // kachel_kreise_[kachel_anfang_[t] .. kachel_anfang_[t + 1]).
        kachel_anfang_.assign(kacheln + 2, 0);
        Bereich r{};
        for (const Kreis& k : gesammelt_)
            if (bereich(k, r))
                for (int b = r.b0; b <= r.b1; ++b)
                    for (int c = r.c0; c <= r.c1; ++c) ++kachel_anfang_[static_cast<size_t>(b * nx + c) + 2];
        for (size_t t = 1; t < kachel_anfang_.size(); ++t) kachel_anfang_[t] += kachel_anfang_[t - 1];
        kachel_kreise_.resize(kachel_anfang_.back());
        for (const Kreis& k : gesammelt_)
            if (bereich(k, r))
                for (int b = r.b0; b <= r.b1; ++b)
                    for (int c = r.c0; c <= r.c1; ++c)
                        kachel_kreise_[kachel_anfang_[static_cast<size_t>(b * nx + c) + 1]++] = k;
    } catch (const std::bad_alloc&) {
        gekachelt = false;
    }
    if (gekachelt) {
        for (int b = 0; b < ny; ++b)
            for (int c = 0; c < nx; ++c) {
                const size_t t = static_cast<size_t>(b * nx + c);
                const Feld feld{c << spalten_bits, b << zeilen_bits, std::min(((c + 1) << spalten_bits) - 1, p.w - 1),
                                std::min(((b + 1) << zeilen_bits) - 1, p.h - 1)};
                for (uint32_t j = kachel_anfang_[t]; j < kachel_anfang_[t + 1]; ++j)
                    kreis_setzen(kachel_kreise_[j], gesammelt_fuellen_, feld, p);
            }
    } else {
        for (const Kreis& k : gesammelt_) kreis_setzen(k, gesammelt_fuellen_, Feld{0, 0, p.w - 1, p.h - 1}, p);
    }
    gesammelt_.clear();
}

void BildFlaeche::ring(float x, float y, double rp, uint32_t farbe) {
    // The pixels whose centres lie within half the pen's width of the circle line, as a
    // wide pen strokes it; set directly, the painter letting go of the picture first.
    gesammelte_setzen();
    maler_ende();
    const int cx = qt_mal::pixel(dev_x(x)), cy = qt_mal::pixel(dev_y(y));
    const double halb = draw_width / 2.0;
    const double aussen = (rp + halb) * (rp + halb), innen = rp > halb ? (rp - halb) * (rp - halb) : -1;
    const int R = static_cast<int>(rp + halb);
    const int w = bild_.width(), h = bild_.height();
    uchar* bits = bild_.bits();
    const qsizetype bpl = bild_.bytesPerLine();
    // In every drawing mode the same pixels, each changed once.
    mit_modus(draw_mode, rgb_ohne_alpha(farbe), [&](auto op) {
        for (int dy = std::max(-R, -cy); dy <= R && cy + dy < h; ++dy) {
            const double q = aussen - static_cast<double>(dy) * dy;
            if (q < 0) continue;
            const int m = static_cast<int>(std::sqrt(q));
            QRgb* zeile = reinterpret_cast<QRgb*>(bits + (cy + dy) * bpl);
            const double qi = innen - static_cast<double>(dy) * dy;
            if (qi <= 0) {
                zeilenstueck_op(zeile, w, cx - m, cx + m, op);
                continue;
            }
            // The pixels strictly inside the inner edge stay.
            int k = static_cast<int>(std::sqrt(qi));
            if (static_cast<double>(k) * k >= qi) --k;
            zeilenstueck_op(zeile, w, cx - m, cx - k - 1, op);
            zeilenstueck_op(zeile, w, cx + k + 1, cx + m, op);
        }
    });
    CurrentX = x;
    CurrentY = y;
}

void BildFlaeche::circle_vormerken(float x, float y, float r) {
    // Gathered circles are set band by band later.
    if (sammeln_) return;
    const double rp = std::abs(r * faktor_x());
    if (rp != kreis_radius_ || !bild_.isDetached()) return;
    const int cx = qt_mal::pixel(dev_x(x)), cy = qt_mal::pixel(dev_y(y));
    const int w = bild_.width(), h = bild_.height();
    const int R = static_cast<int>(kreis_halb_.size()) - 1;
    if (cx < -R || cx >= w + R) return;
    const uchar* bits = bild_.constBits();
    const qsizetype bpl = bild_.bytesPerLine();
    for (int py = std::max(cy - R, 0); py <= cy + R && py < h; ++py) {
        const uchar* zeile = bits + py * bpl;
        const int m = kreis_halb_[static_cast<size_t>(std::abs(py - cy))];
        __builtin_prefetch(zeile + std::max(cx - m, 0) * 4, 1);
        __builtin_prefetch(zeile + std::min(cx + m, w - 1) * 4, 1);
    }
}

QPainter& BildFlaeche::maler() {
    gesammelte_setzen();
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

// The ends of a line in one order whichever end it was drawn from (the one further left
// first, of a vertical line the upper one): the steps of the line, its clipping and the
// pixel a tie between two falls on are then the same from either end, so that a line
// drawn in white from the other end covers it.
void ordnen(int& ax, int& ay, int& bx, int& by) {
    if (bx < ax || (bx == ax && by < ay)) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
}

} // namespace

bool BildFlaeche::duenne_linie(int ax, int ay, int bx, int by, uint32_t farbe) {
    gesammelte_setzen();
    ordnen(ax, ay, bx, by);
    double x0 = ax, y0 = ay, x1 = bx, y1 = by;
    if (!schneiden(x0, y0, x1, y1, bild_.width(), bild_.height())) return true;
    // Writing the pixels must not separate the picture from the painter that draws on it.
    if (!bild_.isDetached()) maler_ende();
    const uint32_t s = rgb_ohne_alpha(farbe);
    const int px0 = static_cast<int>(std::lround(x0)), py0 = static_cast<int>(std::lround(y0));
    const int px1 = static_cast<int>(std::lround(x1)), py1 = static_cast<int>(std::lround(y1));
    mit_modus(draw_mode, s, [&](auto op) { bresenham(bild_, px0, py0, px1, py1, op); });
    return true;
}

bool BildFlaeche::breite_linie(int ax, int ay, int bx, int by, uint32_t farbe) {
    gesammelte_setzen();
    ordnen(ax, ay, bx, by);
    // The thin line beside itself across its direction: 2 pixels (0, +1) or 3 (-1, 0, +1)
    // wide, as the painter's pen of that width covers it, in every drawing mode: a line drawn
    // in one mode is covered whole by the same line drawn in another (the white that takes a
    // line off the picture). The offset lines share no pixel, so that each is changed once.
    const int breite = draw_width;
    const double rand = breite;
    double x0 = ax + rand, y0 = ay + rand, x1 = bx + rand, y1 = by + rand;
    if (!schneiden(x0, y0, x1, y1, bild_.width() + 2 * rand, bild_.height() + 2 * rand)) return true;
    if (!bild_.isDetached()) maler_ende();
    const uint32_t s = rgb_ohne_alpha(farbe);
    const int px0 = static_cast<int>(std::lround(x0 - rand)), py0 = static_cast<int>(std::lround(y0 - rand));
    const int px1 = static_cast<int>(std::lround(x1 - rand)), py1 = static_cast<int>(std::lround(y1 - rand));
    const bool flach = std::abs(px1 - px0) >= std::abs(py1 - py0);
    mit_modus(draw_mode, s, [&](auto op) {
        for (int d = breite == 3 ? -1 : 0; d <= 1; ++d) {
            const int ox = flach ? 0 : d, oy = flach ? d : 0;
            bresenham(bild_, px0 + ox, py0 + oy, px1 + ox, py1 + oy, op);
        }
    });
    return true;
}

QPaintDevice* BildFlaeche::messgeraet() const {
    return const_cast<QImage*>(&bild_);
}

} // namespace platform
