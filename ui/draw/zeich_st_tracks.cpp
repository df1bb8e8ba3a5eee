/*
 * Carries out the panel's track commands by preparing the shared state and then starting a job by
 * its key. Opening settles unsaved changes, the choice of file and append or replace before any
 * loaded track is dropped. The track names, the highest track index and the current file name live
 * in the draw and application states, and have to be set before the job starts.
 */
#include "ui/draw/zeich_st_tracks.h"

#include <exception>

#include "app/draw_settings.h"
#include "app/file_dialog.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/main/form1_files.h"

namespace ui {

namespace {

constexpr int txt_track = 3730;

// Only name is upper-cased, so ext must be given in capitals: "a.gpx" becomes "A.GPX" and matches
// ".GPX" from position 1. The length test keeps that position from wrapping below zero.
bool endet_mit(std::string name, const char* ext) {
    name = platform::UCase(name);
    const std::string e = ext;
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
}

// All tracks are dropped before a file replaces them.
void tracks_leeren() {
    // Both maxima are highest indexes, so -1 stands for none and the next ++track_max yields track
    // 0.
    draw::DrawState& d = draw::state();
    d.trackp.clear();
    d.trackp_max = -1;
    d.track_max = -1;
    d.track_namen.clear();
    model::save_state().track_geaendert = false;
}

} // namespace

// Returns how many files had their job started. An exception is reported here and not passed on;
// files counted before it stay in the result.
int Track_datei_lesen_Click() {
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    model::SaveState& ss = model::save_state();
    int gelesen = 0;
    try {
        // A changed track may be saved before another file is opened.
        if (d.trackp_max >= 0 && ss.track_geaendert) {
            const int antwort = platform::MsgBox(app::res_txt(1060, app::file_name(a.track_datei)),
                                                 platform::vbYesNoCancel | platform::vbExclamation);
            if (antwort == platform::vbYes) {
                // A failed save ends the command while the changed tracks are still loaded.
                if (!model::track_datei_speichern(0)) {
                    platform::MsgBox(app::res_txt(1070), platform::vbCritical);
                    return 0;
                }
            } else if (antwort != platform::vbNo) {
                return 0;
            }
        }

        app::SelfilAuftrag auftrag{app::res_txt(6410), "T_O", false};
        a.job_datei = a.track_datei;
        if (a.job_datei.empty()) {
            // With no current track file the last one is proposed. Its entry holds file and format
            // separated by "|": the first token is the file, and what then stands in rest is the
            // format.
            std::string rest = app::ini_read("Main", "Last_T0");
            a.job_datei = app::get_token(rest, "|");
            a.track_format = rest;
        }
        // A handed-over file overrides the proposal above. Its format follows from the ending in
        // either case: "x.gpx" gives "GPS", "x.txt" gives "PELmoro", others an empty format.
        if (!a.track_datei_offen.empty()) {
            a.job_datei = platform::Replace(a.track_datei_offen, "|", "");
            a.track_format = endet_mit(a.job_datei, ".GPX")   ? "GPS"
                             : endet_mit(a.job_datei, ".TXT") ? "PELmoro"
                                                              : "";
            auftrag.quick = true;
        }
        app::selfil_zeigen(auftrag);
        if (a.job_datei.empty()) return 0;

        // Asked only when tracks are loaded. Yes appends, No replaces and is the preselected
        // button, Cancel leaves everything as it is.
        bool anhaengen = false;
        if (d.trackp_max >= 0) {
            const int antwort = platform::MsgBox(
                app::res_txt(1290, app::file_name(a.job_datei) + " " + app::res_txt(txt_track)),
                platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2,
                app::res_txt(3430));
            if (antwort == platform::vbCancel) return 0;
            anhaengen = antwort == platform::vbYes;
        }

        const std::string name = app::file_name(a.job_datei);
        const std::string ordner = app::file_dir(a.job_datei);
        a.job_datei.clear();
        // An abort left over from an earlier run would end the loop before its first file.
        app::jobs().job_abbruch = 0;
        std::vector<std::string> namen;
        // A name with "*" stands for several files. If none matches, the loop does not run and the
        // loaded tracks stay.
        if (name.find('*') != std::string::npos) namen = muster_dateien(ordner, name);
        else namen.push_back(name);

        for (const std::string& datei : namen) {
            // Tested before each file, so after an abort the tracks already read remain.
            if (app::jobs().job_abbruch != 0) break;
            a.job_datei = app::path_join(ordner, datei);
            if (anhaengen) {
                // Tracks from several files have no single file name, so the folder with a closing
                // "/" is kept instead.
                a.track_datei = ordner.empty() || ordner.back() == '/' ? ordner : ordner + "/";
            } else {
                tracks_leeren();
                a.track_datei = a.job_datei;
            }
            a.track_format = app::selfil_format_key();
            ss.zeich_st_filnam = app::res_txt(1820, datei);
            ++d.track_max;
            // track_max is an index, hence one more slot: with two tracks loaded it rises from 1
            // to 2 and the list grows to 3 names.
            d.track_namen.resize(static_cast<size_t>(d.track_max) + 1);
            d.track_namen.back() = datei;
            app::job_windows().op2_show();
            app::job_starten("T_O");
            ++gelesen;
            // Later files of the same run must add to the first one; otherwise each would wipe out
            // its predecessor.
            anhaengen = true;
        }
        ss.zeich_st_filnam = app::res_txt(1820, app::file_name(a.track_datei));
        if (gelesen > 1) {
            app::op2_anz(app::res_txt(2411, gelesen));
            app::job_windows().op2_hoehe_zuruecksetzen();
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "Track_Datei_lesen_Click");
    }
    a.track_datei_offen.clear();
    return gelesen;
}

void Track_Datei_speich_Click(int16_t index) {
    model::track_datei_speichern(index);
}

void Track_Garmin_lesen_Click() {
    try {
        // The receiver's tracks replace the loaded ones, under one track name.
        tracks_leeren();
        // One name at index 0 agrees with track_max = 0. The emptied track_datei shows that no
        // file belongs to these tracks, so the next open command proposes the stored last file.
        draw::DrawState& d = draw::state();
        d.track_namen.push_back("GPS");
        d.track_max = 0;
        app::state().track_datei.clear();
        app::job_starten("T_L");
    } catch (const std::exception& e) {
        platform::report_error(e, "Track_Garmin_lesen_Click");
    }
}

void Track_Garmin_Speichern_Click() {
    app::job_starten("T_S");
}

} // namespace ui
