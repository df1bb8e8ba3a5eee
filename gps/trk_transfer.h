#pragma once
// The track jobs with a Garmin receiver: T_L reads the receiver's active log and saved tracks
// into the track array (with the date correction and the choice of tracks afterwards), T_S
// sends the tracks of the array, or the marked range, as the active log or as named saved
// tracks, asking per track in the dialog T_write.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gps {

// The job T_L.
void G_T_Lesen();
// The job T_S.
void G_T_schreiben();

// The track choice after a download with several tracks: one line per track, the
// preselection, and the user's choice afterwards.
struct SelTrackListe {
    std::string Label1;               // the caption above the list
    bool incl_visible = true;
    std::string sequence;             // hidden label, emptied by the caller
    std::vector<std::string> Tracklist;
    std::vector<bool> gewaehlt;       // selected entries, one per line
};

// The date correction and the track choice on the points after index alt_max that a
// download appended; starts is the number of track starts it counted, einzeldatei marks the
// points of a mass-storage unit's single current file. Returns the number of points the
// choice removed.
int32_t trk_nachbearbeiten(int32_t alt_max, int32_t starts, bool einzeldatei);

// The title a download gives an empty title box: "Track" and the local short date of the
// time (seconds since 1989-12-31 UTC), a title like any typed one. The placeholder of an
// empty box (text 1330) is not a title and is never given.
std::string download_titel(int32_t zeit);
// Text of the download title.
inline constexpr int txt_download_titel = 9950;

// The three controls of T_write that carry the job's input and the result, and the choices
// that stay between tracks and uploads (see the dialog's logic in trk_write_dialog.h).
struct TWrite;

// Neighbours of the track jobs that other parts of the program provide; each empty until
// installed.
struct TrkNachbarn {
    std::function<void()> mag_t_lesen;      // the Magellan track download
    std::function<void()> mag_t_schreiben;  // the Magellan track upload
    // Shows the track choice modally; the entries' selected states are read afterwards.
    // Without it every downloaded track stays.
    std::function<void(SelTrackListe&)> seltrack_zeigen;
    // Shows T_write modally over the operations window (the dialog reads and sets
    // t_write()). Without it no track is offered and the upload ends as after its abort.
    std::function<void()> t_write_zeigen;
};
TrkNachbarn& trk_nachbarn();

// The colour slots of the Garmin colour numbers 0 .. 15 as track name suffixes.
inline constexpr const char* garmin_farben = "&BL&DR&DG&DY&DB&DM&DC&LA&DA&R &G &Y &B &M &C &W ";

} // namespace gps
