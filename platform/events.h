#pragma once
// Event processing and time for long loops inside event handlers.
namespace platform {

// Lets pending window events run (QCoreApplication::processEvents); nothing without an application.
void DoEvents();
// Waits the given milliseconds without processing events.
void Sleep(int milliseconds);
// A monotonic seconds counter with sub-second resolution; it never jumps at midnight.
double Timer();

} // namespace platform
