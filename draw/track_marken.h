#pragma once
// The marks laid over the drawing window without drawing into its picture: the current-point
// marker (a cross with a white halo, two circles while a map is calibrated, a filled square
// at a segment start or for a stale live fix) and the profile diagram's position line. They
// are controls, not pixels: moving or hiding them never redraws anything. Their state lives
// here; the drawing window shows it as an overlay.
//
// Positions passed in are drawing units (what trackp_xy gives, the scale the last drawing
// pass left on the window); the controls hold window pixels.
//
// punkt_kreuz, the small triangle of the route pass, is drawn into the picture itself.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace draw {

struct MarkLinie {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // window pixels
    uint32_t farbe = 0;                    // 0x00BBGGRR
    int16_t breite = 1;                    // pixels
    bool visible = false;
};

struct MarkForm {
    float left = 0, top = 0, width = 0, height = 0;  // window pixels
    uint32_t farbe = 0;    // border colour of the circles, fill colour of the square
    int16_t breite = 1;    // border width
    bool visible = false;
};

struct MarkControls {
    // 0 horizontal and 1 vertical arm in the marker colour; 2 and 3 the same in white, two
    // pixels wider, below them.
    std::array<MarkLinie, 4> mark_l{{{0, 0, 0, 0, 0x0000FF, 3, false},
                                     {0, 0, 0, 0, 0x0000FF, 3, false},
                                     {0, 0, 0, 0, 0xFFFFFF, 5, false},
                                     {0, 0, 0, 0, 0xFFFFFF, 5, false}}};
    // 0 the coloured circle (border 3), 1 the white one below it (border 5).
    std::array<MarkForm, 2> mark_k{{{0, 0, 0, 0, 0xFF0000, 3, false}, {0, 0, 0, 0, 0xFFFFFF, 5, false}}};
    // The filled square with its white border.
    MarkForm mark_q{0, 0, 0, 0, 0xFF0000, 1, false};
    // The diagram's position line.
    MarkLinie mark_d{0, 0, 0, 0, 0xFF0000, 1, false};
    // The map's border lines while it is calibrated (index as the map's borders).
    std::array<MarkLinie, 4> borderline{};
    // The phase of the blinking markers: 0 off, 1 and 2 the blink timer's phases.
    int16_t blink_phase = 0;
};

MarkControls& mark_controls();
// Window pixels per drawing unit of the window's present scale.
void pixel_faktoren(float& fx, float& fy);
// The track's line width in pixels (Font_size entry 14; at least 1).
int16_t track_linienbreite();
// The track's points are shown as circles on the window: by the panel's option or while
// hand drawing.
bool track_punkte_gezeigt();
// The width the drawing draws the track's lines and circles with on the window: the line
// width, with the points shown a third of it (at least 1).
int16_t track_zeichenbreite(bool punkte_gezeigt);
void reset_mark_controls();

// What the marks need of the windows: the overlay that shows the controls after a change
// (installed by the drawing window; whether that window is shown is zeich_ist_sichtbar).
struct MarkNachbarn {
    std::function<void()> zeigen;
    // True while the live receiver position is recorded (the blink timer shows the marker).
    std::function<bool()> akt_pos_aktiv;
};
MarkNachbarn& mark_nachbarn();

// Half-widths of the marker in window units for fx, fy window pixels per drawing unit:
// Fix(10 fx) / fx, shrunk by 4 / fx beyond 4 pixels per unit.
void marker_masse(float fx, float fy, float& dx, float& dy);

// Places the marker at (x, y); x < 0 or a place outside the drawing field hides it (with
// keep true only the diagram's line is hidden then). square not 0 shows the filled square
// too. Without a colour the marker is blue, while a map is calibrated red or, in blink
// phase 2, blue. keep true moves the parts without hiding them first.
void mark_zeigen(float x, float y = 0, int16_t square = 0, std::optional<int32_t> farbe = std::nullopt,
                 int16_t keep = 0);

// The diagram's position line at diagram x (drawing units; negative: no place); without a
// colour blue. keep true only moves a line that is set up.
void mark_d_zeigen(float x, std::optional<int32_t> farbe = std::nullopt, int16_t keep = 0);

// The triangle with its apex 2 above (x, y) on the drawing window in its current pen, and,
// with drucken not 0, a smaller one on the printer page in the printing colour.
void punkt_kreuz(float x, float y, int16_t drucken);

} // namespace draw
