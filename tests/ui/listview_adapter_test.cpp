/*
 * Checks that a platform::ListView and the Qt classes laid over it stay in step. Each test fills a
 * list first and then builds a ListViewModel or ListTable on it, so rows already present have to
 * show up as well as later changes. Changes to the list must reach the model or view, and clicks
 * in the view must come back as marks in the list. List positions count from 1, model rows from 0.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/listview.h"
#include "ui/base/listview_model.h"

namespace {

// Header numbers count from 1, but sub-item 1 is already the second column, because the row's own
// text fills the first. Sub-item 2 therefore belongs to header 3, whose width 0 hides it.
void fill(platform::ListView& lv) {
    lv.set_column_count(3);
    lv.set_header_text(1, "Name");
    // Texts go in as single Latin-1 bytes (F6 is ö); the model must return them as Unicode.
    lv.set_header_text(2, "H\xF6he");
    lv.set_header_right(2, true);
    lv.set_header_width(3, 0);
    lv.Add("I0", "B\xE4r");
    lv.Add("I1", "Alm");
    lv.Add("I2", "Camp");
    lv.set_sub_item(1, 1, "100 ");
    lv.set_sub_tooltip(1, 1, "100 m");
    // The hidden column starts as a copy of the name and serves as a sort key that can be changed
    // separately.
    for (long p = 1; p <= 3; ++p) lv.set_sub_item(p, 2, lv.Text(p));
}

std::vector<int> selected_rows(QItemSelectionModel* sel) {
    std::vector<int> r;
    for (const QModelIndex& i : sel->selectedRows()) r.push_back(i.row());
    // selectedRows() promises no order, so the rows are sorted before being compared.
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

TEST(ListViewAdapter, ShowsTextsTooltipsHeadersAndAlignment) {
    platform::ListView lv;
    fill(lv);
    ui::ListViewModel m(lv);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QString::fromUtf8("B\u00e4r"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), "100 ");
    EXPECT_EQ(m.data(m.index(0, 1), Qt::ToolTipRole).toString(), "100 m");
    EXPECT_FALSE(m.data(m.index(1, 1), Qt::ToolTipRole).isValid());
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("H\u00f6he"));
    EXPECT_TRUE(m.data(m.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);

    // Changes of the list reach the model.
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    lv.set_text(2, "Alpe");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "Alpe");
    lv.Add("I3", "Dorf");
    EXPECT_EQ(m.rowCount(), 4);
    // Removes by key, not position: Bär goes and Alpe moves up to model row 0.
    lv.Remove("I0");
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "Alpe");
    lv.sort_by(0);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "Alpe");
    EXPECT_EQ(m.data(m.index(2, 0)).toString(), "Dorf");
    lv.Clear();
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(ListViewAdapter, SelectionFollowsTheMarksBothWays) {
    platform::ListView lv;
    fill(lv);
    ui::ListTable view(lv);
    view.resize(400, 200);
    view.show();
    QItemSelectionModel* sel = view.selectionModel();

    // Marks set by the program select rows.
    lv.set_selected(1, true);
    lv.set_selected(3, true);
    EXPECT_EQ(selected_rows(sel), (std::vector<int>{0, 2}));
    lv.set_selected(1, false);
    EXPECT_EQ(selected_rows(sel), (std::vector<int>{2}));

    // A sort moves the selection with its rows: Camp (row 3) goes to the top.
    lv.set_sub_item(3, 2, "Aaa");
    // The keys are now Bär, Alm, Aaa, so the order becomes Camp, Alm, Bär.
    lv.sort_by(2);
    EXPECT_EQ(lv.Text(1), "Camp");
    EXPECT_EQ(selected_rows(sel), (std::vector<int>{0}));
    EXPECT_TRUE(lv.Selected(1));

    // A click by the user marks exactly that row.
    lv.set_selected(2, true);
    // Alm at position 2 is marked beforehand so that the plain click has a mark to clear.
    const QRect r = view.visualRect(view.model()->index(0, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_TRUE(lv.Selected(1));
    EXPECT_FALSE(lv.Selected(2));
    EXPECT_FALSE(lv.Selected(3));
    // Ctrl-click adds a row.
    const QRect r3 = view.visualRect(view.model()->index(2, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, r3.center());
    EXPECT_TRUE(lv.Selected(1));
    EXPECT_TRUE(lv.Selected(3));
    EXPECT_EQ(lv.selected_count(), 2);

    // Removing a marked row leaves the other marks as they are.
    lv.Remove(1L);
    // Bär moves up from position 3 to 2, which is model row 1, and keeps its mark.
    EXPECT_TRUE(lv.Selected(2));
    EXPECT_EQ(lv.selected_count(), 1);
    EXPECT_EQ(selected_rows(sel), (std::vector<int>{1}));
}

TEST(ListViewAdapter, WidthsFromTwipsAndHiddenKeyColumn) {
    platform::ListView lv;
    fill(lv);
    lv.set_header_width(1, 1440);
    ui::ListTable view(lv);
    EXPECT_TRUE(view.isColumnHidden(2));
    EXPECT_FALSE(view.isColumnHidden(0));
    // 1440 twips are one inch, hence exactly the logical DPI in pixels.
    EXPECT_EQ(view.columnWidth(0), view.logicalDpiX());
    lv.set_header_width(3, 720);
    EXPECT_FALSE(view.isColumnHidden(2));
    // Requests to scroll a row into view reach the view.
    QSignalSpy spy(view.list_model(), &ui::ListViewModel::ensureVisibleRequested);
    lv.EnsureVisible(3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
}
