/*
 * Plays the receiver's end of the serial line. One thread, run(), collects bytes, cuts them into
 * sentences and acts on each in satz_in(); between waits it repeats a sentence whose
 * acknowledgement is overdue. A download is a queue that naechster() sends one sentence at a time,
 * driven by the host's acknowledgements. The download state, such as offen_, sendet_ and the
 * queue, is used by that thread alone and needs no lock, while the faults, the stored sentences
 * and what the tests read sit behind mutex_. senden(), antworten() and warten_lassen() lock that
 * mutex themselves, so their callers must not hold it.
 */
#include "support/magellan_sim.h"

#include <chrono>
#include <cstdio>

namespace testsupport {

namespace {

// How often a unit sends a data sentence without its acknowledgement.
constexpr int sendungen_max = 5;

const std::string ende_satz = "$PMGNCMD,END*3D";

// Always two upper-case hex digits. pruefen() compares them as text, so a sentence with lower-case
// digits is refused.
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
    // Exactly two characters must follow the star: in "*3D" the star stands three before the end.
    if (stern == std::string::npos || stern + 3 != s.size()) return false;
    body = s.substr(1, stern - 1);
    cs = s.substr(stern + 1);
    return ziffern(body) == cs;
}

} // namespace

std::string mag_satz(const std::string& body, bool falsch) {
    std::string cs = ziffern(body);
    // "00" serves as the wrong value unless it is the right one, so the digits sent always differ.
    if (falsch) cs = cs == "00" ? "01" : "00";
    return "$" + body + "*" + cs;
}

MagellanSim::MagellanSim(std::string version) : version_(std::move(version)) {
    // Started in the body, not the initialiser list: thread_ is declared before the mutex and the
    // other members that run() uses.
    thread_ = std::thread([this] { run(); });
}

MagellanSim::~MagellanSim() {
    stop_ = true;
    // stop_ is set first, so that the thread finds it set when it wakes.
    pty_.wecken();
    thread_.join();
}

void MagellanSim::fehler(const Fehler& f) {
    std::lock_guard<std::mutex> l(mutex_);
    // Replaces every fault at once, including counters partly used up. host_saetze_ and
    // host_quittungen_ run on, so stumm_ab and quittung_ueberhoert count from the unit's start,
    // not from this call.
    fehler_ = f;
}

void MagellanSim::handshake(bool an) {
    std::lock_guard<std::mutex> l(mutex_);
    handshake_ = an;
}

void MagellanSim::setzen(const std::string& art, std::vector<std::string> saetze) {
    std::lock_guard<std::mutex> l(mutex_);
    (art == "WPL" ? wpl_ : art == "RTE" ? rte_ : trk_) = std::move(saetze);
}

std::vector<std::string> MagellanSim::gespeichert(const std::string& art) const {
    std::lock_guard<std::mutex> l(mutex_);
    return art == "WPL" ? wpl_ : art == "RTE" ? rte_ : trk_;
}

std::vector<std::string> MagellanSim::routenpunkte() const {
    std::lock_guard<std::mutex> l(mutex_);
    std::vector<std::string> out;
    for (const std::string& satz : rte_) {
        std::vector<std::string> felder;
        const std::string body = satz.substr(1, satz.rfind('*') - 1);
        size_t a = 0;
        for (size_t e; (e = body.find(',', a)) != std::string::npos; a = e + 1) felder.push_back(body.substr(a, e - a));
        felder.push_back(body.substr(a));
        // PMGNRTE, count, number, c, route, then name and icon pairs.
        if (felder.size() < 5 || felder[3] != "c") continue;
        // Names stand at 5, 7, 9 and so on, with the icons between them; an empty name is padding
        // and is skipped.
        for (size_t k = 5; k < felder.size(); k += 2)
            if (!felder[k].empty()) out.push_back(felder[k]);
    }
    return out;
}

std::vector<std::string> MagellanSim::empfangen() const {
    std::lock_guard<std::mutex> l(mutex_);
    return empfangen_;
}

bool MagellanSim::warte_auf(const std::function<bool(const std::vector<std::string>&)>& bedingung,
                            double sekunden) const {
    std::unique_lock<std::mutex> l(mutex_);
    // bedingung runs with mutex_ held, so it must judge by its argument and not call the
    // simulator's own getters, which would lock again.
    return cv_.wait_for(l, std::chrono::duration<double>(sekunden), [&] { return bedingung(empfangen_); });
}

MagellanSim::Stand MagellanSim::stand() const {
    std::lock_guard<std::mutex> l(mutex_);
    return stand_;
}

bool MagellanSim::warte_auf_stand(const std::function<bool(const Stand&)>& bedingung, double sekunden) const {
    std::unique_lock<std::mutex> l(mutex_);
    return cv_.wait_for(l, std::chrono::duration<double>(sekunden), [&] { return bedingung(stand_); });
}

void MagellanSim::run() {
    while (!stop_) {
        if (!pty_.warten(bis_nachfassen(), stop_, [this](const std::string& b) { bytes_in(b); })) break;
        nachfassen();
    }
}

int MagellanSim::bis_nachfassen() const {
    if (offen_.empty()) return -1;
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(faellig_ - std::chrono::steady_clock::now());
    // The cast cuts off fractions, so one is added: with 1.4 ms left the wait is 2 ms, and the
    // thread does not wake before the sentence is due.
    return rest.count() < 0 ? 0 : static_cast<int>(rest.count()) + 1;
}

void MagellanSim::nachfassen() {
    if (offen_.empty() || std::chrono::steady_clock::now() < faellig_) return;
    bool stumm;
    {
        std::lock_guard<std::mutex> l(mutex_);
        stumm = fehler_.stumm_ab >= 0 && host_saetze_ >= fehler_.stumm_ab;
    }
    if (stumm) {
        // A silent unit sends nothing again either.
        warten_lassen("");
        return;
    }
    // The first sending counts as 1. At 2000 ms a sentence goes out at 0, 2, 4, 6 and 8 seconds,
    // and the download is given up at 10.
    if (sendungen_ >= sendungen_max) {
        // No acknowledgement after the last sending: the download is given up.
        offen_.clear();
        sendet_ = false;
        warteschlange_.clear();
        {
            std::lock_guard<std::mutex> l(mutex_);
            stand_.wartet = false;
            stand_.aufgegeben = true;
        }
        cv_.notify_all();
        return;
    }
    ++sendungen_;
    faellig_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(wiederholen_ms_.load());
    senden(offen_);
    {
        std::lock_guard<std::mutex> l(mutex_);
        ++stand_.wiederholungen;
    }
    cv_.notify_all();
}

void MagellanSim::warten_lassen(const std::string& satz) {
    offen_ = satz;
    sendungen_ = 1;
    faellig_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(wiederholen_ms_.load());
    {
        std::lock_guard<std::mutex> l(mutex_);
        stand_.wartet = !satz.empty();
    }
    cv_.notify_all();
}

void MagellanSim::bytes_in(const std::string& b) {
    eingang_ += b;
    for (size_t e; (e = eingang_.find("\r\n")) != std::string::npos;) {
        const std::string s = eingang_.substr(0, e);
        // Only complete lines are taken out; a sentence cut off in mid-transfer stays in eingang_
        // until its rest arrives.
        eingang_.erase(0, e + 2);
        const size_t d = s.find('$');
        if (d != std::string::npos) satz_in(s.substr(d));
    }
}

void MagellanSim::senden(const std::string& satz) {
    std::string bytes;
    {
        std::lock_guard<std::mutex> l(mutex_);
        bytes = zurueck_ + fehler_.muell;
        zurueck_.clear();
        std::string s = satz;
        if (fehler_.pruefsumme_falsch > 0) {
            --fehler_.pruefsumme_falsch;
            // Only this copy is spoilt: "3D" goes out as "30". offen_ keeps the right digits, so a
            // later repeat is good once the counter has run out.
            s.back() = s.back() == '0' ? '1' : '0';
        }
        bytes += s + "\r\n";
    }
    pty_.schreiben(bytes, stop_);
}

void MagellanSim::antworten(const std::string& satz) {
    bool kreuzt;
    {
        std::lock_guard<std::mutex> l(mutex_);
        kreuzt = fehler_.ende_kreuzt > 0;
        if (kreuzt) --fehler_.ende_kreuzt;
    }
    if (kreuzt) senden(ende_satz);
    senden(satz);
}

void MagellanSim::naechster() {
    if (naechste_ >= warteschlange_.size()) {
        sendet_ = false;
        warten_lassen("");
        return;
    }
    const std::string s = warteschlange_[naechste_++];
    zuletzt_cs_ = s.substr(s.size() - 2);
    // Cleared as soon as the end line goes out, so its acknowledgement ends the waiting in
    // satz_in() instead of asking for another sentence.
    if (naechste_ >= warteschlange_.size()) sendet_ = false;
    // The end line too waits for its acknowledgement.
    warten_lassen(s);
    senden(s);
}

void MagellanSim::satz_in(const std::string& s) {
    std::string body, cs;
    // A sentence with a bad checksum is neither recorded nor counted nor answered.
    if (!pruefen(s, body, cs)) return;
    bool stumm;
    {
        std::lock_guard<std::mutex> l(mutex_);
        empfangen_.push_back(s);
        // Compared before counting, so stumm_ab 0 silences the very first sentence. A silenced
        // sentence still appears in empfangen().
        stumm = fehler_.stumm_ab >= 0 && host_saetze_ >= fehler_.stumm_ab;
        ++host_saetze_;
    }
    cv_.notify_all();
    if (stumm) return;
    if (body.rfind("PMGN", 0) != 0) return;
    const std::string wort = body.substr(4);
    if (wort.rfind("CMD,", 0) == 0) {
        bool quittieren, zurueckhalten;
        {
            std::lock_guard<std::mutex> l(mutex_);
            quittieren = handshake_;
            zurueckhalten = fehler_.quittung_verzoegert;
        }
        if (quittieren) {
            const std::string q = mag_satz("PMGNCSM," + cs);
            if (zurueckhalten) {
                std::lock_guard<std::mutex> l(mutex_);
                // Held back until senden() next runs, which puts it in front of that sentence in
                // the same write.
                zurueck_ += q + "\r\n";
            } else {
                antworten(q);
            }
        }
    }
    if (wort == "CMD,VERSION") {
        // Something new begins: an end line still unacknowledged is not sent again.
        if (!sendet_) warten_lassen("");
        bool still;
        {
            std::lock_guard<std::mutex> l(mutex_);
            still = fehler_.ohne_versionsantwort;
        }
        // version_ is kept with its "$", which mag_satz() adds again.
        if (!still) antworten(mag_satz(version_.substr(1)));
        return;
    }
    if (wort == "CMD,WAYPOINT" || wort == "CMD,ROUTE" || wort == "CMD,TRACK") {
        {
            std::lock_guard<std::mutex> l(mutex_);
            // A copy, so sentences set or uploaded during the download do not change it.
            warteschlange_ = wort == "CMD,WAYPOINT" ? wpl_ : wort == "CMD,ROUTE" ? rte_ : trk_;
        }
        warteschlange_.push_back(ende_satz);
        naechste_ = 0;
        // Must precede naechster(), which may clear it at once: with nothing stored, the queue
        // holds only the end line.
        sendet_ = true;
        naechster();
        return;
    }
    if (wort == "CMD,STOP") {
        sendet_ = false;
        warteschlange_.clear();
        warten_lassen("");
        return;
    }
    if (wort.rfind("CSM,", 0) == 0) {
        bool ueberhoert;
        {
            std::lock_guard<std::mutex> l(mutex_);
            // The number is taken before counting, so 0 is the first acknowledgement, and the
            // default -1 matches none.
            ueberhoert = host_quittungen_++ == fehler_.quittung_ueberhoert;
        }
        // An acknowledgement with other digits changes nothing: the sentence stays in offen_ and
        // is repeated when its time comes.
        if (ueberhoert || offen_.empty() || wort.substr(4) != zuletzt_cs_) return;
        // A data sentence acknowledged brings the next one, the end line ends the download.
        if (sendet_) naechster();
        else warten_lassen("");
        return;
    }
    if (wort.rfind("CMD,", 0) == 0) return; // HANDON, HANDOFF
    const std::string art = wort.substr(0, 3);
    if (art == "WPL" || art == "RTE" || art == "TRK") {
        bool falsch;
        {
            // Stored before the acknowledgement goes out and without a check for duplicates, so a
            // sentence the host repeats after wrong digits is stored twice.
            std::lock_guard<std::mutex> l(mutex_);
            (art == "WPL" ? wpl_ : art == "RTE" ? rte_ : trk_).push_back(s);
            falsch = fehler_.quittung_falsch > 0;
            if (falsch) --fehler_.quittung_falsch;
        }
        antworten(mag_satz("PMGNCSM," + (falsch ? std::string(cs == "00" ? "01" : "00") : cs)));
    }
}

} // namespace testsupport
