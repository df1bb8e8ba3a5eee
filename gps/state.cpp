/*
 * Builds the link state and the serial control on first use; the control is never deleted, so
 * references to it stay valid until the program ends.
 */
#include "gps/state.h"

#include "gps/link.h"
#include "platform/serial.h"

namespace gps {

GpsState& state() {
    static GpsState s;
    return s;
}

platform::SerialControl& garmin() {
    static platform::SerialControl* c = [] {
        auto* p = new platform::SerialControl();
        p->on_comm = [p](int event) {
            if (event == platform::comEvReceive) Garmin_OnComm(p->input());
        };
        return p;
    }();
    return *c;
}

void reset_state() {
    garmin().set_port_open(false);
    state() = GpsState{};
}

} // namespace gps
