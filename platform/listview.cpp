/*
 * Keeps the rows, column headers, selection and focus of a list control and tells observers about
 * changes. Rows lie in slots: a removed row may leave a dead slot behind, a tree of counts
 * translates between 1-based positions and slots, and a hash index leads from a key to its slot.
 * Whatever moves rows must therefore bring the index, the live flags and the tree back into step,
 * as compact and sort_by do. Cells are either stored in the row or computed on demand by a source
 * function; writing to a computed cell first turns its whole row into stored text.
 */
#include "platform/listview.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/error.h"
#include "platform/text.h"

namespace platform {

namespace {

// One lasting cell stands for all missing ones, so that cell can return a reference even where a
// row stores nothing.
const ListCell& empty_cell() {
    static const ListCell c;
    return c;
}

// The errors the list control raises.
[[noreturn]] void not_found() { throw Error("Element not found"); }
[[noreturn]] void out_of_bounds() { throw Error("Index out of bounds"); }
[[noreturn]] void not_unique() { throw Error("Key is not unique in collection"); }

} // namespace

// --- Short texts ---

void ShortText::assign(std::string_view t) {
    // A heap text of the same length is overwritten in its block without a new allocation. memmove
    // is needed because t may be a view into that block.
    if (len() == on_heap && heap_n() == t.size() && !t.empty()) {
        std::memmove(heap_p(), t.data(), t.size());
        return;
    }
    if (t.size() <= len_at) {
        // t may lie in this text's own heap block: copy before freeing it.
        char tmp[len_at];
        std::memcpy(tmp, t.data(), t.size());
        release();
        std::memcpy(b_, tmp, t.size());
        // The byte at len_at holds the length of a text kept inside b_, or the mark on_heap when
        // b_ holds a pointer and a length instead.
        b_[len_at] = static_cast<char>(t.size());
        return;
    }
    // The new block is filled before the old one is released, since t may point into the old one.
    // If the allocation throws, the text is still unchanged.
    char* p = new char[t.size()];
    std::memcpy(p, t.data(), t.size());
    const size_t n = t.size();
    release();
    // b_ is a character buffer, so pointer and length are copied in bytewise: the pointer first,
    // the length right behind it.
    std::memcpy(b_, &p, sizeof p);
    std::memcpy(b_ + sizeof p, &n, sizeof n);
    b_[len_at] = static_cast<char>(on_heap);
}

// --- The key index ---

namespace {

// How many parts of at least min_part items a range of n is cut into (1 up to 8 threads).
size_t part_count(size_t n, size_t min_part) {
    // hardware_concurrency may report 0 when the number is unknown, which counts as one thread.
    // 200000 items with a min_part of 32768 give 6 parts if the machine has that many threads.
    const unsigned hw = std::thread::hardware_concurrency();
    const size_t parts = std::clamp<size_t>(hw == 0 ? 1 : hw, 1, 8);
    return std::min(parts, std::max<size_t>(1, n / std::max<size_t>(1, min_part)));
}

// Runs work(from, to) over [0, n) cut into consecutive parts (part_count), each on its own
// thread; work writes only what belongs to its own part.
template <class Work> void in_parts(size_t n, size_t min_part, Work work) {
    const size_t parts = part_count(n, min_part);
    if (parts <= 1) {
        work(size_t{0}, n);
        return;
    }
    // The step is rounded up, so the parts cover the whole range: 10 items in 4 parts give 0-3,
    // 3-6, 6-9 and 9-10. With 9 items in 8 parts the step is 2 and the last parts would start past
    // the end, so the loop skips them.
    const size_t step = (n + parts - 1) / parts;
    std::vector<std::thread> pool;
    // Reserved before the first thread starts, so that the vector does not have to grow while
    // threads run.
    pool.reserve(parts);
    for (size_t p = 1; p < parts; ++p) {
        const size_t from = p * step;
        const size_t to = std::min(n, from + step);
        if (from >= to) continue;
        try {
            pool.emplace_back([&work, from, to] { work(from, to); });
        } catch (const std::system_error&) {
            work(from, to); // no thread to be had: this part here
        }
    }
    // The calling thread does the first part itself. The joins must come before the return because
    // the threads hold work by reference.
    work(size_t{0}, std::min(n, step));
    for (std::thread& t : pool) t.join();
}

} // namespace

// Folds the upper half into the lower. The 32-bit result is stored in each entry, so growing the
// table and closing gaps need no key texts.
uint32_t ListView::KeyIndex::hash_of(std::string_view key) {
    const uint64_t h = std::hash<std::string_view>{}(key);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

void ListView::KeyIndex::clear() {
    entries_.clear();
    entries_.shrink_to_fit();
    used_ = 0;
}

void ListView::KeyIndex::reserve(size_t n) {
    // The capacity is a power of two, so a mask can replace the remainder, and at least twice n,
    // so free entries remain to end each probe. For n = 20 it is 64.
    size_t cap = 16;
    while (cap < 2 * n) cap *= 2;
    if (cap <= entries_.size()) return;
    std::vector<Entry> old(cap);
    old.swap(entries_);
    const size_t mask = cap - 1;
    for (const Entry& e : old) {
        // slot1 is the slot number plus one; 0 marks a free entry.
        if (e.slot1 == 0) continue;
        size_t p = e.hash & mask;
        while (entries_[p].slot1 != 0) p = (p + 1) & mask;
        entries_[p] = e;
    }
}

// Linear probing from the key's home place up to the first free entry. The key text itself is read
// from the row, so rows must still hold the key of an indexed slot when this runs.
size_t ListView::KeyIndex::at(uint32_t h, std::string_view key, const std::vector<ListRow>& rows) const {
    if (entries_.empty()) return npos;
    const size_t mask = entries_.size() - 1;
    for (size_t p = h & mask;; p = (p + 1) & mask) {
        const Entry& e = entries_[p];
        if (e.slot1 == 0) return npos;
        if (e.hash == h && rows[e.slot1 - 1].key == key) return p;
    }
}

size_t ListView::KeyIndex::find(std::string_view key, const std::vector<ListRow>& rows) const {
    const size_t p = at(hash_of(key), key, rows);
    return p == npos ? npos : entries_[p].slot1 - 1;
}

// Does not look for an equal key; push_row does that beforehand.
void ListView::KeyIndex::insert(std::string_view key, size_t slot) {
    // Keeps the table at most half full. The first insert makes 16 entries; the ninth asks for
    // room for 16 keys and gets 32 entries.
    if (2 * (used_ + 1) > entries_.size()) reserve(used_ + 1 > 8 ? 2 * used_ : 8);
    const uint32_t h = hash_of(key);
    const size_t mask = entries_.size() - 1;
    size_t p = h & mask;
    while (entries_[p].slot1 != 0) p = (p + 1) & mask;
    entries_[p] = Entry{static_cast<uint32_t>(slot + 1), h};
    ++used_;
}

// Must run while the row still has its key, because at compares the key text in the slot. An
// unknown key changes nothing.
void ListView::KeyIndex::erase(std::string_view key, const std::vector<ListRow>& rows) {
    size_t hole = at(hash_of(key), key, rows);
    if (hole == npos) return;
    // Later entries of the probe run move back into the gap, so that every entry stays
    // reachable from its home without markers for removed ones.
    const size_t mask = entries_.size() - 1;
    for (size_t j = (hole + 1) & mask; entries_[j].slot1 != 0; j = (j + 1) & mask) {
        const size_t k = entries_[j].hash & mask;
        // k is the entry's home. It may stay only if its home lies after the hole, going round up
        // to j. With the hole at 3 and j at 5, home 4 stays and home 3 moves. Across the end of a
        // table of 16, with the hole at 14 and j at 1, homes 15, 0 and 1 stay and 14 moves.
        const bool stays = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
        if (stays) continue;
        entries_[hole] = entries_[j];
        hole = j;
    }
    entries_[hole] = Entry{};
    --used_;
}

// neu gives the new slot for each old one. Keys and hashes are unchanged, so the entries keep
// their places in the table and only the slot numbers are rewritten.
void ListView::KeyIndex::renumber(const std::vector<uint32_t>& neu) {
    in_parts(entries_.size(), 1 << 16, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (entries_[i].slot1 != 0) entries_[i].slot1 = neu[entries_[i].slot1 - 1] + 1;
    });
}

// --- Column headers ---

void ListView::set_column_count(int n) {
    // A negative count is taken as 0. Cells already stored in the rows are not touched.
    columns_.resize(n < 0 ? 0 : static_cast<size_t>(n));
    notify([](ListViewObserver* o) { o->lv_headers_changed(); });
}

void ListView::check_header(int k) const {
    // Header numbers start at 1, unlike the cell columns, which start at 0.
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

namespace {
// The lowest set bit, which is the number of slots a tree node covers: node 12 covers 4 slots,
// node 8 covers 8.
size_t lowbit(size_t i) { return i & (~i + 1); }
// Dead slots tolerated before compacting: the live rows' number, and at least a few.
constexpr size_t min_dead_for_compact = 64;
} // namespace

void ListView::tree_add(size_t slot, long delta) {
    // Visits the nodes whose range contains the slot. In a tree over 8 slots, slot 4 belongs to
    // nodes 5, 6 and 8.
    for (size_t i = slot + 1; i < tree_.size(); i += lowbit(i)) tree_[i] += delta;
}

void ListView::tree_push(long value) {
    if (tree_.empty()) tree_.push_back(0);
    const size_t i = tree_.size();
    // Node i covers slots (i - lowbit(i), i]: its own value plus the nodes below it.
    long sum = value;
    // Node 8, for example, is its own value plus nodes 7, 6 and 4, so appending a row takes a
    // logarithmic number of steps instead of a rebuild.
    for (size_t j = i - 1; j > i - lowbit(i); j -= lowbit(j)) sum += tree_[j];
    tree_.push_back(sum);
}

void ListView::tree_build() {
    tree_.assign(slots_.size() + 1, 0);
    for (size_t i = 1; i < tree_.size(); ++i) {
        // By the time node i is reached, the nodes below it have added their sums, so it is
        // finished here and can be passed on to its parent. The whole tree takes one pass.
        tree_[i] += alive_[i - 1];
        const size_t j = i + lowbit(i);
        if (j < tree_.size()) tree_[j] += tree_[i];
    }
}

// pos must lie in 1 to Count(); callers check it. Without dead slots the position is the slot plus
// one and the tree is not asked.
size_t ListView::slot_of(long pos) const {
    if (dead() == 0) return static_cast<size_t>(pos - 1);
    // The slot holding the pos-th live row.
    size_t at = 0;
    long rest = pos;
    size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    for (; step > 0; step /= 2) {
        // Skips a block only while it holds fewer live rows than are still wanted, so the search
        // stops just before the slot sought. With live flags 1, 0, 1, 1 and pos 2 it skips the
        // first two slots and returns slot 2.
        if (at + step < tree_.size() && tree_[at + step] < rest) {
            at += step;
            rest -= tree_[at];
        }
    }
    return at;
}

// Counts the live rows up to and including the slot, so the slot itself must be live.
long ListView::pos_of(size_t slot) const {
    if (dead() == 0) return static_cast<long>(slot) + 1;
    long sum = 0;
    for (size_t i = slot + 1; i > 0; i -= lowbit(i)) sum += tree_[i];
    return sum;
}

// The rows come in their final order, all live and with distinct keys. Index and tree are made
// anew, since both refer to slot numbers.
void ListView::rebuild_from(std::vector<ListRow>&& rows) {
    slots_ = std::move(rows);
    count_ = static_cast<long>(slots_.size());
    alive_.assign(slots_.size(), 1);
    tree_build();
    index_.clear();
    index_.reserve(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) index_.insert(slots_[i].key, i);
}

// Keeps the order of the live rows, so their positions do not change and observers need no notice.
// References to rows become invalid.
void ListView::compact() {
    if (dead() == 0) return;
    std::vector<ListRow> live;
    live.reserve(static_cast<size_t>(count_));
    for (size_t i = 0; i < slots_.size(); ++i)
        if (alive_[i]) live.push_back(std::move(slots_[i]));
    rebuild_from(std::move(live));
}

// 0 can stand for a missing key because positions start at 1.
long ListView::find_or_0(const std::string& key) const {
    const size_t slot = index_.find(key, slots_);
    return slot == KeyIndex::npos ? 0 : pos_of(slot);
}

long ListView::Find(const std::string& key) const {
    long pos = find_or_0(key);
    if (pos == 0) not_found();
    return pos;
}

long ListView::push_row(ListRow&& r) {
    // A duplicate key is refused before the first notice, so observers never hear of an insertion
    // that does not follow.
    if (index_.find(r.key, slots_) != KeyIndex::npos) not_unique();
    long pos = Count() + 1;
    notify([pos](ListViewObserver* o) { o->lv_about_to_insert(pos); });
    slots_.push_back(std::move(r));
    alive_.push_back(1);
    tree_push(1);
    ++count_;
    // The index reads keys from the slots, so the row is entered only once it is in place.
    index_.insert(slots_.back().key, slots_.size() - 1);
    notify([pos](ListViewObserver* o) { o->lv_inserted(pos); });
    return pos;
}

long ListView::Add(const std::string& key, const std::string& text) {
    ListRow r;
    r.key = key;
    r.cells.resize(1);
    r.cells[0].text = text;
    return push_row(std::move(r));
}

long ListView::add_computed(const std::string& key, int tag) {
    // Without a source nothing could produce the texts, so an ordinary row is made and the tag is
    // dropped.
    if (!source_) return Add(key, std::string());
    ListRow r;
    r.key = key;
    r.computed = true;
    // The tag is kept in one byte: 300 would become 44.
    r.computed_tag = static_cast<unsigned char>(tag);
    return push_row(std::move(r));
}

void ListView::computed_anew(long pos, int tag) {
    ListRow& r = row_mut(pos);
    if (!r.computed) return;
    r.computed_tag = static_cast<unsigned char>(tag);
    // While cell notices are held, one flag replaces the notice for each column, and the guard's
    // destructor reports the change once.
    if (held_ > 0) {
        held_changed_ = true;
        return;
    }
    for (int c = 0; c < source_columns_; ++c) notify([pos, c](ListViewObserver* o) { o->lv_cell_changed(pos, c); });
}

// The row is taken by value, since adding to slots_ may move the very row that the caller copies.
long ListView::add_like(const std::string& key, ListRow r) {
    long pos;
    if (r.computed) r.cells = stored_cells(r);
    if (r.computed && source_) {
        pos = add_computed(key, r.computed_tag);
        // The computed columns come from the source again; only the stored cells behind them are
        // copied, from column source_columns_ on.
        for (size_t k = 0; k < r.cells.size(); ++k)
            set_cell(pos, source_columns_ + static_cast<int>(k), r.cells[k].text, r.cells[k].tooltip);
    } else {
        // A computed row copied after the source is gone keeps what can be kept: its stored cells.
        const int from = r.computed ? source_columns_ : 0;
        pos = Add(key, r.cells.empty() || from > 0 ? std::string() : r.cells[0].text);
        for (size_t k = 0; k < r.cells.size(); ++k)
            set_cell(pos, from + static_cast<int>(k), r.cells[k].text, r.cells[k].tooltip);
    }
    set_selected(pos, r.selected);
    return pos;
}

void ListView::set_cell_source(int columns, CellSource source) {
    // Rows computed by an earlier source keep their texts.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (alive_[i] && slots_[i].computed) materialize(slots_[i]);
    // Replaced only after the loop, because materialize still needs the old source and its column
    // count.
    source_columns_ = columns < 0 ? 0 : columns;
    source_ = std::move(source);
}

const ListCell* ListView::stored(const ListRow& r, int column) const {
    if (r.computed) {
        if (column < source_columns_) return nullptr;
        // A computed row stores only the columns after the computed ones: with 3 source columns,
        // column 4 is cells[1].
        column -= source_columns_;
    }
    if (static_cast<size_t>(column) >= r.cells.size()) return nullptr;
    return &r.cells[static_cast<size_t>(column)];
}

// The view points into the row's own text and is valid only until that row is changed or moved. A
// computed column gives an empty view.
std::string_view ListView::stored_text(const ListRow& r, int column) const {
    if (r.computed && column == source_columns_ && r.cells.empty()) return r.first_stored.view();
    const ListCell* c = stored(r, column);
    return c ? std::string_view(c->text) : std::string_view();
}

std::vector<ListCell> ListView::stored_cells(const ListRow& r) {
    // first_stored is the compact form of a single stored text without a tooltip. Here it is
    // turned into an ordinary cell, so callers need to handle just one form.
    if (!r.cells.empty() || r.first_stored.empty()) return r.cells;
    std::vector<ListCell> out(1);
    out[0].text = std::string(r.first_stored.view());
    return out;
}

void ListView::compute(const ListRow& r, int column, ListCell& out) const {
    // Cleared first because the cell may be reused and the source may leave a field unset.
    out.text.clear();
    out.tooltip.clear();
    if (source_) source_(r.key, r.computed_tag, column, out);
}

void ListView::materialize(ListRow& r) {
    if (!r.computed) return;
    std::vector<ListCell> all(static_cast<size_t>(source_columns_));
    for (int k = 0; k < source_columns_; ++k) compute(r, k, all[static_cast<size_t>(k)]);
    // The stored cells follow the computed ones, so each text keeps its column number once the row
    // counts as ordinary.
    for (ListCell& c : stored_cells(r)) all.push_back(std::move(c));
    r.cells = std::move(all);
    r.first_stored.clear();
    r.computed = false;
}

void ListView::Clear() {
    notify([](ListViewObserver* o) { o->lv_about_to_reset(); });
    slots_.clear();
    alive_.clear();
    // The tree loses its unused node 0 as well; tree_push puts it back with the next row.
    tree_.clear();
    count_ = 0;
    index_.clear();
    focus_key_.clear();
    editing_key_.clear();
    notify([](ListViewObserver* o) { o->lv_reset(); });
}

void ListView::Remove(const std::string& key) { Remove(Find(key)); }

void ListView::Remove(long pos) {
    check_pos(pos);
    notify([pos](ListViewObserver* o) { o->lv_about_to_remove(pos); });
    const size_t slot = slot_of(pos);
    ListRow& r = slots_[slot];
    if (r.key == focus_key_) focus_key_.clear();
    if (r.key == editing_key_) editing_key_.clear();
    // Must come before the row is emptied, because the index compares the key still held in the
    // slot.
    index_.erase(r.key, slots_);
    // An emptied row gives its texts back even though a dead slot may stay.
    r = ListRow{};
    if (slot + 1 == slots_.size()) {
        // The last slot simply goes.
        tree_add(slot, -1);
        slots_.pop_back();
        alive_.pop_back();
        tree_.pop_back();
        --count_;
    } else {
        alive_[slot] = 0;
        tree_add(slot, -1);
        --count_;
        // Compacting waits until the dead slots outnumber both the live rows and 64: with 100 live
        // rows, the 101st dead slot sets it off. That spreads its cost over many removals. r must
        // not be used afterwards.
        if (dead() > std::max(static_cast<size_t>(count_), min_dead_for_compact)) compact();
    }
    notify([pos](ListViewObserver* o) { o->lv_removed(pos); });
}

void ListView::check_pos(long pos) const {
    if (pos < 1 || pos > Count()) out_of_bounds();
}

const ListRow& ListView::row(long pos) const {
    check_pos(pos);
    return slots_[slot_of(pos)];
}

// Sends no notice; the calling methods do that. The reference holds only until rows are added,
// removed or reordered.
ListRow& ListView::row_mut(long pos) {
    check_pos(pos);
    return slots_[slot_of(pos)];
}

const ListCell& ListView::cell(long pos, int column) const {
    const ListRow& r = row(pos);
    if (column < 0) out_of_bounds();
    if (r.computed && column < source_columns_) {
        // Computed cells are handed out from a small ring of buffers, so such a reference is
        // overwritten after a few more reads of this kind. Copy the text if it must last longer.
        ListCell& c = computed_[computed_next_++ % std::size(computed_)];
        compute(r, column, c);
        return c;
    }
    if (r.computed && column == source_columns_ && r.cells.empty()) {
        if (r.first_stored.empty()) return empty_cell();
        ListCell& c = computed_[computed_next_++ % std::size(computed_)];
        c.text.assign(r.first_stored.view());
        c.tooltip.clear();
        return c;
    }
    const ListCell* c = stored(r, column);
    return c ? *c : empty_cell();
}

// Text and tooltip are taken by value, so a caller may pass texts that come from this very list.
void ListView::set_cell(long pos, int column, std::string text, std::string tip) {
    ListRow& r = row_mut(pos);
    if (column < 0) out_of_bounds();
    // One computed cell cannot be replaced alone, so the whole row becomes stored text. The index
    // in the next line then counts from column 0, since r.computed is now false.
    if (r.computed && column < source_columns_) materialize(r);
    const size_t at = static_cast<size_t>(r.computed ? column - source_columns_ : column);
    if (r.computed && at == 0 && r.cells.empty() && tip.empty()) {
        r.first_stored.assign(text);
    } else {
        // The compact text moves to cells[0] before other cells are made; otherwise it would be
        // hidden, as it is read only while cells is empty.
        if (r.computed && !r.first_stored.empty()) {
            r.cells = stored_cells(r);
            r.first_stored.clear();
        }
        if (at >= r.cells.size()) r.cells.resize(at + 1);
        r.cells[at].text = std::move(text);
        r.cells[at].tooltip = std::move(tip);
    }
    if (held_ > 0) {
        held_changed_ = true;
        return;
    }
    notify([pos, column](ListViewObserver* o) { o->lv_cell_changed(pos, column); });
}

ListView::CellNoticesHeld::~CellNoticesHeld() {
    // With nested guards only the outermost one reports, and only if a cell changed in the
    // meantime.
    if (--lv_.held_ > 0 || !lv_.held_changed_) return;
    lv_.held_changed_ = false;
    lv_.notify([](ListViewObserver* o) { o->lv_cells_changed(); });
}

ListView::RowNoticesHeld::RowNoticesHeld(ListView& lv) : lv_(lv) {
    // The opening notice goes out before the count rises and the closing one after it is back at
    // 0, so notify runs with rows_held_ at 0 both times. Inner guards only count.
    if (lv_.rows_held_ == 0) lv_.notify([](ListViewObserver* o) { o->lv_about_to_reset(); });
    ++lv_.rows_held_;
}

ListView::RowNoticesHeld::~RowNoticesHeld() {
    if (--lv_.rows_held_ > 0) return;
    lv_.notify([](ListViewObserver* o) { o->lv_reset(); });
}

void ListView::set_cell_text(long pos, int column, const std::string& text) {
    ListRow& r = row_mut(pos);
    if (r.computed && column == source_columns_ && r.cells.empty()) {
        // The one stored text of a computed row (no tooltip): no cell is made for it.
        r.first_stored.assign(text);
        if (held_ > 0) {
            held_changed_ = true;
            return;
        }
        notify([pos, column](ListViewObserver* o) { o->lv_cell_changed(pos, column); });
        return;
    }
    if (column >= 0 && !(r.computed && column < source_columns_)) {
        // A stored cell's tooltip is read without making a cell.
        const ListCell* c = stored(r, column);
        set_cell(pos, column, text, c ? c->tooltip : std::string());
        return;
    }
    // Left for computed and negative columns. cell throws for a negative one; for a computed one
    // it supplies the source's tooltip, and set_cell then makes the row an ordinary one.
    set_cell(pos, column, text, cell(pos, column).tooltip);
}

void ListView::set_cell_tooltip(long pos, int column, const std::string& tip) {
    // Setting a tooltip on a computed column fixes the texts of the whole row as well, since
    // set_cell materializes it.
    set_cell(pos, column, cell(pos, column).text, tip);
}

void ListView::set_selected(long pos, bool sel) {
    ListRow& r = row_mut(pos);
    if (r.selected == sel) return;
    r.selected = sel;
    notify([pos](ListViewObserver* o) { o->lv_selection_changed(pos); });
}

void ListView::set_marks(const std::function<bool(long pos, bool marked)>& mark) {
    // Without dead slots, slot i is position i + 1, which is what mark receives. mark must not add
    // or remove rows, as r refers into slots_.
    compact();
    bool changed = false;
    for (size_t i = 0; i < slots_.size(); ++i) {
        ListRow& r = slots_[i];
        const bool neu = mark(static_cast<long>(i) + 1, r.selected);
        if (neu != r.selected) {
            r.selected = neu;
            changed = true;
        }
    }
    if (changed) notify([](ListViewObserver* o) { o->lv_selections_reset(); });
}

long ListView::selected_count() const {
    long n = 0;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (alive_[i] && slots_[i].selected) ++n;
    return n;
}

// --- Focus, scrolling, label editing ---

long ListView::focus() const { return focus_key_.empty() ? 0 : find_or_0(focus_key_); }

void ListView::set_focus(long pos) {
    // The focus is remembered by key, so it stays with its row through sorting and through
    // removals above it. Position 0 clears it.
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

// Kept by key like the focus; 0 ends the editing, and another position outside the list throws.
void ListView::set_editing(long pos) {
    editing_key_ = pos == 0 ? std::string() : row(pos).key;
}

// --- Sorting ---

namespace {

// The code page's upper case of every character code, as UCase makes it.
struct UpperTable {
    unsigned char t[256];
    UpperTable() {
        for (int c = 0; c < 256; ++c) t[c] = ucase_char(static_cast<unsigned char>(c));
    }
};
const UpperTable& upper() {
    // Built at the first sort and kept, so comparisons need a table lookup per character instead
    // of a call.
    static const UpperTable u;
    return u;
}

} // namespace

namespace {

// Sorts v by less, which must order any two different items (no two items are equal): a
// long range is sorted in runs on several threads, and the runs are merged pairwise, each
// merge cut into pieces at the same rank in both runs. The result is the one order less
// gives, however the work was split.
template <class T, class Less> void sort_in_parts(std::vector<T>& v, Less less) {
    constexpr size_t min_run = 1 << 15;
    const size_t n = v.size();
    // Run r reaches from bounds[r] up to, but not including, bounds[r + 1].
    std::vector<size_t> bounds{0};
    const size_t threads = part_count(n, min_run);
    if (threads <= 1) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    const size_t step = (n + threads - 1) / threads;
    for (size_t b = step; b < n; b += step) bounds.push_back(b);
    bounds.push_back(n);
    in_parts(bounds.size() - 1, 1, [&](size_t from, size_t to) {
        for (size_t r = from; r < to; ++r)
            std::sort(v.begin() + static_cast<ptrdiff_t>(bounds[r]), v.begin() + static_cast<ptrdiff_t>(bounds[r + 1]), less);
    });
    std::vector<T> out(n);
    // Each round halves the number of runs, rounding up, for example 5, 3, 2, 1, and writes them
    // to the other buffer.
    while (bounds.size() > 2) {
        // The pieces of this round: each pair of runs cut into `threads` parts of the output.
        struct Piece {
            size_t a0, a1, b0, b1, o;
        };
        std::vector<Piece> pieces;
        std::vector<size_t> next{0};
        for (size_t r = 0; r + 1 < bounds.size(); r += 2) {
            const size_t a = bounds[r];
            const size_t m = bounds[r + 1] - a;
            if (r + 2 >= bounds.size()) {
                // Merging with an empty range copies the run, which must be in out as well because
                // the buffers are swapped after the round.
                pieces.push_back({a, a + m, a + m, a + m, a}); // a run without a partner
                next.push_back(a + m);
                continue;
            }
            const size_t b = bounds[r + 1];
            const size_t k = bounds[r + 2] - b;
            // How many of the first `rank` outputs come from the first run.
            auto split = [&](size_t rank) {
                // The second run can supply at most k outputs, so at least rank - k come from the
                // first.
                size_t lo = rank > k ? rank - k : 0;
                size_t hi = std::min(rank, m);
                while (lo < hi) {
                    const size_t i = lo + (hi - lo) / 2;
                    // If item i of the first run precedes item rank - i - 1 of the second, more
                    // than i outputs come from the first. For runs 1, 4, 6 and 2, 3, 5 with rank 3
                    // the search ends at 1: the outputs 1, 2, 3 take one item from the first run.
                    if (less(v[a + i], v[b + (rank - i) - 1])) lo = i + 1;
                    else hi = i;
                }
                return lo;
            };
            size_t prev_rank = 0, prev_i = 0;
            for (size_t t = 1; t <= threads; ++t) {
                // The last piece takes what the division leaves over: 10 items on 4 threads are
                // cut at ranks 2, 4, 6 and 10.
                const size_t rank = t == threads ? m + k : (m + k) / threads * t;
                const size_t i = t == threads ? m : split(rank);
                // The merged pair fills the same stretch of out that its runs fill in v, so pieces
                // write to separate places.
                pieces.push_back({a + prev_i, a + i, b + (prev_rank - prev_i), b + (rank - i), a + prev_rank});
                prev_rank = rank;
                prev_i = i;
            }
            next.push_back(a + m + k);
        }
        in_parts(pieces.size(), 1, [&](size_t from, size_t to) {
            for (size_t p = from; p < to; ++p) {
                const Piece& q = pieces[p];
                std::merge(v.begin() + static_cast<ptrdiff_t>(q.a0), v.begin() + static_cast<ptrdiff_t>(q.a1),
                           v.begin() + static_cast<ptrdiff_t>(q.b0), v.begin() + static_cast<ptrdiff_t>(q.b1),
                           out.begin() + static_cast<ptrdiff_t>(q.o), less);
            }
        });
        v.swap(out);
        bounds = std::move(next);
    }
}

} // namespace

void ListView::sort_by(int column) {
    if (column < 0) out_of_bounds();
    sort_key_ = column;
    // From here on slot numbers equal row numbers, and the live flags fit the sorted rows too.
    compact();
    const unsigned char* up = upper().t;
    const size_t n = slots_.size();
    // The texts compared: the stored ones where they are, made ones (kept here) otherwise.
    std::vector<std::string_view> texts(n);
    std::vector<std::string> made;
    constexpr size_t min_part = 1 << 15;
    if (column < source_columns_) {
        // Sized at once, because the views in texts point into these strings and would break if
        // the vector grew.
        made.resize(n);
        ListCell c;
        for (size_t i = 0; i < n; ++i) {
            const ListRow& r = slots_[i];
            if (r.computed) {
                // The source is called only from this thread; stored texts are merely read, so the
                // other branch can gather them in parts.
                compute(r, column, c);
                made[i] = std::move(c.text);
                texts[i] = made[i];
            } else {
                texts[i] = stored_text(r, column);
            }
        }
    } else {
        in_parts(n, min_part, [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) texts[i] = stored_text(slots_[i], column);
        });
    }
    // Each row's first 24 upper-cased code units as three numbers decide most
    // comparisons (a key of a number and a name fits in them); equal ones compare the whole upper-cased texts as unsigned code units,
    // then the shorter first, then the rows' old order, which keeps equal texts in their
    // order as a stable sort would.
    constexpr size_t head_words = 3;
    struct Item {
        uint64_t head[head_words];
        uint32_t slot;
    };
    std::vector<Item> items(n);
    in_parts(n, min_part, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const std::string_view k = texts[i];
            Item& it = items[i];
            for (size_t w = 0; w < head_words; ++w) {
                uint64_t h = 0;
                // The first character goes into the highest byte, so comparing the numbers
                // compares the texts from the left. Missing characters count as 0: "ab" becomes
                // 0x4142 followed by zeros and sorts before "abc".
                for (size_t b = 8 * w; b < 8 * w + 8; ++b)
                    h = (h << 8) | (b < k.size() ? up[static_cast<unsigned char>(k[b])] : 0u);
                it.head[w] = h;
            }
            it.slot = static_cast<uint32_t>(i);
        }
    });
    sort_in_parts(items, [&texts, up](const Item& a, const Item& b) {
        for (size_t w = 0; w < head_words; ++w)
            if (a.head[w] != b.head[w]) return a.head[w] < b.head[w];
        const std::string_view x = texts[a.slot];
        const std::string_view y = texts[b.slot];
        const size_t len = std::min(x.size(), y.size());
        // Equal heads: the code units they hold are equal, the rest decides.
        for (size_t i = 8 * head_words; i < len; ++i) {
            const unsigned char cx = up[static_cast<unsigned char>(x[i])];
            const unsigned char cy = up[static_cast<unsigned char>(y[i])];
            if (cx != cy) return cx < cy;
        }
        if (x.size() != y.size()) return x.size() < y.size();
        return a.slot < b.slot;
    });
    // The views point into rows that are about to move, so they are dropped now, and the made
    // texts are freed before the new rows need memory.
    texts = {};
    made = {};
    notify([](ListViewObserver* o) { o->lv_about_to_reset(); });
    // The new rows' memory is fresh: its pages are touched on several threads first, which
    // is most of the cost of making a million rows.
    std::vector<ListRow> sorted;
    sorted.reserve(n);
    in_parts(n * sizeof(ListRow), size_t{1} << 22, [&](size_t from, size_t to) {
        std::memset(reinterpret_cast<char*>(sorted.data()) + from, 0, to - from);
    });
    // Stays within the reserved memory, so the pages touched above are the ones used.
    sorted.resize(n);
    // The keys stay; only their slots change, so the index is renumbered without a lookup.
    std::vector<uint32_t> neu(n);
    in_parts(n, min_part, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            // The rows are fetched in a scattered order: ask for them a few steps ahead.
            if (i + 16 < to) {
                const char* ahead = reinterpret_cast<const char*>(&slots_[items[i + 16].slot]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            // Each old slot occurs in exactly one item, so no two threads move the same row or
            // write the same element of neu.
            sorted[i] = std::move(slots_[items[i].slot]);
            neu[items[i].slot] = static_cast<uint32_t>(i);
        }
    });
    items = {};
    // alive_ and the tree need no change: after compact all slots are live, and their number stays
    // the same.
    slots_ = std::move(sorted);
    index_.renumber(neu);
    notify([](ListViewObserver* o) { o->lv_reset(); });
}

// --- Observers ---

void ListView::add_observer(ListViewObserver* o) {
    // Adding an observer twice has no effect, so it gets each notice once.
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void ListView::remove_observer(ListViewObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

} // namespace platform
