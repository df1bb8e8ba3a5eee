/*
 * Walks the folder of the calibration file and passes each other .cal file to cal_proj_setzen,
 * collecting the names of those that fail. One failure does not stop the loop, and the names are
 * shown together at the end.
 */
#include "draw/cal_proj_alle.h"

#include <exception>

#include "app/helpers.h"
#include "app/restxt.h"
#include "draw/karte_cal.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"

namespace draw {

std::vector<std::string> cal_proj_alle(bool proj_geaendert, const std::string& cal_datei, const std::string& proj,
                                       const std::string& list_text) {
    std::vector<std::string> fehler;
    if (!proj_geaendert) return fehler;
    const std::string dir = app::file_dir(cal_datei);
    std::vector<platform::DirEntry> liste;
    try {
        liste = platform::list_dir(dir);
    } catch (const std::exception&) {
        // A folder that cannot be listed ends the run without a message, with an empty result.
        return fehler;
    }
    bool gefragt = false;
    for (const platform::DirEntry& e : liste) {
        if (e.is_dir || platform::LCase(app::file_ext(e.name)) != ".cal") continue;
        const std::string full = app::path_join(dir, e.name);
        if (full == cal_datei) continue;
        // Asked only on reaching the first other .cal file, so a folder without one raises no
        // question. Any answer but Yes leaves before a file has been touched.
        if (!gefragt) {
            gefragt = true;
            if (platform::MsgBox(app::res_txt(1225, list_text), platform::vbYesNo | platform::vbDefaultButton2) !=
                platform::vbYes)
                return fehler;
        }
        const std::string warum = cal_proj_setzen(full, proj);
        // A file of neither form is not a calibration file and stays as it is, unreported.
        if (!warum.empty() && warum != "no calibration file") fehler.push_back(e.name);
    }
    if (!fehler.empty()) {
        std::string namen;
        for (const std::string& n : fehler) namen += "\r\n" + n;
        platform::MsgBox(app::res_txt(txt_cal_proj_fehler, namen), platform::vbExclamation);
    }
    return fehler;
}

} // namespace draw
