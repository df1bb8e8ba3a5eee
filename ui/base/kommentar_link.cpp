#include "ui/base/kommentar_link.h"

#include <QFile>
#include <QFileInfo>

#include "app/helpers.h"
#include "app/names.h"
#include "app/restxt.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ui {

std::string kommentar_link(const std::string& kommentar) {
    std::string s = platform::Replace(kommentar, ">>", ">");
    app::name_color_suffix(s);
    return platform::Mid(s, 2);
}

namespace {

// Our own texts: the file, or the web or mail address, # cannot be opened.
constexpr int txt_datei_nicht_offen = 9930, txt_adresse_nicht_offen = 9931;

// True when the link names an address of a scheme of its own (http:, mailto:, ...) rather
// than a file.
bool ist_adresse(const std::string& link) {
    const QUrl u(platform::to_qstring(link).trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && scheme.size() > 1 && scheme != QLatin1String("file");
}

bool ist_jpeg(const QFileInfo& fi) {
    const QString e = fi.suffix().toLower();
    if (e != QLatin1String("jpg") && e != QLatin1String("jpeg")) return false;
    QFile f(fi.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray kopf = f.read(3);
    return kopf.size() == 3 && static_cast<unsigned char>(kopf[0]) == 0xFF &&
           static_cast<unsigned char>(kopf[1]) == 0xD8 && static_cast<unsigned char>(kopf[2]) == 0xFF;
}

} // namespace

QUrl link_pruefen(const std::string& link, bool nur_jpeg) {
    const QString t = platform::to_qstring(link).trimmed();
    if (t.isEmpty()) return {};
    const QUrl u(t, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!nur_jpeg && u.isValid()) {
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty()) return u;
        if (scheme == QLatin1String("mailto") && !u.path().isEmpty()) return u;
    }
    // Anything else must be an existing local file: a path, or a file address.
    std::string pfad = platform::from_qstring(u.isLocalFile() ? u.toLocalFile() : t);
    if (!pfad.empty() && pfad[0] != '/') pfad = app::path_join(platform::program_folder(), pfad);
    const QFileInfo fi(QString::fromStdString(platform::utf8_from_cp1252(pfad)));
    if (!fi.isFile() || fi.isExecutable()) return {};
    if (nur_jpeg && !ist_jpeg(fi)) return {};
    return QUrl::fromLocalFile(fi.absoluteFilePath());
}

bool link_oeffnen_sicher(const std::string& link, bool nur_jpeg, const std::function<bool(const QUrl&)>& oeffnen) {
    const QUrl url = link_pruefen(link, nur_jpeg);
    if (!url.isEmpty() && oeffnen && oeffnen(url)) return true;
    // Refused, or no program of the desktop took it (no image viewer, no browser).
    platform::MsgBox(app::res_txt(ist_adresse(link) ? txt_adresse_nicht_offen : txt_datei_nicht_offen, link),
                     platform::vbExclamation);
    return false;
}

} // namespace ui
