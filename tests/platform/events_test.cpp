#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "platform/events.h"

using namespace platform;

TEST(Events, TimerIsMonotonicAndCountsSleeps) {
    double a = Timer();
    Sleep(20);
    double b = Timer();
    // a sleep lasts at least as long as asked; no upper bound (machines differ in speed)
    EXPECT_GE(b - a, 0.019);
    EXPECT_GE(Timer(), b);
}

TEST(Events, SleepOfZeroOrLessReturns) {
    Sleep(0);
    Sleep(-5);
    SUCCEED();
}

TEST(Events, DoEventsRunsPendingEvents) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    for (int i = 0; i < 100 && !ran; ++i) DoEvents();
    EXPECT_TRUE(ran);
}
