#pragma once
// Track colour classes: a track drawn per track in its own colours, or coloured by speed,
// altitude, vertical speed, slope or pulse against the panel's two thresholds, each with an
// optional band inside which a point keeps the class of the point before (a hysteresis).
#include <cstdint>
#include <string>

namespace draw {

// A threshold box's text: empty (not used), or a value (a number or "h:mm") optionally
// followed by "h" and the band width. The band runs from unten to oben.
struct Schwelle {
    bool an = false;
    float wert = 0;
    float unten = 0;
    float oben = 0;
};
Schwelle schwelle_lesen(const std::string& text);

// The colour number of track point i in the colour mode app::state().zeich_einst.lfarbe_modus,
// or 0 when the point has no class (no value, or it lacks what the mode needs). Modes 1 to 5
// store the coloured quantity in the point's value (kein_wert when none). The result
// depends on the calls before: call it for consecutive points from 0, which starts afresh.
int16_t trackp_farbe(int32_t i);

// The colours the drawing gives the track's line pieces and points, for a few of them asked
// in ascending order: the colour classes are walked from point 0 on, as the drawing walks
// them. A point without a class is black.
class StueckFarben {
public:
    // The colour number of point i (its circle).
    int16_t punkt(int32_t i);
    // The colour number of the piece from point i - 1 to point i: per track the colour of
    // the track point i - 1 belongs to, by a quantity the class of point i.
    int16_t stueck(int32_t i);

private:
    void bis(int32_t i);
    int32_t naechster_ = 0;
    int16_t klasse_ = 1, klasse_vorher_ = 1;
};

} // namespace draw
