#pragma once
// The drawing control panel's side of the track evaluation: the evaluation box Ausw, which
// shows the report's lines in character columns with its yellow fields and bars, the
// warning label Warn, and the showing of what the evaluation set (draw::auswert_panel())
// in the panel's point controls and menus.
#include <QWidget>

namespace ui {

class zeich_st;

// The evaluation box: paints draw::auswert_panel().Ausw, a character column being the
// average character width of its font.
class AuswBild : public QWidget {
    Q_OBJECT
public:
    explicit AuswBild(QWidget* parent = nullptr);
    // Pixels per character column and per line of the box's font.
    int spalten_breite() const;
    int zeilen_hoehe() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// Shows the evaluation's values in the panel's controls and menus (the panel's
// auswert_aktiv guard is set meanwhile, so that its handlers stay out of it).
void ausw_anzeigen(zeich_st& w);
// Enables the delete menu's undo entry while the track edits offer an undo.
void rueckgaengig_anzeigen(zeich_st& w);
// Shows or hides the warning label at the box's print line.
void warn_anzeigen(zeich_st& w);

} // namespace ui
