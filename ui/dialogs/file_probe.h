#pragma once
// What the file dialog's information box reads of a chosen file: the title in the header of
// the program's own waypoint, track and map calibration files, and the age of a file.
#include <string>

#include "platform/date.h"

namespace ui {

struct KopfTitel {
    bool magie = false;   // the file starts with the expected magic text
    std::string titel;    // the title; "" when there is none to show
};

// Own waypoint file (.wp, .wpb): "PELmoro waypoints", the version and, at a place that
// depends on the version, the list title (shown only for 1 to 255 characters). A header cut
// short reads as zeros, as the classic binary reads do. Throws platform::Error when the file
// cannot be read or a length field is negative.
KopfTitel wp_titel_lesen(const std::string& pfad);
// Own track file (.t, .tb): "PELmoro track", the version, the title length and the title.
// Throws platform::Error when the file cannot be read or the title length is negative.
KopfTitel track_titel_lesen(const std::string& pfad);
// Map calibration file: the binary form ("PELmoro mapcal", title length at offset 70, title
// from 72, shown for 1 to 255 characters) or the text form (first line "PELmoro cal", the
// third line is the title). "" when neither.
std::string cal_titel_lesen(const std::string& pfad);

// A moment given in seconds since 1970 as the system's local date and time.
platform::Date lokale_zeit(double unix_sekunden);
// The date part of the first line: " (" + the local date of the last-write time + ")", the
// date being today_text or yesterday_text when it is today's or yesterday's date.
std::string datei_datum_teil(double mtime_unix, platform::Date heute_lokal,
                             const std::string& heute_text, const std::string& gestern_text);

} // namespace ui
