// The main window's new and edit commands: they fill the waypoint editor, show it modally
// over the main window and take the proposed name back when a waypoint was created.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <exception>
#include <string>

#include "app/restxt.h"
#include "app/symbols.h"
#include "geo/state.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/edit/waypoint.h"
#include "ui/main/form1.h"
#include "ui/main/form1_list.h"

namespace ui {

// For a new waypoint (index 1) the defaults and empty texts are written; otherwise the current one
// is loaded. Calling this without showing the window is allowed, so nothing here waits for the
// user.
bool Edit_w_fuellen(int16_t index) {
    model::ModelState& m = model::state();
    WAYPOINT& w = waypoint_fenster();
    if (index == 1) {
        if (m.wayp_neu_name.empty()) m.wayp_neu_name = "NEW-01";
        std::string komm;
        // Works on wayp_neu_name itself, so the name written into the editor next is already the
        // unique one.
        model::name_eindeutig(m.wayp_neu_name, komm, -1, "");
        const geo::GeoState& g = geo::state();
        WAYPOINT::set_text(w.nam, m.wayp_neu_name);
        WAYPOINT::set_text(w.kom, "");
        WAYPOINT::set_text(w.zone, g.vorgabe_zone);
        WAYPOINT::set_text(w.lon, g.vorgabe_lon);
        WAYPOINT::set_text(w.lat, g.vorgabe_lat);
        w.lon->setCursorPosition(static_cast<int>(w.lon->text().size()));
        w.lat->setCursorPosition(static_cast<int>(w.lat->text().size()));
        for (QLineEdit* e : {static_cast<QLineEdit*>(w.lat_rel), static_cast<QLineEdit*>(w.lon_rel),
                             static_cast<QLineEdit*>(w.dist), static_cast<QLineEdit*>(w.bear)})
            WAYPOINT::set_text(e, "");
        w.Dat->clear();
        w.dat_type->setText(platform::to_qstring(app::res_txt(980)));
        w.Prox_akt->setChecked(false);
        WAYPOINT::set_text(w.Prox_feld, "");
        WAYPOINT::set_text(w.alt_feld, "");
        // One past the last waypoint means new: with wayp_max 41 the editor gets 42, an index no
        // listed waypoint has.
        m.wayp_akt = m.wayp_max + 1;
        w.zone_halt->setVisible(false);
        app::wp_symbol_list(w, -1, 0, 0);
        w.OK->setEnabled(!g.vorgabe_lat.empty() && !g.vorgabe_lon.empty());
        w.setWindowTitle(platform::to_qstring(app::res_txt(302)));
        w.wnaechst->setVisible(true);
        if (Form1* f = form1()) f->Edit_w_default_setzen(1);
    } else {
        // A result other than zero ends the call before any control of the editor is touched.
        if (model::wayp_akt_pruefen()) return false;
        waypoint_fuellen(w, m.wayp_akt);
        w.OK->setEnabled(false);
        if (Form1* f = form1()) f->Edit_w_default_setzen(0);
        w.setWindowTitle(platform::to_qstring(app::res_txt(301)));
        w.wnaechst->setVisible(false);
    }
    return true;
}

// exec holds this call until the editor is hidden. Errors from filling or editing end here in a
// report.
void Edit_w_Click(int16_t index) {
    try {
        if (!Edit_w_fuellen(index)) return;
        model::ModelState& m = model::state();
        WAYPOINT& w = waypoint_fenster();
        w.exec();
        // The name box keeps its text because the editor is hidden, not destroyed. The next call
        // with index 1 makes this name unique again.
        if (index == 1) m.wayp_neu_name = WAYPOINT::text(w.nam);
        if (Form1* f = form1()) {
            f->anzeige_aktualisieren();
            f->Waypl2->setFocus();
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "Edit_w_Click");
    }
}

} // namespace ui
