#pragma once
// Event processing and time for long loops inside event handlers.
//
// The clock, the event pump and the sleep can be replaced (ScriptedTime below), so that
// tests of waits, yields and timers run by script instead of by the machine's clock.
#include <deque>
#include <functional>

namespace platform {

// Lets pending window events run (QCoreApplication::processEvents); nothing without an application.
void DoEvents();
// Lets pending window events run; when there are none, sleeps until the next event arrives
// (a serial port's data, a click, a timer) or at most max_seconds have passed. Waits that
// watch for a reply call this instead of DoEvents so that they do not spin the processor.
// Without an application it sleeps for the time.
void WaitEvents(double max_seconds);
// Waits the given milliseconds without processing events.
void Sleep(int milliseconds);
// A monotonic seconds counter with sub-second resolution; it never jumps at midnight.
double Timer();

// The busy mouse pointer on (true) or the normal one back (false); calling it twice in a row
// is the same as once. The windows install the pointer change; without them nothing happens.
void SetBusyPointer(bool busy);
void set_busy_pointer_impl(void (*fn)(bool busy));

// Replacements of the clock, the event pump and the sleep; an empty function is the
// machine's own. WaitEvents runs the pump hook and then sleeps through the sleep hook.
struct ZeitHooks {
    std::function<double()> timer;
    std::function<void()> do_events;
    std::function<void(int milliseconds)> sleep;
};
// Installs the hooks and returns the previous ones.
ZeitHooks set_zeit_hooks(ZeitHooks hooks);

// A scripted clock and event pump for the lifetime of the object: Timer reads `jetzt`,
// Sleep adds its time to it, and every DoEvents adds `schritt` seconds and then runs the
// next queued event (if any). Counts the pump and sleep calls.
class ScriptedTime {
public:
    explicit ScriptedTime(double start = 1000.0, double schritt = 0.0);
    ~ScriptedTime();
    ScriptedTime(const ScriptedTime&) = delete;
    ScriptedTime& operator=(const ScriptedTime&) = delete;

    double jetzt;
    double schritt;
    // Events run by the next DoEvents calls, one per call.
    std::deque<std::function<void()>> ereignisse;
    // An event run by every DoEvents after the queue is empty (none when not set).
    std::function<void()> immer;
    int pumpen = 0;
    int schlafen_ms = 0;

private:
    ZeitHooks vorher_;
};

} // namespace platform
