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
    using clock = std::chrono::steady_clock;
    static const clock::time_point start = clock::now();
    return std::chrono::duration<double>(clock::now() - start).count();
}

} // namespace platform
