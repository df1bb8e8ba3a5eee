#pragma once
// Searching and replacing a text in the names and comments of the waypoint list: the hits
// are marked; in replace mode the matching names and comments are changed, the names kept
// acceptable to the receiver and unique, and the routes follow every waypoint whose key
// changed.
#include <cstdint>
#include <functional>
#include <string>

namespace model {

struct SuchAuftrag {
    std::string text;            // the search text (compared without regard to letter case)
    std::string ersatz;          // the replacement (replace mode)
    bool namen = true, kommentare = true;
    int16_t wo = 1;              // 0 at the start, 1 anywhere, 2 at the end
    bool ersetzen = false;
    bool dazu = false;           // search mode: add the hits to the marks already there
    bool nur_markierte = false;  // replace mode: change only marked rows
};

// The text s with the search text replaced as the mode says (start, anywhere, end);
// "treffer" is set when s matches.
std::string such_ersetzen(const std::string& s, const SuchAuftrag& a, bool& treffer);

// Runs the search over every waypoint in index order. weiter is called about once a second
// with the share done (0 .. 1); false from it stops the run (the changes so far stay).
// Returns the number of hits; letzter is the index of the last hit (-1 none).
int32_t such_lauf(const SuchAuftrag& a, const std::function<bool(double)>& weiter, int32_t& letzter);

} // namespace model
