#pragma once
// The receiver link as the application core uses it: closing it after a receiver job and
// when a profile is read, and freeing the port before a receiver command. The receiver
// communication installs its link_oeffnen at start (gps::link_installieren); until then, and
// in tests of the core alone, the calls do nothing.
#include <functional>

namespace app {

using LinkFn = std::function<void(bool oeffnen)>;
// Installs the link's open and close function; returns the previous one.
LinkFn set_link_oeffnen(LinkFn fn);

// True opens the receiver link, false closes it.
void link_oeffnen(bool oeffnen);

// What runs before a receiver command takes the port: the live position, which holds it
// (reading sentences at the NMEA rate, or polling the receiver), is asked to stop and leaves
// the NMEA mode. The drawing control panel installs it at start; until then the call does
// nothing. The dispatcher runs it before every job that closes the link afterwards; the
// commands that use the port outside a job call it themselves.
using PortFreiFn = std::function<void()>;
// Installs it; returns the previous one.
PortFreiFn set_port_freigeben(PortFreiFn fn);
// Runs it; true when a live position was running and was asked to end for the command.
bool port_freigeben();

} // namespace app
