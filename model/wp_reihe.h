#pragma once
// The job FIL: fills the straight line between the two marked waypoints with new waypoints,
// at a fixed spacing or as a number of evenly spaced points, named from "F-001" on.
#include <string>

namespace model {

// param: the spacing text (current distance unit, a decimal comma allowed), a TAB, the count
// text; exactly one of them is a positive number. The summary goes to the operations and
// status windows.
void fill_do(std::string& param);

} // namespace model
