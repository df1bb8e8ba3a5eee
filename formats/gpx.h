#pragma once
// GPX files (format key "GPS"): the waypoints and routes of a GPX 1.1 document with Garmin's
// waypoint extension, written as UTF-8 and appended into an existing GPX file; and the
// reader of the waypoints and routes of GPX 1.0 and 1.1 files from any program. The tracks of
// the same files belong to the track side.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/jobs.h"

namespace formats {

// A text made fit for an XML export: "<", ">" and "&" become "-", every character of code
// 128 or more its two-byte UTF-8 form; control characters other than TAB, CR and LF, which
// XML cannot hold, are left out.
std::string UTF8_encode(const std::string& s);

// A stored time (seconds since 1989-12-31 00:00 UTC) as "yyyy-mm-ddThh:mm:ss".
std::string gpx_zeit_text(int32_t t);
// The time of a GPX time text as seconds since 1989-12-31 00:00: the date and time of the
// text's first 19 characters, less its UTC offset ("+02:00"; "Z" or none is UTC).
int32_t gpx_zeit_lesen(const std::string& s);

// What a GPX file that a writer replaces holds besides what that writer writes: the elements
// of the given names as they stand in it (by name in the order given, each in file order, one
// to a line), and the namespace declarations of its root that eigener_kopf lacks (the kept
// elements' extensions may need them). Empty for a file that is missing or holds no gpx.
struct GpxAltes {
    std::string elemente;
    std::string namensraeume;
};
GpxAltes gpx_altes(const std::string& datei, const std::string& eigener_kopf,
                   const std::vector<std::string>& namen);

// The "GPS" sections of the reading and the writing job.
LeseEnde gpx_lesen(LeseJob& job);
void gpx_schreiben(SchreibJob& job);

} // namespace formats
