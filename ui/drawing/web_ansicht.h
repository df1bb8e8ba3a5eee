#pragma once
// The web map's browser in the drawing window: a Qt WebEngine view laid over the drawing
// area while a drawing pass loads and takes the page, and while the user moves the live
// page. It is the engine's WebBrowser.
//
// The page is outside content and runs its own scripts, so the view is kept on a short
// leash: an off-the-record profile without cache, no plugins, local content without access
// to remote or file addresses, no downloads, no new windows, no permissions, no bridge to
// native code, and navigation only over http or https to the host of the address the
// program asked for (and to the blank page).
//
// The view itself is made when it is first needed, so that a drawing without a web map
// never starts the browser's engine.
#include <QObject>
#include <QPointer>
#include <QWebEngineView>

#include <string>

#include "engine/web_karte.h"

class QWebEngineProfile;
class QWidget;

namespace ui {

class WebSeite;

class WebAnsicht : public QObject, public engine::WebBrowser {
    Q_OBJECT
public:
    // The view is a child of fenster (the drawing window).
    explicit WebAnsicht(QWidget* fenster);
    ~WebAnsicht() override;

    void stop() override;
    void navigate(const std::string& url, bool ohne_cache) override;
    bool busy() const override { return busy_; }
    bool load_failed() const override { return fehlgeschlagen_; }
    std::string location_url() const override;
    void set_silent(bool silent) override;
    void platzieren(int links, int oben, int breite, int hoehe) override;
    void set_visible(bool sichtbar) override;
    bool visible() const override;
    QImage bild() override;

    // The view (made on first use).
    QWebEngineView* view();
    bool view_vorhanden() const { return view_ != nullptr; }
    // The host that pages may navigate to (that of the last address asked for).
    const std::string& erlaubter_host() const { return host_; }

private:
    QWidget* fenster_;
    QPointer<QWebEngineView> view_;
    QWebEngineProfile* profil_ = nullptr;
    WebSeite* seite_ = nullptr;
    bool busy_ = false;
    bool fehlgeschlagen_ = false;
    bool blank_erwartet_ = false;
    bool silent_ = false;
    std::string host_;
};

// The drawing window's browser, made by web_ansicht_einrichten (nullptr before).
WebAnsicht* web_ansicht();
// Makes the drawing window's browser and installs it as the engine's; as the root user only
// when the browser engine's sandbox is already switched off (browser_startbar), else the
// window gets no browser and the web map draws no background.
void web_ansicht_einrichten(QWidget* fenster);
void web_ansicht_einrichten(QWidget* fenster, bool als_root);
// The browser engine ends the whole process when it starts as the root user with its sandbox
// on, and the sandbox is not switched off behind the user's back: as root the engine starts
// only when QTWEBENGINE_DISABLE_SANDBOX is set (not empty) or QTWEBENGINE_CHROMIUM_FLAGS holds
// --no-sandbox, the two ways the engine itself reads.
bool browser_startbar(bool als_root);
// True while the drawing window lives without a browser because the program runs as root.
bool web_ohne_browser();
// When the window has no browser: says so, once for the window (when a web map is chosen,
// or at the first pass with one).
void web_ohne_browser_melden();

// The class of the view's rendering surface, the widget whose picture is the page.
inline constexpr const char* render_klasse = "QQuickWidget";
// The first widget below root (in Qt's child order, depth first) whose class is exactly
// render_klasse; nullptr for none. The result is also kept in ie_fenster_hwnd, reset by every
// lookup.
QWidget* ie_fenster(QWidget* root, const char* klasse = render_klasse);
QWidget* ie_fenster_hwnd();

} // namespace ui
