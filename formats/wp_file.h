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

// The header of a file: the fields of its version (the others stay empty).
struct WpKopf {
    int16_t version = 0;
    int16_t datum_index = 0;      // below version 203: list indexes
    int16_t posform_index = 0;    //   (of the older, shorter format list)
    std::string datum_text;       // from version 203: the list texts
    std::string posform_text;
    bool hat_sort = false;        // from version 111: time-zone rule and sort order
    std::string zeitzone;
    int16_t sort = 0;
    model::refp_rec ref;
    int32_t massstab = 0;
    std::string titel;
    bool kaputt = false;          // the file ends inside the header or a length is wrong
};

// Reads the header at the start of data. False when data does not start with the magic
// (also when it is shorter); otherwise true, with ende the position after the header. For a
// version above 204 only the version is read.
bool wp_kopf_lesen(const std::string& data, WpKopf& k, size_t& ende);
// The format list index of a file below version 203 in the current list.
int16_t wp_posform_alt(int16_t version, int16_t k);

// The "Waypoints" sections of the reading and the writing job.
LeseEnde wp_file_lesen(LeseJob& job);
void wp_file_schreiben(SchreibJob& job);

} // namespace formats
