#include "support/magellan_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace testsupport {

namespace {

std::string ziffern(const std::string& body) {
    unsigned x = 0;
    for (char c : body) x ^= static_cast<unsigned char>(c);
    char h[3];
    std::snprintf(h, sizeof h, "%02X", x & 0xFF);
    return h;
}

// The body between "$" and "*" of a sentence, "" when its checksum is wrong or missing.
bool pruefen(const std::string& s, std::string& body, std::string& cs) {
    if (s.empty() || s[0] != '$') return false;
    const size_t stern = s.rfind('*');
    if (stern == std::string::npos || stern + 3 != s.size()) return false;
    body = s.substr(1, stern - 1);
    cs = s.substr(stern + 1);
    return ziffern(body) == cs;
}

} // namespace

std::string mag_satz(const std::string& body, bool falsch) {
    std::string cs = ziffern(body);
    if (falsch) cs = cs == "00" ? "01" : "00";
    return "$" + body + "*" + cs;
}

MagellanSim::MagellanSim(std::string version) : version_(std::move(version)) {
    termios t {};
    cfmakeraw(&t);
    char name[256] = {0};
    if (::openpty(&master_, &slave_, name, &t, nullptr) != 0) throw std::runtime_error("openpty failed");
    device_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (::pipe(wake_) != 0) throw std::runtime_error("pipe failed");
    thread_ = std::thread([this] { run(); });
}

MagellanSim::~MagellanSim() {
    stop_ = true;
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &c, 1);
    thread_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
    ::close(master_);
    ::close(slave_);
}

void MagellanSim::fehler(const Fehler& f) {
    std::lock_guard<std::mutex> l(mutex_);
    fehler_ = f;
}

void MagellanSim::setzen(const std::string& art, std::vector<std::string> saetze) {
    std::lock_guard<std::mutex> l(mutex_);
    (art == "WPL" ? wpl_ : art == "RTE" ? rte_ : trk_) = std::move(saetze);
}

std::vector<std::string> MagellanSim::gespeichert(const std::string& art) const {
    std::lock_guard<std::mutex> l(mutex_);
    return art == "WPL" ? wpl_ : art == "RTE" ? rte_ : trk_;
}

std::vector<std::string> MagellanSim::empfangen() const {
    std::lock_guard<std::mutex> l(mutex_);
    return empfangen_;
}

bool MagellanSim::warte_auf(const std::function<bool(const std::vector<std::string>&)>& bedingung,
                            double sekunden) const {
    std::unique_lock<std::mutex> l(mutex_);
    return cv_.wait_for(l, std::chrono::duration<double>(sekunden), [&] { return bedingung(empfangen_); });
}

void MagellanSim::run() {
    char buf[512];
    while (!stop_) {
        pollfd p[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const int r = ::poll(p, 2, -1);
        if (stop_) break;
        if (r < 0 && errno != EINTR) break;
        if (p[1].revents & POLLIN) {
            char c[16];
            [[maybe_unused]] ssize_t n = ::read(wake_[0], c, sizeof c);
        }
        if (p[0].revents & POLLIN) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) bytes_in(std::string(buf, static_cast<size_t>(n)));
        }
    }
}

void MagellanSim::bytes_in(const std::string& b) {
    eingang_ += b;
    for (size_t e; (e = eingang_.find("\r\n")) != std::string::npos;) {
        const std::string s = eingang_.substr(0, e);
        eingang_.erase(0, e + 2);
        const size_t d = s.find('$');
        if (d != std::string::npos) satz_in(s.substr(d));
    }
}

void MagellanSim::senden(const std::string& satz) {
    std::string bytes;
    {
        std::lock_guard<std::mutex> l(mutex_);
        bytes = fehler_.muell;
        std::string s = satz;
        if (fehler_.pruefsumme_falsch > 0) {
            --fehler_.pruefsumme_falsch;
            s.back() = s.back() == '0' ? '1' : '0';
        }
        bytes += s + "\r\n";
    }
    size_t off = 0;
    while (off < bytes.size() && !stop_) {
        const ssize_t n = ::write(master_, bytes.data() + off, bytes.size() - off);
        if (n > 0) {
            off += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 50);
        } else {
            return;
        }
    }
}

void MagellanSim::naechster() {
    if (naechste_ >= warteschlange_.size()) {
        sendet_ = false;
        return;
    }
    const std::string s = warteschlange_[naechste_++];
    zuletzt_cs_ = s.substr(s.size() - 2);
    if (naechste_ >= warteschlange_.size()) sendet_ = false;
    senden(s);
}

void MagellanSim::satz_in(const std::string& s) {
    std::string body, cs;
    if (!pruefen(s, body, cs)) return;
    bool stumm;
    {
        std::lock_guard<std::mutex> l(mutex_);
        empfangen_.push_back(s);
        stumm = fehler_.stumm_ab >= 0 && host_saetze_ >= fehler_.stumm_ab;
        ++host_saetze_;
    }
    cv_.notify_all();
    if (stumm) return;
    if (body.rfind("PMGN", 0) != 0) return;
    const std::string wort = body.substr(4);
    if (wort == "CMD,VERSION") {
        bool still;
        {
            std::lock_guard<std::mutex> l(mutex_);
            still = fehler_.ohne_versionsantwort;
        }
        if (!still) senden(mag_satz(version_.substr(1)));
        return;
    }
    if (wort == "CMD,WAYPOINT" || wort == "CMD,ROUTE" || wort == "CMD,TRACK") {
        {
            std::lock_guard<std::mutex> l(mutex_);
            warteschlange_ = wort == "CMD,WAYPOINT" ? wpl_ : wort == "CMD,ROUTE" ? rte_ : trk_;
        }
        warteschlange_.push_back("$PMGNCMD,END*3D");
        naechste_ = 0;
        sendet_ = true;
        naechster();
        return;
    }
    if (wort == "CMD,STOP") {
        sendet_ = false;
        warteschlange_.clear();
        return;
    }
    if (wort.rfind("CSM,", 0) == 0) {
        if (sendet_ && wort.substr(4) == zuletzt_cs_) naechster();
        return;
    }
    if (wort.rfind("CMD,", 0) == 0) return; // HANDON, HANDOFF
    const std::string art = wort.substr(0, 3);
    if (art == "WPL" || art == "RTE" || art == "TRK") {
        bool falsch;
        {
            std::lock_guard<std::mutex> l(mutex_);
            (art == "WPL" ? wpl_ : art == "RTE" ? rte_ : trk_).push_back(s);
            falsch = fehler_.quittung_falsch > 0;
            if (falsch) --fehler_.quittung_falsch;
        }
        senden(mag_satz("PMGNCSM," + (falsch ? std::string(cs == "00" ? "01" : "00") : cs)));
    }
}

} // namespace testsupport
