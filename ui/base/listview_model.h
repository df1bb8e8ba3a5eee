#pragma once
// Shows a platform::ListView in Qt: a table model over its rows (texts and tooltips converted
// from Windows-1252, header texts and alignment), a helper that keeps a view's selection in
// step with the rows' Selected flags in both directions, and a plain table view of it.
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QTableView>

#include "platform/listview.h"

namespace ui {

class ListViewModel : public QAbstractTableModel, public platform::ListViewObserver {
    Q_OBJECT
public:
    explicit ListViewModel(platform::ListView& lv, QObject* parent = nullptr);
    ~ListViewModel() override;

    platform::ListView& list() const { return lv_; }
    // True between the "about to" and the closing notification of a structural change.
    bool in_structural_change() const { return in_change_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // Row numbers from 0.
    void rowSelectionChanged(int row);
    // All marks may have changed (after a sort, a clear or a reset of the rows).
    void selectionReset();
    void ensureVisibleRequested(int row);
    void headersChanged();

private:
    void lv_about_to_insert(long pos) override;
    void lv_inserted(long pos) override;
    void lv_about_to_remove(long pos) override;
    void lv_removed(long pos) override;
    void lv_about_to_reset() override;
    void lv_reset() override;
    void lv_cell_changed(long pos, int column) override;
    void lv_cells_changed() override;
    void lv_selection_changed(long pos) override;
    void lv_headers_changed() override;
    void lv_ensure_visible(long pos) override;
    void lv_selections_reset() override;

    platform::ListView& lv_;
    bool in_change_ = false;
    int columns_ = 0;
};

// Keeps a selection model and the rows' Selected flags in step: marks set by the program
// select the rows in the view, rows the user selects become marked.
class ListViewSelection : public QObject {
    Q_OBJECT
public:
    ListViewSelection(ListViewModel* model, QItemSelectionModel* selection, QObject* parent = nullptr);

    // Selects exactly the marked rows.
    void apply_marks();

private:
    void on_row(int row);
    void on_view(const QItemSelection& selected, const QItemSelection& deselected);

    ListViewModel* model_;
    QItemSelectionModel* selection_;
    bool syncing_ = false;
};

// A plain table view of a list view: whole rows selected, several at once, column widths
// from the headers' twips (width 0 hides a column), scrolled where the program asks.
class ListTable : public QTableView {
    Q_OBJECT
public:
    explicit ListTable(platform::ListView& lv, QWidget* parent = nullptr);

    ListViewModel* list_model() const { return model_; }
    ListViewSelection* list_selection() const { return sync_; }
    // Applies the headers' widths in twips to the columns.
    void apply_widths();

private:
    ListViewModel* model_;
    ListViewSelection* sync_;
};

} // namespace ui
