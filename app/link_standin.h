#pragma once
// Stand-in for the receiver link until the receiver communication is built: the one call the
// job dispatcher makes of it (closing the link after a receiver job). It only records the
// calls; the receiver code replaces link_oeffnen with the real link.
#include <functional>

namespace app {

struct LinkStandin {
    bool offen = false;        // opened and not closed since
    int schliessungen = 0;     // close calls so far
    // The real link, once there is one; called with the open flag.
    std::function<void(bool)> impl;
};

LinkStandin& link_standin();

// True opens the receiver link, false closes it.
void link_oeffnen(bool oeffnen);

} // namespace app
