#pragma once
// Opening a map or a map folder on the drawing control panel and the map options of its
// frame rahmen_k: the best map of the folder, several at once, blinking objects, smooth
// scaling, brightness and the two read-only title boxes.
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace ui {

class zeich_st;

// The controls of rahmen_k that the panel's first build does not have, and the time of the
// last click on "weich".
struct ZeichStKarte {
    QScrollBar* Hell = nullptr;
    QLabel* Hell_anz = nullptr;
    QLineEdit* karte_titel2 = nullptr;
    QLineEdit* karte_titel3 = nullptr;
    double weich_klick_zeit = 0;
    bool weich_geklickt = false;  // false before the first click
};

// Our own texts for the controls the design gives no number.
inline constexpr int txt_karte_titel_tip = 9680;

// The option handlers of the map check boxes (they run when a value changes).
void zeigen_k_Click(zeich_st& p);
void zeigen_k_best_Click(zeich_st& p);
void zeigen_k_best4_Click(zeich_st& p);
void zeigen_k_b_Click(zeich_st& p);
void weich_Click(zeich_st& p);

// The web map off: its frame and menu marks cleared, the best-map boxes shown.
void web_karte_aus();

// The text before the first "|" of [Main] Last_K0: the map chosen last.
std::string letzte_karte();

} // namespace ui
