#pragma once
// The track playback of the Edit Track panel: the current track point moves on one point
// after the other, at a fixed time per point or at a multiple of the track's own time, while
// the panel counts the seconds down, the drawing window labels every pause and the photos of
// a reached point are shown. The loop runs on the window thread inside the Play button's
// click and lets window events run while it waits (on the monotonic clock of
// platform/events), so the user can stop it, change the speed or move the current point.
//
// A step never draws the picture: it makes the next point current (which places the markers
// and refreshes the point report) and moves the marker between the two points.
#include <cstdint>
#include <functional>
#include <string>

namespace ui {

// Texts of the playback.
inline constexpr int txt_play_pause = 4630;     // the pause label: "Pause" and the gap
inline constexpr int txt_play_stop = 5700;      // the Play button while it plays
inline constexpr int txt_play_punkt = 6300;     // "... s / point"
inline constexpr int txt_play_ohne = 6310;      // no waiting
inline constexpr int txt_play_echtzeit = 6320;  // "... x real time"
inline constexpr int txt_play_letzter = 6380;   // Play at the last point
inline constexpr int txt_play_verzug = 6390;    // behind the schedule
inline constexpr int txt_play_ohne_zeit = 6400; // a point without time in real time
inline constexpr int txt_play = 9840;           // "Play"

// The speed of a text of the speed list: the leading number of an entry per point, minus it
// for real time, 0 for any other text (numbers are read with a decimal point).
float play_tempo_aus_text(const std::string& text, const std::string& punkt_text, const std::string& echtzeit_text);

// What a playback shows; each may be empty (nothing is shown then).
struct PlayAnzeige {
    // The panel's status label: the countdown, a notice or empty.
    std::function<void(const std::string&)> status;
    // The pause label at the screen place (drawing units) of a segment start, and hiding it.
    std::function<void(const std::string& text, float x, float y)> pause_zeigen;
    std::function<void()> pause_weg;
    // The photos of point i at its screen place (drawing units).
    std::function<void(int32_t i, float x, float y)> fotos;
};

// One playback. The speed is read through a function at every step and every pass of the
// waiting, since the user may change it meanwhile.
class PlayLauf {
public:
    PlayLauf(PlayAnzeige anzeige, std::function<float()> tempo);

    // The schedule starts now at the current point.
    void starten();
    // One step: the next point becomes current and its wait runs. False when the playback
    // ends (the last point reached, or in real time no timed point left or none current).
    bool schritt();
    // The last notice stays readable: window events run until a second has passed since it.
    void ausklingen();
    // The pause label is shown (hidden at the end of every step; an error leaves it).
    bool pause_gezeigt() const { return pause_label_; }
    // How long the last wait before point n was meant to be (seconds).
    float letzte_wartezeit() const { return warte_; }

private:
    void notiz(int text);
    void status(const std::string& t);
    void warten(int32_t i, int32_t n);

    PlayAnzeige anzeige_;
    std::function<float()> tempo_;
    int32_t start_ = 0;
    double faellig_ = 0;        // when the target point is due (Timer seconds)
    double notiz_zeit_ = 0;     // when the last notice was written
    bool notiz_da_ = false;
    float warte_ = 0;           // the step's wait
    float schritt_tempo_ = 0;   // the speed when the step began
    int16_t segment_ = 0;       // the target starts a segment (or repeats its place)
    bool pause_label_ = false;
    int32_t countdown_ = 0;     // the countdown value written last
    std::string status_;        // the status text written last
    int32_t farbe_ = 0;
    float xi_ = 0, yi_ = 0, xn_ = 0, yn_ = 0;
};

} // namespace ui
