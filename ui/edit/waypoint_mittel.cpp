// The editor for a new waypoint at a proposed place: the main window's mean of the marked
// waypoints, and the drawing control panel's current track point or mean of the marked
// range. When the waypoint is created at the proposed position it takes the proposal's time
// (for a mean a date and the count of positions or visits) and its row is made again, marked.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <exception>
#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "app/times.h"
#include "geo/pos_text.h"
#include "model/list_rows.h"
#include "model/unique_names.h"
#include "model/wayp_mittel.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/edit/waypoint.h"
#include "ui/main/form1.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_list.h"

namespace ui {

int32_t neu_wp_bearbeiten(const model::Mittelwert& r) {
    model::ModelState& m = model::state();
    WAYPOINT& w = waypoint_fenster();
    std::string komm;
    model::name_eindeutig(m.wayp_neu_name, komm, -1, "");
    std::string z, x, y;
    geo::pos_text(r.pos, z, x, y, 0, -1);
    WAYPOINT::set_text(w.nam, m.wayp_neu_name);
    WAYPOINT::set_text(w.kom, "");
    WAYPOINT::set_text(w.zone, z);
    WAYPOINT::set_text(w.lon, x);
    WAYPOINT::set_text(w.lat, y);
    w.Prox_akt->setChecked(false);
    WAYPOINT::set_text(w.Prox_feld, "");
    w.Dat->setText(platform::to_qstring(app::time_text(r.time, 2)));
    w.dat_type->setText(platform::to_qstring(app::time_kind_text(r.time)));
    app::wp_symbol_list(w, -1, 0, 0);
    w.OK->setEnabled(true);
    w.vorgabe_relativ = false;
    WAYPOINT::set_text(w.alt_feld, r.hat_hoehe ? platform::Format(r.hoehe / app::state().fakt_hoehe, "0") : "");
    w.setWindowTitle(platform::to_qstring(app::res_txt(302)));
    w.wnaechst->setVisible(true);
    m.wayp_akt = m.wayp_max + 1;
    w.exec();
    int32_t neu = -1;
    if (m.wayp_akt >= 0 && m.wayp_akt <= m.wayp_max) {
        neu = m.wayp_akt;
        m.wayp_neu_name = WAYPOINT::text(w.nam);
        // Only at the proposed position does the new waypoint stand for the proposal's time.
        if (WAYPOINT::text(w.lon) == x && WAYPOINT::text(w.lat) == y) {
            m.wayp[static_cast<size_t>(m.wayp_akt)].time = r.time;
            m.Waypl2.Remove(model::row_key(m.wayp_akt));
            model::waypl_einfueg(m.wayp_akt, true);
        }
    }
    if (Form1* f = form1()) {
        f->anzeige_aktualisieren();
        f->Waypl2->setFocus();
    }
    return neu;
}

void neu_mitt_oeffnen(const model::Mittelwert& r) {
    try {
        neu_wp_bearbeiten(r);
    } catch (const std::exception& e) {
        platform::report_error(e, "neu_mitt_click");
    }
}

} // namespace ui
