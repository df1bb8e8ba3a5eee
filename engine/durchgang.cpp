/*
 * Supplies the ordered table of a drawing pass and the tools with which its long loops yield to
 * window events. The table pairs each procedure with a condition that reads the settings at the
 * moment it is called, not when the table is built. listen_merken must run before the first yield,
 * since nach_yield compares the list sizes it noted with the present ones. Stop requests travel
 * through job_abbruch, and a true result from a yielding function sends its caller to the closing
 * steps.
 */
#include "engine/durchgang.h"

#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/events.h"
#include "print/druck_hilfen.h"

namespace engine {

platform::Zeichenflaeche& Durchgang::fenster() const {
    platform::Zeichenflaeche* f = print::state().zeich;
    if (!f) throw platform::Error("The drawing window has no drawing surface");
    return *f;
}

platform::Zeichenflaeche& Durchgang::drucker() const {
    return print::drucker();
}

platform::Zeichenflaeche& Durchgang::ziel_flaeche() const {
    return ziel == 1 ? drucker() : fenster();
}

void Durchgang::listen_merken() {
    wayp_max = model::state().wayp_max;
    route_max = model::state().route_max;
    trackp_max = draw::state().trackp_max;
}

// A changed list of waypoints, routes or track points makes the pass start again, since its
// loops hold the old bounds.
bool nach_yield(Durchgang& d) {
    app::JobState& j = app::jobs();
    const model::ModelState& m = model::state();
    // The flag is replaced only while it is 0, so an abort that is already set is not turned into
    // a restart.
    if (j.job_abbruch == 0 &&
        (m.wayp_max != d.wayp_max || m.route_max != d.route_max || draw::state().trackp_max != d.trackp_max))
        j.job_abbruch = -2;
    return j.job_abbruch != 0;
}

Takt::Takt(Durchgang& d) : d_(d), zeit_(platform::Timer()) {}

bool Takt::schritt(float anteil, const std::string& text) {
    // Within a second of the last yield the flag is not looked at: an abort set meanwhile is
    // reported only by the next call that yields.
    if (platform::Timer() - zeit_ <= 1.0) return false;
    ++male_;
    if (male_ >= 4) {
        app::op_balken(anteil);
        app::job_windows().op_refresh();
    }
    if (!text.empty()) {
        app::op_anz(text);
        app::job_windows().op_refresh();
    }
    platform::DoEvents();
    const bool ende = nach_yield(d_);
    // The clock restarts after the events have run, so the time spent handling them does not count
    // towards the next second.
    zeit_ = platform::Timer();
    return ende;
}

bool nachgeben(Durchgang& d) {
    platform::DoEvents();
    return nach_yield(d);
}

// No events are run here and the list sizes are not compared; the result is the flag as it stands.
bool stufe_beginnen(const std::string& text) {
    app::JobWindows& op = app::job_windows();
    op.op_cls();
    app::op_anz(text);
    op.op_refresh();
    return app::jobs().job_abbruch != 0;
}

void nach_fensteranpassung(int16_t abbruch_vorher) {
    app::JobState& j = app::jobs();
    if (j.job_abbruch == -2 && abbruch_vorher != -2) j.job_abbruch = 0;
}

namespace {

app::ZeichStControls& p() { return app::state().zeich_einst.zeich_st; }

bool immer(const Durchgang&) { return true; }
bool karte(const Durchgang&) { return p().zeigen_k.value == 1; }
bool kalibrierung3(const Durchgang&) { return app::state().zeich_einst.cal_modus == 2; }
bool wegpunkte_an(const Durchgang&) { return p().zeigen_w.value == 1; }
bool gitter_an(const Durchgang&) { return p().zeigen_g.value == 1; }
bool nicht_unkalibriert(const Durchgang&) { return draw::state().zeichnung.karte_status != 2; }
bool tracks_an(const Durchgang&) { return p().zeigen_t.value == 1; }
bool routen_an(const Durchgang&) { return p().zeigen_r.value == 1 || p().zeigen_r.value == 2; }
// A zeigen_r of 3 or more brings the waypoints although routen_an then leaves the routes out.
bool wegpunkte_oder_routen(const Durchgang&) { return p().zeigen_w.value == 1 || p().zeigen_r.value >= 1; }
bool marken_an(const Durchgang&) {
    return p().zeigen_t.value == 1 && (p().zeigen_pausen.value == 1 || p().tr_interv.list_index > 0);
}
bool texte_an(const Durchgang&) { return p().zeigen_t.value == 1 && p().zeigen_txt.value == 1; }
bool diagramm_an(const Durchgang& d) {
    return draw::state().zeichnung.diag_y_art > 0 && !(d.ziel == 1 && print::state().teststreifen == -1);
}
bool editieren(const Durchgang&) { return app::state().zeich_einst.track_edit_aktiv; }

// Three-point calibration shows only the map: the pass ends there.
Schritt kalibrierung_ende(Durchgang&) { return Schritt::abschluss; }

} // namespace

// The array order is the painting order: later entries cover earlier ones, so the background has
// to stay ahead of the lines and labels.
std::array<Teilschritt, teilschritt_anzahl> teilschritte_standard() {
    return {{
        {"view", immer, sicht_bestimmen},
        {"sheet", immer, blatt_einrichten},
        {"scale", immer, massstab_setzen},
        {"background", karte, hintergrund_zeichnen},
        {"calibration", kalibrierung3, kalibrierung_ende},
        {"frame", immer, rahmen_zeichnen},
        {"proximity", wegpunkte_an, umkreise_zeichnen},
        {"grid", gitter_an, gitter_zeichnen},
        {"scale bar", nicht_unkalibriert, massstab_balken},
        {"tracks", tracks_an, tracks_zeichnen},
        {"routes", routen_an, routen_zeichnen},
        {"waypoints", wegpunkte_oder_routen, wegpunkte_zeichnen},
        {"marks", marken_an, marken_zeichnen},
        {"point texts", texte_an, punkt_texte_zeichnen},
        {"diagram", diagramm_an, diagramm_zeichnen},
        {"print end", immer, druck_ende},
        {"edit markers", editieren, edit_marker},
    }};
}

// Built on the first call and handed out by reference, so a procedure put in here stays in force
// for later passes until it is restored.
std::array<Teilschritt, teilschritt_anzahl>& teilschritte() {
    static std::array<Teilschritt, teilschritt_anzahl> t = teilschritte_standard();
    return t;
}

} // namespace engine
