#include "model/wayp_index.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "model/waypoints.h"
#include "platform/text.h"

namespace model {

namespace {
constexpr uint32_t pos_mask = 0xFFFFFC00u;
}

uint64_t WaypIndex::pos_cell(int32_t lat, int32_t lon) {
    uint64_t a = static_cast<uint32_t>(lat) & pos_mask;
    uint64_t b = static_cast<uint32_t>(lon) & pos_mask;
    return (a << 32) | b;
}

namespace {

uint64_t hash_of(std::string_view s) { return std::hash<std::string_view>{}(s); }

} // namespace

WaypIndex::Entry WaypIndex::entry_of(int32_t i) const {
    const wayp_rec& w = state().wayp.at(static_cast<size_t>(i));
    return Entry{hash_of(platform::UCase(wayp_key(w.name, w.comment))), hash_of(w.name), pos_cell(w.lat, w.lon)};
}

namespace {

template <class Map, class K> void erase_from(Map& m, const K& k, int32_t i) {
    auto it = m.find(k);
    if (it == m.end()) return;
    it->second.erase(i);
    if (it->second.empty()) m.erase(it);
}

} // namespace

void WaypIndex::Indexes::insert(int32_t i) {
    if (n_ == 0) {
        one_ = i;
        n_ = 1;
        return;
    }
    if (n_ == 1) {
        if (one_ == i) return;
        more_ = {one_};
    }
    if (more_.back() < i) {
        more_.push_back(i);
    } else {
        auto it = std::lower_bound(more_.begin(), more_.end(), i);
        if (it != more_.end() && *it == i) return;
        more_.insert(it, i);
    }
    n_ = static_cast<uint32_t>(more_.size());
}

void WaypIndex::Indexes::erase(int32_t i) {
    if (n_ == 0) return;
    if (n_ == 1) {
        if (one_ == i) n_ = 0;
        return;
    }
    auto p = std::lower_bound(more_.begin(), more_.end(), i);
    if (p == more_.end() || *p != i) return;
    more_.erase(p);
    n_ = static_cast<uint32_t>(more_.size());
    if (n_ == 1) {
        one_ = more_.front();
        more_.clear();
        more_.shrink_to_fit();
    }
}

void WaypIndex::insert(int32_t i, const Entry& e) {
    by_key_[e.key_hash].insert(i);
    by_name_[e.name_hash].insert(i);
    by_cell_[e.cell].insert(i);
}

void WaypIndex::erase(int32_t i, const Entry& e) {
    erase_from(by_key_, e.key_hash, i);
    erase_from(by_name_, e.name_hash, i);
    erase_from(by_cell_, e.cell, i);
}

size_t WaypIndex::list_size() const {
    const ModelState& s = state();
    const size_t n = s.wayp_max < 0 ? 0 : static_cast<size_t>(s.wayp_max) + 1;
    return std::min(n, s.wayp.size());
}

void WaypIndex::rebuild() {
    entries_.clear();
    by_key_.clear();
    by_name_.clear();
    by_cell_.clear();
    const size_t n = list_size();
    entries_.reserve(n);
    by_key_.reserve(n);
    by_name_.reserve(n);
    by_cell_.reserve(n);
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

bool WaypIndex::in_step() const {
    const ModelState& s = state();
    return valid_ && static_cast<int64_t>(entries_.size()) == static_cast<int64_t>(s.wayp_max) + 1 &&
           s.wayp.size() >= entries_.size();
}

void WaypIndex::added(int32_t i) {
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
    Entry e = entry_of(i);
    erase(i, entries_[static_cast<size_t>(i)]);
    insert(i, e);
    entries_[static_cast<size_t>(i)] = std::move(e);
}

int32_t WaypIndex::first_of(const Indexes* v, int32_t ohne, int32_t bis) {
    if (!v) return -1;
    for (int32_t i : *v) {
        if (i > bis) return -1;
        if (i != ohne) return i;
    }
    return -1;
}

int32_t WaypIndex::first_key(const std::string& name, const std::string& komm, int32_t ohne,
                             int32_t bis) const {
    const std::string key = platform::UCase(wayp_key(name, komm));
    auto it = by_key_.find(hash_of(key));
    if (it == by_key_.end()) return -1;
    const ModelState& s = state();
    for (int32_t i : it->second) {
        if (i > bis) return -1;
        if (i == ohne || static_cast<size_t>(i) >= s.wayp.size()) continue;
        if (platform::UCase(wayp_key(i)) == key) return i;
    }
    return -1;
}

int32_t WaypIndex::first_name(const std::string& name, int32_t bis) const {
    auto it = by_name_.find(hash_of(name));
    if (it == by_name_.end()) return -1;
    const ModelState& s = state();
    for (int32_t i : it->second) {
        if (i > bis) return -1;
        if (static_cast<size_t>(i) < s.wayp.size() && s.wayp[static_cast<size_t>(i)].name == name) return i;
    }
    return -1;
}

int32_t WaypIndex::first_pos(int32_t lat, int32_t lon, int32_t bis) const {
    auto it = by_cell_.find(pos_cell(lat, lon));
    return first_of(it == by_cell_.end() ? nullptr : &it->second, -1, bis);
}

WaypIndex& wayp_index() {
    static WaypIndex index;
    return index;
}

void wayp_index_invalidate() {
    wayp_index().invalidate();
}

} // namespace model
