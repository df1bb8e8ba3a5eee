// The cursor commands of the drawing window's popup: a new waypoint at the cursor, the
// cursor's coordinates onto the clipboard, and the track edit mode on and off.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <exception>
#include <functional>
#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "draw/auswert.h"
#include "draw/gummiband.h"
#include "draw/projektion.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/zeich_auftrag.h"
#include "geo/pos_text.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/clipboard.h"
#include "platform/error.h"
#include "platform/flaeche.h"
#include "platform/text.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_tp.h"
#include "ui/drawing/zeich_wp.h"
#include "ui/drawing/zeich_wp_intern.h"
#include "ui/edit/waypoint.h"

namespace ui {

using namespace wp_intern;

namespace {

app::DrawSettings& einst() { return app::state().zeich_einst; }

// The cursor's position in the main window's position format: zone, x and y texts.
void cursor_texte(std::string& zone, std::string& x, std::string& y) {
    const app::DrawSettings& e = einst();
    geo::pos_rec p;
    draw::xy_to_wgs(mm_x(e.maus_x), mm_y(e.maus_y), p, 0);
    geo::pos_text(p, zone, x, y, 0, -1);
}

} // namespace

void m_nwp_Click() {
    try {
        model::ModelState& m = model::state();
        m.wayp_akt = m.wayp_max + 1;
        // The first proposal of a run, as the main window's new waypoint makes it.
        if (m.wayp_neu_name.empty()) m.wayp_neu_name = "NEW-01";
        model::name_eindeutig(m.wayp_neu_name, "", -1, "");
        std::string zone, x, y;
        cursor_texte(zone, x, y);
        WAYPOINT& w = waypoint_fenster();
        WAYPOINT::set_text(w.nam, m.wayp_neu_name);
        WAYPOINT::set_text(w.kom, "");
        WAYPOINT::set_text(w.zone, zone);
        WAYPOINT::set_text(w.lon, x);
        WAYPOINT::set_text(w.lat, y);
        w.Prox_akt->setChecked(false);
        WAYPOINT::set_text(w.Prox_feld, "");
        w.Dat->clear();
        w.dat_type->setText(platform::to_qstring(app::res_txt(980)));
        app::wp_symbol_list(w, -1, 0, 0);
        w.OK->setEnabled(true);
        w.vorgabe_relativ = false;
        WAYPOINT::set_text(w.alt_feld, "");
        w.setWindowTitle(platform::to_qstring(platform::Replace(app::res_txt(5280), "&", "")));
        w.wnaechst->setVisible(true);
        m.wayp_akt = m.wayp_max + 1;
        w.exec();
        if (m.wayp_akt == m.wayp_max && m.wayp_akt > -1) {
            m.wayp_neu_name = WAYPOINT::text(w.nam);
            // Leaves the zone that later calls with zone mode 1 keep at the view centre's.
            std::string z2, x2, y2;
            geo::pos_text(geo::state().box_mitte, z2, x2, y2, 0, -1);
            float sx = draw::nicht_zeichenbar, sy = draw::nicht_zeichenbar;
            draw::wp_xy(m.wayp_akt, sx, sy);
            if (zeich_vorhanden() && sx > draw::nicht_zeichenbar && sy > draw::nicht_zeichenbar) {
                platform::BildFlaeche& f = zeich_fenster().bild();
                f.fill_style = platform::fill_solid;
                f.fill_color = 0xFF;
                f.circle(sx, sy, kreis_radius());
                f.fill_color = 0;
                f.fill_style = platform::fill_transparent;
                zeich_fenster().update();
            }
        } else {
            // No waypoint was added: no current waypoint.
            m.wayp_akt = -1;
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "m_nwp_click");
    }
}

void m_coord_copy_Click() {
    std::string zone, x, y;
    cursor_texte(zone, x, y);
    std::string text;
    if (zeich_masse::gradformat()) text = y + " " + x;
    else text = zone + (zone.empty() ? "" : " ") + x + " " + y;
    platform::clipboard().set_text(text);
}

void m_edit_Click(int16_t index) {
    app::DrawSettings& e = einst();
    ZeichNachbarn& n = zeich_nachbarn();
    if (index == 0) {
        if (n.edit_panel_zeigen) n.edit_panel_zeigen();
        e.track_edit_aktiv = true;
        if (zeich_vorhanden()) {
            zeich& z = zeich_fenster();
            // The click passed through runs inside this popup's command: it shows no popup
            // of its own, as only one popup can be open at a time.
            std::function<QAction*(QMenu&)> zeigen = std::move(z.popup_zeigen);
            z.popup_zeigen = [](QMenu&) -> QAction* { return nullptr; };
            float x = e.maus_x, y = e.maus_y;
            z.Form_MouseDown(1, 0, x, y);
            x = e.maus_x;
            y = e.maus_y;
            float ux = x, uy = y;
            z.Form_MouseUp(1, 0, ux, uy);
            z.popup_zeigen = std::move(zeigen);
        }
        draw::auswert();
        if (n.auto_pan_zeigen) n.auto_pan_zeigen(true);
        if (n.auto_pan_setzen) n.auto_pan_setzen(0);
        return;
    }
    if (e.play_aktiv != 0) e.play_aktiv = 0;
    if (zeich_vorhanden() && zeich_fenster().isVisible()) draw::mark_zeigen(-1);
    draw::trim_beenden();
    const app::AppState& a = app::state();
    draw::zeich_bereich_auftrag(1, a.mark_von, a.mark_bis);
    if (n.play_speed_verbergen) n.play_speed_verbergen();
    if (n.auto_pan_zeigen) n.auto_pan_zeigen(false);
}

} // namespace ui
