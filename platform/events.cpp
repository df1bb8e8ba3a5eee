#include "platform/events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

void DoEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void WaitEvents(double max_seconds) {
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
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

double Timer() {
    // Seconds of the monotonic clock (since boot on Linux): never jumps, never wraps at midnight.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace platform
