#pragma once
// The trim panel TrimT of the drawing control panel: the five category boxes, "manuell",
// the run over categories and points with its counters and progress bar, the candidate frame
// "Punkt" with "ja", "alle", "nein", the neighbour and zoom buttons, and the ways out ("OK"
// keeps the result, "Abbr" restores the track as it was when the panel opened).
//
// The run lives on the window thread: it lets pending window events run at its start, at
// most once a second and after every preview, so that "Abbr" or a further answer can arrive
// meanwhile; the state below is shared by those clicks.
#include <array>
#include <cstdint>

#include "draw/trim_suche.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace ui {

class zeich_st;

// Texts of our own for the trim panel.
inline constexpr int txt_trim_pause = 9800;  // the frame caption's addition for a pause

struct ZeichStTrim {
    explicit ZeichStTrim(zeich_st& panel);

    // --- Controls (children of TrimT) ---
    std::array<QCheckBox*, 5> trim_kat_o{};
    QWidget* progress = nullptr;
    QCheckBox* Trim_man = nullptr;
    std::array<QPushButton*, 5> Trim_ok{};  // 0 "Trim", 1 "ja", 2 "alle", 3 "OK", 4 "nein"
    QPushButton* Trim_abbr = nullptr;
    QLabel* trim_msg = nullptr;
    QGroupBox* Trim_Frame1 = nullptr;
    std::array<QPushButton*, 2> Trim_zoom{};
    std::array<QPushButton*, 3> Trim_trackp{};  // 0 "<", 1 ">", 2 back to the candidate
    QLabel* Trim_Label1 = nullptr;

    // --- Trim state ---
    draw::TrimSuche suche;        // category, current point, candidate's end, first point
    int32_t trim_gefunden = 0;    // -1 while a candidate waits for an answer
    int32_t trim_max_start = 0;   // last point index when the panel opened
    int32_t trim_alle_kat = -1;   // the category answered with "alle", -1 none
    uint32_t trim_farbe = 0;      // normal back colour of the category boxes
    draw::TrimZaehler trim_zaehler{};
    // Counts the clicks that drive the run; a click whose run was taken over by a later one
    // (clicked while the first let events run) ends there.
    uint64_t lauf_nr = 0;

    // Opens the panel for a trim from point zeich_st::trim_von on (the undo copy is the
    // caller's): the Ready state with the stored categories.
    void trim_oeffnen();
    void Trim_ok_Click(int index);
    void Trim_abbr_Click();
    void Trim_trackp_Click(int index);
    void Trim_zoom_Click(int index);
    void Trim_Frame1_MouseMove(int Button, int Shift, double X, double Y);
    // Brings the current track point into view when it lies outside the middle 80 % of the
    // drawing (same scale), then makes "ja" the default button.
    void trim_punkt_zeigen();
    // For a trim that runs by itself after a receiver read: true unticks "manuell" and hides
    // "Abbr", false shows "Abbr" again.
    void trim_knoepfe(bool automatisch);
    // Enter on the panel: clicks the trim panel's default button ("Trim", "ja" or "OK") while
    // it is shown; false when the key is not the trim's.
    bool eingabe_taste();

private:
    zeich_st& p_;
    QPushButton* standard_ = nullptr;
    void standard_setzen(QPushButton* b);
    void bauen();
    // "OK": keeps the result and closes the panel (speichern false: without writing the
    // chosen categories, for an empty track).
    void schliessen(bool speichern);
    void lauf(int index);
    void aktion();
    void pass_fertig();
    void fertig();
    void kandidat_zeigen();
    void vorschau(int32_t von, int32_t bis);
    void abbr_setzen(double links, double oben);
    // Lets pending window events run; false when a later click took over the run.
    bool ereignisse(uint64_t nr);
};

// Connects the panel's trim hooks (Trim_ok_Click, trim_aktiv, trim_knoepfe, and trim_oeffnen,
// which the delete menu's "Trimmen" entry calls after the undo copy).
void trim_installieren();

} // namespace ui
