#pragma once
// The scale step of a drawing pass: the scale at which the view box fills the inner area,
// the scale of the drawing by the control panel's scale mode, the centring of the overview
// on the sheet, the print-sheet scroll bars and the window caption.
#include <cstdint>
#include <string>

#include "engine/durchgang.h"
#include "print/druck_hilfen.h"

namespace engine {

// The scale at which a view of x by y metres fills the inner area (whole denominators).
int32_t massstab_passend(float x, float y, float innen_breite, float innen_hoehe);
// The scale rounded to a step of 500 (from 2000 on) or 100: up in the overview, else to the
// nearest step.
int32_t massstab_runden(int32_t m, bool uebersicht);
// Maximum of the sheet scroll bars: 10 per whole sheet that the overview spans at the print
// scale s, at most 30000.
int16_t blatt_maximum(int32_t massstab_uebersicht, int32_t s);
// Gives both sheet bars the new maximum; the vertical bar keeps its distance from its
// maximum end where it can.
void blatt_maxima_setzen(int16_t neu);

// Centres the overview's view box on the inner area at the scale set (in a grid by the
// box's four corners) and sets box_mitte to the box's middle. The scale step does it unless
// a web map is shown, whose pass does it when it reads no view of the page.
void uebersicht_zentrieren();

// The caption of the drawing window for the scale (or for an uncalibrated picture).
std::string zeich_caption(int32_t massstab, int16_t karte_status);

// The whole step is massstab_setzen (engine/durchgang.h): the scale mode from the control
// panel; neustart after the user switched to the overview at question 5185.

} // namespace engine
