/*
 * Reduces each waypoint to three 64-bit values (hash of the upper-cased key, hash of the exact
 * name, position cell) and files its index under them in three hash tables. entries_ remembers the
 * values an index was filed with, because removal needs the old ones after the list has changed. A
 * lookup walks one ascending group, passes over indexes filed under another value and returns the
 * first match up to bis. The lookups do not test valid_, so rebuild, sync or in_step has to come
 * before them.
 */
#include "model/wayp_index.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "model/waypoints.h"
#include "platform/memory.h"
#include "platform/text.h"

namespace model {

namespace {
// Clearing 10 bits makes cells 1024 units wide. In two's complement this rounds downward for
// negative values too: 1023 goes to 0, 1024 stays, -1 goes to -1024.
constexpr uint32_t pos_mask = 0xFFFFFC00u;
}

uint64_t WaypIndex::pos_cell(int32_t lat, int32_t lon) {
    // The cast to 32 unsigned bits comes before the widening; a negative longitude would otherwise
    // fill the upper half with ones and wipe out the latitude.
    uint64_t a = static_cast<uint32_t>(lat) & pos_mask;
    uint64_t b = static_cast<uint32_t>(lon) & pos_mask;
    return (a << 32) | b;
}

namespace {

uint64_t hash_of(std::string_view s) { return std::hash<std::string_view>{}(s); }

} // namespace

// The key is upper-cased before hashing and the name is not, which is what makes one search ignore
// case and the other exact. first_key and first_name must hash in the same way, or they look in
// the wrong group.
WaypIndex::Entry WaypIndex::entry_of(const std::string& name, const std::string& komm, int32_t lat, int32_t lon) {
    return Entry{hash_of(platform::UCase(wayp_key(name, komm))), hash_of(name), pos_cell(lat, lon)};
}

WaypIndex::Entry WaypIndex::entry_of(int32_t i) const {
    const wayp_rec& w = state().wayp.at(static_cast<size_t>(i));
    const Vorab& v = vorab_;
    // The prefetched entry is taken when all four source values still match the list, so a
    // prefetch for another waypoint costs a recalculation but cannot give a wrong entry.
    if (v.da && v.lat == w.lat && v.lon == w.lon && v.name == w.name && v.komm == w.comment) return v.e;
    return entry_of(w.name, w.comment, w.lat, w.lon);
}

void WaypIndex::prefetch(const std::string& name, const std::string& komm, int32_t lat, int32_t lon) {
    Vorab& v = vorab_;
    v.name = name;
    v.komm = komm;
    v.lat = lat;
    v.lon = lon;
    v.e = entry_of(name, komm, lat, lon);
    v.da = true;
    // These are hints for the home slots at the present table size. If a table grows before the
    // insertion, the hint is wasted and nothing else changes.
    by_key_.prefetch(v.e.key_hash);
    by_name_.prefetch(v.e.name_hash);
    by_cell_.prefetch(v.e.cell);
}

namespace {

// Spreads the bits of a hash over the table's slots (the cells are raw coordinates).
uint64_t mix(uint64_t x) {
    // Each step is reversible, so different inputs stay different until tag_of cuts the result to
    // 32 bits. Without the mixing, the ten zero bits at the bottom of each cell would send many
    // cells to the same home slot.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

void sorted_insert(std::vector<int32_t>& v, int32_t i) {
    // Indexes filed in rising order, as in rebuild, are appended here without a search. A repeated
    // index is dropped further down, so a group holds no duplicates.
    if (v.empty() || v.back() < i) {
        v.push_back(i);
        return;
    }
    auto it = std::lower_bound(v.begin(), v.end(), i);
    if (it != v.end() && *it == i) return;
    v.insert(it, i);
}

} // namespace

// more_ and free_more_ are emptied together because free_more_ holds block numbers of more_. The
// empty slots_ is a valid state that slot_of, prefetch and grow check for.
void WaypIndex::Groups::clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    used_ = 0;
    more_.clear();
    free_more_.clear();
}

namespace {
uint32_t& tag_mask() {
    static uint32_t m = 0xFFFFFFFFu;
    return m;
}
} // namespace

void WaypIndex::set_tag_mask(uint32_t mask) { tag_mask() = mask; }

uint32_t WaypIndex::Groups::tag_of(uint64_t h) { return static_cast<uint32_t>(mix(h)) & tag_mask(); }

// The mask replaces a modulo and needs a size that is a power of two; the table must not be empty
// here.
size_t WaypIndex::Groups::home(uint32_t tag) const { return static_cast<size_t>(tag) & (slots_.size() - 1); }

size_t WaypIndex::Groups::slot_of(uint32_t tag) const {
    // For an empty table 0 equals slots_.size(), so callers see the usual "not found" value. In a
    // filled table the probe ends because at least half of the slots are empty.
    if (slots_.empty()) return 0;
    const size_t mask = slots_.size() - 1;
    for (size_t p = home(tag);; p = (p + 1) & mask) {
        const Slot& s = slots_[p];
        if (s.one == leer) return slots_.size();
        if (s.tag == tag) return p;
    }
}

void WaypIndex::Groups::reserve(size_t n) {
    // The capacity is the smallest power of two from 16 up that is at least 2 * n: 8 groups get 16
    // slots, 9 get 32. A table is never made smaller here.
    size_t cap = 16;
    while (cap < 2 * n) cap *= 2;
    if (cap <= slots_.size()) return;
    std::vector<Slot> old;
    // Memory is obtained first and filled by resize afterwards, so the advice is given before the
    // slots are written. resize stays within the reserved capacity and does not move the array.
    old.reserve(cap);
    platform::advise_random_access(old.data(), cap * sizeof(Slot));
    old.resize(cap);
    old.swap(slots_);
    const size_t mask = cap - 1;
    // Slots are placed again by their stored tag alone, without the original hashes. Tags in the
    // old table are all different, so finding an empty slot is enough, and block numbers stay
    // valid because more_ is untouched.
    for (const Slot& s : old) {
        if (s.one == leer) continue;
        size_t p = home(s.tag);
        while (slots_[p].one != leer) p = (p + 1) & mask;
        slots_[p] = s;
    }
}

// Passing the slot count as the number of groups doubles the table: 16 slots ask for room for 16
// groups and become 32.
void WaypIndex::Groups::grow() { reserve(slots_.empty() ? 8 : slots_.size()); }

void WaypIndex::Groups::insert(uint64_t h, int32_t i) {
    // Growth comes before the slot is chosen, since it moves the slots. With 16 slots, 8 groups
    // fit and the next insertion with 8 in use grows the table, even if it joins an existing
    // group.
    if (2 * (used_ + 1) > slots_.size()) grow();
    const uint32_t tag = tag_of(h);
    const size_t mask = slots_.size() - 1;
    size_t p = home(tag);
    while (slots_[p].one != leer && slots_[p].tag != tag) p = (p + 1) & mask;
    Slot& s = slots_[p];
    if (s.one == leer) {
        s = Slot{tag, i};
        ++used_;
        return;
    }
    if (s.one >= 0) {
        if (s.one == i) return;
        int32_t b;
        if (!free_more_.empty()) {
            b = free_more_.back();
            free_more_.pop_back();
        } else {
            b = static_cast<int32_t>(more_.size());
            more_.emplace_back();
        }
        // The index held in the slot must be copied to the block before the slot is overwritten
        // with the block number. Block 0 is stored as -2 and block 5 as -7, which leaves -1 for
        // empty slots; -(-7 + 2) gives 5 again.
        more_[static_cast<size_t>(b)] = {s.one};
        s.one = -(b + 2);
    }
    sorted_insert(more_[static_cast<size_t>(-(s.one + 2))], i);
}

// Erasing an index that is not in the group changes nothing.
void WaypIndex::Groups::erase(uint64_t h, int32_t i) {
    size_t hole = slot_of(tag_of(h));
    if (hole >= slots_.size()) return;
    Slot& s = slots_[hole];
    if (s.one < leer) {
        const int32_t b = -(s.one + 2);
        std::vector<int32_t>& v = more_[static_cast<size_t>(b)];
        auto it = std::lower_bound(v.begin(), v.end(), i);
        if (it == v.end() || *it != i) return;
        v.erase(it);
        // A group that shrinks to one index goes back into its slot and its block is kept for
        // reuse, so a block in use has at least two indexes.
        if (v.size() == 1) {
            const int32_t rest = v.front();
            v.clear();
            v.shrink_to_fit();
            free_more_.push_back(b);
            s.one = rest;
        }
        return;
    }
    if (s.one != i) return;
    // Removes the slot and moves later slots of the probe run back into the gap, so that
    // every entry stays reachable from its home slot without markers for removed ones.
    const size_t mask = slots_.size() - 1;
    for (size_t j = (hole + 1) & mask; slots_[j].one != leer; j = (j + 1) & mask) {
        const size_t k = home(slots_[j].tag);
        // An entry stays if its home lies after the gap and up to j, going round the end of the
        // array. With the gap at 3 and j = 5, home 4 stays and home 2 moves; with the gap at 15
        // and j = 1, home 0 stays and home 14 moves.
        const bool stays = hole <= j ? (hole < k && k <= j) : (hole < k || k <= j);
        if (stays) continue;
        slots_[hole] = slots_[j];
        hole = j;
    }
    slots_[hole] = Slot{};
    --used_;
}

void WaypIndex::Groups::prefetch(uint64_t h) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[home(tag_of(h))], 1);
}

// The pointers lead into the slot or block itself, so a later insert, erase or reserve on this
// table can make them invalid.
std::pair<const int32_t*, const int32_t*> WaypIndex::Groups::find(uint64_t h) const {
    const size_t p = slot_of(tag_of(h));
    if (p >= slots_.size()) return {nullptr, nullptr};
    const Slot& s = slots_[p];
    if (s.one >= 0) return {&s.one, &s.one + 1};
    const std::vector<int32_t>& v = more_[static_cast<size_t>(-(s.one + 2))];
    return {v.data(), v.data() + v.size()};
}

void WaypIndex::insert(int32_t i, const Entry& e) {
    by_key_.insert(e.key_hash, i);
    by_name_.insert(e.name_hash, i);
    by_cell_.insert(e.cell, i);
}

void WaypIndex::erase(int32_t i, const Entry& e) {
    by_key_.erase(e.key_hash, i);
    by_name_.erase(e.name_hash, i);
    by_cell_.erase(e.cell, i);
}

size_t WaypIndex::list_size() const {
    const ModelState& s = state();
    // wayp_max and the length of the array can differ, so the smaller count is used and entry_of
    // stays within the array.
    const size_t n = s.wayp_max < 0 ? 0 : static_cast<size_t>(s.wayp_max) + 1;
    return std::min(n, s.wayp.size());
}

void WaypIndex::rebuild() {
    entries_.clear();
    by_key_.clear();
    by_name_.clear();
    by_cell_.clear();
    const size_t n = list_size();
    const size_t platz = std::max(n, vorhalt_);
    // The room asked for by expect serves a single rebuild.
    vorhalt_ = 0;
    entries_.reserve(platz);
    by_key_.reserve(platz);
    by_name_.reserve(platz);
    by_cell_.reserve(platz);
    for (size_t i = 0; i < n; ++i) {
        entries_.push_back(entry_of(static_cast<int32_t>(i)));
        insert(static_cast<int32_t>(i), entries_.back());
    }
    valid_ = true;
}

void WaypIndex::sync() {
    if (!valid_) {
        rebuild();
        return;
    }
    const ModelState& s = state();
    const size_t n = list_size();
    // The surplus goes first, from the end, using the stored entries because those waypoints may
    // no longer exist. The comparison below then stays within the list.
    while (entries_.size() > n) {
        erase(static_cast<int32_t>(entries_.size() - 1), entries_.back());
        entries_.pop_back();
    }
    (void)s;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i] == entry_of(static_cast<int32_t>(i))) continue;
        changed(static_cast<int32_t>(i));
    }
    while (entries_.size() < n) added(static_cast<int32_t>(entries_.size()));
}

void WaypIndex::expect(size_t total) {
    // rebuild empties the tables, so room made while they are stale would be lost; the number is
    // kept for it instead.
    if (!valid_) {
        vorhalt_ = total;
        return;
    }
    entries_.reserve(total);
    by_key_.reserve(total);
    by_name_.reserve(total);
    by_cell_.reserve(total);
}

// Compares counts, not contents: a waypoint renamed in place goes unnoticed unless changed or
// invalidate is called.
bool WaypIndex::in_step() const {
    const ModelState& s = state();
    return valid_ && static_cast<int64_t>(entries_.size()) == static_cast<int64_t>(s.wayp_max) + 1 &&
           s.wayp.size() >= entries_.size();
}

void WaypIndex::added(int32_t i) {
    // Entries are addressed by waypoint index, so an index that is not the next one would leave a
    // gap or a duplicate. The tables are then marked stale instead.
    if (!valid_ || static_cast<size_t>(i) != entries_.size()) {
        valid_ = false;
        return;
    }
    entries_.push_back(entry_of(i));
    insert(i, entries_.back());
}

void WaypIndex::changed(int32_t i) {
    if (!valid_ || i < 0 || static_cast<size_t>(i) >= entries_.size()) {
        valid_ = false;
        return;
    }
    // The new entry is made first: if i is outside the array, at() throws while the tables are
    // still intact.
    Entry e = entry_of(i);
    erase(i, entries_[static_cast<size_t>(i)]);
    insert(i, e);
    entries_[static_cast<size_t>(i)] = std::move(e);
}

int32_t WaypIndex::first_key(const std::string& name, const std::string& komm, int32_t ohne,
                             int32_t bis) const {
    const std::string key = platform::UCase(wayp_key(name, komm));
    const uint64_t h = hash_of(key);
    const auto [von, bis_ende] = by_key_.find(h);
    const ModelState& s = state();
    for (const int32_t* p = von; p != bis_ende; ++p) {
        const int32_t i = *p;
        // Groups are ascending, so the indexes that follow are beyond bis as well.
        if (i > bis) return -1;
        if (i == ohne || static_cast<size_t>(i) >= s.wayp.size() || !entered(i, &Entry::key_hash, h)) continue;
        // Equal hashes do not prove equal keys, so the text in the list decides.
        if (platform::UCase(wayp_key(i)) == key) return i;
    }
    return -1;
}

int32_t WaypIndex::first_name(const std::string& name, int32_t bis) const {
    const uint64_t h = hash_of(name);
    const auto [von, bis_ende] = by_name_.find(h);
    const ModelState& s = state();
    for (const int32_t* p = von; p != bis_ende; ++p) {
        const int32_t i = *p;
        if (i > bis) return -1;
        if (static_cast<size_t>(i) < s.wayp.size() && entered(i, &Entry::name_hash, h) &&
            s.wayp[static_cast<size_t>(i)].name == name)
            return i;
    }
    return -1;
}

// A cell is the complete value and not a hash, so comparing it with entries_ is enough and the
// list is not read. The answer is therefore as current as the last update of the tables.
int32_t WaypIndex::first_pos(int32_t lat, int32_t lon, int32_t bis) const {
    const uint64_t cell = pos_cell(lat, lon);
    const auto [von, bis_ende] = by_cell_.find(cell);
    // The lowest index entered with this cell is the answer unless it lies beyond bis.
    for (const int32_t* p = von; p != bis_ende; ++p) {
        if (*p > bis) return -1;
        if (entered(*p, &Entry::cell, cell)) return *p;
    }
    return -1;
}

WaypIndex& wayp_index() {
    static WaypIndex index;
    return index;
}

void wayp_index_invalidate() {
    wayp_index().invalidate();
}

} // namespace model
