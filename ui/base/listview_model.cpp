/*
 * Shows a platform::ListView in a Qt table and keeps the selection equal on both sides. The list
 * owns the texts and marks; the model observes it and turns its positions, counted from 1, into
 * rows counted from 0. Row changes arrive as a call before and a call after, and in_change_ is set
 * between them. ListViewSelection copies marks to the view and the user's selection back to the
 * list, with syncing_ stopping echoes. ListTable builds the model first, then the selection link,
 * then applies the widths.
 */
#include "ui/base/listview_model.h"

#include <QHeaderView>

#include "platform/text.h"

namespace ui {

// --- The table model ---

ListViewModel::ListViewModel(platform::ListView& lv, QObject* parent)
    : QAbstractTableModel(parent), lv_(lv), columns_(std::max(1, lv.column_count())) {
    lv_.add_observer(this);
}

// Unregisters so that the list does not notify a destroyed model.
ListViewModel::~ListViewModel() { lv_.remove_observer(this); }

int ListViewModel::rowCount(const QModelIndex& parent) const {
    // Rows of a table have no children, so a valid parent has none. The count is read live from
    // the list, not cached.
    return parent.isValid() ? 0 : static_cast<int>(lv_.Count());
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lv_.Count()) return {};
    const long pos = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return platform::to_qstring(lv_.cell(pos, index.column()).text);
    case Qt::ToolTipRole: {
        const std::string& tip = lv_.cell(pos, index.column()).tooltip;
        if (tip.empty()) return {};
        return platform::to_qstring(tip);
    }
    case Qt::TextAlignmentRole:
        // cell() takes the column from 0 but header() from 1. The check is needed because columns_
        // is at least 1 even when the list has no headers.
        if (index.column() < lv_.column_count() && lv_.header(index.column() + 1).right)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= lv_.column_count()) return {};
    const platform::ListColumn& c = lv_.header(section + 1);
    if (role == Qt::DisplayRole) return platform::to_qstring(c.text);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

// Must be called before the list grows, because rowCount reads the list directly. An insert at
// position 3 is announced as row 2.
void ListViewModel::lv_about_to_insert(long pos) {
    in_change_ = true;
    beginInsertRows(QModelIndex(), static_cast<int>(pos - 1), static_cast<int>(pos - 1));
}

void ListViewModel::lv_inserted(long) {
    endInsertRows();
    in_change_ = false;
}

void ListViewModel::lv_about_to_remove(long pos) {
    // Set before beginRemoveRows, since Qt's selection model drops the row during that call and
    // on_view would otherwise clear marks in the list.
    in_change_ = true;
    beginRemoveRows(QModelIndex(), static_cast<int>(pos - 1), static_cast<int>(pos - 1));
}

void ListViewModel::lv_removed(long) {
    endRemoveRows();
    in_change_ = false;
}

void ListViewModel::lv_about_to_reset() {
    in_change_ = true;
    beginResetModel();
}

void ListViewModel::lv_reset() {
    endResetModel();
    in_change_ = false;
    // The reset empties Qt's selection, so the marks are applied again once the new rows are in
    // place.
    emit selectionReset();
}

void ListViewModel::lv_cell_changed(long pos, int column) {
    if (column >= columns_) {
        // A sub-item beyond the headers is kept but not shown.
        return;
    }
    const QModelIndex i = index(static_cast<int>(pos - 1), column);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::ToolTipRole});
}

void ListViewModel::lv_cells_changed() {
    // An empty list has no last row to form a valid range with.
    if (lv_.Count() == 0) return;
    emit dataChanged(index(0, 0), index(static_cast<int>(lv_.Count() - 1), columns_ - 1),
                     {Qt::DisplayRole, Qt::ToolTipRole});
}

void ListViewModel::lv_selection_changed(long pos) { emit rowSelectionChanged(static_cast<int>(pos - 1)); }

// columns_ holds the count Qt was last told, so it changes only between the begin and end calls.
// Going from 3 headers to 5 inserts columns 3 to 4, and going back removes the same two. With no
// headers one column remains. headersChanged comes last so that the view already has the new
// columns when it sets their widths.
void ListViewModel::lv_headers_changed() {
    const int n = std::max(1, lv_.column_count());
    if (n > columns_) {
        beginInsertColumns(QModelIndex(), columns_, n - 1);
        columns_ = n;
        endInsertColumns();
    } else if (n < columns_) {
        beginRemoveColumns(QModelIndex(), n, columns_ - 1);
        columns_ = n;
        endRemoveColumns();
    }
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    emit headersChanged();
}

void ListViewModel::lv_selections_reset() { emit selectionReset(); }

void ListViewModel::lv_ensure_visible(long pos) { emit ensureVisibleRequested(static_cast<int>(pos - 1)); }

// --- Selection in step with the marks ---

ListViewSelection::ListViewSelection(ListViewModel* model, QItemSelectionModel* selection,
                                     QObject* parent)
    : QObject(parent), model_(model), selection_(selection) {
    connect(model_, &ListViewModel::rowSelectionChanged, this, &ListViewSelection::on_row);
    connect(model_, &ListViewModel::selectionReset, this, &ListViewSelection::apply_marks);
    connect(selection_, &QItemSelectionModel::selectionChanged, this, &ListViewSelection::on_view);
    // Takes over marks set before this object was connected.
    apply_marks();
}

// Rebuilds the view's selection from the marks, joining neighbouring marked rows into one range.
// The loop runs one position past the end so that a run reaching the last row is closed too: with
// positions 2, 3 and 5 marked out of 5, the ranges are rows 1 to 2 (closed at p = 4) and row 4
// (closed at p = 6).
void ListViewSelection::apply_marks() {
    const platform::ListView& lv = model_->list();
    const int last_col = model_->columnCount() - 1;
    QItemSelection sel;
    long from = 0;
    for (long p = 1; p <= lv.Count() + 1; ++p) {
        const bool marked = p <= lv.Count() && lv.Selected(p);
        if (marked && from == 0) from = p;
        if (!marked && from != 0) {
            sel.select(model_->index(static_cast<int>(from - 1), 0),
                       model_->index(static_cast<int>(p - 2), last_col));
            from = 0;
        }
    }
    // Keeps on_view from writing this selection back into the list as if the user had made it.
    syncing_ = true;
    selection_->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    syncing_ = false;
}

void ListViewSelection::on_row(int row) {
    // A mark that on_view is just writing already matches the view, so its notification is
    // dropped.
    if (syncing_) return;
    const platform::ListView& lv = model_->list();
    if (row < 0 || row >= lv.Count()) return;
    syncing_ = true;
    selection_->select(model_->index(row, 0),
                       (lv.Selected(row + 1) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                           QItemSelectionModel::Rows);
    syncing_ = false;
}

void ListViewSelection::on_view(const QItemSelection& selected, const QItemSelection& deselected) {
    // Changes the rows' own removal or reset causes are not the user's.
    if (syncing_ || model_->in_structural_change()) return;
    platform::ListView& lv = model_->list();
    syncing_ = true;
    auto mark = [&lv](const QItemSelection& s, bool on) {
        for (const QItemSelectionRange& r : s)
            for (int row = r.top(); row <= r.bottom(); ++row)
                if (row < lv.Count()) lv.set_selected(row + 1, on);
    };
    // Qt reports only the differences, so marks of rows in neither set stay as they are.
    mark(deselected, false);
    mark(selected, true);
    syncing_ = false;
}

// --- Table view ---

ListTable::ListTable(platform::ListView& lv, QWidget* parent) : QTableView(parent) {
    model_ = new ListViewModel(lv, this);
    setModel(model_);
    // Must follow setModel, which gives the view the selection model that is linked here.
    sync_ = new ListViewSelection(model_, selectionModel(), this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(model_, &ListViewModel::ensureVisibleRequested, this, [this](int row) {
        scrollTo(model_->index(row, 0));
    });
    connect(model_, &ListViewModel::headersChanged, this, &ListTable::apply_widths);
    // The signal reports later header changes only, so the present widths are applied once here.
    apply_widths();
}

// Widths are in twips, 1440 to the inch, and are rounded to the nearest pixel: at 96 dpi, 1500
// twips give 100 pixels and 1000 give 67. A width of 0 or less hides the column, and a later
// positive width shows it again.
void ListTable::apply_widths() {
    const platform::ListView& lv = model_->list();
    const double px_per_twip = logicalDpiX() / 1440.0;
    for (int k = 1; k <= lv.column_count(); ++k) {
        const float w = lv.header(k).width;
        if (w <= 0) {
            setColumnHidden(k - 1, true);
        } else {
            setColumnHidden(k - 1, false);
            setColumnWidth(k - 1, static_cast<int>(w * px_per_twip + 0.5));
        }
    }
}

} // namespace ui
