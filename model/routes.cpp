#include "model/routes.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/route_standins.h"
#include "model/standins.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace model {

using platform::Format;
using platform::Trim;

// --- Name field and "$" lists ---

std::string route_name_fix(const std::string& name) {
    std::string n = name.substr(0, std::min(name.size(), route_name_len));
    n.resize(route_name_len, ' ');
    return n;
}

std::string route_name(const route_rec& r) { return Trim(r.name); }

void route_name_set(route_rec& r, const std::string& name) { r.name = route_name_fix(name); }

route_rec& route_ref(int32_t r) {
    ModelState& s = state();
    if (r < 0 || r > s.route_max || static_cast<size_t>(r) >= s.route.size())
        throw platform::Error("Subscript out of range");
    return s.route[static_cast<size_t>(r)];
}

std::vector<std::string> dollar_items(const std::string& list) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('$', start);
        if (end == std::string::npos) end = list.size();
        items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string dollar_join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& i : items) out += i + "$";
    return out;
}

bool route_has_key(const route_rec& r, const std::string& key) {
    return ("$" + r.keys).find("$" + key + "$") != std::string::npos;
}

// --- Colour and route lists ---

void route_color_show() {
    ModelState& s = state();
    route_rec& r = route_ref(s.route_akt);
    if (r.color < 1) r.color = static_cast<int16_t>(((s.route_akt + 1) % 4) + 1);
    if (r.color > 6)
        throw platform::Error("Control array element '" + std::to_string(r.color) +
                              "' doesn't exist");
    routen_fenster().Farbe = r.color;
    routen_fenster_geaendert();
}

void route_list_fill() {
    ModelState& s = state();
    if (!s.routen_offen) return;
    std::vector<MenuEntry>& menu = routen_fenster().m_rlist;
    menu.resize(1);

    s.route_auswahl = s.route_akt < 0 ? std::string()
                                      : std::string(static_cast<size_t>(s.route_akt), '0') + "1";

    int32_t first = 0;
    if (s.route_max >= 30) {
        first = s.route_akt - 10;
        first = std::min(first, s.route_max - 29);
        first = std::max(first, 0);
    }
    const std::string label = app::res_txt(3260);
    int32_t made = 0;
    for (int32_t j = 0; j <= 29 && first + j <= s.route_max; ++j) {
        const int32_t r = first + j;
        if (static_cast<size_t>(j) >= menu.size()) menu.resize(static_cast<size_t>(j) + 1);
        MenuEntry& e = menu[static_cast<size_t>(j)];
        e.checked = false;
        if (j == 29 && r < s.route_max) {
            e.caption = label + " ......";
            e.tag = "R+";
        } else if (j == 0 && first > 0) {
            e.caption = label + " ......";
            e.tag = "R-";
        } else {
            e.caption = label + " " + Format(r + 1, "00") + ": " + route_name(route_ref(r));
            e.checked = r == s.route_akt;
            e.tag = "R" + std::to_string(r);
        }
        ++made;
    }
    // The new-route entry; with no routes it takes the place of entry 0. It is checked when
    // the current route is one not created yet.
    MenuEntry neu{app::res_txt(3365), s.route_akt > s.route_max, "RN"};
    if (made > 0)
        menu.push_back(neu);
    else
        menu[0] = neu;
    routen_fenster_geaendert();
}

void route_list_zeich() {
    ModelState& s = state();
    if (!app::state().zeich_offen) return;
    RouteStandins& rs = route_standin();
    ZeichStRoutesStandin& z = rs.zeich_st;
    // The routes box as the profile set it, unless the panel changed it since.
    app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
    if (z.zeigen_r == 0) z.zeigen_r = st.zeigen_r.value;
    if (z.zeigen_r == 0 && s.routen_offen) z.zeigen_r = 2;
    z.routen_m.clear();
    z.routen_m_selected.clear();
    for (int32_t r = 0; r <= s.route_max; ++r) {
        route_rec& rec = route_ref(r);
        const std::string name = route_name(rec);
        route_name_set(rec, name);
        z.routen_m.push_back(name);
        z.routen_m_selected.push_back(static_cast<size_t>(r) < s.route_auswahl.size() &&
                                      s.route_auswahl[static_cast<size_t>(r)] == '1');
    }
    if (z.routen_m_top >= static_cast<long>(z.routen_m.size())) z.routen_m_top = 0;
    // The drawing reads the panel's route options: they show what the list shows.
    st.zeigen_r.value = z.zeigen_r;
    st.routen_m_selected = z.routen_m_selected;
    route_colors_show();
}

void route_colors_show() {
    if (!app::state().zeich_offen) return;
    const ModelState& s = state();
    ZeichStRoutesStandin& z = route_standin().zeich_st;
    for (int k = 0; k <= 4; ++k) {
        const long r = z.routen_m_top + k;
        int16_t color = 0;
        if (r >= 0 && r <= s.route_max) color = route_ref(static_cast<int32_t>(r)).color;
        z.route_farbe[static_cast<size_t>(k)] = static_cast<uint32_t>(app::color_rgb(color));
    }
}

// --- Route check ---

namespace {

// Drops the text before the first "$" so that item 0 is empty; a list of "$" only becomes empty.
void clear_item0(std::string& list) {
    size_t p = list.find('$');
    if (p == std::string::npos) return;
    list.erase(0, p);
    if (list.find_first_not_of('$') == std::string::npos) list.clear();
}

bool no_leg_values(const route_rec& r) {
    return r.speeds.empty() && r.korr.empty() && r.instr.empty();
}

bool same_leg_values(const route_rec& a, const route_rec& b) {
    return a.speeds == b.speeds && a.korr == b.korr && a.instr == b.instr;
}

// The part of a route's name that unique route names compare.
std::string namens_anfang(const route_rec& r) { return platform::Left(platform::LTrim(r.name), 13); }

struct HourglassScope {
    HourglassScope() { set(true); }
    ~HourglassScope() { set(false); }
    static void set(bool on) {
        if (standin().hourglass) standin().hourglass(on);
    }
};

} // namespace

void routes_check() {
    ModelState& s = state();
    const app::JobState& j = app::jobs();
    if (j.job_laeuft || j.op_sichtbar) {
        // A job runs in the operations window: it shows the check.
        app::op_anz(app::res_txt(1741));
        app::job_windows().set_abbr_visible(false);
    }
    HourglassScope hourglass;
    platform::DoEvents();

    std::string doppelt;        // the duplicate report
    bool umgekehrt_gemeldet = false;
    bool ohne_punkte = false;
    const bool eindeutig = app::state().gps_routen_eindeutig;

    // The routes checked so far by their key lists, by the reverse of their key lists and by
    // the first 13 characters of their names; the reversed key list of every route.
    std::unordered_map<std::string, std::vector<int32_t>> nach_keys, nach_umkehr;
    std::unordered_map<std::string, std::set<int32_t>> nach_anfang;
    std::vector<std::string> umkehr;
    umkehr.reserve(static_cast<size_t>(std::max(s.route_max + 1, 0)));

    for (int32_t r = 0; r <= s.route_max; ++r) {
        route_rec& rr = route_ref(r);
        if (rr.name.empty() || rr.name[0] == '\0') rr.name = std::string(route_name_len, ' ');
        for (char& c : rr.name)
            if (c == '_') c = ' ';
        if (rr.name.find_first_of("<>") != std::string::npos) rr.name.clear();
        route_name_set(rr, Trim(rr.name));
        if (!rr.keys.empty() && route_name(rr).empty())
            route_name_set(rr, Format(r + 1, "00") + std::string(14, '-'));
        clear_item0(rr.speeds);
        clear_item0(rr.korr);
        clear_item0(rr.instr);

        // The earlier routes with points whose key list equals this one's or its reverse, and
        // (with unique names) whose name begins the same, come from the indexes; they are
        // taken in the order of the earlier routes, as one comparison after the other would.
        const std::vector<int32_t>* gleich = nullptr;
        const std::vector<int32_t>* umgekehrt = nullptr;
        if (!rr.keys.empty()) {
            const auto g = nach_keys.find(rr.keys);
            if (g != nach_keys.end()) gleich = &g->second;
        }
        if (!umgekehrt_gemeldet) {
            const auto u = nach_umkehr.find(rr.keys);
            if (u != nach_umkehr.end()) umgekehrt = &u->second;
        }
        size_t ig = 0, iu = 0;
        int32_t zuletzt = -1;
        while (true) {
            int32_t q = r;
            if (gleich && ig < gleich->size()) q = std::min(q, (*gleich)[ig]);
            if (umgekehrt && !umgekehrt_gemeldet && iu < umgekehrt->size()) q = std::min(q, (*umgekehrt)[iu]);
            int32_t qn = -1;
            if (eindeutig) {
                const auto b = nach_anfang.find(namens_anfang(rr));
                if (b != nach_anfang.end()) {
                    const auto it = b->second.upper_bound(zuletzt);
                    if (it != b->second.end() && *it < r) qn = *it;
                }
                if (qn >= 0) q = std::min(q, qn);
            }
            if (q >= r) break;
            while (gleich && ig < gleich->size() && (*gleich)[ig] <= q) ++ig;
            while (umgekehrt && iu < umgekehrt->size() && (*umgekehrt)[iu] <= q) ++iu;
            zuletzt = q;
            route_rec& rq = route_ref(q);
            if (rq.keys == rr.keys && (same_leg_values(rq, rr) || no_leg_values(rr))) {
                if (!doppelt.empty()) doppelt += ", ";
                doppelt += route_name(rr) + ", " + route_name(rq);
            } else if (!umgekehrt_gemeldet && rr.keys == umkehr[static_cast<size_t>(q)]) {
                platform::MsgBox(app::res_txt(1740, route_name(rq), route_name(rr)),
                                 platform::vbInformation);
                umgekehrt_gemeldet = true;
            }
            if (q == qn) {
                nach_anfang[namens_anfang(rq)].erase(q);
                route_name_set(rr, Format(r + 1, "00") + route_name(rr));
                route_name_set(rq, Format(q + 1, "00") + route_name(rq));
                nach_anfang[namens_anfang(rq)].insert(q);
            }
        }
        // This route joins the indexes for the routes after it; one without points is never
        // compared.
        umkehr.push_back(rr.keys.empty() ? std::string() : app::dollar_list_reverse(rr.keys));
        if (!rr.keys.empty()) {
            nach_keys[rr.keys].push_back(r);
            nach_umkehr[umkehr.back()].push_back(r);
            if (eindeutig) nach_anfang[namens_anfang(rr)].insert(r);
        }
        if (rr.keys.empty() && !route_name(rr).empty()) ohne_punkte = true;
    }

    for (int32_t r = s.route_max; r >= 0; --r) {
        route_rec& rr = route_ref(r);
        route_name_set(rr, route_name(rr));
        if (Trim(rr.keys).empty() && route_name(rr).empty()) {
            s.route.erase(s.route.begin() + r);
            --s.route_max;
            // The selection mask follows the routes that move down.
            if (static_cast<size_t>(r) < s.route_auswahl.size())
                s.route_auswahl.erase(static_cast<size_t>(r), 1);
        }
    }

    if (ohne_punkte) platform::MsgBox(app::res_txt(1750), platform::vbExclamation);
    if (!doppelt.empty())
        platform::MsgBox(app::res_txt(1760) + "\r\n" + doppelt, platform::vbCritical);
}

} // namespace model
