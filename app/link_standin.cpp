/*
 * Passes open and close requests to an optional callback, then records them.
 */
#include "app/link_standin.h"

namespace app {

LinkStandin& link_standin() {
    static LinkStandin s;
    return s;
}

void link_oeffnen(bool oeffnen) {
    LinkStandin& s = link_standin();
    if (s.impl) s.impl(oeffnen);
    s.offen = oeffnen;
    if (!oeffnen) ++s.schliessungen;
}

} // namespace app
