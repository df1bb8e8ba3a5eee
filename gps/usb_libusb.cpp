// The libusb-1.0 side of the Garmin USB transport.
#include <libusb.h>

#include "gps/usb.h"

namespace gps {

namespace {

// Keeps three things that build on one another: the context, a counted reference to the device
// found last, and the open handle. finden has to succeed before oeffnen, and oeffnen before the
// interface and transfer calls, which without a handle answer LIBUSB_ERROR_NO_DEVICE.
class LibUsb : public UsbLib {
public:
    // Runs from the inside out: the handle is closed before its device reference goes, and
    // libusb_exit comes last because both belong to the context.
    ~LibUsb() override {
        schliessen();
        if (geraet_) libusb_unref_device(geraet_);
        if (ctx_) libusb_exit(ctx_);
    }

    int finden(Fund& f) override {
        if (!ctx_) {
            const int r = libusb_init(&ctx_);
            // After a failure ctx_ is null again, so the next search retries libusb_init and the
            // destructor skips libusb_exit.
            if (r != 0) {
                ctx_ = nullptr;
                return r;
            }
        }
        // The earlier find is dropped before the search starts, so after a search without a result
        // oeffnen reports LIBUSB_ERROR_NOT_FOUND instead of opening an old device.
        if (geraet_) {
            libusb_unref_device(geraet_);
            geraet_ = nullptr;
        }
        libusb_device** liste = nullptr;
        const ssize_t n = libusb_get_device_list(ctx_, &liste);
        if (n < 0) return static_cast<int>(n);
        int ergebnis = LIBUSB_ERROR_NOT_FOUND;
        for (ssize_t i = 0; i < n && ergebnis != 0; ++i) {
            libusb_device_descriptor d{};
            // A device whose descriptors cannot be read is passed over and the search goes on.
            if (libusb_get_device_descriptor(liste[i], &d) != 0 || d.idVendor != garmin_vendor_id) continue;
            libusb_config_descriptor* c = nullptr;
            if (libusb_get_active_config_descriptor(liste[i], &c) != 0 || !c) continue;
            for (int k = 0; k < c->bNumInterfaces && ergebnis != 0; ++k) {
                if (c->interface[k].num_altsetting < 1) continue;
                const libusb_interface_descriptor& a = c->interface[k].altsetting[0];
                // A fresh Fund for each interface keeps the endpoints of two interfaces from being
                // mixed. An endpoint field of 0 means that none was found.
                Fund g;
                g.interface_nr = a.bInterfaceNumber;
                for (int e = 0; e < a.bNumEndpoints; ++e) {
                    const libusb_endpoint_descriptor& ep = a.endpoint[e];
                    const int art = ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
                    const bool in = (ep.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
                    if (art == LIBUSB_TRANSFER_TYPE_BULK && in) g.bulk_in = ep.bEndpointAddress;
                    if (art == LIBUSB_TRANSFER_TYPE_BULK && !in) {
                        g.bulk_out = ep.bEndpointAddress;
                        // The low eleven bits hold the packet size; on high-speed endpoints the
                        // bits above them count extra transactions. 0x0040 gives 64.
                        g.paket_gr = ep.wMaxPacketSize & 0x7FF;
                    }
                    if (art == LIBUSB_TRANSFER_TYPE_INTERRUPT && in) g.int_in = ep.bEndpointAddress;
                }
                if (g.bulk_in && g.bulk_out && g.int_in) {
                    g.bus = libusb_get_bus_number(liste[i]);
                    g.adresse = libusb_get_device_address(liste[i]);
                    const libusb_version* v = libusb_get_version();
                    g.api_version = "libusb " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
                                    std::to_string(v->micro);
                    f = g;
                    // The chosen device needs a reference of its own, because freeing the list
                    // with 1 drops the list's reference to each device.
                    geraet_ = libusb_ref_device(liste[i]);
                    ergebnis = 0;
                }
            }
            libusb_free_config_descriptor(c);
        }
        libusb_free_device_list(liste, 1);
        return ergebnis;
    }

    int oeffnen() override {
        if (!geraet_) return LIBUSB_ERROR_NOT_FOUND;
        // An earlier handle would leak if libusb_open overwrote it. After a failed open handle_
        // stays null.
        schliessen();
        return libusb_open(geraet_, &handle_);
    }
    int kernel_treiber_aktiv(int iface) override {
        return handle_ ? libusb_kernel_driver_active(handle_, iface) : LIBUSB_ERROR_NO_DEVICE;
    }
    int kernel_treiber_loesen(int iface) override {
        return handle_ ? libusb_detach_kernel_driver(handle_, iface) : LIBUSB_ERROR_NO_DEVICE;
    }
    int kernel_treiber_anbinden(int iface) override {
        return handle_ ? libusb_attach_kernel_driver(handle_, iface) : LIBUSB_ERROR_NO_DEVICE;
    }
    int beanspruchen(int iface) override {
        return handle_ ? libusb_claim_interface(handle_, iface) : LIBUSB_ERROR_NO_DEVICE;
    }
    int freigeben(int iface) override {
        return handle_ ? libusb_release_interface(handle_, iface) : LIBUSB_ERROR_NO_DEVICE;
    }
    void schliessen() override {
        if (handle_) libusb_close(handle_);
        handle_ = nullptr;
    }
    // geschrieben can be above 0 together with an error such as a timeout, so callers have to look
    // at both. An ms of 0 waits without limit.
    int schreiben(uint8_t ep, const std::string& daten, int& geschrieben, unsigned ms) override {
        geschrieben = 0;
        if (!handle_) return LIBUSB_ERROR_NO_DEVICE;
        std::string puffer = daten; // libusb takes a non-const buffer
        return libusb_bulk_transfer(handle_, ep, reinterpret_cast<unsigned char*>(puffer.data()),
                                    static_cast<int>(puffer.size()), &geschrieben, ms);
    }
    int lesen(uint8_t ep, bool interrupt, int max, std::string& daten, unsigned ms) override {
        daten.clear();
        if (!handle_) return LIBUSB_ERROR_NO_DEVICE;
        std::string puffer(static_cast<size_t>(max), '\0');
        int n = 0;
        auto* p = reinterpret_cast<unsigned char*>(puffer.data());
        const int r = interrupt ? libusb_interrupt_transfer(handle_, ep, p, max, &n, ms)
                                : libusb_bulk_transfer(handle_, ep, p, max, &n, ms);
        // Bytes that arrived before a timeout are handed over as well, so daten can be filled
        // although r is an error.
        daten = puffer.substr(0, static_cast<size_t>(n > 0 ? n : 0));
        return r;
    }

private:
    libusb_context* ctx_ = nullptr;
    libusb_device* geraet_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
};

} // namespace

std::unique_ptr<UsbLib> usb_libusb() { return std::make_unique<LibUsb>(); }

} // namespace gps
