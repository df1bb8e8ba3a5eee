#pragma once
// The new waypoint at the mean of the marked ones and the list of the symbols of the current
// symbol set, as the main window's "new" menu makes them.
#include <cstdint>

#include "geo/state.h"

namespace model {

// The weighted mean of the marked waypoints, in list order. A waypoint with a time of 0 or
// above counts once; a mean waypoint (negative time) counts with the number of positions its
// time carries, (-time) mod 86400 (0: not at all).
struct Mittelwert {
    int64_t n = 0;            // the positions counted, with their weights
    geo::pos_rec pos;         // the mean position, rounded
    int32_t time = 0;         // -(latest day start + min(n, 86000)): a date and a count
    bool weit = false;        // a marked waypoint lies more than one distance unit from the first
    bool hat_hoehe = false;   // some marked waypoint has an altitude
    double hoehe = 0;         // their weighted mean altitude (metres)
};
Mittelwert wp_mittelwert();

// Replaces the list by one waypoint per symbol of the current set ("SYM" and the symbol's
// place in the table as "000", at 85 degrees north and as many minutes east as its code)
// after offering to save a changed list. Shows the import summary; false when the list
// stayed (cancelled).
bool wp_symbol_liste();

// Makes waypoint i the reference point (its name into the list's reference box) and
// recomputes the distances; false (nothing changed) when it already is the reference point.
bool refp_setzen(int32_t i);

} // namespace model
