#pragma once
// The pseudo-terminal a simulated receiver serves: the program opens device() (a link of its
// own to the terminal) as its serial port, the simulator reads and writes the other end on a
// thread of its own.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class SimPty {
public:
    SimPty();  // raw terminal, non-blocking far end, and a pipe to wake the reader
    ~SimPty();
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    const std::string& device() const { return device_; }
    int master() const { return master_; }

    // The line speed the program set on its end (baud; 0 when not known).
    long baud() const;

    // Ends a wait() at once.
    void wecken();
    // Waits up to timeout_ms (-1: without limit) for bytes from the program or a wakening,
    // and hands what arrived to `ein`. False when the reader is to end: `stop` set or a failed poll.
    bool warten(int timeout_ms, const std::atomic<bool>& stop, const std::function<void(const std::string&)>& ein);
    // Writes all of `bytes`, waiting for room; gives up on a write error or when `stop` is set.
    void schreiben(const std::string& bytes, const std::atomic<bool>& stop);

    // True when nothing is under way between the program and the simulator: every byte the
    // program sent has been read and handled (answers written), and, while the program reads
    // this terminal (programm_liest), every byte the simulator wrote has been taken by the
    // program. A poll of each end first moves on what is still passing the terminal.
    bool ruhig(bool programm_liest) const;
    // The same for every terminal that exists now (of the test's thread); liest tells whether
    // the program reads a terminal, by its device.
    static bool alle_ruhig(const std::function<bool(const std::string& device)>& liest);

private:
    static std::vector<const SimPty*>& alle();
    // Bytes read from the program and not yet handled.
    std::atomic<int> in_arbeit_{0};
    std::string ordner_; // holds device_, a link to the terminal's /dev/pts name
    std::string device_;
    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
};

} // namespace testsupport
