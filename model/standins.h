#pragma once
// What the waypoint list needs of windows and services that are not built yet: the main
// window's list controls, the file job and batch conversion flags, the routes window, the
// drawing windows and the track points. (The operations window, the abort flag and the
// profile's units are app::jobs()'s and app::state()'s.)
// Each block is plain program state, replaced by the real window or service later. Nothing
// here computes a result in their place.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geo/state.h"

namespace model {

// --- Main window (Form1) ---
struct Form1Standin {
    int16_t sort = -1;            // selected position of the sort-order list (-1 none)
    int16_t sort_oben = 0;        // check box "marked rows to the top": 1 checked
    std::string anz;              // count label
    std::string refp = " ";       // reference-point list: its first entry
    bool R_W_einfueg_visible = true; // button "insert into route"
};

// --- Track points, as far as the list needs them ---
// The track array belongs to the drawing services (draw/trackpoints.h), which install this
// view of it when the array is first made; without it there are no track points.
struct TrackSicht {
    std::function<int32_t()> trackp_max;             // last index, -1 when empty
    std::function<geo::pos_rec(int32_t i)> trackp_pos; // position of point i
};
// The view in use. Not emptied by the reset of the stand-ins.
TrackSicht& track_sicht();
// The last track point index through the view; -1 without one.
int32_t trackp_max();
geo::pos_rec trackp_pos(int32_t i);

// The hourglass pointer for the lifetime of the guard.
struct HourglassPointer {
    HourglassPointer();
    ~HourglassPointer();
    HourglassPointer(const HourglassPointer&) = delete;
    HourglassPointer& operator=(const HourglassPointer&) = delete;
};

struct Standins {
    Form1Standin form1;
    int16_t datei_job_aktiv = 0;  // a file job reads or writes
    bool konvert_aktiv = false;   // the batch conversion runs

    // Brings a window to the top of the window order ("zeich", "zeich_st", or a window's name).
    std::function<void(const std::string&)> bring_to_front;
    // Hides the routes window.
    std::function<void()> routen_hide;
    // HourglassPointer pointer on (true) and off.
    std::function<void(bool)> hourglass;
};

Standins& standin();


} // namespace model
