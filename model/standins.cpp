#include "model/standins.h"

#include "model/list_rows.h"
#include "platform/text.h"

namespace model {

Standins& standin() {
    static Standins s;
    return s;
}

TrackSicht& track_sicht() {
    static TrackSicht v;
    return v;
}

int32_t trackp_max() {
    const TrackSicht& v = track_sicht();
    return v.trackp_max ? v.trackp_max() : -1;
}

geo::pos_rec trackp_pos(int32_t i) {
    return track_sicht().trackp_pos(i);
}

HourglassPointer::HourglassPointer() {
    if (standin().hourglass) standin().hourglass(true);
}

HourglassPointer::~HourglassPointer() {
    if (standin().hourglass) standin().hourglass(false);
}

} // namespace model
