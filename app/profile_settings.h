#pragma once
// The profile settings: units, list, grid and print options, the receiver's limits and
// protocols, the home time zone, the link port and the start option of the active profile.
#include <cstdint>
#include <string>

namespace app {

// Reads the settings of the active profile into the shared variables and sets the menu
// marks that show them; creates the first profile "Standard" when none is active. A run-time
// error (a unit index outside its table, a number too large) ends it with a critical message
// naming flags__read.
void flags__read();
// Writes Flags, Units2 and Garmin of the active profile and deletes the older keys Units,
// fil_k, fil_t and fil_wp. A run-time error ends it with a critical message naming flags_write.
void flags_write();

// The link ports: none (0), a COM port 1 to 16, or USB and WLAN (100).
bool port_gilt(int p);

// One unit: its name and metres per unit.
struct Einheit {
    const char* text;
    float faktor;
};
// The unit tables by index; an index outside its table is an error ("Subscript out of range").
const Einheit& einheit_dist_tab(int i);
const Einheit& einheit_speed_tab(int i);
const Einheit& einheit_hoehe_tab(int i);

// The packed list, grid and print options of the key Flags.
struct FlagsWert {
    bool druck_sw = false;
    bool utm_null = false;
    bool gitter_km = false;
    int16_t gps_symbolsatz = 0;
    bool liste_blau = false;   // blue list background
    bool gps_hoehe_kom = false;
};
FlagsWert flags_decode(int32_t f);
int32_t flags_encode(const FlagsWert& w);

// The speed averaging and window-in-front options of st_options3 (and the older st_options2).
struct StOptionen {
    int16_t speed_mittel = 0;
    int16_t vorne_modus = 0;
    bool vorne_edit = false;
};
StOptionen st_options3_decode(int32_t s);
StOptionen st_options2_decode(int32_t s);

// The unit indexes of the older key Units.
struct Einheiten {
    int16_t dist = 0;
    int16_t speed = 0;
    int16_t hoehe = 0;
};
Einheiten units_decode(int32_t v);

} // namespace app
