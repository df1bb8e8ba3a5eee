#include "platform/events.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace platform {

void DoEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

double Timer() {
    // Seconds of the monotonic clock (since boot on Linux): never jumps, never wraps at midnight.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace platform
