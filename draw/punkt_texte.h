#pragma once
// The texts the drawing writes beside points: the information text of a waypoint's label
// (comment, position and date as the control panel's waypoint options ask) and the
// additional text of a track mark (running distance, time, altitude, speed or pulse). In
// both a TAB separates the first line from the second.
#include <cstdint>
#include <string>

namespace draw {

// The second text of waypoint i's label on target ziel (1 the printer, otherwise the
// drawing window).
std::string wp_info_text(int32_t i, int16_t ziel);

// The additional text of a track mark at point i, of the kind the control panel's list
// tr_interv_z chooses; einheit appends the unit (kinds 2, 7 and 9 always do). An error is
// reported (" in zusatztext") and gives the empty text.
std::string zusatztext(int32_t i, bool einheit);

// Kinds of the additional text (item data of tr_interv_z's entries).
enum ZusatzArt : int16_t {
    zusatz_keiner = 0,
    zusatz_distanz = 1,
    zusatz_distanz_einheit = 2,
    zusatz_uhrzeit = 3,
    zusatz_fahrzeit = 4,
    zusatz_gesamtzeit = 5,
    zusatz_hoehe = 6,
    zusatz_hoehe_einheit = 7,
    zusatz_tempo = 8,
    zusatz_tempo_einheit = 9,
    zusatz_puls = 10,
};

} // namespace draw
