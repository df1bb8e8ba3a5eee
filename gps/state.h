#pragma once
// The shared variables of the receiver communication, in one struct reachable through
// gps::state(); tests start from a fresh one with gps::reset_state(). The receiver settings
// (gps_port, gps_protokoll, gps_name_len, gps_symbolsatz ...) stay with the profile settings
// in app::state(), the abort flag with the jobs in app::jobs().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gps/protocol.h"

namespace platform {
class SerialControl;
}

namespace gps {

struct GpsState {
    // The protocol table of the last identification.
    ProtTable prot;
    // Capabilities of the identified receiver: -1 yes, 0 no.
    int32_t gps_hat_prox = 0;   // keeps a proximity distance with waypoints
    int32_t gps_hat_hoehe = 0;  // waypoints carry an altitude
    int32_t gps_hat_avd = 0;    // waypoints carry aviation classes

    // --- The link ---
    int16_t nmea_live = 0;      // not 0 while the live position recording reads sentences
    // The last complete Garmin frame, or one or more complete sentences; "" when nothing
    // (or a damaged frame) arrived since it was last emptied.
    std::string comm_puffer;
    bool ack_ueberspringen = false; // the packet awaited is no ACK: ACK frames are dropped
    // Set by the user's answer to the time-out question: NAKs ask the receiver to repeat.
    bool comm_wiederholen = false;
    // Bytes received and not yet delivered as a frame or sentences.
    std::string empfang;
    // The log's count (app::trace_stand) after the last line of the frame-error drops in a
    // row; 0 while none runs. Drops join that run while nothing else was logged since.
    unsigned long long fehler_lauf_stand = 0;
    // Magellan sentences that arrived and were not yet taken by a wait, in arrival order
    // (answers that come together in one read are matched one by one).
    std::string mag_eingang;
    // Checksum digits of the handshake commands sent: their late acknowledgements are no
    // answer to a later sentence.
    std::vector<std::string> mag_offen;
    // The data sentence a download took last: the receiver sends it again while its
    // acknowledgement has not reached it, and such a repeat is no further sentence.
    std::string mag_daten;
    // The text of the last error garmin_comm showed (each text is shown once in a row).
    std::string fehler_gemerkt;
    // Handle of the open Garmin USB device, 0 when closed.
    int32_t usb_handle = 0;

    // New GPX file names handed out for a mass-storage receiver since the program started.
    int32_t neue_dateien = 0;
};

GpsState& state();
// A fresh state; the serial control is closed and kept.
void reset_state();

// The main window's serial control through which every serial receiver link runs. Its
// receive event hands what arrived to Garmin_OnComm.
platform::SerialControl& garmin();

} // namespace gps
