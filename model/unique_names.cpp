#include "model/unique_names.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "app/times.h"
#include "geo/geodesy.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/wayp_index.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"

namespace model {

// --- The window ---

namespace {

// Without a window: the question is answered as OK pressed at once.
class HeadlessEinfuegQ : public EinfuegQ {
public:
    void show_modal(EinfuegQForm& f) override {
        f.wp_sel = wp_sel_;
        f.nur = f.ohne;
    }

private:
    int16_t wp_sel_ = 2;
};

std::unique_ptr<EinfuegQ>& einfueg_q_slot() {
    static std::unique_ptr<EinfuegQ> q = std::make_unique<HeadlessEinfuegQ>();
    return q;
}

} // namespace

EinfuegQ& einfueg_q() {
    return *einfueg_q_slot();
}

std::unique_ptr<EinfuegQ> set_einfueg_q(std::unique_ptr<EinfuegQ> q) {
    if (!q) q = std::make_unique<HeadlessEinfuegQ>();
    std::swap(q, einfueg_q_slot());
    return q;
}

void ScriptedEinfuegQ::answer_code(int16_t code) {
    Answer a;
    a.wp_sel = static_cast<int16_t>(code % 3);
    a.ohne = code / 3 >= 1;
    a.nur = code / 3 == 2;
    answers.push_back(a);
}

void ScriptedEinfuegQ::show_modal(EinfuegQForm& f) {
    if (record) shown.push_back(f);
    Answer a;
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    } else if (rule) {
        a = rule(f);
    } else {
        if (on_unexpected) on_unexpected(f);
    }
    if (a.cancel) {
        wp_sel = 0;
        f.ohne = false;
        f.nur = false;
    } else {
        if (a.wp_sel >= 0) wp_sel = a.wp_sel;
        f.ohne = a.ohne && f.ohne_visible;
        f.nur = f.ohne && a.nur;
        if (a.nam && f.nam_enabled) f.nam = *a.nam;
        if (a.kom) f.kom = *a.kom;
    }
    f.wp_sel = wp_sel;
}

// --- Unique names ---

namespace {

// A search for the key over the whole list, through the import's tables while a batch runs.
int32_t key_search(const std::string& name, const std::string& komm, int32_t ohne) {
    if (import_tables_active()) return wayp_index().first_key(name, komm, ohne, state().wayp_max);
    return wayp_suchen(name, komm, ohne, -100);
}

// Tries before name_eindeutig gives up: far more than any list holds names of one stem.
constexpr long max_tries = 1000000;
// Digits of a trailing run that count as the number.
constexpr size_t max_digits = 9;

} // namespace

namespace {

// A name taken apart for the count-up: the trailing digit run (only its last nine digits)
// starts at p, is run digits wide and reads number.
struct NameNumber {
    size_t p = 0;
    size_t run = 0;
    long long number = 0;
};

NameNumber name_number(const std::string& n) {
    NameNumber r;
    const size_t end = n.size();
    size_t p = end;
    while (p > 0 && n[p - 1] >= '0' && n[p - 1] <= '9') --p;
    if (end - p > max_digits) p = end - max_digits;
    r.p = p;
    r.run = end - p;
    for (size_t i = p; i < end; ++i) r.number = r.number * 10 + (n[i] - '0');
    return r;
}

long long pow10(size_t k) {
    long long v = 1;
    while (k-- > 0) v *= 10;
    return v;
}

std::string group_key(const std::string& stem, size_t width) {
    return platform::UCase(stem) + '\x01' + std::to_string(width);
}

} // namespace

bool NameResume::Runs::contains(long long x) const {
    auto it = runs_.upper_bound(x);
    if (it == runs_.begin()) return false;
    --it;
    return it->second >= x;
}

long long NameResume::Runs::run_end(long long x) const {
    auto it = runs_.upper_bound(x);
    if (it == runs_.begin()) return x;
    --it;
    return it->second >= x ? it->second : x;
}

void NameResume::Runs::add(long long x) {
    if (contains(x)) return;
    auto next = runs_.upper_bound(x);
    long long first = x;
    long long last = x;
    if (next != runs_.begin()) {
        auto prev = std::prev(next);
        if (prev->second == x - 1) {
            first = prev->first;
            runs_.erase(prev);
        }
    }
    if (next != runs_.end() && next->first == x + 1) {
        last = next->second;
        runs_.erase(next);
    }
    runs_[first] = last;
}

void NameResume::Runs::remove(long long x) {
    auto it = runs_.upper_bound(x);
    if (it == runs_.begin()) return;
    --it;
    const long long first = it->first;
    const long long last = it->second;
    if (last < x) return;
    runs_.erase(it);
    if (first < x) runs_[first] = x - 1;
    if (x < last) runs_[x + 1] = last;
}

void NameResume::freed(const std::string& name) {
    const NameNumber nn = name_number(name);
    if (nn.run == 0) return; // names without a number are never noted
    auto g = groups_.find(group_key(name.substr(0, nn.p), nn.run));
    if (g == groups_.end()) return;
    for (auto& [context, runs] : g->second) runs.remove(nn.number);
}

NameResume::Runs& NameResume::runs(const std::string& context, const std::string& stem,
                                   size_t width) {
    return groups_[group_key(stem, width)][context + '\x01' + stem];
}

bool name_eindeutig_mit(std::string& name, const std::function<bool(const std::string&)>& taken,
                        bool melden, NameResume* resume, const std::string& resume_prefix,
                        const TakenPart* shared) {
    const std::string original = name;
    const int16_t limit = app::state().gps_name_len;
    const std::string limit_text = '\x01' + std::to_string(limit);
    const std::string context = resume ? resume_prefix + limit_text : std::string();
    const std::string shared_context =
        resume && shared ? shared->context + limit_text : std::string();
    std::string n = name;
    // The runs of the stem and width looked up last (a count-up mostly stays in them).
    std::string runs_stem;
    size_t runs_width = 0;
    NameResume::Runs* own_last = nullptr;
    NameResume::Runs* common_last = nullptr;
    for (long tries = 0; tries < max_tries; ++tries) {
        const NameNumber nn = name_number(n);
        // Runs are kept only where counting up changes nothing but the number: the name has a
        // number, loses no blank to trimming and is not cut to the receiver's length.
        NameResume::Runs* own = nullptr;
        NameResume::Runs* common = nullptr;
        if (resume && nn.run > 0 && (nn.p == 0 || n[0] != ' ') &&
            (limit <= 0 || static_cast<long>(n.size()) <= limit)) {
            if (!own_last || runs_width != nn.run || n.compare(0, nn.p, runs_stem) != 0 ||
                runs_stem.size() != nn.p) {
                runs_stem = n.substr(0, nn.p);
                runs_width = nn.run;
                own_last = &resume->runs(context, runs_stem, nn.run);
                common_last = shared ? &resume->runs(shared_context, runs_stem, nn.run) : nullptr;
            }
            own = own_last;
            common = common_last;
        }
        auto known = [&](long long x) {
            return (own && own->contains(x)) || (common && common->contains(x));
        };
        bool is_taken = known(nn.number);
        if (!is_taken && shared && shared->test(n)) {
            is_taken = true;
            if (common) common->add(nn.number);
        }
        if (!is_taken) {
            is_taken = taken(n);
            if (is_taken && own) own->add(nn.number);
        }
        if (!is_taken) {
            name = n;
            return true;
        }
        long long number = nn.number;
        if (own) {
            // Skip the names after this one that are known to be taken, counting them as tries.
            const long long cap =
                std::min(pow10(nn.run) - 1, number + (max_tries - 1 - tries));
            long long last = number;
            while (last < cap && known(last + 1)) {
                const long long e = own->contains(last + 1) ? own->run_end(last + 1)
                                                            : common->run_end(last + 1);
                last = std::min(e, cap);
            }
            tries += static_cast<long>(last - number);
            number = last;
        }
        std::string digits;
        if (nn.run == 0) {
            digits = "1";
        } else {
            digits = std::to_string(number + 1);
            if (digits.size() < nn.run) digits.insert(0, nn.run - digits.size(), '0');
        }
        n = platform::Trim(n.substr(0, nn.p) + digits);
        if (limit > 0 && static_cast<long>(n.size()) > limit) {
            // Drop the character before the number; a name of digits only cannot shrink.
            size_t q = n.size() - digits.size();
            if (q == 0) break;
            n.erase(q - 1, 1);
        }
    }
    if (melden) platform::MsgBox(app::res_txt(2041, original), platform::vbExclamation);
    return false;
}

bool name_eindeutig(std::string& name, const std::string& komm, int32_t ohne,
                    const std::string& liste) {
    auto taken = [&](const std::string& n) {
        if (!liste.empty() && liste.find("\t" + n + "\t") != std::string::npos) return true;
        return key_search(n, komm, ohne) >= 0;
    };
    return name_eindeutig_mit(name, taken, true);
}

// --- The duplicate question ---

namespace {

constexpr uint32_t pos_mask = 0xFFFFFC00u;

bool same_cell(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2) {
    return (static_cast<uint32_t>(lat1) & pos_mask) == (static_cast<uint32_t>(lat2) & pos_mask) &&
           (static_cast<uint32_t>(lon1) & pos_mask) == (static_cast<uint32_t>(lon2) & pos_mask);
}

// Name, comment with altitude, and for imports proximity, symbol and (when with_time) time.
std::string beschreibung(const std::string& name, const std::string& komm, int16_t alt,
                         int16_t prox, int16_t symbol, int32_t time, bool import,
                         bool with_time) {
    std::string s = platform::Trim(name) + " " + kom_hoehe(komm, alt, 0);
    if (import && prox > 0) {
        float v = static_cast<float>(prox) * 100.0f / app::state().fakt_dist;
        s += " / Prox " + platform::Format(v, "0.0 ") + app::state().einheit_dist_text;
    }
    if (import && app::state().gps_symbolsatz > 0) {
        s = app::symb_ext(symbol, 12).text + " " + s;
    }
    if (with_time) s += " / " + app::time_kind_text(time) + ": " + app::time_text(time, 0);
    return s;
}

} // namespace

int16_t einfueg_frage(const wayp_rec& alt_wp, wayp_io_rec& neu_wp, int32_t modus, int editor) {
    const bool import = modus < 0;
    const std::string& unit = app::state().einheit_dist_text;
    EinfuegQForm f;

    f.neunam_farbe = app::state().liste_farbe;
    f.ohne_visible = import;
    f.ohne = false;
    f.nur_caption = app::res_txt(2090, unit);

    const bool same_place = same_cell(alt_wp.lat, alt_wp.lon, neu_wp.lat, neu_wp.lon) &&
                            alt_wp.name != neu_wp.name;
    float d = 0;
    int16_t bearing = 0;
    geo::dist_int(geo::pos_rec{alt_wp.lat, alt_wp.lon}, geo::pos_rec{neu_wp.lat, neu_wp.lon}, d,
                  bearing);
    f.entf = same_place ? app::res_txt(2100) : app::res_txt(2110, platform::Format(d, "#0.00"), unit);

    f.wp_sel2_caption = app::res_txt(same_place ? 2120 : 2130);
    f.nam_enabled = !same_place;

    if (modus == -2) {
        f.caption = app::res_txt(d > 10.0f ? 2140 : 2150, neu_wp.name);
    } else if (same_place) {
        f.caption = app::res_txt(2160, platform::Trim(alt_wp.name), platform::Trim(neu_wp.name));
    } else {
        f.caption = app::res_txt(2170, neu_wp.name);
    }

    f.beschr_a = beschreibung(alt_wp.name, alt_wp.comment, alt_wp.alt, alt_wp.prox,
                              alt_wp.symbol, alt_wp.time, import, true);
    f.beschr_n = beschreibung(neu_wp.name, neu_wp.comment, neu_wp.alt, neu_wp.prox,
                              static_cast<int16_t>(neu_wp.mode_symbol & 0xFF), neu_wp.time,
                              import, import);

    // The proposal: the incoming name made unique (the edited waypoint does not count).
    auto taken = [&](const std::string& n, const std::string& komm) {
        return key_search(n, komm, modus) >= 0;
    };
    NameResume* resume = import_name_resume();
    auto resume_prefix = [&](const std::string& komm) {
        return "K" + std::to_string(modus) + '\x01' + wayp_key("", komm);
    };
    std::string proposal = neu_wp.name;
    name_eindeutig_mit(proposal, [&](const std::string& n) { return taken(n, neu_wp.comment); },
                       false, resume, resume_prefix(neu_wp.comment));
    f.nam = proposal;
    f.kom = neu_wp.comment;

    for (;;) {
        f.Abbr_visible = editor != 0;
        f.wp_sel0_visible = editor != -1;
        f.beschr_a_visible = editor != -1;
        einfueg_q().show_modal(f);
        // A typed name that another waypoint has: propose the next free one and ask again.
        std::string typed = f.nam;
        std::string unique = typed;
        name_eindeutig_mit(unique, [&](const std::string& n) { return taken(n, f.kom); }, false,
                           resume, resume_prefix(f.kom));
        if (unique == typed) break;
        f.nam = unique;
        f.neunam_farbe = 65535; // yellow
    }

    if (f.wp_sel == 2 && !same_place) {
        neu_wp.name = f.nam;
        neu_wp.comment = f.kom;
    }
    int16_t code = f.wp_sel;
    if (f.ohne) code += 3;
    if (f.ohne && f.nur) code += 3;
    return code;
}

// --- Shortening all names ---

void namen_kuerzen(bool still) {
    ModelState& s = state();
    const int16_t limit = app::state().gps_name_len;
    bool gewarnt = false;
    long gekuerzt = 0;
    long geaendert = 0;
    bool any_name_changed = false;
    for (int32_t i = 0; i <= s.wayp_max; ++i) {
        wayp_rec& w = s.wayp.at(static_cast<size_t>(i));
        const std::string old_key = wayp_key(i);
        const std::string old_name = w.name;
        if (limit > 0 && static_cast<long>(w.name.size()) > limit) {
            if (!still && !gewarnt) {
                platform::MsgBox(app::res_txt(2035, limit) + "\r\n\r\n" + app::res_txt(2760),
                                 platform::vbExclamation);
                gewarnt = true;
            }
            std::string n = w.name.substr(0, static_cast<size_t>(limit));
            name_eindeutig(n, w.comment, i, "");
            w.name = n;
            ++gekuerzt;
        }
        std::string g = app::gps_name(w.name, app::kNameWaypoint);
        if (g != w.name) {
            w.name = g;
            ++geaendert;
        }
        if (w.name != old_name) {
            any_name_changed = true;
            const std::string new_key = wayp_key(i);
            for (int32_t r = 0; r <= s.route_max; ++r) {
                route_rec& rt = s.route.at(static_cast<size_t>(r));
                std::vector<std::string> items = dollar_items(rt.keys);
                for (std::string& item : items)
                    if (platform::Trim(item) == old_key) item = new_key;
                rt.keys = dollar_join(items);
            }
        }
    }
    if (any_name_changed) {
        // Renamed waypoints are a change of the list; the lookup tables no longer fit.
        s.wayp_geaendert = true;
        wayp_index_invalidate();
    }
    if (gekuerzt > 0) platform::MsgBox(app::res_txt(2036, gekuerzt), platform::vbInformation);
    if (geaendert > 0) platform::MsgBox(app::res_txt(2038, geaendert), platform::vbInformation);
    if ((gekuerzt > 0 || geaendert > 0) && !still) wayp_sort(0);
}

} // namespace model
