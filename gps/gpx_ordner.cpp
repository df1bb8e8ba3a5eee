/*
 * Turns the configured GPX folder into a checked path, and a typed name into the path of a new
 * file there. Each step that fails or is declined returns an empty string at once, so callers must
 * test the result before writing.
 */
#include "gps/gpx_ordner.h"

#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "gps/selmagfile.h"
#include "platform/boxes.h"
#include "platform/files.h"

namespace gps {

namespace {

constexpr int txt_ordner_fehlt = 1011;
constexpr int txt_dateiname = 6030;
constexpr int txt_dateiname_hinweis = 6573;

} // namespace

std::string gpx_ordner() {
    const std::string folder = app::ini_read(app::state().profil, "Path_GPX");
    if (!platform::folder_exists(folder)) {
        platform::MsgBox(app::res_txt(txt_ordner_fehlt) + folder, platform::vbCritical);
        return {};
    }
    return folder;
}

std::string gpx_ordner_neue_datei(const std::string& vorgabe) {
    const std::string folder = gpx_ordner();
    if (folder.empty()) return {};
    const std::string name =
        app::finbox(folder, app::res_txt(txt_dateiname), vorgabe, app::res_txt(txt_dateiname_hinweis), "", "", false);
    if (name.empty()) return {};
    // The extension is added before the replace question, so that it concerns the final path.
    const std::string pfad = app::path_join(folder, name + ".gpx");
    if (!datei_ersetzen_erlaubt(pfad)) return {};
    return pfad;
}

} // namespace gps
