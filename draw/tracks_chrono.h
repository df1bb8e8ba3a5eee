#pragma once
// The order of the loaded tracks after a read: sorting them by the time of their first
// points, and, after an append, chaining them so that each track follows the one whose end
// lies nearest, turned round when its last point is the nearer end. Both only after the
// user agreed (questions 2412 and 2413). Whole point records move inside the shared array;
// nothing else changes.
#include <cstdint>

namespace draw {

// angehaengt not 0: the points just read were appended to tracks loaded before, so the
// chaining may be offered when the tracks are already in order.
void tracks_chronologisch(const int16_t& angehaengt);

inline constexpr int txt_sortieren = 2412;
inline constexpr int txt_verketten = 2413;

} // namespace draw
