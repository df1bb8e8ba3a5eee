#pragma once
// The main window's choices that shape the waypoint list: the sort order and the marked
// rows on top, the position format, datum and zone, the units, the time zones of the list
// and of the home, the list colour and the title box.
//
// The chosen entries live in the shared state: the sort order in model::standin().form1
// (sort, sort_oben), the format, datum and zone lists in geo::state(), the units, grid
// options, colour and home rule in app::state() with their menu marks in
// app::state().profil_menus. The main window sets the chosen entry there and calls the
// handler; afterwards it shows the state again. What belongs to windows built elsewhere is
// reached through form1_ansicht_nachbarn().
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// Windows and services that these handlers use, installed by their owners.
struct Form1AnsichtNachbarn {
    // The route chooser selrou with its caption and mode "S": every route offered,
    // preselected from the flags (one per route); the user's choice comes back in them.
    // Its cancel deselects every route.
    std::function<void(const std::string& caption, std::vector<bool>& gewaehlt)> selrou_zeigen;
    // Hides the drawing window.
    std::function<void()> zeich_verbergen;
    // A map calibration is in progress (cal_modus above 0).
    std::function<bool()> kalibrierung_laeuft;
    // Abandons it: cal_modus 0, the point marker and the calibration frame hidden.
    std::function<void()> kalibrierung_aufgeben;
    // Puts the drawing window into its state after a calibration.
    std::function<void()> kalibrierung_ende;
    // Replaces an entry of the main window's sort list by another text.
    std::function<void(const std::string& alt, const std::string& neu)> sort_eintrag_ersetzen;
    // The drawing control panel translated again (it shows unit texts).
    std::function<void()> zeich_st_sprache;
    // The running distances and times of the track points computed again.
    std::function<void()> track_kumulieren;
    // Opens the help page of a topic.
    std::function<void(int topic)> hilfe;
};

Form1AnsichtNachbarn& form1_ansicht_nachbarn();

// What the handlers keep and the menu marks they set that the profile settings do not hold.
struct Form1Ansicht {
    int16_t zone_vorher = 0;                // zone entry chosen last
    std::array<bool, 6> Zeit_LZ{};          // check marks of the list time-zone presets
    std::array<bool, 6> Zeit_Z{};           // and of the home presets
    std::string Zeit_S_caption;             // caption of the home time-zone menu
};

Form1Ansicht& form1_ansicht();
// Fresh state and no neighbours installed (tests).
void reset_form1_ansicht();

// The preset time-zone rules of the menus, by item index 0 .. 4.
const std::array<const char*, 5>& zeitzone_vorgaben();

// The zone list of a position format and the entry chosen after a change (-1: no list).
std::vector<std::string> zonen_liste(int16_t posform, int16_t& gewaehlt);

// --- Sort order, format, datum and zone ---
void sort_Click();
void sort_oben_Click();
void posform_Click();
void Datum_Click();
void zone_Click();

// --- Units ---
void einh_Click(int16_t i);
void einh_s_Click(int16_t i);
void einh_alt_Click(int16_t i);
void ei_grid_u_Click(int16_t i);

// --- Time zones ---
void Zeit_LZ_Click(int16_t i);
void Zeit_Z_Click(int16_t i);
void Zeit_LH_Click();
void Zeit_H_Click();

// --- List appearance and title ---
void back_b_Click();
void wayp_titel_GotFocus();
// True when the click is to select the whole title (its first click after the focus, for a
// title that begins with "<").
bool wayp_titel_Click(const std::string& titel);
void wayp_titel_KeyPress();

} // namespace ui
