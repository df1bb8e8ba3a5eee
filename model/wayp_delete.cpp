#include "model/list_name.h"
#include "model/wayp_delete.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/list_rows.h"
#include "model/route_legs.h"
#include "model/routes.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/wayp_index.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/text.h"

namespace model {

DeleteNeighbours& delete_neighbours() {
    static DeleteNeighbours n;
    return n;
}

namespace {

// The next "$"-ended item of s from pos (the rest of s when no "$" follows); "" at the end.
std::string next_item(const std::string& s, size_t& pos) {
    if (pos >= s.size()) return std::string();
    const size_t end = s.find('$', pos);
    std::string item;
    if (end == std::string::npos) {
        item = s.substr(pos);
        pos = s.size();
    } else {
        item = s.substr(pos, end - pos);
        pos = end + 1;
    }
    return item;
}

// Drops every point of the route whose key is key, together with its per-leg items, so that
// the four lists stay in step. Per-leg items after the last key stay at the end.
void route_remove_key(route_rec& r, const std::string& key) {
    std::string keys, speeds, korr, instr;
    size_t pk = 0, ps = 0, pc = 0, pi = 0;
    while (pk < r.keys.size()) {
        const std::string k = next_item(r.keys, pk);
        const std::string sp = next_item(r.speeds, ps);
        const std::string ko = next_item(r.korr, pc);
        const std::string in = next_item(r.instr, pi);
        if (k == key) continue;
        keys += k + "$";
        speeds += sp + "$";
        korr += ko + "$";
        instr += in + "$";
    }
    if (ps < r.speeds.size()) speeds += r.speeds.substr(ps);
    if (pc < r.korr.size()) korr += r.korr.substr(pc);
    if (pi < r.instr.size()) instr += r.instr.substr(pi);
    r.keys = std::move(keys);
    r.speeds = std::move(speeds);
    r.korr = std::move(korr);
    r.instr = std::move(instr);
}

// Whether the row at position row (from 0) is one that wayp_loesch(i) deletes.
bool row_to_delete(int32_t row, int32_t i) {
    return i < 0 ? lv_selected(row) : lv_wp_index(row) == i;
}

// Rewrites the rows from position first (1-based) on, first at or above every deleted row
// and every row whose waypoint moved: the rows not deleted come back in their order with the
// keys of their waypoints' new indexes. The list view has no way to change a row's key in
// place, so the tail is taken off and added again.
void rows_rebuild(long first, const std::vector<bool>& deleted,
                  const std::vector<int32_t>& new_index) {
    platform::ListView& lv = state().Waypl2;
    const long focus = lv.focus();
    std::vector<platform::ListRow> tail;
    std::vector<int32_t> tail_index;
    for (long p = first; p <= lv.Count(); ++p) {
        if (deleted[static_cast<size_t>(p - 1)]) continue;
        tail.push_back(lv.row(p));
        tail_index.push_back(new_index[static_cast<size_t>(p - 1)]);
    }
    long focus_in_tail = -1;
    if (focus >= first && !deleted[static_cast<size_t>(focus - 1)]) {
        focus_in_tail = 0;
        for (long p = first; p < focus; ++p)
            if (!deleted[static_cast<size_t>(p - 1)]) ++focus_in_tail;
    }
    for (long p = lv.Count(); p >= first; --p) lv.Remove(p);
    for (size_t t = 0; t < tail.size(); ++t) {
        const platform::ListRow& r = tail[t];
        const long pos = lv.add_like(row_key(tail_index[t]), r);
        if (static_cast<long>(t) == focus_in_tail) lv.set_focus(pos);
    }
}

// Removes the rows to delete, their waypoints and their route points, and closes the gaps
// in the waypoint array: a waypoint above the new wayp_max moves into the lowest slot freed
// here; the other records keep their places, the rows keep their order.
void remove_and_compact(int32_t i) {
    ModelState& s = state();
    platform::ListView& lv = s.Waypl2;
    const long rows = lv.Count();
    std::vector<bool> deleted(static_cast<size_t>(rows), false);
    std::vector<int32_t> old_index(static_cast<size_t>(rows), -1);
    std::vector<bool> freed(s.wayp.size(), false);
    long first = 0;
    for (long p = 1; p <= rows; ++p) {
        const int32_t row = static_cast<int32_t>(p - 1);
        old_index[static_cast<size_t>(row)] = lv_wp_index(row);
        if (!row_to_delete(row, i)) continue;
        if (i >= 0 && first != 0) continue; // one waypoint: its first row only
        const int32_t w = old_index[static_cast<size_t>(row)];
        const std::string key = wayp_key(w);
        for (int32_t r = 0; r <= s.route_max; ++r) {
            route_rec& rt = s.route.at(static_cast<size_t>(r));
            if (route_has_key(rt, key)) route_remove_key(rt, key);
        }
        deleted[static_cast<size_t>(row)] = true;
        freed.at(static_cast<size_t>(w)) = true;
        --s.wayp_max;
        if (first == 0) first = p;
    }
    if (first == 0) return;

    // Every row is visited: a sort may have put the row of a waypoint that moves above the
    // first deleted row, and that row needs its new key as much as any other.
    std::vector<int32_t> new_index = old_index;
    long rebuild_from = first;
    size_t next_free = 0;
    for (long p = 1; p <= rows; ++p) {
        const size_t row = static_cast<size_t>(p - 1);
        if (deleted[row] || old_index[row] <= s.wayp_max) continue;
        while (next_free < freed.size() && !freed[next_free]) ++next_free;
        if (next_free >= freed.size()) break;
        s.wayp[next_free] = s.wayp[static_cast<size_t>(old_index[row])];
        freed[next_free] = false;
        new_index[row] = static_cast<int32_t>(next_free);
        rebuild_from = std::min(rebuild_from, p);
    }
    rows_rebuild(rebuild_from, deleted, new_index);
    wayp_index_invalidate();
}

} // namespace

void wayp_loesch(int32_t i) {
    ModelState& s = state();
    const bool still = i == -2;
    std::string namen;
    try {
        if (i >= 0) {
            namen = s.wayp.at(static_cast<size_t>(i)).name;
        } else {
            for (int32_t row = 0; row < static_cast<int32_t>(s.Waypl2.Count()); ++row) {
                if (!lv_selected(row)) continue;
                if (namen.size() >= 140) {
                    namen += " ...";
                    break;
                }
                namen += " " + s.wayp.at(static_cast<size_t>(lv_wp_index(row))).name;
            }
        }
        bool weiter = true;
        if (namen.empty()) {
            if (!still) platform::MsgBox(app::res_txt(2050), platform::vbCritical);
            weiter = false;
        }
        if (weiter && !still && !platform::Trim(namen).empty() && namen != "$") {
            weiter = platform::MsgBox(app::res_txt(2060, namen),
                                      platform::vbOKCancel | platform::vbQuestion) == platform::vbOK;
        }
        if (weiter) {
            // The routes that hold a waypoint to delete, once per waypoint they hold.
            std::string routen;
            for (int32_t row = 0; row < static_cast<int32_t>(s.Waypl2.Count()); ++row) {
                if (!row_to_delete(row, i)) continue;
                const std::string key = wayp_key(lv_wp_index(row));
                for (int32_t r = 0; r <= s.route_max; ++r)
                    if (route_has_key(s.route.at(static_cast<size_t>(r)), key))
                        routen += " " + std::to_string(r + 1);
            }
            if (!routen.empty() && !still) {
                weiter = platform::MsgBox(app::res_txt(2070, routen),
                                          platform::vbOKCancel | platform::vbInformation) ==
                         platform::vbOK;
            }
        }
        if (weiter) {
            HourglassPointer busy;
            remove_and_compact(i);
            s.wayp_geaendert = true;
            if (s.wayp_max >= 0) s.wayp.resize(static_cast<size_t>(s.wayp_max) + 1);
            wp_count_show();
            s.wayp_akt = -1;
            Route_set_W_Liste(1);
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "wayp_l\xF6sch");
        return;
    }
    if (!still && !platform::Trim(namen).empty() && app::state().zeich_einst.zeich_status > 0 &&
        delete_neighbours().zeich_auftrag)
        delete_neighbours().zeich_auftrag(0);
}

bool wayp_liste_neu(int16_t still) {
    ModelState& s = state();
    if (s.routen_offen) lists_refresh();
    if (s.wayp_max >= 0 && s.wayp_geaendert) {
        const int antwort = platform::MsgBox(app::res_txt(2080, wayp_liste_name()),
                                             platform::vbYesNoCancel | platform::vbExclamation);
        if (antwort == platform::vbYes) {
            if (!Wayp_Datei_Speichern(0)) {
                platform::MsgBox(app::res_txt(1050), platform::vbCritical);
                return false;
            }
        } else if (antwort == platform::vbNo) {
            s.wayp_geaendert = false;
        } else {
            return false;
        }
    }
    s.wayp_max = -1;
    s.wayp_akt = -1;
    s.route_max = -1;
    // Within a running job (a read that replaces the list at its first waypoint) the rows go
    // at once: no second job starts there.
    if (app::jobs().job_laeuft) s.Waypl2.Clear();
    else app::job_starten("CLE");
    wp_count_show();

    s.wayp_datei.clear();
    s.ref_point = refp_rec{"", 0, 0};
    standin().form1.refp.clear();
    SaveState& ss = save_state();
    ss.form1_filnam.clear();
    ss.form1_wayp_titel = app::res_txt(1330);

    app::AppState& a = app::state();
    a.zeitzone_liste = a.zeitzone_heim;
    ss.form1_Zeit_LS = app::res_txt(1370, a.zeitzone_heim);

    if (a.zeich_einst.zeich_status > 0 && still == 0 && delete_neighbours().zeich_auftrag)
        delete_neighbours().zeich_auftrag(0);
    return true;
}

} // namespace model
