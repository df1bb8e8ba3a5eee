#pragma once
// The running values of every track point (distance, elapsed and moving time from the
// track's first point) and the stepping of the current point to the next point of a kind.
#include <cstdint>

namespace draw {

// Recomputes cum_dist (in the current distance unit), cum_time and cum_moving of every point,
// starting again at each track start.
void track_kumulieren();
// The same at the end of a job that may be stopped (a long reading): every
// kumulieren_halt_abstand points the window events run, and a stop of the job
// (app::jobs().job_abbruch) ends the computation there. Stopped, the values are left to be
// computed when they are next needed (track_kumuliert_sichern). True when all were computed.
bool track_kumulieren_abbrechbar();
inline constexpr int32_t kumulieren_halt_abstand = 16384;
// Computes the running values when a stopped computation left them undone; every reader of
// cum_dist, cum_time and cum_moving calls it first.
void track_kumuliert_sichern();
// The running values of point i alone, from those of the point before it (kept up to date):
// a point appended to the track gets what track_kumulieren would give it, in one step.
void track_kumulieren_punkt(int32_t i);

// Moves the current point to the next (odd art) or previous (even art) point of a kind:
// art / 2 = 0 a segment or track start, 1 a track start, 2 a point with a text. The first
// and last points always stop; at either end of the array it only beeps.
void trackp_schritt(int16_t art);

} // namespace draw
