#pragma once
// Windows that come back at a saved place: the frame is put wholly inside the available area
// (the screen without its panels) of the screen that holds the saved top left, else of the
// primary screen, so that its title bar, its buttons and the boxes asked over it can be
// reached.
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <functional>

class QScrollArea;
class QWidget;

namespace ui {

// The available area of the screen that holds the point, else of the primary screen (an empty
// rectangle without any screen).
QRect verfuegbare_flaeche(const QPoint& ecke);

// The top left at which a frame of this size, asked for at `ecke`, lies wholly inside the
// area; along an edge where the frame is larger than the area it starts at the area's left or
// top edge. Any unit (pixels, twips), the area's right and bottom edge at left + width and
// top + height.
QPointF platz_in_flaeche(const QPointF& ecke, const QSizeF& rahmen, const QRectF& flaeche);

// The same in pixels, on the screen that holds `ecke`.
QPoint platz_auf_schirm(const QPoint& ecke, const QSize& rahmen);

// The frame's margins as the window system has told them for this window so far: none
// before it has framed the window (X11: until it first shows).
QMargins eigene_raender(const QWidget* w);

// The frame a window system puts around this window: its own once known, else that of a
// window shown already with a frame (the largest, so that no edge is left out).
QMargins rahmen_raender(const QWidget* w);

// The size without the frame at which a window's frame (`innen` with the margins `rand`) fits
// the area: along each edge where the frame is larger than the area it is cut to the area,
// but never below `kleinste` (the window's design size, without the frame). With
// `hoehe_je_breite` above 0 the size keeps that proportion of height to width, cut further so
// that both sides fit.
QSize groesse_in_flaeche(const QSize& innen, const QMargins& rand, const QSize& kleinste, const QRect& flaeche,
                         double hoehe_je_breite = 0);

// Gives a window coming back with a saved size (`innen`, without the frame; empty: its size
// now) at a saved place (its frame's top left) that size cut to the available area of the
// screen that holds the place (groesse_in_flaeche with the frame as rahmen_raender knows it,
// never below the window's least size), and puts it there as fenster_platzieren does. A
// window not shown yet is cut again at its first paint with the frame the window system then
// gives it (keeping the proportion it then has when `hoehe_je_breite` is above 0). Returns
// the size given.
QSize fenster_zurueckholen(QWidget* fenster, const QPoint& ecke, const QSize& innen, double hoehe_je_breite = 0);

// Moves a window whose frame's top left was saved at `ecke` there, kept wholly inside the
// available area as above. `innen` is the size without the frame that the window is to have
// (empty: its size now). A window system that tells the frame only once the window shows
// (X11) is served with the frame of a window shown already (a window manager frames its
// windows alike); once the window shows with its own frame (its first paint), the window is
// placed again with that frame, which also puts the frame, not the inner area, at the place.
// A window shown but not framed yet is placed again at its next paint in the same way.
void fenster_platzieren(QWidget* fenster, const QPoint& ecke, const QSize& innen = QSize());

// At the window's first paint, once the window system has framed it, moves its frame's top
// left to where `ziel` puts a frame of the size it then has (unless it is maximised,
// minimised or full screen). A request made earlier for the window and not yet carried out
// is dropped.
void beim_ersten_malen_platzieren(QWidget* fenster, std::function<QPoint(const QSize&)> ziel);

// Whether the window still waits for its first paint to be placed again (its frame's place
// is not final yet: it goes wherever the frame fits best from the saved place).
bool platz_ausstehend(const QWidget* fenster);

// A scrolled area without a frame for a window's content: `inhalt` keeps at least the size it
// asks for and scrolls where the window is smaller. The area itself takes no keyboard focus
// (the controls in it keep theirs; one that gets the focus by its key scrolls into view).
QScrollArea* rollbereich(QWidget* eltern, QWidget* inhalt, const char* name);

// Fixes the size of a window whose content stands in a rollbereich: `ganz`, the size without
// the frame with all of the content in view, where its frame (as rahmen_raender knows it) fits
// the available area `flaeche`; along an edge where it does not, the size is cut to the area
// and a scroll bar's breadth is added along the other edge, as far as the area has room. The
// frame then goes wholly inside the area, unless its place still waits for the first paint.
void rollgroesse_setzen(QWidget* fenster, QSize ganz, const QRect& flaeche);

// Whether the size of such a window is to be fixed (again) for the available area `flaeche`:
// it never was, or since then rollgroesse_vergessen was called, the area is another, or the
// frame has become known and differs from the one the size was cut for (a window system that
// tells the frame only once the window shows).
bool rollgroesse_faellig(const QWidget* fenster, const QRect& flaeche);
// The size fixed by rollgroesse_setzen no longer holds (its content changed, as with another
// language): rollgroesse_faellig is true until it is fixed again.
void rollgroesse_vergessen(QWidget* fenster);

// Shows a window and waits (briefly, at most 300 ms) until the window system has put it on
// the screen and it has painted, so that what follows (a box asked over it) finds it placed
// and in front. Without a window system (offscreen) only its pending events are handled.
void zeigen_und_warten(QWidget* fenster);

} // namespace ui
