#include "app/link.h"

namespace app {

namespace {

LinkFn& installed() {
    static LinkFn fn;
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

} // namespace app
