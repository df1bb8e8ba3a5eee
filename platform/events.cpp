/*
 * Time and event pumping go through one shared set of hooks: a call looks there first and falls
 * back to Qt, the thread sleep or the steady clock when its hook is empty. ScriptedTime fills all
 * three hooks with functions over its own fields, so DoEvents, Sleep and Timer in a waiting loop
 * act on the same scripted seconds. The busy pointer stands apart, as a plain function pointer
 * without effect until one is installed.
 */
#include "platform/events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

namespace {
ZeitHooks& hooks() {
    static ZeitHooks h;
    return h;
}
} // namespace

ZeitHooks set_zeit_hooks(ZeitHooks h) {
    ZeitHooks vorher = std::move(hooks());
    hooks() = std::move(h);
    return vorher;
}

void DoEvents() {
    if (hooks().do_events) {
        hooks().do_events();
        return;
    }
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void WaitEvents(double max_seconds) {
    // Under ScriptedTime both steps move the clock: with jetzt 1000 and schritt 0.5,
    // WaitEvents(0.25) pumps to 1000.5, then Sleep(250) gives 1000.75.
    if (hooks().do_events) {
        hooks().do_events();
        if (max_seconds > 0) Sleep(static_cast<int>(max_seconds * 1000));
        return;
    }
    if (!QCoreApplication::instance()) {
        Sleep(static_cast<int>(max_seconds * 1000));
        return;
    }
    if (max_seconds <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // The timer's event wakes the blocking wait at the latest; its destruction cancels it.
    QTimer wecker;
    wecker.setSingleShot(true);
    // A wait below one millisecond, such as 0.0004 s, truncates to 0 and is raised to 1.
    wecker.start(std::max(1, static_cast<int>(max_seconds * 1000)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

namespace {
void (*busy_impl)(bool) = nullptr;
}

void set_busy_pointer_impl(void (*fn)(bool busy)) { busy_impl = fn; }

void SetBusyPointer(bool busy) {
    if (busy_impl) busy_impl(busy);
}

void Sleep(int milliseconds) {
    if (hooks().sleep) {
        hooks().sleep(milliseconds);
        return;
    }
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

double Timer() {
    if (hooks().timer) return hooks().timer();
    // Seconds of the monotonic clock (since boot on Linux): never jumps, never wraps at midnight.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ScriptedTime::ScriptedTime(double start, double schritt_) : jetzt(start), schritt(schritt_) {
    vorher_ = set_zeit_hooks({[this] { return jetzt; },
                              [this] {
                                  ++pumpen;
                                  jetzt += schritt;
                                  if (!ereignisse.empty()) {
                                      // The event leaves the queue before it runs, so it may queue
                                      // others or call DoEvents itself without running twice.
                                      auto e = std::move(ereignisse.front());
                                      ereignisse.pop_front();
                                      e();
                                  } else if (immer) {
                                      immer();
                                  }
                              },
                              [this](int ms) {
                                  if (ms > 0) {
                                      schlafen_ms += ms;
                                      jetzt += ms / 1000.0;
                                  }
                              }});
}

ScriptedTime::~ScriptedTime() {
    // Nested objects must end in reverse order, since each puts back the hooks it found.
    set_zeit_hooks(std::move(vorher_));
}

} // namespace platform
