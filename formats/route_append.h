#pragma once
// Route appending: a route read from a file or a receiver enters the route array with its
// names brought up to date with the renames of the import and resolved to waypoint keys.
#include <string>

#include "model/waypoints.h"

namespace formats {

// Adds the route of the work record r (its key list holding the names as the source wrote
// them, each followed by "$") to the route array: applies the rename lists of the running
// job, drops the blanks before the key tag "@", resolves every name to the key of a waypoint
// of the list (letter case ignored), reports names that match no waypoint (text 1640) and
// gives a route without colour its default colour. Nothing is added for an empty key list.
// Afterwards r's key list is empty and its colour holds the colour the route received, so
// that the next route can be filled into the same record. umbenennen_noetig false: the key
// list already holds the keys the points got in the list, and the renames are not applied.
void route_anhaengen(model::route_rec& r, bool umbenennen_noetig = true);

// Reads "$"-ended list entries one at a time from the front, as repeated get_token calls
// with "$" do (a CR before the next "$" ends the entry too; a LF at the front of the rest is
// dropped), without copying the rest at every step.
class DollarLeser {
public:
    explicit DollarLeser(const std::string& s) : s_(s) {}
    bool leer() const { return pos_ >= s_.size(); }
    std::string naechster();

private:
    const std::string& s_;
    size_t pos_ = 0;
};

} // namespace formats
