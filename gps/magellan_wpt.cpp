/*
 * Moves waypoints between the program and a Magellan receiver, over a serial exchange or, when
 * gps_port is 100, through a file, and enters the waypoint, route and track jobs in the hooks. A
 * download first collects raw sentences, then parses each one and passes it to model::wayp_import;
 * an upload turns the chosen list rows into sentence bodies and sends or writes them one by one.
 * The field readers share one string, rest, and each takes its fields off the front, so they must
 * run in sentence order: position, altitude, then name. The track jobs use the same position and
 * altitude helpers.
 */
#include "gps/magellan.h"

#include <cmath>
#include <limits>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/fields.h"
#include "formats/jobs.h"
#include "geo/pos_text.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/rte_transfer.h"
#include "gps/trk_transfer.h"
#include "gps/wpt_transfer.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_kein_empfaenger = 1110;
constexpr int txt_frage = 2658;
constexpr int txt_abbruch = 2680;
constexpr int txt_import = 2700;
constexpr int txt_kapazitaet = 2760;
constexpr int txt_empfang = 2840;
constexpr int txt_keine_gesendet = 2870;
constexpr int txt_zu_viele = 2950;
constexpr int txt_senden = 2960;
constexpr int txt_unvollstaendig = 2970;
constexpr int txt_gesendet = 2980;

// Half a circle, 180 degrees, in the units of stored positions: 2 to the power 31.
constexpr double semi = 2147483648.0;

// Declared first in both jobs so that it is destroyed last, after the download's file has been
// closed. It resets pointer and lock on every return, also on those that come before either was
// set.
class Ende {
public:
    ~Ende() {
        platform::SetBusyPointer(false);
        formats::state().waypl_sperre = false;
    }
};

// Degrees and minutes of a position text "N 47°12.345'" as the sentence writes them:
// stellen degree digits, then the minutes, "," and the hemisphere letter.
std::string grad_minuten(double grad, const std::string& hemi, int stellen) {
    int16_t fmt = 1;
    const std::string t = app::comma_to_point(geo::latlon_text(grad, hemi, fmt));
    const size_t g = t.find('\xB0');
    // The degrees stand between the hemisphere letter and the degree sign. They are padded because
    // the reader splits by position: 8 degrees of longitude must be written as 008.
    std::string d = platform::Trim(t.substr(1, g == std::string::npos ? 0 : g - 1));
    while (static_cast<int>(d.size()) < stellen) d = "0" + d;
    std::string m = g == std::string::npos ? std::string() : t.substr(g + 1);
    if (!m.empty() && m.back() == '\'') m.pop_back();
    return d + m + "," + t.substr(0, 1);
}

// Turns degrees and minutes into stored units; 90 degrees give 1073741824. The limits are tested
// before the cast because 180 degrees give 2147483648, one more than int32_t holds, and such a
// cast is undefined. Both arguments must carry the same sign.
int32_t semikreise(double grad, double minuten) {
    const double v = std::round(semi * grad / 180 + semi * minuten / 180 / 60);
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

} // namespace

std::string mag_positionsfelder(int32_t lat, int32_t lon) {
    return grad_minuten(lat * 180.0 / semi, "N", 2) + "," + grad_minuten(lon * 180.0 / semi, "E", 3);
}

// Takes four fields off rest, even when it then returns false and leaves lat and lon untouched.
// Latitude has two degree digits and longitude three: 4712.345 is 47 degrees 12.345 minutes,
// 00830.5 is 8 degrees 30.5 minutes.
bool mag_position_lesen(std::string& rest, int32_t& lat, int32_t& lon) {
    const std::string b = app::get_token(rest, ",");
    const std::string bh = app::get_token(rest, ",");
    const std::string l = app::get_token(rest, ",");
    const std::string lh = app::get_token(rest, ",");
    if (b.size() < 2 || l.size() < 3) return false;
    double bg = platform::Val(b.substr(0, 2)) , bm = platform::Val(b.substr(2));
    double lg = platform::Val(l.substr(0, 3)), lm = platform::Val(l.substr(3));
    lat = semikreise(bg, bm);
    lon = semikreise(lg, lm);
    // Degrees and minutes are both negated, or the minutes would pull the position back towards
    // zero. Converting again instead of negating lon keeps 180 W exact at -2147483648; the limited
    // east value would give -2147483647. A letter other than S or W counts as north or east.
    if (bh == "S") lat = semikreise(-bg, -bm);
    if (lh == "W") lon = semikreise(-lg, -lm);
    return true;
}

// Takes both altitude and unit off rest, even when the altitude is empty, so that the name comes
// next. Feet become whole metres, 1000 F giving 305, and other units are taken as metres. Limiting
// to 32767 either way keeps the cast to int16_t in range.
int16_t mag_hoehe_lesen(std::string& rest) {
    const std::string h = app::get_token(rest, ",");
    if (h.empty()) {
        app::get_token(rest, ",");
        return model::alt_none;
    }
    const std::string einheit = app::get_token(rest, ",");
    double v = platform::Val(h);
    if (einheit == "F") v = std::round(v * 0.3048);
    v = std::round(v);
    if (v > 32767) v = 32767;
    if (v < -32767) v = -32767;
    return static_cast<int16_t>(v);
}

// Builds the body only; a caller writing to a file adds the $PMGN prefix and the checksum. A
// missing altitude still leaves its two fields, empty, so that the name keeps its place.
std::string mag_wpl_satz(int32_t i) {
    const model::wayp_rec& w = model::state().wayp[static_cast<size_t>(i)];
    std::string body = "WPL," + mag_positionsfelder(w.lat, w.lon) + ",";
    if (w.alt > model::alt_none) body += std::to_string(w.alt) + ",M,";
    else body += ",,";
    body += platform::Trim(w.name) + "," + app::gps_name(w.comment, 1);
    // Symbols 0 to 23 become the letters a to x; for others the whole field is left out, which
    // mag_wpl_lesen reads as symbol 0.
    if (w.symbol >= 0 && w.symbol < 24) body += std::string(",") + static_cast<char>('a' + w.symbol);
    return body;
}

// One waypoint sentence into rec (fields the sentence does not carry keep their values).
bool mag_wpl_lesen(const std::string& line, model::wayp_io_rec& rec) {
    std::string rest = line;
    const std::string kopf = app::get_token(rest, ",");
    if (kopf == "$GPWPL") {
        // The standard sentence carries a position and a name only: nothing of the waypoint
        // before it is carried over.
        rec = model::wayp_io_rec();
        rec.time = formats::heute_zeit();
        if (!mag_position_lesen(rest, rec.lat, rec.lon)) return false;
        const size_t stern = rest.find('*');
        rec.name = stern == std::string::npos ? rest : rest.substr(0, stern);
        return true;
    }
    if (kopf != "$PMGNWPL") return false;
    if (!mag_position_lesen(rest, rec.lat, rec.lon)) return false;
    rec.alt = mag_hoehe_lesen(rest);
    rec.name = app::get_token(rest, ",");
    std::string kom = app::get_token(rest, ",");
    if (rest.empty()) {
        // No icon field: the comment ends the sentence and carries the checksum.
        const size_t stern = kom.rfind('*');
        // The last asterisk is sought, since the comment text may hold one itself.
        if (stern != std::string::npos) kom.erase(stern);
        rec.mode_symbol = 0;
    } else {
        // Only the first character counts, so a checksum after the letter does no harm: c*5C gives
        // symbol 2. Anything outside a to x gives 0.
        const int s = static_cast<unsigned char>(rest[0]) - 'a';
        rec.mode_symbol = static_cast<int16_t>(s >= 0 && s < 24 ? s : 0);
    }
    rec.comment = kom;
    rec.time = formats::heute_zeit();
    return true;
}

void mag_w_lesen(bool aus_datei) {
    Ende ende;
    app::AppState& a = app::state();
    model::ModelState& m = model::state();
    const bool drive = a.gps_port == 100;
    // The list as it stands when the first waypoint comes (a replacement empties it only then)
    // decides whether the new rows are marked; only then is it changed.
    bool had = m.wayp_max >= 0;
    const app::ErsterDatensatz erster([&] {
        had = m.wayp_max >= 0;
        m.wayp_geaendert = true;
    });
    std::string id, line;
    // Set only when this job opens the file itself; a file handed over by the caller stays open.
    struct Schliessen {
        bool an;
        ~Schliessen() {
            if (an) mag_datei().schliessen();
        }
    } schliessen{drive && !aus_datei};
    if (aus_datei) {
        line = mag_datei().datenzeile();
    } else {
        app::op_anz(app::res_txt(txt_frage));
        id = garmin_ident(0);
        if (id.empty()) {
            app::op2_anz(app::res_txt(txt_kein_empfaenger));
            return;
        }
        if (drive) {
            id = mag_usb_datei("WL", id);
            if (id.empty()) return;
            line = mag_datei().datenzeile();
        } else {
            mag_handon();
            line = mag_comm("CMD,WAYPOINT", "WPL");
        }
        app::op_anz(app::res_txt(txt_empfang, id, ""));
    }
    platform::SetBusyPointer(true);
    std::vector<std::string> zeilen;
    // A negative limit would become a huge size_t, hence the lower bound of 0.
    zeilen.reserve(static_cast<size_t>(std::max<int32_t>(a.gps_max_wp, 0)));
    const bool seriell = !drive;
    for (;;) {
        if (line == mag_ende) break;
        if (line.empty()) {
            app::op2_anz(app::res_txt(txt_abbruch));
            return;
        }
        zeilen.push_back(line);
        app::op_anz(app::res_txt(txt_empfang, id, static_cast<int32_t>(zeilen.size())));
        if (seriell) {
            platform::DoEvents();
            if (app::jobs().job_abbruch != 0) {
                mag_comm("CMD,STOP", "");
                break;
            }
            line = mag_comm("CSM," + line.substr(line.size() >= 2 ? line.size() - 2 : 0), "WPL");
        } else {
            if (app::jobs().job_abbruch != 0 || mag_datei().am_ende()) break;
            line = mag_datei().zeile();
        }
    }
    if (seriell) {
        mag_comm("CSM," + line.substr(line.size() >= 2 ? line.size() - 2 : 0), "");
        mag_comm("CMD,HANDOFF", "");
    }
    platform::SetBusyPointer(false);
    app::op_anz(app::res_txt(txt_import));
    formats::state().waypl_sperre = true;
    // One record serves all sentences, so what a $PMGNWPL sentence does not carry stays from the
    // one before.
    model::wayp_io_rec rec;
    app::JobState& j = app::jobs();
    for (const std::string& z : zeilen) {
        if (!mag_wpl_lesen(z, rec)) continue;
        // Must come before wayp_import, because its callback settles had, which picks the mode
        // below. Sentences that cannot be read are skipped before it and so do not count as the
        // first.
        app::erster_datensatz();
        const std::string empfangen = rec.name;
        model::wayp_import(rec, had ? -3 : -1);
        if (rec.name != empfangen) {
            // Both lists grow together, so the n-th old name belongs to the n-th new one.
            j.umbenannt_alt += empfangen + "$";
            j.umbenannt_neu += rec.name + "$";
        }
    }
    // This closing call runs once, even when no sentence was accepted, and the panel then shows
    // what rec.comment holds.
    model::wayp_import(rec, 3);
    app::op2_anz(rec.comment);
    model::wp_count_show();
    app::job_windows().op_hide();
}

void mag_w_schreiben(const WpAuswahl& auswahl) {
    Ende ende;
    const app::AppState& a = app::state();
    const model::ModelState& m = model::state();
    const bool drive = a.gps_port == 100;
    const std::string id = mag_upload_beginnen("WS");
    if (id.empty()) return;
    std::vector<int32_t> wahl;
    for (int32_t row = 0; row <= m.wayp_max; ++row)
        if (!auswahl.ausw_wm || model::lv_selected(row)) wahl.push_back(model::lv_wp_index(row));
    // Refusing the question sets this to 0 instead of returning, so that the upload already begun
    // is still ended below. Agreeing sends the whole selection, beyond the limit too.
    int32_t count = static_cast<int32_t>(wahl.size());
    if (count > a.gps_max_wp &&
        platform::MsgBox(app::res_txt(txt_zu_viele, platform::Str(count), "GPS") + "\r\n" + app::res_txt(txt_kapazitaet),
                         platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2) != platform::vbOK)
        count = 0;
    int32_t gesendet = 0;
    app::op_anz(app::res_txt(txt_senden, id, 0));
    app::fortschritt_kreis(0);
    if (count < 1) {
        app::op2_anz(app::res_txt(txt_keine_gesendet));
        mag_upload_beenden();
        return;
    }
    platform::SetBusyPointer(true);
    for (int32_t w : wahl) {
        app::fortschritt_kreis(static_cast<float>(gesendet + 1) / static_cast<float>(count));
        const std::string body = mag_wpl_satz(w);
        app::op_anz(app::res_txt(txt_senden, id, gesendet));
        platform::DoEvents();
        if (drive) {
            if (app::jobs().job_abbruch != 0) break;
            std::string line = "$PMGN" + body;
            mag_checksum(line);
            mag_datei().schreibe(line);
        } else {
            const std::string reply = mag_comm(body, "CSM");
            if (reply.empty() || app::jobs().job_abbruch > 0) break;
        }
        ++gesendet;
    }
    platform::SetBusyPointer(false);
    // Each break above leaves before the count is raised, so equality means that the whole
    // selection went through.
    if (gesendet == count) app::op2_anz(app::res_txt(txt_gesendet, id, gesendet));
    else app::op2_anz(app::res_txt(txt_unvollstaendig, gesendet));
    mag_upload_beenden();
}

} // namespace gps

namespace gps {

// Has to run before a receiver job can reach these functions through the hooks.
void magellan_installieren() {
    WptNachbarn& n = wpt_nachbarn();
    n.mag_w_lesen = &mag_w_lesen;
    n.mag_w_schreiben = &mag_w_schreiben;
    // The receiver jobs R_L, T_L, T_S and the route half of W_S reach the Magellan side
    // through the same kind of hooks when the receiver is a Magellan.
    RteNachbarn& r = rte_nachbarn();
    r.mag_r_lesen = &Mag_R_Lesen;
    r.mag_r_schreiben = [](const WpAuswahl& a) {
        mag_r_schreiben(MagRoutenWahl{a.ausw_w, a.ausw_rm, a.routen_m, a.gar_v});
    };
    TrkNachbarn& t = trk_nachbarn();
    t.mag_t_lesen = &mag_t_lesen;
    t.mag_t_schreiben = &mag_t_schreiben;
}

} // namespace gps
