#pragma once
// Taking waypoints out of the list: deleting one or the marked waypoints (with their items in
// every route) and emptying the whole list (after offering to save it).
#include <cstdint>
#include <functional>

namespace model {

// What deleting and emptying ask of the drawing, which installs it: the redraw request
// (zeich_auftrag with its mode). Not installed: nothing happens.
struct DeleteNeighbours {
    std::function<void(int16_t)> zeich_auftrag;
};
DeleteNeighbours& delete_neighbours();

// i >= 0 deletes waypoint i after a question; -1 deletes the marked waypoints after the
// questions; -2 deletes the marked waypoints silently (no question, message or redraw).
void wayp_loesch(int32_t i);

// Empties the list and the routes, offering first to save a changed list. still not 0
// suppresses the redraw request. False when the list stayed (cancelled, or the save failed).
bool wayp_liste_neu(int16_t still);

} // namespace model
