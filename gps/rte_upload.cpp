/*
 * Sends the chosen routes to a receiver and holds the conversions for link classes and the hooks
 * that the route download shares. The upload first walks all chosen routes to count records, ask
 * about capacities and make sure every point has a waypoint, so a refusal leaves nothing half
 * sent. It then announces the record count and sends header, points and links one packet at a
 * time, going on only after an acknowledgement. Success needs both the end of the route list and a
 * sent count equal to the announced one.
 */
#include "gps/rte_transfer.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "gps/fields.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/state.h"
#include "gps/wpt_records.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "formats/jobs.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_kein_empfaenger = 1110;
constexpr int txt_pruefen = 1741;
constexpr int txt_frage = 2658;
constexpr int txt_protokoll = 2720;
constexpr int txt_unvollstaendig = 2730;
constexpr int txt_zu_lang = 2750;
constexpr int txt_kapazitaet = 2760;
constexpr int txt_key_fehlt = 2770;
constexpr int txt_zu_viele = 2780;
constexpr int txt_senden = 2790;
constexpr int txt_keine = 2800;
constexpr int txt_gesendet = 2810;

// The packet id is the second byte, hence the minimum length of two; an empty reply counts as no
// acknowledgement.
bool ist_ack(const std::string& r) { return r.size() >= 2 && static_cast<uint8_t>(r[1]) == pid_ack; }

// Cancel is the default button, so going past a capacity takes a deliberate OK.
bool kapazitaet_ok(const std::string& text) {
    return platform::MsgBox(text + "\r\n" + app::res_txt(txt_kapazitaet),
                            platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2) ==
           platform::vbOK;
}

// The items of a "$"-separated list ("a$b$" has two items, "a$b" as well).
std::vector<std::string> dollar_liste(const std::string& s) {
    // Empty items in front or between are kept, while a closing "$" adds none: "$a$" gives "" and
    // "a", and an empty string gives no items.
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t d = s.find('$', pos);
        if (d == std::string::npos) {
            out.push_back(s.substr(pos));
            break;
        }
        out.push_back(s.substr(pos, d - pos));
        pos = d + 1;
    }
    return out;
}

// The route name without blanks or NULs around it.
std::string routen_name(const model::route_rec& r) {
    std::string n = r.name;
    // The name is cut at the first NUL before trimming, because blanks in front of a NUL would
    // otherwise stay.
    const size_t nul = n.find('\0');
    if (nul != std::string::npos) n.resize(nul);
    return platform::Trim(n);
}

// The Rte_Hdr record of a route for the header D type.
std::string rte_hdr(int16_t dtype, int32_t nummer, const std::string& name) {
    if (dtype == 200 || dtype == 201) {
        // The number has to fit into one byte. A larger one throws, and G_R_Schreiben reports it
        // and ends the job.
        if (nummer < 0 || nummer > 255) throw platform::Overflow();
        std::string d(1, static_cast<char>(nummer));
        // Cutting at 19 leaves room for the NUL in the 20-byte field: "Tour" becomes the four
        // letters, the NUL and 15 blanks.
        std::string feld = name.substr(0, 19) + std::string(1, '\0');
        feld.resize(20, ' ');
        return d + feld;
    }
    // D202 and the header types that have no layout of their own: the name and a NUL.
    return name + std::string(1, '\0');
}

// The D210 link record of the leg that ends at the next point.
std::string d210(const std::string& instr) {
    uint16_t klasse = 3;
    std::string ident;
    link_klasse(instr, klasse, ident);
    std::string d;
    // The class goes out as two bytes, low byte first, so 255 is FF 00. With the 6 zero and 12 FF
    // bytes the text starts at offset 20, where the download reads it.
    d += static_cast<char>(klasse & 0xFF);
    d += static_cast<char>(klasse >> 8);
    d += std::string(6, '\0');
    d += std::string(12, '\xFF');
    return d + ident + std::string(1, '\0');
}

// Puts the normal pointer back on every way out of G_R_Schreiben, including the early returns of
// the check pass.
class Zeiger {
public:
    ~Zeiger() { platform::SetBusyPointer(false); }
};

} // namespace

void link_klasse(const std::string& instr, uint16_t& klasse, std::string& ident) {
    static const std::string endungen = "&A&B&C&D";
    klasse = 3;
    ident = instr;
    // Too short for an ending, and the length check also keeps size() - 2 from wrapping around.
    if (instr.size() < 2) return;
    const size_t p0 = endungen.find(instr.substr(instr.size() - 2));
    if (p0 == std::string::npos) return;
    const int p = static_cast<int>(p0) + 1;
    ident = instr.substr(0, instr.size() - 2);
    // The class follows from where the ending was found: "&B" at offset 2 gives p = 3 and class 1,
    // "&C" at 4 gives p = 5 and class 2. "&D" at 6 gives p = 7, which is set to 255.
    klasse = p == 7 ? 255 : static_cast<uint16_t>(std::nearbyint((p - 1) / 2.0));
}

std::string link_endung(uint8_t klasse) {
    if (klasse == 3) return {};
    if (klasse == 255) return "&D";
    // 65 is the letter A, so class 1 gives "&B".
    return std::string("&") + static_cast<char>(65 + klasse);
}

// One object for the whole program, created at the first call. The returned reference is how a
// hook gets installed, and both route jobs test their hook before calling it.
RteNachbarn& rte_nachbarn() {
    static RteNachbarn n;
    return n;
}

// The object outlives the single job, which is why an accepted question is not asked again in the
// next upload.
RteLauf& rte_lauf() {
    static RteLauf l;
    return l;
}

void G_R_Schreiben(const WpAuswahl& a) {
    Zeiger zeiger;
    try {
        const app::AppState& as = app::state();
        const model::ModelState& m = model::state();
        const GpsState& st = state();
        trace_leer();
        trace_zeit(" write routes command");
        if (!a.ausw_r) return;
        if (as.gps_protokoll > 0) {
            if (rte_nachbarn().mag_r_schreiben) rte_nachbarn().mag_r_schreiben(a);
            else app::op2_anz2(app::res_txt(app::txt_job_fehlt, "W_S"));
            return;
        }
        app::op_anz(app::res_txt(txt_frage));
        const std::string desc = garmin_ident(0);
        if (desc.empty()) {
            app::op2_anz(app::res_txt(txt_kein_empfaenger));
            return;
        }
        const int16_t prot = st.prot(2, -1);
        if (prot != 200 && prot != 201) {
            platform::MsgBox(app::res_txt(txt_protokoll, platform::Str(prot)),
                             platform::vbCritical);
            return;
        }
        const int16_t hdr_typ = st.prot(2, 0), wpt_typ = st.prot(2, 1), link_typ = st.prot(2, 2);
        const bool mit_links = prot == 201 && link_typ == 210;

        // The check pass: counts, capacities and the points' waypoints, before anything is sent.
        app::op_anz(app::res_txt(txt_pruefen));
        // Without ausw_rm every route is chosen. With it, a route beyond the end of routen_m
        // counts as not chosen.
        auto gewaehlt = [&a](int32_t r) {
            return !a.ausw_rm || (r < static_cast<int32_t>(a.routen_m.size()) && a.routen_m[static_cast<size_t>(r)]);
        };
        // emplace keeps the first entry, so of several waypoints with the same key the one with
        // the lowest index is sent.
        std::unordered_map<std::string, int32_t> index;
        for (int32_t i = 0; i <= m.wayp_max; ++i) index.emplace(model::wayp_key(i), i);
        int32_t count = 0, nroutes = 0;
        for (int32_t r = 0; r <= m.route_max; ++r) {
            if (!gewaehlt(r)) continue;
            const std::vector<std::string> keys = dollar_liste(m.route[static_cast<size_t>(r)].keys);
            const int32_t n = static_cast<int32_t>(keys.size());
            // Only an OK sets the flag. Cancel ends the job, and the next upload asks again.
            if (n > as.gps_wp_pro_route && !rte_lauf().lange_gefragt) {
                if (!kapazitaet_ok(app::res_txt(txt_zu_lang, n, "GPS"))) return;
                rte_lauf().lange_gefragt = true;
            }
            // A route of 3 points counts 1 header and 3 points, and under protocol 201 also 2
            // links for the legs between them, 6 in all. A route without points counts nothing.
            if (n > 0) count += 1 + n + (prot == 201 ? n - 1 : 0);
            ++nroutes;
            for (const std::string& k : keys) {
                // The send loop looks keys up with index[key], which would quietly insert waypoint
                // 0 for an unknown key, so a missing one has to stop the job here.
                if (index.find(k) == index.end()) {
                    platform::MsgBox(app::res_txt(txt_key_fehlt, k, std::to_string(r + 1)), platform::vbCritical);
                    return;
                }
            }
        }
        if (nroutes > as.gps_max_routen &&
            !kapazitaet_ok(app::res_txt(txt_zu_viele, nroutes, "GPS")))
            return;

        // When the same job also handles waypoints, the operations window is made higher and the
        // result goes through op2_anz2 instead of op2_anz.
        auto ergebnis = [&a](const std::string& text) {
            if (a.ausw_w) {
                app::job_windows().op2_hoehe_mal(1.7f);
                app::op2_anz2(text);
            } else {
                app::op2_anz(text);
            }
        };
        // The count is sent in two bytes, so it is capped at 65535.
        std::string reply = garmin_comm(pid_records, long_to_bytes(std::min(count, 65535)).substr(0, 2), pid_ack, false);
        if (reply.empty()) reply = "  ";
        int32_t nummer = a.gar_v;
        app::op_anz(app::res_txt(txt_senden, desc, nroutes));
        app::fortschritt_kreis(0);
        platform::DoEvents();
        if (count <= 0) {
            ergebnis(app::res_txt(txt_keine));
            return;
        }

        platform::SetBusyPointer(true);
        // Only packets the receiver acknowledged count as sent.
        int32_t sent = 0;
        // Starts before the first route, since the search below steps forward before it looks.
        int32_t r = -1;
        std::vector<std::string> keys, instr;
        size_t kpos = 0;
        bool alle = false;
        for (;;) {
            if (!ist_ack(reply)) break;
            app::fortschritt_kreis(static_cast<float>(sent + 1) / static_cast<float>(count));
            platform::DoEvents();
            // keys and kpos start out empty and 0, so the first pass already opens a route. Later
            // this is true once the last point of a route has gone out.
            if (kpos >= keys.size()) {
                keys.clear();
                // Routes that are not chosen or have no points are skipped, so no header goes out
                // without points behind it.
                while (keys.empty()) {
                    ++r;
                    while (r <= m.route_max && !gewaehlt(r)) ++r;
                    if (r > m.route_max) break;
                    keys = dollar_liste(m.route[static_cast<size_t>(r)].keys);
                    instr = dollar_liste(m.route[static_cast<size_t>(r)].instr);
                    // The instruction list begins with an empty item. With it removed, instr[i]
                    // belongs to the leg from keys[i] to keys[i + 1].
                    if (!instr.empty()) instr.erase(instr.begin());
                    kpos = 0;
                }
                if (keys.empty()) {
                    alle = true;
                    break;
                }
                // The route whose number equals gps_max_routen goes out as number 0, which the
                // download reads as the active route.
                const int32_t nr = nummer == as.gps_max_routen ? 0 : nummer;
                reply = garmin_comm(29, rte_hdr(hdr_typ, nr, routen_name(m.route[static_cast<size_t>(r)])), pid_ack,
                                    true);
                ++nummer;
                if (ist_ack(reply)) ++sent;
            } else {
                const std::string& key = keys[kpos++];
                const std::string rec = wpt_kodieren(m.wayp[static_cast<size_t>(index[key])], wpt_typ, true);
                if (rec.empty()) break; // a record type the program cannot build
                reply = garmin_comm(30, rec, pid_ack, true);
                if (ist_ack(reply)) ++sent;
                // kpos already points at the next key, so a link follows every point but the last,
                // and the leg's instruction is at kpos - 1. A leg without one gets an empty text
                // of class 3.
                if (kpos < keys.size() && mit_links) {
                    const std::string in = kpos - 1 < instr.size() ? instr[kpos - 1] : std::string();
                    reply = garmin_comm(98, d210(in), pid_ack, true);
                    if (ist_ack(reply)) ++sent;
                }
            }
            if (reply.empty() || sent > count || app::jobs().job_abbruch > 0) break;
        }
        // An abort right after the last acknowledged packet leaves the loop before the search for
        // a next route can set alle. This makes up for it, so a complete transfer is not reported
        // as incomplete.
        if (!alle && sent == count && ist_ack(reply) && kpos >= keys.size()) {
            // The last packet went through; no further route has points.
            int32_t q = r + 1;
            while (q <= m.route_max && (!gewaehlt(q) || dollar_liste(m.route[static_cast<size_t>(q)].keys).empty())) ++q;
            alle = q > m.route_max;
        }
        ergebnis(alle && sent == count ? app::res_txt(txt_gesendet, nroutes) : app::res_txt(txt_unvollstaendig));
        model::wp_count_show();
        // The end packet also goes out after a loop that broke off, and its reply is not looked
        // at.
        garmin_comm(pid_xfer_cmplt, int16_t{4}, pid_ack, true);
    } catch (const std::exception& e) {
        formats::schreib_fehler(e, "G_R_Schreiben");
    }
}

} // namespace gps
