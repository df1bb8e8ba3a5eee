#pragma once
// The sheet step of a drawing pass: portrait or landscape, the sheet size remembered from
// the last printout (profile key Printer), the window given the sheet's proportions, the
// margins, the diagram band and the inner drawing area.
#include <cstdint>
#include <string>

#include "engine/durchgang.h"

namespace engine {

// The drawing window as the sheet step sizes it: its size in the window system's units
// (pixels), a resize request (the window manager may refuse it; the size read back is what
// counts) and the most height the window may have in the same units: the screen's usable
// height less the window's frame, so that the frame fits. Without one installed the
// drawing window's surface stands for the window: a picture surface takes the new size.
class ZeichFenster {
public:
    virtual ~ZeichFenster() = default;
    virtual float breite() const = 0;
    virtual float hoehe() const = 0;
    virtual void groesse_setzen(float breite, float hoehe) = 0;
    virtual float bildschirm_hoehe() const = 0;
};
// Installs the window (nullptr: the surface); returns the one installed before.
ZeichFenster* set_zeich_fenster(ZeichFenster* f);
// The width of the drawing window now.
float zeich_fenster_breite();
// The font name of the drawing window, remembered at the first pass of the run.
const std::string& zeich_font_name();

// The width in pixels of the drawing window's scroll bars.
inline constexpr float rollbalken_px = 17;

// The default sheet: the printable area of a landscape A4 page, millimetres.
inline constexpr float papier_lang_standard = 278.9f;
inline constexpr float papier_kurz_standard = 197.4f;

// The sheet size of a Printer key text ("278.9 197.4", long side first). A missing or
// unreadable text, a single number, a side of 0 or less or one below 50 mm gives the default
// sheet. The long side is the larger one.
void papier_aus_text(const std::string& text, float& lang, float& kurz);
// The Printer key text of a sheet size ("0.0 0.0" with decimal points).
std::string papier_text(float lang, float kurz);
// Reads the profile key Printer into the view's papier_lang and papier_kurz.
void papier_lesen();
// Writes the view's sheet size as the profile key Printer when its long side is above
// 240 mm (a smaller printable area is used but not remembered).
void papier_merken();

// Whether the sheet is landscape: quer 2 decides by the view's shape (x wider than y) and
// is set to 1 or 0; otherwise quer 1 is landscape.
bool querformat_waehlen(int16_t& quer, float x, float y);

// The window and the field for a sheet of lang × kurz mm.
struct Blattmasse {
    float fenster_breite = 0;  // the window size asked for (unchanged when maximised)
    float fenster_hoehe = 0;
    float zeich_breite = 0;    // the window's long and short side
    float zeich_hoehe = 0;
    float feld_breite = 0;
    float feld_hoehe = 0;
    bool quer = false;         // the sheet is landscape
};
// breite, hoehe: the window's size now; bildschirm_hoehe, in the same units, the most height
// a portrait window may have (also one that has the sheet's proportion already).
Blattmasse blatt_masse(float breite, float hoehe, bool maximiert, bool quer, float bildschirm_hoehe,
                       float lang, float kurz);
// After the window manager gave the window the size breite × hoehe instead: the field keeps
// its width and its height follows the window's proportions, as in a maximised window.
void blatt_nachfuehren(Blattmasse& m, float breite, float hoehe);

// The diagram band (a fifth of the field below it) and the inner area of the view from the
// field and the margins already set; diag_y_art 0: no band.
void innen_setzen(int16_t diag_x_art, int16_t diag_y_art);

// Empties the drawing window for a new picture, or for none: hides the current-point
// marker, forgets the marked range drawn and the live position's place, clears the window
// and drops its background picture.
void zeichnung_leeren(platform::Zeichenflaeche& f);

// The whole step is blatt_einrichten (engine/durchgang.h).

} // namespace engine
