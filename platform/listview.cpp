#include "platform/listview.h"

#include <algorithm>
#include <numeric>

#include "platform/error.h"
#include "platform/text.h"

namespace platform {

namespace {

const ListCell& empty_cell() {
    static const ListCell c;
    return c;
}

// The errors the list control raises.
[[noreturn]] void not_found() { throw Error("Element not found"); }
[[noreturn]] void out_of_bounds() { throw Error("Index out of bounds"); }
[[noreturn]] void not_unique() { throw Error("Key is not unique in collection"); }

} // namespace

// --- Column headers ---

void ListView::set_column_count(int n) {
    columns_.resize(n < 0 ? 0 : static_cast<size_t>(n));
    notify([](ListViewObserver* o) { o->lv_headers_changed(); });
}

void ListView::check_header(int k) const {
    if (k < 1 || k > column_count()) out_of_bounds();
}

const ListColumn& ListView::header(int k) const {
    check_header(k);
    return columns_[k - 1];
}

void ListView::set_header_text(int k, const std::string& text) {
    check_header(k);
    columns_[k - 1].text = text;
    notify([](ListViewObserver* o) { o->lv_headers_changed(); });
}

void ListView::set_header_width(int k, float twips) {
    check_header(k);
    columns_[k - 1].width = twips;
    notify([](ListViewObserver* o) { o->lv_headers_changed(); });
}

void ListView::set_header_right(int k, bool right) {
    check_header(k);
    columns_[k - 1].right = right;
    notify([](ListViewObserver* o) { o->lv_headers_changed(); });
}

// --- Rows ---

void ListView::update_index() const {
    for (size_t i = index_from_; i < rows_.size(); ++i) index_[rows_[i].key] = static_cast<long>(i);
    index_from_ = rows_.size();
}

long ListView::find_or_0(const std::string& key) const {
    if (index_from_ < rows_.size()) update_index();
    auto it = index_.find(key);
    return it == index_.end() ? 0 : it->second + 1;
}

long ListView::Find(const std::string& key) const {
    long pos = find_or_0(key);
    if (pos == 0) not_found();
    return pos;
}

long ListView::Add(const std::string& key, const std::string& text) {
    if (find_or_0(key) != 0) not_unique();
    long pos = Count() + 1;
    notify([pos](ListViewObserver* o) { o->lv_about_to_insert(pos); });
    ListRow r;
    r.key = key;
    r.cells.resize(1);
    r.cells[0].text = text;
    rows_.push_back(std::move(r));
    if (index_from_ == rows_.size() - 1) {
        index_.emplace(key, pos - 1);
        index_from_ = rows_.size();
    }
    notify([pos](ListViewObserver* o) { o->lv_inserted(pos); });
    return pos;
}

void ListView::Clear() {
    notify([](ListViewObserver* o) { o->lv_about_to_reset(); });
    rows_.clear();
    index_.clear();
    index_from_ = 0;
    focus_key_.clear();
    editing_key_.clear();
    notify([](ListViewObserver* o) { o->lv_reset(); });
}

void ListView::Remove(const std::string& key) { Remove(Find(key)); }

void ListView::Remove(long pos) {
    check_pos(pos);
    notify([pos](ListViewObserver* o) { o->lv_about_to_remove(pos); });
    const std::string& key = rows_[pos - 1].key;
    if (key == focus_key_) focus_key_.clear();
    if (key == editing_key_) editing_key_.clear();
    index_.erase(key);
    index_from_ = std::min(index_from_, static_cast<size_t>(pos - 1));
    rows_.erase(rows_.begin() + (pos - 1));
    notify([pos](ListViewObserver* o) { o->lv_removed(pos); });
}

void ListView::check_pos(long pos) const {
    if (pos < 1 || pos > Count()) out_of_bounds();
}

const ListRow& ListView::row(long pos) const {
    check_pos(pos);
    return rows_[pos - 1];
}

ListRow& ListView::row_mut(long pos) {
    check_pos(pos);
    return rows_[pos - 1];
}

const ListCell& ListView::cell(long pos, int column) const {
    const ListRow& r = row(pos);
    if (column < 0) out_of_bounds();
    if (static_cast<size_t>(column) >= r.cells.size()) return empty_cell();
    return r.cells[column];
}

void ListView::set_cell(long pos, int column, std::string text, std::string tip) {
    ListRow& r = row_mut(pos);
    if (column < 0) out_of_bounds();
    if (static_cast<size_t>(column) >= r.cells.size()) r.cells.resize(column + 1);
    r.cells[column].text = std::move(text);
    r.cells[column].tooltip = std::move(tip);
    notify([pos, column](ListViewObserver* o) { o->lv_cell_changed(pos, column); });
}

void ListView::set_cell_text(long pos, int column, const std::string& text) {
    set_cell(pos, column, text, cell(pos, column).tooltip);
}

void ListView::set_cell_tooltip(long pos, int column, const std::string& tip) {
    set_cell(pos, column, cell(pos, column).text, tip);
}

void ListView::set_selected(long pos, bool sel) {
    ListRow& r = row_mut(pos);
    if (r.selected == sel) return;
    r.selected = sel;
    notify([pos](ListViewObserver* o) { o->lv_selection_changed(pos); });
}

long ListView::selected_count() const {
    return static_cast<long>(
        std::count_if(rows_.begin(), rows_.end(), [](const ListRow& r) { return r.selected; }));
}

// --- Focus, scrolling, label editing ---

long ListView::focus() const { return focus_key_.empty() ? 0 : find_or_0(focus_key_); }

void ListView::set_focus(long pos) {
    if (pos == 0) {
        focus_key_.clear();
    } else {
        focus_key_ = row(pos).key;
    }
    notify([pos](ListViewObserver* o) { o->lv_focus_changed(pos); });
}

void ListView::EnsureVisible(long pos) {
    ensure_key_ = row(pos).key;
    notify([pos](ListViewObserver* o) { o->lv_ensure_visible(pos); });
}

long ListView::editing() const { return editing_key_.empty() ? 0 : find_or_0(editing_key_); }

void ListView::set_editing(long pos) {
    editing_key_ = pos == 0 ? std::string() : row(pos).key;
}

// --- Sorting ---

void ListView::sort_by(int column) {
    if (column < 0) out_of_bounds();
    sort_key_ = column;
    // Compare upper-cased copies once built, not per comparison.
    std::vector<std::string> keys(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const auto& cells = rows_[i].cells;
        if (static_cast<size_t>(column) < cells.size()) keys[i] = UCase(cells[column].text);
    }
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) {
        // std::string compares char_traits<char>, which is signed; compare as code units.
        const std::string& x = keys[a];
        const std::string& y = keys[b];
        return std::lexicographical_compare(
            x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
                return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
            });
    });
    notify([](ListViewObserver* o) { o->lv_about_to_reset(); });
    std::vector<ListRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i : order) sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
    index_from_ = 0;
    notify([](ListViewObserver* o) { o->lv_reset(); });
}

// --- Observers ---

void ListView::add_observer(ListViewObserver* o) {
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void ListView::remove_observer(ListViewObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

} // namespace platform
