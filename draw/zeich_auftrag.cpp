/*
 * Turns a redraw or range-draw wish into a job text and runs it behind the modal operations
 * window. Both requests return at once while that window shows or a job runs. zeich_auftrag then
 * sets the panel and the window order from the shared drawing state, which the pass has written by
 * then, so those steps must stay after the modal call.
 */
#include "draw/zeich_auftrag.h"

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/state.h"
#include "draw/mark_bereich.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/events.h"
#include "print/druck_hilfen.h"

namespace draw {

namespace {

bool op_zeigt() {
    const app::JobState& j = app::jobs();
    return j.op_sichtbar || j.job_laeuft;
}

// The sheet controls are shown exactly when the fixed scale is chosen and is more detailed
// than the overview, that is when the drawing covers several sheets.
void blatt_steuerungen() {
    app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
    // A larger denominator is a coarser scale: with 100000 for the overview and 25000 in the field
    // the controls show, with 100000 in both they do not.
    const bool zeigen = st.Massstab_akt[1] &&
                        state().zeichnung.massstab_uebersicht > app::scale_parse(st.Massstab_feld);
    print::PrintState& p = print::state();
    p.blatt_x.visible = zeigen;
    p.blatt_y.visible = zeigen;
    p.blatt_x_num_visible = zeigen;
    p.blatt_y_num_visible = zeigen;
    st.OK_alle.visible = zeigen;
}

void nach_vorne(const std::string& fenster) {
    if (model::standin().bring_to_front) model::standin().bring_to_front(fenster);
}

} // namespace

std::string zei_text(int16_t mode) {
    return "ZEI" + std::to_string(mode);
}

std::string zbe_text(int16_t art, int32_t von, int32_t bis) {
    return "ZBE " + std::to_string(art) + " " + std::to_string(von) + " " + std::to_string(bis);
}

void zeich_auftrag(const int16_t& mode) {
    if (op_zeigt()) return;
    try {
        // The job text must be in place before the window is shown.
        app::jobs().akt = zei_text(mode);
        app::op_show_modal();
        blatt_steuerungen();
        model::form_front_delayed(0, 0.5);
        const app::AppState& a = app::state();
        const app::DrawSettings& z = a.zeich_einst;
        if (a.vorne_edit && (z.cal_modus > 0 || z.track_edit_aktiv)) nach_vorne("zeich_st");
        else nach_vorne("zeich");
        app::JobWindows& w = app::job_windows();
        if (!w.op2_anz_text().empty()) {
            app::jobs().job_fenster = 3;
            w.op2_show();
            w.op2_refresh();
            platform::Sleep(1000);
        } else if (w.op2_visible()) {
            w.op2_hide();
        }
        // Reached only when nothing above threw.
        app::state().zeich_einst.zeich_st.visible = true;
    } catch (...) {
        // A failed request ends without a message.
    }
}

void zeich_bereich_auftrag(const int16_t& art, const int32_t& von, const int32_t& bis) {
    if (op_zeigt()) return;
    // Nothing is caught here, so an exception from the modal call reaches the caller. Art 1 with
    // the range 5 to 20 gives the text ZBE 1 5 20.
    app::jobs().akt = zbe_text(art, von, bis);
    app::op_show_modal();
}

void zbe_registrieren() {
    app::register_job("ZBE", [](const std::string& p) {
        const app::ZbeParameter z = app::zbe_parameter(p);
        mark_bereich_job(z.modus, z.von, z.bis);
    });
}

} // namespace draw
