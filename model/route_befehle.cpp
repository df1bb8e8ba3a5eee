/*
 * Carries out the edits and commands on the routes kept in the shared ModelState. A command
 * changes route, route_max or route_akt, and Route_set_W_Liste then shows the result in the leg
 * list. route_max is the last valid index, so it has to move together with the size of route. A
 * route keeps its points and leg values as texts whose items end in "$"; they are taken apart,
 * edited and joined again, and item i belongs to the leg that ends at point i. Choosing several
 * routes is left to an installable chooser callback.
 */
#include "model/route_befehle.h"

#include <algorithm>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tempo.h"
#include "model/route_legs.h"
#include "model/route_standins.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace model {

namespace {

// Returns a reference, so the empty string for a missing item has to be static.
const std::string& item_or_empty(const std::vector<std::string>& v, size_t i) {
    static const std::string leer;
    return i < v.size() ? v[i] : leer;
}

// The text of a leg field as the list holds it.
std::string& zweig_liste(route_rec& r, ZweigFeld feld) {
    switch (feld) {
    case ZweigFeld::speed: return r.speeds;
    case ZweigFeld::korr: return r.korr;
    default: return r.instr;
    }
}

bool& zweig_fokus(RoutenFenster& w, ZweigFeld feld) {
    switch (feld) {
    case ZweigFeld::speed: return w.speed_feld_fokus;
    case ZweigFeld::korr: return w.korr_feld_fokus;
    default: return w.anw_fokus;
    }
}

// Brings route_akt inside 0 .. route_max (0 without routes).
void route_akt_begrenzen() {
    ModelState& s = state();
    // The upper bound goes first: without routes route_max is -1, which the next line lifts to 0.
    if (s.route_akt > s.route_max) s.route_akt = s.route_max;
    if (s.route_akt < 0) s.route_akt = 0;
}

} // namespace

// --- Route name and colour ---

void route_name_geaendert() {
    // Stops the handler from running inside itself when a refresh below leads back to it. It is
    // cleared after the catch, so a reported error does not lock the handler.
    static bool laeuft = false;
    if (laeuft) return;
    laeuft = true;
    try {
        ModelState& s = state();
        RoutenFenster& w = routen_fenster();
        if (w.nam.size() > route_name_len) platform::Beep();
        route_rec& r = route_ref(s.route_akt);
        route_name_set(r, w.nam);
        bool doppelt = false;
        if (app::state().gps_routen_eindeutig) {
            // Names that differ only from character 14 on count as duplicates.
            const std::string anfang = r.name.substr(0, 13);
            for (int32_t j = 0; j <= s.route_max && !doppelt; ++j)
                if (j != s.route_akt && route_ref(j).name.substr(0, 13) == anfang) doppelt = true;
        }
        w.Warn = doppelt;
        // The typed text is put back after the rebuild, so the box goes on showing it even where
        // it is longer than the stored name.
        const std::string text = w.nam;
        route_list_fill();
        route_list_zeich();
        w.nam = text;
        s.wayp_geaendert = true;
        routen_fenster_geaendert();
    } catch (const std::exception& e) {
        platform::report_error(e, "nam_Change");
    }
    laeuft = false;
}

void route_farbe_waehlen(int16_t index) {
    route_ref(state().route_akt).color = index;
    route_color_show();
    route_colors_show();
}

// --- Leg fields ---

std::string zweig_wert(ZweigFeld feld, const std::string& text) {
    switch (feld) {
    case ZweigFeld::speed: {
        float x = app::std_min_parse(text);
        // The negated range test refuses NaN along with 0, negative values and 1000 or more.
        if (!(x > 0 && x < 1000)) return std::string();
        const app::AppState& a = app::state();
        // A pace is minutes per unit: 6 becomes 60 / 6 = 10 units per hour. With fakt_speed 1000
        // the next line then stores "10.00".
        if (a.einheit_speed >= 3) x = 60.0f / x;
        return platform::Format(x * a.fakt_speed / 1000.0f, "0.00", '.');
    }
    case ZweigFeld::korr: {
        const float x = static_cast<float>(platform::Val(app::comma_to_point(text)));
        if (x == 0) return std::string();
        return platform::CStrPoint(x);
    }
    default: {
        std::string v = platform::Trim(text);
        // "$" ends an item in the stored list; one inside the text would split it and shift the
        // items of the later legs.
        std::replace(v.begin(), v.end(), '$', '-');
        return v;
    }
    }
}

void zweig_feld_geaendert(ZweigFeld feld, const std::string& text) {
    ModelState& s = state();
    RoutenFenster& w = routen_fenster();
    // route_w_felder fills these same fields when the marks change. Without this test such a fill
    // would be stored as if the user had typed it.
    if (!zweig_fokus(w, feld)) return;
    s.wayp_geaendert = true;
    const std::string v = zweig_wert(feld, text);
    std::string& liste = zweig_liste(route_ref(s.route_akt), feld);
    const std::vector<std::string> alt = dollar_items(liste);
    const platform::ListView& lv = w.W_Liste2;
    const long zeilen = lv.Count();
    bool angewandt = false;
    std::string neu;
    // Writes one item per row, the final row included, so a shorter list is filled up with empty
    // items. Row 0 is the first point, where no leg ends, and keeps its item. When only the final
    // row exists, item 0 is the preset for the first point.
    for (long r = 0; r < zeilen; ++r) {
        std::string it = item_or_empty(alt, static_cast<size_t>(r));
        if ((r >= 1 && lv.Selected(r + 1)) || zeilen <= 1) {
            it = v;
            angewandt = true;
        }
        neu += it + "$";
    }
    liste = neu;
    if (angewandt)
        Route_set_W_Liste(3);
    else
        platform::MsgBox(app::res_txt(3290), platform::vbCritical);
}

void zweige_alle_markieren() {
    platform::ListView& lv = routen_fenster().W_Liste2;
    // The final row is marked too, so a value typed next is also stored as the preset for the next
    // point.
    for (long p = 1; p <= lv.Count(); ++p) lv.set_selected(p, true);
    route_w_felder();
}

// --- Moving a block of legs ---

int32_t zweig_ziel(int32_t t, int32_t von, int32_t bis, int32_t n) {
    (void)von;
    // A block 2 .. 3 dropped on row 4 of 7 would stay where it is, hence row 5. On the last row t
    // is kept, since n - 1 already means the end.
    if (t == bis + 1 && t < n - 1) return t + 1;
    return t;
}

// Points A B C D E (n = 6) with von 1, bis 2 and t 4 become A D B C E, with first 2 and end 4: end
// is one past the block. von .. bis must lie within 0 .. n - 2. A t inside the block leaves the
// order as it is. Setting wayp_geaendert and rebuilding the list are left to the caller.
void zweige_verschieben(int32_t von, int32_t bis, int32_t t, int32_t n, int32_t& first, int32_t& end) {
    ModelState& s = state();
    route_rec& r = route_ref(s.route_akt);
    // The n rows include the final row, which is no point.
    const size_t punkte = static_cast<size_t>(std::max(0, n - 1));
    const size_t a = static_cast<size_t>(von), b = static_cast<size_t>(bis);
    first = 0;
    for (int32_t i = 0; i < std::min(t, n - 1); ++i)
        if (i < von || i > bis) ++first;
    end = first + (bis - von + 1);
    for (std::string* liste : {&r.keys, &r.speeds, &r.korr, &r.instr}) {
        std::vector<std::string> items = dollar_items(*liste);
        // A leg list may be shorter than the key list; filling it up makes index i mean the same
        // point in all four lists.
        if (items.size() < punkte) items.resize(punkte);
        const std::vector<std::string> rest(items.begin() + static_cast<long>(punkte), items.end());
        std::vector<std::string> neu;
        for (size_t i = 0; i < punkte; ++i) {
            if (static_cast<int32_t>(i) == t)
                for (size_t k = a; k <= b; ++k) neu.push_back(items[k]);
            if (i < a || i > b) neu.push_back(items[i]);
        }
        if (t >= n - 1)
            for (size_t k = a; k <= b; ++k) neu.push_back(items[k]);
        // Items beyond the points (the final row's values) stay behind the points.
        if (liste != &r.keys) neu.insert(neu.end(), rest.begin(), rest.end());
        *liste = dollar_join(neu);
    }
}

// --- Route chooser ---

RoutenWaehler& routen_waehler() {
    static RoutenWaehler w;
    return w;
}

namespace {

std::vector<bool> waehler_zeigen(const std::string& caption, const std::string& mode) {
    // The empty result reads as "no route selected", so routen_loeschen then removes nothing.
    if (!routen_waehler()) return {};
    return routen_waehler()(caption, mode);
}

} // namespace

// --- Route commands ---

void m_rlist_Click(int32_t index) {
    try {
        ModelState& s = state();
        RoutenFenster& w = routen_fenster();
        // -3 matches no branch: route_akt stays, and only the menu marks, route_auswahl and the
        // leg list are renewed. A step past either end is undone by route_akt_begrenzen below.
        if (index == -2) {
            --s.route_akt;
        } else if (index == -1) {
            ++s.route_akt;
        } else if (index >= 0) {
            if (static_cast<size_t>(index) >= w.m_rlist.size())
                throw platform::Error("Control array element '" + std::to_string(index) + "' doesn't exist");
            const std::string tag = w.m_rlist[static_cast<size_t>(index)].tag;
            const std::string code = tag.size() > 1 ? tag.substr(1) : std::string();
            if (code == "+") {
                waehler_zeigen(app::res_txt(3260), "L");
            } else if (code == "-") {
                waehler_zeigen(app::res_txt(3260), "l");
            } else if (code == "N") {
                ++s.route_max;
                s.route.resize(static_cast<size_t>(s.route_max) + 1);
                route_rec& neu = s.route[static_cast<size_t>(s.route_max)];
                neu = route_rec{};
                route_name_set(neu, app::res_txt(1700));
                s.route_akt = s.route_max;
                route_list_fill();
            } else {
                // The tag holds the index counted from 0: "R3" makes route_akt 3.
                s.route_akt = platform::CInt(platform::Val(code));
            }
        }
        route_akt_begrenzen();

        s.route_auswahl.clear();
        // One character per route: with route 1 of 0 .. 3 current this gives "0100".
        for (int32_t r = 0; r <= s.route_max; ++r) s.route_auswahl += r == s.route_akt ? '1' : '0';
        route_list_zeich();

        for (MenuEntry& e : w.m_rlist) {
            const std::string code = e.tag.size() > 1 ? e.tag.substr(1) : std::string();
            if (code.empty() || code == "-" || code == "+" || code == "N") continue;
            e.checked = platform::Val(code) == s.route_akt;
        }

        // An empty route goes on with the speed and correction the route before it ended with.
        if (s.route_akt >= 1 && s.route_akt <= s.route_max) {
            route_rec& r = route_ref(s.route_akt);
            const route_rec& vorher = route_ref(s.route_akt - 1);
            auto letztes = [](const std::string& liste) {
                const std::vector<std::string> items = dollar_items(liste);
                return items.empty() || items.back().empty() ? std::string() : items.back() + "$";
            };
            // Without keys, item 0 is the preset for the first point. After a route ending in
            // "50$60$" this one starts with "60$"; an empty last item hands on nothing.
            if (r.keys.empty() && r.speeds.empty()) r.speeds = letztes(vorher.speeds);
            if (r.keys.empty() && r.korr.empty()) r.korr = letztes(vorher.korr);
        }

        Route_set_W_Liste(-1);
    } catch (const std::exception& e) {
        platform::report_error(e, "m_rlist_Click");
    }
}

void m_r_kop_Click() {
    try {
        ModelState& s = state();
        // Has to be a copy: the resize below may move the routes in memory and leave a reference
        // dangling.
        const route_rec kopie = route_ref(s.route_akt);
        ++s.route_max;
        s.route.resize(static_cast<size_t>(s.route_max) + 1);
        route_rec& neu = s.route[static_cast<size_t>(s.route_max)];
        neu = kopie;
        // route_max is already the new index, so index 3 is named with "04".
        route_name_set(neu, app::res_txt(3320, platform::Format(s.route_max + 1, "00")));
        s.wayp_geaendert = true;
        s.route_akt = s.route_max;
        route_list_fill();
        route_list_zeich();
        Route_set_W_Liste(-1);
    } catch (const std::exception& e) {
        platform::report_error(e, "m_r_kop_Click");
    }
}

void routen_loeschen(const std::vector<bool>& gewaehlt) {
    ModelState& s = state();
    // Runs downward so that an erase does not shift the routes still to be tested. With flags on 1
    // and 3, route_akt becomes 2 and then 0. Flags beyond route_max are ignored, and without a set
    // flag route_akt stays.
    for (int32_t i = std::min<int32_t>(static_cast<int32_t>(gewaehlt.size()) - 1, s.route_max); i >= 0; --i) {
        if (!gewaehlt[static_cast<size_t>(i)]) continue;
        s.route.erase(s.route.begin() + i);
        --s.route_max;
        s.route_akt = i - 1;
    }
    route_akt_begrenzen();
}

void m_r_loesch_Click() {
    try {
        ModelState& s = state();
        if (s.route_max >= 0) {
            std::string caption = app::res_txt(3270);
            // "&" marks the access key in a menu text and has no use in a caption.
            caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
            routen_loeschen(waehler_zeigen(caption, "D"));
        }
        route_akt_begrenzen();
        route_list_fill();
        route_list_zeich();
        // After the last route is deleted, route_akt 0 lies above route_max -1, and with the
        // window open this call creates a new empty route. m_rlist_Click(-3) comes after it so
        // that the menu marks include that route.
        Route_set_W_Liste(-1);
        m_rlist_Click(-3);
        s.wayp_geaendert = true;
    } catch (const std::exception& e) {
        platform::report_error(e, "m_r_loesch_Click");
    }
}

void m_r_sort_Click() {
    try {
        ModelState& s = state();
        // Taken before sorting, because route_akt then points at whatever route has moved there.
        const std::string name = s.route_akt >= 0 && s.route_akt <= s.route_max
                                     ? route_ref(s.route_akt).name
                                     : std::string();
        // Insertion sort: equal names keep their order. The fields compare by character
        // code, blanks included.
        for (int32_t i = 1; i <= s.route_max; ++i)
            for (int32_t j = i; j >= 1 && s.route[static_cast<size_t>(j)].name < s.route[static_cast<size_t>(j - 1)].name; --j)
                std::swap(s.route[static_cast<size_t>(j)], s.route[static_cast<size_t>(j - 1)]);
        s.wayp_geaendert = true;
        route_list_fill();
        route_list_zeich();
        Route_set_W_Liste(-1);
        // The current route is found again by its name field; among equal names the first becomes
        // current.
        for (int32_t i = 0; i <= s.route_max; ++i) {
            if (s.route[static_cast<size_t>(i)].name == name) {
                s.route_akt = i;
                break;
            }
        }
        m_rlist_Click(-3);
    } catch (const std::exception& e) {
        platform::report_error(e, "m_r_sort_Click");
    }
}

void m_r_versch_Click() {
    try {
        ModelState& s = state();
        if (s.route_max >= 0) waehler_zeigen(app::res_txt(3850), "V");
        s.wayp_geaendert = true;
        route_list_fill();
        route_list_zeich();
        Route_set_W_Liste(-1);
    } catch (const std::exception& e) {
        platform::report_error(e, "m_r_versch_Click");
    }
}

std::vector<int32_t> routen_umordnen(const std::vector<bool>& gewaehlt, int32_t t) {
    ModelState& s = state();
    auto sel = [&gewaehlt](int32_t j) {
        return j >= 0 && static_cast<size_t>(j) < gewaehlt.size() && gewaehlt[static_cast<size_t>(j)];
    };
    std::vector<route_rec> neu;
    std::vector<int32_t> bewegt;
    int32_t akt = 0;
    // Routes A B C D with A and B selected and t 3 become C A B D, and {1, 2} is returned. The
    // loop runs one past the last route so that t = route_max + 1 still places the selection.
    for (int32_t i = 0; i <= s.route_max + 1; ++i) {
        if (i == t) {
            for (int32_t j = 0; j <= s.route_max; ++j) {
                if (!sel(j)) continue;
                if (j == s.route_akt) akt = static_cast<int32_t>(neu.size());
                bewegt.push_back(static_cast<int32_t>(neu.size()));
                neu.push_back(s.route[static_cast<size_t>(j)]);
            }
        }
        if (i <= s.route_max && !sel(i)) {
            if (i == s.route_akt) akt = static_cast<int32_t>(neu.size());
            neu.push_back(s.route[static_cast<size_t>(i)]);
        }
    }
    // A drop place beyond the list keeps every route where it is.
    if (neu.size() != static_cast<size_t>(s.route_max + 1)) return {};
    std::copy(neu.begin(), neu.end(), s.route.begin());
    // Set only now, because the loops above compare with the old index.
    s.route_akt = akt;
    return bewegt;
}

} // namespace model
