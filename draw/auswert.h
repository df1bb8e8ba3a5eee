#pragma once
// The track evaluation: with the track editing mode on, every change of the current point,
// the marked range, a point's flags or the track ends in auswert, which writes the report
// of the current point or the statistics of the marked range into the panel's evaluation
// box, sets the range and delete menus, the point controls and the markers, and follows
// the point with the view when it leaves the drawing.
//
// No widgets here: the box is kept as (line, column, text, highlight) items and the
// controls' values in auswert_panel(); the drawing control panel shows them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geo/state.h"

namespace draw {

// The evaluation box as the report prints into it. Columns are character columns counted
// from 1; a tab moves to a column, or to that column of the next line when the print
// position lies beyond it.
struct AuswEintrag {
    int16_t zeile = 0;
    int16_t spalte = 1;
    std::string text;
    bool gelb = false;  // on a yellow field of the text's own width
    bool tab = false;   // a tab moved the print position to its column
    bool operator==(const AuswEintrag&) const = default;
};

struct AuswBox {
    std::vector<AuswEintrag> eintraege;
    std::vector<int16_t> gelbe_zeilen;  // lines with a yellow bar across the whole box
    int16_t zeile = 0;                  // the print position
    int16_t spalte = 1;
    uint32_t stand = 0;                 // counts every change (the window repaints on it)
    bool nach_tab = false;              // the print position was set by a tab

    void cls();
    void tab(int16_t s);
    // Prints t at the print position; with zeilenende the next print starts a new line.
    void print(const std::string& t, bool zeilenende = false, bool gelb = false);
    void zeilenende();
    // A yellow bar across the current line; the print position returns to its column 1.
    void balken();
    // The text of line z as the box shows it (columns filled with blanks).
    std::string zeile_text(int16_t z) const;
    int16_t zeilen() const;
};

struct MenueEintrag {
    std::string caption;  // empty: the caption the window gave it
    bool checked = false;
    bool enabled = true;
    bool operator==(const MenueEintrag&) const = default;
};

// What the evaluation sets in the drawing control panel.
struct AuswertPanel {
    AuswBox Ausw;
    // The warning label, shown for a second at the box's print line.
    std::string Warn_caption;
    bool Warn_visible = false;
    int16_t Warn_zeile = 0;
    // Range menu mark (0 .. 10), delete menu loesch (0 .. 15), new-waypoint menu neu_WP.
    std::array<MenueEintrag, 11> mark{};
    std::array<MenueEintrag, 16> loesch{};
    std::array<MenueEintrag, 3> neu_WP{};
    // The scope option: 0 point, 1 range.
    int16_t ausw_sel = 0;
    // The point controls: check box values 0, 1 or 2 (greyed).
    int16_t Pause = 0;
    int16_t beschr = 0;
    std::string beschr_feld;
    int16_t Abschnitt = 0;
    bool Farbe_box_visible = false;
    int16_t Farbe = 0;  // the chosen colour option 1 .. 6; 0 none
    // The step buttons "<<", ">>", "<<<", ">>>", "<<<", ">>>".
    std::array<bool, 6> first_enabled{};
    // The follow option "Trackpunkt folgen" as the panel holds it (0 or 1).
    int16_t auto_pan = 0;
    // Counts the times the point scroll bar was disabled and enabled again after the view
    // followed the point (the panel does the same to its bar).
    uint32_t punkt_index_neu = 0;
    // Counts the evaluations that wrote into the panel (the window refreshes on it).
    uint32_t stand = 0;
};

AuswertPanel& auswert_panel();

// What the evaluation needs of neighbours built elsewhere; each may stay empty.
struct AuswertNachbarn {
    // The panel shows what auswert_panel() holds; warn shows the warning label now.
    std::function<void()> anzeigen;
    std::function<void()> warn_anzeigen;
    // Track playback runs (not 0) and the live receiver position is recorded.
    std::function<int16_t()> play_aktiv;
    std::function<bool()> akt_pos_aktiv;
    // The profile diagram: its x position of track point i (negative: none), and drawing it
    // into the drawing window's diagram band.
    std::function<float(int32_t i)> diag_x;
    std::function<void(int16_t ziel)> diagramm_zeichnen;
};
AuswertNachbarn& auswert_nachbarn();

// What auswert keeps between calls.
struct AuswertStand {
    bool hysterese_gelesen = false;
    float hysterese = 5;     // metres (INI key ALT_SPIEL of section Main; 0 or none: 5)
    int32_t trackp_max = 0;  // the last evaluated state: the range report is a cache of it
    int32_t mark_von = 0;
    int32_t mark_bis = 0;
    uint64_t revision = 0;   // the track data's revision (draw::state().trackp_revision)
    int16_t sprache = -1;    // the language the range report was written in
    double fehler_zeit = -1e9;  // monotonic time of the last error message
    uint64_t aufrufe = 0;    // calls of auswert
    uint64_t bereich_paesse = 0;  // passes over a range
    // The pauses and track starts of the whole track for the delete menu, counted once per
    // state of the points (their revision, last index and array).
    bool zaehlung_da = false;
    uint64_t zaehlung_revision = 0;
    int32_t zaehlung_max = -1;
    const void* zaehlung_daten = nullptr;
    int32_t pausen = 0;
    int32_t trackanfaenge = 0;
    uint64_t zaehl_paesse = 0;    // passes over the whole track for these counts
};
AuswertStand& auswert_stand();
void reset_auswert();

// The statistics of the points von .. bis.
struct BereichStatistik {
    float weg = 0;            // path, distance unit
    float weg_ohne_pausen = 0;
    float luftlinie = 0;      // straight line first -> last
    float richtung = 0;       // its bearing, degrees
    int32_t pausen = 0;       // pause starts after the first point
    int32_t tracks = 0;       // track starts after the first point
    int32_t erste_zeit = 0;   // first valid time
    int32_t letzte_zeit = 0;  // last valid time
    int32_t fahrzeit = 0;     // moving time, seconds
    int32_t dauer = 0;        // last - first valid time
    bool ohne_zeit = false;   // a point without a valid time
    bool zeit_fehler = false; // times run backwards or add up beyond 2^30 s
    int16_t hoehe_min = 32767, hoehe_max = -32768;
    float anstieg = 0, abstieg = 0;  // metres (the descent negative)
    int16_t hoehe_da = 0;     // 0 no altitude, 1 altitudes, 2 a point without after one with
    int32_t puls_n = 0;
    float puls_summe = 0;
    int16_t puls_min = 32767, puls_max = -32768;
};
// One pass over the range, with the hysteresis in metres for the ascent and descent.
BereichStatistik bereich_statistik(int32_t von, int32_t bis, float hysterese);

// The evaluation (see above). Does nothing while the track editing mode is off or while it
// runs already.
void auswert();

// Shows text for one second in the panel's warning label at the box's print line; no
// window events run meanwhile.
void warn_blinken(const std::string& text);

} // namespace draw
