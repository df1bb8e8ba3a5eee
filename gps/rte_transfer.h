#pragma once
// The route jobs with a Garmin receiver: R_L reads the receiver's routes into the route list
// (their points merged into the waypoint list), and the second half of W_S sends the chosen
// routes, every point as a full waypoint record.
#include <cstdint>
#include <functional>
#include <string>

#include "gps/wpt_transfer.h"

namespace gps {

// The route upload: the routes the selection chose, after the waypoints of the same job.
void G_R_Schreiben(const WpAuswahl& a);
// The route download (job R_L).
void G_R_Lesen();

// The D210 link class of a leg instruction and the instruction without its "&A" .. "&D"
// ending (classes 0, 1, 2 and 255); an instruction without such an ending is class 3.
void link_klasse(const std::string& instr, uint16_t& klasse, std::string& ident);
// The ending a received link class gives an instruction: "" for class 3, "&D" for 255, else
// "&" and the letter A + class.
std::string link_endung(uint8_t klasse);

// Neighbours of the route jobs that later parts of the receiver code provide; each empty
// until installed.
struct RteNachbarn {
    std::function<void(const WpAuswahl&)> mag_r_schreiben; // the Magellan route upload
    std::function<void()> mag_r_lesen;     // the Magellan route download
};
RteNachbarn& rte_nachbarn();

// What the route upload keeps for the program's run: the question about too many points
// per route is asked once.
struct RteLauf {
    bool lange_gefragt = false;
};
RteLauf& rte_lauf();

} // namespace gps
