#pragma once
// The calibration panel zeich_cal of the drawing control panel: its controls, which show the
// calibration state of draw::kalibrierung() and pass the user's input to the calibration
// commands, and the calibration command of the map menu.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace ui {

class zeich_st;

struct ZeichStCal {
    std::array<QLabel*, 2> Punkt_l{}, x{}, y{};
    QLabel* Bezeichnung3 = nullptr;
    std::array<QLineEdit*, 2> zone{}, lon{}, lat{};
    QLabel *T_zone = nullptr, *T_lon = nullptr, *T_lat = nullptr, *kopiert = nullptr;
    std::array<QComboBox*, 2> wayp{};
    std::array<QLineEdit*, 2> wayp_feld{};  // the lists' text fields
    QCheckBox* fest = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Rahmen2 = nullptr;
    QScrollBar *dehn_w = nullptr, *Scher_w = nullptr;
    QLabel *dehn_t = nullptr, *Scher_t = nullptr;
    QPushButton *dehn_0 = nullptr, *scher_0 = nullptr;
    QComboBox *Proj = nullptr, *scanres = nullptr;
    std::array<QLabel*, 5> Tip{};
    QLineEdit* karte_titel = nullptr;
    QCheckBox *zeigen_cal_w = nullptr, *zeigen_cal_t = nullptr, *zeigen_cal_g = nullptr,
              *zeigen_cal_blink = nullptr, *zeigen_pend = nullptr;
    std::array<QPushButton*, 3> cal_ok{};
    // The entries of the two lists as the calibration command filled them.
    std::vector<std::string> scanres_eintraege, proj_eintraege;
    int16_t scanres_index = 0;
    std::string scanres_text;
    // While above 0 the controls are set from the state and their handlers stay quiet.
    int still = 0;
    // The title box's first click after it got the focus selects its placeholder.
    bool fokus_neu = false;
    // Waypoints, routes, tracks and grid as they were shown when the calibration began: an end
    // without saving gives them back (the drawing of a picture not calibrated clears them).
    bool anzeige_gemerkt = false;
    std::array<int16_t, 4> anzeige_vorher{};
    // While they are given back: ticking Tracks does not offer to read a track.
    bool anzeige_zurueck = false;
};

// Our own texts for the panel's controls.
inline constexpr int txt_cal_punkt = 9681;       // 9681, 9682: the two point headings
inline constexpr int txt_cal_position = 9683;
inline constexpr int txt_cal_dehnung = 9684;
inline constexpr int txt_cal_scherung = 9685;
inline constexpr int txt_cal_kontrolle = 9686;
inline constexpr int txt_cal_scan = 9687;
inline constexpr int txt_cal_titel = 9688;
inline constexpr int txt_cal_zeigen = 9689;      // 9689 .. 9691: waypoints, tracks, grid
inline constexpr int txt_cal_auto = 9692;
inline constexpr int txt_cal_vorschau = 9693;
inline constexpr int txt_cal_fest = 9694;
inline constexpr int txt_cal_null = 9695;        // the reset buttons' caption "0"

// Installs the calibration hooks of the drawing side that need the panel: closing the
// panel, the cross pointer, the running pass, the repaint before the sliders' pause, the
// mirrors' option handlers and the three-point dialog.
void cal_haken_setzen(zeich_st& p);

} // namespace ui
