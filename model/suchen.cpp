#include "model/suchen.h"

#include "app/names.h"
#include "app/state.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/unique_names.h"
#include "model/wayp_index.h"
#include "model/waypoints.h"
#include "platform/events.h"
#include "platform/text.h"

namespace model {

namespace {

bool passt(const std::string& s, const std::string& S, int16_t wo) {
    const std::string u = platform::UCase(s);
    if (wo == 0) return u.compare(0, S.size(), S) == 0;
    if (wo == 2) return u.size() >= S.size() && u.compare(u.size() - S.size(), S.size(), S) == 0;
    return u.find(S) != std::string::npos;
}

// Every route entry equal to the old key takes the new key.
void routen_umschreiben(const std::string& alt, const std::string& neu) {
    ModelState& s = state();
    for (int32_t r = 0; r <= s.route_max; ++r) {
        route_rec& rt = s.route[static_cast<size_t>(r)];
        if (("$" + rt.keys).find("$" + alt + "$") == std::string::npos) continue;
        std::vector<std::string> keys = dollar_items(rt.keys);
        for (std::string& k : keys)
            if (k == alt) k = neu;
        rt.keys = dollar_join(keys);
    }
}

} // namespace

std::string such_ersetzen(const std::string& s, const SuchAuftrag& a, bool& treffer) {
    const std::string S = platform::UCase(a.text);
    treffer = passt(s, S, a.wo);
    if (!treffer || !a.ersetzen) return s;
    if (a.wo == 0) return a.ersatz + s.substr(S.size());
    if (a.wo == 2) return s.substr(0, s.size() - S.size()) + a.ersatz;
    if (S.empty()) return s;
    std::string out;
    const std::string u = platform::UCase(s);
    size_t von = 0;
    for (size_t p = u.find(S); p != std::string::npos; p = u.find(S, von)) {
        out.append(s, von, p - von);
        out += a.ersatz;
        von = p + S.size();
    }
    out.append(s, von, std::string::npos);
    return out;
}

int32_t such_lauf(const SuchAuftrag& a, const std::function<bool(double)>& weiter, int32_t& letzter) {
    ModelState& s = state();
    platform::ListView& lv = s.Waypl2;
    int32_t treffer_n = 0;
    letzter = -1;
    double zuletzt = platform::Timer();
    for (int32_t i = 0; i <= s.wayp_max; ++i) {
        long row = lv.find_or_0(row_key(i));
        const bool markiert = row > 0 && lv.Selected(row);
        const bool aendern = a.ersetzen && (!a.nur_markierte || markiert);
        wayp_rec& w = s.wayp[static_cast<size_t>(i)];
        // The key before any change: routes hold it, with the comment's "@" tag where there is one.
        const std::string alt_key = wayp_key(i);
        bool hit = false;
        if (a.namen) {
            SuchAuftrag b = a;
            b.ersetzen = aendern;
            bool t = false;
            std::string neu = such_ersetzen(w.name, b, t);
            if (t && (!a.ersetzen || aendern)) {
                hit = true;
                if (aendern) {
                    neu = platform::Left(app::gps_name(neu, 0), app::state().gps_name_len);
                    name_eindeutig(neu, w.comment, i, "");
                    w.name = neu;
                    s.wayp_geaendert = true;
                }
            }
        }
        if (a.kommentare) {
            SuchAuftrag b = a;
            b.ersetzen = aendern;
            bool t = false;
            const std::string neu = such_ersetzen(w.comment, b, t);
            if (t && (!a.ersetzen || aendern)) {
                hit = true;
                if (aendern) {
                    w.comment = neu;
                    s.wayp_geaendert = true;
                }
            }
        }
        if (aendern && hit) {
            const std::string neu_key = wayp_key(i);
            if (neu_key != alt_key) routen_umschreiben(alt_key, neu_key);
            wayp_index_invalidate();
        }
        // The rows: in replace mode a hit's row is made again and marked, every other row
        // unmarked; in search mode the hits are marked (added to the marks, or alone).
        if (a.ersetzen) {
            if (hit) {
                if (row > 0) lv.Remove(row_key(i));
                waypl_einfueg(i, true);
                row = lv.find_or_0(row_key(i));
            } else if (row > 0) {
                lv.set_selected(row, false);
            }
        } else if (row > 0) {
            if (hit) lv.set_selected(row, true);
            else if (!a.dazu) lv.set_selected(row, false);
        }
        if (hit) {
            if (treffer_n == 0 && row > 0) lv.EnsureVisible(row);
            ++treffer_n;
            letzter = i;
        }
        const double jetzt = platform::Timer();
        if (jetzt - zuletzt >= 1) {
            zuletzt = jetzt;
            // A list of one waypoint has no share to show.
            const double anteil = s.wayp_max > 0 ? static_cast<double>(i) / s.wayp_max : 1.0;
            if (weiter && !weiter(anteil)) break;
        }
    }
    return treffer_n;
}

} // namespace model
