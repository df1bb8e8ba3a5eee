#pragma once
// The frame of a drawing pass as the sub-passes see it: the values they share during one
// pass, their fixed order, the progress and abort test of their long loops.
//
// Order of the sub-passes (each in its own file; a sub-pass whose condition is false is
// skipped):
//   1 view: format kind, current map and calibration, projection, view extent (sicht.cpp)
//   2 sheet: window and sheet size, printer set-up and heading, margins, hit map (blatt.cpp)
//   3 scale, centring, sheet scroll bars, caption (massstab.cpp)
//   4 map background: frame, web map or scanned maps; when zeigen_k = 1 (hintergrund.cpp)
//   5 end of the pass in three-point calibration (cal_modus = 2, here)
//   6 frame, border scale, print sheet frames, view check (rahmen.cpp)
//   7 proximity areas; zeigen_w = 1 (umkreise.cpp)
//   8 coordinate grid; zeigen_g = 1 (gitter.cpp)
//   9 scale bar and north arrow; not for an uncalibrated picture (umkreise.cpp)
//  10 tracks; zeigen_t = 1 (tracks.cpp)
//  11 routes; zeigen_r 1 or 2 (routen.cpp)
//  12 waypoints; zeigen_w = 1 or zeigen_r 1 or more (wegpunkte.cpp)
//  13 pauses and marks; zeigen_t = 1 and zeigen_pausen or a mark kind (marken.cpp)
//  14 point texts; zeigen_t = 1 and zeigen_txt = 1 (marken.cpp)
//  15 profile diagram; a diagram quantity chosen, no test strip (diagramm.cpp)
//  16 print end, or on the screen the empty-view question and the heading (diagramm.cpp)
//  17 markers of the current point and the marked range; while editing (diagramm.cpp)
#include <array>
#include <cstdint>
#include <string>

#include "platform/flaeche.h"

namespace engine {

// What a sub-pass asks of the frame when it returns.
enum class Schritt {
    weiter,    // the next sub-pass
    abschluss, // straight to the closing steps (an abort, nothing to draw, a message)
    neustart,  // from the restart point without the closing steps (the overview was chosen)
};

// The values the sub-passes share during one pass. A restart keeps them unless a step sets
// them again.
struct Durchgang {
    int16_t ziel = 0;          // 0 the window, 1 the printer
    int16_t format_art = 0;    // 0, 1, 2 the degree formats, -1 a grid format
    int16_t querformat = 0;    // -1 the sheet is landscape
    std::string hinweis_text;  // closing note ("" at the restart point)
    int32_t ohne_platz = 0;    // waypoint labels that found no free place
    int16_t inhalt_flags = 0;  // 1 a map background was drawn, 2 something lies inside
    // From here on errors are ignored (the printout has been sent).
    bool fehler_ignorieren = false;
    // The print heading dialog is still to be shown: it comes once the scale of the
    // printout is known, after the map background (druck_kopf_fragen).
    bool kopf_offen = false;
    // The sizes of the waypoint list, the route list and the track points when the pass
    // began; a yield after which they differ restarts the pass.
    int32_t wayp_max = -1;
    int32_t route_max = -1;
    int32_t trackp_max = -1;
    // The caption column along the left edge (the grid's caption, then the track legend,
    // written upwards): where its next entry starts. Set to (0, feld_hoehe) after the
    // proximity areas, whether they were drawn or not.
    float spalte_x = 0;
    float spalte_y = 0;

    // The window's surface (never null while a pass runs) and the printer's.
    platform::Zeichenflaeche& fenster() const;
    platform::Zeichenflaeche& drucker() const;
    // The surface of the target: the printer when ziel is 1, else the window.
    platform::Zeichenflaeche& ziel_flaeche() const;
    // Notes the sizes of the lists as the pass begins (wayp_max, route_max, trackp_max).
    void listen_merken();
};

// The progress of one long loop: at most about once a second it shows the progress (the
// bar from the fourth time on), lets pending window events run and tests job_abbruch.
// When the waypoints or track points changed during the yield, the pass is asked to start
// again (job_abbruch -2).
class Takt {
public:
    explicit Takt(Durchgang& d);
    // True when the pass must go to its closing steps. anteil is the fraction done (0 .. 1)
    // for the progress bar; a text, when given, goes to op's progress box.
    bool schritt(float anteil, const std::string& text = std::string());
    int male() const { return male_; }

private:
    Durchgang& d_;
    double zeit_;
    int male_ = 0;
};

// Lets events run once and tests the abort flag and the sizes as Takt does; true when the
// pass must go to its closing steps.
bool nachgeben(Durchgang& d);
// The test after events ran: when the waypoints, routes or track points changed in number,
// the pass is asked to start again (job_abbruch -2, unless another value is set). True when
// the pass must go to its closing steps.
bool nach_yield(Durchgang& d);

// Begins a stage of a pass on the operations window: its drawing cleared, the text shown
// and repainted; true when the pass must go to its closing steps (job_abbruch is set).
bool stufe_beginnen(const std::string& text);

// After the window was given the sheet's proportions: a -2 that arose during that resize
// (abbruch_vorher was not -2) is dropped; an abort (1, 2) or an earlier request is kept.
void nach_fensteranpassung(int16_t abbruch_vorher);

// --- The sub-passes (each in its own file) ---
Schritt sicht_bestimmen(Durchgang& d);        // 1
Schritt blatt_einrichten(Durchgang& d);       // 2
// Between 4 and 5 when printing the first sheet: the heading dialog, which offers the scale
// the printout got (a web map sets it from its page); the heading's size is taken from it.
Schritt druck_kopf_fragen(Durchgang& d);
Schritt massstab_setzen(Durchgang& d);        // 3
Schritt hintergrund_zeichnen(Durchgang& d);   // 4
Schritt rahmen_zeichnen(Durchgang& d);        // 6
Schritt umkreise_zeichnen(Durchgang& d);      // 7
Schritt gitter_zeichnen(Durchgang& d);        // 8
Schritt massstab_balken(Durchgang& d);        // 9
Schritt tracks_zeichnen(Durchgang& d);        // 10
Schritt routen_zeichnen(Durchgang& d);        // 11
Schritt wegpunkte_zeichnen(Durchgang& d);     // 12
Schritt marken_zeichnen(Durchgang& d);        // 13
Schritt punkt_texte_zeichnen(Durchgang& d);   // 14
Schritt diagramm_zeichnen(Durchgang& d);      // 15
Schritt druck_ende(Durchgang& d);             // 16
Schritt edit_marker(Durchgang& d);            // 17

// The table of the sub-passes in their order: a name, the condition under which it runs,
// and the procedure. Tests may put a procedure of their own in place of one and restore it.
struct Teilschritt {
    const char* name;
    bool (*laeuft)(const Durchgang& d);
    Schritt (*fn)(Durchgang& d);
};
inline constexpr int teilschritt_anzahl = 17;
std::array<Teilschritt, teilschritt_anzahl>& teilschritte();
// The table as built (for tests that restore it).
std::array<Teilschritt, teilschritt_anzahl> teilschritte_standard();

} // namespace engine
