#include "formats/route_append.h"

#include <unordered_map>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "formats/jobs.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/text.h"

namespace formats {

std::string DollarLeser::naechster() {
    if (leer()) return {};
    const size_t dollar = s_.find('$', pos_);
    const size_t cr = s_.find('\r', pos_);
    std::string token;
    if (cr != std::string::npos && (dollar == std::string::npos || cr < dollar)) {
        token = s_.substr(pos_, cr - pos_);
        pos_ = cr + 1;
    } else if (dollar != std::string::npos) {
        token = s_.substr(pos_, dollar - pos_);
        pos_ = dollar + 1;
    } else {
        token = s_.substr(pos_);
        pos_ = s_.size();
    }
    if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
    return token;
}

namespace {

// The key list with every blank removed that stands directly before "@" (runs of blanks
// included), as removing " @" until none is left does.
std::string ohne_blanks_vor_tag(const std::string& s) {
    if (s.find(" @") == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s[i] == ' ') {
            size_t j = i;
            while (j < s.size() && s[j] == ' ') ++j;
            if (j < s.size() && s[j] == '@') {
                i = j;
                continue;
            }
            out.append(s, i, j - i);
            i = j;
            continue;
        }
        out.push_back(s[i++]);
    }
    return out;
}

// The renames of the running job, applied to every entry of the key list.
std::string umbenennen(const std::string& keys) {
    const app::JobState& j = app::jobs();
    std::unordered_map<std::string, size_t> von;
    {
        DollarLeser l(j.umbenannt_alt);
        for (size_t k = 0; !l.leer(); ++k) von.emplace(l.naechster(), k);
    }
    std::vector<std::string> nach;
    {
        DollarLeser l(j.umbenannt_neu);
        while (!l.leer()) nach.push_back(l.naechster());
    }
    std::string out;
    out.reserve(keys.size());
    DollarLeser l(keys);
    while (!l.leer()) {
        std::string e = platform::Trim(l.naechster());
        auto it = von.find(e);
        if (it != von.end()) e = it->second < nach.size() ? nach[it->second] : std::string();
        out += e;
        out += '$';
    }
    return out;
}

// Upper-cased keys of the list to the first waypoint index that has them. Kept for the
// routes of one reading job, in which the list only grows, so that the routes of a file do
// not each rebuild it; a hit is checked against the list before it is used. Outside a
// reading job it is built afresh for every route.
struct KeyIndex {
    std::unordered_map<std::string, int32_t> first;
    int32_t built_to = -1;
    uint64_t job = 0;

    void rebuild() {
        first.clear();
        built_to = -1;
        extend();
    }
    void extend() {
        const model::ModelState& m = model::state();
        for (int32_t i = built_to + 1; i <= m.wayp_max; ++i)
            first.emplace(platform::UCase(model::wayp_key(i)), i);
        built_to = m.wayp_max;
    }
    void prepare() {
        const uint64_t now = lese_job_nummer();
        if (now == 0 || now != job || model::state().wayp_max < built_to) {
            job = now;
            rebuild();
        } else {
            extend();
        }
    }
    int32_t find(const std::string& upper) {
        const model::ModelState& m = model::state();
        for (int pass = 0; pass < 2; ++pass) {
            auto it = first.find(upper);
            if (it == first.end()) return -1;
            if (it->second <= m.wayp_max && platform::UCase(model::wayp_key(it->second)) == upper)
                return it->second;
            rebuild(); // the list changed under the index
        }
        return -1;
    }
};

KeyIndex& key_index() {
    static KeyIndex k;
    return k;
}

} // namespace

void route_anhaengen(model::route_rec& r, bool umbenennen_noetig) {
    if (r.keys.empty()) return;
    model::ModelState& m = model::state();

    if (umbenennen_noetig && !app::jobs().umbenannt_alt.empty()) r.keys = umbenennen(r.keys);
    r.keys = ohne_blanks_vor_tag(r.keys);

    const int32_t index = m.route_max + 1;

    // Resolve every name to the key as the list spells it; collect the names not found.
    const std::string namen = std::move(r.keys);
    r.keys.clear();
    std::string fehlt;
    key_index().prepare();
    DollarLeser l(namen);
    while (!l.leer()) {
        const std::string e = platform::Trim(l.naechster());
        const int32_t i = key_index().find(platform::UCase(e));
        if (i >= 0) {
            r.keys += model::wayp_key(i);
            r.keys += '$';
        } else {
            fehlt += e;
            fehlt += ' ';
        }
    }

    // A route without a colour gets one by its index: 2, 3, 4, 1, 2, ...
    if (r.color <= 0) r.color = static_cast<int16_t>(((index + 1) % 4) + 1);

    if (!fehlt.empty()) {
        r.name = model::route_name_fix(platform::Trim(r.name));
        platform::MsgBox(app::res_txt(1640, platform::Trim(r.name), fehlt), platform::vbCritical);
    }

    if (m.route.size() < static_cast<size_t>(index) + 1) m.route.resize(static_cast<size_t>(index) + 1);
    m.route[static_cast<size_t>(index)] = r;
    m.route_max = index;
    r.keys.clear();
}

} // namespace formats
