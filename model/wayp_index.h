#pragma once
// Lookup tables over the waypoint list for the import: waypoints by key (letter case
// ignored), by exact name and by position with the lowest 10 bits of latitude and longitude
// cleared. Each lookup gives the lowest index that a scan from index 0 would find first, so
// the results are those of the linear searches, without scanning the list for every
// incoming waypoint.
//
// The tables follow the list only through the calls below. The import rebuilds them at the
// start of every batch and whenever the list's size no longer matches; code that renames,
// moves or deletes waypoints while a batch is open calls wayp_index_invalidate().
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace model {

class WaypIndex {
public:
    // Builds the tables from waypoints 0 .. wayp_max.
    void rebuild();
    // Brings the tables to waypoints 0 .. wayp_max as they stand, touching only the entries
    // that changed; the result is that of rebuild(), which it falls back on when the tables
    // were invalidated.
    void sync();
    // The tables describe exactly wayp_max + 1 waypoints and were not invalidated.
    bool in_step() const;
    void invalidate() { valid_ = false; }

    // Waypoint i (== the number of waypoints indexed so far) was appended.
    void added(int32_t i);
    // Waypoint i got a new name, comment or position.
    void changed(int32_t i);

    // Lowest index <= bis, other than ohne (-1 none), whose key equals the key of name and
    // komm without regard to letter case; -1 when none.
    int32_t first_key(const std::string& name, const std::string& komm, int32_t ohne,
                      int32_t bis) const;
    // Lowest index <= bis whose name is exactly name; -1 when none.
    int32_t first_name(const std::string& name, int32_t bis) const;
    // Lowest index <= bis at the position (lat, lon) with the lowest 10 bits ignored.
    int32_t first_pos(int32_t lat, int32_t lon, int32_t bis) const;

    // The position cell of a latitude and longitude (their lowest 10 bits cleared).
    static uint64_t pos_cell(int32_t lat, int32_t lon);

private:
    // The waypoint indexes of one table entry, ascending. Most entries have one waypoint,
    // which is held without a heap block of its own.
    class Indexes {
    public:
        bool empty() const { return n_ == 0; }
        const int32_t* begin() const { return n_ <= 1 ? &one_ : more_.data(); }
        const int32_t* end() const { return begin() + n_; }
        void insert(int32_t i);
        void erase(int32_t i);

    private:
        int32_t one_ = 0;
        uint32_t n_ = 0;
        std::vector<int32_t> more_; // all of them once there are two or more
    };

    // What is indexed of a waypoint, as hashes: a large list then holds no second copy of
    // its names and keys; every hit is checked against the list itself.
    struct Entry {
        uint64_t key_hash = 0;  // of the upper-cased key
        uint64_t name_hash = 0;
        uint64_t cell = 0;
        bool operator==(const Entry&) const = default;
    };
    Entry entry_of(int32_t i) const;
    size_t list_size() const;
    void insert(int32_t i, const Entry& e);
    void erase(int32_t i, const Entry& e);
    static int32_t first_of(const Indexes* v, int32_t ohne, int32_t bis);

    bool valid_ = false;
    std::vector<Entry> entries_; // what is indexed for each waypoint
    std::unordered_map<uint64_t, Indexes> by_key_;
    std::unordered_map<uint64_t, Indexes> by_name_;
    std::unordered_map<uint64_t, Indexes> by_cell_;
};

// The tables of the import (one for the program's one list).
WaypIndex& wayp_index();
// Marks the tables stale; the import rebuilds them before their next use.
void wayp_index_invalidate();

} // namespace model
