#pragma once
// The track points of all tracks, in one array owned by the drawing services and reached
// through draw::state(); tests reset it with draw::reset_state().
#include <cstdint>
#include <string>
#include <vector>

namespace draw {

constexpr int16_t pulse_none = -32768; // no heart rate
constexpr int16_t alt_none = -32768;   // no altitude

// A track point. Positions in semicircles on WGS 84, time in seconds since 1989-12-31
// 00:00 UTC. A new point has every field 0 or empty.
struct trackp_rec {
    int32_t lat = 0;
    int32_t lon = 0;
    int32_t time = 0;       // 0 and 2147483647 no time; negative a date without time of day
    int16_t seg_start = 0;  // -1 at the first point of a segment
    int16_t trk_start = 0;  // not 0 at the first point of a track
    std::string text;
    int16_t alt = 0;        // whole metres; alt_none none
    int16_t pulse = 0;      // beats per minute; pulse_none none
    float scr_x = 0;        // cached screen x of the last drawing; 0 = not computed

    bool operator==(const trackp_rec&) const = default;
};

struct DrawState {
    std::vector<trackp_rec> trackp; // points 0 .. trackp_max
    int32_t trackp_max = -1;        // -1 when there are no track points
};

DrawState& state();
void reset_state();

} // namespace draw
