#pragma once
// The program's clock run by script while real events go on, for the waits of a test whose
// other side never answers (a silent receiver, a page that never loads): Timer() moves only
// when the program waits, by the time it asks to wait (at most hoechstens_ms a call), and by
// a millisecond at every pump. A pump runs the queued event (a click), lets the real events
// run (waiting a millisecond at most for one) and is counted: a loop that polled instead of
// waiting would show as many pumps. The machine's load changes nothing of what a test sees.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/events.h"

namespace testsupport {

class Skriptuhr {
public:
    explicit Skriptuhr(int hoechstens_ms = 60000) {
        vorher_ = platform::set_zeit_hooks({[this] { return jetzt; },
                                            [this] {
                                                ++pumpen;
                                                jetzt += 0.001;
                                                if (ereignis) std::exchange(ereignis, nullptr)();
                                                QTimer wecker;
                                                wecker.setSingleShot(true);
                                                wecker.start(1);
                                                QCoreApplication::processEvents(QEventLoop::AllEvents |
                                                                                QEventLoop::WaitForMoreEvents);
                                            },
                                            [this, hoechstens_ms](int ms) {
                                                jetzt += std::clamp(ms, 0, hoechstens_ms) / 1000.0;
                                            }});
    }
    ~Skriptuhr() { platform::set_zeit_hooks(std::move(vorher_)); }
    Skriptuhr(const Skriptuhr&) = delete;
    Skriptuhr& operator=(const Skriptuhr&) = delete;

    // Seconds of the clock since the start.
    double vergangen() const { return jetzt - start; }
    static constexpr double start = 1000.0;
    double jetzt = start;
    int pumpen = 0;
    std::function<void()> ereignis; // run once, at the next pump

private:
    platform::ZeitHooks vorher_;
};

} // namespace testsupport
