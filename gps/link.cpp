#include "gps/link.h"

#include <QTime>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/link.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "formats/nmea_satz.h"
#include "gps/fields.h"
#include "gps/protocol.h"
#include "gps/state.h"
#include "gps/usb.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/serial.h"

namespace gps {

namespace {

constexpr char DLE = 0x10;
constexpr char ETX = 0x03;
// The assembly buffer never holds more than this: a frame with every byte doubled is 520
// bytes, so only a line flooded with noise reaches it, and then the oldest bytes go.
constexpr size_t empfang_max = 2048;
// The serial control's input buffer.
constexpr int in_buffer = 8192;
// Sentences kept in comm_puffer while nobody takes them.
constexpr size_t satz_puffer_max = 65536;

constexpr int txt_wiederholen = 1530;

uint8_t b(const std::string& s, size_t pos1) { return static_cast<uint8_t>(s[pos1 - 1]); }

void send_fixed(const char* hex, const char* label) {
    garmin().output(hex_to_bytes(hex));
    trace_leer();
    trace_zeit(label);
}

// A NAK that names the packet the program was receiving.
void send_nak(uint8_t id) {
    garmin().output(garmin_frame(static_cast<uint8_t>(pid_nak), std::string{static_cast<char>(id), '\0'}));
    trace_leer();
    trace_zeit(" transmit nak");
}

// Where the frame at the start of the raw buffer ends: behind the first DLE ETX whose DLE
// is not the second of a doubled pair. npos while it has not arrived.
size_t rahmen_ende(const std::string& roh) {
    for (size_t i = 1; i + 1 < roh.size(); ++i) {
        if (roh[i] != DLE) continue;
        if (roh[i + 1] == DLE) {
            ++i;
            continue;
        }
        if (roh[i + 1] == ETX) return i + 2;
    }
    return std::string::npos;
}

// True when a whole frame with a good checksum and its DLE ETX in place starts at p.
bool ganzer_rahmen(const std::string& roh, size_t p) {
    if (roh[p] != DLE) return false;
    size_t i = p + 1;
    auto byte = [&](uint8_t& out) {
        if (i >= roh.size()) return false;
        if (roh[i] == DLE) {
            if (i + 1 >= roh.size() || roh[i + 1] != DLE) return false;
            ++i;
        }
        out = static_cast<uint8_t>(roh[i++]);
        return true;
    };
    uint8_t id = 0, size = 0, c = 0;
    if (!byte(id) || !byte(size)) return false;
    unsigned sum = id + size;
    for (unsigned k = 0; k <= size; ++k) {
        if (!byte(c)) return false;
        sum += c;
    }
    return sum % 256 == 0 && i + 1 < roh.size() && roh[i] == DLE && roh[i + 1] == ETX;
}

// True while the log's last lines are those of a run of frame-error drops (and of the cut
// lines between them).
bool fehler_lauf_offen(const GpsState& st) {
    return st.fehler_lauf_stand != 0 && st.fehler_lauf_stand == app::trace_stand();
}

// Drops the first n bytes of the assembly buffer, each on a "cut" line of its own that shows
// that byte alone, so that a line full of noise leaves a log of a few bytes per byte.
void vorne_abschneiden(GpsState& st, size_t n) {
    n = std::min(n, st.empfang.size());
    if (app::trace_log() && n > 0) {
        const bool lauf = fehler_lauf_offen(st);
        std::string zeilen;
        zeilen.reserve(9 * n);
        for (size_t i = 0; i < n; ++i) zeilen += "cut " + hex_dump(std::string_view(st.empfang).substr(i, 1), false) + "\r\n";
        app::trace_write(zeilen);
        if (lauf) st.fehler_lauf_stand = app::trace_stand();
    }
    st.empfang.erase(0, n);
}

// The log of a frame-error drop. Drops in a row share one " Frame Error" time line, written
// by the first of them; each drop adds the bytes it drops, up to 16 to a hex line. The run
// goes on while nothing but its drops and the cut lines between them reached the log, so a
// line that brings nothing but DLEs (a wrong speed) costs a few bytes of log per byte.
void fehler_rahmen_loggen(GpsState& st, std::string_view weg) {
    if (!app::trace_log()) return;
    if (!fehler_lauf_offen(st)) trace_zeit(" Frame Error");
    std::string zeilen;
    for (size_t i = 0; i < weg.size(); i += 16) zeilen += hex_dump(weg.substr(i, 16), false) + "\r\n";
    app::trace_write(zeilen);
    st.fehler_lauf_stand = app::trace_stand();
}

// The first whole frame that starts after the first byte and before bis; npos when none.
size_t naechster_ganzer_rahmen(const std::string& roh, size_t bis) {
    // A whole frame ends in DLE ETX: none starts at or behind the last one, so a line full of
    // DLEs without it (as a wrong speed brings) holds none and is not searched.
    const size_t letztes_ende = roh.rfind("\x10\x03");
    if (letztes_ende == std::string::npos) return std::string::npos;
    bis = std::min(bis, letztes_ende);
    for (size_t p = roh.find(DLE, 1); p != std::string::npos && p < bis; p = roh.find(DLE, p + 1))
        if (ganzer_rahmen(roh, p)) return p;
    return std::string::npos;
}

std::string garmin_comm_impl(int16_t pid, std::string daten, int16_t erwartet, bool fragen) {
    app::AppState& ast = app::state();
    GpsState& st = state();
    if (ast.gps_port == 0) return std::string();
    try {
        const int16_t early = (erwartet == 253 || erwartet == 255) ? 255 : 12;
        link_oeffnen(true);
        const int16_t id = garmin_pid(pid);
        erwartet = garmin_pid(erwartet);
        if (ast.gps_port == 100) {
            std::string reply = usb_transmit(id, daten, erwartet);
            if (!reply.empty() && erwartet >= 0 && reply.size() >= 2 && b(reply, 2) != erwartet &&
                b(reply, 2) != early)
                reply.clear();
            return reply;
        }
        const std::string frame = garmin_frame(static_cast<uint8_t>(id), daten);
        platform::SerialControl& c = garmin();
        c.set_rthreshold(1);
        trace_leer();
        trace_zeit(" transmit");
        trace_dump(frame);
        c.output(frame);

        st.comm_puffer.clear();
        st.ack_ueberspringen = erwartet != pid_ack;
        double start = platform::Timer();
        int retries = 0;
        int nak_wiederholt = 0;
        for (;;) {
            const int got = st.comm_puffer.size() >= 2 ? b(st.comm_puffer, 2) : 0;
            if (got == pid_nak && erwartet != pid_nak) {
                // The receiver did not take the packet: it goes again, as often as a time-out
                // would repeat it.
                st.comm_puffer.clear();
                if (nak_wiederholt >= 3 || app::jobs().job_abbruch != 0) return std::string();
                ++nak_wiederholt;
                start = platform::Timer();
                trace_leer();
                trace_zeit(" transmit again");
                trace_dump(frame);
                c.output(frame);
                continue;
            }
            if (got == erwartet || (erwartet == erwartet_jedes && got > 0) || got == early ||
                erwartet == nur_senden)
                break;
            if (!st.empfang.empty()) {
                // A frame that arrived together with the one before waits in the assembly
                // buffer: no further receive event would deliver it.
                const size_t vorher = st.empfang.size();
                Garmin_OnComm(std::string());
                if (st.empfang.size() != vorher) continue;
            }
            const double vergangen = platform::Timer() - start;
            if (vergangen <= garmin_timeout) {
                platform::WaitEvents(garmin_timeout - vergangen + 0.01);
                continue;
            }
            trace_zeit(" Garmin timeout");
            int16_t& abbruch = app::jobs().job_abbruch;
            if (fragen && abbruch == 0 && !st.comm_wiederholen) {
                st.comm_wiederholen =
                    platform::MsgBox(app::res_txt(txt_wiederholen, "GPS"),
                                     platform::vbYesNo | platform::vbCritical) == platform::vbYes;
            }
            if (st.comm_wiederholen && abbruch == 0 && retries < 3) {
                ++retries;
                start = platform::Timer();
                st.comm_puffer.clear();
                c.set_rthreshold(1);
                if (erwartet > 0) send_nak(static_cast<uint8_t>(erwartet));
                else send_fixed(nak_frame_hex, " transmit nak");
                continue;
            }
            if (fragen) send_fixed(xfer_cmplt_frame_hex, " transmit Xfer_Cmplt");
            return std::string();
        }
        std::string result = st.comm_puffer;
        st.fehler_gemerkt.clear();
        return result;
    } catch (const std::exception& e) {
        const auto* se = dynamic_cast<const platform::SerialError*>(&e);
        const std::string text = e.what();
        if (!(se && se->number() == platform::comInvalidPort) && text != st.fehler_gemerkt)
            platform::MsgBox(text + " in garmin_comm", platform::vbCritical);
        st.fehler_gemerkt = text;
        return std::string();
    }
}

// Sentences of the Magellan link and the live position recording: every whole sentence
// that came ("$" to CR LF) is appended to comm_puffer behind those not yet taken; one with
// a wrong checksum is dropped alone. Bytes before a "$" are noise; a sentence cut off by a
// new "$" goes. What has not yet reached its CR LF waits for the next call.
void sentences(GpsState& st) {
    std::string neu;
    for (;;) {
        const size_t dollar = st.empfang.find('$');
        if (dollar == std::string::npos) {
            st.empfang.clear();
            break;
        }
        st.empfang.erase(0, dollar);
        const size_t ende = st.empfang.find("\r\n");
        if (ende == std::string::npos) break;
        std::string satz = st.empfang.substr(0, ende + 2);
        st.empfang.erase(0, ende + 2);
        const size_t letzter = satz.rfind('$');
        if (letzter != 0) {
            trace_zeile("cut " + hex_dump(satz.substr(0, letzter), true));
            satz.erase(0, letzter);
        }
        if (!formats::nmea_pruefsumme_ok(std::string_view(satz).substr(1, satz.size() - 3), false)) {
            trace_zeit(" checksum error");
            trace_dump(satz);
            continue;
        }
        neu += satz;
    }
    if (neu.empty()) return;
    trace_leer();
    trace_zeit(" nmea receive");
    trace_dump(neu);
    st.comm_puffer += neu;
    // Nobody takes the sentences out (no reader waits): the oldest whole ones go, so that
    // the buffer stays small.
    if (st.comm_puffer.size() > satz_puffer_max) {
        const size_t ab = st.comm_puffer.find('$', st.comm_puffer.size() - satz_puffer_max / 2);
        st.comm_puffer.erase(0, ab == std::string::npos ? st.comm_puffer.size() : ab);
    }
}

} // namespace

std::string garmin_frame(uint8_t id, const std::string& daten_in) {
    const std::string daten = daten_in.size() > 255 ? daten_in.substr(0, 255) : daten_in;
    std::string body;
    body += static_cast<char>(id);
    body += static_cast<char>(daten.size());
    body += daten;
    unsigned sum = 0;
    for (char ch : body) sum += static_cast<uint8_t>(ch);
    body += static_cast<char>((256 - sum % 256) % 256);
    std::string frame(1, DLE);
    for (char ch : body) {
        frame += ch;
        if (ch == DLE) frame += DLE;
    }
    frame += DLE;
    frame += ETX;
    return frame;
}

std::string com_geraet(int port) {
    const std::string s = app::ini_read("Main", "COM" + std::to_string(port));
    return s.empty() ? platform::serial_default_device(port) : s;
}

void empfang_leeren() {
    GpsState& st = state();
    st.comm_puffer.clear();
    st.empfang.clear();
    st.mag_eingang.clear();
    st.mag_offen.clear();
    st.mag_daten.clear();
}

void nmea_verlassen() {
    if (garmin().port_open()) garmin().set_port_open(false);
    state().nmea_live = 0;
}

void link_oeffnen(bool auf) {
    const int16_t port = app::state().gps_port;
    GpsState& st = state();
    platform::SerialControl& c = garmin();
    if (auf) {
        if (port != 100) {
            if (!c.port_open()) {
                c.set_settings("9600,n,8,1");
                c.set_in_buffer_size(in_buffer);
                c.set_device(com_geraet(app::state().garmin_CommPort));
                c.set_port_open(true);
            }
        } else if (st.usb_handle == 0) {
            usb_open();
        }
        return;
    }
    if (port != 100) {
        if (c.port_open()) c.set_port_open(false);
    } else if (st.usb_handle != 0) {
        usb_close();
        st.usb_handle = 0;
        trace_leer();
        trace_zeit(" USB closed");
    }
}

std::string garmin_comm(int16_t pid, int16_t daten, int16_t erwartet, bool fragen) {
    if (app::state().gps_port == 0) return std::string();
    std::string d(2, '\0');
    d[0] = static_cast<char>(garmin_cmd(daten) & 0xFF);
    return garmin_comm_impl(pid, d, erwartet, fragen);
}

std::string garmin_comm(int16_t pid, const std::string& daten, int16_t erwartet, bool fragen) {
    return garmin_comm_impl(pid, daten, erwartet, fragen);
}

void Garmin_OnComm(const std::string& input) {
    GpsState& st = state();
    int schritt = 1;
    try {
        st.empfang += input;
        const bool saetze = app::state().gps_protokoll > 0 || st.nmea_live != 0;
        // Sentences are taken out of everything that came; a fast line can bring more than
        // the assembly buffer holds in one read.
        if (!saetze && st.empfang.size() > empfang_max) vorne_abschneiden(st, st.empfang.size() - empfang_max);
        for (;;) {
            schritt = 2;
            if (st.empfang.empty()) return;
            schritt = 3;
            if (saetze) {
                sentences(st);
                if (st.empfang.size() > empfang_max) st.empfang.clear();
                return;
            }
            schritt = 4;
            vorne_abschneiden(st, st.empfang.find(DLE));
            if (st.empfang.empty()) return;
            schritt = 5;
            // A dropped frame's line shows the bytes that go.
            auto drop = [&](const char* mark) {
                size_t n = b(st.empfang, 3);
                if (n < 1 || n > 4) n = 1;
                const size_t weg = std::min(st.empfang.size(), n + 6);
                trace_zeile(std::string(mark) + hex_dump(std::string_view(st.empfang).substr(0, weg), true));
                st.empfang.erase(0, weg);
            };
            if (st.ack_ueberspringen && st.empfang.size() >= 8 && b(st.empfang, 2) == pid_ack)
                drop("OKcut ");
            schritt = 6;
            if (st.empfang.size() >= 10 && (b(st.empfang, 2) == 1 || b(st.empfang, 2) == 2))
                drop("02cut ");
            schritt = 7;
            {
                int need = 1;
                if (st.empfang.size() >= 3)
                    need = static_cast<int>(b(st.empfang, 3)) + 6 - static_cast<int>(st.empfang.size());
                garmin().set_rthreshold(std::max(1, need));
            }
            schritt = 8;
            if (st.empfang.size() < 6) return;
            if (st.empfang[0] != DLE) {
                // The drops above left a byte that starts no frame: look for the next one.
                continue;
            }
            schritt = 9;
            const size_t L = static_cast<size_t>(b(st.empfang, 3)) + 6;
            std::string kopie = st.empfang;
            for (size_t i = kopie.find("\x10\x10", 1); i != std::string::npos && i + 1 < L - 1;
                 i = kopie.find("\x10\x10", i + 1))
                kopie.erase(i + 1, 1);
            schritt = 10;
            const bool kurz = kopie.size() < L;
            if (kurz || kopie[L - 2] != DLE || kopie[L - 1] != ETX) {
                // The frame does not end where its size byte says. When a whole frame lies
                // within what came (noise before it posed as a frame start), framing goes on
                // there. Otherwise the damaged frame goes as a whole, up to its DLE ETX, so
                // that no byte inside it is taken for the start of a frame, and the receiver
                // is asked to send it again.
                const size_t ende = rahmen_ende(st.empfang);
                const size_t ganz = naechster_ganzer_rahmen(st.empfang, ende == std::string::npos ? st.empfang.size() : ende);
                if (kurz && ende == std::string::npos && ganz == std::string::npos) return; // the rest has not arrived
                schritt = 11;
                // The log shows the bytes that go, as they came.
                const size_t weg = ganz != std::string::npos ? ganz : ende != std::string::npos ? ende : 1;
                fehler_rahmen_loggen(st, std::string_view(st.empfang).substr(0, weg));
                const uint8_t id = b(st.empfang, 2);
                st.empfang.erase(0, weg);
                if (ganz == std::string::npos && ende != std::string::npos && st.comm_wiederholen) send_nak(id);
                continue;
            }
            schritt = 12;
            st.empfang.swap(kopie);
            unsigned sum = 0;
            for (size_t i = 2; i <= L - 2; ++i) sum += b(st.empfang, i);
            if (sum % 256 != 0) {
                trace_zeit(" checksum error");
                trace_dump(st.empfang);
                const uint8_t id = b(st.empfang, 2);
                st.empfang.clear();
                if (st.comm_wiederholen) send_nak(id);
            }
            schritt = 13;
            st.comm_puffer = st.empfang.substr(0, std::min(L, st.empfang.size()));
            st.empfang.erase(0, std::min(L, st.empfang.size()));
            schritt = 14;
            trace_leer();
            trace_zeit(" receive");
            trace_dump(st.comm_puffer);
            return;
        }
    } catch (const std::exception& e) {
        platform::MsgBox(std::string(e.what()) + "in Garmin_OnComm at " + std::to_string(schritt),
                         platform::vbCritical);
        if (app::trace_log()) {
            trace_leer();
            trace_zeit(" error state " + std::to_string(schritt));
            trace_zeile("len(inz)=" + std::to_string(input.size()));
            trace_zeile("len(st)=" + std::to_string(st.empfang.size()));
            trace_zeile("inz=" + hex_dump(input, true));
            trace_zeile("st=" + hex_dump(st.empfang, true));
        }
    }
}

void trace_leer() { app::trace_write("\r\n"); }

void trace_zeile(const std::string& line) {
    if (app::trace_log()) app::trace_write(line + "\r\n");
}

void trace_zeit(const std::string& label) {
    if (!app::trace_log()) return;
    const double sek = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    app::trace_write(platform::long_time_text(platform::NowLocal()) + " " + platform::Format(sek, "0.00", '.') + " " +
                     label + "\r\n");
}

void trace_dump(const std::string& bytes) { trace_zeile(hex_dump(bytes, true)); }

int32_t records_anzahl(const std::string& reply) {
    if (reply.size() < 5) return 0;
    return static_cast<uint16_t>(str_int(reply.substr(3)));
}

bool ist_xfer_cmplt(const std::string& reply) {
    return reply.size() >= 2 && b(reply, 2) == pid_xfer_cmplt;
}

void xfer_cmplt_quittieren() { garmin_comm(pid_ack, pid_xfer_cmplt, nur_senden, false); }

void transfer_abbrechen() { garmin_comm(pid_command_data, cmd_abort_transfer, pid_ack, false); }

void download_unvollstaendig(int32_t gekommen, int eins, int viele) {
    app::job_windows().op2_hoehe_mal(1.7f);
    app::op2_anz2(app::res_txt_anzahl(gekommen, eins, viele));
}

void link_installieren() { app::set_link_oeffnen(&link_oeffnen); }

} // namespace gps
