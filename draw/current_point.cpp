#include "draw/current_point.h"

#include "app/state.h"
#include "draw/auswert.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "platform/number.h"

namespace draw {

int32_t trackp_akt() { return state().akt_trackp; }

void trackp_akt_setzen(int32_t i) {
    DrawState& s = state();
    app::DrawSettings& z = app::state().zeich_einst;
    if (i > s.trackp_max) i = s.trackp_max;
    if (i < 0) i = 0;

    // The scroll bar has 16-bit positions: beyond 32000 points one position stands for
    // several points.
    if (s.trackp_max != s.punkt_index_stand) {
        s.punkt_index_stand = s.trackp_max;
        s.punkt_index_teiler = static_cast<int16_t>(s.trackp_max / 32000 + 1);
        z.zeich_st.punkt_index_max = platform::CInt(static_cast<double>(s.trackp_max) /
                                                    s.punkt_index_teiler + 1);
    }
    s.akt_trackp = i;

    // Moved without feedback: the change handler sees the divisor 0 and only notes the bar.
    const int16_t teiler = s.punkt_index_teiler < 1 ? int16_t{1} : s.punkt_index_teiler;
    s.punkt_index_teiler = 0;
    z.zeich_st.punkt_index_value = platform::CInt(static_cast<double>(i) / teiler);
    punkt_index_Change();
    s.punkt_index_teiler = teiler;

    // The blinking starts again with the drawing visible.
    if (z.zeich.blink_takt != 0) {
        z.zeich.blink_takt = 3;
        z.zeich.karte_b_visible = false;
    }
    auswert();
}

} // namespace draw
