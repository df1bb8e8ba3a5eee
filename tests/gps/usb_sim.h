#pragma once
// An in-memory Garmin USB device behind the transport's libusb seam. It takes the host's
// bulk-OUT pieces (a transfer ends with a piece shorter than the packet size, also an empty
// one), answers Start_Session with Session_Started on the interrupt pipe and hands
// application packets to a simulated receiver. Its answers come on the interrupt pipe in
// 64-byte pieces, or announced by Data_Available and read whole from the bulk pipe. Faults:
// no device, no permission, a kernel driver holding it, empty reads before an answer, a
// device that disappears, failing or short writes.
#include <libusb.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gps/usb.h"
#include "support/garmin_sim.h"

namespace testsupport {

// A Garmin USB packet: type, id, data size, data.
std::string usb_paket(uint8_t typ, uint8_t id, const std::string& data);

struct UsbGeraet {
    GarminSim* sim = nullptr;     // answers application packets
    bool vorhanden = true;        // a Garmin device is plugged in
    int oeffnen_fehler = 0;       // result of libusb_open (LIBUSB_ERROR_ACCESS ...)
    int beanspruchen_fehler = 0;  // result of claiming the interface
    int paket_gr = 64;
    bool ueber_bulk = true;       // answers announced by Data_Available and read from bulk
    int leere_lesungen = 0;       // empty reads before each answer
    bool weg = false;             // every transfer fails with LIBUSB_ERROR_NO_DEVICE
    int schreib_fehler_ab = -1;   // from this write on (0 = the first) writes fail
    bool kurz_schreiben = false;  // writes take one byte less than given

    // What happened, for the test to look at.
    std::vector<std::string> geschrieben;   // every bulk-OUT piece, empty ones too
    std::vector<std::string> aufrufe;       // open, detach, claim, release, attach, close
    std::vector<std::string> pakete;        // complete host packets
    std::deque<std::string> interrupt;      // pieces waiting on the interrupt pipe
    std::deque<std::string> bulk;           // packets waiting on the bulk pipe
    std::string eingang;                    // the host transfer being collected
    int vor_antwort = 0;                    // empty reads still to give
    bool kernel_gebunden = false;           // garmin_gps holds the interface
};

class UsbSim : public gps::UsbLib {
public:
    explicit UsbSim(UsbGeraet& g) : g_(g) {}
    int finden(Fund& f) override;
    int oeffnen() override;
    int kernel_treiber_aktiv(int iface) override;
    int kernel_treiber_loesen(int iface) override;
    int kernel_treiber_anbinden(int iface) override;
    int beanspruchen(int iface) override;
    int freigeben(int iface) override;
    void schliessen() override;
    int schreiben(uint8_t ep, const std::string& daten, int& geschrieben, unsigned ms) override;
    int lesen(uint8_t ep, bool interrupt, int max, std::string& daten, unsigned ms) override;

private:
    void paket_in(const std::string& p);
    void antworten(const std::vector<std::string>& pakete);
    UsbGeraet& g_;
};

// The device behind the transport and the port "USB" chosen, for one test.
struct UsbAnschluss {
    UsbGeraet geraet;
    explicit UsbAnschluss(GarminSim* sim);
    ~UsbAnschluss();
    UsbAnschluss(const UsbAnschluss&) = delete;
    UsbAnschluss& operator=(const UsbAnschluss&) = delete;
};

} // namespace testsupport
