#pragma once
// Stand-in for the Garmin USB transport until it is built: what the link asks of it. Without
// an installed transport no USB device opens (usb_handle stays 0) and nothing is received.
#include <cstdint>
#include <functional>
#include <string>

namespace gps {

struct UsbStandin {
    // Opens the device and sets usb_handle (not 0) on success.
    std::function<void()> usb_open;
    // Sends a packet (id, data) and returns the reply frame, "" when none came.
    std::function<std::string(int16_t id, const std::string& daten, int16_t erwartet)> usb_transmit;
    // Closes the device handle.
    std::function<void()> usb_close;
};

UsbStandin& usb_standin();

} // namespace gps
