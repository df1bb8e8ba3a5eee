#include "ui/drawing/web_ansicht.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include <cstring>

#include <unistd.h>

#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"

namespace ui {

// The page of the view: it refuses what the web map does not need.
class WebSeite : public QWebEnginePage {
public:
    WebSeite(QWebEngineProfile* profil, QObject* eltern, const WebAnsicht& ansicht)
        : QWebEnginePage(profil, eltern), ansicht_(ansicht) {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& herkunft, QWebEnginePage::Feature f) {
                    setFeaturePermission(herkunft, f, QWebEnginePage::PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
                [](QWebEngineFileSystemAccessRequest r) { r.reject(); });
    }
    bool silent = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool hauptrahmen) override {
        if (url == QUrl(QStringLiteral("about:blank"))) return true;
        const QString sch = url.scheme().toLower();
        if (sch != QLatin1String("http") && sch != QLatin1String("https")) return false;
        if (!hauptrahmen) return true;
        return url.host().compare(QString::fromStdString(ansicht_.erlaubter_host()), Qt::CaseInsensitive) == 0;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl& u, const QString& t) override {
        if (!silent) QWebEnginePage::javaScriptAlert(u, t);
    }
    bool javaScriptConfirm(const QUrl& u, const QString& t) override {
        return silent ? false : QWebEnginePage::javaScriptConfirm(u, t);
    }
    bool javaScriptPrompt(const QUrl& u, const QString& t, const QString& v, QString* r) override {
        return silent ? false : QWebEnginePage::javaScriptPrompt(u, t, v, r);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    const WebAnsicht& ansicht_;
};

namespace {

constexpr int txt_ohne_browser = 9726;

QPointer<WebAnsicht> g_ansicht;
QPointer<QWidget> g_ie_fenster;
// While the drawing window lives without a browser (root with the sandbox on): a child of
// it, which also keeps whether that was said.
QPointer<QObject> g_ohne_browser;
constexpr const char* gemeldet_property = "gemeldet";

QWidget* suchen(QWidget* w, const char* klasse) {
    for (QObject* o : w->children()) {
        auto* k = qobject_cast<QWidget*>(o);
        if (!k) continue;
        if (std::strcmp(k->metaObject()->className(), klasse) == 0) return k;
        if (QWidget* t = suchen(k, klasse)) return t;
    }
    return nullptr;
}

} // namespace

QWidget* ie_fenster(QWidget* root, const char* klasse) {
    g_ie_fenster = nullptr;
    if (root) g_ie_fenster = suchen(root, klasse);
    return g_ie_fenster;
}

QWidget* ie_fenster_hwnd() { return g_ie_fenster; }

WebAnsicht::WebAnsicht(QWidget* fenster) : QObject(fenster), fenster_(fenster) {}

WebAnsicht::~WebAnsicht() {
    if (engine::web_browser() == this) engine::set_web_browser(nullptr);
    // The view goes with the window; the page must go before its profile.
    delete view_.data();
    delete profil_;
}

QWebEngineView* WebAnsicht::view() {
    if (view_) return view_;
    // An off-the-record profile (no name): nothing is kept on disk, nothing is cached.
    profil_ = new QWebEngineProfile();
    profil_->setHttpCacheType(QWebEngineProfile::NoCache);
    profil_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    connect(profil_, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* d) { d->cancel(); });
    QWebEngineSettings* s = profil_->settings();
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);

    view_ = new QWebEngineView(fenster_);
    view_->setObjectName(QStringLiteral("Browser"));
    seite_ = new WebSeite(profil_, view_, *this);
    seite_->silent = silent_;
    view_->setPage(seite_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->hide();
    connect(seite_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& i) {
        if (i.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
        // The end of the blank page that a real address replaces does not end the wait.
        if (!blank_erwartet_ && i.url() == QUrl(QStringLiteral("about:blank"))) return;
        // A failed load of the address awaited (a load the program stopped itself is none).
        if (busy_ && !blank_erwartet_ && i.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            fehlgeschlagen_ = true;
        busy_ = false;
    });
    return view_;
}

void WebAnsicht::stop() {
    busy_ = false;
    if (view_) view_->stop();
}

void WebAnsicht::navigate(const std::string& url, bool ohne_cache) {
    QWebEngineView* v = view();
    const QUrl u(QString::fromStdString(url));
    blank_erwartet_ = u == QUrl(QStringLiteral("about:blank"));
    if (blank_erwartet_) {
        // The blank page is waited for (pumping events, at most two seconds): only then is the
        // next address a new document that is loaded anew, not a jump within the old page.
        busy_ = true;
        v->load(u);
        QEventLoop schleife;
        QTimer uhr;
        uhr.setSingleShot(true);
        connect(&uhr, &QTimer::timeout, &schleife, &QEventLoop::quit);
        auto verbindung = connect(v->page(), &QWebEnginePage::loadingChanged, &schleife,
                                  [&schleife](const QWebEngineLoadingInfo& i) {
                                      if (i.status() != QWebEngineLoadingInfo::LoadStartedStatus) schleife.quit();
                                  });
        uhr.start(2000);
        if (busy_) schleife.exec();
        disconnect(verbindung);
        busy_ = false;
        return;
    }
    const QString sch = u.scheme().toLower();
    if (!u.isValid() || (sch != QLatin1String("http") && sch != QLatin1String("https"))) return;
    host_ = u.host().toStdString();
    fehlgeschlagen_ = false;
    busy_ = true;
    // The profile keeps no cache (ohne_cache always holds): every load reads the page anew.
    v->load(u);
}

std::string WebAnsicht::location_url() const {
    if (!view_) return std::string();
    return view_->url().toString(QUrl::FullyEncoded).toStdString();
}

void WebAnsicht::set_silent(bool silent) {
    silent_ = silent;
    if (seite_) seite_->silent = silent;
}

void WebAnsicht::platzieren(int links, int oben, int breite, int hoehe) {
    view()->setGeometry(links, oben, breite, hoehe);
}

void WebAnsicht::set_visible(bool sichtbar) {
    app::state().zeich_einst.zeich.Browser_visible = sichtbar;
    if (!sichtbar && !view_) return;
    QWebEngineView* v = view();
    v->setVisible(sichtbar);
    if (sichtbar) v->raise();
}

bool WebAnsicht::visible() const { return view_ && view_->isVisible(); }

QImage WebAnsicht::bild() {
    // The rendering surface's own picture, never the screen: no surface, no picture.
    QWidget* w = ie_fenster(fenster_);
    if (!w) return QImage();
    return w->grab().toImage();
}

WebAnsicht* web_ansicht() { return g_ansicht; }

bool browser_startbar(bool als_root) {
    if (!als_root) return true;
    if (!qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) return true;
    const QStringList flags =
        QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return flags.contains(QStringLiteral("--no-sandbox"));
}

void web_ansicht_einrichten(QWidget* fenster) { web_ansicht_einrichten(fenster, ::geteuid() == 0); }

void web_ansicht_einrichten(QWidget* fenster, bool als_root) {
    if (g_ansicht || g_ohne_browser) return;
    if (!browser_startbar(als_root)) {
        g_ohne_browser = new QObject(fenster);
        engine::set_web_browser(nullptr);
        // A web map chosen before the window was made (or read from the settings) is told at
        // its first pass.
        engine::set_ohne_browser(web_ohne_browser_melden);
        return;
    }
    g_ansicht = new WebAnsicht(fenster);
    engine::set_web_browser(g_ansicht);
    engine::set_ohne_browser(nullptr);
}

bool web_ohne_browser() { return !g_ohne_browser.isNull(); }

void web_ohne_browser_melden() {
    if (!g_ohne_browser || g_ohne_browser->property(gemeldet_property).toBool()) return;
    g_ohne_browser->setProperty(gemeldet_property, true);
    platform::MsgBox(app::res_txt(txt_ohne_browser), platform::vbExclamation);
}

} // namespace ui
