/*
 * Carries out the main window's menu and list choices by updating shared state and then sorting or
 * refreshing the waypoint list to match. Sort order, format, datum and zone are read from state
 * that the window has set beforehand, while unit, grid and time-zone handlers receive the menu
 * index as an argument. A new position format runs the zone and datum handlers itself, so part of
 * the sorting happens inside them. Drawing, route chooser, calibration and help are reached
 * through optional callbacks, which are tested before they are called.
 */
#include "ui/main/form1_view.h"

#include <exception>

#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/profile_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/trackpoints.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/main/form1_files.h"
#include "ui/base/translation.h"

namespace ui {

namespace {

// The time-zone input box refuses a rule beyond 24 hours from UTC.
constexpr int txt_zeitzone_zu_weit = 10101;

// Cyan in blue-green-red byte order: blue FF, green FF, red 00. Read as red-green-blue the same
// number would be yellow.
constexpr uint32_t farbe_cyan = 0xFFFF00;

// Sort orders with their own meaning.
constexpr int16_t sort_routen_abstand = 11;
constexpr int16_t sort_track_abstand = 12;

bool gradformat(int16_t posform) {
    return posform >= 0 && posform <= 2;
}

// The speed unit that goes with a distance unit (and back): km, mi and NM only.
bool passende_einheit(int16_t i) {
    return i >= 0 && i <= 2;
}

// Makes the marks behave like a radio group: entry i is set and the others are cleared. An i
// outside 0 .. N-1 matches no entry and leaves the whole group unmarked.
template <size_t N>
void nur_pruefen(std::array<bool, N>& marken, int16_t i) {
    for (size_t k = 0; k < N; ++k) marken[k] = static_cast<int16_t>(k) == i;
}

// Index, factor, text and menu mark must change together, because the lists show values computed
// with the factor next to the text. Nothing is saved or redrawn here; callers do that around it.
void speed_setzen(int16_t i) {
    app::AppState& a = app::state();
    const app::Einheit& e = app::einheit_speed_tab(i);
    a.einheit_speed = i;
    a.fakt_speed = e.faktor;
    a.einheit_speed_text = e.text;
    nur_pruefen(a.profil_menus.einh_s, i);
}

void dist_setzen(int16_t i) {
    app::AppState& a = app::state();
    const app::Einheit& e = app::einheit_dist_tab(i);
    a.einheit_dist = i;
    a.fakt_dist = e.faktor;
    a.einheit_dist_text = e.text;
    nur_pruefen(a.profil_menus.einh, i);
}

// What follows a change of the distance or speed unit.
void einheiten_auffrischen() {
    model::wp_dist_update();
    // Also under the orders that do not sort column 4 anew (or none chosen).
    model::wp_dist_kopf();
    // The route lists and the drawing window are brought up to date only while they are open.
    if (model::state().routen_offen) model::lists_refresh();
    if (app::state().zeich_offen) {
        const Form1AnsichtNachbarn& n = form1_ansicht_nachbarn();
        if (n.zeich_st_sprache) n.zeich_st_sprache();
        if (n.track_kumulieren) n.track_kumulieren();
    }
}

// The rule typed into the input box, as it reads: the first comma becomes a point; "" keeps
// the rule. A rule whose offset no time zone has is refused with a word, and keeps the rule too.
std::string regel_fragen(int prompt, const std::string& regel) {
    // The comma is replaced before the check, so a rule typed as "+5,5" is tested and returned as
    // "+5.5".
    const std::string r =
        app::comma_to_point(app::finbox(app::res_txt(prompt), "UTC +-", regel, "", "", "", false));
    if (r.empty() || app::zeitzone_regel_gilt(r)) return app::zeitzone_regel_form(r);
    platform::MsgBox(app::res_txt(txt_zeitzone_zu_weit, r), platform::vbExclamation, app::res_txt(1890));
    return std::string();
}

void zeitzone_erklaeren() {
    app::zeitzone(platform::NowUtc(), true);
}

} // namespace

Form1AnsichtNachbarn& form1_ansicht_nachbarn() {
    static Form1AnsichtNachbarn n;
    return n;
}

Form1Ansicht& form1_ansicht() {
    static Form1Ansicht a;
    return a;
}

// Assigns fresh values to the existing static objects, so references obtained earlier stay valid
// and see the reset state.
void reset_form1_ansicht() {
    form1_ansicht() = Form1Ansicht{};
    form1_ansicht_nachbarn() = Form1AnsichtNachbarn{};
}

// One table serves both the list menu and the home menu. The position is the menu index, so
// reordering it changes what an entry selects; index 5 is the free input and has no rule here.
const std::array<const char*, 5>& zeitzone_vorgaben() {
    static const std::array<const char*, 5> r = {"+0", "+1 L3 L10", "+0 L3 L10", "-5 F4 L10",
                                                 "+10 L10 L3"};
    return r;
}

// The position in the result is what geo state keeps as the zone, and it is not always the zone
// number. For format 3 entry 32 is "Zone 32", but for format 5 the numbering starts at 0 behind
// "Zone auto", so entry 3 is "Zone 2". Formats without zones give an empty list and -1.
std::vector<std::string> zonen_liste(int16_t posform, int16_t& gewaehlt) {
    std::vector<std::string> z;
    gewaehlt = -1;
    auto nummern = [&](int von, int bis) {
        z.push_back("Zone auto");
        for (int i = von; i <= bis; ++i) z.push_back("Zone " + std::to_string(i));
        gewaehlt = 0;
    };
    switch (posform) {
    case 3: // UTM
    case 4: // MGRS
        nummern(1, 60);
        break;
    case 5: // Gauss-Krueger
        nummern(0, 5);
        break;
    case 7: // Lambert
        // The byte E9 is an e with acute accent in Latin-1, so this text is not UTF-8. Lambert
        // preselects entry 2 instead of "Zone auto".
        z = {"Zone auto", "Zone 1", "Zone 2 \xE9td", "Zone 3", "Zone 4"};
        gewaehlt = 2;
        break;
    default:
        break;
    }
    return z;
}

// --- Sort order, format, datum and zone ---

void sort_Click() {
    model::ModelState& m = model::state();
    const int16_t order = model::standin().form1.sort;
    if (order == sort_track_abstand && draw::state().trackp_max < 0)
        platform::MsgBox(app::res_txt(1280), platform::vbCritical);
    if (order == sort_routen_abstand) {
        // The chooser's list: every route, preselected from the route mask.
        std::vector<bool> gewaehlt;
        // route_max is the last index, not a count. Routes beyond the end of the stored mask count
        // as not selected: with route_max 3 and the mask "101" the flags are 1, 0, 1, 0.
        for (int32_t r = 0; r <= m.route_max; ++r)
            gewaehlt.push_back(static_cast<size_t>(r) < m.route_auswahl.size() &&
                               m.route_auswahl[static_cast<size_t>(r)] == '1');
        if (m.route_max >= 0) {
            const Form1AnsichtNachbarn& n = form1_ansicht_nachbarn();
            if (n.selrou_zeigen) n.selrou_zeigen(app::res_txt(3840), gewaehlt);
            else nicht_verfuegbar();
        }
        std::string maske;
        // The mask is rebuilt at full length even if the chooser was not shown, so it has one
        // character per route afterwards, or is empty when there are no routes.
        for (bool g : gewaehlt) maske += g ? '1' : '0';
        m.route_auswahl = maske;
        model::route_spalte_waehlen(maske);
    }
    model::route_list_zeich();
    // The range check keeps an unset or unknown order from reaching the column lookup.
    if (order >= 0 && order < model::sort_orders) model::wayp_sort(model::sort_order_column(order));
}

void sort_oben_Click() {
    try {
        model::Form1Standin& f = model::standin().form1;
        // The window has already stored the new state, so a nonzero value means the option was
        // just switched on.
        if (f.sort_oben != 0) {
            model::sort_oben_do(1);
            return;
        }
        const platform::ListView& lv = model::state().Waypl2;
        // Compares the leading star of each row with its selection, counting rows from 1. With
        // stars on rows 1 and 2 and rows 1, 2 and 5 selected, row 5 differs and the search stops.
        // An empty list counts as equal.
        bool gleich = true;
        for (long pos = 1; pos <= lv.Count() && gleich; ++pos) {
            const bool stern = !lv.Text(pos).empty() && lv.Text(pos)[0] == '*';
            if (stern != lv.Selected(pos)) gleich = false;
        }
        if (gleich) {
            model::sort_oben_do(0);
        } else {
            // The marks changed since the rows went to the top: the newly marked rows go up.
            f.sort_oben = 1;
            // Recurses once at most, since sort_oben is now 1 and the first branch returns.
            sort_oben_Click();
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "sort_oben_Click");
    }
}

void posform_Click() {
    try {
        geo::GeoState& g = geo::state();
        app::AppState& a = app::state();
        const Form1AnsichtNachbarn& n = form1_ansicht_nachbarn();
        const int16_t pf = g.posform;
        if (a.zeich_einst.zeich_status != 0) {
            a.zeich_einst.zeich_status = 0;
            if (n.zeich_verbergen) n.zeich_verbergen();
        }
        g.vorgabe_lat.clear();
        g.vorgabe_lon.clear();
        g.vorgabe_zone.clear();

        // Passing through -1 resets zone_vorher without sorting. A following "Zone auto" (0) then
        // does not sort either, while Lambert's entry 2 does.
        g.zone = -1;
        g.zone_liste.clear();
        zone_Click();
        int16_t wahl = -1;
        g.zone_liste = zonen_liste(pf, wahl);
        g.zone_enabled = !g.zone_liste.empty();
        if (wahl >= 0) {
            g.zone = wahl;
            zone_Click();
        }

        bool datum_neu = false;
        if (pf >= 0 && static_cast<size_t>(pf) < g.datum_vorgabe.size()) {
            const std::string vorgabe = platform::Trim(g.datum_vorgabe[static_cast<size_t>(pf)]);
            for (size_t d = 0; d < g.datum_liste.size(); ++d) {
                if (g.datum_liste[d] != vorgabe) continue;
                // Only a real change of datum runs the handler. A default that is not in the list
                // leaves the current datum in place.
                if (g.datum != static_cast<int16_t>(d)) {
                    g.datum = static_cast<int16_t>(d);
                    datum_neu = true;
                    Datum_Click();
                }
            }
        }

        // The sort list names its coordinate columns differently for degree formats and for grid
        // formats, so the two texts are exchanged to suit the new format.
        if (n.sort_eintrag_ersetzen) {
            if (gradformat(pf)) {
                n.sort_eintrag_ersetzen(app::res_txt(960), app::res_txt(930));
                n.sort_eintrag_ersetzen(app::res_txt(950), app::res_txt(940));
            } else {
                n.sort_eintrag_ersetzen(app::res_txt(930), app::res_txt(960));
                n.sort_eintrag_ersetzen(app::res_txt(940), app::res_txt(950));
            }
        }

        // Datum_Click has already sorted with the new format, so a second pass is needed only when
        // the datum stayed the same.
        if (!datum_neu) model::wayp_sort(5);

        // The calibration is abandoned before the message appears, and the drawing window gets its
        // final state once the message is closed.
        if (n.kalibrierung_laeuft && n.kalibrierung_laeuft()) {
            if (n.kalibrierung_aufgeben) n.kalibrierung_aufgeben();
            platform::MsgBox(app::res_txt(1220), platform::vbCritical);
            if (n.kalibrierung_ende) n.kalibrierung_ende();
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "posform_click");
    }
}

void Datum_Click() {
    model::wayp_sort(5);
}

void zone_Click() {
    const int16_t z = geo::state().zone;
    Form1Ansicht& v = form1_ansicht();
    // Sorting is skipped without a zone and when "Zone auto" follows "Zone auto" or no zone. From
    // 0 to 3 and from 3 back to 0 it sorts; from -1 to 0 it does not.
    if (!(z < 0 || (z == 0 && v.zone_vorher <= 0))) model::wayp_sort(5);
    v.zone_vorher = z;
}

// --- Units ---

void einh_Click(int16_t i) {
    app::AppState& a = app::state();
    nur_pruefen(a.profil_menus.einh, i);
    a.einheit_dist = i;
    // The matching speed unit is offered only for indices 0 .. 2 and only if it is not already
    // set. With speed 0, choosing distance 1 asks, while choosing distance 3 changes the distance
    // alone.
    if (i != a.einheit_speed && passende_einheit(i)) {
        if (platform::MsgBox(app::res_txt(746, app::einheit_speed_tab(i).text),
                             platform::vbYesNo | platform::vbQuestion) == platform::vbYes)
            speed_setzen(i);
    }
    // The new index is already in the shared state here, including a speed unit just accepted.
    // Factor and text of the distance follow in dist_setzen, before the lists are refreshed.
    app::flags_write();
    dist_setzen(i);
    einheiten_auffrischen();
}

void einh_s_Click(int16_t i) {
    app::AppState& a = app::state();
    nur_pruefen(a.profil_menus.einh_s, i);
    a.einheit_speed = i;
    // The mirror image of einh_Click: here the distance unit is offered to go with the speed.
    if (i != a.einheit_dist && passende_einheit(i)) {
        if (platform::MsgBox(app::res_txt(745, app::einheit_dist_tab(i).text),
                             platform::vbYesNo | platform::vbQuestion) == platform::vbYes)
            dist_setzen(i);
    }
    app::flags_write();
    speed_setzen(i);
    einheiten_auffrischen();
}

void einh_alt_Click(int16_t i) {
    app::AppState& a = app::state();
    nur_pruefen(a.profil_menus.einh_alt, i);
    a.einheit_hoehe = i;
    // Heights have no partner unit, so nothing is asked. Factor and text must be set before the
    // updates below, which show heights in the new unit.
    app::flags_write();
    const app::Einheit& e = app::einheit_hoehe_tab(i);
    a.fakt_hoehe = e.faktor;
    a.einheit_hoehe_text = e.text;
    model::wp_dist_update();
    if (model::state().routen_offen) model::lists_refresh();
    if (a.zeich_offen && form1_ansicht_nachbarn().zeich_st_sprache) form1_ansicht_nachbarn().zeich_st_sprache();
    model::wayp_sort(2);
}

void ei_grid_u_Click(int16_t i) {
    app::AppState& a = app::state();
    // Entries 0 and 1 are alternatives, and entry 3 is an independent switch that each click
    // reverses. The marks are then derived again from the two flags, so they cannot drift from the
    // state.
    if (i == 0 || i == 1) {
        a.gitter_km = i == 1;
        model::wayp_sort(5);
    } else if (i == 3) {
        a.utm_null = !a.utm_null;
    }
    auto& m = a.profil_menus.ei_grid_u;
    m[0] = !a.gitter_km;
    m[1] = a.gitter_km;
    m[3] = a.utm_null;
    app::flags_write();
}

// --- Time zones ---

void Zeit_LZ_Click(int16_t i) {
    app::AppState& a = app::state();
    if (i >= 0 && i <= 4) {
        a.zeitzone_liste = zeitzone_vorgaben()[static_cast<size_t>(i)];
    } else if (i == 5) {
        const std::string r = regel_fragen(1360, a.zeitzone_liste);
        if (!r.empty()) a.zeitzone_liste = r;
    }
    // Entry 5 gets the mark even when the input was empty or refused and the previous rule
    // remains.
    nur_pruefen(form1_ansicht().Zeit_LZ, i);
    model::save_state().form1_Zeit_LS = app::res_txt(1370, a.zeitzone_liste);
    zeitzone_erklaeren();
    model::state().wayp_geaendert = true;
}

void Zeit_Z_Click(int16_t i) {
    app::AppState& a = app::state();
    if (i >= 0 && i <= 4) {
        a.zeitzone_heim = zeitzone_vorgaben()[static_cast<size_t>(i)];
    } else if (i == 5) {
        // The stored rule as it reads, or none when it can be no time zone's (as the profile
        // reads it).
        a.zeitzone_heim = app::zeitzone_regel_form(app::ini_read(a.profil, "Time"));
        const std::string r = regel_fragen(1380, a.zeitzone_heim);
        if (!r.empty()) a.zeitzone_heim = r;
    }
    nur_pruefen(form1_ansicht().Zeit_Z, i);
    a.profil_menus.Zeit_S_caption = app::res_txt(1390, a.zeitzone_heim);
    form1_ansicht().Zeit_S_caption = a.profil_menus.Zeit_S_caption;
    // Saved before the rule is explained, so an exception there does not lose the choice.
    app::ini_write(a.profil, "Time", a.zeitzone_heim);
    // The home rule is explained in place of the list's rule, which is put back afterwards.
    const std::string liste = a.zeitzone_liste;
    a.zeitzone_liste = a.zeitzone_heim;
    try {
        zeitzone_erklaeren();
    } catch (...) {
        // An exception must not leave the list working with the home rule, so its own rule is
        // restored before the error is passed on.
        a.zeitzone_liste = liste;
        throw;
    }
    a.zeitzone_liste = liste;
}

void Zeit_LH_Click() {
    if (form1_ansicht_nachbarn().hilfe) form1_ansicht_nachbarn().hilfe(160);
    else nicht_verfuegbar();
}

void Zeit_H_Click() {
    Zeit_LH_Click();
}

// --- List appearance and title ---

void back_b_Click() {
    app::AppState& a = app::state();
    // Any colour other than cyan switches to cyan, and cyan switches back to the standard colour.
    // The menu mark is taken from the result.
    a.liste_farbe = a.liste_farbe == farbe_cyan ? a.farbe_standard : farbe_cyan;
    a.profil_menus.back_b = a.liste_farbe == farbe_cyan;
    app::flags_write();
    forms_sprache();
}

void wayp_titel_GotFocus() {
    app::state().fokus_neu = true;
}

bool wayp_titel_Click(const std::string& titel) {
    bool alles = app::state().fokus_neu && !titel.empty() && titel[0] == '<';
    // The first click uses up the focus flag whatever the title is. For "<title>" the first click
    // gives true and the next gives false, so a later click can place the cursor normally.
    app::state().fokus_neu = false;
    return alles;
}

void wayp_titel_KeyPress() {
    // Any key press marks the list as changed, without comparing the title text.
    model::state().wayp_geaendert = true;
}

} // namespace ui
