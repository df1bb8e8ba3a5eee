#pragma once
// Message and input boxes on Qt widgets, installed by the program at start.
#include <QObject>
#include <QPoint>
#include <QSize>

#include "platform/boxes.h"

class QWidget;

namespace ui {

// The window a box belongs to: the modal window running, else the active window; while a
// job's windows are active (they never count), the window that was active before them, that
// is when the job started; else the main window.
QWidget* box_eltern();
// Where a box whose frame has this size goes: centred over the window it belongs to (the
// screen's middle without one), off a shown status window, and wholly inside the available
// area of that window's screen.
QPoint box_platz(const QSize& groesse, const QWidget* ueber);
// Places a box that is being shown by the size it shows with, as box_platz says, its frame
// taken from the window system (that of a window shown already while its own is not known
// yet); at its first paint it is centred again if its own frame turned out otherwise. Called
// from the box's show event, once the box has taken its final size.
void box_platzieren(QWidget* box, QWidget* ueber);
// The width a small window needs for its whole title in the window system's title bar,
// which also holds the frame's icon and buttons (the title in bold; at most half the
// screen).
int titel_breite(const QWidget& fenster);
// Places a window that has no stored place beside its owner (to the right, else to the
// left), else over the owner's centre, on the owner's screen. Without an owner: the main
// window.
void neben_besitzer(QWidget* fenster, const QWidget* besitzer = nullptr);

class QtBoxes : public platform::Boxes {
public:
    // While it lives it follows which windows become active, for box_eltern.
    QtBoxes();
    ~QtBoxes() override;
    QtBoxes(const QtBoxes&) = delete;
    QtBoxes& operator=(const QtBoxes&) = delete;

    int msg_box(const std::string& text, int flags, const std::string& title) override;
    std::string input_box(const std::string& prompt, const std::string& title,
                          const std::string& default_text) override;
    void beep() override;

private:
    QMetaObject::Connection aktiv_;
};

} // namespace ui
