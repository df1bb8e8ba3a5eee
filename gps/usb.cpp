#include "gps/usb.h"

#include <libusb.h>

#include <algorithm>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/tracelog.h"
#include "gps/link.h"
#include "gps/state.h"
#include "platform/boxes.h"
#include "platform/files.h"

namespace gps {

namespace {

constexpr int txt_paketgroesse = 8550;
constexpr int txt_schreibfehler = 8551;
constexpr int txt_zugriff = 8552;

// The driver blocks a read until the device answers; libusb needs a limit. A device that
// has nothing to say gives an empty read after this long, which the answer loop counts.
constexpr unsigned ms_interrupt = 1000;
constexpr unsigned ms_bulk = 2000;
constexpr unsigned ms_schreiben = 2000;

constexpr size_t kopf = 12;        // Garmin USB packet header
constexpr int int_stueck = 64;     // one read of the interrupt pipe
constexpr int bulk_stueck = 4096;  // one read of the bulk pipe
constexpr char DLE = 0x10;

struct Transport {
    std::unique_ptr<UsbLib> lib;
    UsbLib::Fund fund;
    int32_t usb_paket_gr = 0;
    bool usb_bulk = false;
    bool treiber_geloest = false;  // a kernel driver was detached at opening
};

Transport& tr() {
    static Transport t;
    return t;
}

UsbLib& lib() {
    Transport& t = tr();
    if (!t.lib) t.lib = usb_libusb();
    return *t.lib;
}

void log_zeile(const std::string& text) {
    if (!app::trace_log()) return;
    trace_leer();
    trace_zeit(text);
}

std::string mit_fehler(const std::string& text, int r) {
    return r < 0 ? text + " " + std::to_string(r) + " " + usb_error_text(r) : text + " " + std::to_string(r);
}

uint32_t le32(const std::string& s, size_t off) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4 && off + i < s.size(); ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[off + i])) << (8 * i);
    return v;
}

uint8_t byte_at(const std::string& s, size_t off) {
    return off < s.size() ? static_cast<uint8_t>(s[off]) : 0;
}

// Writes one piece; a failed or short write tells the user and stops the running job.
bool stueck_schreiben(const std::string& stueck, bool im_job) {
    int geschrieben = 0;
    const int r = lib().schreiben(tr().fund.bulk_out, stueck, geschrieben, ms_schreiben);
    if (app::trace_log()) {
        trace_leer();
        trace_zeit(" USB transmit " + std::to_string(r) + " " + std::to_string(stueck.size()) + " " +
                   std::to_string(geschrieben));
        trace_dump(stueck);
    }
    if (r == 0 && geschrieben == static_cast<int>(stueck.size())) return true;
    platform::MsgBox(app::res_txt(txt_schreibfehler), platform::vbCritical);
    if (im_job) app::jobs().job_abbruch = 1;
    return false;
}

void schliessen_intern() {
    Transport& t = tr();
    UsbLib& l = lib();
    l.freigeben(t.fund.interface_nr);
    if (t.treiber_geloest) {
        const int r = l.kernel_treiber_anbinden(t.fund.interface_nr);
        log_zeile(mit_fehler(" USB kernel driver attached again", r));
        t.treiber_geloest = false;
    }
    l.schliessen();
}

} // namespace

void set_usb_lib(std::unique_ptr<UsbLib> neu) {
    if (state().usb_handle != 0 && tr().lib) {
        schliessen_intern();
        state().usb_handle = 0;
    }
    tr().lib = std::move(neu);
}

void usb_reset_fuer_tests() {
    Transport& t = tr();
    t.fund = UsbLib::Fund{};
    t.usb_paket_gr = 0;
    t.usb_bulk = false;
    t.treiber_geloest = false;
}

void usb_open() {
    Transport& t = tr();
    GpsState& st = state();
    if (app::trace_log()) {
        std::string z = " curdir: " + platform::current_folder() + " " + platform::program_folder();
        if (platform::file_exists(platform::current_folder() + "/api_g.dll")) z += " api_g.dll";
        log_zeile(z);
    }
    UsbLib& l = lib();
    int r = l.finden(t.fund);
    log_zeile(mit_fehler(" USB open: find vendor 091e", r));
    if (r != 0) return;
    log_zeile(" HidName bus " + std::to_string(t.fund.bus) + " address " + std::to_string(t.fund.adresse) +
              " interface " + std::to_string(t.fund.interface_nr));
    r = l.oeffnen();
    log_zeile(mit_fehler(" USBHandle", r));
    if (r != 0) {
        if (r == LIBUSB_ERROR_ACCESS) {
            // Shown once in a row, as the link's other errors: every packet of a job tries
            // to open the receiver again.
            const std::string text =
                app::res_txt(txt_zugriff, std::to_string(t.fund.bus), std::to_string(t.fund.adresse));
            if (text != st.fehler_gemerkt) platform::MsgBox(text, platform::vbCritical);
            st.fehler_gemerkt = text;
        }
        return;
    }
    const int iface = t.fund.interface_nr;
    if (l.kernel_treiber_aktiv(iface) == 1) {
        r = l.kernel_treiber_loesen(iface);
        // The log always says so: the receiver vanishes from /dev/ttyUSB while in use.
        trace_leer();
        trace_zeit(mit_fehler(" USB kernel driver (garmin_gps) detached", r));
        t.treiber_geloest = r == 0;
    }
    r = l.beanspruchen(iface);
    log_zeile(mit_fehler(" USB claim interface", r));
    if (r != 0) {
        if (t.treiber_geloest) {
            l.kernel_treiber_anbinden(iface);
            t.treiber_geloest = false;
        }
        l.schliessen();
        return;
    }
    st.usb_handle = 1;
    st.fehler_gemerkt.clear();

    if (t.usb_paket_gr == 0) {
        t.usb_paket_gr = t.fund.paket_gr;
        if (t.usb_paket_gr < 2) {
            t.usb_paket_gr = 0;
            platform::MsgBox(app::res_txt(txt_paketgroesse), platform::vbCritical);
        }
        log_zeile(" USBPacketSize " + std::to_string(t.usb_paket_gr));
        log_zeile(" APIVersion " + t.fund.api_version);
    }
    // Start_Session, then the device's answer on the interrupt pipe, which is not examined.
    const std::string start{'\0', '\0', '\0', '\0', 5, '\0', '\0', '\0', '\0', '\0', '\0', '\0'};
    stueck_schreiben(start, false);
    std::string antwort;
    r = l.lesen(t.fund.int_in, true, int_stueck, antwort, ms_interrupt);
    if (app::trace_log()) {
        trace_leer();
        trace_zeit(mit_fehler(" USB receive Int", r));
        trace_dump(antwort);
    }
    t.usb_bulk = false;
}

void usb_close() {
    if (state().usb_handle == 0) return;
    schliessen_intern();
}

std::string usb_transmit(int16_t id, const std::string& daten, int16_t erwartet) {
    Transport& t = tr();
    if (state().usb_handle == 0) return std::string();
    if (id != pid_ack) {
        if (t.usb_paket_gr <= 0) {
            // Without the device's packet size no piece can carry the packet.
            log_zeile(" USB transmit: no packet size");
            return std::string();
        }
        std::string paket(kopf, '\0');
        paket[0] = 20;
        paket[4] = static_cast<char>(id & 0xFF);
        const uint32_t n = static_cast<uint32_t>(daten.size());
        for (int i = 0; i < 4; ++i) paket[8 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        paket += daten;
        const size_t gr = static_cast<size_t>(t.usb_paket_gr);
        size_t letztes = 0;
        bool gesendet = true;
        for (size_t off = 0; off < paket.size(); off += gr) {
            const std::string stueck = paket.substr(off, gr);
            letztes = stueck.size();
            gesendet = stueck_schreiben(stueck, true) && gesendet;
        }
        // A last piece of the full size does not end the transfer; an empty one does.
        if (letztes == gr) gesendet = stueck_schreiben(std::string(), true) && gesendet;
        // A packet the device did not take is not acknowledged and has no answer.
        if (!gesendet) return std::string();
    }
    if (erwartet == pid_ack) return std::string{' ', static_cast<char>(pid_ack)};
    if (erwartet == nur_senden) return std::string();

    std::string reply;
    int tries = 0;
    uint32_t expected = 0, got = 0;
    bool kopf_da = false;
    for (;;) {
        if (tries == 2) break;
        std::string stueck;
        const bool bulk = t.usb_bulk;
        int r = bulk ? lib().lesen(t.fund.bulk_in, false, bulk_stueck, stueck, ms_bulk)
                     : lib().lesen(t.fund.int_in, true, int_stueck, stueck, ms_interrupt);
        // A device with nothing to say lets the read run out: an empty read.
        if (r == LIBUSB_ERROR_TIMEOUT) r = 0;
        if (app::trace_log()) {
            trace_leer();
            trace_zeit(mit_fehler(" USB receive", r) + (bulk ? " Bulk " : " Int ") + std::to_string(stueck.size()));
            trace_dump(stueck);
        }
        if (r != 0) return std::string();
        if (stueck.empty() && tries < 100) {
            ++tries;
            continue;
        }
        if (!kopf_da && stueck.size() >= kopf && byte_at(stueck, 0) == 0 && byte_at(stueck, 4) == 2) {
            // Data_Available: the answer waits on the bulk pipe.
            if (t.usb_bulk) ++tries;
            t.usb_bulk = true;
            continue;
        }
        tries = 100;
        if (!kopf_da) {
            if (stueck.size() < kopf) return std::string(); // no header: not an answer
            kopf_da = true;
            expected = le32(stueck, 8);
            got = static_cast<uint32_t>(stueck.size() - kopf);
            reply = std::string{DLE, static_cast<char>(stueck[4]), static_cast<char>(stueck[8])} + stueck.substr(kopf);
        } else {
            got += static_cast<uint32_t>(stueck.size());
            reply += stueck;
        }
        if (bulk || stueck.size() != static_cast<size_t>(int_stueck)) break;
    }
    // Nothing arrived (two empty reads or announcements): no answer, not a frame with id 0.
    if (!kopf_da || got != expected) return std::string();
    return reply + std::string(3, '\0');
}

std::vector<uint8_t> usb_str_to_bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string usb_bytes_to_str(const std::vector<uint8_t>& a, int start, int count) {
    const int n = static_cast<int>(a.size());
    if (count < 0 || count > n - 1) count = n;
    if (start < 0) start = 0;
    if (start >= n) return std::string();
    count = std::min(count, n - start);
    return std::string(a.begin() + start, a.begin() + start + count);
}

std::string usb_error_text(int code) {
    std::string s = libusb_strerror(code);
    if (s.size() > 128) s.resize(128);
    return s;
}

} // namespace gps
