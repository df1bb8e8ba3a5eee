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
#include <utility>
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
    // Room for `total` waypoints, made now, or at the next rebuild when the tables are stale.
    void expect(size_t total);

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
    // The bits of the mixed hashes that the tables' slots keep (tests keep few, so that many
    // values share a group). Applies to tables filled from then on.
    static void set_tag_mask(uint32_t mask);

    // Starts loading the slots that the lookups and the addition of a waypoint with this name,
    // comment and position will read, so that the cache misses of the three tables overlap
    // instead of coming one after another. Changes no result.
    void prefetch(const std::string& name, const std::string& komm, int32_t lat, int32_t lon);

private:
    // A table from a 64-bit hash to the waypoint indexes that have it, ascending. Open
    // addressing with linear probing in one array of 8-byte slots that hold 32 bits of the
    // mixed hash: hashes that agree in those bits share a group, so a lookup also gives
    // indexes entered under another hash, which the callers pass over (the hash each index
    // was entered with stands in entries_). Most groups have one waypoint, held in the slot
    // itself; a group of two or more keeps them in a block of its own. No heap block per
    // entry, so a large list costs a few dozen bytes per table.
    class Groups {
    public:
        void clear();
        void reserve(size_t n);
        void insert(uint64_t h, int32_t i);
        void erase(uint64_t h, int32_t i);
        // The indexes of h's group, ascending; [nullptr, nullptr) when there are none.
        std::pair<const int32_t*, const int32_t*> find(uint64_t h) const;
        void prefetch(uint64_t h) const;

    private:
        static constexpr int32_t leer = -1;
        struct Slot {
            uint32_t tag = 0; // 32 bits of the mixed hash; the slot's home comes from them
            int32_t one = leer; // the index; -1 an empty slot; below that the block -(one + 2)
        };
        static uint32_t tag_of(uint64_t h);
        size_t home(uint32_t tag) const;
        size_t slot_of(uint32_t tag) const; // the slot of tag, or slots_.size() when none
        void grow();
        std::vector<Slot> slots_; // a power of two in size, at most half of them used
        size_t used_ = 0;
        std::vector<std::vector<int32_t>> more_;
        std::vector<int32_t> free_more_; // blocks of more_ not in use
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
    // Index i was entered with value v in the field of its entry (a group may hold others).
    bool entered(int32_t i, uint64_t Entry::*field, uint64_t v) const {
        return static_cast<size_t>(i) < entries_.size() && entries_[static_cast<size_t>(i)].*field == v;
    }
    static Entry entry_of(const std::string& name, const std::string& komm, int32_t lat, int32_t lon);
    // The entry prefetch made last, with what it was made of: the addition that follows
    // takes it instead of making it again.
    struct Vorab {
        std::string name, komm;
        int32_t lat = 0, lon = 0;
        Entry e;
        bool da = false;
    };
    Vorab vorab_;
    size_t list_size() const;
    void insert(int32_t i, const Entry& e);
    void erase(int32_t i, const Entry& e);
    

    bool valid_ = false;
    size_t vorhalt_ = 0; // the room the next rebuild makes (expect)
    std::vector<Entry> entries_; // what is indexed for each waypoint
    Groups by_key_;
    Groups by_name_;
    Groups by_cell_;
};

// The tables of the import (one for the program's one list).
WaypIndex& wayp_index();
// Marks the tables stale; the import rebuilds them before their next use.
void wayp_index_invalidate();

} // namespace model
