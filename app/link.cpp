/*
 * Keeps one replaceable callback for the link and one for freeing the port, and forwards calls to
 * whichever is installed.
 */
#include "app/link.h"

#include "app/state.h"

namespace app {

namespace {

LinkFn& installed() {
    static LinkFn fn;
    return fn;
}

PortFreiFn& freigabe() {
    static PortFreiFn fn;
    return fn;
}

} // namespace

LinkFn set_link_oeffnen(LinkFn fn) {
    LinkFn old = std::move(installed());
    installed() = std::move(fn);
    return old;
}

void link_oeffnen(bool oeffnen) {
    if (installed()) installed()(oeffnen);
}

PortFreiFn set_port_freigeben(PortFreiFn fn) {
    PortFreiFn old = std::move(freigabe());
    freigabe() = std::move(fn);
    return old;
}

bool port_freigeben() {
    if (!freigabe()) return false;
    // Read before the callback runs, because the callback may change the flag and the result
    // reports the state beforehand.
    const bool lief = state().zeich_einst.akt_pos_aktiv;
    freigabe()();
    return lief;
}

} // namespace app
