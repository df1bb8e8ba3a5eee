/*
 * Ends track editing, discards the loaded tracks and turns moves of the point scroll bar into a
 * new current point. The functions change the shared drawing and application state directly and
 * reach the panel through optional handlers, which are skipped when not installed.
 */
#include "draw/track_nachbarn.h"

#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/point_values.h"
#include "draw/track_loeschen.h"
#include "draw/trackpoints.h"
#include "model/save_commands.h"

namespace draw {

namespace {

constexpr int txt_track = 3730; // the word for a track

} // namespace

TrackNachbarn& track_nachbarn() {
    static TrackNachbarn n;
    return n;
}

void trim_beenden() {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    const TrackNachbarn& n = track_nachbarn();
    if (z.trim_aktiv) {
        track_loeschen(tl_rueckgaengig);
        z.trim_aktiv = false;
        if (n.trim_rahmen_verbergen) n.trim_rahmen_verbergen();
    }
    track_bereich_parken();
    z.track_edit_aktiv = false;
    z.zeich_st.handz.value = 0;
    auswert_panel().auto_pan = 0;
    if (n.edit_panel_verbergen) n.edit_panel_verbergen();
}

void tracks_verwerfen() {
    app::AppState& a = app::state();
    DrawState& d = state();
    d.trackp.clear();
    d.trackp_max = -1;
    d.track_max = -1;
    d.track_namen.clear();
    trackp_kopie_verwerfen();
    model::SaveState& ss = model::save_state();
    ss.track_geaendert = false;
    trackp_akt_setzen(0);
    a.track_datei.clear();
    a.zeich_einst.zeich_st.track_titel.clear();
    a.zeich_einst.zeich_st.track_titel_visible = true;
    model::zeich_st_filnam_setzen(txt_track);
    const TrackNachbarn& n = track_nachbarn();
    // Comes last because the panel reads the title and label from the state set above.
    if (n.titel_zeigen) n.titel_zeigen();
}

// v is written even when the result is false, so callers must check the result before using it.
bool trackp_wert(int32_t i, float& v) {
    bool ohne_wert = false;
    v = trackp_wert_zahl(i, std::string(), ohne_wert);
    return !ohne_wert;
}

void punkt_index_Change() {
    const int16_t wert = app::state().zeich_einst.zeich_st.punkt_index_value;
    const int32_t diff = wert - state().punkt_index_vorher;
    // Noted before the divisor test, so a move made by trackp_akt_setzen also becomes the base for
    // the next difference.
    state().punkt_index_vorher = wert;
    const int16_t teiler = state().punkt_index_teiler;
    if (teiler < 1) return;
    // With divisor 4, a move from 10 to 13 selects point 52, while 10 to 11 advances by one point,
    // so single points between bar positions stay reachable.
    if (diff < -1 || diff > 1) trackp_akt_setzen(static_cast<int32_t>(teiler) * wert);
    else trackp_akt_setzen(trackp_akt() + diff);
}

void punkt_index_setzen(int16_t wert) {
    app::state().zeich_einst.zeich_st.punkt_index_value = wert;
    punkt_index_Change();
}

} // namespace draw
