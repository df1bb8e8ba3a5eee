#pragma once
// A headless model of the report-mode list view: column headers, rows keyed by text with a
// text, a tooltip and sub-items (each with text and tooltip), a mark (Selected) per row, the
// focused row, scroll requests and a sort by one column's text. The model code writes and
// sorts it; a window shows it through an observer (ui/base/listview_model.h).
//
// Positions count from 1 as the list control does; column 0 is the row's own text and
// column k (1 ..) its sub-item k. Headers are numbered 1 .. column_count(): header k + 1
// belongs to column k.
//
// Errors (platform::Error): a duplicate key on add, a key that no row has, a position or
// header outside the list.
#include <cstdint>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ListCell {
    std::string text;
    std::string tooltip;
};

struct ListColumn {
    std::string text;
    float width = 1440;     // twips
    bool right = false;     // right-aligned
};

// A text of up to 31 characters kept in place, a longer one on the heap: the one stored
// text of a computed row (its sort key, as a rule) costs no heap block of its own.
class ShortText {
public:
    ShortText() = default;
    ShortText(const ShortText& o) { assign(o.view()); }
    ShortText(ShortText&& o) noexcept {
        std::memcpy(b_, o.b_, sizeof b_);
        o.b_[len_at] = 0;
    }
    ShortText& operator=(const ShortText& o) {
        if (this != &o) assign(o.view());
        return *this;
    }
    ShortText& operator=(ShortText&& o) noexcept {
        if (this != &o) {
            release();
            std::memcpy(b_, o.b_, sizeof b_);
            o.b_[len_at] = 0;
        }
        return *this;
    }
    ~ShortText() { release(); }

    std::string_view view() const {
        if (len() != on_heap) return std::string_view(b_, len());
        return std::string_view(heap_p(), heap_n());
    }
    bool empty() const { return len() == 0; }
    void assign(std::string_view t);
    void clear() {
        release();
        b_[len_at] = 0;
    }

private:
    // b_[0 .. 30] the text in place, b_[31] its length; or, with b_[31] == on_heap, the
    // heap block's address and length in b_[0 .. 15] (a heap text is never empty).
    static constexpr size_t len_at = 31;
    static constexpr unsigned char on_heap = 255;
    unsigned char len() const { return static_cast<unsigned char>(b_[len_at]); }
    char* heap_p() const {
        char* p;
        std::memcpy(&p, b_, sizeof p);
        return p;
    }
    size_t heap_n() const {
        size_t n;
        std::memcpy(&n, b_ + sizeof(char*), sizeof n);
        return n;
    }
    void release() {
        if (len() == on_heap) delete[] heap_p();
    }
    char b_[32] = {};
};
static_assert(sizeof(ShortText) == 32);

struct ListRow {
    std::string key;
    // cells[0] the row's text, cells[k] sub-item k. In a computed row (see add_computed) the
    // first columns come from the list's cell source, and cells holds only the columns after
    // them, from cells[0] on; while only the first of those has a text (and no tooltip), that
    // text is kept in `first_stored` and cells stays empty.
    std::vector<ListCell> cells;
    ShortText first_stored;
    bool selected = false;
    bool computed = false;
    unsigned char computed_tag = 0; // what the row's owner asked to be kept for its cells
};

// Makes the text and tooltip of one computed cell from the row's key and the tag it was
// added with.
using CellSource = std::function<void(const std::string& key, int tag, int column, ListCell& out)>;

// Follows every change of a ListView. The "about to" calls come before the change, the
// others after it, so that an item model can bracket them.
class ListViewObserver {
public:
    virtual ~ListViewObserver() = default;
    virtual void lv_about_to_insert(long pos) {}
    virtual void lv_inserted(long pos) {}
    virtual void lv_about_to_remove(long pos) {}
    virtual void lv_removed(long pos) {}
    // Rows replaced, reordered or cleared as a whole.
    virtual void lv_about_to_reset() {}
    virtual void lv_reset() {}
    virtual void lv_cell_changed(long pos, int column) {}
    // Cells of many rows changed at once (see ListView::CellNoticesHeld).
    virtual void lv_cells_changed() {}
    virtual void lv_selection_changed(long pos) {}
    // The marks of many rows changed at once (set_marks).
    virtual void lv_selections_reset() {}
    virtual void lv_headers_changed() {}
    virtual void lv_ensure_visible(long pos) {}
    virtual void lv_focus_changed(long pos) {}
};

class ListView {
public:
    ListView() = default;
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    // --- Column headers (1-based) ---
    void set_column_count(int n);
    int column_count() const { return static_cast<int>(columns_.size()); }
    const ListColumn& header(int k) const;
    void set_header_text(int k, const std::string& text);
    void set_header_width(int k, float twips);
    void set_header_right(int k, bool right);

    // --- Rows ---
    long Count() const { return count_; }
    // Adds a row at the end; a key that another row has already is refused with an Error.
    // Returns the new row's position.
    long Add(const std::string& key, const std::string& text);
    // The same for a row whose first columns (as many as the cell source serves) are made by
    // the cell source when they are read, instead of being stored: a large list then holds
    // no texts for its rows. Setting one of those cells stores the row's cells as texts.
    long add_computed(const std::string& key, int tag);
    // A new row with another key and the same cells, mark, kind and tag as r.
    long add_like(const std::string& key, ListRow r); // by value: r may be a row of this list
    void set_cell_source(int columns, CellSource source);
    bool has_cell_source() const { return static_cast<bool>(source_); }
    // True when column of the row at pos is made by the cell source.
    bool computed_cell(long pos, int column) const {
        return row(pos).computed && column >= 0 && column < source_columns_;
    }
    // The record behind a computed row has changed: its cells are made anew when read, with
    // the tag given, and the observers hear of each of them. The row keeps its place.
    void computed_anew(long pos, int tag);
    // Removes all rows at once.
    void Clear();
    void Remove(const std::string& key);
    void Remove(long pos);
    // Position of the row with that key; Error when none has it.
    long Find(const std::string& key) const;
    // Position of the row with that key, 0 when none has it.
    long find_or_0(const std::string& key) const;
    bool exists(const std::string& key) const { return find_or_0(key) != 0; }

    const ListRow& row(long pos) const;
    const std::string& Key(long pos) const { return row(pos).key; }
    const std::string& Text(long pos) const { return cell(pos, 0).text; }
    const std::string& ToolTip(long pos) const { return cell(pos, 0).tooltip; }
    // Sub-item k (1 ..) of a row; an empty cell when never set.
    const std::string& SubItem(long pos, int k) const { return cell(pos, k).text; }
    const std::string& SubToolTip(long pos, int k) const { return cell(pos, k).tooltip; }
    const ListCell& cell(long pos, int column) const;
    bool Selected(long pos) const { return row(pos).selected; }

    void set_text(long pos, const std::string& text) { set_cell_text(pos, 0, text); }
    void set_tooltip(long pos, const std::string& tip) { set_cell_tooltip(pos, 0, tip); }
    void set_sub_item(long pos, int k, const std::string& text) { set_cell_text(pos, k, text); }
    void set_sub_tooltip(long pos, int k, const std::string& tip) { set_cell_tooltip(pos, k, tip); }
    void set_cell_text(long pos, int column, const std::string& text);
    void set_cell_tooltip(long pos, int column, const std::string& tip);
    // Taken by value: the texts may come from a cell of this list.
    void set_cell(long pos, int column, std::string text, std::string tip);
    // While one of these lives, cell changes are told to the observers once, as
    // lv_cells_changed when the last one ends, instead of one lv_cell_changed per cell: for
    // jobs that rewrite a column of a long list.
    class CellNoticesHeld {
    public:
        explicit CellNoticesHeld(ListView& lv) : lv_(lv) { ++lv_.held_; }
        ~CellNoticesHeld();
        CellNoticesHeld(const CellNoticesHeld&) = delete;
        CellNoticesHeld& operator=(const CellNoticesHeld&) = delete;

    private:
        ListView& lv_;
    };
    // While one of these lives, the observers are told of no single change: the first one
    // announces a reset when it begins and the last one ends it, so that a window shows the
    // rows, cells and marks anew once, instead of following thousands of removed and added
    // rows one by one.
    class RowNoticesHeld {
    public:
        explicit RowNoticesHeld(ListView& lv);
        ~RowNoticesHeld();
        RowNoticesHeld(const RowNoticesHeld&) = delete;
        RowNoticesHeld& operator=(const RowNoticesHeld&) = delete;

    private:
        ListView& lv_;
    };
    void set_selected(long pos, bool sel);
    // Number of marked rows.
    long selected_count() const;
    // Sets every row's mark to mark(pos, marked now) with one notification for all rows, so
    // that marking or inverting a long list costs one pass.
    void set_marks(const std::function<bool(long pos, bool marked)>& mark);

    // --- Focus, scrolling, label editing ---
    // The focused row (the control's selected item); 0 when none. It follows its row
    // through sorts and is dropped with it.
    long focus() const;
    void set_focus(long pos);
    // Asks the window to scroll that row into view; the last request is kept.
    void EnsureVisible(long pos);
    // Key of the row last asked to be scrolled into view ("" before the first request).
    const std::string& last_ensure_visible() const { return ensure_key_; }
    bool label_edit() const { return label_edit_; }
    void set_label_edit(bool on) { label_edit_ = on; }
    // The row whose label is being edited in place, 0 when none.
    long editing() const;
    void set_editing(long pos);

    // --- Sorting ---
    // Orders the rows ascending by the text of one column, comparing the code page's
    // character codes without regard to letter case; equal texts keep their order.
    void sort_by(int column);
    int sort_key() const { return sort_key_; }
    void set_sort_key(int column) { sort_key_ = column; }
    void Sort() { sort_by(sort_key_); }

    // --- Observers (not owned; remove before destruction) ---
    void add_observer(ListViewObserver* o);
    void remove_observer(ListViewObserver* o);

private:
    ListRow& row_mut(long pos);
    // Appends a row (its key must be new) and tells the observers.
    long push_row(ListRow&& r);
    void check_pos(long pos) const;
    void check_header(int k) const;
    template <class F> void notify(F f) {
        if (rows_held_ > 0) return;
        for (ListViewObserver* o : observers_) f(o);
    }

    // Rows live in slots; a removed row leaves a dead slot behind until the slots are
    // compacted, so that removing from the middle does not shift every later row. A
    // Fenwick tree over the live flags turns positions into slots and back in logarithmic
    // time; while no slot is dead, position and slot differ by one.
    size_t slot_of(long pos) const;
    long pos_of(size_t slot) const;
    void tree_add(size_t slot, long delta);
    void tree_push(long value);
    void tree_build();
    void compact();
    void rebuild_from(std::vector<ListRow>&& rows);
    // The stored cell of a column, nullptr when none is stored as a cell (computed, never
    // set, or the text kept in first_stored).
    const ListCell* stored(const ListRow& r, int column) const;
    // The stored text of a column, whichever way it is kept ("" when none).
    std::string_view stored_text(const ListRow& r, int column) const;
    // The stored cells of a computed row from its first stored column on, as cells.
    static std::vector<ListCell> stored_cells(const ListRow& r);
    void compute(const ListRow& r, int column, ListCell& out) const;
    // Turns a computed row into one whose cells are all stored.
    void materialize(ListRow& r);
    size_t dead() const { return slots_.size() - static_cast<size_t>(count_); }

    std::vector<ListColumn> columns_;
    std::vector<ListRow> slots_;
    std::vector<unsigned char> alive_;
    std::vector<long> tree_;     // 1-based Fenwick tree over alive_
    long count_ = 0;
    // Key -> slot of a live row: open addressing over the slot numbers, the keys themselves
    // read from the rows, so that a long list holds each key once.
    class KeyIndex {
    public:
        void clear();
        void reserve(size_t n);
        // The slot of the row with this key, or npos.
        size_t find(std::string_view key, const std::vector<ListRow>& rows) const;
        // The key (not in the index) of the row in slot.
        void insert(std::string_view key, size_t slot);
        void erase(std::string_view key, const std::vector<ListRow>& rows);
        // Every slot s becomes neu[s].
        void renumber(const std::vector<uint32_t>& neu);
        static constexpr size_t npos = static_cast<size_t>(-1);

    private:
        struct Entry {
            uint32_t slot1 = 0; // the slot + 1; 0: an empty entry
            uint32_t hash = 0;
        };
        static uint32_t hash_of(std::string_view key);
        size_t at(uint32_t h, std::string_view key, const std::vector<ListRow>& rows) const;
        std::vector<Entry> entries_; // a power of two in size, at most half of them used
        size_t used_ = 0;
    };
    KeyIndex index_;
    std::string focus_key_;
    std::string editing_key_;
    std::string ensure_key_;
    int sort_key_ = 0;
    bool label_edit_ = false;
    std::vector<ListViewObserver*> observers_;
    int source_columns_ = 0;
    CellSource source_;
    // Computed cells handed out by reference: the last few stay valid.
    mutable ListCell computed_[8];
    mutable size_t computed_next_ = 0;
    int held_ = 0;              // CellNoticesHeld alive
    int rows_held_ = 0;         // RowNoticesHeld alive
    bool held_changed_ = false; // a cell changed while they were
};

} // namespace platform
