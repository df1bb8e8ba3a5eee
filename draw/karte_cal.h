#pragma once
// Calibration files of scanned maps: the program's own ".cal" file (binary and text form)
// beside the map picture, and an OziExplorer ".map" file when there is none. The reader
// fills a map record of the catalogue and the reference point pair of the current map; the
// two-point calibration (cal_set) turns that pair into the record's geometry.
//
// The calibration state lives in draw::kalibrierung(); the panel's title boxes and its
// best-map check box are app::state().zeich_einst.zeich_st's; the map state karte_status is
// draw::state().zeichnung.karte_status (0 reading, 1 picture without calibration, 2 drawn
// uncalibrated, 3 calibrated).
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "draw/ansicht.h"
#include "geo/state.h"

namespace draw {

// A reference point: picture position (x from the left edge, y upward from the lower edge,
// pixels), its position (WGS 84 semicircles) and a text.
struct calp_rec {
    double x = 0;
    double y = 0;
    geo::pos_rec pos;
    std::string text;
};

// The calibration fields of the drawing control panel that cal_check reads and writes: the
// coordinate boxes and point labels (captions "x/width", "y/height") of the two reference
// points, the scan resolution entry, the three hint labels (index 1 .. 3), the first hint's
// yellow warning background and the OK button. The panel shows them.
struct CalPanel {
    std::string lon[2], lat[2], zone[2];
    std::string x[2], y[2];
    std::string scanres;
    std::string tip[4];
    bool tip1_gelb = false;
    bool cal_ok = false;
    // Point entry: the reference texts (waypoint boxes), the positions entered, the stretch
    // (tenths of a percent) and shear (twentieths of a degree) scroll bars, the preview
    // button's caption, the button that is the default (0 OK, 1 preview) and the automatic
    // preview check box.
    std::string wayp[2];
    geo::pos_rec cal_pos[2];
    int16_t dehn_w = 0;
    int16_t Scher_w = 0;
    std::string vorschau_caption;
    int16_t standard_knopf = 0;
    bool zeigen_pend = false;
};

struct Kalibrierung {
    calp_rec cal_punkt[2];      // the reference points of the map read last
    float cal_dehnung = 0;      // stretch in percent
    float cal_scherung = 0;     // shear
    int16_t scan_dpi = 0;       // scan resolution, 0 none
    std::string karte_datei;    // picture of the current map
    std::string cal_datei;      // its calibration file
    bool cal_neu = false;       // a new map waits for its calibration
    // The calibration file that was current when the panel's OK, preview or cancel was
    // last used; empty until then.
    std::string cal_datei_neu;
    // The picture size the calibration read last for map 0 gives (0: none given).
    int32_t cal_breite = 0, cal_hoehe = 0;
    CalPanel panel;
    // -1 inputs of an imported OziExplorer calibration (not watched), 0 unchanged, 1 an
    // input changed since the last preview, 2 the preview is shown.
    int16_t cal_geaendert = 0;
    // -1: the blink timer runs cal_punkt_setzen at its next tick.
    int16_t blink_cal = 0;
    // Restarts the drawing window's blink timer (installed by the window).
    std::function<void()> blink_neu;
    // The handler of the panel's overview option (installed by the panel).
    std::function<void()> uebersicht_gewaehlt;
    calp_rec check_punkt[2];    // cal_check's own pair, kept between calls
};

Kalibrierung& kalibrierung();
void reset_kalibrierung();

// The magic texts of the two forms and the newest version read.
inline constexpr const char* cal_magie_binaer = "PELmoro mapcal";
inline constexpr const char* cal_magie_text = "PELmoro cal";
inline constexpr int cal_version_max = 201;

// The head of a ".cal" file as the file dialog shows it: the form and the title. nullopt
// when the file cannot be read, starts with neither magic or, in the text form, has a
// version line that does not fit 16 bits and is not too new; the title is empty when the
// file ends before it (or, in the binary form, its length does not fit the file).
// zu_neu: its version is newer than karte_cal_lesen reads (that reader refuses the file with
// text 2390); the version line of the text form counts as that reader takes it.
struct CalKopf {
    bool binaer = false;
    int16_t version = 0;
    bool zu_neu = false;
    std::string titel;
};
std::optional<CalKopf> cal_kopf_lesen(const std::string& pfad);

// Reads the calibration of map k: t is the map's ".cal" path, or empty for the current map
// (karte_datei, else the INI key Last_K0 of section Main). The picture is sought beside it.
// After the call karte_status tells whether both reference points were read (3).
void karte_cal_lesen(std::string t, int16_t k);

// The picture types of a scanned map, each a picture the drawing reads; wherever a map
// picture is looked up or chosen, these are the ones taken. The picture beside a
// calibration file is the first of them found.
inline constexpr std::array<const char*, 4> karte_bild_endungen{".bmp", ".jpg", ".gif", ".png"};
// The file dialog's pattern of these types: "*.bmp;*.jpg;*.gif;*.png".
std::string karte_bild_muster();
// True when the path ends in one of these types, in any letter case.
bool ist_karte_bild(const std::string& pfad);

// The picture beside a calibration file: base followed by the first of exts (by default the
// map picture types) that exists, in any letter case; empty when there is none.
std::string karte_bild_suchen(const std::string& base, std::initializer_list<const char*> exts);
std::string karte_bild_suchen(const std::string& base);

// Two-point calibration of map record k (k < 0: record 0 without its corners, a preview);
// s receives the scale in pixels per distance unit (0: the points coincide).
void cal_set(const calp_rec& p1, const calp_rec& p2, float& s, int16_t k);

// Reads the reference points the user is entering in the panel, previews their calibration
// and shows rotation, scale and map scale in the hint labels; OK only for a plausible
// rotation.
void cal_check();

// The text form of a calibration file: the map record's size, borders, the reference
// points, stretch, shear, scan resolution, title and, when proj_zeile, the projection line.
// Every line ends in CR LF, numbers use a decimal point.
std::string cal_text(const karte_rec& m, const calp_rec (&p)[2], float dehnung, float scherung, int16_t dpi,
                     const std::string& titel, const std::string& proj, bool proj_zeile);
// Writes a file whole through a temporary file beside it, so a failed write leaves an
// existing file as it was; throws platform::Error when it cannot be written.
void cal_datei_schreiben(const std::string& pfad, const std::string& inhalt);

// Gives a calibration file of either form a new projection; the file is replaced whole once
// the new content is written, so that a failing write leaves it unchanged. The text form keeps
// its lines up to 9 and gets proj as line 10 (possibly empty); the binary form gets proj as
// its length-prefixed projection after the title and keeps at least its old length. An
// empty result means done; otherwise it says why the file was left untouched.
std::string cal_proj_setzen(const std::string& pfad, const std::string& proj);

} // namespace draw
