#pragma once
// The track points of all tracks, in one array owned by the drawing services and reached
// through draw::state(); tests reset it with draw::reset_state().
#include <cstdint>
#include <string>
#include <vector>

#include "draw/zeichnung.h"

namespace draw {

constexpr int16_t pulse_none = -32768; // no heart rate
constexpr int16_t alt_none = -32768;   // no altitude
constexpr float kein_wert = -1e30f;    // a point's value field: the point has no value

// A track point. Positions in semicircles on WGS 84, time in seconds since 1989-12-31
// 00:00 UTC. A new point has every field 0 or empty.
struct trackp_rec {
    int32_t lat = 0;
    int32_t lon = 0;
    int32_t time = 0;       // 0 and 2147483647 no time; negative a date without time of day
    int16_t seg_start = 0;  // -1 at the first point of a segment
    int16_t trk_start = 0;  // not 0 at the first point of a track (2 .. 7: its own colour)
    std::string text;
    int16_t alt = 0;        // whole metres; alt_none none
    int16_t pulse = 0;      // beats per minute; pulse_none none
    float scr_x = 0;        // cached screen x of the last drawing; 0 = not computed
    float scr_y = 0;
    float diag_x = 0;       // x of the point in the last profile diagram; -1 outside its range
    int16_t colour = 0;     // colour number 1 .. 6 the last drawing used; 0 in a new point
    int16_t colour_class = 0; // the colour number trackp_farbe gave in the last drawing (0 as 1)
    float value = 0;        // the quantity last coloured or charted; kein_wert when none
    float cum_dist = 0;     // running distance from the track's first point, distance unit
    int32_t cum_time = 0;   // running seconds from the track's first point, pauses included
    int32_t cum_moving = 0; // the same without the intervals that end at a segment start
    int32_t trk_no = 0;     // index into track_namen
    std::string mark_text;  // the mark the last drawing placed at the point
    // The photos attached to the point by the slide-show command: file names without folder,
    // each preceded by ">" when its placement is uncertain. Kept as a list, so that a name
    // holding a TAB stays one name; never written to track files or the clipboard.
    std::vector<std::string> foto;

    bool operator==(const trackp_rec&) const = default;
};

struct DrawState {
    std::vector<trackp_rec> trackp; // points 0 .. trackp_max; a reader may hold spare ones
    int32_t trackp_max = -1;        // -1 when there are no track points
    // One name per track, indexed by trk_no; track_max is the last index (-1 none).
    std::vector<std::string> track_namen;
    int32_t track_max = -1;
    // What trackp_farbe keeps from point to point: the states of the two thresholds and the
    // last result (colour numbers); a call for point 0 sets all three to 4.
    int16_t farbe_schwelle1 = 4;
    int16_t farbe_schwelle2 = 4;
    int16_t farbe_zuletzt = 4;
    // The current track point (0 for an empty track); moved only by trackp_akt_setzen.
    int32_t akt_trackp = 0;
    // Divisor between a point index and a position of the panel's point scroll bar, and the
    // trackp_max it was last computed for. 0 while trackp_akt_setzen moves the bar itself.
    int16_t punkt_index_teiler = 1;
    int32_t punkt_index_stand = 0;
    // The scroll bar's position at its previous change, kept by the panel's change handler.
    int16_t punkt_index_vorher = 0;
    // Counts the edits of the points (track_kumulieren and the point editors raise it), so
    // that a cached evaluation of the points is renewed after any of them.
    uint64_t trackp_revision = 0;
    // The running values of the points (cum_dist, cum_time, cum_moving) wait to be computed:
    // a stop cut their computation short (track_kumulieren_abbrechbar).
    bool kumulieren_offen = false;
    // The undo copy of the track edits (points 0 .. trackp_kopie_max; -1 none or empty) and
    // whether the panel offers the undo.
    std::vector<trackp_rec> trackp_kopie;
    int32_t trackp_kopie_max = -1;
    bool rueckgaengig_an = false;
    // What the copy takes back: nothing; the edit that took it, only while the track is as
    // that edit left it (trackp_kopie_stand is trackp_max after the edit); or a trim, which
    // removes points step by step.
    enum class Kopie : uint8_t { keine, edit, trim };
    Kopie trackp_kopie_art = Kopie::keine;
    int32_t trackp_kopie_stand = -1;
    // -1 tells the next drawing that what is drawn has changed.
    int16_t head_neu = 0;
    // What the last drawing pass left.
    Zeichnung zeichnung;
};

DrawState& state();
void reset_state();

// Appends a track name to the name list (track_max one higher).
void trackname_anhaengen(const std::string& name);

// The drawing joins point k to the point before it: k is not the first point and starts no
// segment (nothing leads into a segment start, neither drawn nor painted over in white).
bool trackp_verbunden(int32_t k);

} // namespace draw
