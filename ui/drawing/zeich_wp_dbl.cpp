// The double click on the drawing window and the files dropped on it.
#include <exception>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "engine/zeichnen.h"
#include "model/route_insert.h"
#include "model/routen_fenster.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/text.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_wp.h"
#include "ui/drawing/zeich_wp_intern.h"
#include "ui/main/form1.h"

namespace ui {

using namespace wp_intern;

namespace {

app::DrawSettings& einst() { return app::state().zeich_einst; }

size_t route_laenge() {
    const model::ModelState& m = model::state();
    if (m.route_akt < 0 || m.route_akt > m.route_max) return 0;
    return m.route[static_cast<size_t>(m.route_akt)].keys.size();
}

void eingefuegt_zeigen(int32_t w) {
    zeich_fenster().wp_popup_zeigen(app::res_txt(3380, model::state().wayp.at(static_cast<size_t>(w)).name, "#", "#"),
                                    -100, 0);
}

// The end of a path in small letters is a track file or a photo.
bool endet(const std::string& pfad, const char* ende) {
    const std::string e(ende);
    return pfad.size() >= e.size() && platform::LCase(pfad.substr(pfad.size() - e.size())) == e;
}

// The keyboard focus to the drawing window, then to the panel, whose activation takes up
// what is pending. A hidden panel takes it up at its next activation.
void fokus_zum_panel() {
    if (zeich_vorhanden()) zeich_fenster().activateWindow();
    if (zeich_nachbarn().fokus_zum_panel) zeich_nachbarn().fokus_zum_panel();
}

} // namespace

namespace {

void doppelklick() {
    app::DrawSettings& e = einst();
    model::ModelState& m = model::state();
    if (engine::state().zeichnen_aktiv != 0 || e.track_edit_aktiv) return;
    const bool q = m.routen_offen && model::routen_fenster().Quick;
    if (e.treffer_wp < 0) {
        const int32_t vorher = m.wayp_max;
        m_nwp_Click();
        if (q && m.wayp_max > vorher) eingefuegt_zeigen(m.wayp_max);
        e.dblklick_zeit = platform::Timer();
        return;
    }
    m.wayp_akt = e.treffer_wp;
    const std::string komm = m.wayp.at(static_cast<size_t>(m.wayp_akt)).comment;
    if (q) {
        const size_t vorher = route_laenge();
        model::route_insert_wps(0);
        if (route_laenge() > vorher) eingefuegt_zeigen(e.treffer_wp);
    } else if (platform::Left(komm, 1) == ">") {
        e.dblklick_zeit = platform::Timer();
        link_oeffnen(komm, false);
    } else {
        editor_oeffnen(e.treffer_wp);
        e.dblklick_zeit = platform::Timer();
    }
}

} // namespace

void wp_Form_DblClick() {
    // A hit map older than the list (a waypoint deleted since the last drawing) can name a
    // waypoint that is gone: reported, never let through the window's event.
    try {
        doppelklick();
    } catch (const std::exception& ex) {
        platform::report_error(ex, "Form_DblClick");
    }
}

// ---- dropped files ----

int wp_Form_OLEDragOver(const std::vector<std::string>& dateien) {
    if (dateien.empty()) return 0;
    const std::string& f = dateien.front();
    int effekt = endet(f, ".jpg") || endet(f, ".t") ? 1 : 0;
    if (app::state().foto_aktiv) effekt = 0;
    return effekt;
}

void wp_Form_OLEDragDrop(const std::vector<std::string>& dateien) {
    if (dateien.empty()) return;
    app::AppState& a = app::state();
    const std::string& f = dateien.front();
    try {
        if (endet(f, ".t")) {
            a.track_datei_offen = f + "|";
            fokus_zum_panel();
        } else if (endet(f, ".jpg")) {
            std::string liste = f;
            for (size_t i = 1; i < dateien.size(); ++i) liste += std::string(1, '\0') + app::file_name(dateien[i]);
            a.foto_dateien_offen = liste;
            if (draw::state().trackp_max <= 0) {
                platform::MsgBox(app::res_txt(4409), platform::vbCritical);
                return;
            }
            fokus_zum_panel();
        }
    } catch (...) {
        // A drop that cannot be taken up now stays pending for the panel's next activation.
    }
}

void zeich_wp_installieren() {
    ZeichNachbarn& n = zeich_nachbarn();
    n.wp_zweig = wp_klick_zweig;
    n.wp_rahmen_zweig = wp_rahmen_zweig;
    n.wp_popup_zweig = [](MausArgs&) { mm_wayp_zeigen(zeich_fenster(), 'D'); };
    n.dblclick = wp_Form_DblClick;
}

} // namespace ui
