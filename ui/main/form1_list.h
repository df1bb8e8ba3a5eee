#pragma once
// The main window's waypoint list: the table model over the rows of model::state().Waypl2
// with the name column editable in place, and the table view that hands its clicks, keys,
// mouse moves, header clicks and drops to the main window's handlers.
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

#include "ui/base/listview_model.h"

namespace ui {

class Form1;

// Classic key codes of the keys the window's handlers test (letters, F1 .. F12, Backspace,
// Delete, Insert; 0 for the others) and the modifier state as bits: 1 Shift, 2 Ctrl, 4 Alt.
int form1_key_code(int qt_key);
int form1_shift_state(Qt::KeyboardModifiers m);
// Runs a handler of the window; an error is shown with the handler's name instead of
// leaving the window event.
void form1_sicher(const std::string& name, const std::function<void()>& fn);
// The name ends in the extension, letter case ignored.
bool form1_endung(const std::string& name, const char* ext);

class Waypl2Model : public ListViewModel {
    Q_OBJECT
public:
    Waypl2Model(platform::ListView& lv, Form1* form, QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The in-place rename of a row's name: the window decides, the row shows the result.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    Form1* form_;
};

// Asks the window before an edit starts (the edit is refused when the click was not on the
// name or the marked rows are shown at the top).
class Waypl2Delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    Waypl2Delegate(Form1* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    Form1* form_;
};

class Waypl2View : public QTableView {
    Q_OBJECT
public:
    Waypl2View(Waypl2Model* model, Form1* form, QWidget* parent);
    // Puts the headers' widths in twips on the columns, and reads the columns back.
    void apply_widths();
    void widths_to_headers();
    // Default widths: every column grows until its header (in either language) and a typical
    // value fit; with spalten (numbered from 1), only those columns.
    void standard_breiten(const std::vector<int>& spalten = {});
    // After a change of the position format: the position column grows when its texts (a
    // typical one and those of the rows in view) no longer fit; it never shrinks.
    void position_breite();

protected:
    // Enter on a row presses the window's default button; Ctrl keys act when they go up.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    int gedrueckt_taste_ = 0, gedrueckt_shift_ = 0; // the last key that went down, its modifiers
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // Widens column k (1 .. 8) to px pixels when it is narrower.
    void mindestens(int k, int px);
    Waypl2Model* model_;
    Form1* form_;
    bool widths_applying_ = false;
};

} // namespace ui
