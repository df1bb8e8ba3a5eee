#pragma once
// Stand-in for the profile settings reader (units, list and receiver options, time zone,
// port, start option), which is not built yet. It does only what the profile commands rely
// on today and is replaced by the real reader.
namespace app {

// Creates the first profile when none is active, and reads the drawing settings when the
// drawing was opened. The profile's other settings are not read yet.
void flags__read();

} // namespace app
