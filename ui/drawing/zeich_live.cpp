/*
 * Shows the live position as a child widget laid over the drawing window, so the blinking marker
 * does not need the picture itself drawn anew. live_marke_auffrischen creates the widget when
 * needed and fits, shows or hides it. Painting then takes position, heading and phase from the
 * drawing state.
 */
#include "ui/drawing/zeich_live.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <cmath>

#include "app/draw_settings.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "ui/drawing/zeich.h"

namespace ui {

namespace {

// Window pixels per drawing unit of the drawing window's picture.
QPointF pixel(float x, float y) {
    if (!zeich_vorhanden()) return {x, y};
    platform::BildFlaeche& b = zeich_fenster().bild();
    // A scale of 0 falls back to the factor 1 instead of dividing by it.
    const double fx = b.scale_width() != 0 ? b.device_width() / b.scale_width() : 1;
    const double fy = b.scale_height() != 0 ? b.device_height() / b.scale_height() : 1;
    return {(x - b.scale_left()) * fx, (y - b.scale_top()) * fy};
}

class LiveMarke : public QWidget {
public:
    explicit LiveMarke(QWidget* eltern) : QWidget(eltern) {
        setObjectName("live_marke");
        // Mouse events go through to the drawing window, which the marker covers completely.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // The drawing window's blink timer moves its phase on.
    }
    void auffrischen() {
        const bool an = app::state().zeich_einst.akt_pos_aktiv;
        if (an) {
            // Fitted on each refresh, so the marker follows a resized window.
            setGeometry(parentWidget()->rect());
            show();
            raise();
        } else {
            hide();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const draw::Zeichnung& zn = draw::state().zeichnung;
        if (!app::state().zeich_einst.akt_pos_aktiv || zn.blink_phase == 0) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF m = pixel(zn.akt_pos_x, zn.akt_pos_y);
        QPen stift(QColor(255, 0, 0), 2);
        p.setPen(stift);
        // Filled only in phase 1 and with akt_pos_alt at 0; otherwise the circle is hollow.
        if (zn.akt_pos_alt == 0 && zn.blink_phase == 1) p.setBrush(QColor(255, 0, 0, 96));
        p.drawEllipse(m, 7.0, 7.0);
        if (live_pfeil_sichtbar())
            for (const auto& [a, b] : live_pfeil()) p.drawLine(a, b);
    }
};

// Becomes null when the window deletes its child, and the next refresh then creates a new marker.
QPointer<LiveMarke>& marke() {
    static QPointer<LiveMarke> m;
    return m;
}

} // namespace

bool live_pfeil_sichtbar() {
    const draw::Zeichnung& zn = draw::state().zeichnung;
    return app::state().zeich_einst.akt_pos_aktiv && zn.blink_phase == 2 && zn.akt_pos_weg > 2.0f &&
           zn.akt_pos_weg < 2 * zn.feld_hoehe;
}

std::array<std::pair<QPointF, QPointF>, 3> live_pfeil() {
    const draw::Zeichnung& zn = draw::state().zeichnung;
    const double k = zn.akt_pos_kurs;
    // The angle is in radians, clockwise from straight up; y grows downwards, hence the minus at
    // the cosine. 0 points up, a quarter turn to the right.
    const double x2 = zn.akt_pos_x + zn.akt_pos_weg * std::sin(k);
    const double y2 = zn.akt_pos_y - zn.akt_pos_weg * std::cos(k);
    const QPointF a = pixel(zn.akt_pos_x, zn.akt_pos_y);
    const QPointF e = pixel(static_cast<float>(x2), static_cast<float>(y2));
    // 2.62 radians are about 150 degrees, so both strokes point back beside the shaft. They are
    // added after the conversion and stay 5 pixels long at any scale.
    const QPointF h1 = e + QPointF(5 * std::sin(k + 2.62), -5 * std::cos(k + 2.62));
    const QPointF h2 = e + QPointF(5 * std::sin(k - 2.62), -5 * std::cos(k - 2.62));
    return {{{a, e}, {e, h1}, {e, h2}}};
}

void live_marke_auffrischen() {
    if (!zeich_vorhanden()) return;
    if (!marke()) marke() = new LiveMarke(&zeich_fenster());
    marke()->auffrischen();
}

} // namespace ui
