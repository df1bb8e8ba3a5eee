/*
 * Converts dragged URLs into canonical CP1252 paths, keeping those gathered before the first
 * unusable entry.
 */
#include "ui/base/drop_dateien.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "platform/text.h"

namespace ui {

std::vector<std::string> lokale_dateien(const QMimeData* d) {
    std::vector<std::string> out;
    if (!d || !d->hasUrls()) return out;
    for (const QUrl& u : d->urls()) {
        if (!u.isLocalFile()) break;
        const QFileInfo fi(u.toLocalFile());
        const QString c = fi.canonicalFilePath();
        // Qt returns an empty canonical path when the file does not exist, as with a dangling
        // link; directories fail isFile.
        if (c.isEmpty() || !QFileInfo(c).isFile()) break;
        out.push_back(platform::cp1252_from_utf8(c.toStdString()));
    }
    return out;
}

} // namespace ui
