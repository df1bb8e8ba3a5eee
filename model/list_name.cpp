/*
 * Picks a display name by falling through its sources until one is not empty, reading the current
 * state at each call.
 */
#include "model/list_name.h"

#include "app/helpers.h"
#include "app/restxt.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/text.h"

namespace model {

namespace {

constexpr int txt_ungespeichert = 8276;

} // namespace

std::string wayp_liste_name() {
    const std::string datei = app::file_name(state().wayp_datei);
    if (!datei.empty()) return datei;
    // Trimmed first, so a title of blanks alone counts as none instead of giving empty-looking
    // quotes.
    const std::string titel = platform::Trim(save_state().form1_wayp_titel);
    if (!titel.empty()) return "\"" + titel + "\"";
    return app::res_txt(txt_ungespeichert);
}

// Has no title step: an empty file name leads straight to the unsaved text.
std::string track_name(const std::string& track_datei) {
    const std::string datei = app::file_name(track_datei);
    return datei.empty() ? app::res_txt(txt_ungespeichert) : datei;
}

} // namespace model
