#include "engine/zeichnen.h"

#include <exception>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "print/druck_hilfen.h"

namespace engine {

EngineState& state() {
    static EngineState s;
    return s;
}

void reset_state() { state() = EngineState{}; }

namespace {

constexpr int txt_abgebrochen = 2656;
constexpr int txt_web_fester_massstab = 5335;

app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }
app::ZeichControls& fenster_ctl() { return app::state().zeich_einst.zeich; }

// Runs one closing step; an error in it is skipped, so that the closing steps run once.
template <class F>
void still(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// The closing steps; true when the pass must start again from the restart point.
bool abschluss(Durchgang& d) {
    app::JobState& j = app::jobs();
    if (j.job_abbruch != 0) {
        still([] {
            std::string& c = fenster_ctl().Caption;
            c += " " + app::res_txt(txt_abgebrochen);
        });
        still([] { draw::beschriftung_liste("\t", "", 0, 0, 0); });
        still([] { app::job_windows().set_op2_anz(app::res_txt(txt_abgebrochen)); });
        if (d.ziel == 1) still([] { print::drucker().kill_doc(); });
    } else {
        still([&d] {
            app::JobWindows& w = app::job_windows();
            if (w.op2_anz_text().empty()) w.set_op2_anz(d.hinweis_text);
        });
    }
    still([&d] { panel().ueber.visible = d.ohne_platz > 0; });
    still([] { platform::SetBusyPointer(false); });
    state().zeichnen_aktiv = 0;
    if (j.job_abbruch == -2) return true;
    still([] { model::save_state().zeich_st_OK1_enabled = draw::state().zeichnung.karte_status != 2; });
    still([] {
        fenster_ctl().blink_takt = static_cast<int16_t>(panel().zeigen_k_b.value & panel().zeigen_k.value);
    });
    return false;
}

// The sub-passes in their order; the result tells whether the closing steps follow or the
// pass starts again at once.
Schritt teilschritte_laufen(Durchgang& d) {
    auto& t = teilschritte();
    for (int i = 0; i < teilschritt_anzahl; ++i) {
        // After the proximity areas, drawn or not, the caption column along the left edge
        // starts at the field's lower left corner.
        if (i == 7) {
            d.spalte_x = 0;
            d.spalte_y = draw::state().zeichnung.feld_hoehe;
        }
        // After the map background the printout's scale is known: the heading dialog.
        if (i == 4) {
            const Schritt s = druck_kopf_fragen(d);
            if (s != Schritt::weiter) return s;
        }
        if (!t[i].laeuft(d)) {
            // Without the map the web map's browser is not shown.
            if (i == 3) fenster_ctl().Browser_visible = false;
            continue;
        }
        const Schritt s = t[i].fn(d);
        if (s != Schritt::weiter) return s;
        if (app::jobs().job_abbruch != 0) return Schritt::abschluss;
    }
    return Schritt::abschluss;
}

void pause_inst_lesen() {
    EngineState& e = state();
    if (e.pause_inst != 0) return;
    // A value that is no number (or beyond any) is as a missing key.
    e.pause_inst = app::ini_zahl(app::ini_read("Main", "pause_inst"), app::ZahlTyp::Zahl).value_or(0);
    if (e.pause_inst == 0) e.pause_inst = -1;
}

} // namespace

void zeich_zeichnen_do(int16_t& ziel) {
    // Entry, once per call.
    pause_inst_lesen();
    app::DrawSettings& z = app::state().zeich_einst;
    if (z.zeich_st.Massstab_akt[1] && z.web_modus > 0 && z.zeich_st.zeigen_k.value != 0) {
        platform::MsgBox(app::res_txt(txt_web_fester_massstab, z.web_name), platform::vbCritical);
        z.zeich_st.Massstab_akt = {true, false, false};
    }
    if (z.zeich.WindowState == 1 || z.zeich_status == 0) return;
    if (z.zeich.WindowState == 2 && ziel == 1) z.zeich.WindowState = 0;

    Durchgang d;
    d.ziel = ziel;
    for (;;) {
        // The restart point.
        d.hinweis_text.clear();
        app::state().zeich_einst.maus_x = -1;
        EngineState& e = state();
        app::JobState& j = app::jobs();
        if (e.zeichnen_aktiv != 0) {
            j.job_abbruch = -2;
            return;
        }
        e.zeichnen_aktiv = -1;
        ++e.durchgaenge;
        j.job_abbruch = 0;
        fenster_ctl().blink_takt = 0;
        draw::state().zeichnung.blink_objekte = 0;
        d.ohne_platz = 0;
        d.fehler_ignorieren = false;
        d.listen_merken();

        Schritt s = Schritt::abschluss;
        bool fehler = false;
        try {
            s = teilschritte_laufen(d);
        } catch (const std::exception& ex) {
            if (!d.fehler_ignorieren) still([&ex] { platform::report_error(ex, "zeich_zeichnen_do"); });
            s = Schritt::abschluss;
            fehler = true;
        } catch (...) {
            s = Schritt::abschluss;
            fehler = true;
        }
        // A sheet whose printing failed before it was sent is discarded, not left open.
        if (fehler && d.ziel == 1 && !d.fehler_ignorieren && app::jobs().job_abbruch == 0)
            still([] { print::drucker().kill_doc(); });
        if (s == Schritt::neustart) {
            e.zeichnen_aktiv = 0;
            continue;
        }
        if (!abschluss(d)) return;
    }
}

void zei_registrieren() {
    app::register_job("ZEI", [](const std::string& p) {
        int16_t ziel = app::job_param_int16(p);
        zeich_zeichnen_do(ziel);
    });
}

} // namespace engine
