#pragma once
// Stand-in for the receiver limits of the profile settings, which are not read yet: only the
// longest waypoint name the receiver takes. The profile settings reader replaces it.
#include <cstdint>

namespace model {

struct ReceiverStandin {
    int16_t gps_name_len = 6; // longest waypoint name; the profile's default
};

ReceiverStandin& receiver_standin();
// The receiver's name length as the name rules use it.
inline int16_t gps_name_len() { return receiver_standin().gps_name_len; }

} // namespace model
