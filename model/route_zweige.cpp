/*
 * Carries out the commands on the legs of the current route: delete, cut, copy, paste, reverse,
 * rename, and carrying marks between the leg list and the waypoint list. A route holds its points
 * as four parallel "$" lists, and item p of each belongs to point p, so commands that move points
 * rebuild all four together. Row p of W_Liste2 stands for point p, and its marks choose the
 * points, so they are read before Route_set_W_Liste rebuilds the rows. Deleting, reversing,
 * optimising and pasting put their change between routen_zeichnen(0) and routen_zeichnen(1).
 */
#include "model/route_zweige.h"

#include <set>
#include <vector>

#include "app/finbox.h"
#include "app/helpers.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/clipboard.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/route_insert.h"
#include "model/route_legs.h"
#include "model/routen_fenster.h"
#include "model/routes.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace model {

namespace {

constexpr int txt_zeile_uebergangen = 10131;  // one line of the clipboard text passed over
constexpr int txt_zeilen_uebergangen = 10132; // "#" lines of it passed over

// The speed, correction and instruction lists may be shorter than the key list; a missing item
// reads as empty. The static string keeps the returned reference valid.
const std::string& item(const std::vector<std::string>& v, size_t i) {
    static const std::string leer;
    return i < v.size() ? v[i] : leer;
}

platform::ListView& legs() { return routen_fenster().W_Liste2; }
// Takes a 0-based row, while the list view counts from 1. A row past the end counts as unmarked,
// which covers a list with fewer rows than the route has points.
bool markiert(long row) { return row + 1 <= legs().Count() && legs().Selected(row + 1); }

// Every "$"-delimited occurrence of alt in list (with a leading "$") replaced by neu.
void schluessel_ersetzen(std::string& liste, const std::string& alt, const std::string& neu) {
    // The "$" on both sides keeps key AB from matching inside ABC. The first key matches only
    // because the callers put a "$" in front of the list.
    liste = platform::Replace(liste, "$" + alt + "$", "$" + neu + "$");
    // Two occurrences in a row share their "$": a second pass takes the one the first left.
    liste = platform::Replace(liste, "$" + alt + "$", "$" + neu + "$");
}

// A copy of the route's four lists, split into items. It stays as it was while the route is being
// rewritten, so handlers can read old points until the end.
struct Listen {
    std::vector<std::string> k, s, c, i;
    explicit Listen(const route_rec& r)
        : k(dollar_items(r.keys)), s(dollar_items(r.speeds)), c(dollar_items(r.korr)), i(dollar_items(r.instr)) {}
};

// The lists of a route built anew from its old ones, point by point.
struct NeueListen {
    std::vector<std::string> k, s, c, i;
    // Point p of the old lists with its speed, correction and instruction.
    void punkt(const Listen& alt, size_t p) {
        // The key is read unchecked, so p must be below alt.k.size(). The other three go through
        // item, which pads them, so all four new lists stay equally long.
        k.push_back(alt.k[p]);
        s.push_back(item(alt.s, p));
        c.push_back(item(alt.c, p));
        i.push_back(item(alt.i, p));
    }
    // Into the route; the old items beyond the last point stay at the end of their lists.
    void schreiben(const Listen& alt, route_rec& r) {
        // With 3 keys and 5 speeds, deleting one point leaves 2 speeds from punkt; items 3 and 4
        // are then added, giving 4. The surplus thus still starts right after the last point.
        for (size_t p = alt.k.size(); p < alt.s.size(); ++p) s.push_back(alt.s[p]);
        for (size_t p = alt.k.size(); p < alt.c.size(); ++p) c.push_back(alt.c[p]);
        for (size_t p = alt.k.size(); p < alt.i.size(); ++p) i.push_back(alt.i[p]);
        r.keys = dollar_join(k);
        r.speeds = dollar_join(s);
        r.korr = dollar_join(c);
        r.instr = dollar_join(i);
    }
};

} // namespace

bool m_w_open_waypoint() {
    ModelState& s = state();
    const std::vector<std::string> keys = dollar_items(route_ref(s.route_akt).keys);
    // A negative route_zeile is read as row 0. On the extra row after the last point the key is
    // empty, which ends in the beep below with wayp_akt unchanged.
    const std::string key = item(keys, static_cast<size_t>(std::max(0, s.route_zeile)));
    const int32_t j = key.empty() ? -1 : wp_of_key(key);
    if (j < 0) {
        platform::Beep();
        return false;
    }
    s.wayp_akt = j;
    return true;
}

void m_w_entf_Click() {
    try {
        ModelState& s = state();
        route_rec& r = route_ref(s.route_akt);
        const Listen alt(r);
        // Only route points count: the final row is no leg that could go.
        long anzahl = 0;
        for (size_t p = 0; p < alt.k.size(); ++p)
            if (markiert(static_cast<long>(p))) ++anzahl;
        // Only a deletion of several points is confirmed. Cancel returns before
        // routen_zeichnen(0), so nothing has been touched yet.
        if (anzahl > 1 && platform::MsgBox(app::res_txt(1695, anzahl), platform::vbOKCancel | platform::vbExclamation) ==
                              platform::vbCancel)
            return;
        routen_zeichnen(0);
        NeueListen neu;
        int32_t erste = -1;
        for (size_t p = 0; p < alt.k.size(); ++p) {
            if (markiert(static_cast<long>(p))) {
                if (erste < 0) erste = static_cast<int32_t>(p);
                continue;
            }
            neu.punkt(alt, p);
        }
        neu.schreiben(alt, r);
        // The first deleted row now holds the next point that was kept. With rows 2 and 4 of six
        // deleted, route_zeile becomes 2, where old point 3 now stands. If the tail was deleted,
        // it is the extra row. With nothing marked it stays as it was.
        if (erste >= 0) s.route_zeile = erste;
        Route_set_W_Liste(1);
        routen_zeichnen(1);
        s.wayp_geaendert = true;
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w_entf_Click");
    }
}

void m_w_umk_Click() {
    try {
        ModelState& s = state();
        const int32_t von = s.route_mark_von, bis = s.route_mark_bis;
        // A reversal needs at least two rows; von and bis are the 0-based bounds that
        // route_w_felder worked out from the marks.
        if (von < 0 || bis <= von) {
            platform::MsgBox(app::res_txt(3335), platform::vbCritical);
            return;
        }
        routen_zeichnen(0);
        route_rec& r = route_ref(s.route_akt);
        const Listen alt(r);
        // The last row of the list is the extra one and no point, hence one less than Count.
        const size_t punkte = static_cast<size_t>(std::max<long>(0, legs().Count() - 1));
        // Copies the part before von, then bis down to von, then the rest. With von 1 and bis 3, A
        // B C D E becomes A D C B E. The same mapping runs over all four lists, so each point
        // takes its speed, correction and instruction along.
        auto umkehren = [&](const std::vector<std::string>& v) {
            std::vector<std::string> neu;
            for (size_t p = 0; p < static_cast<size_t>(von); ++p) neu.push_back(item(v, p));
            for (int32_t p = bis; p >= von; --p) neu.push_back(item(v, static_cast<size_t>(p)));
            for (size_t p = static_cast<size_t>(bis) + 1; p < punkte; ++p) neu.push_back(item(v, p));
            return dollar_join(neu);
        };
        r.keys = umkehren(alt.k);
        r.speeds = umkehren(alt.s);
        r.korr = umkehren(alt.c);
        r.instr = umkehren(alt.i);
        routen_zeichnen(1);
        // Mode 3 keeps marks by position, so the reversed stretch stays marked and a second call
        // turns it back.
        Route_set_W_Liste(3);
        s.wayp_geaendert = true;
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w_umk_Click");
    }
}

void m_w_opt_Click() {
    try {
        const ModelState& s = state();
        const long zeilen = legs().Count();
        // The tested range leaves out the first and the last point. Six rows are points 0 to 4
        // plus the extra row: with all of them marked, start is 1 and ende is 6 - 3 = 3. At least
        // two points must remain in between, hence also the minimum of five rows.
        int32_t start = s.route_mark_von == 0 ? 1 : s.route_mark_von;
        int32_t ende = s.route_mark_bis > zeilen - 3 ? static_cast<int32_t>(zeilen - 3) : s.route_mark_bis;
        if (start < 0 || ende <= start || zeilen < 5) {
            platform::MsgBox(app::res_txt(3335), platform::vbCritical);
            return;
        }
        routen_zeichnen(0);
        route_einfueg_opt();
        routen_zeichnen(1);
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w_opt_Click");
    }
}

void m_w_rename_Click() {
    try {
        ModelState& s = state();
        const app::AppState& a = app::state();
        std::string muster = "&0001";
        std::string vorgabe;
        // The waypoints the first pass gave provisional names; only they get final names.
        std::set<int32_t> vorlaeufig;
        // The first pass takes the marked waypoints off their old names, so the second can hand
        // out final names without these old ones being in the way. Each pass reads the route's
        // keys afresh, as the first has changed them.
        for (int durchgang = 1; durchgang <= 2; ++durchgang) {
            route_rec& r = route_ref(s.route_akt);
            // The added "$" gives the first key a delimiter on its left, as schluessel_ersetzen
            // needs; it is cut off again when the list is written back.
            std::string arbeit = "$" + r.keys;
            const std::vector<std::string> keys = dollar_items(r.keys);
            for (size_t zeile = 0; zeile < keys.size(); ++zeile) {
                const int32_t j = wp_of_key(keys[zeile]);
                if (j < 0) continue;
                if (durchgang == 1 ? !markiert(static_cast<long>(zeile)) : vorlaeufig.count(j) == 0) continue;
                // Asked once, at the first marked point that has a waypoint and before any name is
                // changed, so an empty answer leaves everything as it was.
                if (vorgabe.empty()) {
                    std::string antwort =
                        app::finbox(app::res_txt(3242, "\r\n", ""), app::res_txt(3241), "0001", "", "", "", true);
                    if (antwort.empty()) {
                        platform::Beep();
                        return;
                    }
                    antwort = app::gps_name(antwort, 0);
                    // The start name is cut to gps_name_len characters, or to 6 if that is not
                    // positive.
                    const size_t len = a.gps_name_len > 0 ? static_cast<size_t>(a.gps_name_len) : 6;
                    vorgabe = antwort.substr(0, std::min(antwort.size(), len));
                    if (vorgabe.empty()) {
                        platform::Beep();
                        return;
                    }
                }
                std::string neu = muster;
                name_eindeutig(neu, "", -1, "");
                // The next search starts from the name just given instead of from the beginning.
                muster = neu;

                const std::string alt_key = keys[zeile];
                // 0 means not asked yet. The second pass takes Yes for granted, because the user
                // has already agreed for these waypoints in the first.
                int antwort = durchgang == 1 ? 0 : platform::vbYes;
                std::vector<int32_t> andere;
                for (int32_t q = 0; q <= s.route_max; ++q)
                    if (q != s.route_akt && route_has_key(route_ref(q), alt_key)) andere.push_back(q);
                for (int32_t q : andere) {
                    // One answer covers all other routes with this key: a key found in three of
                    // them brings up one box.
                    if (antwort == 0)
                        antwort = platform::MsgBox(app::res_txt(3243, alt_key),
                                                   platform::vbYesNoCancel | platform::vbExclamation);
                    if (antwort != platform::vbYes) break;
                }
                // No leaves this waypoint with its old name and goes on. Cancel ends the first
                // pass only: waypoints already renamed there still get their final names in the
                // second.
                if (antwort == platform::vbNo || antwort == platform::vbCancel) {
                    if (antwort == platform::vbCancel) break;
                    continue;
                }
                wayp_rec& wp = s.wayp[static_cast<size_t>(j)];
                wp.name = neu;
                const long row = wp_lv_pos(j) + 1;
                if (row >= 1 && row <= s.Waypl2.Count()) s.Waypl2.set_text(row, neu);
                // The key is built from the name, so it can be taken only after wp.name is set.
                const std::string neu_key = wayp_key(j);
                if (antwort == platform::vbYes)
                    for (int32_t q : andere) {
                        std::string liste = "$" + route_ref(q).keys;
                        schluessel_ersetzen(liste, alt_key, neu_key);
                        route_ref(q).keys = liste.substr(1);
                    }
                // Replaces the key wherever it occurs in this route, including rows that are not
                // marked, since they refer to the same waypoint.
                schluessel_ersetzen(arbeit, alt_key, neu_key);
                if (durchgang == 1) vorlaeufig.insert(j);
            }
            // Written back before the next pass, which looks its waypoints up by the provisional
            // keys.
            route_ref(s.route_akt).keys = arbeit.substr(1);
            muster = vorgabe;
        }
        Route_set_W_Liste(3);
        s.wayp_geaendert = true;
        wp_count_show();
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w_rename_Click");
    }
}

void m_w_mark_Click() {
    try {
        ModelState& s = state();
        platform::ListView& lv = s.Waypl2;
        for (long p = 1; p <= lv.Count(); ++p) lv.set_selected(p, false);
        const std::vector<std::string> keys = dollar_items(route_ref(s.route_akt).keys);
        for (size_t r = 0; r < keys.size(); ++r) {
            if (!markiert(static_cast<long>(r))) continue;
            const int32_t j = wp_of_key(keys[r]);
            if (j < 0) continue;
            const long pos = lv.find_or_0(row_key(j));
            // A waypoint without a row in the waypoint list cannot be marked and does not become
            // wayp_akt. Of several found, the last one stays current.
            if (pos == 0) continue;
            lv.set_selected(pos, true);
            lv.EnsureVisible(pos);
            s.wayp_akt = j;
        }
        wp_count_show();
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w_mark_Click");
    }
}

void m_w_markw_Click() {
    try {
        ModelState& s = state();
        platform::ListView& lv = legs();
        const std::vector<std::string> keys = dollar_items(route_ref(s.route_akt).keys);
        bool erste = true;
        for (long p = 1; p <= lv.Count(); ++p) {
            const size_t r = static_cast<size_t>(p - 1);
            // The extra row has no key, so j is -1 and its mark is taken away. A waypoint that
            // occurs twice in the route gets both rows marked.
            const int32_t j = r < keys.size() ? wp_of_key(keys[r]) : -1;
            const bool an = j >= 0 && wp_lv_selected(j);
            lv.set_selected(p, an);
            if (!an) continue;
            lv.EnsureVisible(p);
            if (erste) {
                erste = false;
                s.route_zeile = static_cast<int32_t>(r);
                route_liste_pos(-1);
            }
        }
        // Comes after the loop because it works out route_mark_von and route_mark_bis from the
        // finished marks.
        route_w_felder();
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w_markw_Click");
    }
}

void m_w_man_Click() { platform::MsgBox(app::res_txt(3230), platform::vbInformation); }

// --- Clipboard ---

void m_w_kop_Click() {
    try {
        const ModelState& s = state();
        const Listen l(route_ref(s.route_akt));
        std::string zeilen, sp, ko, in;
        int32_t anzahl = 0;
        const long punkte = legs().Count() - 1;
        for (long r = 0; r < punkte; ++r) {
            if (!markiert(r)) continue;
            const size_t p = static_cast<size_t>(r);
            const int32_t j = wp_of_key(item(l.k, p));
            // A leg without its waypoint gives no line, and so none of its values either.
            if (j < 0) continue;
            zeilen += wp_clip_zeile(j);
            sp += item(l.s, p) + "$";
            ko += item(l.c, p) + "$";
            in += item(l.i, p) + "$";
            ++anzahl;
        }
        // Cleared first, so a copy without any usable leg leaves the clipboard empty instead of
        // with its old content.
        platform::clipboard().set_text("");
        if (anzahl == 0) return;
        // m_w_einf_Click relies on this layout: waypoint lines, an empty line, then speeds,
        // corrections and instructions on one line each, in this order.
        const std::string body = zeilen + "\r\n" + sp + "\r\n" + ko + "\r\n" + in;
        platform::clipboard().set_text(clip_text(clip_kopf_wp, body));
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w_kop_Click");
    }
}

void m_w_aus_Click() {
    // Copying must come first, as deleting removes the marked points. If the deletion is
    // cancelled, the copy stays on the clipboard.
    m_w_kop_Click();
    m_w_entf_Click();
}

void m_w_einf_Click() {
    try {
        ModelState& s = state();
        const std::string body = clip_check(clip_fragen + clip_ohne_track);
        if (body.empty()) return;
        // The waypoints are merged line by line. A line that does not read (a copy cut short,
        // a field changed by hand) is passed over and counted; the place of each line merged
        // is noted, so that the per-leg items of a line passed over go with it.
        std::vector<std::string> neu_k;
        std::vector<size_t> zeile_von; // the line of each merged waypoint among all lines
        int32_t uebergangen = 0;
        wp_clip_zeilen(
            body,
            [&](wayp_io_rec& rec) {
                // Merged plus skipped lines so far give the place of this line, so it must be
                // noted before neu_k grows. If the second of three lines is unreadable, zeile_von
                // is 0, 2.
                zeile_von.push_back(neu_k.size() + static_cast<size_t>(uebergangen));
                wayp_import(rec, -1);
                neu_k.push_back(wayp_key(rec.name, rec.comment));
                return true;
            },
            &uebergangen);
        wayp_io_rec ende;
        wayp_import(ende, 2);
        const size_t n = neu_k.size();
        const std::string nicht_gelesen =
            uebergangen > 0 ? app::res_txt_anzahl(uebergangen, txt_zeile_uebergangen, txt_zeilen_uebergangen)
                            : std::string();
        // With nothing merged the box at the end says it, with the lines passed over.
        std::string summe = ende.comment;
        if (n > 0 && !nicht_gelesen.empty()) summe += (summe.empty() ? "" : "\r\n") + nicht_gelesen;
        if (!summe.empty()) platform::MsgBox(summe, platform::vbInformation, app::res_txt(260));
        wp_count_show();
        routen_zeichnen(0);

        // The per-leg lists of a copy from the routes window follow the empty line, one item
        // per line of the copy: each merged waypoint takes the items of its own line.
        std::vector<std::string> neu_s(n), neu_c(n), neu_i(n);
        bool mit_listen = false;
        const size_t leer = body.find("\r\n\r\n");
        if (leer != std::string::npos) {
            std::string rest = body.substr(leer + 4);
            // Waypoint lines alone, with nothing after an empty line, leave the three lists blank
            // and mit_listen false.
            if (!rest.empty()) {
                mit_listen = true;
                std::vector<std::string>* ziele[] = {&neu_s, &neu_c, &neu_i};
                for (std::vector<std::string>* z : ziele) {
                    // get_token takes one line off rest per turn, so the order of ziele must match
                    // the order in which m_w_kop_Click writes.
                    const std::vector<std::string> v = dollar_items(app::get_token(rest, "\r\n"));
                    for (size_t k = 0; k < n; ++k) (*z)[k] = item(v, zeile_von[k]);
                }
            }
        }

        if (n > 0) {
            route_rec& r = route_ref(s.route_akt);
            const Listen alt(r);
            NeueListen neu;
            bool eingefuegt = false;
            auto einfuegen = [&] {
                neu.k.insert(neu.k.end(), neu_k.begin(), neu_k.end());
                neu.s.insert(neu.s.end(), neu_s.begin(), neu_s.end());
                neu.c.insert(neu.c.end(), neu_c.begin(), neu_c.end());
                neu.i.insert(neu.i.end(), neu_i.begin(), neu_i.end());
                eingefuegt = true;
            };
            for (size_t p = 0; p < alt.k.size(); ++p) {
                // The new points go in front of the point at route_zeile. On the extra row no p
                // matches, and they are appended after the loop.
                if (static_cast<int32_t>(p) == s.route_zeile) einfuegen();
                neu.punkt(alt, p);
            }
            if (!eingefuegt) einfuegen();
            neu.schreiben(alt, r);

            const int32_t vorher = std::min<int32_t>(s.route_zeile, static_cast<int32_t>(alt.k.size()));
            // Set to the last new row, because mode 2 moves one further. Inserting 3 points at row
            // 2 gives 4, then 5, the point that stood at row 2 before; the next paste thus follows
            // this one.
            s.route_zeile = vorher + static_cast<int32_t>(n) - 1;
            Route_set_W_Liste(2);
            platform::ListView& lv = legs();
            // Mode 2 has marked the row after the insertion; this moves the marks to the new
            // points, rows 2 to 4 in that example.
            for (long p = 1; p <= lv.Count(); ++p)
                lv.set_selected(p, p - 1 >= vorher && p - 1 < vorher + static_cast<long>(n));

            route_rec& rr = route_ref(s.route_akt);
            route_name_set(rr, route_name(rr));
            // A route whose name is still text 1700 gets a numbered one; the number is route_akt +
            // 1 in two digits, so index 4 gives 05. Mode -1 then puts route_zeile on the extra
            // row, where the next paste appends.
            if (route_name(rr) == platform::Trim(app::res_txt(1700))) {
                route_name_set(rr, "<" + app::res_txt(1650) + platform::Format(s.route_akt + 1, "00") + "?>");
                route_list_fill();
                Route_set_W_Liste(-1);
            }
        }
        s.wayp_geaendert = true;
        if (n == 0)
            platform::MsgBox(app::res_txt(2870) + (nicht_gelesen.empty() ? "" : "\r\n" + nicht_gelesen),
                             platform::vbCritical);
        if (n > 1 && !mit_listen) route_einfueg_opt();
        route_w_felder();
        // Also runs when nothing was merged, since routen_zeichnen(0) was called in that case too.
        routen_zeichnen(1);
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w__einf_Click");
    }
}

void m_w_test_Click() { clip_check(clip_zeigen); }

// Checks with the clip_ohne_track of m_w_einf_Click but without its clip_fragen.
bool zweige_einfuegbar() { return !clip_check(clip_ohne_track).empty(); }

bool ablage_pruefbar() { return !clip_check(0).empty(); }

} // namespace model
