#pragma once
// A simulated Magellan receiver on a pseudo-terminal. The program opens the terminal's device
// as its serial port; the receiver runs on its own thread and speaks the sentence protocol
// from the device side: "$PMGN" sentences with an exclusive-or checksum and CR LF; every data
// sentence it receives with a good checksum is stored and acknowledged with "CSM" and that
// checksum; on "CMD,WAYPOINT", "CMD,ROUTE" or "CMD,TRACK" it sends its stored sentences one
// by one, the next after the host's acknowledgement of the one before, then "CMD,END";
// "CMD,STOP" ends the sending; "CMD,VERSION" is answered with a "VER" sentence.
//
// As a unit does, it sends a data sentence of a download again when its acknowledgement has
// not come within its time-out (2 s), and gives the download up after 5 sendings of the same
// sentence without one: it then sends nothing more until the next command. Its end line
// waits for an acknowledgement of its own ("CSM,3D") in the same way: one acknowledged with
// other digits, or not heard, goes again, also after the host's HANDOFF, until the host
// begins something new (the version question, a download request or a stop).
//
// A unit with handshaking on (handshake(true)) also acknowledges every command sentence
// ("CMD,HANDON" with "$PMGNCSM,70"), before it acts on it; with handshaking off (the
// default) commands go unanswered.
//
// Faults (fehler()): silence from a host sentence on, wrong checksums, wrong acknowledgement
// digits, noise before the replies, an acknowledgement of the host's that is not heard.
//
// The sentence handling here is written from the device's side and shares no code with the
// program.
#include "support/sim_pty.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// "$" body "*" checksum (without CR LF); falsch spoils the checksum.
std::string mag_satz(const std::string& body, bool falsch = false);

class MagellanSim {
public:
    explicit MagellanSim(std::string version = "$PMGNVER,100,1.05,MERIDIAN GPS");
    ~MagellanSim();
    MagellanSim(const MagellanSim&) = delete;
    MagellanSim& operator=(const MagellanSim&) = delete;

    const std::string& device() const { return pty_.device(); }

    struct Fehler {
        int stumm_ab = -1;          // from this host sentence on (0 = the first) no answer
        int pruefsumme_falsch = 0;  // the next n sentences sent carry a wrong checksum
        int quittung_falsch = 0;    // the next n acknowledgements repeat other digits
        std::string muell;          // noise sent before every sentence
        bool ohne_versionsantwort = false; // "CMD,VERSION" gets no answer
        bool quittung_verzoegert = false;  // the acknowledgement of a command waits and goes
                                           // out together with the unit's next answer
        int quittung_ueberhoert = -1;      // the host's acknowledgement with this number
                                           // (0 = the first) is not heard
        int ende_kreuzt = 0;               // the next n answers to host sentences each come
                                           // behind the end line, as when a repeat of it
                                           // crosses the host's sentence on the line
    };
    void handshake(bool an);
    void fehler(const Fehler& f);
    // The unit's time-out for the acknowledgement of a data sentence (2 s unless set).
    void wiederholen_nach(std::chrono::milliseconds t) { wiederholen_ms_ = static_cast<int>(t.count()); }

    // The stored sentences (each "$PMGN..." with "*" and checksum) that a download sends;
    // the sentences of an upload are appended as they arrive.
    void setzen(const std::string& art, std::vector<std::string> saetze); // art "WPL", "RTE", "TRK"
    std::vector<std::string> gespeichert(const std::string& art) const;
    // The waypoint names of the stored route sentences, read as the unit reads them: after
    // count, number, "c" and the route, each name followed by its icon field.
    std::vector<std::string> routenpunkte() const;
    // Every sentence the host sent with a good checksum, without CR LF, in order.
    std::vector<std::string> empfangen() const;
    bool warte_auf(const std::function<bool(const std::vector<std::string>&)>& bedingung,
                   double sekunden) const;

    // The unit's side of a download.
    struct Stand {
        bool wartet = false;      // a data sentence sent waits for its acknowledgement
        int wiederholungen = 0;   // sentences sent again since the unit was made
        bool aufgegeben = false;  // a download was given up for want of an acknowledgement
    };
    Stand stand() const;
    bool warte_auf_stand(const std::function<bool(const Stand&)>& bedingung, double sekunden) const;

private:
    void run();
    void bytes_in(const std::string& b);
    void satz_in(const std::string& s);
    void senden(const std::string& satz_ohne_ende);
    // An answer to a host sentence (the end line first while ende_kreuzt asks for it).
    void antworten(const std::string& satz);
    void naechster();
    // Sends the waiting sentence again, or gives the download up, once its time has come.
    void nachfassen();
    // Milliseconds until the waiting sentence is due again; -1 when none waits.
    int bis_nachfassen() const;
    // satz now waits for its acknowledgement ("": nothing waits).
    void warten_lassen(const std::string& satz);

    std::string version_;
    SimPty pty_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> wiederholen_ms_{2000};

    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    Fehler fehler_;
    std::vector<std::string> empfangen_;
    std::vector<std::string> wpl_, rte_, trk_;
    // Device-thread state
    std::string eingang_;
    std::vector<std::string> warteschlange_;
    size_t naechste_ = 0;
    bool handshake_ = false;
    std::string zurueck_;     // an acknowledgement held back, sent before the next answer
    std::string zuletzt_cs_;   // checksum digits of the last data sentence sent
    bool sendet_ = false;
    int host_saetze_ = 0;
    int host_quittungen_ = 0;
    // The data sentence that waits for its acknowledgement ("" none), how often it was sent,
    // and when it is due again.
    std::string offen_;
    int sendungen_ = 0;
    std::chrono::steady_clock::time_point faellig_;
    Stand stand_;
};

} // namespace testsupport
