#pragma once
// The marked range commands of the track edit mode: the range menu of the drawing control
// panel and the keys that stand for its items run through mark_click_do, which ends every
// command alike (tidies the range, draws it, recomputes the running values and the
// evaluation); bereich_info marks the track points that lie inside a rectangle of the
// drawing, letting the user choose when the rectangle holds several separate runs.
//
// The range is app::state().mark_von .. mark_bis; a usable range has mark_von >= 0 and
// mark_bis > 0.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace draw {

// The run chooser's input: one entry per run, the heading, and the runs as start and end
// indexes separated by blanks. The chooser marks the selected runs itself (mark_von from
// the first, mark_bis from the last selected run) and requests their drawing.
struct SelTrackBereich {
    std::string Label1;
    std::string sequence;
    std::vector<std::string> Tracklist;
    bool incl_visible = false;
    int32_t gewaehlt = 0;  // the entry selected when the chooser opens
};

// What the range commands reach outside the drawing services; each may stay empty.
struct MarkBefehlNachbarn {
    // Shows the run chooser modally (without it the last run stays marked).
    std::function<void(SelTrackBereich&)> seltrack_zeigen;
    // Hides (false) and shows (true) the drawing control panel around the visible-part
    // command.
    std::function<void(bool sichtbar)> zeich_st_sichtbar;
};
MarkBefehlNachbarn& mark_befehl_nachbarn();

// The range command code (0 start at the current point, 1 end there, 2 between pauses,
// 3 the track, 4 all points, 5 the visible part, 6 nothing, 7 .. 10 the clipboard; any
// other code only ends as every command ends). Nothing unless the track edit mode is on.
// Errors are reported with this procedure's name.
void mark_click_do(int16_t& code);

// Marks the track points inside the rectangle x1 .. x2, y1 .. y2 (drawing units, as
// trackp_xy gives them): the only run, or the one chosen among several; a single point
// becomes the current point and the range is switched off (both indexes negated).
void bereich_info(float x1, float y1, float x2, float y2);

// True while the end of a range command recomputes the running values and the evaluation.
bool mark_click_beschaeftigt();

} // namespace draw
