/*
 * Lets the user choose a GPX file in a folder or on a removable drive, for reading or for writing.
 * The dialog is one shared object holding plain state; its click and change methods update that
 * state, and an installed function shows it. gpx_datei_waehlen fills the list, runs the dialog and
 * reads the result from the file name field. A change of drive closes the dialog with a marker in
 * that field, which makes the loop build the list again for the new drive.
 */
#include "gps/selmagfile.h"

#include <algorithm>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/xml.h"
#include "gps/link.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_lesen = 1002;
constexpr int txt_schreiben = 1003;
constexpr int txt_titel = 1004;
constexpr int txt_keine = 2670;
constexpr int txt_achtung = 3680;
constexpr int txt_wird_ersetzt = 3700;

bool gleich_ohne_fall(const std::string& a, const std::string& b) { return platform::LCase(a) == platform::LCase(b); }

} // namespace

void SelMagfile::drv_Click(int index) {
    drv_index = index;
    // "$" is the marker for a changed drive. Hiding the dialog ends this round, and
    // gpx_datei_waehlen starts the next one when it finds the marker.
    filnam = "$";
    visible = false;
}

void SelMagfile::filnam_Change(const std::string& text) {
    filnam = text;
    const bool da = std::any_of(List1.begin(), List1.end(), [&](const std::string& e) { return gleich_ohne_fall(e, text); });
    // anh_visible needs both a name already in the list, compared without case, and the 'A' that
    // only mode "S" puts into multi.
    anh_visible = da && multi.find('A') != std::string::npos;
}

void SelMagfile::List1_Click(int index, bool selected) {
    if (index < 0 || index >= static_cast<int>(List1.size())) return;
    List1_index = index;
    List1_selected[static_cast<size_t>(index)] = selected;
    filnam_Change(List1[static_cast<size_t>(index)]);
    // With '1' in multi the clicked row becomes the only selected one, whatever value was passed
    // in.
    if (multi.find('1') != std::string::npos)
        for (size_t i = 0; i < List1_selected.size(); ++i) List1_selected[i] = static_cast<int>(i) == index;
}

SelMagfile& selmagfile() {
    static SelMagfile s;
    return s;
}

// The function has to return only after the dialog is closed, because the file name is read
// straight after the call.
std::function<void()>& selmagfile_zeigen() {
    static std::function<void()> f;
    return f;
}

bool datei_ersetzen_erlaubt(const std::string& pfad) {
    // A file that does not exist yet needs no question. For an existing one Cancel is the default
    // button.
    if (!platform::file_exists(pfad)) return true;
    return platform::MsgBox(app::res_txt(txt_achtung) + "\r\n" + app::res_txt(txt_wird_ersetzt, pfad),
                            platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2) == platform::vbOK;
}

std::string laufwerk_wurzel(char x) {
    const std::vector<std::string> d = platform::removable_drives();
    // The letter gives the position in the drive list: 'D' is 0 and 'e' is 1. A character before
    // 'D' wraps to a huge index, fails the range test and gives an empty root.
    const size_t i = static_cast<size_t>(std::toupper(static_cast<unsigned char>(x)) - 'D');
    return i < d.size() ? d[i] : std::string();
}

std::string gpx_dateien(const std::string& dir, bool unterordner) {
    if (unterordner) return app::gpx_files_find(dir, 0);
    std::string out;
    for (const platform::DirEntry& e : platform::list_dir(dir)) {
        // The length test comes first, as size() - 4 would wrap around for a shorter name.
        if (!e.is_file || e.name.size() < 4 || platform::LCase(e.name.substr(e.name.size() - 4)) != ".gpx")
            continue;
        if (!out.empty()) out += '|';
        // Each name gets a leading "/", as in "/a.gpx|/b.gpx", which gpx_datei_waehlen strips
        // again.
        out += "/" + e.name;
    }
    return out;
}

std::string gpx_datei_waehlen(const std::string& modus, const std::string& laufwerke, bool mehrfach,
                              const std::string& ordner) {
    SelMagfile& s = selmagfile();
    if (!laufwerke.empty()) {
        s.drv_visible = true;
        s.Label1_left = 1080;
        s.drv.clear();
        for (char x : laufwerke) s.drv.push_back(std::string(1, x) + ":");
        const std::string gespeichert = app::ini_read("Main", "Drive_mag");
        // Each letter of laufwerke makes one entry in drv, so its position is also the drive
        // index: a saved "e" in "DEF" gives 1. An unknown or missing letter selects the first
        // drive.
        const size_t k = gespeichert.empty() ? std::string::npos
                                             : platform::UCase(laufwerke).find(platform::UCase(gespeichert.substr(0, 1)));
        s.drv_Click(k == std::string::npos ? 0 : static_cast<int>(k));
    } else {
        s.drv_visible = false;
        s.Label1_left = 240;
    }
    for (;;) {
        // The folder: the drive's root and the folder on it, or the folder itself.
        std::string folder = ordner;
        bool unterordner = true;
        if (!laufwerke.empty()) {
            std::string o = ordner;
            for (char& c : o)
                if (c == '\\') c = '/';
            const std::string root = laufwerk_wurzel(s.drv_text().empty() ? ' ' : s.drv_text()[0]);
            folder = root + (o == "/" ? std::string() : o);
            // In the root of a drive only the files directly in it are listed; subfolders are
            // searched just below a named folder.
            unterordner = !(o.empty() || o == "/");
        }
        s.Label1 = app::res_txt(modus == "L" ? txt_lesen : txt_schreiben, "GPX", folder);
        s.caption = app::res_txt(txt_titel, "GPX");
        s.List1.clear();
        std::string namen = platform::folder_exists(folder) ? gpx_dateien(folder, unterordner) : std::string();
        while (!namen.empty()) {
            // get_token takes the item off the front of namen, which is what ends this loop.
            std::string n = app::get_token(namen, "|");
            if (!n.empty() && n[0] == '/') n.erase(0, 1);
            if (!n.empty()) s.List1.push_back(n);
        }
        // Sorting comes before the preselection, which would otherwise refer to the unsorted
        // order.
        std::sort(s.List1.begin(), s.List1.end(),
                  [](const std::string& a, const std::string& b) { return platform::LCase(a) < platform::LCase(b); });
        s.List1_erster_gewaehlt();
        s.filnam_visible = modus == "S";
        // Reading needs an existing file, so an empty list ends here. For writing the dialog still
        // opens, as a new name can be entered.
        if (modus == "L" && s.List1.empty()) {
            platform::MsgBox(app::res_txt(txt_keine, "GPS"), platform::vbCritical);
            return std::string();
        }
        // Writing a single file gives "A1", reading several gives an empty string.
        s.multi = std::string(modus == "S" ? "A" : "") + (mehrfach ? "" : "1");
        s.visible = true;
        s.Form_Activate();
        if (selmagfile_zeigen()) selmagfile_zeigen()();
        s.visible = false;
        if (s.filnam == "$") continue;
        break;
    }
    if (platform::Trim(s.filnam).empty()) return std::string();
    // The drive is remembered only after a file name was given and only if the drive choice was
    // shown.
    if (!s.drv_text().empty() && s.drv_visible) app::ini_write("Main", "Drive_mag", s.drv_text().substr(0, 1));
    std::string r = s.filnam;
    // "tour" becomes "tour.gpx" and "tour.GPX" stays. The result does not include the folder.
    if (platform::LCase(app::file_ext(r)) != ".gpx") r += ".gpx";
    trace_leer();
    trace_zeit(" " + modus + " " + laufwerke + " " + ordner);
    return r;
}

} // namespace gps
