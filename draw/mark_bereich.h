#pragma once
// Drawing a stretch of the track straight onto the drawing window's picture, over what the
// last drawing pass left there: the marked range highlighted thick in the tracks' colours
// (the previous highlight removed first), a stretch painted white so that points about to
// be deleted vanish, or a stretch drawn again in its normal colours.
#include <cstdint>

namespace draw {

// art 0: a new picture is drawn, the highlight is forgotten (nothing drawn); 1: highlight
// von .. bis (a call with the range of the call before does nothing); -1: as 1 but the
// current-point marker stays; 2: von .. bis white; 3: von .. bis in the normal colours.
// von < 0 or bis <= 0 with a highlight style only removes the previous highlight.
//
// Called straight from another job (a receiver send, the end of a drawing pass) it leaves
// that job's abort flag as it found it, or as the user set it while the stretch was drawn.
void mark_bereich(int16_t art, int32_t von, int32_t bis);
// The same as the job ZBE runs it: the job's own abort flag, cleared at the start and end.
void mark_bereich_job(int16_t art, int32_t von, int32_t bis);

// Moves the segment (p1, q1)-(p2, q2) along its straight line so that its first end lies on
// p = c and its second on p = 0; unchanged when p1 = p2 or p2 = c.
void linie_clip_x(float& p1, float& q1, float& p2, float& q2, float c);

// What mark_bereich keeps between calls (tests read it).
struct MarkBereichStand {
    int32_t gefragt_von = 0, gefragt_bis = 0;  // the range of the previous call
    int32_t gezeichnet_von = 0, gezeichnet_bis = 0;  // the range the last pass drew
    bool hervorgehoben = false;  // a highlight pass has finished since the last art 0
};
MarkBereichStand& mark_bereich_stand();
void reset_mark_bereich();

} // namespace draw
