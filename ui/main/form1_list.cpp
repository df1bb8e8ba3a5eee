#include "ui/main/form1_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "platform/error.h"
#include "platform/text.h"
#include "ui/main/form1.h"
#include "ui/base/twips.h"

namespace ui {

Waypl2Model::Waypl2Model(platform::ListView& lv, Form1* form, QObject* parent)
    : ListViewModel(lv, parent), form_(form) {}

Qt::ItemFlags Waypl2Model::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = ListViewModel::flags(index);
    if (index.isValid() && index.column() == 0 && list().label_edit()) f |= Qt::ItemIsEditable;
    return f | Qt::ItemIsDropEnabled;
}

QVariant Waypl2Model::data(const QModelIndex& index, int role) const {
    if (role == Qt::EditRole) return ListViewModel::data(index, Qt::DisplayRole);
    return ListViewModel::data(index, role);
}

bool Waypl2Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0) return false;
    platform::ListView& lv = list();
    const long pos = index.row() + 1;
    if (pos > lv.Count()) return false;
    lv.set_focus(pos);
    lv.set_editing(0);
    try {
        return form_->Waypl2_AfterLabelEdit(platform::from_qstring(value.toString()));
    } catch (const std::exception& e) {
        platform::report_error(e, "Waypl2_AfterLabelEdit");
        return false;
    }
}

QWidget* Waypl2Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    if (!form_->Waypl2_BeforeLabelEdit()) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

Waypl2View::Waypl2View(Waypl2Model* model, Form1* form, QWidget* parent)
    : QTableView(parent), model_(model), form_(form) {
    setModel(model_);
    setItemDelegate(new Waypl2Delegate(form, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setSortingEnabled(false);
    setWordWrap(false);
    setMouseTracking(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    // Rows that came in one go (a reset of the model) are laid out only later: the view takes
    // its new size first, so that a row beyond the old end can be scrolled to.
    connect(model_, &ListViewModel::ensureVisibleRequested, this, [this](int row) {
        executeDelayedItemsLayout();
        scrollTo(model_->index(row, 0));
    });
    connect(model_, &ListViewModel::headersChanged, this, &Waypl2View::apply_widths);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                form1_sicher("Waypl2_ColumnClick", [&] { form_->Waypl2_ColumnClick(section + 1); });
            });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!widths_applying_) widths_to_headers();
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) form1_sicher("Waypl2_ItemClick", [&] { form_->Waypl2_ItemClick(i.row() + 1); });
    });
    apply_widths();
}

void Waypl2View::apply_widths() {
    widths_applying_ = true;
    const platform::ListView& lv = model_->list();
    for (int k = 1; k <= lv.column_count(); ++k) {
        const float w = lv.header(k).width;
        setColumnHidden(k - 1, w <= 0);
        if (w > 0) setColumnWidth(k - 1, px_from_twips(this, w));
    }
    widths_applying_ = false;
}

// A column the user dragged wider or narrower keeps its new width in twips.
void Waypl2View::widths_to_headers() {
    platform::ListView& lv = model_->list();
    for (int k = 1; k <= lv.column_count(); ++k) {
        if (isColumnHidden(k - 1)) continue;
        const int px = columnWidth(k - 1);
        if (px != px_from_twips(this, lv.header(k).width))
            lv.set_header_width(k, static_cast<float>(twips_from_px(this, px)));
    }
}

int form1_shift_state(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

int form1_key_code(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Insert: return 45;
    default: return 0;
    }
}

void form1_sicher(const std::string& name, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        platform::report_error(e, name);
    }
}

bool form1_endung(const std::string& name, const char* ext) {
    return platform::LCase(name).ends_with(ext);
}

void Waypl2View::keyPressEvent(QKeyEvent* e) {
    // The modifiers held when a key goes down count for it when it goes up: a quick chord
    // may let Ctrl go before the letter.
    if (!e->isAutoRepeat() && form1_key_code(e->key()) != 0) {
        gedrueckt_taste_ = e->key();
        gedrueckt_shift_ = form1_shift_state(e->modifiers());
    }
    if ((e->modifiers() & Qt::ControlModifier) && form1_key_code(e->key()) != 0) {
        e->accept(); // handled when the key goes up
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
        // Enter presses the window's default button (new waypoint or edit, whichever was
        // used last) for the row under the focus.
        e->accept();
        const long pos = currentIndex().row() + 1;
        form1_sicher("Waypl2_ItemClick", [&] { form_->Waypl2_ItemClick(pos); });
        form_->default_button_druecken();
        return;
    }
    QTableView::keyPressEvent(e);
}

void Waypl2View::keyReleaseEvent(QKeyEvent* e) {
    if (state() == QAbstractItemView::EditingState || e->isAutoRepeat()) {
        QTableView::keyReleaseEvent(e);
        return;
    }
    // The window sees the list's keys first (its own shortcuts, Ctrl+F), then the list.
    const int code = form1_key_code(e->key());
    int shift = form1_shift_state(e->modifiers());
    if (e->key() == gedrueckt_taste_) {
        shift |= gedrueckt_shift_;
        gedrueckt_taste_ = 0;
    }
    form1_sicher("Form_KeyUp", [&] { form_->Form_KeyUp(code, shift); });
    form1_sicher("Waypl2_KeyUp", [&] { form_->Waypl2_KeyUp(code, shift); });
    e->accept();
}

// The item view takes Ctrl+C (and other standard keys) for its own copy of one cell; the
// list's keys are its own, run when the key goes up.
bool Waypl2View::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & Qt::ControlModifier) && form1_key_code(k->key()) != 0) {
            e->accept();
            return true;
        }
    }
    return QTableView::event(e);
}

void Waypl2View::mousePressEvent(QMouseEvent* e) {
    form_->Waypl2_MouseMove(static_cast<float>(twips_from_px(this, e->position().toPoint().x())));
    if (e->button() == Qt::RightButton) {
        form1_sicher("Waypl2_MouseDown",
                     [&] { form_->Waypl2_MouseDown(2, e->globalPosition().toPoint()); });
        return;
    }
    QTableView::mousePressEvent(e);
}

void Waypl2View::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) form_->Waypl2_Click();
}

void Waypl2View::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        form1_sicher("Waypl2_DblClick", [this] { form_->Waypl2_DblClick(); });
}

void Waypl2View::mouseMoveEvent(QMouseEvent* e) {
    const float x = static_cast<float>(twips_from_px(this, e->position().toPoint().x()));
    form1_sicher("Waypl2_MouseMove", [&] { form_->Waypl2_MouseMove(x); });
    QTableView::mouseMoveEvent(e);
}

// Drops on the list are the main window's.
void Waypl2View::dragEnterEvent(QDragEnterEvent* e) { form_->dragEnterEvent(e); }
void Waypl2View::dragMoveEvent(QDragMoveEvent* e) { form_->dragMoveEvent(e); }
void Waypl2View::dropEvent(QDropEvent* e) { form_->dropEvent(e); }

} // namespace ui
