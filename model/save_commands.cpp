#include "model/save_commands.h"

#include <exception>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/file_dialog.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/text.h"

namespace model {

SaveState& save_state() {
    static SaveState s;
    return s;
}

void reset_save_state() { save_state() = SaveState{}; }

void zeich_st_filnam_setzen(int nr, const std::string& name) {
    SaveState& ss = save_state();
    ss.zeich_st_filnam_nr = nr;
    ss.zeich_st_filnam_name = name;
}

std::string zeich_st_filnam() {
    const SaveState& ss = save_state();
    return ss.zeich_st_filnam_nr != 0 ? app::res_txt(ss.zeich_st_filnam_nr, ss.zeich_st_filnam_name)
                                      : ss.zeich_st_filnam_name;
}

namespace {

bool has(const std::string& letters, const char* part) {
    return letters.find(part) != std::string::npos;
}

bool needs_dialog(const std::string& datei, int16_t modus) {
    return datei.empty() || datei.back() == '/' || modus == 1;
}

// The folder of the path in a recent-files entry ("path|key"), followed by "/", and its key.
std::string recent_folder(const std::string& key_name, std::string& format) {
    std::string rest = app::ini_read("Main", key_name);
    const std::string path = app::get_token(rest, "|");
    format = rest;
    std::string dir = app::file_dir(path);
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// Runs the export job (code and letters) as the operations window's protocol says: the
// status window first, then op modally; true when the job left "OK" in akt. With ersetzen
// the job replaces the file it writes: the old file stays in place, under its name, until
// the new one is complete, and then the program's own files become their backup. A file
// chosen in the dialog (im_dialog) becomes a recently used file once it is written.
bool export_job(const std::string& code, const std::string& letters, bool ersetzen, bool im_dialog) {
    app::AppState& a = app::state();
    app::job_windows().op2_show();
    a.job_ersetzen = ersetzen;
    app::jobs().datei_geschrieben = false;
    bool ok = false;
    try {
        ok = app::job_starten(code + letters);
    } catch (...) {
        a.job_ersetzen = false;
        throw;
    }
    a.job_ersetzen = false;
    if (im_dialog && app::jobs().datei_geschrieben) app::selfil_geschrieben(a.job_datei);
    return ok;
}

void show_error(const std::exception& e, const char* proc) {
    platform::MsgBox(std::string(e.what()) + " " + proc, platform::vbCritical);
}

// The file names of a multiple choice: "folder/first|second|...".
void split_multi(const std::string& datei, std::string& folder, std::vector<std::string>& names) {
    std::string rest = datei;
    std::string first = app::get_token(rest, "|");
    const long p = platform::InStrRev(first, "/");
    folder = platform::Left(first, p);
    names.push_back(platform::Mid(first, p + 1));
    while (!rest.empty()) names.push_back(app::get_token(rest, "|"));
}

} // namespace

bool Wayp_Datei_Speichern(int16_t modus) {
    ModelState& s = state();
    app::AppState& a = app::state();
    SaveState& ss = save_state();
    const std::string datei_vorher = s.wayp_datei;
    const std::string format_vorher = s.wayp_format;
    bool ergebnis = false;
    try {
        if (s.routen_offen) lists_refresh();
        a.job_datei = s.wayp_datei;
        std::string letters;
        bool ok_to_write = true;
        const bool dialog = needs_dialog(a.job_datei, modus);
        if (dialog) {
            if (a.job_datei.empty()) a.job_datei = recent_folder("Last_W0", s.wayp_format);
            letters = app::selfil_zeigen(app::SelfilAuftrag{app::res_txt(1950), "W_C"});
            if (a.job_datei.empty())
                ok_to_write = false;
            else
                s.wayp_format = app::selfil_format_key();
        } else {
            letters = "WR";
        }

        if (ok_to_write && has(a.job_datei, "|")) {
            // Several files: each written on its own after a question, without a backup.
            std::string folder;
            std::vector<std::string> names;
            split_multi(a.job_datei, folder, names);
            int jobs_run = 0;
            for (const std::string& name : names) {
                const std::string path = app::path_join(folder, name);
                if (path == s.wayp_datei) {
                    platform::MsgBox(app::res_txt(1960), platform::vbCritical);
                    continue;
                }
                if (platform::MsgBox(app::res_txt(1970, name),
                                     platform::vbOKCancel | platform::vbQuestion) != platform::vbOK)
                    break;
                a.job_datei = path;
                const bool geaendert = s.wayp_geaendert;
                if (!export_job("W_C", letters, false, true)) s.wayp_geaendert = geaendert;
                ++jobs_run;
            }
            if (jobs_run > 0) platform::MsgBox(app::res_txt(1980), platform::vbExclamation);
        } else if (ok_to_write) {
            const bool geaendert = s.wayp_geaendert;
            // Merging and appending go on from the file; any other save replaces it.
            const bool ok = export_job("W_C", letters, !has(letters, "U") && !has(letters, "A"), dialog);
            if ((has(letters, "U") || has(letters, "A")) && s.wayp_format == format_own_waypoints)
                platform::MsgBox(app::res_txt(1990, a.job_datei), platform::vbExclamation);
            if (ok) {
                ergebnis = true;
                const bool partial = has(letters, "WM") || !has(letters, "W") ||
                                     has(letters, "A") || has(letters, "U");
                if (s.wayp_datei.empty() || !partial) {
                    s.wayp_datei = a.job_datei;
                    ss.form1_filnam = app::file_name(s.wayp_datei);
                }
            } else {
                // The list stays marked as changed.
                s.wayp_geaendert = geaendert;
            }
        }
    } catch (const std::exception& e) {
        show_error(e, "Wayp_Datei_Speichern");
    }
    if (s.wayp_datei == datei_vorher) s.wayp_format = format_vorher;
    return ergebnis;
}

bool track_datei_speichern(int16_t modus) {
    app::AppState& a = app::state();
    SaveState& ss = save_state();
    const std::string datei_vorher = a.track_datei;
    const std::string format_vorher = a.track_format;
    bool ergebnis = false;
    try {
        a.job_datei = a.track_datei;
        std::string letters;
        bool ok_to_write = true;
        const bool dialog = needs_dialog(a.job_datei, modus);
        if (dialog) {
            if (a.job_datei.empty()) a.job_datei = recent_folder("Last_T0", a.track_format);
            letters = app::selfil_zeigen(app::SelfilAuftrag{app::res_txt(1810), "T_C"});
            if (a.job_datei.empty())
                ok_to_write = false;
            else
                a.track_format = app::selfil_format_key();
        }
        if (ok_to_write) {
            const bool geaendert = ss.track_geaendert;
            // Appending goes on from the file; any other save replaces it.
            if (export_job("T_C", letters, !(dialog && has(letters, "A")), dialog)) {
                ergebnis = true;
                if (a.track_datei.empty() || !(has(letters, "B") || has(letters, "A"))) {
                    a.track_datei = a.job_datei;
                    zeich_st_filnam_setzen(1820, app::file_name(a.track_datei));
                }
            } else {
                ss.track_geaendert = geaendert;
            }
        }
    } catch (const std::exception& e) {
        show_error(e, "track_datei_speichern");
    }
    if (a.track_datei == datei_vorher) a.track_format = format_vorher;
    return ergebnis;
}

} // namespace model
