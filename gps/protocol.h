#pragma once
// The protocol table of the identified Garmin receiver and the packet numbering that depends
// on it: the program is written in the ids of link protocol L001 and the command numbers of
// device command protocol A010; receivers speaking L002 or A011 get theirs.
#include <array>
#include <cstddef>
#include <cstdint>

namespace gps {

// prot(r, c), rows -1 to 5, columns -1 to 2:
//   row -1: link protocol (1 L001, 2 L002) | -1 when the receiver sent its protocol array |
//           product id | software version x 100
//   row 0: device command protocol (10 A010, 11 A011) and its D types
//   rows 1 to 4: the waypoint, route, track and proximity transfer protocol (A100 as 100 ...)
//           and up to three D types in the order they followed it (D108 as 108)
//   row 5: column -1 stays 0; the D types of A101
class ProtTable {
public:
    int16_t& operator()(int r, int c) { return v_[static_cast<size_t>((r + 1) * 4 + c + 1)]; }
    int16_t operator()(int r, int c) const { return v_[static_cast<size_t>((r + 1) * 4 + c + 1)]; }
    void clear() { v_.fill(0); }

private:
    std::array<int16_t, 28> v_{};
};

// The L002 id of an L001 packet id when the receiver speaks L002 (Command_Data 10 -> 11,
// Date_Time_Data 14 -> 20, Position_Data 17 -> 24, Records 27 -> 35, Rte_Hdr 29 -> 37,
// Rte_Wpt_Data 30 -> 39, Wpt_Data 35 -> 43); every other id, negative ones included, as it is.
int16_t garmin_pid(int16_t id);
// The A011 number of an A010 command when the receiver speaks A011 (Transfer_Rte 4 -> 8,
// Transfer_Time 5 -> 20, Transfer_Wpt 7 -> 21, Turn_Off_Pwr 8 -> 26); others as they are.
int16_t garmin_cmd(int16_t cmd);

} // namespace gps
