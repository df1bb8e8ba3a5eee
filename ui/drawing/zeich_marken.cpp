/*
 * Paints the shapes held in draw::mark_controls() on a transparent child widget. Installing it
 * sets a callback in draw::mark_nachbarn(); each call raises the overlay and queues a repaint, and
 * paintEvent then reads the shapes afresh, so no copy is kept here. An event filter on the parent
 * keeps both the same size.
 */
#include "ui/drawing/zeich_marken.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

#include "draw/track_marken.h"
#include "platform/flaeche.h"
#include "ui/drawing/zeich.h"

namespace ui {

namespace {

QPen stift(uint32_t farbe, int breite) {
    QPen p(platform::farbe_qt(farbe));
    p.setWidth(breite < 1 ? 1 : breite);
    // Flat caps end a line exactly at its end points; Qt's default square cap would lengthen a
    // line of width 4 by 2 at each end.
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void linie(QPainter& g, const draw::MarkLinie& l) {
    if (!l.visible) return;
    g.setPen(stift(l.farbe, l.breite));
    g.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
}

void kreis(QPainter& g, const draw::MarkForm& k) {
    if (!k.visible) return;
    g.setPen(stift(k.farbe, k.breite));
    // The painter keeps the brush set for the square, which would otherwise fill the circle.
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QRectF(k.left, k.top, k.width, k.height));
}

} // namespace

MarkOverlay::MarkOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mark_overlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
}

bool MarkOverlay::eventFilter(QObject* o, QEvent* e) {
    // Qt sends the resize event after the geometry has changed, so rect() is already the new size.
    if (o == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(o, e);
}

void MarkOverlay::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // Marks are placed on pixel centres, so that a line at a point's pixel covers its row.
    g.translate(0.5, 0.5);
    const draw::MarkControls& m = draw::mark_controls();
    // The square lies below the cross, the white halos below the coloured parts.
    if (m.mark_q.visible) {
        g.setPen(stift(0xFFFFFF, 1));
        g.setBrush(platform::farbe_qt(m.mark_q.farbe));
        g.drawRect(QRectF(m.mark_q.left, m.mark_q.top, m.mark_q.width, m.mark_q.height));
    }
    linie(g, m.mark_l[2]);
    linie(g, m.mark_l[3]);
    linie(g, m.mark_l[0]);
    linie(g, m.mark_l[1]);
    kreis(g, m.mark_k[1]);
    kreis(g, m.mark_k[0]);
    linie(g, m.mark_d);
    for (const draw::MarkLinie& l : m.borderline) linie(g, l);
}

void marken_installieren(zeich& z) {
    // A repeated call reuses the existing overlay instead of stacking a second one.
    auto* o = z.findChild<MarkOverlay*>();
    if (!o) o = new MarkOverlay(&z);
    o->show();
    // The callback holds a plain pointer to a child of z, so it is valid only while z lives.
    draw::mark_nachbarn().zeigen = [o] {
        o->raise();
        o->update();
    };
}

} // namespace ui
