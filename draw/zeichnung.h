#pragma once
// The values that a drawing pass leaves for the drawing window, the control panel and the
// drawing services: the sheet and field in sheet millimetres, the window factors, the
// scale, the hit map, the blinking objects and the label list. Reached through
// draw::state().zeichnung; the drawing engine writes them in every pass.
#include <cstdint>
#include <string>
#include <vector>

#include "draw/treffer.h"

namespace draw {

// An entry of the deferred label list.
struct BeschriftungEintrag {
    std::string text1;
    std::string text2;
    float x = 0;
    float y = 0;
    int32_t farbe = 0;
};

struct Zeichnung {
    // Size of the drawing field in sheet millimetres (without the diagram band).
    float feld_breite = 0;
    float feld_hoehe = 0;
    // Margins and inner area, sheet millimetres.
    float rand_links = 0;
    float rand_oben = 0;
    float innen_breite = 0;
    float innen_hoehe = 0;
    // Window pixels per sheet millimetre.
    float fenster_fakt_x = 1;
    float fenster_fakt_y = 1;
    // Height of the diagram band (0 none) and the diagram's quantities.
    float diag_hoehe = 0;
    int16_t diag_x_art = 0;
    int16_t diag_y_art = 0;
    // The plot rectangle of the last profile diagram (y grows downwards, so diag_y_oben is
    // the smaller) and the length of its x axis (distance units or seconds).
    float diag_x_links = 0;
    float diag_x_rechts = 0;
    float diag_y_oben = 0;
    float diag_y_unten = 0;
    double diag_x_summe = 0;
    // Scale denominator of the drawing and the one at which the view fills the inner area.
    double massstab = 0;
    double massstab_uebersicht = 0;
    // Window size after it was given the sheet's proportions.
    float zeich_breite = 0;
    float zeich_hoehe = 0;
    // 2 while an uncalibrated map picture is shown.
    int16_t karte_status = 0;
    // -100: no live position drawn.
    float akt_pos_x = -100;
    // The live position for the drawing window's blink timer: y in drawing units (-100
    // none), 0 fresh or -1 stale, the heading arrow's length in drawing units (0 none) and
    // its direction in radians clockwise from north.
    float akt_pos_y = -100;
    int16_t akt_pos_alt = 0;
    float akt_pos_weg = 0;
    float akt_pos_kurs = 0;
    // The drawing window's blink phase: 0 nothing blinks, 1 and 2 alternate.
    int16_t blink_phase = 0;
    // Blinking map objects of the drawing.
    int32_t blink_objekte = 0;
    // The picture shows a circle at every track point: its drawing drew the tracks with the
    // points shown (the panel's option or hand drawing on).
    bool punkte_gezeigt = false;
    // The hit map.
    TrefferKarte pixel_treffer;
    // The deferred label list of the pass (entries in the order added; the count is not
    // limited to 16 bits).
    std::vector<BeschriftungEintrag> beschriftungen;
    // The drawing window's own font name, taken at the first pass of the program run.
    std::string zeich_font;
};

// The deferred label list: text1 a single TAB resets it (nothing is drawn); text1 and text2
// both empty flush it (every entry is handed to the label placement for the target wert,
// 0 window, 1 printer, and the list is emptied); otherwise an entry is appended with the
// colour wert.
void beschriftung_liste(const std::string& text1, const std::string& text2, float x, float y, int32_t wert);

// A placement that the flush hands each entry to in place of the label placement
// (beschriftung_liste_zeichnen, draw/beschriftung.h); nullptr restores that.
using BeschriftungZeichnen = void (*)(const BeschriftungEintrag& e, int16_t ziel);
void set_beschriftung_zeichnen(BeschriftungZeichnen fn);

} // namespace draw
