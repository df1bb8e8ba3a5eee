#pragma once
// The Garmin USB transport: the receiver on the port "USB" is opened over libusb by Garmin's
// vendor id, application packets go out on the bulk-OUT endpoint in pieces of the device's
// packet size, and answers come from the interrupt pipe or, once the device announced data,
// from the bulk pipe. An answer is handed back in the shape of a serial frame (DLE, id, low
// byte of the size, data, three zero bytes), so the packet decoders need not know the link.
//
// Every libusb call goes through UsbLib, so that tests put an in-memory device behind it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gps {

inline constexpr uint16_t garmin_vendor_id = 0x091E;

// The libusb calls of the transport. Results are 0 or a libusb error code (LIBUSB_ERROR_...).
class UsbLib {
public:
    virtual ~UsbLib() = default;
    struct Fund {
        int bus = 0;
        int adresse = 0;
        int interface_nr = 0;
        uint8_t bulk_in = 0, bulk_out = 0, int_in = 0;
        int paket_gr = 0;           // largest packet of the bulk-OUT endpoint
        std::string api_version;    // the library's version, for the log
    };
    // The first device with Garmin's vendor id that has a bulk-IN, a bulk-OUT and an
    // interrupt-IN endpoint on one interface; LIBUSB_ERROR_NOT_FOUND when there is none.
    virtual int finden(Fund& f) = 0;
    // Opens the device found last.
    virtual int oeffnen() = 0;
    // 1 when a kernel driver holds the interface, 0 when not, else an error code.
    virtual int kernel_treiber_aktiv(int iface) = 0;
    virtual int kernel_treiber_loesen(int iface) = 0;
    virtual int kernel_treiber_anbinden(int iface) = 0;
    virtual int beanspruchen(int iface) = 0;
    virtual int freigeben(int iface) = 0;
    virtual void schliessen() = 0;
    // One bulk transfer out; geschrieben gets the bytes the device took.
    virtual int schreiben(uint8_t ep, const std::string& daten, int& geschrieben, unsigned ms) = 0;
    // One interrupt or bulk transfer in of at most max bytes into daten.
    virtual int lesen(uint8_t ep, bool interrupt, int max, std::string& daten, unsigned ms) = 0;
};

// The libusb-1.0 implementation.
std::unique_ptr<UsbLib> usb_libusb();
// Puts a different implementation behind the transport (nullptr: libusb again). Closes an
// open device first.
void set_usb_lib(std::unique_ptr<UsbLib> lib);

// Finds and opens the receiver, starts the USB session; sets usb_handle (not 0) on success.
// A kernel driver that holds the receiver is detached while the program uses it.
void usb_open();
// Sends one application packet and returns the answer as a USB frame; "" when none came.
// An ACK is never sent (the USB link needs none); awaiting one returns " \x06" at once.
std::string usb_transmit(int16_t id, const std::string& daten, int16_t erwartet);
// Releases the receiver, gives it back to a kernel driver that held it, closes it.
void usb_close();

// One element per character of s.
std::vector<uint8_t> usb_str_to_bytes(const std::string& s);
// count bytes from index start; a count below 0 or past the end means the array's length.
std::string usb_bytes_to_str(const std::vector<uint8_t>& a, int start, int count);
// The library's text for an error code, at most 128 characters.
std::string usb_error_text(int code);

// The transport's own state (packet size asked once per run, bulk phase) starts afresh;
// for tests.
void usb_reset_fuer_tests();

} // namespace gps
