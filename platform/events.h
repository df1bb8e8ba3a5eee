#pragma once
// Event processing and time for long loops inside event handlers.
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

} // namespace platform
