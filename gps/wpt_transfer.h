#pragma once
// The waypoint jobs with a receiver: W_L reads the receiver's waypoints (and proximity
// waypoints) into the list.
#include <functional>
#include <string>
#include <vector>

namespace gps {

// The job W_L.
void G_W_lesen();

// Neighbours of the waypoint jobs that later parts of the receiver code provide; each empty
// until installed.
struct WptNachbarn {
    // The Magellan waypoint download.
    std::function<void(bool)> mag_w_lesen;
    // The route download (job R_L), offered after a Garmin waypoint download.
    std::function<void()> G_R_Lesen;
    // The choice of GPX files in a receiver drive or phone folder: the files chosen
    // (names relative to the folder), empty after a cancel.
    std::function<std::vector<std::string>(const std::string& art, const std::string& folder)> gpx_dateien_waehlen;
};
WptNachbarn& wpt_nachbarn();

// Registers the receiver jobs with the operations window.
void jobs_installieren();

} // namespace gps
