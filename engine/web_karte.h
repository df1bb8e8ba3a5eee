#pragma once
// The web map as the drawing's background: the page of the chosen web map mode is loaded
// for the current view from a URL template, the zoom and centre it really shows are read
// back from its address so that the drawing fits it, and its picture becomes the
// background (and is printed).
//
// The browser itself is a window and lives with the drawing window; the engine reaches it
// only through the small interface WebBrowser, which the window installs.
#include <QImage>

#include <cstdint>
#include <string>

#include "engine/durchgang.h"
#include "geo/state.h"

namespace engine {

// The embedded browser as the web map needs it. Sizes and places are window pixels.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    virtual void stop() = 0;
    // Loads the address; ohne_cache: the browser cache is neither read nor written.
    virtual void navigate(const std::string& url, bool ohne_cache) = 0;
    // True while a page is loading.
    virtual bool busy() const = 0;
    // True when the last page asked for (not the blank page) ended in a failed load: no
    // network, a wrong address, a refused connection. The browser then shows its own error
    // page, which is no map.
    virtual bool load_failed() const = 0;
    // The address of the page it shows now (also after the page moved itself).
    virtual std::string location_url() const = 0;
    // Script dialogs of the page are not shown.
    virtual void set_silent(bool silent) = 0;
    virtual void platzieren(int links, int oben, int breite, int hoehe) = 0;
    virtual void set_visible(bool sichtbar) = 0;
    virtual bool visible() const = 0;
    // The view's own rendering of the page (never the screen); a null picture without one.
    virtual QImage bild() = 0;
};

// Installs the browser (nullptr: none; the web map then draws no background). The copy of
// the background (draw::browser_bild) takes the browser's picture from then on.
void set_web_browser(WebBrowser* b);
WebBrowser* web_browser();
// What a pass with a web map but no browser calls: the window that has none says why (once);
// nullptr: nothing.
void set_ohne_browser(void (*melden)());

// What the web map keeps for the program's run.
struct WebKarteState {
    // -1 while the user looks at the live page (set by the drawing control panel): a pass
    // then does not load the page but takes the view the user moved it to.
    int16_t web_zeigen = 0;
    // "&layer=" and a short plain value of the last page address, or "": appended to the next
    // address.
    std::string web_layer;
    // Stretch factor of the web picture; 0 until it is read from the settings.
    float web_dehnung = 0;
    // The templates of mode 1 and 2, read once when first needed.
    std::string url_vorlage[2];
    std::string parse_vorlage[2];
    // How often the scale warning was shown (at most twice in a run).
    int16_t warnungen = 0;
    // The longest wait for the page and the settling wait after it, seconds.
    double zeitlimit = 60;
    double ruhezeit = 1;
};
WebKarteState& web_karte();
void reset_web_karte();

// --- The steps of the branch, each testable on its own ---

// The zoom level of the web map for a scale at the window's pixels per sheet millimetre and
// the latitude (semicircles) of the view's centre; one level less in the overview. Kept to
// the levels web maps have (0 .. 22).
int32_t web_zoom(double massstab, double fenster_fakt_x, int32_t lat, bool uebersicht);

// The address of a template: "zzz" the zoom, "yyy" and "xxx" the centre's latitude and
// longitude in degrees (a point as the decimal sign, whatever the locale), blanks removed.
std::string web_url(const std::string& vorlage, int32_t zoom, const geo::pos_rec& mitte);

// True when the template is an address the browser may load: http or https with a host.
bool web_vorlage_erlaubt(const std::string& vorlage);

// The view a page address shows, as its parse template reads it (the three texts before and
// between the numbers, "|"-separated); zoom_zuerst: the zoom stands before the longitude in
// the URL template. False when the address lacks the first text or a number is not finite:
// the page then gives no picture. The values are kept to zoom 0 .. 22, latitude ±85.05° and
// longitude ±180°.
struct WebSicht {
    double zoom = 0;
    double lat = 0;
    double lon = 0;
};
bool web_url_lesen(const std::string& url, const std::string& parse, bool zoom_zuerst, WebSicht& sicht);

// The layer tail of a page address: "&layer=" with 1 to 16 letters, digits, "_" or "-"
// (ending at the next "&" or "#", or the end), else "".
std::string web_layer_aus(const std::string& url);

// The web map branch of the background pass: loads (or, with the live page, reads) the page,
// sets the view from it and composes its picture into kb; printing paints it on the page.
// Returns abschluss when the pass must end (an abort before printing).
Schritt web_karte_zeichnen(Durchgang& d);

} // namespace engine
