#include "gps/magellan.h"

#include <cstdio>

#include "app/state.h"
#include "gps/link.h"
#include "gps/state.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/serial.h"

namespace gps {

namespace {

// Seconds a Magellan reply may take.
constexpr double mag_timeout = 3.0;
// The serial control's input buffer.
constexpr int in_buffer = 8192;

// The text of the last error mag_comm showed: a failed port is reported once per job.
std::string& fehler_text() {
    static std::string t;
    return t;
}

} // namespace

std::string mag_settings(int16_t protokoll) {
    static const char* const raten[] = {"4800", "9600", "19200", "38400", "57600", "115200", "128000"};
    const int i = (protokoll >= 1 && protokoll <= 7) ? protokoll - 1 : 0;
    return std::string(raten[i]) + ",n,8,1";
}

std::string mag_pruefziffern(const std::string& s) {
    uint8_t x = 0;
    for (size_t i = 1; i < s.size(); ++i) x ^= static_cast<uint8_t>(s[i]);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", x);
    return hex;
}

void mag_checksum(std::string& satz) { satz += "*" + mag_pruefziffern(satz); }

std::string mag_comm(const std::string& befehl, const std::string& erwartet) {
    const app::AppState& a = app::state();
    GpsState& st = state();
    if (a.gps_port == 0) return std::string();
    try {
        platform::SerialControl& c = garmin();
        // A port left open at another rate (by a Garmin exchange, or a changed Magellan
        // setting) would not hear the receiver: it is opened again at the setting's rate.
        if (c.port_open() && c.settings() != mag_settings(a.gps_protokoll)) c.set_port_open(false);
        if (!c.port_open()) {
            c.set_settings(mag_settings(a.gps_protokoll));
            c.set_in_buffer_size(in_buffer);
            c.set_device(com_geraet(a.garmin_CommPort));
            c.set_port_open(true);
        }
        std::string s = "$PMGN" + befehl;
        const std::string ziffern = mag_pruefziffern(s);
        s += "*" + ziffern + "\r\n";
        c.set_rthreshold(1);
        trace_leer();
        trace_zeit(" Mag transmit");
        trace_zeile(s.substr(0, s.size() - 2));
        st.comm_puffer.clear();
        c.output(s);
        const double start = platform::Timer();
        if (erwartet.empty()) {
            fehler_text().clear();
            return st.comm_puffer;
        }
        const std::string tag = "$PMGN" + erwartet;
        const std::string alternative = erwartet == "WPL" ? "$GPWPL" : "";
        size_t p;
        for (;;) {
            p = st.comm_puffer.find(tag);
            if (p == std::string::npos && !alternative.empty()) p = st.comm_puffer.find(alternative);
            if (p == std::string::npos) p = st.comm_puffer.find("$PMGNCMD,END");
            if (p != std::string::npos) break;
            const double vergangen = platform::Timer() - start;
            if (vergangen > mag_timeout) {
                trace_zeit(" Mag timeout");
                return std::string();
            }
            platform::WaitEvents(mag_timeout - vergangen + 0.01);
        }
        // An acknowledgement must repeat the checksum of the sentence sent; the end sentence
        // in its place is no acknowledgement either.
        if (erwartet == "CSM" &&
            (st.comm_puffer.compare(p, 9, "$PMGNCSM,") != 0 || st.comm_puffer.substr(p + 9, 2) != ziffern)) {
            trace_zeit(" Mag bad acknowledge response");
            trace_dump(st.comm_puffer);
            return std::string();
        }
        st.comm_puffer.erase(0, p);
        const size_t ende = st.comm_puffer.find("\r\n");
        if (ende != std::string::npos) st.comm_puffer.erase(ende);
        fehler_text().clear();
        return st.comm_puffer;
    } catch (const std::exception& e) {
        const auto* se = dynamic_cast<const platform::SerialError*>(&e);
        const std::string text = e.what();
        if (!(se && se->number() == platform::comInvalidPort) && text != fehler_text())
            platform::MsgBox(text, platform::vbCritical);
        fehler_text() = text;
        return std::string();
    }
}

} // namespace gps
