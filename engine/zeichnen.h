#pragma once
// The drawing engine: one pass, zeich_zeichnen_do, draws the whole picture of the drawing
// window (ziel 0) or prints the current sheet while the window shows it (ziel 1). A pass
// works out the view, sets up the target and runs a fixed sequence of sub-passes (see
// durchgang.h); each reads the options of the drawing control panel directly.
//
// A pass runs as the job ZEI of the operations window or from a direct call. A call while a
// pass runs does not draw: it sets job_abbruch to -2, and the running pass then ends at its
// next test and starts again from the beginning.
#include <cstdint>

#include "geo/state.h"

namespace engine {

// What the engine keeps for the program's lifetime.
struct EngineState {
    // -1 while a pass runs, else 0. The drawing window's mouse and resize handlers do nothing
    // while it is -1.
    int16_t zeichnen_aktiv = 0;
    // The INI key Main/pause_inst, read once: 0 not yet read, -1 when the key is missing or
    // 0 (repeated track positions are then treated specially), else the key's value.
    double pause_inst = 0;
    // The printable sheet, long and short side in millimetres.
    float papier_lang = 0;
    float papier_kurz = 0;
    // Font size of the heading; 0 no heading.
    int16_t kopf_groesse = 0;
    // Passes begun from the restart point (a count for tests and progress).
    int32_t durchgaenge = 0;
    // The shift between the drawn view and the web map's view of the last web-map pass;
    // the zoom frame and the centring commands clear it.
    geo::pos_rec web_versatz;
};

EngineState& state();
void reset_state();

// The drawing pass. Errors after the entry checks do not reach the caller: they are shown
// (" in zeich_zeichnen_do") and end the pass through its closing steps.
void zeich_zeichnen_do(int16_t& ziel);

// Registers the job ZEI (the drawing mode as its parameter) with the job table.
void zei_registrieren();

} // namespace engine
