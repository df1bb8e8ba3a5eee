/*
 * Shows the current route as the leg list of the routes window. Route_set_W_Liste rebuilds the
 * list after a change: it makes sure that a current route exists, computes course, distance and
 * time leg by leg from the "$" texts, and then writes the footer, the final row for the next
 * point, the insertion row and the marks. From there it calls route_liste_pos for the arrow and
 * route_w_felder for the edit fields; the latter also finds the marked block. List positions count
 * from 1, route points and route_zeile from 0, so many calls convert by one.
 */
#include "model/route_legs.h"

#include <unordered_map>
#include <vector>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tempo.h"
#include "geo/geodesy.h"
#include "geo/segment.h"
#include "geo/state.h"
#include "model/route_befehle.h"
#include "model/route_standins.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace model {

using platform::Format;
using platform::Trim;

namespace {

constexpr uint32_t gelb = 0x0000FFFF; // red 255, green 255, blue 0

// Leg lists may be shorter than the key list; a missing item reads as empty.
const std::string& item(const std::vector<std::string>& v, size_t i) {
    static const std::string leer;
    return i < v.size() ? v[i] : leer;
}

// The speed of a leg item (km/h) in the current speed unit as the leg list shows it.
std::string speed_text(float v) {
    // Takes back the factor that zweig_wert applies when it stores a speed.
    return app::tempo_text(v * 1000.0f / app::state().fakt_speed, 1000, "-");
}

// Seconds rounded to the nearest whole minute.
int32_t auf_minuten(float sekunden) { return platform::CLng(sekunden / 60.0f) * 60; }

platform::ListView& leg_list() { return routen_fenster().W_Liste2; }

// Sets cell c (1-based column) of row pos: an empty value becomes a single blank without
// a tooltip.
void zelle(long pos, int c, const std::string& v) {
    if (v.empty())
        leg_list().set_cell(pos, c - 1, " ", "");
    else
        leg_list().set_cell(pos, c - 1, v, v);
}

} // namespace

const std::vector<float>& w_liste2_design_breiten() {
    static const std::vector<float> widths = {529, 1305, 882, 794, 970, 997, 970, 1182, 1182, 882};
    return widths;
}

void w_liste2_design() {
    platform::ListView& lv = leg_list();
    // Route_set_W_Liste replaces the captions of columns 2 and 5 to 10 with the current texts and
    // units; columns 1, 3 and 4 keep these.
    static const char* const captions[w_liste2_spalten] = {"",      "nam",   "",      "\xB0",  "Zweig",
                                                           "Total", "Speed", "Dauer", "Total", "Instr"};
    const std::vector<float>& widths = w_liste2_design_breiten();
    lv.set_column_count(w_liste2_spalten);
    for (int k = 1; k <= w_liste2_spalten; ++k) {
        lv.set_header_text(k, captions[k - 1]);
        lv.set_header_width(k, widths[static_cast<size_t>(k - 1)]);
        // Columns 4 to 9 hold the numbers: course, distances, speed and times.
        lv.set_header_right(k, k >= 4 && k <= 9);
    }
}

// modus decides what becomes of the insertion row and the marks: 2 moves the row down by one, -1
// puts it on the final row, 3 restores the old marks, and 0 leaves the list without marks and does
// not scroll. Except with 0 and 3, the insertion row is marked.
void Route_set_W_Liste(int modus) {
    ModelState& s = state();
    // With the window closed nothing is done, so route_zeile does not move either.
    if (!s.routen_offen) return;
    try {
        RoutenFenster& w = routen_fenster();
        platform::ListView& lv = w.W_Liste2;
        const app::AppState& a = app::state();
        if (lv.column_count() != w_liste2_spalten) w_liste2_design();

        if (s.route_zeile < 0) s.route_zeile = 0;
        if (s.route_akt < 0) s.route_akt = 0;
        // Covers the state after the last route was deleted, route_max -1 and route_akt 0: an
        // empty route is added so that route_ref below has one to return.
        if (s.route_akt > s.route_max) {
            s.route.resize(static_cast<size_t>(s.route_akt) + 1);
            s.route_max = s.route_akt;
            route_rec& neu = s.route[static_cast<size_t>(s.route_akt)];
            route_name_set(neu, app::res_txt(1700));
            neu.keys.clear();
        }
        route_rec& r = route_ref(s.route_akt);

        w.Rahmen1 = app::res_txt(2651, Format(s.route_akt + 1, "00"));
        // Writing another name into the name box runs its change handling; the list does
        // not count as changed by it.
        const bool geaendert = s.wayp_geaendert;
        if (w.nam != route_name(r)) {
            w.nam = route_name(r);
            route_name_geaendert();
        }
        s.wayp_geaendert = geaendert;
        route_color_show();

        const std::vector<std::string> keys = dollar_items(r.keys);
        const std::vector<std::string> speeds = dollar_items(r.speeds);
        const std::vector<std::string> korr = dollar_items(r.korr);
        const std::vector<std::string> instr = dollar_items(r.instr);
        const size_t n = keys.size();

        std::vector<bool> marks_vorher;
        // Read before Clear drops the rows. Mode 3 puts the marks back by row position, not by
        // waypoint.
        for (long p = 1; p <= lv.Count(); ++p) marks_vorher.push_back(lv.Selected(p));
        lv.Clear();

        w.vonbis[0] = n > 0 ? Trim(keys.front()) : std::string();
        w.vonbis[1] = n > 0 ? Trim(keys.back()) : std::string();

        // First waypoint of every key, from index 0 upward.
        std::unordered_map<std::string, int32_t> wp_of_key;
        // emplace leaves an existing entry alone, so a duplicate key keeps its lowest index, as in
        // the function of the same name.
        for (int32_t j = 0; j <= s.wayp_max; ++j) wp_of_key.emplace(wayp_key(j), j);

        std::vector<geo::pos_rec> pos;
        float total = 0, total_zeit = 0;
        int32_t h_min = 32767, h_max = -32768, steigen = 0, fallen = 0;
        bool h_vorher_da = false;
        int32_t h_vorher = 0;
        std::string wiederholt;
        bool kreuzt = false, geschlossen = false;

        for (size_t i = 0; i < n; ++i) {
            const std::string& key = keys[i];
            auto found = wp_of_key.find(key);
            if (found == wp_of_key.end()) {
                // A key without a waypoint ends the build here: the rows before it stay, and the
                // footer, the final row and the marks are not reached.
                platform::MsgBox(app::res_txt(1640, s.route_akt + 1, key), platform::vbCritical);
                return;
            }
            const wayp_rec& wp = s.wayp[static_cast<size_t>(found->second)];
            pos.push_back(geo::pos_rec{wp.lat, wp.lon});

            if (wp.alt != alt_none) {
                h_min = std::min<int32_t>(h_min, wp.alt);
                h_max = std::max<int32_t>(h_max, wp.alt);
                if (h_vorher_da) {
                    if (wp.alt > h_vorher)
                        steigen += wp.alt - h_vorher;
                    else
                        fallen += wp.alt - h_vorher;
                }
                // The sums start only if the first point has an altitude. Later points without one
                // are skipped, and the next difference is taken from the last known altitude: 100,
                // none, 150, 120 give steigen 50 and fallen -30.
                if (h_vorher_da || i == 0) {
                    h_vorher = wp.alt;
                    h_vorher_da = true;
                }
            }

            std::string kom = kom_hoehe_i(found->second);
            if (a.gps_zeichensatz > -2) kom = platform::LCase(kom);
            const std::string nummer = Format(static_cast<double>(i + 1), "00");

            std::string kurs, zweig, summe, tempo, dauer, dauer_summe;
            if (i > 0) {
                float d = 0;
                int16_t b = 0;
                geo::dist_int(pos[i], pos[i - 1], d, b);
                kurs = std::to_string(geo::angle_add(b, item(korr, i)));
                total += d;
                zweig = app::format_sig3(d, false);
                summe = app::format_sig3(total, false);
                const float v = static_cast<float>(platform::Val(item(speeds, i)));
                // A leg without a speed keeps empty time cells and adds nothing, so the total time
                // covers only the legs that have one.
                if (v > 0) {
                    tempo = speed_text(v);
                    // fakt_dist / 1000 turns the shown distance unit into km, to match v in km/h.
                    // With fakt_dist 1000, 5 km at 50 km/h give 0.1 h, which is 360 s.
                    const float zeit = ((d / v) * app::state().fakt_dist / 1000.0f) * 3600.0f;
                    total_zeit += zeit;
                    // Shown in whole minutes: rounded to the nearest minute, not cut.
                    dauer = app::duration_text(auf_minuten(zeit), false);
                    // Rounds the exact sum, not the rounded legs: two legs of 100 s show 2 minutes
                    // each but 3 minutes in total, from 200 s.
                    dauer_summe = app::duration_text(auf_minuten(total_zeit), false);
                }

                // Repeated points; the last point back at the start is a closed route.
                const bool letzter = i == n - 1;
                // A B C A is closed and has no repeated point, while A B A C reports A.
                for (size_t j = 0; j < i; ++j)
                    if (keys[j] == key && !(letzter && j == 0)) wiederholt += " " + key;
                if (letzter && i > 1 && key == keys[0]) geschlossen = true;
                // Crossings with earlier legs that do not share a point with this one; the
                // closing leg of a closed route meets the first leg at the start point.
                for (size_t j = 1; !kreuzt && j + 1 < i; ++j) {
                    if (j == 1 && letzter && i > 1 && key == keys[0]) continue;
                    // Leg 4 is tested against legs 1 and 2 only, because leg 3 ends where leg 4
                    // starts. After the first crossing the search stops.
                    if (geo::strecken_schnitt(pos[i - 1], pos[i], pos[j - 1], pos[j])) kreuzt = true;
                }
            }

            const long p = lv.Add("P" + std::to_string(i), nummer);
            lv.set_tooltip(p, nummer);
            zelle(p, 2, key);
            zelle(p, 3, kom);
            zelle(p, 4, kurs);
            zelle(p, 5, zweig);
            zelle(p, 6, summe);
            zelle(p, 7, tempo);
            zelle(p, 8, dauer);
            zelle(p, 9, dauer_summe);
            zelle(p, 10, i > 0 ? item(instr, i) : std::string());
            lv.set_selected(1, false);
        }

        lv.set_header_text(2, app::res_txt(1650));
        lv.set_header_text(5, "+" + a.einheit_dist_text);
        lv.set_header_text(6, "=" + a.einheit_dist_text);
        lv.set_header_text(7, a.einheit_speed_text);
        lv.set_header_text(8, "+h:mm");
        lv.set_header_text(9, "=h:mm");
        lv.set_header_text(10, app::res_txt(3200));

        // Footer.
        if (!wiederholt.empty()) kreuzt = false;
        std::string meldung;
        auto dazu = [&meldung](const std::string& t) {
            if (!meldung.empty()) meldung += "; ";
            meldung += t;
        };
        if (kreuzt) dazu(app::res_txt(1680));
        if (geschlossen)
            dazu(app::res_txt(1670, geo::flaeche(pos, static_cast<int32_t>(pos.size()) - 1) + " " +
                                        a.einheit_dist_text + "^2"));
        if (!wiederholt.empty()) dazu(app::res_txt(1690, wiederholt));
        // Set before the altitude summary is added below, so that yellow appears only with a
        // message and the summary keeps the normal colour.
        w.foot_back = meldung.empty() ? a.liste_farbe : gelb;
        // fallen is 0 or negative, so this adds up climb and descent: 50 - (-30) = 80. A level
        // route, or one without altitude sums, gets no summary.
        if (meldung.empty() && steigen - fallen > 0) {
            const float fh = a.fakt_hoehe;
            meldung = app::res_txt(2345) + ": " + Format(static_cast<float>(h_min) / fh, "0") +
                      " ... " + Format(static_cast<float>(h_max) / fh, "0 ") + a.einheit_hoehe_text +
                      " (" + Format(static_cast<float>(steigen) / fh, "+0 ") +
                      Format(static_cast<float>(fallen) / fh, "0)");
        }
        w.foot = meldung;

        // The extra row.
        const long x = lv.Add("X", "");
        for (int c = 3; c <= w_liste2_spalten; ++c) zelle(x, c, "");
        const int32_t limit = a.gps_wp_pro_route;
        const int32_t anz = static_cast<int32_t>(n);
        if (anz < limit) {
            zelle(x, 2, app::res_txt(1700));
            const float v = static_cast<float>(platform::Val(item(speeds, n)));
            if (v > 0) zelle(x, 7, speed_text(v));
            zelle(x, 10, item(instr, n));
        } else if (anz == limit) {
            zelle(x, 2, app::res_txt(1710));
        } else {
            zelle(x, 2, app::res_txt(1720, anz - limit));
        }
        lv.set_selected(1, false);

        // Insertion row and marks.
        const int32_t letzte = static_cast<int32_t>(lv.Count()) - 1;
        // Moved first and limited afterwards, so mode 2 cannot push the insertion row past the
        // final row.
        if (modus == 2) ++s.route_zeile;
        if (modus == -1) s.route_zeile = letzte;
        if (s.route_zeile > letzte) s.route_zeile = letzte;
        if (modus == 3) {
            for (long p = 1; p <= lv.Count(); ++p)
                lv.set_selected(p, static_cast<size_t>(p - 1) < marks_vorher.size() &&
                                       marks_vorher[static_cast<size_t>(p - 1)]);
        } else if (modus != 0) {
            lv.set_selected(s.route_zeile + 1, true);
        }
        if (modus != 0) {
            ++w.repaints;
            // Brings up to three rows below the insertion row into view first and the row itself
            // last, so that it wins when the list is too low for both.
            lv.EnsureVisible(std::min(s.route_zeile + 3, letzte) + 1);
            lv.EnsureVisible(s.route_zeile + 1);
        }
        // Comes after the scrolling, because the arrow's height depends on the first visible row.
        route_liste_pos(-1);

        // Route-level controls.
        w.m_r_kop = !(route_name(r) == Trim(app::res_txt(1700)) && r.keys.empty());
        const std::string label = app::res_txt(3260);
        w.next_enabled[0] = s.route_akt > 0;
        // Shown numbers count from 1, so at route_akt 4 the previous route is "04" and the next
        // one "06".
        if (w.next_enabled[0])
            w.next_tooltip[0] = label + " " + Format(s.route_akt, "00") + ": " +
                                route_name(route_ref(s.route_akt - 1));
        w.next_enabled[1] = s.route_akt < s.route_max;
        if (w.next_enabled[1])
            w.next_tooltip[1] = label + " " + Format(s.route_akt + 2, "00") + ": " +
                                route_name(route_ref(s.route_akt + 1));

        // While the user types in one of these fields, zweig_feld_geaendert leads here; refilling
        // would replace the text being typed. The commands and the marked block set in
        // route_w_felder then stay as they were, too.
        if (!w.speed_feld_fokus && !w.korr_feld_fokus && !w.anw_fokus) route_w_felder();
        routen_fenster_geaendert();
    } catch (const std::exception& e) {
        platform::report_error(e, "Route_set_W_Liste");
    }
}

void route_w_felder() {
    try {
        ModelState& s = state();
        RoutenFenster& w = routen_fenster();
        const platform::ListView& lv = w.W_Liste2;
        std::vector<std::string> speeds, korr, instr;
        if (s.route_akt >= 0 && s.route_akt <= s.route_max) {
            const route_rec& r = route_ref(s.route_akt);
            speeds = dollar_items(r.speeds);
            korr = dollar_items(r.korr);
            instr = dollar_items(r.instr);
        }
        const long zeilen = lv.Count();

        // Per value: 0 none, 1 one value, 2 different values.
        int st_speed = 0, st_korr = 0, st_anw = 0;
        double v_speed = 0, v_korr = 0;
        std::string v_anw;
        long markiert = 0;
        for (long i = 0; i < zeilen; ++i) {
            const bool sel = lv.Selected(i + 1);
            if (sel && i != zeilen - 1) ++markiert;
            // These are the rows zweig_feld_geaendert writes to: marked rows from row 1 on, or the
            // only row. A marked final row takes part with its preset, although markiert leaves it
            // out.
            if (!((sel && i != 0) || zeilen <= 1)) continue;
            const size_t k = static_cast<size_t>(i);
            const double sp = platform::Val(item(speeds, k));
            const double ko = platform::Val(item(korr, k));
            const std::string& an = item(instr, k);
            // The first row sets the value, and a later different one moves the state to 2, where
            // it stays. Speeds 50, 50 and an empty item read as 50, 50 and 0 and show <var>.
            if (st_speed == 0) { v_speed = sp; st_speed = 1; } else if (sp != v_speed) st_speed = 2;
            if (st_korr == 0) { v_korr = ko; st_korr = 1; } else if (ko != v_korr) st_korr = 2;
            if (st_anw == 0) { v_anw = an; st_anw = 1; } else if (an != v_anw) st_anw = 2;
        }
        const std::string var = "<var>";
        w.speed_feld = st_speed == 0   ? std::string()
                       : st_speed == 2 ? var
                       : v_speed == 0  ? "0"
                                       : speed_text(static_cast<float>(v_speed));
        w.korr_feld = st_korr == 0  ? std::string()
                      : st_korr == 2 ? var
                      : v_korr == 0  ? "0"
                      : v_korr > 0   ? "+" + platform::CStr(v_korr)
                                     : platform::CStr(v_korr);
        w.anw = st_anw == 0 ? std::string() : st_anw == 2 ? var : v_anw;

        // These commands need a marked point, so a mark on the final row alone does not enable
        // them.
        w.m_w_entf = w.m_w_mark = w.m_w_kop = w.m_w_aus = w.m_w_rename = markiert >= 1;
        w.m_w_open = markiert == 1;

        // The one block of marked point rows.
        s.route_mark_von = -1;
        s.route_mark_bis = -1;
        int block = 0; // 0 not started, 1 open, 2 ended
        for (long i = 0; i < zeilen; ++i) {
            const bool sel = lv.Selected(i + 1);
            if (sel && i != zeilen - 1) {
                if (block == 0) {
                    s.route_mark_von = static_cast<int32_t>(i);
                    block = 1;
                } else if (block == 2) {
                    s.route_mark_von = -2;
                }
            } else if (!sel && block == 1) {
                s.route_mark_bis = static_cast<int32_t>(i - 1);
                block = 2;
            }
        }
        // The block is still open here if the final row is marked as well; it then ends at the
        // last point.
        if (block == 1) s.route_mark_bis = static_cast<int32_t>(zeilen - 2);
        routen_fenster_geaendert();
    } catch (...) {
        // The fields stay as far as they were filled; nothing is reported.
    }
}

void route_liste_pos(int32_t r) {
    const ModelState& s = state();
    RoutenFenster& w = routen_fenster();
    if (r == -1) r = s.route_zeile;
    // A row the list does not have leaves the arrow as it is.
    if (r >= w.W_Liste2.Count()) return;
    // The top of the first row lies right below the column headers.
    const float y = w.row_height * static_cast<float>(r + 1 - w.top_index) + w.header_height;
    // top_index counts from 1: with row_height 200, header_height 300 and top_index 3, row 4 gives
    // y = 200 * 2 + 300 = 700. The arrow is hidden when y falls outside the list's height.
    const bool sichtbar = y > 0 && y < w.W_Liste2_height;
    for (LineControl& l : w.Pfeil) l.visible = sichtbar;
    if (!sichtbar) {
        routen_fenster_geaendert();
        return;
    }
    // y is measured from the top of the list, the lines from that of its container. Both lines
    // start at the tip, one ending 60 below and one 60 above it, so the arrowhead points at the
    // upper edge of the insertion row.
    const float spitze = w.W_Liste2_top + y;
    w.Pfeil[0].Y1 = spitze;
    w.Pfeil[0].Y2 = spitze + 60;
    w.Pfeil[1].Y1 = spitze;
    w.Pfeil[1].Y2 = spitze - 60;
    routen_fenster_geaendert();
}

} // namespace model
