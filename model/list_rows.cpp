#include "model/list_rows.h"

#include <charconv>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>
#include <unordered_map>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "app/times.h"
#include "geo/geodesy.h"
#include "geo/pos_text.h"
#include "geo/segment.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace model {

namespace {

constexpr int key_col = 7;                 // the hidden sort-key column
constexpr const char* deg_sign = "\xB0";
constexpr const char* prefix_marked = "* ";
constexpr const char* prefix_unmarked = "\xB7 ";
constexpr int32_t leg_route_start = 2000000000;
constexpr int32_t leg_end = 2000000001;

geo::pos_rec pos_of(const wayp_rec& w) { return geo::pos_rec{w.lat, w.lon}; }

int16_t current_order() { return standin().form1.sort; }

std::string distance_pattern_text(float m) { return app::format_sig3(m, true); }

// Text, tooltip and key of a distance-like value m (orders 6, 11, 12).
void distance_value(SpalteParts& p, float m, const std::string& nk, bool with_key) {
    p.text = distance_pattern_text(m);
    p.tooltip = p.text;
    if (with_key) p.key = platform::Format(m, "00000000.000") + nk;
}

// Smallest distance between waypoint i and every other waypoint; 0 when there is none.
float nearest_waypoint(int32_t i) {
    const ModelState& s = state();
    const geo::pos_rec pi = pos_of(s.wayp[i]);
    float m = 1000000000.0f;
    for (int32_t j = 0; j <= s.wayp_max; ++j) {
        if (j == i) continue;
        float d = 0;
        int16_t b = 0;
        geo::dist_int(pos_of(s.wayp[j]), pi, d, b);
        if (d < m) m = d;
    }
    return m == 1000000000.0f ? 0.0f : m;
}

// The leg table of order 11, built anew from route_spalte_auswahl when that is not empty.
void build_route_legs() {
    ModelState& s = state();
    if (s.route_spalte_auswahl.empty()) return;
    // First (lowest) index of each key, compared exactly.
    std::unordered_map<std::string, int32_t> first;
    first.reserve(static_cast<size_t>(s.wayp_max + 1));
    for (int32_t j = 0; j <= s.wayp_max; ++j) first.emplace(wayp_key(j), j);
    std::vector<geo::pos_rec>& t = s.route_legs;
    t.clear();
    for (int32_t r = 0; r <= s.route_max; ++r) {
        if (static_cast<size_t>(r) >= s.route_spalte_auswahl.size() ||
            s.route_spalte_auswahl[r] != '1')
            continue;
        const std::string& keys = s.route[r].keys;
        if (std::count(keys.begin(), keys.end(), '$') < 2) continue;
        t.push_back(geo::pos_rec{leg_route_start, 0});
        for (const std::string& k : dollar_items(keys)) {
            auto it = first.find(k);
            if (it != first.end()) t.push_back(pos_of(s.wayp[it->second]));
        }
    }
    t.push_back(geo::pos_rec{leg_end, 0});
    s.route_legs_built = true;
    s.route_spalte_auswahl.clear();
}

float route_distance(int32_t i) {
    build_route_legs();
    const ModelState& s = state();
    if (!s.route_legs_built) return 0;
    const geo::pos_rec p = pos_of(s.wayp[i]);
    float m = 10000;
    const auto& t = s.route_legs;
    for (size_t n = 1; n < t.size(); ++n) {
        const geo::pos_rec& a = t[n - 1];
        const geo::pos_rec& b = t[n];
        if (a.lat >= leg_route_start || b.lat >= leg_route_start) continue;
        float d = geo::abstand_strecke(b, a, p);
        if (d < m) m = d;
    }
    return m == 10000 ? 0.0f : m;
}

float track_distance(int32_t i) {
    const geo::pos_rec p = pos_of(state().wayp[i]);
    const int32_t last = trackp_max();
    float m = 10000;
    int32_t best = 0;
    auto look = [&](int32_t j) {
        float d = 0;
        int16_t b = 0;
        geo::dist_int(trackp_pos(j), p, d, b);
        if (d < m) {
            m = d;
            best = j;
        }
    };
    for (int32_t j = 0; j <= last; j += 10) look(j);
    const int32_t from = std::max(best - 100, 0);
    const int32_t to = std::min(best + 100, last);
    for (int32_t j = from; j <= to; ++j) look(j);
    return m == 10000 ? 0.0f : m;
}

// Route numbers (from 1) whose key list holds waypoint i, separated by ",".
std::string route_numbers(int32_t i) {
    const ModelState& s = state();
    const std::string key = wayp_key(i);
    std::string out;
    for (int32_t r = 0; r <= s.route_max; ++r) {
        if (!route_has_key(s.route[r], key)) continue;
        if (!out.empty()) out += ",";
        out += std::to_string(r + 1);
    }
    return out;
}

// Sort key of a shown coordinate by its value, so that south comes before north and west
// before east, and -5 before 12: a degree text ("S 26.81234\xB0", "N 52\xB012'36.0\"") or a grid
// number. A relative or unreadable text keeps its text after every number; an empty one
// (outside the grid) comes last.
std::string wert_schluessel(const std::string& t) {
    if (t.empty()) return "~";
    double v = 0;
    bool negativ = false, zahl = false;
    double teiler = 1;
    size_t i = 0;
    if (t[0] == 'S' || t[0] == 'W') negativ = true;
    if (t[0] == 'N' || t[0] == 'S' || t[0] == 'E' || t[0] == 'W') i = 1;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && t[i] == '-') {
        negativ = true;
        ++i;
    }
    // Up to three numbers: degrees (or the grid value), minutes, seconds.
    for (int teil = 0; teil < 3 && i < t.size(); ++teil) {
        const size_t von = i;
        while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.')) ++i;
        if (i == von) break;
        v += platform::Val(t.substr(von, i - von)) / teiler;
        zahl = true;
        teiler *= 60;
        if (i < t.size() && (t[i] == '\xB0' || t[i] == '\'' || t[i] == 'g')) ++i;
        if (i < t.size() && t[i] == '"') ++i;
    }
    if (!zahl || i != t.size()) return "}" + t;
    if (negativ) v = -v;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016.6f", v + 100000000.0);
    return buf;
}

void column4(SpalteParts& p, int32_t i, int16_t so, const std::string& nk, bool with_key,
             bool with_header) {
    const wayp_rec& w = state().wayp[i];
    p.header = app::state().einheit_dist_text;
    switch (so) {
    case 5: {
        p.text = platform::Format(w.bearing, "000") + deg_sign + "  " + platform::Format(w.dist, "0.00");
        p.tooltip = p.text;
        if (with_key) p.key = platform::Format(w.bearing, "000") + nk;
        break;
    }
    case 6:
        distance_value(p, nearest_waypoint(i), nk, with_key);
        break;
    case 10: {
        p.text = route_numbers(i);
        p.tooltip = p.text;
        if (with_key) p.key = app::pad_left(p.text.empty() ? std::string(20, '-') : p.text, 20, " ") + nk;
        if (with_header) p.header = app::res_txt(1450);
        break;
    }
    case 11:
        distance_value(p, route_distance(i), nk, with_key);
        break;
    case 12:
        distance_value(p, track_distance(i), nk, with_key);
        break;
    case 13: {
        const int pr = std::max<int>(w.prox, 0);
        const double t = pr / 10.0;
        p.text = pr == 0 ? std::string("-.-") : platform::Format(t, "##0.0");
        p.tooltip = p.text;
        // The number is padded in the key so that 5.0 km sorts before 12.0 km.
        if (with_key) p.key = (pr == 0 ? std::string("'''") : platform::Format(t, "0000.0")) + nk;
        if (with_header) p.header = app::res_txt(8267);
        break;
    }
    default: {
        // Distance and bearing from the reference point.
        p.text = distance_pattern_text(w.dist);
        p.tooltip = platform::Format(w.bearing, "000") + deg_sign + "  " + p.text;
        if (with_key) p.key = platform::Format(w.dist, "00000000.000") + nk;
        break;
    }
    }
}

} // namespace

void route_spalte_waehlen(const std::string& maske) {
    ModelState& s = state();
    s.route_spalte_auswahl = maske;
    if (maske.find('1') == std::string::npos) {
        // Nothing to measure against: the table of an earlier choice must not stay.
        s.route_spalte_auswahl.clear();
        s.route_legs.clear();
        s.route_legs_built = false;
    }
}

int sort_order_column(int order) {
    static constexpr int cols[sort_orders] = {0, 3, 1, 2, 4, 4, 4, 6, 5, 5, 4, 4, 4, 4};
    if (order < 0 || order >= sort_orders) return -1;
    return cols[order];
}

namespace {

// Appends name_key(name): the upper-cased name with a blank for every "-" and one after the
// last piece (none after a "-" that ends the name).
void name_key_an(std::string& out, const std::string& name) {
    for (const char c : name)
        out += c == '-' ? ' ' : static_cast<char>(platform::ucase_char(static_cast<unsigned char>(c)));
    if (!name.empty() && name.back() != '-') out += ' ';
}

} // namespace

std::string name_key(const std::string& name) {
    std::string out;
    out.reserve(name.size() + 1);
    name_key_an(out, name);
    return out;
}

std::string row_key(int32_t i) { return "I" + std::to_string(i); }

std::string position_spalte_text(const geo::pos_rec& pos, std::string* zone, std::string* x,
                                 std::string* y) {
    std::string z, xt, yt;
    geo::pos_text(pos, z, xt, yt, -1, -1);
    if (!z.empty()) z += "  ";
    const int16_t pf = geo::state().posform;
    const std::string text = pf >= 0 && pf <= 2 ? z + yt + "  " + xt : z + xt + "  " + yt;
    if (zone) *zone = z;
    if (x) *x = xt;
    if (y) *y = yt;
    return text;
}

SpalteParts wp_spalte_parts(int32_t i, int k, bool markiert, bool with_header) {
    const ModelState& s = state();
    const Standins& st = standin();
    const app::AppState& as = app::state();
    const wayp_rec& w = s.wayp.at(static_cast<size_t>(i));
    const int16_t so = current_order();
    const bool with_key = sort_order_column(so) == k;
    const std::string nk = name_key(w.name);
    std::string prefix;
    if (st.form1.sort_oben != 0) prefix = markiert ? prefix_marked : prefix_unmarked;

    SpalteParts p;
    switch (k) {
    case 0:
        p.text = prefix + (as.gps_zeichensatz > -2 ? platform::UCase(w.name) : w.name);
        p.tooltip = p.text;
        if (with_key) p.key = nk;
        if (with_header) p.header = app::res_txt(1650);
        break;
    case 1:
        p.text = as.gps_zeichensatz > -2 ? platform::LCase(w.comment) : w.comment;
        p.tooltip = p.text;
        if (with_key) p.key = w.comment.empty() ? nk : " " + w.comment + nk;
        if (with_header) p.header = app::res_txt(180);
        break;
    case 2:
        if (w.alt != alt_none) {
            p.text = platform::Format(static_cast<float>(w.alt) / as.fakt_hoehe, "0 ");
            p.tooltip = p.text + as.einheit_hoehe_text;
            if (with_key) p.key = platform::Format(static_cast<int32_t>(w.alt) + 32768, "000000") + nk;
        } else {
            p.text = " ";
            if (with_key) p.key = "999999";
        }
        if (with_header) p.header = app::res_txt(2345);
        break;
    case 3:
        if (as.gps_symbolsatz != 0) {
            static const std::string marks = " '\"";
            const std::string mark = w.mode >= 0 && w.mode < 3 ? marks.substr(w.mode, 1) : std::string();
            p.text = platform::Trim(mark + app::symb_ext(w.symbol, 0).text);
            p.tooltip = platform::Trim(mark + app::symb_ext(w.symbol, 1).text);
            if (with_key) p.key = p.text + nk;
        } else if (with_key) {
            p.key = nk;
        }
        if (with_header) p.header = app::res_txt(8266);
        break;
    case 4:
        column4(p, i, so, nk, with_key, with_header);
        break;
    case 5: {
        std::string z, x, y;
        p.text = position_spalte_text(pos_of(w), &z, &x, &y);
        // Zone numbers sort by value ("5V" before "32U").
        const std::string zk = z.size() > 1 && std::isdigit(static_cast<unsigned char>(z[0])) &&
                                       !std::isdigit(static_cast<unsigned char>(z[1]))
                                   ? "0" + z
                                   : z;
        p.tooltip = p.text;
        if (with_key) p.key = zk + wert_schluessel(so == 8 ? x : y) + nk;
        if (with_header) p.header = app::res_txt(2650);
        break;
    }
    case 6:
        p.text = app::time_text(w.time, 1);
        p.tooltip = app::time_text(w.time, 0);
        if (with_key) p.key = platform::Format(w.time, "00000000000") + nk;
        if (with_header) p.header = app::res_txt(2260);
        break;
    default:
        throw platform::Error("Invalid procedure call or argument");
    }
    if (!prefix.empty() && with_key) p.key = prefix + p.key;
    return p;
}

namespace {

// v written with at least `stellen` digits, zeros in front, as Format writes a
// non-negative whole number with a pattern of that many "0".
void nullen_zahl(std::string& out, int64_t v, size_t stellen) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const size_t n = static_cast<size_t>(r.ptr - buf);
    if (n < stellen) out.append(stellen - n, '0');
    out.append(buf, n);
}

// A distance as Format(v, "00000000.000") writes it, for a finite 0 <= v < 1e8: from the
// 7-digit decimal form of the float, rounded to three decimals with halves away from zero.
// False for any other value, which is left to Format.
bool abstand_zahl(std::string& out, float v) {
    if (!(v >= 0 && v < 1e8f)) return false;
    int64_t tausendstel = 0;
    if (v != 0) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 6);
        const std::string_view t(buf, static_cast<size_t>(r.ptr - buf));
        // "d.dddddde+XX": seven digits and the power of ten of the first.
        if (t.size() < 10 || t[1] != '.' || t[8] != 'e') return false;
        int64_t ziffern = t[0] - '0';
        for (size_t j = 2; j < 8; ++j) ziffern = ziffern * 10 + (t[j] - '0');
        int e = 0;
        const char* ex = t.data() + 9 + (t[9] == '+' ? 1 : 0);
        if (std::from_chars(ex, t.data() + t.size(), e).ec != std::errc()) return false;
        // Digits kept for three decimals: the first digit stands for 10^e.
        const int behalten = e + 1 + 3;
        if (behalten >= 7) {
            tausendstel = ziffern;
            for (int j = 7; j < behalten; ++j) tausendstel *= 10;
        } else if (behalten >= 0) {
            int64_t teiler = 1;
            for (int j = behalten; j < 7; ++j) teiler *= 10;
            tausendstel = ziffern / teiler;
            if ((ziffern / (teiler / 10)) % 10 >= 5) ++tausendstel;
        }
    }
    nullen_zahl(out, tausendstel / 1000, 8);
    out += platform::detail::locale_decimal();
    const int64_t rest = tausendstel % 1000;
    out += static_cast<char>('0' + rest / 100);
    out += static_cast<char>('0' + rest / 10 % 10);
    out += static_cast<char>('0' + rest % 10);
    return true;
}

} // namespace

std::string wp_spalte_key(int32_t i, int k, bool markiert) {
    const ModelState& s = state();
    const wayp_rec& w = s.wayp.at(static_cast<size_t>(i));
    const int16_t so = current_order();
    if (sort_order_column(so) != k) return std::string();
    const bool mit_prefix = standin().form1.sort_oben != 0;
    std::string key;
    // A key too long to be kept in place gets room for a prefix, a number and the name at
    // once: one block for the whole key.
    const size_t zahl = k == 2 ? 6 : k == 6 ? 11 : k == 4 ? 12 : 0;
    const size_t laenge = (mit_prefix ? 2 : 0) + zahl + w.name.size() + 1;
    if (laenge > key.capacity()) key.reserve(laenge);
    if (mit_prefix) key = markiert ? prefix_marked : prefix_unmarked;
    switch (k) {
    case 0:
        name_key_an(key, w.name);
        return key;
    case 2:
        if (w.alt == alt_none) {
            key += "999999";
        } else {
            nullen_zahl(key, static_cast<int64_t>(w.alt) + 32768, 6);
            name_key_an(key, w.name);
        }
        return key;
    case 6:
        if (w.time >= 0) nullen_zahl(key, w.time, 11);
        else key += platform::Format(w.time, "00000000000");
        name_key_an(key, w.name);
        return key;
    case 4:
        // Distance and bearing from the reference point; the other values of this column
        // come with their texts.
        if (so == 4) {
            if (!abstand_zahl(key, w.dist)) key += platform::Format(w.dist, "00000000.000");
            name_key_an(key, w.name);
            return key;
        }
        if (so == 5) {
            key += platform::Format(w.bearing, "000");
            name_key_an(key, w.name);
            return key;
        }
        break;
    default:
        break;
    }
    return wp_spalte_parts(i, k, markiert, false).key;
}

namespace {

// True when the sort keys of column k in the current order depend on nothing but the
// record and the settings, which nothing changes while they are made: those of a long list
// can be made on several threads. (The symbol column looks its tables up on first use, the
// route and track distances build tables of their own. The position texts keep notes in the
// geo state: each thread makes them in a copy of its own.)
bool keys_pure(int k) {
    const int16_t so = current_order();
    switch (k) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        return true;
    case 4:
        return so == 4 || so == 5 || so == 13;
    default:
        return false;
    }
}

// Makes keys[r] = make(r) for every r that wanted(r) names, on several threads, for a column
// whose keys are pure (keys_pure). False (and no key kept) when a key could not be made; the
// caller then makes them one by one.
template <class Wanted, class Make>
bool keys_parallel(std::vector<std::string>& keys, Wanted wanted, Make make) {
    const int32_t n = static_cast<int32_t>(keys.size());
    // One key made here first leaves the shared settings as every later one finds them.
    int32_t erster = 0;
    while (erster < n && !wanted(erster)) ++erster;
    if (erster == n) return true;
    try {
        keys[static_cast<size_t>(erster)] = make(erster);
    } catch (const std::exception&) {
        keys[static_cast<size_t>(erster)].clear();
        return false;
    }
    const unsigned hw = std::thread::hardware_concurrency();
    const int32_t threads = static_cast<int32_t>(std::clamp(hw == 0 ? 1u : hw, 1u, 8u));
    std::atomic<bool> fehler{false};
    auto teil = [&](int32_t von, int32_t bis) {
        try {
            for (int32_t j = von; j < bis && !fehler.load(std::memory_order_relaxed); ++j)
                if (wanted(j)) keys[static_cast<size_t>(j)] = make(j);
        } catch (...) {
            fehler = true;
        }
    };
    const int32_t rest = n - (erster + 1);
    const int32_t stueck = (rest + threads - 1) / threads;
    // The other threads each work in a copy of the geo state, made before any of them runs.
    std::vector<geo::GeoState> kopien(static_cast<size_t>(threads - 1), geo::state());
    std::vector<std::thread> pool;
    for (int32_t t = 1; t < threads; ++t) {
        const int32_t von = erster + 1 + t * stueck;
        const int32_t bis = std::min(n, von + stueck);
        if (von < bis)
            pool.emplace_back([&teil, &kopien, t, von, bis] {
                geo::StateOnThisThread eigener(&kopien[static_cast<size_t>(t - 1)]);
                teil(von, bis);
            });
    }
    teil(erster + 1, std::min(n, erster + 1 + stueck));
    for (std::thread& t : pool) t.join();
    if (fehler) {
        for (std::string& k : keys) k.clear();
        return false;
    }
    return true;
}

} // namespace

std::string wp_spalte(int32_t i, int k, bool markiert) {
    SpalteParts p = wp_spalte_parts(i, k, markiert);
    return p.text + "|" + p.tooltip + "|" + p.key + "|" + p.header;
}

// --- Rows ---

namespace {

// The tag of a computed row: the prefix its name had when it was added (while marked rows
// go to the top every name carries one), so that the cells read as the stored ones did.
enum : int { ohne_prefix = 0, prefix_nicht_markiert = 1, prefix_markiert = 2 };

// The seven shown columns of a row, made from the waypoint record when the row is shown or
// read, so that a large list stores no texts for its rows. The row's key names the waypoint.
void zelle_aus_record(const std::string& key, int tag, int column, platform::ListCell& out) {
    int32_t i = -1;
    if (key.size() < 2 || key[0] != 'I') return;
    const auto r = std::from_chars(key.data() + 1, key.data() + key.size(), i);
    if (r.ec != std::errc() || i < 0 || i > state().wayp_max) return;
    try {
        SpalteParts p = wp_spalte_parts(i, column, tag == prefix_markiert, false);
        if (column == 0) {
            // The prefix is the one of the row's insertion, not of the setting now.
            if (standin().form1.sort_oben != 0) p.text.erase(0, std::min<size_t>(2, p.text.size()));
            if (tag == prefix_markiert) p.text = prefix_marked + p.text;
            else if (tag == prefix_nicht_markiert) p.text = prefix_unmarked + p.text;
            p.tooltip = p.text;
        }
        out.text = std::move(p.text);
        out.tooltip = std::move(p.tooltip);
    } catch (const std::exception&) {
        // A cell that cannot be made stays empty, as a row whose insertion failed there.
    }
}

// The design of the list: eight columns, altitude and distance right-aligned.
void ensure_columns(platform::ListView& lv) {
    if (!lv.has_cell_source()) lv.set_cell_source(key_col, zelle_aus_record);
    if (lv.column_count() >= 8) return;
    lv.set_column_count(8);
    lv.set_header_right(3, true);
    lv.set_header_right(5, true);
}

bool header_settings_changed() {
    WayplHeaderState now;
    now.valid = true;
    now.sort = standin().form1.sort;
    now.posform = geo::state().posform;
    now.zone = geo::state().zone;
    now.sort_oben = standin().form1.sort_oben;
    now.gps_symbolsatz = app::state().gps_symbolsatz;
    now.einheit_dist = app::state().einheit_dist;
    now.sprache = app::state().sprache;
    WayplHeaderState& kept = state().waypl_header;
    const bool changed = !kept.valid || kept.sort != now.sort || kept.posform != now.posform ||
                         kept.zone != now.zone || kept.sort_oben != now.sort_oben ||
                         kept.gps_symbolsatz != now.gps_symbolsatz ||
                         kept.einheit_dist != now.einheit_dist || kept.sprache != now.sprache;
    if (changed) kept = now;
    return changed;
}

} // namespace

namespace {

// The row of waypoint i, marked when markiert is true: a new one at the end of the list, or
// (an_pos above 0) the one at that place made anew there.
void zeile_setzen(int32_t i, bool markiert, long an_pos) {
    platform::ListView& lv = state().Waypl2;
    try {
        ensure_columns(lv);
        const bool headers = header_settings_changed();
        // The shown cells are made when they are read, in the settings of that moment; only
        // the sort key is stored. (A row stored with its texts would keep the position format
        // a reader sets for the time of its file after the list's format is back.)
        const int k = sort_order_column(current_order());
        // A waypoint the list does not hold fails here, before any row is added.
        (void)state().wayp.at(static_cast<size_t>(i));
        const int tag = standin().form1.sort_oben == 0 ? ohne_prefix
                        : markiert                        ? prefix_markiert
                                                          : prefix_nicht_markiert;
        long pos = an_pos;
        if (pos > 0) lv.computed_anew(pos, tag);
        else pos = lv.add_computed(row_key(i), tag);
        if (k >= 0 && k < key_col) {
            const std::string key = wp_spalte_key(i, k, markiert);
            if (!key.empty() || an_pos > 0) lv.set_sub_item(pos, key_col, key);
        }
        lv.set_selected(pos, markiert);
        if (!headers) return;
        for (int c = 0; c <= 6; ++c) lv.set_header_text(c + 1, wp_spalte_parts(i, c, markiert, true).header);
        lv.set_header_width(key_col + 1, 0);
    } catch (const std::exception& e) {
        platform::report_error(e, "waypl_einf\xFCg");
    }
}

} // namespace

void waypl_einfueg(int32_t i, bool markiert) { zeile_setzen(i, markiert, 0); }

void wp_abst_neu(int32_t i, bool platz_behalten) {
    ModelState& s = state();
    wayp_rec& w = s.wayp.at(static_cast<size_t>(i));
    w.scr_x = 0;
    geo::dist_int(pos_of(w), geo::pos_rec{s.ref_point.lat, s.ref_point.lon}, w.dist, w.bearing);
    const bool mark = wp_lv_selected(i);
    platform::ListView& lv = s.Waypl2;
    const long pos = lv.Find(row_key(i));
    if (platz_behalten && lv.computed_cell(pos, 0)) {
        zeile_setzen(i, mark, pos);
        return;
    }
    lv.Remove(row_key(i));
    waypl_einfueg(i, mark);
}

int32_t lv_wp_index(int32_t row) {
    const std::string& key = state().Waypl2.Key(row + 1);
    // A key as row_key writes it is read directly; any other the way it always was.
    int32_t i = 0;
    if (key.size() >= 2 && key.size() <= 10 && key[0] == 'I') {
        // Up to nine digits: no overflow.
        size_t p = 1;
        for (; p < key.size() && key[p] >= '0' && key[p] <= '9'; ++p) i = i * 10 + (key[p] - '0');
        if (p == key.size()) return i;
        i = 0;
    }
    return static_cast<int32_t>(platform::Val(key.substr(1)));
}

bool lv_selected(int32_t row) { return state().Waypl2.Selected(row + 1); }

bool wp_lv_selected(int32_t i) {
    const platform::ListView& lv = state().Waypl2;
    return lv.Selected(lv.Find(row_key(i)));
}

int32_t wp_lv_pos(int32_t i) {
    const long pos = state().Waypl2.find_or_0(row_key(i));
    return pos == 0 ? 0 : static_cast<int32_t>(pos - 1);
}

// --- Count, prefix, sorting ---

void wp_count_show() {
    ModelState& s = state();
    const platform::ListView& lv = s.Waypl2;
    if (lv.Count() != static_cast<long>(s.wayp_max) + 1) return;
    s.wayp_markiert = static_cast<int32_t>(lv.selected_count());
    Standins& st = standin();
    if (s.wayp_markiert <= 1) {
        st.form1.anz = std::to_string(s.wayp_max + 1);
    } else {
        st.form1.anz = std::to_string(s.wayp_markiert) + " /" + std::to_string(s.wayp_max + 1);
        // Saved per waypoint, not per row position, so that the marks a restore brings back
        // belong to the same waypoints after a sort.
        s.mark_gesichert.assign(static_cast<size_t>(s.wayp_max + 1), 0);
        for (long p = 1; p <= lv.Count(); ++p) {
            if (!lv.Selected(p)) continue;
            const int32_t i = lv_wp_index(static_cast<int32_t>(p - 1));
            if (i >= 0 && i <= s.wayp_max) s.mark_gesichert[static_cast<size_t>(i)] = -1;
        }
    }
    s.klick_zeit = 0;
}

void sort_oben_do(int an) {
    HourglassPointer busy;
    ModelState& s = state();
    platform::ListView& lv = s.Waypl2;
    const std::string marked = prefix_marked;
    const std::string unmarked = prefix_unmarked;
    for (long pos = 1; pos <= lv.Count(); ++pos) {
        std::string t = lv.Text(pos);
        int p = 0;
        if (t.compare(0, 2, unmarked) == 0) {
            p = 1;
        } else if (t.compare(0, 2, marked) == 0) {
            p = 3;
        }
        const int q = an == 1 ? (lv.Selected(pos) ? 3 : 1) : 0;
        if (p == q) continue;
        std::string k = lv.SubItem(pos, key_col);
        if (p > 0) {
            t.erase(0, 2);
            k.erase(0, std::min<size_t>(2, k.size()));
        }
        if (q != 0) {
            const std::string& pre = q == 3 ? marked : unmarked;
            t = pre + t;
            k = pre + k;
        }
        lv.set_text(pos, t);
        lv.set_sub_item(pos, key_col, k);
    }
    lv.sort_by(key_col);
    if (lv.Count() == 0) return;
    if (an == 1) {
        lv.EnsureVisible(1);
    } else {
        zeile_zeigen();
    }
}

void zeile_zeigen() {
    ModelState& s = state();
    platform::ListView& lv = s.Waypl2;
    if (lv.Count() == 0) return;
    long row = 0;
    if (s.wayp_akt >= 0 && s.wayp_akt <= s.wayp_max) row = lv.find_or_0(row_key(s.wayp_akt));
    if (row == 0) row = lv.focus();
    if (row == 0) {
        lv.EnsureVisible(1);
        return;
    }
    lv.EnsureVisible(row);
    lv.EnsureVisible(std::min<long>(row + 4, lv.Count()));
}

void register_list_jobs() {
    app::register_job("SOR", [](const std::string& p) { wayp_sort_do(app::job_param_int16(p)); });
}

void wayp_sort(int spalte) {
    const Standins& st = standin();
    if (state().wayp_max < 0 || st.datei_job_aktiv != 0) return;
    const app::JobState& j = app::jobs();
    if (j.job_laeuft || j.op_sichtbar) {
        // A job runs in the operations window already: sort inside it.
        wayp_sort_do(spalte);
        return;
    }
    const app::JobEntry* e = app::job_entry("SOR");
    if (e && !e->run) register_list_jobs();
    app::jobs().akt = "SOR " + std::to_string(spalte);
    app::op_show_modal();
}

void wayp_sort_do(int art) {
    ModelState& s = state();
    if (s.wayp_max < 0) return;
    HourglassPointer busy;
    app::JobWindows& op = app::job_windows();
    const int16_t& job_abbruch = app::jobs().job_abbruch;
    platform::ListView& lv = s.Waypl2;
    try {
        app::op_anz(app::res_txt(2200, 0));
        op.set_abbr_visible(true);
        op.op_refresh();
        const int16_t so = current_order();
        SpalteParts last;
        bool have_last = false;
        int32_t last_j = 0;
        double shown = 0;
        bool first = true;
        // The row of each waypoint, found once for the whole list (row keys name their
        // waypoint) instead of by a lookup per waypoint, with the row's mark and kind, so
        // that the walk by waypoints below does not visit the rows in a scattered order.
        std::vector<long> zeile_von(static_cast<size_t>(s.wayp_max) + 1, 0);
        std::vector<int32_t> wp_von(static_cast<size_t>(lv.Count()), -1);
        enum : unsigned char { zeile_markiert = 1, zeile_berechnet = 2 };
        std::vector<unsigned char> zeile_art(static_cast<size_t>(s.wayp_max) + 1, 0);
        for (long pos = 1; pos <= lv.Count(); ++pos) {
            const platform::ListRow& zeile = lv.row(pos);
            const std::string& key = zeile.key;
            int32_t i = -1;
            if (key.size() < 2 || key[0] != 'I') continue;
            // Only the key row_key(i) writes: no sign, no leading zero.
            if (!(key == "I0" || (key[1] >= '1' && key[1] <= '9'))) continue;
            const auto r = std::from_chars(key.data() + 1, key.data() + key.size(), i);
            if (r.ec == std::errc() && r.ptr == key.data() + key.size() && i >= 0 && i <= s.wayp_max) {
                zeile_von[static_cast<size_t>(i)] = pos;
                wp_von[static_cast<size_t>(pos - 1)] = i;
                zeile_art[static_cast<size_t>(i)] = static_cast<unsigned char>(
                    (zeile.selected ? zeile_markiert : 0) | (lv.computed_cell(pos, art) ? zeile_berechnet : 0));
            }
        }
        // The rewritten cells reach the window as one change, not one per row.
        std::optional<platform::ListView::CellNoticesHeld> still(std::in_place, lv);
        const bool mit_key = sort_order_column(so) == art;
        // The sort keys of rows whose cells read as their new texts already, by row
        // position, stored into the rows in row order after the walk.
        std::vector<std::string> neue_keys(mit_key ? wp_von.size() : 0);
        // A long list makes its keys on several threads first where they allow it, row by row.
        bool vorab = false;
        const bool oben = standin().form1.sort_oben != 0;
        if (mit_key && s.wayp_max >= 20000 && keys_pure(art)) {
            vorab = keys_parallel(
                neue_keys,
                [&](int32_t r) {
                    const int32_t j = wp_von[static_cast<size_t>(r)];
                    return j >= 0 && j != s.wayp_max &&
                           (zeile_art[static_cast<size_t>(j)] & zeile_berechnet) != 0 && (art != 0 || !oben);
                },
                [&](int32_t r) {
                    const int32_t j = wp_von[static_cast<size_t>(r)];
                    return wp_spalte_key(j, art, (zeile_art[static_cast<size_t>(j)] & zeile_markiert) != 0);
                });
        }
        // The texts of the last row looked at stand for its header; a row whose texts were
        // not needed leaves them to be made at the end.
        bool last_gemacht = false;
        bool last_mark = false;
        for (int32_t j = 0; j <= s.wayp_max; ++j) {
            // A waypoint without a row (rows and waypoints out of step inside a job) is left
            // alone instead of writing its cells into another waypoint's row.
            const long row = zeile_von[static_cast<size_t>(j)];
            if (row != 0) {
                const bool mark = (zeile_art[static_cast<size_t>(j)] & zeile_markiert) != 0;
                if (job_abbruch == 0) {
                    have_last = true;
                    last_j = j;
                    last_mark = mark;
                    // A cell the list makes from the record already reads as the new text
                    // (the name with its prefix only while marked rows go to the top is the
                    // row's own text).
                    const bool selbst = (zeile_art[static_cast<size_t>(j)] & zeile_berechnet) != 0 &&
                                        (art != 0 || standin().form1.sort_oben == 0);
                    if (selbst && j != s.wayp_max) {
                        // The cell reads as its new text already: only the sort key (when the
                        // order is this column's) is stored.
                        last_gemacht = false;
                        if (mit_key && !vorab) neue_keys[static_cast<size_t>(row - 1)] = wp_spalte_key(j, art, mark);
                    } else {
                        last = wp_spalte_parts(j, art, mark, j == s.wayp_max);
                        last_gemacht = true;
                        if (!selbst) lv.set_cell(row, art, last.text, last.tooltip);
                        if (!last.key.empty()) lv.set_sub_item(row, key_col, last.key);
                        if (art != 4 && so != s.sort_vorher && !lv.computed_cell(row, 4)) {
                            SpalteParts p4 = wp_spalte_parts(j, 4, mark, false);
                            lv.set_cell(row, 4, p4.text, p4.tooltip);
                        }
                    }
                } else if (art == 0) {
                    lv.set_text(row, s.wayp[j].name);
                } else {
                    // An aborted row keeps its old key, as when none is made in advance.
                    if (vorab) neue_keys[static_cast<size_t>(row - 1)].clear();
                    lv.set_cell(row, art, app::res_txt(2210), "");
                }
            }
            if ((j & 63) != 0 && j != s.wayp_max) continue;
            const double now = platform::Timer();
            if (first || now - shown >= 1 || j == s.wayp_max) {
                first = false;
                shown = now;
                if (s.wayp_max > 0) app::op_balken(static_cast<float>(j) / static_cast<float>(s.wayp_max));
                if (job_abbruch != 0) {
                    app::op_anz(app::res_txt(2190, j + 1));
                } else if (j > 0) {
                    app::op_anz(app::res_txt(2200, j + 1));
                }
                platform::DoEvents();
            }
        }
        const long zeilen = std::min<long>(lv.Count(), static_cast<long>(neue_keys.size()));
        for (long pos = 1; pos <= zeilen; ++pos) {
            const std::string& k = neue_keys[static_cast<size_t>(pos - 1)];
            if (!k.empty()) lv.set_sub_item(pos, key_col, k);
        }
        neue_keys = {};
        still.reset();
        s.sort_vorher = so;
        if (have_last) {
            if (!last_gemacht) last = wp_spalte_parts(last_j, art, last_mark, last_j == s.wayp_max);
            if (last.header.empty()) last.header = wp_spalte_parts(last_j, art, false).header;
            lv.set_header_text(art + 1, last.header);
        }
        lv.set_header_text(5, wp_spalte_parts(0, 4, lv.Count() > 0 && lv.Selected(1)).header);
        lv.sort_by(key_col);
        zeile_zeigen();
        if (job_abbruch != 0)
            platform::MsgBox(app::res_txt(2190, s.wayp_max + 1), platform::vbCritical);
    } catch (const std::exception& e) {
        platform::report_error(e, "wayp_sort_do");
        op.op_hide();
    }
}

void wp_dist_update() {
    ModelState& s = state();
    const geo::pos_rec ref{s.ref_point.lat, s.ref_point.lon};
    for (int32_t i = 0; i <= s.wayp_max; ++i) {
        wayp_rec& w = s.wayp[i];
        geo::dist_int(pos_of(w), ref, w.dist, w.bearing);
    }
    const int16_t so = current_order();
    if ((so >= 0 && so <= 5) || (so >= 7 && so <= 9)) wayp_sort(4);
}

void wp_dist_kopf() {
    ModelState& s = state();
    platform::ListView& lv = s.Waypl2;
    // An empty list has its headers written with its first row.
    if (s.wayp_max < 0 || lv.column_count() < 5) return;
    lv.set_header_text(5, wp_spalte_parts(0, 4, false).header);
}

} // namespace model
