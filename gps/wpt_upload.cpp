#include "gps/fields.h"
#include "gps/gpx_ordner.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/rte_transfer.h"
#include "gps/selmagfile.h"
#include "gps/state.h"
#include "gps/wpt_records.h"
#include "gps/wpt_transfer.h"

#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"

namespace gps {

namespace {

constexpr int txt_kein_empfaenger = 1110;
constexpr int txt_frage = 2658;
constexpr int txt_protokoll = 2720;
constexpr int txt_kapazitaet = 2760;
constexpr int txt_keine_gesendet = 2870;
constexpr int txt_zu_viele_prox = 2920;
constexpr int txt_prox_senden = 2930;
constexpr int txt_zu_viele_wp = 2950;
constexpr int txt_senden = 2960;
constexpr int txt_unvollstaendig = 2970;
constexpr int txt_gesendet = 2980;

bool ist_ack(const std::string& r) { return r.size() >= 2 && static_cast<uint8_t>(r[1]) == pid_ack; }

// The capacity question: OK sends anyway.
bool kapazitaet_ok(const std::string& text) {
    return platform::MsgBox(text + "\r\n" + app::res_txt(txt_kapazitaet),
                            platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2) ==
           platform::vbOK;
}

// The GPX file for a phone folder or a mass-storage receiver, written with the chosen routes.
bool datei_schreiben(const std::string& pfad, const WpAuswahl& a) {
    app::state().job_datei = pfad;
    std::string b;
    if (a.ausw_w) b += "W";
    if (a.ausw_w && a.ausw_wm) b += "M";
    if (a.ausw_r) b += "R";
    if (a.ausw_r && a.ausw_rm) b += "M";
    if (platform::file_exists(pfad) && selmagfile().anh) b += "A";
    mit_gpx_format([&b] { formats::D_W_Schreiben(b, true); });
    return true;
}

// The waypoint indexes of the chosen rows, in row order.
std::vector<int32_t> gewaehlte(const WpAuswahl& a) {
    std::vector<int32_t> out;
    const int32_t zeilen = model::state().wayp_max + 1;
    for (int32_t row = 0; row < zeilen; ++row)
        if (!a.ausw_wm || model::lv_selected(row)) out.push_back(model::lv_wp_index(row));
    return out;
}

// Sends the records of the chosen waypoints (only those with a proximity radius when prox)
// one by one, each after the ACK of the one before. Counts the acknowledged records; false
// when the last record sent was not acknowledged or the abort button ended the loop.
bool records_senden(const std::vector<int32_t>& wps, int32_t n, int16_t pid, int16_t dtype, bool prox,
                    std::string& reply, int32_t& gesendet) {
    gesendet = 0;
    const model::ModelState& m = model::state();
    for (int32_t i : wps) {
        const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
        if (prox && w.prox <= 0) continue;
        if (!ist_ack(reply)) return false;
        app::fortschritt_kreis(static_cast<float>(gesendet + 1) / static_cast<float>(n));
        if (!prox) platform::DoEvents();
        const std::string rec = wpt_kodieren(w, dtype, false);
        if (rec.empty()) return false; // a record type the program cannot build
        reply = garmin_comm(pid, rec, pid_ack, true);
        if (!ist_ack(reply)) return false;
        ++gesendet;
        if (gesendet >= n) return true;
        if (app::jobs().job_abbruch > 0) return false;
    }
    return gesendet >= n;
}

// Ends an upload of records as the receiver expects it: Xfer_Cmplt with the command of the
// transfer (7 waypoints, 3 proximity waypoints); the receiver keeps the records only then.
// True when the receiver acknowledged it. Nothing is sent to a receiver that stopped
// answering.
bool upload_beenden(const std::string& reply, int16_t befehl) {
    if (reply.empty()) return false;
    return ist_ack(garmin_comm(pid_xfer_cmplt, befehl, pid_ack, true));
}

class Zeiger {
public:
    ~Zeiger() { platform::SetBusyPointer(false); }
};

} // namespace

bool G_W_schreiben(const WpAuswahl& a) {
    Zeiger zeiger;
    try {
        const app::AppState& as = app::state();
        const GpsState& st = state();
        trace_leer();
        trace_zeit(" write waypoints command");
        if (!a.ausw_w && !a.ausw_r) return false;
        if (as.gps_protokoll > 0) {
            if (wpt_nachbarn().mag_w_schreiben) wpt_nachbarn().mag_w_schreiben(a);
            else platform::MsgBox(app::res_txt(app::txt_job_fehlt, "W_S"), platform::vbInformation);
            return false;
        }
        std::string pfad;
        if (as.gps_protokoll == -2) {
            pfad = gpx_ordner_neue_datei(app::file_base(app::file_name(model::state().wayp_datei)));
            if (pfad.empty()) return false;
            return datei_schreiben(pfad, a);
        }

        const std::vector<int32_t> wps = gewaehlte(a);
        int32_t n = static_cast<int32_t>(wps.size());
        if (a.ausw_w && n > as.gps_max_wp && !kapazitaet_ok(app::res_txt(txt_zu_viele_wp, platform::Str(n), "GPS"))) n = 0;
        app::op_anz(app::res_txt(txt_frage));
        const std::string desc = garmin_ident(0);
        if (desc.empty()) {
            if (as.gps_protokoll == 0 && as.gps_port == 100) {
                pfad = garmin_ident(30);
                if (pfad.empty()) pfad = garmin_ident(3);
                if (!pfad.empty()) return datei_schreiben(pfad, a);
            }
            app::op2_anz(app::res_txt(txt_kein_empfaenger));
            return false;
        }
        if (!a.ausw_w) return false;
        if (st.prot(1, -1) != 100) {
            platform::MsgBox(app::res_txt(txt_protokoll, platform::Str(st.prot(1, -1))), platform::vbCritical);
            return false;
        }
        int32_t p = 0;
        if (st.gps_hat_prox) {
            const model::ModelState& m = model::state();
            for (int32_t i : wps) p += m.wayp[static_cast<size_t>(i)].prox > 0;
            if (p > as.gps_max_prox && !kapazitaet_ok(app::res_txt(txt_zu_viele_prox, platform::Str(p)))) p = -1;
        }
        std::string reply;
        int32_t gesendet = 0;
        if (st.prot(4, -1) == 400) {
            if (p == -1) p = -2;
            if (p > 0) {
                reply = garmin_comm(pid_records, long_to_bytes(p).substr(0, 2), pid_ack, false);
                if (reply.empty()) {
                    app::op2_anz(app::res_txt(txt_kein_empfaenger));
                    return false;
                }
                app::op_anz(app::res_txt(txt_prox_senden, desc, p));
                app::fortschritt_kreis(0);
                platform::SetBusyPointer(true);
                records_senden(wps, p, 19, st.prot(4, 0), true, reply, gesendet);
                upload_beenden(reply, 3);
                if (app::jobs().job_abbruch > 0) return false;
            }
        }
        if (app::jobs().job_abbruch != 0) return false;
        if (p == -1) n = 0;
        reply = garmin_comm(pid_records, long_to_bytes(n).substr(0, 2), pid_ack, false);
        if (reply.empty()) {
            app::op2_anz(app::res_txt(txt_kein_empfaenger));
            return false;
        }
        app::op_anz(app::res_txt(txt_senden, desc, n));
        app::fortschritt_kreis(0);
        if (n <= 0) {
            upload_beenden(reply, 7);
            app::op2_anz(app::res_txt(txt_keine_gesendet));
            return false;
        }
        platform::SetBusyPointer(true);
        // Only acknowledged records count: a record the receiver did not take is no success,
        // nor are records whose closing Xfer_Cmplt the receiver did not take.
        bool alle = records_senden(wps, n, 35, st.prot(1, 0), false, reply, gesendet);
        if (!upload_beenden(reply, 7)) alle = false;
        if (alle && gesendet == n) app::op2_anz(app::res_txt(txt_gesendet, "GPS", gesendet));
        else app::op2_anz(app::res_txt(txt_unvollstaendig, gesendet));
        return false;
    } catch (const std::exception& e) {
        // Nothing stays that tells of the transfer: the question to the receiver, a count.
        formats::schreib_fehler(e, "G_W_schreiben");
        return false;
    }
}

void job_W_S(const WpAuswahl& a) {
    app::job_W_S(a.ausw_w, a.ausw_r, [&a] { return G_W_schreiben(a); }, [&a] { G_R_Schreiben(a); });
}

} // namespace gps
