/*
 * Installs the parts of the receiver link once at start and ties them to the main window through
 * callbacks. Received bytes run from the serial control to garmin_OnComm and from there through
 * form1_nachbarn to the Garmin framing; commands take the way back through garmin_comm.
 */
#include "ui/gps/garmin_link.h"

#include <QApplication>
#include <QCursor>

#include "gps/link.h"
#include "gps/magellan.h"
#include "gps/port_search.h"
#include "gps/state.h"
#include "gps/wpt_transfer.h"
#include "platform/events.h"
#include "platform/serial.h"
#include "ui/main/form1_files.h"
#include "ui/gps/garmin_prop.h"
#include "ui/gps/selmagfile.h"
#include "ui/gps/t_write.h"

namespace ui {

namespace {

// Override cursors form a stack in Qt, so the static flag lets through only real changes: two
// calls with true push one cursor, which one false removes.
void busy_pointer(bool busy) {
    static bool an = false;
    if (busy == an || !QApplication::instance()) return;
    an = busy;
    if (busy) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else QApplication::restoreOverrideCursor();
}

} // namespace

void garmin_link_installieren() {
    gps::link_installieren();
    gps::magellan_installieren();
    selmagfile_installieren();
    garmin_prop_installieren();
    gps::port_suche_installieren();
    trk_dialoge_installieren();
    // The selection is read when a job asks for it, not at installation.
    gps::jobs_installieren([] {
        const SelwpWahl& w = form1_befehle().selwp;
        return gps::WpAuswahl{w.ausw_w, w.ausw_wm, w.ausw_r, w.ausw_rm, w.routen_m, w.gar_v};
    });
    platform::set_busy_pointer_impl(&busy_pointer);
    platform::SerialControl& c = gps::garmin();
    c.on_comm = [&c](int event) {
        std::string input;
        // Events other than received data are passed on with an empty text.
        if (event == platform::comEvReceive) input = c.input();
        garmin_OnComm(event, input);
    };
    Form1Nachbarn& n = form1_nachbarn();
    n.garmin_on_comm = [](const std::string& received) { gps::Garmin_OnComm(received); };
    n.garmin_comm = [](int16_t id, const std::string& data, int16_t reply) {
        // A one-byte command is a command number: sent as its two bytes, mapped for
        // receivers with their own command numbers.
        if (data.size() == 1)
            return gps::garmin_comm(id, static_cast<int16_t>(static_cast<uint8_t>(data[0])), reply, false);
        return gps::garmin_comm(id, data, reply, false);
    };
}

} // namespace ui
