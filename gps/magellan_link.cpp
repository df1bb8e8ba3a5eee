#include "gps/magellan.h"

#include <algorithm>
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

namespace {

// Seconds a unit may take to acknowledge its handshake command.
constexpr double handon_timeout = 0.5;

// The commands that begin a transfer: the handshake, the version question and the download
// requests.
bool transfer_beginn(const std::string& befehl) {
    return befehl == "CMD,HANDON" || befehl == "CMD,VERSION" || befehl == "CMD,WAYPOINT" || befehl == "CMD,ROUTE" ||
           befehl == "CMD,TRACK";
}

// The next complete sentence of the received ones, without its CR LF; false when none.
bool naechster_satz(std::string& eingang, size_t& von, std::string& satz) {
    const size_t ende = eingang.find("\r\n", von);
    if (ende == std::string::npos) return false;
    satz = eingang.substr(von, ende - von);
    von = ende + 2;
    return true;
}

// Sends one sentence and waits (at most timeout seconds) for its answer among the sentences
// that arrive, in order. ziffern: the checksum digits of the sentence sent.
std::string mag_senden(const std::string& befehl, const std::string& erwartet, double timeout) {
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
            // Nothing of an earlier opening answers what is sent now.
            empfang_leeren();
        }
        // A new transfer starts with nothing received: a sentence left from the one before
        // (an end line the unit sent again while a question stood, say) answers none of it.
        if (transfer_beginn(befehl)) empfang_leeren();
        // A command starts a new exchange; an acknowledgement asks for the sentence after
        // the one taken last, so that a repeat of that one is passed over.
        const bool naechster_erwartet = befehl.rfind("CSM,", 0) == 0;
        if (befehl.rfind("CMD,", 0) == 0) st.mag_daten.clear();
        std::string s = "$PMGN" + befehl;
        const std::string ziffern = mag_pruefziffern(s);
        s += "*" + ziffern + "\r\n";
        c.set_rthreshold(1);
        trace_leer();
        trace_zeit(" Mag transmit");
        trace_zeile(s.substr(0, s.size() - 2));
        // What came before the sentence and was not taken stays, in order, behind what the
        // receive handler still holds.
        st.mag_eingang += st.comm_puffer;
        st.comm_puffer.clear();
        c.output(s);
        double start = platform::Timer();
        // An acknowledgement goes once more when nothing new came within the time-out: the
        // receiver may not have heard it (it then sends the sentence again and again).
        bool nochmal_gesendet = false;
        if (erwartet.empty()) {
            fehler_text().clear();
            return std::string();
        }
        const std::string tag = "$PMGN" + erwartet;
        const std::string alternative = erwartet == "WPL" ? "$GPWPL" : "";
        // The end line answers a download request, where a unit that holds nothing sends it
        // at once, and the acknowledgement of a downloaded sentence; never the version
        // question, a handshake or an uploaded sentence.
        const bool daten_erwartet = erwartet == "WPL" || erwartet == "RTE" || erwartet == "TRK";
        for (;;) {
            st.mag_eingang += st.comm_puffer;
            st.comm_puffer.clear();
            size_t von = 0;
            std::string satz;
            while (naechster_satz(st.mag_eingang, von, satz)) {
                const bool ende = satz.rfind("$PMGNCMD,END", 0) == 0;
                if (ende && !daten_erwartet) {
                    trace_zeit(" Mag end sentence passed over");
                    continue;
                }
                if (erwartet == "CSM" && satz.rfind("$PMGNCSM,", 0) == 0) {
                    const std::string z = satz.substr(9, 2);
                    if (z == ziffern) {
                        st.mag_eingang.erase(0, von);
                        fehler_text().clear();
                        return satz;
                    }
                    // The late acknowledgement of a handshake command answers nothing here.
                    auto offen = std::find(st.mag_offen.begin(), st.mag_offen.end(), z);
                    if (offen != st.mag_offen.end()) {
                        st.mag_offen.erase(offen);
                        continue;
                    }
                }
                if (erwartet == "CSM" && satz.rfind("$PMGNCSM,", 0) == 0) {
                    // An acknowledgement must repeat the checksum of the sentence sent.
                    trace_zeit(" Mag bad acknowledge response");
                    trace_dump(st.mag_eingang);
                    st.mag_eingang.erase(0, von);
                    return std::string();
                }
                if (erwartet != "CSM" &&
                    (satz.rfind(tag, 0) == 0 || (!alternative.empty() && satz.rfind(alternative, 0) == 0) || ende)) {
                    if (naechster_erwartet && satz == st.mag_daten) {
                        // Sent again before our acknowledgement reached the receiver.
                        trace_zeit(" Mag repeated sentence passed over");
                        continue;
                    }
                    st.mag_eingang.erase(0, von);
                    st.mag_daten = satz;
                    fehler_text().clear();
                    return satz;
                }
                // Another sentence (an acknowledgement where data was awaited): passed over.
            }
            st.mag_eingang.erase(0, von);
            const double vergangen = platform::Timer() - start;
            if (vergangen > timeout) {
                if (naechster_erwartet && !nochmal_gesendet) {
                    nochmal_gesendet = true;
                    trace_zeit(" Mag transmit again");
                    trace_zeile(s.substr(0, s.size() - 2));
                    c.output(s);
                    start = platform::Timer();
                    continue;
                }
                trace_zeit(" Mag timeout");
                return std::string();
            }
            platform::WaitEvents(timeout - vergangen + 0.01);
        }
    } catch (const std::exception& e) {
        const auto* se = dynamic_cast<const platform::SerialError*>(&e);
        const std::string text = e.what();
        if (!(se && se->number() == platform::comInvalidPort) && text != fehler_text())
            platform::MsgBox(text, platform::vbCritical);
        fehler_text() = text;
        return std::string();
    }
}

} // namespace

std::string mag_comm(const std::string& befehl, const std::string& erwartet) {
    return mag_senden(befehl, erwartet, mag_timeout);
}

void mag_handon() {
    const std::string befehl = "CMD,HANDON";
    if (mag_senden(befehl, "CSM", handon_timeout).empty() && app::state().gps_port != 0)
        state().mag_offen.push_back(mag_pruefziffern("$PMGN" + befehl));
}

} // namespace gps
