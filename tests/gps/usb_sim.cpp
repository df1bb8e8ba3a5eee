/*
 * Host pieces enter through schreiben, which joins them until a short one ends the transfer and
 * paket_in interprets the whole packet. Session starts are answered there directly, while
 * application packets go to the receiver simulator and its replies pass through antworten into the
 * interrupt or bulk queue, which lesen empties one entry per call. All state lives in the
 * UsbGeraet held by reference, so a test can set faults and inspect traffic while the transport
 * owns the UsbSim.
 */
#include "usb_sim.h"

#include "app/state.h"

namespace testsupport {

namespace {
constexpr uint8_t BULK_IN = 0x81, BULK_OUT = 0x02, INT_IN = 0x83;

uint32_t le32(const std::string& s, size_t off) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[off + i])) << (8 * i);
    return v;
}
} // namespace

std::string usb_paket(uint8_t typ, uint8_t id, const std::string& data) {
    std::string p(12, '\0');
    p[0] = static_cast<char>(typ);
    p[4] = static_cast<char>(id);
    const uint32_t n = static_cast<uint32_t>(data.size());
    // The size goes in low byte first: 300 data bytes give 0x2C, 0x01, 0, 0 at offsets 8 to 11.
    for (int i = 0; i < 4; ++i) p[8 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return p + data;
}

int UsbSim::finden(Fund& f) {
    if (!g_.vorhanden) return LIBUSB_ERROR_NOT_FOUND;
    f = Fund{};
    f.bus = 3;
    f.adresse = 7;
    f.interface_nr = 0;
    f.bulk_in = BULK_IN;
    f.bulk_out = BULK_OUT;
    f.int_in = INT_IN;
    f.paket_gr = g_.paket_gr;
    f.api_version = "sim";
    return 0;
}

int UsbSim::oeffnen() {
    g_.aufrufe.push_back("open");
    return g_.oeffnen_fehler;
}

int UsbSim::kernel_treiber_aktiv(int) { return g_.kernel_gebunden ? 1 : 0; }

int UsbSim::kernel_treiber_loesen(int) {
    g_.aufrufe.push_back("detach");
    g_.kernel_gebunden = false;
    return 0;
}

int UsbSim::kernel_treiber_anbinden(int) {
    g_.aufrufe.push_back("attach");
    g_.kernel_gebunden = true;
    return 0;
}

int UsbSim::beanspruchen(int) {
    g_.aufrufe.push_back("claim");
    // Claiming stays busy until kernel_treiber_loesen has run, and this check comes before the
    // configured error.
    if (g_.kernel_gebunden) return LIBUSB_ERROR_BUSY;
    return g_.beanspruchen_fehler;
}

int UsbSim::freigeben(int) {
    g_.aufrufe.push_back("release");
    return g_.weg ? LIBUSB_ERROR_NO_DEVICE : 0;
}

void UsbSim::schliessen() { g_.aufrufe.push_back("close"); }

int UsbSim::schreiben(uint8_t ep, const std::string& daten, int& geschrieben, unsigned) {
    geschrieben = 0;
    if (g_.weg) return LIBUSB_ERROR_NO_DEVICE;
    if (ep != BULK_OUT) return LIBUSB_ERROR_INVALID_PARAM;
    // The index is taken before the piece is stored, so the first write is 0. Clearing geschrieben
    // restarts the count, and refused pieces are counted too.
    const int nr = static_cast<int>(g_.geschrieben.size());
    g_.geschrieben.push_back(daten);
    if (g_.schreib_fehler_ab >= 0 && nr >= g_.schreib_fehler_ab) return LIBUSB_ERROR_PIPE;
    std::string genommen = daten;
    if (g_.kurz_schreiben && !genommen.empty()) genommen.pop_back();
    geschrieben = static_cast<int>(genommen.size());
    g_.eingang += genommen;
    // A piece shorter than the packet size ends the transfer.
    if (static_cast<int>(daten.size()) < g_.paket_gr) {
        std::string p;
        // Swapping empties eingang before the packet is handled, so the next transfer starts fresh
        // even when this one is under 12 bytes and gets dropped.
        p.swap(g_.eingang);
        if (p.size() >= 12) paket_in(p);
    }
    return 0;
}

void UsbSim::paket_in(const std::string& p) {
    g_.pakete.push_back(p);
    const uint8_t typ = static_cast<uint8_t>(p[0]);
    const uint8_t id = static_cast<uint8_t>(p[4]);
    const std::string data = p.substr(12, le32(p, 8));
    if (typ == 0) {
        // Start_Session: Session_Started with the unit id.
        if (id == 5) {
            // Answers left from an earlier session are discarded. The reply is queued directly, so
            // it arrives on the interrupt pipe without the configured empty reads, even when
            // ueber_bulk is set.
            g_.interrupt.clear();
            g_.bulk.clear();
            g_.interrupt.push_back(usb_paket(0, 6, std::string("\x2a\x00\x00\x00", 4)));
        }
        return;
    }
    if (typ != 20 || !g_.sim) return;
    std::vector<std::string> out;
    for (const GarminPacket& q : g_.sim->usb_paket({id, data})) out.push_back(usb_paket(20, q.id, q.data));
    antworten(out);
}

void UsbSim::antworten(const std::vector<std::string>& pakete) {
    if (pakete.empty()) return;
    g_.vor_antwort = g_.leere_lesungen;
    if (g_.ueber_bulk) {
        // One announcement covers the whole batch, however many packets follow on the bulk pipe.
        g_.interrupt.push_back(usb_paket(0, 2, std::string()));
        for (const std::string& p : pakete) g_.bulk.push_back(p);
        return;
    }
    for (const std::string& p : pakete) {
        // A packet of 84 bytes becomes pieces of 64 and 20.
        for (size_t off = 0; off < p.size(); off += 64) g_.interrupt.push_back(p.substr(off, 64));
        // A packet of a multiple of 64 bytes ends with an empty piece.
        if (p.size() % 64 == 0) g_.interrupt.push_back(std::string());
    }
}

int UsbSim::lesen(uint8_t ep, bool interrupt, int max, std::string& daten, unsigned) {
    daten.clear();
    if (g_.weg) return LIBUSB_ERROR_NO_DEVICE;
    if (interrupt != (ep == INT_IN) || (!interrupt && ep != BULK_IN)) return LIBUSB_ERROR_INVALID_PARAM;
    // The countdown is shared by both pipes, so a read on either one uses up an empty read.
    if (g_.vor_antwort > 0) {
        --g_.vor_antwort;
        return LIBUSB_ERROR_TIMEOUT;
    }
    std::deque<std::string>& q = interrupt ? g_.interrupt : g_.bulk;
    // An empty bulk queue reads as a successful transfer of zero bytes, whereas an empty interrupt
    // queue times out.
    if (q.empty()) return interrupt ? LIBUSB_ERROR_TIMEOUT : 0;
    daten = q.front().substr(0, static_cast<size_t>(max));
    q.pop_front();
    return 0;
}

UsbAnschluss::UsbAnschluss(GarminSim* sim) {
    geraet.sim = sim;
    gps::usb_reset_fuer_tests();
    gps::set_usb_lib(std::make_unique<UsbSim>(geraet));
    app::state().gps_port = 100;
}

UsbAnschluss::~UsbAnschluss() {
    // This body runs before geraet is destroyed, so the UsbSim referring to it is replaced while
    // the reference is still valid.
    gps::set_usb_lib(nullptr);
    gps::usb_reset_fuer_tests();
}

} // namespace testsupport
