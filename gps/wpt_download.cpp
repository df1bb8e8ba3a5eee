#include "gps/gpx_ordner.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/rte_transfer.h"
#include "gps/trk_transfer.h"
#include "gps/selmagfile.h"
#include "gps/state.h"
#include "gps/wpt_records.h"
#include "gps/wpt_transfer.h"

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "gps/fields.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/text.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"

namespace gps {

namespace {

constexpr int txt_kein_empfaenger = 1110;
constexpr int txt_neu = 2530;
constexpr int txt_frage = 2658;
constexpr int txt_keine = 2670;
constexpr int txt_abbruch = 2680;
constexpr int txt_zu_viele = 2690;
constexpr int txt_import = 2700;
constexpr int txt_protokoll = 2720;
constexpr int txt_unvollstaendig = 2730;
constexpr int txt_empfang = 2840;
constexpr int txt_prox_empfang = 2890;
constexpr int txt_prox_frage = 2900;
constexpr int txt_routen_frage = 2910;
constexpr int txt_wp_behalten = 10221;
constexpr int txt_ein_wp_behalten = 10222;
constexpr int txt_prx_behalten = 10225;
constexpr int txt_ein_prx_behalten = 10226;

// Reads one GPX file of a receiver or phone folder with the file job.
void gpx_lesen(const std::string& pfad) {
    app::state().job_datei = pfad;
    mit_gpx_format([] { formats::D_W_Lesen("W"); });
}

// How a reception ended.
enum class Empfangen {
    ganz,     // the receiver's Xfer_Cmplt (it may have sent fewer than it announced)
    gestoppt, // the abort button, or more packets than announced
    stumm,    // the receiver stopped answering (text 2680 is shown then)
};

// Stores and acknowledges the n announced packets of one transfer (awaited id in L001
// numbering) until the receiver's Xfer_Cmplt. The acknowledgement names the id of the
// packet as it arrived, the receiver's closing Xfer_Cmplt included. With abbrechbar the abort
// button stops the transfer with Abort_Transfer. After each stored packet anzeigen gets the
// number stored so far. What was stored stays stored however the reception ends.
Empfangen pakete_empfangen(int32_t n, int16_t erwartet, bool abbrechbar, std::vector<std::string>& pakete,
                           const std::function<void(int32_t)>& anzeigen) {
    pakete.reserve(static_cast<size_t>(n));
    platform::SetBusyPointer(true);
    int16_t last = garmin_pid(pid_records);
    Empfangen ende = Empfangen::ganz;
    for (;;) {
        app::fortschritt_kreis(static_cast<float>(pakete.size()) / static_cast<float>(n));
        if (abbrechbar) {
            platform::DoEvents();
            if (app::jobs().job_abbruch != 0) {
                transfer_abbrechen();
                ende = Empfangen::gestoppt;
                break;
            }
        }
        const std::string reply = garmin_comm(pid_ack, last, erwartet, true);
        if (ist_xfer_cmplt(reply)) {
            xfer_cmplt_quittieren();
            break;
        }
        if (reply.empty()) {
            app::op2_anz(app::res_txt(txt_abbruch));
            ende = Empfangen::stumm;
            break;
        }
        last = static_cast<uint8_t>(reply[1]);
        if (static_cast<int32_t>(pakete.size()) >= n) {
            platform::MsgBox(app::res_txt(txt_zu_viele), platform::vbCritical);
            ende = Empfangen::gestoppt;
            break;
        }
        pakete.push_back(reply);
        anzeigen(static_cast<int32_t>(pakete.size()));
    }
    platform::SetBusyPointer(false);
    return ende;
}

class Ende {
public:
    ~Ende() {
        platform::SetBusyPointer(false);
        formats::state().waypl_sperre = false;
    }
};

} // namespace

void mit_gpx_format(const std::function<void()>& f) {
    model::ModelState& m = model::state();
    const std::string format = m.wayp_format;
    m.wayp_format = "GPS";
    try {
        f();
    } catch (...) {
        m.wayp_format = format;
        throw;
    }
    m.wayp_format = format;
}

std::vector<std::string> gpx_dateinamen(const std::string& ordner) {
    std::vector<std::string> namen;
    for (const platform::DirEntry& e : platform::list_dir(ordner)) {
        if (e.is_file && e.name.size() > 4 && platform::LCase(e.name.substr(e.name.size() - 4)) == ".gpx")
            namen.push_back(e.name);
    }
    return namen;
}

WptNachbarn& wpt_nachbarn() {
    static WptNachbarn n;
    return n;
}

void G_W_lesen() {
    Ende ende;
    try {
        app::AppState& a = app::state();
        model::ModelState& m = model::state();
        app::JobWindows& w = app::job_windows();
        GpsState& st = state();
        trace_leer();
        trace_zeit(" read waypoints command");
        if (a.gps_protokoll > 0) {
            if (wpt_nachbarn().mag_w_lesen) wpt_nachbarn().mag_w_lesen(false);
            else platform::MsgBox(app::res_txt(app::txt_job_fehlt, "W_L"), platform::vbInformation);
            return;
        }
        if (a.gps_protokoll == -2) {
            const std::string folder = gpx_ordner();
            if (folder.empty()) return;
            // A cancelled choice ends the job: the folder is no Garmin receiver.
            if (gpx_datei_waehlen("L", "", true, folder).empty()) return;
            const SelMagfile& s = selmagfile();
            for (size_t k = 0; k < s.List1.size(); ++k)
                if (s.List1_selected[k]) gpx_lesen(app::path_join(folder, s.List1[k]));
            return;
        }
        w.op_cls();
        // The list changes only with the first waypoint taken into it (a replacement empties it
        // then): the new rows are marked by the list as it stands at that moment.
        bool had = m.wayp_max >= 0;
        const app::ErsterDatensatz erster([&] {
            had = m.wayp_max >= 0;
            m.wayp_geaendert = true;
        });
        app::op_anz(app::res_txt(txt_frage));
        const std::string desc = garmin_ident(0);
        if (desc.empty()) {
            if (a.gps_protokoll == 0 && a.gps_port == 100) {
                const std::string sync = garmin_ident(20);
                if (!sync.empty()) {
                    int32_t alt = m.wayp_max;
                    const app::ErsterDatensatz basis([&] { alt = m.wayp_max; });
                    const std::string ordner = app::file_dir(sync);
                    for (const std::string& n : gpx_dateinamen(ordner)) gpx_lesen(app::path_join(ordner, n));
                    w.op2_hoehe_zuruecksetzen();
                    const int32_t neu = m.wayp_max - alt;
                    app::op2_anz(app::res_txt(txt_neu, platform::Str(neu), "0"));
                    return;
                }
                const std::string pfad = garmin_ident(2);
                if (!pfad.empty()) {
                    gpx_lesen(pfad);
                    w.op2_hoehe_zuruecksetzen();
                    return;
                }
            }
            app::op2_anz(app::res_txt(txt_kein_empfaenger));
            return;
        }

        // The waypoints: every packet is stored and acknowledged; decoding comes after.
        std::string reply = garmin_comm(pid_command_data, int16_t{7}, pid_records, false);
        const int32_t n = records_anzahl(reply);
        // The status counts the waypoints as they come.
        app::op_anz(app::res_txt(txt_empfang, desc, 0));
        app::fortschritt_kreis(0);
        if (n <= 0) {
            if (ist_xfer_cmplt(garmin_comm(pid_ack, garmin_pid(pid_records), 35, true))) xfer_cmplt_quittieren();
            app::op2_anz(app::res_txt(txt_keine, "GPS"));
            return;
        }
        std::vector<std::string> wpt_pakete;
        const Empfangen wpt_ende = pakete_empfangen(n, 35, true, wpt_pakete, [&desc](int32_t k) {
            app::op_anz(app::res_txt(txt_empfang, desc, k));
        });
        // A reception that broke off before the first waypoint takes nothing over: the list
        // stays as it was, unchanged also in the save question. Waypoints that came are
        // kept, and the end says how many.
        if (wpt_ende == Empfangen::stumm && wpt_pakete.empty()) return;
        const int32_t gekommen = static_cast<int32_t>(wpt_pakete.size());
        const bool wpt_stumm = wpt_ende == Empfangen::stumm;
        if (!wpt_stumm && gekommen < n) {
            app::op2_anz(app::res_txt(txt_unvollstaendig));
            platform::MsgBox(app::res_txt(txt_unvollstaendig), platform::vbCritical);
        }

        // The proximity waypoints, from receivers with their own protocol for them; a
        // receiver that stopped answering is not asked for them.
        std::vector<std::string> prx_pakete;
        int32_t prx_angekuendigt = 0, prx_gekommen = 0;
        bool prx_stumm = false;
        if (st.prot(4, -1) == 400 && !wpt_stumm) {
            reply = garmin_comm(pid_command_data, int16_t{3}, pid_records, false);
            if (!reply.empty()) {
                prx_angekuendigt = records_anzahl(reply);
                if (prx_angekuendigt <= 0) {
                    if (ist_xfer_cmplt(garmin_comm(pid_ack, garmin_pid(pid_records), 19, true)))
                        xfer_cmplt_quittieren();
                } else {
                    w.op_cls();
                    app::op_anz(app::res_txt(txt_prox_empfang, 0));
                    app::fortschritt_kreis(0);
                    prx_stumm = pakete_empfangen(prx_angekuendigt, 19, false, prx_pakete, [](int32_t k) {
                                    app::op_anz(app::res_txt(txt_prox_empfang, k));
                                }) == Empfangen::stumm;
                    prx_gekommen = static_cast<int32_t>(prx_pakete.size());
                    if (!prx_stumm && prx_gekommen < prx_angekuendigt) app::op2_anz(app::res_txt(txt_unvollstaendig));
                    // The question counts the proximity waypoints that came.
                    if (prx_gekommen > 0 &&
                        platform::MsgBox(app::res_txt(txt_prox_frage, prx_gekommen),
                                         platform::vbYesNo | platform::vbQuestion) == platform::vbNo)
                        prx_pakete.clear();
                }
            }
        }

        // The import.
        app::op_anz(app::res_txt(txt_import));
        w.op_refresh();
        if (st.prot(1, -1) != 100) {
            const int p = st.prot(1, -1);
            platform::MsgBox(app::res_txt(txt_protokoll, platform::Str(p)), platform::vbCritical);
            return;
        }
        formats::state().waypl_sperre = true;
        w.op_cls();
        app::fortschritt_kreis(0);
        w.set_abbr_visible(false);
        const int16_t wtyp = st.prot(1, 0);
        const int16_t ptyp = st.prot(4, 0);
        // The proximity records are decoded once; the first of a name wins.
        std::vector<model::wayp_io_rec> prx;
        for (const std::string& p : prx_pakete) prx.push_back(wpt_dekodieren(p, ptyp));
        model::wayp_io_rec rec;
        app::JobState& j = app::jobs();
        for (size_t k = 0; k < wpt_pakete.size(); ++k) {
            app::fortschritt_kreis(static_cast<float>(k) / static_cast<float>(wpt_pakete.size()));
            if (k % 50 == 0) w.op_refresh();
            rec = wpt_dekodieren(wpt_pakete[k], wtyp);
            for (const model::wayp_io_rec& p : prx) {
                if (p.name == rec.name) {
                    rec.prox = p.prox;
                    break;
                }
            }
            const std::string alt = rec.name;
            app::erster_datensatz();
            model::wayp_import(rec, had ? -3 : -1);
            if (rec.name != alt) {
                j.umbenannt_alt += alt + "$";
                j.umbenannt_neu += rec.name + "$";
            }
        }
        w.set_abbr_visible(true);
        model::wayp_import(rec, 3);
        app::op_anz(rec.comment);
        // When the receiver stopped answering before it had sent all, the status keeps
        // saying so; the line below it counts what came.
        const bool wpt_fehlen = gekommen < n, prx_fehlen = prx_gekommen < prx_angekuendigt;
        if (!(wpt_stumm && wpt_fehlen) && !(prx_stumm && prx_fehlen)) app::op2_anz(rec.comment);
        if (wpt_fehlen) {
            if (gekommen > 0) download_unvollstaendig(gekommen, txt_ein_wp_behalten, txt_wp_behalten);
        } else if (prx_fehlen) {
            download_unvollstaendig(prx_gekommen, txt_ein_prx_behalten, txt_prx_behalten);
        }
        wpt_pakete.clear();
        model::wp_count_show();
        platform::SetBusyPointer(false);
        if (platform::MsgBox(app::res_txt(txt_routen_frage),
                             platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2) == platform::vbYes) {
            app::op_anz("");
            G_R_Lesen();
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "G_W_lesen");
    }
}

void jobs_installieren(std::function<WpAuswahl()> auswahl) {
    app::register_job("W_L", [](const std::string&) { G_W_lesen(); });
    app::register_job("R_L", [](const std::string&) { G_R_Lesen(); });
    app::register_job("T_L", [](const std::string&) { G_T_Lesen(); });
    app::register_job("T_S", [](const std::string&) { G_T_schreiben(); });
    if (auswahl)
        app::register_job("W_S", [auswahl](const std::string&) { job_W_S(auswahl()); });
}

} // namespace gps
