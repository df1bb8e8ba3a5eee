#pragma once
// The serial communications control: a port opened by device name with a settings text such
// as "9600,n,8,1", an input buffer read as a whole, a receive threshold and a receive event,
// over Qt SerialPort. Bytes pass unchanged in both directions (one char per byte).
//
// The receive event is delivered from the Qt event loop, so it runs nested inside every wait
// that lets events run (platform::DoEvents, platform::WaitEvents), never on another thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/error.h"

namespace platform {

// Event code of the receive event: the input buffer holds at least RThreshold bytes.
constexpr int comEvReceive = 2;

// Error numbers the control raises.
constexpr int comInvalidPort = 8002;   // the port's device does not exist
constexpr int comPortOpenError = 8005; // the device exists but cannot be opened
constexpr int comBadSettings = 380;    // the settings text cannot be applied

class SerialError : public Error {
public:
    SerialError(int number, const std::string& text) : Error(text), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// The settings text "baud,parity,data bits,stop bits" (parity n, e, o, m or s).
struct SerialSettings {
    int32_t baud = 9600;
    char parity = 'n';
    int data_bits = 8;
    int stop_bits = 1;
};
// Throws SerialError (comBadSettings) for a text that does not have that form.
SerialSettings parse_serial_settings(const std::string& text);

// The device a port number opens when the settings name none: COM1 to COM8 are the USB
// serial adapters /dev/ttyUSB0 to 7, COM9 to COM12 the USB modem devices /dev/ttyACM0 to 3,
// COM13 to COM16 the built-in ports /dev/ttyS0 to 3. "" for a number outside 1 to 16.
std::string serial_default_device(int port);

class SerialControl {
public:
    SerialControl();
    ~SerialControl();
    SerialControl(const SerialControl&) = delete;
    SerialControl& operator=(const SerialControl&) = delete;

    // The device the next opening uses (for example "/dev/ttyUSB0").
    void set_device(const std::string& device);
    const std::string& device() const;
    // The settings text applied when the port opens; an open port keeps the settings it
    // was opened with.
    void set_settings(const std::string& text);
    const std::string& settings() const;
    // Size of the input buffer: bytes beyond it are dropped while nobody reads.
    void set_in_buffer_size(int bytes);
    int in_buffer_size() const;
    // The receive event comes when the input buffer holds at least this many bytes; 0 turns
    // it off. Lowering it to what the buffer holds already raises the event at once (from the
    // event loop).
    void set_rthreshold(int bytes);
    int rthreshold() const;

    bool port_open() const;
    // Opens or closes the port. Opening throws SerialError: comInvalidPort when the device
    // does not exist, comPortOpenError when it cannot be opened (busy, no permission),
    // comBadSettings when the settings cannot be applied. An opened port's input queue is
    // empty: bytes that arrived before the opening are dropped. Closing sends what is still
    // queued.
    void set_port_open(bool open);

    // Sends the bytes (nothing while the port is closed).
    void output(const std::string& bytes);
    // All bytes received so far; the input buffer is emptied.
    std::string input();
    int in_buffer_count() const;

    // The communication event (comEvReceive).
    std::function<void(int event)> on_comm;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
