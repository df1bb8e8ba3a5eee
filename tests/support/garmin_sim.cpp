/*
 * Plays the device end of a serial line. A thread waits on the pseudo-terminal, bytes_in cuts what
 * arrives into checked frames, and packet_in records each packet, acknowledges it and sends the
 * replies that antworten_fuer works out. Longer replies wait in a queue that the host's ACKs empty
 * one packet at a time, and the faults change what goes out on the way. The test's thread and the
 * device thread share the stored records, faults and counters under one mutex. The NMEA part is
 * driven by the caller instead: each call sends one second's sentences and moves the clock and
 * position on.
 */
#include "support/garmin_sim.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <chrono>

#include "support/comma_locale.h"

namespace testsupport {

namespace {
// The civil date (UTC) of seconds since 1989-12-31 00:00, counted day by day apart from the
// program's own date code.
void kalendertag(int64_t sekunden, int& y, int& m, int& d) {
    // Month lengths of a common year; February 29 is handled in the loop. The count starts on the
    // epoch day itself, so 86400 seconds make one step: d becomes 32, rolls over to 1, m to 13 and
    // then 1, and the result is 1990-01-01. Anything under a full day stays at 1989-12-31.
    static const int mt[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    y = 1989;
    m = 12;
    d = 31;
    for (int64_t k = 0; k < sekunden / 86400; ++k) {
        // Worked out anew for each day, because y may have changed in the step before.
        const bool sj = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        if (++d > (m == 2 && sj ? 29 : mt[m - 1])) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
}
} // namespace


namespace {

constexpr uint8_t DLE = 0x10;
constexpr uint8_t ETX = 0x03;
constexpr uint8_t ACK = 6;
constexpr uint8_t NAK = 21;
constexpr uint8_t PRODUCT_RQST = 254;
constexpr uint8_t PRODUCT_DATA = 255;
constexpr uint8_t EXT_PRODUCT_DATA = 248;
constexpr uint8_t PROTOCOL_ARRAY = 253;

} // namespace

// Low byte first whatever the machine's byte order: 411 (0x019B) becomes 9B 01.
std::string le16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The checksum is the two's complement of the sum of id, size and data, so that all four together
// add up to 0 modulo 256; bytes_in tests for just that. Example: id 6 with data FE 00 gives the
// body 06 02 FE 00, sum 06, checksum FA, and the frame 10 06 02 FE 00 FA 10 03. The size is one
// byte, so data must not exceed 255 bytes.
std::string sim_frame(uint8_t id, const std::string& data, bool pruefsumme_falsch) {
    std::string body;
    body += static_cast<char>(id);
    body += static_cast<char>(data.size());
    body += data;
    uint8_t sum = 0;
    for (char c : body) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    uint8_t cs = static_cast<uint8_t>(-sum);
    if (pruefsumme_falsch) cs = static_cast<uint8_t>(cs + 1);
    body += static_cast<char>(cs);
    std::string out(1, static_cast<char>(DLE));
    // Doubling covers the size and the checksum too: 16 data bytes give the size 0x10, which
    // undoubled would read as the start of a frame end.
    for (char c : body) {
        out += c;
        if (static_cast<uint8_t>(c) == DLE) out += c;
    }
    out += static_cast<char>(DLE);
    out += static_cast<char>(ETX);
    return out;
}

GarminModell etrex_legend() {
    return {411, 370, "eTrex Legend Software Version 3.70",
            {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 108}, {'A', 201}, {'D', 202}, {'D', 108},
             {'D', 210}, {'A', 301}, {'D', 310}, {'D', 301}, {'A', 500}, {'D', 501}, {'A', 600}, {'D', 600},
             {'A', 700}, {'D', 700}},
            {}};
}

// With no protocol list the identification ends after Product_Data, and antworten_fuer falls back
// to the numbering used without L 2 and A 11.
GarminModell gps_12() { return {77, 350, "GPS 12 Software Version 3.50", {}, {}}; }

GarminModell gps_150() {
    return {20, 250, "GPS 150 VER 2.50",
            {{'L', 2}, {'A', 11}, {'A', 100}, {'D', 150}, {'A', 200}, {'D', 201}, {'D', 150},
             {'A', 400}, {'D', 450}, {'A', 500}, {'D', 550}},
            {}};
}

GarminModell gpsmap_76() {
    return {194, 410, "GPSMAP 76S Software Version 4.10",
            {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 109}, {'A', 201}, {'D', 202}, {'D', 109},
             {'D', 210}, {'A', 301}, {'D', 310}, {'D', 301}, {'A', 500}, {'D', 501}, {'A', 600}, {'D', 600}},
            {}};
}

GarminModell gpsmap_60csx() {
    return {695, 370, "GPSMap60CSX Software Version 3.70",
            {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 110}, {'A', 201}, {'D', 202}, {'D', 110},
             {'D', 210}, {'A', 302}, {'D', 312}, {'D', 302}, {'A', 400}, {'D', 110}},
            {std::string("SW 0002 Map\0", 12), std::string("Basemap 3.10\0", 13)}};
}

// The thread starts in the constructor's body, not in the initialiser list: thread_ is declared
// before stop_, the mutex and the stored state, and run uses all of them at once.
GarminSim::GarminSim(GarminModell modell) : modell_(std::move(modell)) {
    thread_ = std::thread([this] { run(); });
}

// The order matters: stop_ is set before the wake-up, so that the thread finds it set when it
// leaves its wait. The join comes before any member is destroyed.
GarminSim::~GarminSim() {
    stop_ = true;
    pty_.wecken();
    thread_.join();
}

// Replaces the whole set, so counts left over from an earlier call are gone. The wake-up makes run
// read fluten again, which it does only between two waits.
void GarminSim::fehler(const Fehler& f) {
    std::lock_guard<std::mutex> l(mutex_);
    fehler_ = f;
    pty_.wecken();
}

std::vector<GarminPacket> GarminSim::empfangen() const {
    std::lock_guard<std::mutex> l(mutex_);
    return empfangen_;
}

// The condition is tested at once and then after each recorded packet, with mutex_ held: it must
// look only at the list it is given, since calling a locking method of this object would deadlock.
// A packet is recorded before it is answered, so true does not mean that the reply has been sent.
bool GarminSim::warte_auf(const std::function<bool(const std::vector<GarminPacket>&)>& bedingung,
                          double sekunden) const {
    std::unique_lock<std::mutex> l(mutex_);
    return cv_.wait_for(l, std::chrono::duration<double>(sekunden), [&] { return bedingung(empfangen_); });
}

// While a function is set it replaces the built-in replies to everything but Product_Rqst, so
// stored records are neither sent nor changed. An empty function brings the built-in behaviour
// back.
void GarminSim::antworten(std::function<std::vector<GarminPacket>(const GarminPacket&)> fn) {
    std::lock_guard<std::mutex> l(mutex_);
    antworten_ = std::move(fn);
}

// Both lists are replaced: leaving out prx empties the proximity waypoints.
void GarminSim::wegpunkte_setzen(std::vector<std::string> wpt, std::vector<std::string> prx) {
    std::lock_guard<std::mutex> l(mutex_);
    wpt_ = std::move(wpt);
    prx_ = std::move(prx);
}

std::vector<std::string> GarminSim::wegpunkte() const {
    std::lock_guard<std::mutex> l(mutex_);
    return wpt_;
}

std::vector<std::string> GarminSim::naeherungen() const {
    std::lock_guard<std::mutex> l(mutex_);
    return prx_;
}

void GarminSim::routen_setzen(std::vector<GarminPacket> p) {
    std::lock_guard<std::mutex> l(mutex_);
    rte_ = std::move(p);
}

std::vector<GarminPacket> GarminSim::routen() const {
    std::lock_guard<std::mutex> l(mutex_);
    return rte_;
}

void GarminSim::tracks_setzen(std::vector<GarminPacket> p) {
    std::lock_guard<std::mutex> l(mutex_);
    trk_ = std::move(p);
}

std::vector<GarminSim::Abschluss> GarminSim::abschluesse() const {
    std::lock_guard<std::mutex> l(mutex_);
    return abschluesse_;
}

int GarminSim::abbrueche() const {
    std::lock_guard<std::mutex> l(mutex_);
    return abbrueche_;
}

bool GarminSim::wartet_auf_abschluss_ack() const {
    std::lock_guard<std::mutex> l(mutex_);
    return abschluss_offen_;
}

// Polls instead of waiting on cv_, because cv_ is notified when a packet is recorded, which is
// before packet_in clears abschluss_offen_. With no Xfer_Cmplt outstanding it returns true at
// once.
bool GarminSim::abschluss_quittiert(double sekunden) const {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::duration<double>(sekunden);
    while (wartet_auf_abschluss_ack()) {
        if (std::chrono::steady_clock::now() > ende) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<GarminPacket> GarminSim::tracks() const {
    std::lock_guard<std::mutex> l(mutex_);
    return trk_;
}

void GarminSim::run() {
    while (!stop_) {
        bool fluten;
        {
            // Held only for the copy: the callback given to pty_.warten ends in packet_in, which
            // takes the same mutex.
            std::lock_guard<std::mutex> l(mutex_);
            fluten = fehler_.fluten;
        }
        if (!pty_.warten(fluten ? 1 : -1, stop_, [this](const std::string& b) { bytes_in(b); })) break;
        if (fluten) {
            // Noise as fast as the line takes it; now and then a DLE with a small size byte
            // behind it, which starts frames that never end.
            std::string noise(256, '\0');
            for (char& c : noise) {
                // A linear congruential generator with a fixed start value: the noise is the same
                // sequence in each run. Bits 16 to 23 are taken because the low bits of such a
                // generator repeat after short periods.
                rauschen_ = rauschen_ * 1103515245u + 12345u;
                uint8_t v = static_cast<uint8_t>(rauschen_ >> 16);
                c = static_cast<char>(v);
            }
            for (size_t k = 0; k + 2 < noise.size(); ++k)
                if (static_cast<uint8_t>(noise[k]) == DLE) noise[k + 2] = static_cast<char>(noise[k + 2] & 0x0F);
            // The result is ignored on purpose: a short or failed write merely means less noise.
            [[maybe_unused]] ssize_t n = ::write(pty_.master(), noise.data(), noise.size());
        }
    }
}

void GarminSim::senden(const std::string& bytes) {
    pty_.schreiben(bytes, stop_);
}

// eingang_ keeps an unfinished frame from one call to the next, so a packet may arrive in any
// number of pieces, and one call may yield several packets.
void GarminSim::bytes_in(const std::string& b) {
    // The unit runs its packet protocol at 9600 baud: what a host sends at another rate
    // arrives as other bytes, of which no frame is made. (A custom rate the terminal does
    // not report is taken as right.)
    const long host = pty_.baud();
    if (host != 0 && host != 9600) {
        // Drops a half-received frame as well, so that it is not joined to bytes that come after
        // the rate is right again.
        eingang_.clear();
        return;
    }
    eingang_ += b;
    for (;;) {
        // Resynchronise on DLE, then take the unstuffed body up to DLE ETX.
        const size_t start = eingang_.find(static_cast<char>(DLE));
        if (start == std::string::npos) {
            eingang_.clear();
            return;
        }
        eingang_.erase(0, start);
        std::string body;
        size_t i = 1;
        bool ende = false, kaputt = false;
        while (i < eingang_.size()) {
            const uint8_t c = static_cast<uint8_t>(eingang_[i]);
            if (c == DLE) {
                // A DLE at the end of the buffer may be the first of a pair or the start of the
                // frame end. Only the next byte tells, so the loop stops with ende false and the
                // buffer is kept.
                if (i + 1 >= eingang_.size()) break;
                const uint8_t n = static_cast<uint8_t>(eingang_[i + 1]);
                if (n == DLE) {
                    body += static_cast<char>(DLE);
                    i += 2;
                    continue;
                }
                // Id, size and checksum are the least a frame holds; this also guarantees that
                // body[0] and body[1] exist below.
                if (n == ETX && body.size() >= 3) {
                    ende = true;
                    i += 2;
                    break;
                }
                kaputt = true;
                break;
            }
            body += static_cast<char>(c);
            ++i;
        }
        if (kaputt) {
            // Removes only the leading DLE, so the search goes on at the next one, which may begin
            // a good frame. In 10 41 10 06 ... the first DLE is noise: 10 followed by 06 is
            // neither a pair nor an end, and the second pass starts at that second 10.
            eingang_.erase(0, 1);
            continue;
        }
        // The frame is incomplete: the next call parses it again from its DLE.
        if (!ende) return;
        eingang_.erase(0, i);
        uint8_t sum = 0;
        for (char c : body) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
        const uint8_t id = static_cast<uint8_t>(body[0]);
        const size_t size = static_cast<uint8_t>(body[1]);
        // The sum includes the checksum byte, so a sound frame gives 0. A damaged one is answered
        // with NAK and is neither recorded nor counted as a host packet.
        if (sum != 0 || size + 3 != body.size()) {
            senden(sim_frame(NAK, std::string{static_cast<char>(id), '\0'}));
            continue;
        }
        packet_in({id, body.substr(2, size)});
    }
}

// The caller holds mutex_. The sound frame goes into zuletzt_ before any fault is applied, so a
// NAK brings the reply whole even if it was lost or spoiled here. One reply takes at most one of
// the three faults: loss first, then a wrong checksum, then missing bytes.
void GarminSim::antwort_senden(const GarminPacket& p) {
    Fehler& f = fehler_;
    const std::string frame = sim_frame(p.id, p.data);
    zuletzt_ = frame;
    if (p.id == 12) abschluss_offen_ = true;
    if (f.antworten_verlieren > 0) {
        --f.antworten_verlieren;
        return;
    }
    std::string wire = f.muell;
    if (f.pruefsumme_falsch > 0) {
        --f.pruefsumme_falsch;
        wire += sim_frame(p.id, p.data, true);
    } else if (f.bytes_verlieren > 0) {
        std::string cut = frame;
        // The cut starts behind DLE, id and size, and the limit leaves at least the last byte
        // standing. A Records frame 10 1B 02 01 00 E2 10 03 with bytes_verlieren 2 becomes 10 1B
        // 02 E2 10 03.
        const size_t n = std::min(static_cast<size_t>(f.bytes_verlieren), cut.size() - 4);
        cut.erase(3, n);
        f.bytes_verlieren = 0;
        wire += cut;
    } else {
        wire += frame;
    }
    senden(wire);
}

void GarminSim::packet_in(const GarminPacket& p) {
    std::function<std::vector<GarminPacket>(const GarminPacket&)> script;
    {
        std::lock_guard<std::mutex> l(mutex_);
        empfangen_.push_back(p);
        cv_.notify_all();
        // ACKs and NAKs count too. With stumm_ab 2 the host's first two packets are handled and
        // the third and later ones are only recorded.
        const int nr = host_pakete_++;
        if (fehler_.stumm_ab >= 0 && nr >= fehler_.stumm_ab) return;
        script = antworten_;
    }
    std::vector<GarminPacket> scripted;
    // Runs without the mutex, so a script may call this object's own methods. It also runs for
    // packets that are then refused with NAK or left unanswered below, so a script that counts its
    // calls sees those as well.
    if (p.id != NAK && p.id != ACK && p.id != PRODUCT_RQST && script) scripted = script(p);
    std::lock_guard<std::mutex> l(mutex_);
    if (p.id != NAK && p.id != ACK && fehler_.nak_senden > 0) {
        // Taken as damaged: the unit asks for it again and does nothing else.
        --fehler_.nak_senden;
        senden(sim_frame(NAK, std::string{static_cast<char>(p.id), '\0'}));
        return;
    }
    if (p.id == NAK) {
        // Repeats the last reply whatever id the NAK names. ACKs are not kept in zuletzt_, so they
        // are not repeated.
        if (!zuletzt_.empty()) senden(fehler_.muell + zuletzt_);
        return;
    }
    if (p.id == ACK) {
        if (abschluss_offen_) {
            // Only the ACK of its Xfer_Cmplt ends the transfer.
            if (!p.data.empty() && static_cast<uint8_t>(p.data[0]) == 12) abschluss_offen_ = false;
            return;
        }
        if (!warteschlange_.empty()) {
            // Xfer_Cmplt is not counted as data. With abbruch_nach 2 and five records, the first
            // two go out and raise the counter to 2; the ACK of the second finds the limit reached
            // and ends the download. With just two records the front is then Xfer_Cmplt, and the
            // download goes through whole.
            if (download_kappen_ && warteschlange_.front().id != 12) {
                if (download_pakete_ == fehler_.abbruch_nach) {
                    // The download breaks off: the unit sends no more of it.
                    fehler_.abbruch_nach = -1;
                    download_kappen_ = false;
                    warteschlange_.clear();
                    // Without this a NAK would still bring the last data packet of the broken
                    // download.
                    zuletzt_.clear();
                    return;
                }
                ++download_pakete_;
            }
            const GarminPacket next = std::move(warteschlange_.front());
            warteschlange_.pop_front();
            antwort_senden(next);
        }
        return;
    }
    // A unit that sent its Xfer_Cmplt waits for the host's ACK of it: anything else goes
    // unanswered.
    if (abschluss_offen_) return;
    // The mutex is held from before this ACK until the stored state has changed. A test that reads
    // the records once the host has its ACK therefore gets the new ones.
    senden(fehler_.ack_kurz ? sim_frame(ACK, std::string(1, static_cast<char>(p.id)))
                            : sim_frame(ACK, std::string{static_cast<char>(p.id), '\0'}));
    const std::vector<GarminPacket> out = antworten_fuer(p, static_cast<bool>(script), scripted);
    // Any packet that gets this far ends the download still in the queue, which is how
    // Abort_Transfer stops one.
    warteschlange_.clear();
    if (out.empty()) return;
    // This way goes round antwort_senden: noise, loss and checksum faults do not apply, and
    // zuletzt_ keeps its earlier frame.
    if (fehler_.ohne_warten) {
        std::string alle;
        for (const GarminPacket& q : out) {
            alle += sim_frame(q.id, q.data);
            if (q.id == 12) abschluss_offen_ = true;
        }
        senden(alle);
        return;
    }
    warteschlange_.assign(out.begin() + 1, out.end());
    // A download begins with its Records packet (its id in either numbering).
    if (out.front().id == 27 || out.front().id == 35) {
        download_pakete_ = 0;
        download_kappen_ = false;
        if (fehler_.abbruch_nach >= 0) {
            // With abbruch_spaeter 1 the first download only uses up the count, and the second is
            // the one cut short.
            if (fehler_.abbruch_spaeter > 0) --fehler_.abbruch_spaeter;
            else download_kappen_ = true;
        }
    }
    antwort_senden(out.front());
}

// Serves both links, so it knows nothing of frames or ACKs. The caller holds mutex_ and has
// already run the script; an empty result means that there is nothing to send beyond the link's
// own ACK.
std::vector<GarminPacket> GarminSim::antworten_fuer(const GarminPacket& p, bool script,
                                                   const std::vector<GarminPacket>& scripted) {
    std::vector<GarminPacket> out;
    if (p.id == PRODUCT_RQST) {
        // Product number, version, then the text with its closing NUL: for product 77 and version
        // 350 the data begins 4D 00 5E 01.
        std::string d = le16(modell_.product_id) + le16(static_cast<uint16_t>(modell_.version)) +
                        modell_.beschreibung + std::string(1, '\0');
        out.push_back({PRODUCT_DATA, d});
        for (const std::string& e : modell_.ext_product_data) out.push_back({EXT_PRODUCT_DATA, e});
        if (!modell_.protokolle.empty()) {
            std::string a;
            // Three bytes an entry: A 10 becomes 41 0A 00.
            for (const auto& [tag, n] : modell_.protokolle) a += std::string(1, tag) + le16(n);
            out.push_back({PROTOCOL_ARRAY, a});
        }
    } else if (script) {
        out = scripted;
    } else {
        // The receiver's numbering: L002 and A011 where its protocols say so.
        bool l002 = false, a011 = false;
        for (const auto& [tag, n] : modell_.protokolle) {
            if (tag == 'L' && n == 2) l002 = true;
            if (tag == 'A' && n == 11) a011 = true;
        }
        // The same id means different things in the two numberings: 35 is waypoint data in one and
        // Records in the other, and 27 is Records in one and proximity data in the other. The
        // branches below must therefore compare with these variables, not with fixed numbers.
        const uint8_t command_data = l002 ? 11 : 10, records = l002 ? 35 : 27, wpt_data = l002 ? 43 : 35,
                      prx_data = l002 ? 27 : 19, rte_hdr = l002 ? 37 : 29, rte_wpt = l002 ? 39 : 30;
        const int cmd_wpt = a011 ? 21 : 7, cmd_prx = a011 ? 17 : 3, cmd_rte = a011 ? 8 : 4, cmd_trk = 6;
        // Only the low byte of the command is read; -1 for an empty packet matches none of the
        // commands.
        const int cmd = p.data.empty() ? -1 : static_cast<uint8_t>(p.data[0]);
        if (p.id == command_data && cmd == 2 && hat_position_) {
            std::string d(16, '\0');
            for (int k = 0; k < 2; ++k) {
                const double v = k == 0 ? lat_ : lon_;
                // The double's bits are copied to an integer and shifted out from the lowest byte,
                // which gives little-endian data on any machine: latitude in bytes 0 to 7,
                // longitude in 8 to 15.
                uint64_t u;
                std::memcpy(&u, &v, sizeof u);
                for (int b = 0; b < 8; ++b) d[static_cast<size_t>(k * 8 + b)] = static_cast<char>(u >> (8 * b) & 0xFF);
            }
            if (position_kurz_ > 0) d.resize(static_cast<size_t>(position_kurz_));
            out.push_back({17, d});
        } else if (p.id == command_data && cmd == 5 && uhr_ != 0) {
            // Date_Time_Data: month, day, year and hour (16 bits each but the first two),
            // minute, second.
            const int64_t rest = uhr_ % 86400;
            int y, m, t;
            kalendertag(uhr_, y, m, t);
            std::string d;
            d += static_cast<char>(m);
            d += static_cast<char>(t);
            d += le16(static_cast<uint16_t>(y));
            d += le16(static_cast<uint16_t>(rest / 3600));
            d += static_cast<char>(rest / 60 % 60);
            d += static_cast<char>(rest % 60);
            out.push_back({14, d});
        } else if (p.id == command_data && cmd == 0) {
            // Abort_Transfer: the download that ran stops (the queue went with this packet).
            ++abbrueche_;
            // Data packets that still arrive for a broken-off upload are ignored until new Records
            // come.
            hochladen_ = false;
        } else if (p.id == command_data && (cmd == cmd_wpt || cmd == cmd_prx)) {
            const std::vector<std::string>& liste = cmd == cmd_prx ? prx_ : wpt_;
            // An empty list still gives a whole transfer: Records with 0, then Xfer_Cmplt.
            out.push_back({records, le16(static_cast<uint16_t>(liste.size()))});
            for (const std::string& r : liste) out.push_back({cmd == cmd_prx ? prx_data : wpt_data, r});
            out.push_back({12, std::string{static_cast<char>(cmd), '\0'}});
        } else if (p.id == command_data && (cmd == cmd_rte || cmd == cmd_trk)) {
            // Routes (Transfer_Rte) or tracks (Transfer_Trk): the packets as they are held.
            const std::vector<GarminPacket>& liste = cmd == cmd_trk ? trk_ : rte_;
            // The count covers every held packet, headers included, not the number of routes or
            // tracks.
            out.push_back({records, le16(static_cast<uint16_t>(liste.size()))});
            out.insert(out.end(), liste.begin(), liste.end());
            out.push_back({12, std::string{static_cast<char>(cmd), '\0'}});
        } else if (p.id == records) {
            // An upload begins: its records are gathered and kept only at its Xfer_Cmplt.
            hochladen_ = true;
            hochladen_wpt_.clear();
            hochladen_prx_.clear();
            hochladen_rte_.clear();
            hochladen_trk_.clear();
            laufend_ = Abschluss{};
            // The announced count is only noted for abschluesse; it is not compared with what
            // arrives. -1 stands for a Records packet too short to hold one.
            laufend_.records = p.data.size() >= 2 ? static_cast<uint8_t>(p.data[0]) | static_cast<uint8_t>(p.data[1]) << 8 : -1;
        } else if (hochladen_ && (p.id == rte_hdr || p.id == rte_wpt || p.id == 98)) {
            hochladen_rte_.push_back(p);
            ++laufend_.pakete;
        } else if (hochladen_ && (p.id == 99 || p.id == 34)) {
            hochladen_trk_.push_back(p);
            ++laufend_.pakete;
        } else if (hochladen_ && (p.id == wpt_data || p.id == prx_data)) {
            (p.id == prx_data ? hochladen_prx_ : hochladen_wpt_).push_back(p.data);
            ++laufend_.pakete;
        } else if (p.id == 12) {
            if (hochladen_) {
                // The upload ends: what it carried replaces what the unit held, when the
                // Xfer_Cmplt names the transfer the records belong to.
                laufend_.befehl = cmd;
                abschluesse_.push_back(laufend_);
                // Three waypoint packets ended with the waypoint command replace wpt_. Ended with
                // the route command they change nothing, since no route packets were gathered, yet
                // the upload still appears in abschluesse. An upload without records leaves the
                // old ones in place.
                if (cmd == cmd_wpt && !hochladen_wpt_.empty()) wpt_ = hochladen_wpt_;
                if (cmd == cmd_prx && !hochladen_prx_.empty()) prx_ = hochladen_prx_;
                if (cmd == cmd_rte && !hochladen_rte_.empty()) rte_ = hochladen_rte_;
                if (cmd == cmd_trk && !hochladen_trk_.empty()) trk_ = hochladen_trk_;
            }
            hochladen_ = false;
        }
    }
    return out;
}

// Runs on the caller's thread but works on the same stored records and packet count as the serial
// link. Of the faults only stumm_ab applies here.
std::vector<GarminPacket> GarminSim::usb_paket(const GarminPacket& p) {
    std::function<std::vector<GarminPacket>(const GarminPacket&)> script;
    {
        std::lock_guard<std::mutex> l(mutex_);
        empfangen_.push_back(p);
        cv_.notify_all();
        const int nr = host_pakete_++;
        if (fehler_.stumm_ab >= 0 && nr >= fehler_.stumm_ab) return {};
        script = antworten_;
    }
    std::vector<GarminPacket> scripted;
    if (p.id != PRODUCT_RQST && script) scripted = script(p);
    std::lock_guard<std::mutex> l(mutex_);
    return antworten_fuer(p, static_cast<bool>(script), scripted);
}

void GarminSim::position_setzen(double lat_rad, double lon_rad) {
    std::lock_guard<std::mutex> l(mutex_);
    hat_position_ = true;
    lat_ = lat_rad;
    lon_ = lon_rad;
}

// 0 counts as not set: Transfer_Time then gets no Date_Time_Data.
void GarminSim::uhr_setzen(int32_t sekunden) {
    std::lock_guard<std::mutex> l(mutex_);
    uhr_ = sekunden;
}

void GarminSim::position_kurz(int bytes) {
    std::lock_guard<std::mutex> l(mutex_);
    position_kurz_ = bytes;
}

std::pair<double, double> GarminSim::position() const {
    std::lock_guard<std::mutex> l(mutex_);
    return {lat_, lon_};
}

// Sets the running values too: the fault counts and the height that nmea_sekunde changes start
// again from n.
void GarminSim::nmea(const Nmea& n) {
    std::lock_guard<std::mutex> l(mutex_);
    nmea_ = n;
}

namespace {

// The checksum is the XOR of the characters between $ and *: for "GP" 47 xor 50 gives 17, so the
// sentence is $GP*17. XOR with a value other than 0 always gives a different, and so a wrong,
// checksum.
std::string mit_pruefsumme(const std::string& rumpf, bool falsch = false) {
    uint8_t x = 0;
    for (char c : rumpf) x ^= static_cast<uint8_t>(c);
    if (falsch) x ^= 0x5A;
    char z[4];
    std::snprintf(z, sizeof z, "%02X", x);
    return "$" + rumpf + "*" + z + "\r\n";
}

// ddmm.mmmm with the given number of degree digits, and the hemisphere letter.
std::string grad_minuten(double rad, int stellen, char plus, char minus, char& halb) {
    double g = rad * 180.0 / M_PI;
    halb = g < 0 ? minus : plus;
    g = std::fabs(g);
    int grad = static_cast<int>(g);
    double min = (g - grad) * 60.0;
    // Minutes that would round to 60.0000 are carried into the degrees: 59.99996 times 10000
    // rounds to 600000, so 47 degrees become 48 with 0 minutes.
    if (std::round(min * 10000) >= 600000) {
        ++grad;
        min = 0;
    }
    // The minutes with a point, as receivers send them, whatever the C library's locale.
    std::string m = c_fixed(min, 4);
    // Pads to two digits before the point: 5.5 minutes are 5.5000, then 05.5000. 48.5 degrees with
    // two degree digits give 4830.0000.
    if (m.size() < 7) m.insert(0, 7 - m.size(), '0');
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", stellen, grad);
    return b + m;
}

} // namespace

// Changes nothing, so repeated calls give the same batch. It takes the mutex itself and must not
// be called with it held.
std::string GarminSim::nmea_batch() const {
    std::lock_guard<std::mutex> l(mutex_);
    const int32_t t = uhr_;
    // hhmmss.00 of a clock reading (UTC).
    const auto uhrzeit = [](int32_t s) {
        const int64_t rest = s % 86400;
        char b[16];
        std::snprintf(b, sizeof b, "%02d%02d%02d.00", static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                      static_cast<int>(rest % 60));
        return std::string(b);
    };
    int y, m, d;
    kalendertag(t, y, m, d);
    char datum[16];
    std::snprintf(datum, sizeof datum, "%02d%02d%02d", d, m, y % 100);
    const std::string zeit = uhrzeit(t);
    char ns, ew;
    const std::string la = grad_minuten(lat_, 2, 'N', 'S', ns), lo = grad_minuten(lon_, 3, 'E', 'W', ew);
    const std::string pos = la + "," + ns + "," + lo + "," + ew;
    // Only RMC gets the replacement; GGA and GLL keep the proper time.
    const std::string zeitfeld = nmea_.feld_ersatz.empty() ? zeit : nmea_.feld_ersatz;
    const std::string status = nmea_.ungueltig > 0 ? "V" : "A";
    // NMEA 2.3 receivers (u-blox) add the mode indicator to RMC, VTG and GLL.
    const std::string modus = nmea_.rmc_zuerst ? ",A" : "";
    const std::string rmc =
        nmea_.talker + "RMC," + zeitfeld + "," + status + "," + pos + ",0.0,0.0," + datum + ",," + modus;
    const std::string h = c_fixed(nmea_.hoehe, 1);
    const std::string gga = nmea_.talker + "GGA," + uhrzeit(t + nmea_.gga_versatz) + "," + pos + ",1,08,0.9," + h +
                            ",M,47.0,M,,";
    // A missing checksum takes precedence over a wrong one. Sentences that call mit_pruefsumme
    // directly are untouched by either fault.
    const auto satz = [&](const std::string& r, bool falsch) {
        return nmea_.stern_fehlt ? "$" + r + "\r\n" : mit_pruefsumme(r, falsch);
    };
    const std::string gsv = mit_pruefsumme("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00");
    std::string b;
    if (nmea_.rmc_zuerst) {
        b = satz(rmc, nmea_.pruefsumme_falsch > 0) + mit_pruefsumme(nmea_.talker + "VTG,0.00,T,,M,0.000,N,0.000,K,A") +
            satz(gga, false) + mit_pruefsumme(nmea_.talker + "GSA,A,3,03,04,06,13,,,,,,,,,1.8,0.9,1.5") + gsv +
            mit_pruefsumme(nmea_.talker + "GLL," + pos + "," + zeit + ",A,A");
    } else {
        b = satz(gga, false) + satz(rmc, nmea_.pruefsumme_falsch > 0) + gsv;
    }
    if (!nmea_.datum.empty()) b += mit_pruefsumme("PGRMM," + nmea_.datum);
    return b;
}

void GarminSim::nmea_sekunde() {
    std::string b, muell;
    int stueck = 0;
    bool stumm = false;
    long baud = 0;
    // Built before the lock below, which nmea_batch takes itself, and before the clock moves: a
    // unit set to second T sends T first and T + 1 at the next call.
    b = nmea_batch();
    {
        std::lock_guard<std::mutex> l(mutex_);
        // A silent second still passes: the clock, the position and the other fault counts move on
        // as usual.
        if (nmea_.stumm > 0) {
            --nmea_.stumm;
            stumm = true;
        }
        if (nmea_.pruefsumme_falsch > 0) --nmea_.pruefsumme_falsch;
        if (nmea_.ungueltig > 0) --nmea_.ungueltig;
        muell = nmea_.muell;
        stueck = nmea_.stueckeln;
        baud = nmea_.baud;
        ++uhr_;
        lon_ += nmea_.ost_rad_pro_s;
        nmea_.hoehe += nmea_.steigen_pro_s;
    }
    if (stumm) return;
    b = muell + b;
    // (A custom rate the terminal does not report is taken as set.)
    const long host = pty_.baud();
    // In the garbled bytes the $ (0x24) of each sentence turns into 0x7C, so no sentence start is
    // left to find.
    if (host != 0 && host != baud) {
        // Another rate at the host's end: every byte arrives as something else.
        for (char& c : b) c = static_cast<char>(static_cast<uint8_t>(c) * 7 + 0x80);
    }
    if (stueck <= 0) {
        pty_.schreiben(b, stop_);
        return;
    }
    for (size_t i = 0; i < b.size(); i += static_cast<size_t>(stueck)) {
        // substr shortens the last piece by itself: 10 bytes in pieces of 4 go as 4, 4 and 2. The
        // pause gives the reader time to take them separately.
        pty_.schreiben(b.substr(i, static_cast<size_t>(stueck)), stop_);
        ::usleep(200);
    }
}

} // namespace testsupport

