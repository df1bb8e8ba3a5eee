#pragma once
// The printers and the printer output helpers: the printer collection with its PDF file
// entry, the program's current printer, the printer check before every printout
// (drucker_pruefen), one line of text on a filled box (druck_textbox), axis labels that do
// not run into each other (druck_legende) and the print-sheet scroll bars of the drawing
// control panel (blatt_rollbalken).
//
// The drawing window and the drawing control panel are reached through the few values
// below (zeich, the sheet scroll bars); the windows take them over when they are built.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/ausgabe.h"

namespace print {

// A scroll bar of the drawing control panel: range and value.
struct Rollbalken {
    int16_t min = 0;
    int16_t max = 0;
    int16_t value = 0;
    bool visible = false;
};

struct PrintState {
    // The current printer and its position in the printer collection (-1: not yet chosen).
    std::unique_ptr<Drucker> drucker;
    int32_t drucker_index = -1;
    // -1 while a test strip of the drawing is asked for instead of the full printout.
    int16_t teststreifen = 0;
    // The colour in which druck_textbox prints (set by the drawing printouts).
    int32_t druck_farbe = 0;
    // Axis-label memory of druck_legende: the axis of the last call and the extent of the
    // last label written along it.
    int16_t legende_achse = 0;
    float legende_links = 0, legende_rechts = 0, legende_oben = 0, legende_unten = 0;
    // Print-sheet position (in sheets) and the control panel's sheet scroll bars with their
    // number labels; blatt_sync is -1 while blatt_rollbalken moves the bars.
    float blatt_pos_x = 0, blatt_pos_y = 0;
    int16_t blatt_sync = 0;
    Rollbalken blatt_x, blatt_y;
    std::string blatt_x_num, blatt_y_num;
    bool blatt_x_num_visible = false, blatt_y_num_visible = false;
    // The drawing window's surface (nullptr while there is none).
    Ausgabe* zeich = nullptr;
    // What the heading of a drawing reads of the drawing and its control panel: the scale
    // denominator of the last drawing (0 before the first), the map picture, whether
    // waypoints and tracks are drawn, and the track and map titles. The drawing windows
    // keep these up to date.
    struct Zeichnung {
        int32_t massstab = 0;
        std::string karte_datei;
        int16_t zeigen_w = 0;
        int16_t zeigen_t = 0;
        std::string track_titel;
        std::string karte_titel;
    } zeichnung;
    // The printer choice dialog offers its test-strip button (set by the printout before
    // the printer check).
    bool strip_sichtbar = false;
    // Shows the printer choice dialog modally; true when a printer is chosen as it closes.
    // Installed by the dialog.
    std::function<bool()> selprinter_zeigen;
    // Shows the heading dialog of a drawing modally for the printer (pri 1) or the drawing
    // window (0); afterwards that target's font size is the heading's. Installed by the
    // dialog.
    std::function<void(int16_t pri)> print_head_zeigen;
    // The heading the heading dialog left (its label headline); a trailing "<###>" stands
    // for the scale text.
    std::string kopf_text;
};

PrintState& state();
// A fresh state (tests); the collection and factory hooks stay.
void reset_state();

// --- The printer collection ---

// The device names of the installed printers in the platform's order, then the PDF file
// entry (text 8900).
std::vector<std::string> drucker_sammlung();
// The name of the PDF file entry.
std::string pdf_eintrag_name();
// Creates the printer object for an entry of the collection (pdf: the PDF file entry).
using DruckerFabrik = std::function<std::unique_ptr<Drucker>(const std::string& name, bool pdf)>;
// Replace the collection and the factory (tests); nullptr restores the platform's.
using SammlungFn = std::function<std::vector<std::string>()>;
SammlungFn set_drucker_sammlung(SammlungFn fn);
DruckerFabrik set_drucker_fabrik(DruckerFabrik fn);

// The current printer: the one chosen last, at first the system's default printer (the PDF
// file entry when the system has none).
Drucker& drucker();
// Makes entry index of the collection the current printer (nothing for an index outside).
void drucker_waehlen(int32_t index);
// The position of the system's default printer in the collection.
int32_t standard_drucker_index();
// Puts a printer object in place of the current one (tests).
void drucker_setzen(std::unique_ptr<Drucker> d, int32_t index);

// --- Output helpers ---

// Writes text on a filled box of its size at (x, y): ziel 0 on the drawing window in its
// colour, else on the printer in druck_farbe on white with the box shown in the preview
// (white taken as black there). Without pos_behalten the line is ended after the text.
// A step that fails is skipped.
void druck_textbox(const std::string& text, float x, float y, int16_t& ziel, int32_t hinter,
                   bool pos_behalten);
// Writes an axis label at (x, y) unless it overlaps the last label of the same axis
// (achse 0: side by side, else stacked) or, on paper, leaves the page. True when written.
bool druck_legende(const std::string& text, float x, float y, int16_t& ziel, int16_t& achse);
// The printer check before a printout: shows the printer choice dialog, sets the page up
// (quer -1 landscape, 0 portrait) and warns (text 4890) when the page does not suit. True
// when printing may go on.
bool drucker_pruefen(int16_t& quer);
// Puts the sheet scroll bars and their number labels in step with the sheet position.
void blatt_rollbalken();

// Texts of the printer collection.
inline constexpr int txt_pdf_eintrag = 8900;

} // namespace print
