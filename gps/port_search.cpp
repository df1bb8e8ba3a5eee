/*
 * Looks for the serial port a receiver answers on, counting down through the ports, and leaves the
 * result in the shared app state.
 */
#include "gps/port_search.h"

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "platform/boxes.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_suche_port = 2370;
constexpr int txt_keine_antwort = 1110;

} // namespace

void gps_port_suchen() {
    app::AppState& a = app::state();
    for (a.gps_port = 16; a.gps_port >= 1; --a.gps_port) {
        link_oeffnen(false);
        app::op_anz(app::res_txt(txt_suche_port, std::to_string(a.gps_port)));
        if (app::jobs().job_abbruch) {
            a.gps_port = 0;
            break;
        }
        // garmin_ident gets no port number, so the control must already be on the new port when it
        // is called.
        a.garmin_CommPort = a.gps_port;
        if (!platform::Trim(garmin_ident(-1)).empty()) break;
    }
    // Both a loop that ran out and an abort arrive here with 0, so both show the message.
    if (a.gps_port <= 0) {
        a.gps_port = 0;
        platform::MsgBox(app::res_txt(txt_keine_antwort), platform::vbOKOnly);
    }
}

void port_suche_installieren() {
    app::register_job("COM", [](const std::string&) { gps_port_suchen(); });
}

} // namespace gps
