#pragma once
// The waypoint jobs with a receiver: W_L reads the receiver's waypoints (and proximity
// waypoints) into the list.
#include <functional>
#include <string>
#include <vector>

namespace gps {

// The job W_L.
void G_W_lesen();

// What the transfer selection window chose to send.
struct WpAuswahl {
    bool ausw_w = false;   // waypoints
    bool ausw_wm = false;  // only the marked ones
    bool ausw_r = false;   // routes
    bool ausw_rm = false;  // only the routes chosen in the window's list
    std::vector<bool> routen_m; // one entry per route: chosen in the window's list
    int16_t gar_v = 1;     // receiver number of the first route sent
};
// The first half of the job W_S: sends the chosen waypoints (proximity waypoints first).
// True only when a GPX file was written, which holds the chosen routes as well.
bool G_W_schreiben(const WpAuswahl& a);
// The whole job W_S: the waypoints, then after 500 ms the routes unless a file took them.
void job_W_S(const WpAuswahl& a);

// Neighbours of the waypoint jobs that later parts of the receiver code provide; each empty
// until installed.
struct WptNachbarn {
    // The Magellan waypoint download.
    std::function<void(bool)> mag_w_lesen;
    // The Magellan waypoint upload.
    std::function<void(const WpAuswahl&)> mag_w_schreiben;
};
WptNachbarn& wpt_nachbarn();

// Runs f with the list's format key set to GPX, as the receiver file reads and writes
// need it; the key is put back afterwards, also after an error.
void mit_gpx_format(const std::function<void()>& f);
// The names of the files with extension .gpx (any case) directly in ordner, in the order
// of the folder listing; a file named only ".gpx" does not count.
std::vector<std::string> gpx_dateinamen(const std::string& ordner);

// Registers the receiver jobs with the operations window; the job W_S reads the selection
// through auswahl.
void jobs_installieren(std::function<WpAuswahl()> auswahl = nullptr);

} // namespace gps
