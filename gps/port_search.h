#pragma once
// The search for the serial port a receiver answers on (the job COM of the operations
// window).
namespace gps {

// Tries the ports 16 down to 1: closes the link, shows the port in the operations window,
// sets the serial control to it and identifies the receiver of the configured family. Stops
// at the first port that answers (gps_port and the control keep it) or at the abort flag
// (gps_port 0). When no port answered, text 1110 is shown. Nothing is saved.
void gps_port_suchen();

// Registers gps_port_suchen as the job COM.
void port_suche_installieren();

} // namespace gps
