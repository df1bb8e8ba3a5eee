#pragma once
// The frame step of a drawing pass: the test whether the view changed since the previous
// pass (which forgets the screen caches), the dotted frame of the inner area, the print
// sheets (their boundaries and numbers in the margins) and the check that the view can be
// written in the chosen position format, which fixes the grid zone for the grid.
#include <cstdint>
#include <vector>

#include "engine/durchgang.h"
#include "geo/state.h"

namespace engine {

// What the view-change test compares with the previous pass.
struct VorigeAnsicht {
    int16_t posform = 0;
    int16_t datum = 0;
    geo::pos_rec box_min;
    geo::pos_rec box_max;
    int32_t massstab = 0;
    float blatt_pos_x = 0;
    float blatt_pos_y = 0;
    float rotation = 0;
    float stretch = 0;
    float shear = 0;
    float feld_hoehe = 0;
    float fenster_breite = 0;
    int16_t best_boxen = 0;
    int16_t best_optionen = 0;
    int16_t proj_modus = 0;
};
bool operator==(const VorigeAnsicht& a, const VorigeAnsicht& b);

// The view of the previous pass (all 0 at the start of the program).
VorigeAnsicht& vorige_ansicht();

// The current view as the test sees it, with the drawing window's width.
VorigeAnsicht ansicht_jetzt(float fenster_breite);

// True when the view differs from the previous pass (always when printing or calibrating);
// the view is then stored and the screen caches of all waypoints and track points are
// forgotten.
bool ansicht_pruefen(int16_t ziel, float fenster_breite);

// One sheet boundary: its place as a fraction of the inner width or height (from the left
// or the bottom) and the number of the sheet it starts.
struct Blattgrenze {
    float anteil = 0;
    int32_t nummer = 0;
};

// The number of the sheet at the fraction anteil of the inner area at the sheet position
// pos, for the drawing scale massstab and the print scale s.
int32_t blatt_nummer(float pos, float anteil, int32_t massstab, int32_t s);

// The boundaries from the fractional part of the sheet position up to 1.1 in steps of one
// sheet; in the fixed-scale mode from the right (top) edge.
std::vector<Blattgrenze> blatt_grenzen(float pos, int32_t massstab, int32_t s, bool fest);

// Whether the sheets are shown: not in the mouse mode, the overview larger than the print
// scale but less than 50 times it, and no uncalibrated picture shown.
bool blaetter_zeigen(bool maus_modus, int32_t massstab_uebersicht, int32_t s, int16_t karte_status);

// The check of the view's corners and centre in the chosen position format: sets the
// zone-crossing flag and fixes the centre's zone as the drawing's zone. False when the
// format cannot express them; the caller shows text 5030 (see format_meldung).
bool format_pruefen();

// Text 5030 with the name of the chosen position format in a critical message box.
void format_meldung();

// The whole step is rahmen_zeichnen (engine/durchgang.h).

} // namespace engine
