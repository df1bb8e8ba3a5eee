/*
 * Reads routes from a receiver into the route list and merges their points into the waypoint list.
 * A serial transfer runs in two phases: packets are first collected and acknowledged, then decoded
 * in order of arrival, so a broken transfer cannot stop halfway through a list change. Headers
 * open a route, and the point and link packets after them add keys and instructions to whichever
 * route is open. When no receiver is identified and the port is 100, GPX files are read through
 * the file job instead. The protocol table filled by the identification decides how the packets
 * are decoded.
 */
#include "gps/rte_transfer.h"

#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "formats/route_append.h"
#include "geo/geodesy.h"
#include "gps/fields.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/protocol.h"
#include "gps/state.h"
#include "gps/wpt_records.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_kein_empfaenger = 1110;
constexpr int txt_neu = 2530;
constexpr int txt_frage = 2658;
constexpr int txt_empfang = 2660;
constexpr int txt_keine = 2670;
constexpr int txt_zu_viele = 2690;
constexpr int txt_import = 2700;
constexpr int txt_protokoll = 2720;
constexpr int txt_unvollstaendig = 2730;
constexpr int txt_gelesen = 2740;
constexpr int txt_saetze_behalten = 10223;
constexpr int txt_ein_satz_behalten = 10224;

constexpr uint8_t pid_rte_link = 98;

// Reads the routes of one GPX file of a receiver with the file job.
void gpx_routen_lesen(const std::string& pfad) {
    // The path travels through the app state, because D_W_Lesen is given only the kind of data to
    // read.
    app::state().job_datei = pfad;
    mit_gpx_format([] { formats::D_W_Lesen("R"); });
}

// A route record as a header opens it.
model::route_rec neue_route(const std::string& name) {
    model::route_rec r;
    // The name is cut or padded to exactly 16 characters: "Tour" gets 12 blanks.
    std::string n = name.substr(0, 16);
    n.resize(16, ' ');
    r.name = n;
    r.color = 0;
    return r;
}

// Two positions are the same when they agree in all but the lowest 10 bits.
bool gleiche_stelle(int32_t a, int32_t b) {
    // This compares blocks of 1024 units, not a distance: 1024 and 2047 match, while 1023 and 1024
    // do not.
    return (static_cast<uint32_t>(a) & ~0x3FFu) == (static_cast<uint32_t>(b) & ~0x3FFu);
}

// Restores the pointer and the abort button on every way out of G_R_Lesen, early returns included.
// The object is declared before the try, so after an exception it runs once the error has been
// reported.
class Ende {
public:
    ~Ende() {
        platform::SetBusyPointer(false);
        app::job_windows().set_abbr_visible(true);
    }
};

} // namespace

void G_R_Lesen() {
    Ende ende;
    try {
        app::AppState& a = app::state();
        model::ModelState& m = model::state();
        const GpsState& st = state();
        trace_leer();
        trace_zeit(" read routes command");
        if (a.gps_protokoll > 0) {
            // An empty std::function throws when called, so the hook is tested first and a missing
            // one is reported to the user.
            if (rte_nachbarn().mag_r_lesen) rte_nachbarn().mag_r_lesen();
            else platform::MsgBox(app::res_txt(app::txt_job_fehlt, "R_L"), platform::vbInformation);
            return;
        }
        // wayp_max is the last used index, not a count. Keeping its old value lets the merge below
        // compare received points with the waypoints that were there before this download, and not
        // with those it adds itself.
        const int32_t alt_max = m.wayp_max;
        app::op_anz(app::res_txt(txt_frage));
        const std::string desc = garmin_ident(0);
        if (desc.empty()) {
            if (a.gps_protokoll == 0 && a.gps_port == 100) {
                // Two file sources are tried in turn: the first answer is a path whose whole
                // folder is read, the second a single GPX file.
                const std::string sync = garmin_ident(20);
                if (!sync.empty()) {
                    // The file job changes the lists directly, so the numbers of new entries come
                    // from the difference between the last indexes before and after.
                    const int32_t wp_vor = m.wayp_max, rt_vor = m.route_max;
                    const std::string ordner = app::file_dir(sync);
                    for (const std::string& n : gpx_dateinamen(ordner)) gpx_routen_lesen(app::path_join(ordner, n));
                    app::job_windows().op2_hoehe_zuruecksetzen();
                    app::op2_anz(app::res_txt(txt_neu, platform::Str(m.wayp_max - wp_vor),
                                              platform::Str(m.route_max - rt_vor)));
                    return;
                }
                const std::string pfad = garmin_ident(2);
                if (!pfad.empty()) {
                    gpx_routen_lesen(pfad);
                    return;
                }
            }
            app::op2_anz(app::res_txt(txt_kein_empfaenger));
            return;
        }

        // Reception: every packet is stored and acknowledged; the lists change only after it.
        const std::string reply = garmin_comm(pid_command_data, int16_t{4}, pid_records, false);
        const int32_t n = records_anzahl(reply);
        // The status counts the records as they come.
        app::op_anz(app::res_txt(txt_empfang, desc, "Route"));
        app::fortschritt_kreis(0);
        if (n <= 0) {
            // Even with nothing to fetch, the count packet is acknowledged, and so is the end
            // packet if one follows.
            if (ist_xfer_cmplt(garmin_comm(pid_ack, garmin_pid(pid_records), erwartet_jedes, true)))
                xfer_cmplt_quittieren();
            app::op2_anz(app::res_txt(txt_keine, "GPS"));
            return;
        }
        std::vector<std::string> pakete;
        pakete.reserve(static_cast<size_t>(n));
        platform::SetBusyPointer(true);
        m.wayp_geaendert = true;
        // last holds the id of the packet that the next garmin_comm call acknowledges. The first
        // one is the count packet, already received above.
        int16_t last = garmin_pid(pid_records);
        // Packets carry the receiver's own ids, so the expected ones are translated once here. The
        // link id 98 lies outside the translated range and stays 98.
        const uint8_t id_hdr = static_cast<uint8_t>(garmin_pid(29)), id_wpt = static_cast<uint8_t>(garmin_pid(30)),
                      id_link = static_cast<uint8_t>(garmin_pid(pid_rte_link));
        for (;;) {
            // n is above 0 here, so the division is defined.
            app::fortschritt_kreis(static_cast<float>(pakete.size()) / static_cast<float>(n));
            platform::DoEvents();
            if (app::jobs().job_abbruch != 0) {
                transfer_abbrechen();
                break;
            }
            const std::string p = garmin_comm(pid_ack, last, erwartet_jedes, true);
            // A reply shorter than three bytes has no usable header and ends the reception. If
            // records are still due, the count check at the end reports the transfer as
            // incomplete.
            if (p.size() < 3) break;
            last = static_cast<uint8_t>(p[1]);
            if (last == pid_xfer_cmplt) {
                xfer_cmplt_quittieren();
                break;
            }
            // Tested after the end packet, so exactly n records followed by the end is normal. One
            // more packet stops the reception without being acknowledged.
            if (static_cast<int32_t>(pakete.size()) >= n) {
                platform::MsgBox(app::res_txt(txt_zu_viele), platform::vbCritical);
                break;
            }
            // Packets of other kinds are not stored, but last already holds their id, so the next
            // pass acknowledges them and the receiver goes on.
            if (last == id_hdr || last == id_wpt || last == id_link) {
                pakete.push_back(p);
                app::op_anz(app::res_txt(txt_empfang, desc, static_cast<int32_t>(pakete.size())));
            }
        }

        // Processing.
        app::op_anz(app::res_txt(txt_import));
        const int16_t prot = st.prot(2, -1);
        // With another protocol the collected packets are dropped here, before the route and
        // waypoint lists have been touched.
        if (prot != 200 && prot != 201) {
            platform::MsgBox(app::res_txt(txt_protokoll, platform::Str(prot)), platform::vbCritical);
            return;
        }
        const int16_t hdr_typ = st.prot(2, 0), wpt_typ = st.prot(2, 1), link_typ = st.prot(2, 2);
        app::fortschritt_kreis(0);
        app::job_windows().set_abbr_visible(false);
        // The active route is collected apart from the numbered ones and appended after them,
        // wherever its header came in the transfer.
        model::route_rec aktuell = neue_route(""), aktiv = neue_route("");
        bool aktiv_offen = false; // the last header opened the active route
        int32_t header = 0;
        for (size_t k = 0; k < pakete.size(); ++k) {
            app::fortschritt_kreis(static_cast<float>(k) / static_cast<float>(pakete.size()));
            const std::string& p = pakete[k];
            const uint8_t id = static_cast<uint8_t>(p[1]);
            const std::string daten = p.size() > 3 ? p.substr(3) : std::string();
            if (id == id_hdr) {
                // A header closes the route before it. At the first header that is the empty
                // starting record.
                formats::route_anhaengen(aktuell);
                ++header;
                if (hdr_typ == 200 || hdr_typ == 201 || hdr_typ == 202) {
                    // Type 200 carries just a number, 201 a number and a text of up to 20 bytes,
                    // 202 just a name. For 202 the number stays 1, so such a route never counts as
                    // the active one.
                    int nummer = 1;
                    std::string name;
                    if (hdr_typ == 202) {
                        std::string rest = daten;
                        name = nul_token(rest);
                    } else {
                        nummer = daten.empty() ? 0 : static_cast<uint8_t>(daten[0]);
                        if (hdr_typ == 201) {
                            std::string rest = daten.size() > 1 ? daten.substr(1, 20) : std::string();
                            name = nul_token(rest);
                        }
                    }
                    // Number 0 marks the active route, and a header without data counts as 0 too.
                    // Points and links go to that route until the next header.
                    aktiv_offen = nummer == 0;
                    (aktiv_offen ? aktiv : aktuell) = neue_route(name);
                }
            } else if (id == id_wpt) {
                model::wayp_io_rec rec = wpt_dekodieren(p, wpt_typ);
                // The search covers the old waypoints only, up to alt_max. A point it does not
                // find is imported.
                const int32_t kk = model::wayp_suchen(rec.name, rec.comment, -1, alt_max);
                if (kk < 0) {
                    model::wayp_import(rec, -3);
                } else {
                    model::wayp_rec& w = m.wayp[static_cast<size_t>(kk)];
                    // A known waypoint in the same place stays as it is. If the place differs, an
                    // old waypoint already at the received position takes precedence, then a
                    // comment starting with '@' moves the known one, and otherwise the point is
                    // imported.
                    if (!(gleiche_stelle(w.lat, rec.lat) && gleiche_stelle(w.lon, rec.lon))) {
                        int32_t dort = -1;
                        for (int32_t i = 0; i <= alt_max; ++i) {
                            if (i == kk) continue;
                            const model::wayp_rec& o = m.wayp[static_cast<size_t>(i)];
                            if (gleiche_stelle(o.lat, rec.lat) && gleiche_stelle(o.lon, rec.lon)) {
                                dort = i;
                                break;
                            }
                        }
                        if (dort >= 0) {
                            // The route key is built from rec further down, so taking over this
                            // name and comment makes the route refer to the existing waypoint.
                            rec.name = m.wayp[static_cast<size_t>(dort)].name;
                            rec.comment = m.wayp[static_cast<size_t>(dort)].comment;
                        } else if (!rec.comment.empty() && rec.comment[0] == '@') {
                            w.lat = rec.lat;
                            w.lon = rec.lon;
                            w.comment = rec.comment;
                            w.time = rec.time;
                            w.prox = rec.prox;
                            // The low byte is the symbol and the rest the mode: 274 gives symbol
                            // 18 and mode 1.
                            w.symbol = static_cast<int16_t>(rec.mode_symbol & 0xFF);
                            w.mode = static_cast<int16_t>(rec.mode_symbol / 256);
                            // Distance and bearing from the reference point depend on the
                            // position, so they are worked out again after the move.
                            geo::dist_int({w.lat, w.lon}, {m.ref_point.lat, m.ref_point.lon}, w.dist, w.bearing);
                            w.scr_x = 0;
                            w.scr_y = 0;
                        } else {
                            model::wayp_import(rec, -3);
                        }
                    }
                }
                // A comment starting with '@' lends its first four characters to the key: name
                // "WP1" with comment "@012 hut" adds "WP1@012$".
                std::string key = rec.name;
                if (!rec.comment.empty() && rec.comment[0] == '@') key += rec.comment.substr(0, 4);
                (aktiv_offen ? aktiv : aktuell).keys += key + "$";
            } else if (id == id_link && link_typ == 210) {
                // The text starts after 20 bytes of link data, the same layout d210 writes for the
                // upload.
                std::string rest = daten.size() > 20 ? daten.substr(20) : std::string();
                std::string text = platform::Trim(nul_token(rest)).substr(0, 18);
                const uint8_t klasse = daten.empty() ? 3 : static_cast<uint8_t>(daten[0]);
                model::route_rec& r = aktiv_offen ? aktiv : aktuell;
                // The list opens with an empty item, so "Left" of class 0 gives "$Left&A$". The
                // upload drops that first item again.
                if (r.instr.empty()) r.instr = "$";
                r.instr += text + link_endung(klasse) + "$";
            }
        }
        app::job_windows().set_abbr_visible(true);
        formats::route_anhaengen(aktuell);
        formats::route_anhaengen(aktiv);
        model::routes_check();
        model::wayp_io_rec ende_rec;
        model::wayp_import(ende_rec, 2);
        // An abort, a short reply or an early end packet all show up here as fewer records than
        // announced.
        if (static_cast<int32_t>(pakete.size()) < n) {
            // What came is kept: the routes it gives are in the list, and the status counts it.
            app::op2_anz(app::res_txt(txt_unvollstaendig));
            if (!pakete.empty())
                download_unvollstaendig(static_cast<int32_t>(pakete.size()), txt_ein_satz_behalten, txt_saetze_behalten);
            platform::MsgBox(app::res_txt(txt_unvollstaendig), platform::vbCritical);
        } else {
            app::op2_anz(app::res_txt(txt_gelesen, header));
        }
        model::wp_count_show();
        if (model::standin().form1.sort == 10) model::wayp_sort_do(4);
        model::route_list_zeich();
    } catch (const std::exception& e) {
        platform::report_error(e, "G_R_Lesen");
    }
}

} // namespace gps
