#include "model/import.h"

#include <algorithm>
#include <climits>

#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "geo/geodesy.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/unique_names.h"
#include "model/wayp_index.h"
#include "platform/boxes.h"
#include "platform/text.h"

namespace model {

namespace {
NameResume& resume_memo() {
    static NameResume m;
    return m;
}
} // namespace

ImportBatch& import_batch() {
    static ImportBatch b;
    return b;
}

void reset_import_batch() {
    import_batch() = ImportBatch{};
    wayp_index_invalidate();
    resume_memo().clear();
}

void import_expect(size_t more) {
    ModelState& s = state();
    const size_t n = s.wayp_max < 0 ? 0 : static_cast<size_t>(s.wayp_max) + 1;
    if (s.wayp.capacity() < n + more) s.wayp.reserve(n + more);
    wayp_index().expect(n + more);
}

bool import_tables_active() {
    return import_batch().active && wayp_index().in_step();
}

NameResume* import_name_resume() {
    return import_tables_active() ? &resume_memo() : nullptr;
}

namespace {

enum class Aktion { skip, add, replace };

// The lookup tables, brought up to date with the list when a batch opens or when they no
// longer fit it.
void tables_ready(bool force) {
    ImportBatch& b = import_batch();
    WaypIndex& ix = wayp_index();
    if (force || !b.active || !ix.in_step()) {
        ix.sync();
        resume_memo().clear();
    }
    b.active = true;
}

// The name list of the batch contains name (exact comparison).
bool in_name_list(const std::string& name) {
    const ImportBatch& b = import_batch();
    if (b.names_extra.count(name)) return true;
    return wayp_index().first_name(name, b.names_built_to) >= 0;
}

// First waypoint up to bis with the key of name and komm; a hit the list no longer backs
// (changed behind the tables' back) makes them rebuild and look again.
int32_t lookup_key(const std::string& name, const std::string& komm, int32_t bis) {
    int32_t c = wayp_index().first_key(name, komm, -1, bis);
    if (c >= 0 && platform::UCase(wayp_key(c)) != platform::UCase(wayp_key(name, komm))) {
        wayp_index().rebuild();
        resume_memo().clear();
        c = wayp_index().first_key(name, komm, -1, bis);
    }
    return c;
}

int32_t lookup_pos(int32_t lat, int32_t lon, int32_t bis) {
    int32_t c = wayp_index().first_pos(lat, lon, bis);
    if (c >= 0) {
        const wayp_rec& w = state().wayp.at(static_cast<size_t>(c));
        if (WaypIndex::pos_cell(w.lat, w.lon) != WaypIndex::pos_cell(lat, lon)) {
            wayp_index().rebuild();
            resume_memo().clear();
            c = wayp_index().first_pos(lat, lon, bis);
        }
    }
    return c;
}

void remove_all(std::string& s, const std::string& what) {
    size_t p;
    while ((p = s.find(what)) != std::string::npos) s.erase(p, what.size());
}

// The name cut to the receiver's length; the rest moves into the comment behind a "<". Blanks
// at the end of the cut go at once (as the stored name loses them), so that they do not count
// as characters the receiver refuses.
void name_to_length(wayp_io_rec& rec, int16_t limit) {
    std::string rest = rec.name.substr(static_cast<size_t>(limit));
    const std::string& c = rec.comment;
    size_t close = c.find(']');
    if (!c.empty() && c[0] == '@') {
        rec.comment = platform::Trim(c.substr(0, 4) + rest + "<" + platform::Mid(c, 5));
    } else if (!c.empty() && c[0] == '[' && close != std::string::npos) {
        rec.comment = c.substr(0, close + 1) + platform::Trim(rest) + "<" + c.substr(close + 1);
    } else {
        rec.comment = platform::Trim(rest + "<" + c);
    }
    rec.name = platform::Trim(rec.name.substr(0, static_cast<size_t>(limit)));
}

// The key of a waypoint (its name and the tag of its comment) never holds the character that
// separates the keys of a route, also when the name rules are not applied.
void key_ohne_trenner(wayp_io_rec& rec) {
    std::replace(rec.name.begin(), rec.name.end(), '$', '-');
    if (!rec.comment.empty() && rec.comment[0] == '@')
        std::replace(rec.comment.begin(), rec.comment.begin() + std::min<size_t>(4, rec.comment.size()), '$', '-');
}

std::string cut(const std::string& s, int16_t limit) {
    if (limit < 0 || static_cast<long>(s.size()) <= limit) return s;
    return s.substr(0, static_cast<size_t>(limit));
}

// Stores rec at index n with its distance and bearing from the reference point.
void store(int32_t n, const wayp_io_rec& rec) {
    ModelState& s = state();
    wayp_rec& w = s.wayp.at(static_cast<size_t>(n));
    w.name = platform::Trim(rec.name);
    w.comment = rec.comment;
    w.lat = rec.lat;
    w.lon = rec.lon;
    w.time = rec.time;
    w.prox = rec.prox;
    w.alt = rec.alt;
    w.symbol = static_cast<int16_t>(rec.mode_symbol & 0xFF);
    w.mode = static_cast<int16_t>(rec.mode_symbol >> 8);
    geo::dist_int(geo::pos_rec{w.lat, w.lon}, geo::pos_rec{s.ref_point.lat, s.ref_point.lon},
                  w.dist, w.bearing);
    w.scr_x = 0;
}

void mark_row(int32_t i) {
    platform::ListView& lv = state().Waypl2;
    long pos = lv.find_or_0(row_key(i));
    if (pos > 0) lv.set_selected(pos, true);
}

// Every route holding old_key as a whole key gets the key of waypoint c there; the routes
// changed are noted for the end of the batch.
void routes_follow(const std::string& old_key, int32_t c) {
    ModelState& s = state();
    ImportBatch& b = import_batch();
    const std::string new_key = wayp_key(c);
    for (int32_t r = 0; r <= s.route_max; ++r) {
        route_rec& rt = s.route.at(static_cast<size_t>(r));
        if (!route_has_key(rt, old_key)) continue;
        std::vector<std::string> items = dollar_items(rt.keys);
        for (std::string& item : items)
            if (item == old_key) item = new_key;
        rt.keys = dollar_join(items);
        // A name never set holds code 0; it is shown as blanks.
        std::string name = rt.name;
        for (char& ch : name)
            if (ch == '\0') ch = ' ';
        b.changed_routes += name + "(" + std::to_string(r + 1) + ") ";
    }
}

void end_batch(wayp_io_rec& rec, int16_t modus) {
    ImportBatch& b = import_batch();
    b.long_warned = false;
    b.chars_warned = false;
    b.bound = 0;
    b.bound_set = false;
    if (modus == 2) b.skipped = 0;
    std::string summary;
    if (b.added > 0) summary += app::res_txt(2000, " " + std::to_string(b.added)) + "  ";
    if (b.replaced > 0) summary += app::res_txt(2010, " " + std::to_string(b.replaced)) + "  ";
    if (b.skipped > 0) summary += app::res_txt(2030, " " + std::to_string(b.skipped));
    if (!b.changed_routes.empty()) {
        platform::MsgBox(app::res_txt(2040, b.changed_routes), platform::vbInformation);
        b.changed_routes.clear();
    }
    rec.comment = (modus == 3 || b.replaced > 0 || b.skipped > 0) ? summary : std::string();
    b.added = 0;
    b.replaced = 0;
    b.skipped = 0;
    b.update_only = false;
    b.active = false;
    resume_memo().clear();
}

} // namespace

void wayp_import(wayp_io_rec& rec, int16_t modus) {
    ModelState& s = state();
    ImportBatch& b = import_batch();
    WaypIndex& ix = wayp_index();
    const int16_t limit = app::state().gps_name_len;

    // --- Batch control ---
    if (modus >= 1) {
        end_batch(rec, modus);
        return;
    }
    const bool opening = !b.active || modus == -10 || modus == -20;
    // A bound that no call of this batch has set yet is taken from the list (a flag of its
    // own: a bound of 0 is also the real bound of a list of one waypoint).
    if (modus == -1 || modus == -3 || !b.bound_set || b.long_warned || b.chars_warned) {
        b.bound = s.wayp_max;
        b.bound_set = true;
    }
    tables_ready(opening);
    // A new batch builds its name list anew at its first waypoint.
    if (opening) {
        b.names_bound = INT32_MIN;
        resume_memo().clear();
    }
    if (modus == -10 || modus == -20) {
        b.bound = s.wayp_max;
        b.update_only = modus == -20;
        return;
    }
    if (b.names_bound != b.bound) {
        // The name list of the searched range, built anew.
        b.names_bound = b.bound;
        b.names_built_to = b.bound;
        b.names_extra.clear();
        resume_memo().clear();
    }
    if (b.added == 0 && b.replaced == 0 && b.skipped == 0) {
        platform::ListView& lv = s.Waypl2;
        for (long pos = 1; pos <= lv.Count(); ++pos)
            if (lv.Selected(pos)) lv.set_selected(pos, false);
    }
    Aktion aktion = b.update_only ? Aktion::skip : Aktion::add;
    const bool markieren = modus == -2 || modus == -3;

    // --- The incoming waypoint ---
    if (rec.alt == 32767) rec.alt = alt_none;
    rec.name = platform::Trim(rec.name);
    ix.prefetch(rec.name, rec.comment, rec.lat, rec.lon);
    if (!standin().konvert_aktiv) {
        if (limit > 0 && static_cast<long>(rec.name.size()) > limit) {
            if (!b.long_warned) {
                platform::MsgBox(app::res_txt(2035, limit) + "\r\n\r\n" + app::res_txt(2760),
                                 platform::vbExclamation);
            }
            b.long_warned = true;
            name_to_length(rec, limit);
        }
        std::string g = app::gps_name(rec.name, app::kNameWaypoint);
        if (g != rec.name) {
            std::string before = rec.name;
            rec.name = g;
            if (!b.chars_warned)
                platform::MsgBox(app::res_txt(2038, before), platform::vbExclamation);
            b.chars_warned = true;
        }
    }
    key_ohne_trenner(rec);

    // --- The counterpart: by key among the names of the list, else by position ---
    int32_t c = -1;
    int kind = 0;
    if (in_name_list(rec.name)) c = lookup_key(rec.name, rec.comment, b.bound);
    if (c < 0) {
        c = lookup_pos(rec.lat, rec.lon, b.bound);
        if (c >= 0) kind = 1;
    }
    if (rec.comment.find("<![CDATA[") != std::string::npos) {
        remove_all(rec.comment, "<![CDATA[");
        remove_all(rec.comment, "]]>");
    }

    if (c >= 0) {
        const wayp_rec ex = s.wayp.at(static_cast<size_t>(c));
        float d = 0;
        int16_t bearing = 0;
        geo::dist_int(geo::pos_rec{rec.lat, rec.lon}, geo::pos_rec{ex.lat, ex.lon}, d, bearing);
        const int16_t symbolsatz = app::state().gps_symbolsatz;
        auto comment_continues = [&] {
            return app::gps_name(platform::Left(ex.comment, static_cast<long>(rec.comment.size())),
                                 app::kNameComment) ==
                   app::gps_name(rec.comment, app::kNameComment);
        };
        // Proximities count only when both are on; an incoming one where the existing
        // waypoint has none is taken over by an equal duplicate below.
        const bool different =
            d > 0.005f || !comment_continues() ||
            (rec.prox != ex.prox && rec.prox > 0 && ex.prox > 0) ||
            (rec.alt != ex.alt && rec.alt != alt_none) ||
            (symbolsatz > 0 && (rec.mode_symbol & 0xFF) != ex.symbol) ||
            cut(rec.name, limit) != cut(ex.name, limit);

        if (!different) {
            aktion = Aktion::skip;
            if (rec.prox > 0 && ex.prox <= 0) s.wayp.at(static_cast<size_t>(c)).prox = rec.prox;
            // The waypoint stands in the list as the existing one.
            rec.name = ex.name;
            rec.comment = ex.comment;
        } else {
            int16_t m = b.antwort[kind];
            bool ask = m < 3 || (m >= 6 && d > 1.0f);
            if (b.update_only) {
                ask = ask && (d > 10.0f || (rec.time > 0 && rec.time < ex.time));
                m = static_cast<int16_t>(3 * (m / 3) + 1);
            }
            if (ask) {
                m = einfueg_frage(ex, rec, b.update_only ? -2 : -1, 0);
                b.antwort[kind] = m;
            }
            rec.name = cut(rec.name, limit);
            switch (m % 3) {
            case 1:
                aktion = Aktion::replace;
                if (symbolsatz <= 0)
                    rec.mode_symbol = static_cast<int16_t>(ex.mode * 256 + ex.symbol);
                if (comment_continues()) rec.comment = ex.comment;
                if (rec.alt == alt_none) rec.alt = ex.alt;
                break;
            case 2: {
                aktion = Aktion::add;
                auto taken = [&](const std::string& n) {
                    return in_name_list(n) || ix.first_key(n, rec.comment, -1, s.wayp_max) >= 0;
                };
                // The batch's name list takes a name whatever the comment's tag.
                static const TakenPart name_list{"N", in_name_list};
                if (!name_eindeutig_mit(rec.name, taken, true, &resume_memo(),
                                        "I" + wayp_key("", rec.comment), &name_list)) {
                    // No free name: the incoming waypoint is not taken over.
                    aktion = Aktion::skip;
                    rec.name = ex.name;
                    rec.comment = ex.comment;
                    break;
                }
                b.bound = s.wayp_max + 1;
                b.names_bound = b.bound;
                b.names_extra.insert(rec.name);
                break;
            }
            default:
                aktion = Aktion::skip;
                rec.name = ex.name;
                rec.comment = ex.comment;
                break;
            }
        }
    }

    // --- Adding and replacing ---
    switch (aktion) {
    case Aktion::skip:
        ++b.skipped;
        break;
    case Aktion::add: {
        const int32_t n = s.wayp_max + 1;
        Standins& st = standin();
        if (n == 0 && platform::Trim(st.form1.refp).empty()) {
            st.form1.refp = rec.name;
            s.ref_point = refp_rec{rec.name, rec.lat, rec.lon};
            wp_dist_update();
        }
        if (s.wayp.size() <= static_cast<size_t>(n)) s.wayp.resize(static_cast<size_t>(n) + 1);
        s.wayp.at(static_cast<size_t>(n)) = wayp_rec{};
        store(n, rec);
        waypl_einfueg(n, false);
        s.wayp_max = n;
        ix.added(n);
        if (markieren) mark_row(n);
        ++b.added;
        break;
    }
    case Aktion::replace: {
        if (app::state().gps_symbolsatz <= 0) {
            const wayp_rec& ex = s.wayp.at(static_cast<size_t>(c));
            rec.mode_symbol = static_cast<int16_t>(ex.mode * 256 + ex.symbol);
        }
        const std::string old_key = wayp_key(c);
        if (rec.name == s.ref_point.name) {
            s.ref_point.lat = rec.lat;
            s.ref_point.lon = rec.lon;
            wp_dist_update();
        }
        const bool routes = kind == 1 || s.wayp.at(static_cast<size_t>(c)).name != rec.name;
        const std::string old_name = s.wayp.at(static_cast<size_t>(c)).name;
        store(c, rec);
        ix.changed(c);
        // The old name or key is free again: count-ups may end there now.
        if (old_name != s.wayp.at(static_cast<size_t>(c)).name ||
            platform::UCase(old_key) != platform::UCase(wayp_key(c)))
            resume_memo().freed(old_name);
        if (routes) routes_follow(old_key, c);
        platform::ListView& lv = s.Waypl2;
        long pos = lv.find_or_0(row_key(c));
        if (pos > 0) {
            lv.Remove(pos);
            waypl_einfueg(c, false);
            if (markieren) mark_row(c);
        }
        ++b.replaced;
        break;
    }
    }
}

} // namespace model
