#pragma once
// The receiver's clock: asks a Garmin receiver for its date and time (UTC).
#include <cstdint>
#include <string>

namespace gps {

// Seconds from 1989-12-31 00:00 (the Garmin epoch) of a Date_Time_Data frame as the link
// delivers it (DLE, id, size, data ...); 0 for a frame too short or with a date or time of
// day out of range. The id byte is not looked at.
int32_t datum_zeit_sekunden(const std::string& frame);

// Asks the receiver for its clock (Transfer_Time, awaiting Date_Time_Data, no question on a
// time-out). 0 when the receiver gave no answer.
int32_t garmin_time();

} // namespace gps
