#pragma once
// The program's own binary waypoint file ".wp" (and its backup ".wpb"): the header with the
// list's settings, then waypoint and route items, and blocks appended ("A") or merged ("U")
// by later saves. Every older version of the layout is read.
#include <cstdint>
#include <string>

#include "formats/jobs.h"

namespace formats {

inline constexpr const char* wp_magic = "PELmoro waypoints";
inline constexpr int16_t wp_version = 204;

// The "Waypoints" sections of the reading and the writing job.
LeseEnde wp_file_lesen(LeseJob& job);
void wp_file_schreiben(SchreibJob& job);

} // namespace formats
