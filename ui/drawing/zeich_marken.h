#pragma once
// The current-point marker and the diagram's position line over the drawing window: an
// overlay that paints draw::mark_controls() on top of the window's picture and lets the
// mouse through. Moving or hiding the marker repaints only the overlay; the picture stays.
#include <QWidget>

namespace ui {

class zeich;

class MarkOverlay : public QWidget {
    Q_OBJECT
public:
    explicit MarkOverlay(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Puts the overlay over the drawing window and lets the marks show through it.
void marken_installieren(zeich& z);

} // namespace ui
