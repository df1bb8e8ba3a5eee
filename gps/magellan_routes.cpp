/*
 * Transfers routes as "$PMGNRTE" sentences, either over the serial link or, when gps_port is 100,
 * through a route file on the unit's drive. A download first collects the sentences in a list, on
 * the link then hands the receiver back, and only after that lets routen_bauen join them into
 * routes. An upload runs between mag_upload_beginnen and mag_upload_beenden and puts at most two
 * waypoints into each sentence. Both directions look at job_abbruch between sentences, so that a
 * running transfer can be stopped.
 */
#include "gps/magellan.h"

#include <unordered_map>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/route_append.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_kein_empfaenger = 1110;
constexpr int txt_frage = 2658;
constexpr int txt_empfang = 2660;
constexpr int txt_keine = 2680;
constexpr int txt_bauen = 2700;
constexpr int txt_unvollstaendig = 2730;
constexpr int txt_gelesen = 2740;
constexpr int txt_zu_lang = 2750;
constexpr int txt_kapazitaet = 2760;
constexpr int txt_zu_viele = 2780;
constexpr int txt_senden = 2790;
constexpr int txt_nichts = 2800;
constexpr int txt_gesendet = 2810;

// More sentences than any route of a unit can have.
constexpr double sentences_max = 100000;

// The checksum digits at the end of a sentence: "$PMGNCMD,END*3D" gives "3D". Shorter text comes
// back whole.
std::string letzte_zwei(const std::string& s) { return s.substr(s.size() >= 2 ? s.size() - 2 : 0); }

// Declared at the top of a function, it takes the busy pointer back on each way out, early returns
// and exceptions included.
class Zeiger {
public:
    ~Zeiger() { platform::SetBusyPointer(false); }
};

// The route result: in the status window's second line when the waypoint result stands in
// its first.
void routen_status(const MagRoutenWahl& w, const std::string& text) {
    if (w.ausw_w) {
        app::job_windows().op2_hoehe_mal(1.7f);
        app::op2_anz2(text);
    } else {
        app::op2_anz(text);
    }
}

bool gewaehlt(const MagRoutenWahl& w, int32_t i) {
    return !w.ausw_rm || (i < static_cast<int32_t>(w.routen_m.size()) && w.routen_m[static_cast<size_t>(i)]);
}

// Builds the routes from the received lines; false when a sentence named another route.
bool routen_bauen(const std::vector<std::string>& zeilen, bool drive, int32_t& routen) {
    model::route_rec route;
    for (size_t n = 0; n < zeilen.size(); ++n) {
        const std::string& z = zeilen[n];
        trace_zeile("buffer(" + std::to_string(n) + ")= " + z);
        std::string rest = z;
        // A route file also holds waypoint lines, which mag_w_lesen reads; they are skipped here.
        if (app::get_token(rest, ",") != "$PMGNRTE") continue;
        const double mz = platform::Val(app::get_token(rest, ","));
        const double kz = platform::Val(app::get_token(rest, ","));
        // Sentence counts and numbers beyond any route's are damaged data, not a number.
        if (!(mz >= 0 && mz <= sentences_max) || !(kz >= 0 && kz <= sentences_max)) {
            app::op2_anz(app::res_txt(txt_unvollstaendig));
            return false;
        }
        // The casts are defined only because the range check above has turned away NaN and large
        // values: 100000 passes, 100001 does not.
        const int32_t m = static_cast<int32_t>(mz);
        const int32_t k = static_cast<int32_t>(kz);
        const std::string flag = app::get_token(rest, ",");
        // In a file the route number comes before the name and is dropped; on the link the number
        // stands alone, and being in the name's place it becomes the route's name.
        if (drive) app::get_token(rest, ",");
        if (flag == "c") {
            const std::string name = app::get_token(rest, ",");
            // The first sentence names the route; later ones must repeat the name. Routes appended
            // before a mismatch stay in the list.
            if (k == 1) {
                route.name = model::route_name_fix(name);
            } else if (platform::Trim(name) != platform::Trim(route.name)) {
                app::op2_anz(app::res_txt(txt_unvollstaendig));
                return false;
            }
            const size_t stern = rest.find('*');
            if (stern != std::string::npos) rest.erase(stern);
            std::vector<std::string> felder;
            while (!rest.empty()) felder.push_back(app::get_token(rest, ","));
            // Names with their one-letter icon fields, or names alone.
            const bool icons = felder.size() >= 2 && felder[1].size() == 1 &&
                               static_cast<unsigned char>(felder[1][0]) >= static_cast<unsigned char>('a');
            // With icons each second field is skipped: "WP1,a,WP2,a" gives the keys "WP1$WP2$". In
            // "WP1,WP2" the second field is longer than one letter, so each field is a name.
            for (size_t f = 0; f < felder.size(); f += icons ? 2 : 1)
                if (!felder[f].empty() && felder[f] != "<<>>") route.keys += felder[f] + "$";
        } else if (flag == "m") {
            app::get_token(rest, ",");
            std::string text = app::get_token(rest, ",");
            const size_t stern = text.find('*');
            if (stern != std::string::npos) text.erase(stern);
            route.instr = text;
        }
        // The last sentence of m completes the route, so one whose final sentence never came is
        // not appended.
        if (k == m) {
            formats::route_anhaengen(route);
            ++routen;
        }
    }
    return true;
}

} // namespace

void Mag_R_Lesen() {
    Zeiger zeiger;
    const bool drive = app::state().gps_port == 100;
    bool datei_offen = false;
    try {
        app::op_anz(app::res_txt(txt_frage));
        std::string id = garmin_ident(0);
        if (id.empty()) {
            app::op2_anz(app::res_txt(txt_kein_empfaenger));
            return;
        }
        std::string line;
        if (drive) {
            id = mag_usb_datei("RL", id);
            if (id.empty()) return;
            datei_offen = true;
            MagDatei& d = mag_datei();
            // Waypoints and routes stand in one file, so it is read twice: mag_w_lesen moves the
            // position forward, and putting it back lets the routes be found from the first data
            // line.
            const size_t pos = d.pos;
            mag_w_lesen(true);
            d.pos = pos;
            line = d.datenzeile();
        } else {
            mag_handon();
            line = mag_comm("CMD,ROUTE", "RTE");
            if (line.rfind("$PMGNCMD,END", 0) == 0) {
                // A receiver without routes: its end sentence is acknowledged and the
                // transfer closed, so that the receiver leaves its transfer mode.
                mag_comm("CSM," + letzte_zwei(line), "");
                mag_comm("CMD,HANDOFF", "");
                app::op2_anz(app::res_txt(txt_gelesen, 0));
                return;
            }
        }
        app::op_anz(app::res_txt(txt_empfang, id, "Route"));
        platform::SetBusyPointer(true);
        model::state().wayp_geaendert = true;
        std::vector<std::string> zeilen;
        zeilen.reserve(20);
        for (;;) {
            if (line == mag_ende) break;
            // On the link an empty line is mag_comm's sign of a time-out or error, in a file it is
            // a blank line. The sentences collected so far are then dropped, not built.
            if (line.empty()) {
                app::op2_anz(app::res_txt(txt_keine));
                if (datei_offen) mag_datei().schliessen();
                return;
            }
            zeilen.push_back(line);
            app::op_anz(app::res_txt(txt_empfang, id, static_cast<int32_t>(zeilen.size())));
            if (!drive) {
                platform::DoEvents();
                if (app::jobs().job_abbruch != 0) {
                    mag_comm("CMD,STOP", "");
                    break;
                }
                // The acknowledgement is also the request: it names the checksum of the sentence
                // just taken, and the next sentence comes as its answer.
                line = mag_comm("CSM," + letzte_zwei(line), "RTE");
            } else {
                // The end is tested before reading, since zeile() returns "" there too, which the
                // check above would take for a failure.
                if (app::jobs().job_abbruch != 0 || mag_datei().am_ende()) break;
                line = mag_datei().zeile();
            }
        }
        if (!drive) {
            // Here line is the end sentence or, after a cancel, the last one taken; it is
            // acknowledged before HANDOFF. What was collected before a cancel is built all the
            // same.
            mag_comm("CSM," + letzte_zwei(line), "");
            mag_comm("CMD,HANDOFF", "");
        }
        app::op_anz(app::res_txt(txt_bauen));
        int32_t routen = 0;
        // The routes appended before a sentence that named another route are checked and
        // listed as well.
        const bool ganz = routen_bauen(zeilen, drive, routen);
        model::routes_check();
        // When ganz is false routen_bauen has already shown its message, which the count must not
        // overwrite.
        if (ganz) app::op2_anz(app::res_txt(txt_gelesen, routen));
        model::wp_count_show();
        if (model::standin().form1.sort == 10) model::wayp_sort_do(4);
        model::route_list_zeich();
    } catch (const std::exception& e) {
        platform::MsgBox(std::string(e.what()) + " in Mag_R_Lesen", platform::vbCritical);
    }
    if (datei_offen && mag_datei().offen) mag_datei().schliessen();
}

void mag_r_schreiben(const MagRoutenWahl& w) {
    Zeiger zeiger;
    const app::AppState& a = app::state();
    const model::ModelState& m = model::state();
    const bool drive = a.gps_port == 100;
    const std::string id = mag_upload_beginnen("RS");
    if (id.empty()) return;
    auto frage = [](const std::string& text) {
        return platform::MsgBox(text + "\r\n" + app::res_txt(txt_kapazitaet),
                                platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2) == platform::vbOK;
    };
    // The question about long routes comes once, however many there are. Each refusal still
    // returns through mag_upload_beenden, since the transfer is already open.
    bool gewarnt = false;
    int32_t total = 0, routen = 0;
    for (int32_t i = 0; i <= m.route_max; ++i) {
        if (!gewaehlt(w, i)) continue;
        const int32_t n = static_cast<int32_t>(model::dollar_items(m.route[static_cast<size_t>(i)].keys).size());
        if (n > a.gps_wp_pro_route && !gewarnt) {
            if (!frage(app::res_txt(txt_zu_lang, n, "GPS"))) return mag_upload_beenden();
            gewarnt = true;
        }
        // Sentences needed, two waypoints in each, rounded up: 3 give 2, 4 give 2, none gives 0.
        // It must agree with msaetze below, or the final comparison with gesendet would report an
        // incomplete upload.
        total += (n + 1) / 2;
        ++routen;
    }
    if (routen > a.gps_max_routen && !frage(app::res_txt(txt_zu_viele, routen, "GPS"))) return mag_upload_beenden();
    int32_t gesendet = 0;
    app::op_anz(app::res_txt(txt_senden, id, routen));
    app::fortschritt_kreis(0);
    // Leaving here also keeps total from being zero in the progress division below.
    if (total < 1) {
        routen_status(w, app::res_txt(txt_nichts));
        return mag_upload_beenden();
    }
    platform::SetBusyPointer(true);
    std::unordered_map<std::string, int32_t> nach_schluessel;
    // Filled from the highest index down, so of several waypoints with the same key the one with
    // the lowest index remains.
    if (drive)
        for (int32_t i = m.wayp_max; i >= 0; --i) nach_schluessel[model::wayp_key(i)] = i;
    // Raised at a route's first sentence, so the routes sent are numbered without gaps from gar_v
    // and empty ones use no number.
    int32_t r = w.gar_v - 1;
    bool gestoppt = false;
    for (int32_t i = 0; i <= m.route_max && !gestoppt; ++i) {
        app::fortschritt_kreis(static_cast<float>(gesendet + 1) / static_cast<float>(total));
        const model::route_rec& route = m.route[static_cast<size_t>(i)];
        if (!gewaehlt(w, i) || route.keys.empty()) continue;
        const std::vector<std::string> keys = model::dollar_items(route.keys);
        if (keys.empty()) continue;
        if (drive) {
            for (const std::string& k : keys) {
                const auto f = nach_schluessel.find(k);
                // A key that matches no waypoint has no waypoint line; the route names it all
                // the same, as a unit's own file may.
                if (f == nach_schluessel.end()) continue;
                std::string line = "$PMGN" + mag_wpl_satz(f->second);
                mag_checksum(line);
                mag_datei().schreibe(line);
            }
        }
        // Five keys make three sentences: for k = 3 the first name is keys[4], and as index 5 is
        // past the end, zwei is false and the sentence carries one name.
        const int32_t msaetze = (static_cast<int32_t>(keys.size()) + 1) / 2;
        for (int32_t k = 1; k <= msaetze; ++k) {
            if (k == 1) ++r;
            const std::string a1 = platform::Trim(keys[static_cast<size_t>(2 * k - 2)]);
            const bool zwei = static_cast<size_t>(2 * k - 1) < keys.size();
            const std::string a2 = zwei ? platform::Trim(keys[static_cast<size_t>(2 * k - 1)]) : std::string();
            const std::string kopf = std::to_string(msaetze) + "," + std::to_string(k) + ",c,";
            platform::DoEvents();
            if (drive) {
                if (app::jobs().job_abbruch != 0) {
                    gestoppt = true;
                    break;
                }
                std::string line = "$PMGNRTE," + kopf + std::to_string(r) + "," + platform::Trim(model::route_name(route)) +
                                   "," + a1 + ",a" + (zwei ? "," + a2 + ",a" : std::string());
                mag_checksum(line);
                mag_datei().schreibe(line);
            } else {
                char nummer[16];
                std::snprintf(nummer, sizeof nummer, "%02d", r);
                // Each waypoint name with its icon field, as units read route sentences.
                const std::string body = "RTE," + kopf + nummer + "," + a1 + ",a" + (zwei ? "," + a2 + ",a" : std::string());
                // mag_comm adds "$PMGN" and the checksum itself. An empty answer means no valid
                // acknowledgement; then, as after a cancel, the sentence is not counted, so
                // gesendet stays below total.
                if (mag_comm(body, "CSM").empty() || app::jobs().job_abbruch > 0) {
                    gestoppt = true;
                    break;
                }
            }
            ++gesendet;
        }
    }
    routen_status(w, gesendet == total ? app::res_txt(txt_gesendet, routen) : app::res_txt(txt_unvollstaendig));
    model::wp_count_show();
    mag_upload_beenden();
}

} // namespace gps
