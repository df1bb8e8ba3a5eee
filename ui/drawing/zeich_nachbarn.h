#pragma once
// What the drawing window needs of neighbours that later work builds: the calibration
// values of the control panel and the map catalogue, the profile diagram's plot rectangle,
// the branches of the mouse release and the double click, and the window's calls of the
// drawing control panel. Each branch is empty (does nothing) until its owner installs it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace ui {

// The arguments of a mouse release as its branches share them (they may change X and Y).
struct MausArgs {
    int16_t button = 0;  // 1 left, 2 right, 4 middle
    int16_t shift = 0;   // 1 Shift, 2 Ctrl, 4 Alt
    float x = 0;         // window pixels
    float y = 0;
    int16_t radius = 0;  // the click tolerance
};

struct ZeichNachbarn {
    // The three-point calibration takes a press as its third point.
    std::function<void(int16_t modus, float x, float y)> calp3;
    // The profile diagram's plot rectangle in window pixels, as the last diagram left it.
    float diag_x_links = 0, diag_x_rechts = -1, diag_y_oben = 0, diag_y_unten = -1;

    // The release branches, in the order of the dispatch. handz returns true when the
    // dispatch goes on with the next test.
    std::function<bool(MausArgs&)> handz_zweig;
    std::function<void(MausArgs&)> tp_zweig;         // a grabbed track point
    std::function<void(MausArgs&)> tp_rahmen_zweig;  // a frame over the track
    std::function<void(MausArgs&)> tp_diag_zweig;    // a range in the diagram band
    std::function<void(MausArgs&)> wp_zweig;         // a grabbed waypoint
    std::function<void(MausArgs&)> wp_rahmen_zweig;  // a selection frame
    std::function<void(MausArgs&)> wp_popup_zweig;   // the waypoint popup in general
    // Other buttons: the end of a zoom frame or pan, and a click of the right or middle one.
    std::function<void(MausArgs&)> zieh_ende_zweig;
    std::function<void(MausArgs&)> klick_zweig;
    // The double click on the drawing.
    std::function<void()> dblclick;
    // The popup commands of the calibration menu (calp and bord with their index).
    std::function<void(int16_t index)> calp_click;
    std::function<void(int16_t index)> bord_click;
    // The calibration pans of the centre popup (cal_pan with its index).
    std::function<void(int16_t index)> cal_pan_click;

    // What the window does on the drawing control panel; the panel fills these when it is
    // made, and each does nothing while there is no panel.
    // Shows the Edit Track panel.
    std::function<void()> edit_panel_zeigen;
    // Shows or hides the follow box auto_pan, ticks it (1) or clears it (any other value).
    std::function<void(bool)> auto_pan_zeigen;
    std::function<void(int16_t)> auto_pan_setzen;
    // Hides the playback speed list.
    std::function<void()> play_speed_verbergen;
    // The panel takes the keyboard; a panel that is not shown is left alone.
    std::function<void()> fokus_an_tafel;
    // Selects the other evaluation scope than the one selected (point or range).
    std::function<void()> bereich_wechseln;
    // A shown panel comes to the front, active, and runs its activation.
    std::function<void()> fokus_zum_panel;
    // The panel becomes the active window (shown or not).
    std::function<void()> panel_aktivieren;
    // The panel's upper draw button shows while the panel reaches below the screen.
    std::function<void()> oberer_knopf;
};

ZeichNachbarn& zeich_nachbarn();

} // namespace ui
