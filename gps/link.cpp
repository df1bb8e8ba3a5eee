#include "gps/link.h"

#include <QTime>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/link.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "gps/fields.h"
#include "gps/protocol.h"
#include "gps/state.h"
#include "gps/usb.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/events.h"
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

constexpr int txt_wiederholen = 1530;

uint8_t b(const std::string& s, size_t pos1) { return static_cast<uint8_t>(s[pos1 - 1]); }

void send_fixed(const char* hex, const char* label) {
    garmin().output(hex_to_bytes(hex));
    trace_leer();
    trace_zeit(label);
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
        for (;;) {
            const int got = st.comm_puffer.size() >= 2 ? b(st.comm_puffer, 2) : 0;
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
                send_fixed(nak_frame_hex, " transmit nak");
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

// Sentences of the Magellan link and the live position recording.
void sentences(GpsState& st) {
    const size_t dollar = st.empfang.find('$');
    if (dollar == std::string::npos) {
        st.empfang.clear();
        return;
    }
    st.empfang.erase(0, dollar);
    if (st.empfang.size() < 2 || st.empfang.compare(st.empfang.size() - 2, 2, "\r\n") != 0) return;
    st.comm_puffer.swap(st.empfang);
    st.empfang.clear();
    trace_leer();
    trace_zeit(" nmea receive");
    trace_dump(st.comm_puffer);
    bool fehler = false;
    uint8_t x = 0;
    const std::string& p = st.comm_puffer;
    for (size_t i = 0; i < p.size(); ++i) {
        const char ch = p[i];
        if (ch == '$') {
            x = 0;
        } else if (ch == '*') {
            const std::string hex = p.substr(i + 1, 2);
            unsigned v = 0;
            bool ok = hex.size() == 2 && std::sscanf(hex.c_str(), "%2x", &v) == 1 &&
                      std::isxdigit(static_cast<unsigned char>(hex[0])) &&
                      std::isxdigit(static_cast<unsigned char>(hex[1]));
            if (!ok || v != x) fehler = true;
            i += 2;
        } else {
            x ^= static_cast<uint8_t>(ch);
        }
    }
    if (fehler) {
        trace_zeit(" checksum error");
        trace_dump(st.comm_puffer);
        st.comm_puffer.clear();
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
        if (st.empfang.size() > empfang_max) st.empfang.erase(0, st.empfang.size() - empfang_max);
        for (;;) {
            schritt = 2;
            if (st.empfang.empty()) return;
            schritt = 3;
            if (app::state().gps_protokoll > 0 || st.nmea_live != 0) {
                sentences(st);
                return;
            }
            schritt = 4;
            while (st.empfang[0] != DLE) {
                if (app::trace_log()) trace_zeile("cut " + hex_dump(st.empfang, true));
                st.empfang.erase(0, 1);
                if (st.empfang.empty()) return;
            }
            schritt = 5;
            auto drop = [&](const char* mark) {
                trace_zeile(std::string(mark) + hex_dump(st.empfang, true));
                size_t n = b(st.empfang, 3);
                if (n < 1 || n > 4) n = 1;
                st.empfang.erase(0, std::min(st.empfang.size(), n + 6));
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
            if (kopie.size() < L) return;
            schritt = 11;
            if (kopie[L - 2] != DLE || kopie[L - 1] != ETX) {
                trace_zeit(" Frame Error");
                trace_dump(kopie);
                st.empfang.erase(0, 1);
                continue;
            }
            schritt = 12;
            st.empfang.swap(kopie);
            unsigned sum = 0;
            for (size_t i = 2; i <= L - 2; ++i) sum += b(st.empfang, i);
            if (sum % 256 != 0) {
                trace_zeit(" checksum error");
                trace_dump(st.empfang);
                st.empfang.clear();
                if (st.comm_wiederholen) send_fixed(nak_frame_hex, " transmit nak");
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
    char num[32];
    std::snprintf(num, sizeof num, "%.2f", sek);
    app::trace_write(platform::long_time_text(platform::NowLocal()) + " " + num + " " + label + "\r\n");
}

void trace_dump(const std::string& bytes) { trace_zeile(hex_dump(bytes, true)); }

int32_t records_anzahl(const std::string& reply) {
    if (reply.size() < 5) return 0;
    return static_cast<uint16_t>(str_int(reply.substr(3)));
}

void link_installieren() { app::set_link_oeffnen(&link_oeffnen); }

} // namespace gps
