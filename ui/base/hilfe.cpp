/*
 * Maps a help topic number to a local page and passes its URL to an opener that the caller
 * supplies. hilfe_zeigen takes the page name from hilfe_seite, joins it to the folder from
 * hilfe_ordner and the current language, and checks the file before opening it. A folder override
 * kept for the whole process is read anew on each request, so a change applies to the next one.
 */
#include "ui/base/hilfe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ui {

namespace {

constexpr int txt_keine_seite = 8277; // the help page # is missing

std::string& ordner_gesetzt() {
    static std::string o;
    return o;
}

// The result may end in a section: topic 500 in language 1 gives
// "<ordner>/help/de/drawing.html#edit", so a caller must cut that off before testing the file. Any
// language other than 1 gets the English pages.
QString seite_pfad(const std::string& ordner, int topic) {
    const QString lang = app::state().sprache == 1 ? QStringLiteral("de") : QStringLiteral("en");
    return QString::fromStdString(platform::utf8_from_cp1252(ordner)) + QStringLiteral("/help/") + lang +
           QStringLiteral("/") + hilfe_seite(topic);
}

} // namespace

QString hilfe_seite(int topic) {
    switch (topic) {
    case hilfe_inhalt: return QStringLiteral("index.html");
    case 100: return QStringLiteral("main.html");
    case 103: return QStringLiteral("positions.html");
    case 109: return QStringLiteral("connection.html");
    case 160: return QStringLiteral("timezones.html");
    case 170: return QStringLiteral("new.html");
    case 200: return QStringLiteral("waypoint.html");
    case 300: return QStringLiteral("routes.html");
    case 400: return QStringLiteral("drawing.html");
    case 500: return QStringLiteral("drawing.html#edit");
    case 600: return QStringLiteral("drawing.html#mouse");
    case 610: return QStringLiteral("drawing.html#limits");
    case 700: return QStringLiteral("drawing.html#maps");
    default: return QString();
    }
}

// Only the contents page in the current language is probed. Without an application object the
// executable's folder cannot be asked for, so the program folder is returned even if the pages are
// not there.
std::string hilfe_ordner() {
    if (!ordner_gesetzt().empty()) return ordner_gesetzt();
    const std::string prog = platform::program_folder();
    if (QFileInfo(seite_pfad(prog, hilfe_inhalt)).isFile() || !QCoreApplication::instance()) return prog;
    return platform::from_qstring(QCoreApplication::applicationDirPath());
}

void set_hilfe_ordner(const std::string& ordner) { ordner_gesetzt() = ordner; }

bool hilfe_zeigen(int topic, const std::function<bool(const QUrl&)>& oeffnen) {
    if (hilfe_seite(topic).isEmpty()) return false;
    // A topic may name a section of its page ("drawing.html#edit").
    const QString pfad = seite_pfad(hilfe_ordner(), topic);
    const qsizetype raute = pfad.lastIndexOf(QLatin1Char('#'));
    const QFileInfo fi(raute < 0 ? pfad : pfad.left(raute));
    QUrl url = QUrl::fromLocalFile(fi.absoluteFilePath());
    // The section is set apart from the path because fromLocalFile would take "#" as part of the
    // file name.
    if (raute >= 0) url.setFragment(pfad.mid(raute + 1));
    // The opener is not called when the file is missing; both failures show the same message,
    // naming the file without its section.
    if (!fi.isFile() || !oeffnen(url)) {
        platform::MsgBox(app::res_txt(txt_keine_seite, platform::from_qstring(fi.filePath())), platform::vbExclamation);
        return false;
    }
    return true;
}

} // namespace ui
