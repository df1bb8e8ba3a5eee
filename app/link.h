#pragma once
// The receiver link as the application core uses it: closing it after a receiver job and
// when a profile is read. The receiver communication installs its link_oeffnen at start
// (gps::link_installieren); until then, and in tests of the core alone, the calls do nothing.
#include <functional>

namespace app {

using LinkFn = std::function<void(bool oeffnen)>;
// Installs the link's open and close function; returns the previous one.
LinkFn set_link_oeffnen(LinkFn fn);

// True opens the receiver link, false closes it.
void link_oeffnen(bool oeffnen);

} // namespace app
