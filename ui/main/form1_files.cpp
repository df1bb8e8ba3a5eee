/*
 * Carries out the main window's file and receiver commands and a few further ones. A typical
 * command asks its questions, puts its input into the shared states of app, model and formats, and
 * starts a job by its short name, so that input has to be complete before job() is called. Reads
 * that may replace the waypoint list first offer to save a changed one. Other windows and the
 * receiver link are reached through the function hooks in Form1Nachbarn, which may be empty and
 * are tested before use. A waypoint or track file waiting to be opened travels between commands in
 * wayp_datei_offen and track_datei_offen.
 */
#include "ui/main/form1_files.h"

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <exception>

#include "app/draw_settings.h"
#include "app/file_dialog.h"
#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/link.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/track_loeschen.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "geo/geodesy.h"
#include "model/list_name.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/route_legs.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/unique_names.h"
#include "model/wayp_delete.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/form1_list.h"
#include "ui/dialogs/selfold.h"

namespace ui {

namespace {

constexpr int txt_befehl_fehlt = 2354; // the command is not available yet
constexpr int txt_kein_port = 1000;         // no receiver port is set
constexpr int txt_keine_antwort_aus = 9102; // the receiver did not acknowledge the switch-off
constexpr int txt_aus_gesendet = 9103;      // the switch-off went out over USB

// The status window op2 among the program's windows; nullptr while it does not exist.
QWidget* status_fenster() {
    // Without an application object there are no windows to search.
    if (!QApplication::instance()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("op2")) return w;
    return nullptr;
}

// Starts a job as the main window does: the status window first, then op modally.
bool job(const std::string& caption) {
    app::job_windows().op2_show();
    return app::job_starten(caption);
}

// The question before the list is replaced: a changed list may be saved first. False when
// the command is to end (cancelled, or the save failed).
bool aenderungen_sichern(bool* verworfen = nullptr) {
    model::ModelState& m = model::state();
    // wayp_max is the last index, so below 0 the list is empty and nothing can be lost.
    if (m.wayp_max < 0 || !m.wayp_geaendert) return true;
    const int a = platform::MsgBox(app::res_txt(1030, model::wayp_liste_name()),
                                   platform::vbYesNoCancel | platform::vbExclamation);
    if (a == platform::vbYes) {
        // A failed save ends the command, since going on would replace a list that is not on disk.
        if (!model::Wayp_Datei_Speichern(0)) {
            platform::MsgBox(app::res_txt(1050), platform::vbCritical);
            return false;
        }
        return true;
    }
    // The changed mark is dropped at once, before anything has been replaced. Through verworfen a
    // caller learns of it and can set the mark again if the list stays after all.
    if (a == platform::vbNo) {
        m.wayp_geaendert = false;
        if (verworfen) *verworfen = true;
        return true;
    }
    return false;
}

// An open drawing shows the list that was read: it is drawn anew, and the status window
// keeps its result and its place in front of it.
void zeichnung_erneuern() {
    if (app::state().zeich_einst.zeich_status <= 0) return;
    app::JobWindows& w = app::job_windows();
    // Text and position are read before the redraw and put back after it, so callers that want
    // another status text must set it after this function.
    const std::string anz = w.op2_anz_text();
    QWidget* op2 = status_fenster();
    const QPoint platz = op2 ? op2->pos() : QPoint();
    if (model::delete_neighbours().zeich_auftrag) model::delete_neighbours().zeich_auftrag(0);
    w.set_op2_anz(anz);
    if (op2) op2->move(platz);
    w.op2_show();
    platform::DoEvents();
    model::form_front_delayed("op2", 0.5);
    app::jobs().job_fenster = 1;
}

void routen_fenster_schliessen() {
    // Acts only while routen_offen is set, and leaves the flag itself as it is.
    if (model::state().routen_offen) model::lists_refresh();
}

// The format key of a file handed over from outside, by the end of its name.
void uebergabe_format(const std::string& name) {
    // A name with another ending leaves the format key as it was.
    std::string& fmt = model::state().wayp_format;
    if (form1_endung(name, ".wp")) fmt.clear();
    else if (form1_endung(name, ".gpx")) fmt = "GPS";
    else if (form1_endung(name, ".txt")) fmt = "PELmoro";
    else if (form1_endung(name, ".kml")) fmt = "Google";
}

// "*" any run of characters, "?" one character; letter case ignored.
bool passt(const std::string& name, size_t i, const std::string& muster, size_t k) {
    // i and k walk through name and pattern together; only a "*" needs recursion. For "a.gpx" and
    // "*.gpx" the rest ".gpx" is tried at position 0, fails on "a", and fits from position 1 to
    // the end.
    while (k < muster.size()) {
        const char c = muster[k];
        if (c == '*') {
            // j runs up to and including name.size(), so that "*" can also stand for no characters
            // at the end of a name.
            for (size_t j = i; j <= name.size(); ++j)
                if (passt(name, j, muster, k + 1)) return true;
            return false;
        }
        if (i >= name.size()) return false;
        if (c != '?' && platform::lcase_char(static_cast<unsigned char>(c)) !=
                            platform::lcase_char(static_cast<unsigned char>(name[i])))
            return false;
        ++i;
        ++k;
    }
    // The pattern must cover the whole name: "a.wp" does not fit "a.wp2".
    return i == name.size();
}

// The folder part of a path followed by "/" (a list that has no file of its own).
std::string ordner_mit_strich(const std::string& pfad) {
    std::string d = app::file_dir(pfad);
    // A folder that already ends in "/" gets no second one, and an empty folder becomes "/".
    if (d.empty() || d.back() != '/') d += '/';
    return d;
}

// The folder part of the path in a recent-files key ("path|key"); "" when that folder
// cannot be listed.
std::string start_ordner(const char* key) {
    std::string rest = app::ini_read("Main", key);
    const std::string pfad = app::get_token(rest, "|");
    if (pfad.empty()) return "";
    const std::string d = app::file_dir(pfad);
    return platform::folder_exists(d) ? d : "";
}

// The waypoint file batch: every file read alone and saved as GPX beside it. True when the
// save reported success.
bool wp_datei_konvertieren(const std::string& pfad) {
    model::ModelState& m = model::state();
    app::AppState& a = app::state();
    // If the list is not emptied, the file is skipped and not counted.
    if (!model::wayp_liste_neu(1)) return false;
    // Set for the reading and the saving of this one file; after an exception batch_Click resets
    // it.
    model::standin().konvert_aktiv = true;
    // The file goes through the normal read command as if handed over from outside, which sets the
    // dialog request to quick. The command strips the "|" again.
    a.wayp_datei_offen = "|" + pfad;
    Wayp_Datei_lesen_Click();
    a.wayp_datei_offen.clear();
    bool ok = false;
    // The read command puts this path into wayp_datei just before it starts its job. If it ended
    // earlier, the paths differ and nothing is saved under a wrong name.
    if (m.wayp_datei == pfad) {
        m.wayp_datei = app::file_base(m.wayp_datei) + ".gpx";
        m.wayp_format = "GPS";
        ok = model::Wayp_Datei_Speichern(0);
    }
    model::standin().konvert_aktiv = false;
    return ok;
}

// The track file batch. False with ende set when the user ended the batch.
bool track_datei_konvertieren(const std::string& pfad, bool& ende) {
    app::AppState& a = app::state();
    draw::DrawState& st = draw::state();
    // The question comes only for a loaded and changed track, because the next steps throw the
    // loaded points away.
    if (st.trackp_max >= 0 && model::save_state().track_geaendert) {
        const int antwort = platform::MsgBox(app::res_txt(1060, model::track_name(a.track_datei)),
                                             platform::vbYesNoCancel | platform::vbExclamation);
        if (antwort == platform::vbYes) {
            if (!model::track_datei_speichern(0)) {
                platform::MsgBox(app::res_txt(1070), platform::vbCritical);
                ende = true;
                return false;
            }
        } else if (antwort != platform::vbNo) {
            // Any answer but Yes and No ends the whole batch, not just this file.
            ende = true;
            return false;
        }
    }
    // The pending name must be set before zeich_akt_Click, whose panel takes the track from there.
    a.track_datei_offen = pfad + "|";
    st.trackp_max = -1;
    draw::trackp_kopie_verwerfen();
    // Opening the drawing control panel reads the pending track.
    if (!form1_nachbarn().zeich_st_zeigen) {
        // Without the panel nobody would read the pending track, so its name is withdrawn and the
        // batch ends at the first file.
        a.track_datei_offen.clear();
        nicht_verfuegbar();
        ende = true;
        return false;
    }
    zeich_akt_Click();
    // From here on the track bears the name and format of its GPX target, which is where the save
    // writes.
    a.track_datei = app::file_base(pfad) + ".gpx";
    a.track_format = "GPS";
    a.track_datei_offen.clear();
    return model::track_datei_speichern(0);
}

} // namespace

// One instance for the whole program, made on the first call. It is returned by reference, so
// assigning a hook takes effect for all commands.
Form1Nachbarn& form1_nachbarn() {
    static Form1Nachbarn n;
    return n;
}

Form1Befehle& form1_befehle() {
    static Form1Befehle b;
    return b;
}

// Fresh objects replace both tables: the hooks become empty and the remembered dialog values and
// the running-read flag go back to their defaults. Commands that need a hook then report
// themselves as not available until it is set again.
void reset_form1_befehle() {
    form1_befehle() = Form1Befehle{};
    form1_nachbarn() = Form1Nachbarn{};
}

void nicht_verfuegbar() {
    platform::MsgBox(app::res_txt(txt_befehl_fehlt), platform::vbExclamation);
}

std::vector<std::string> muster_dateien(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> namen;
    // Hidden files take part only when the pattern itself starts with a dot, as in ".*".
    const bool versteckte = !pattern.empty() && pattern[0] == '.';
    for (const platform::DirEntry& e : platform::list_dir(folder)) {
        // Folders and other entries that are not plain files never match, whatever their name.
        if (e.is_dir || !e.is_file) continue;
        if (!versteckte && (e.hidden || platform::is_hidden_name(e.name))) continue;
        if (passt(e.name, 0, pattern, 0)) namen.push_back(e.name);
    }
    return namen;
}

// --- The file menu ---

void wayp_neu_Click() {
    model::wayp_liste_neu(0);
}

void Wayp_Datei_Speich_Click(int16_t index) {
    model::Wayp_Datei_Speichern(index);
}

void Wayp_Datei_lesen_Click() {
    Form1Befehle& b = form1_befehle();
    // A second call while a read is still under way, for example from an event during its dialog
    // or job, returns without touching the shared state.
    if (b.lesen_laeuft) return;
    // The guard that clears this flag is declared first and so destroyed last: a new read can
    // begin only after the two guards below have put the pending names right.
    b.lesen_laeuft = true;
    struct Frei {
        ~Frei() { form1_befehle().lesen_laeuft = false; }
    } frei;
    // The track question concerns only a track found in the file read now: a track pending
    // from before waits for its own caller, and the one found here is gone on every way out,
    // so that later opens do not ask about it again.
    struct TrackZurueck {
        // The member initializer copies the old name before the constructor body clears it; the
        // other way round the pending track would be lost.
        std::string vorher = app::state().track_datei_offen;
        TrackZurueck() { app::state().track_datei_offen.clear(); }
        ~TrackZurueck() { app::state().track_datei_offen = vorher; }
    } track_zurueck;
    // A file handed over from outside is offered once: whichever way the command ends
    // (Cancel at a question or in the dialog, a failed save, an error), the pending name is
    // gone, so that the next activation of the main window does not offer it again.
    struct UebergabeEnde {
        ~UebergabeEnde() { app::state().wayp_datei_offen.clear(); }
    } uebergabe_ende;

    model::ModelState& m = model::state();
    app::AppState& a = app::state();
    model::SaveState& ss = model::save_state();
    try {
        if (!aenderungen_sichern()) return;
        routen_fenster_schliessen();

        app::SelfilAuftrag auftrag;
        auftrag.caption = app::res_txt(1300);
        auftrag.akt = "W_O";
        // The dialog starts from the file of the present list, or else from the file read last. An
        // entry "/d/a.gpx|GPS" gives "/d/a.gpx" as the file and leaves "GPS" as the format key.
        a.job_datei = m.wayp_datei;
        if (a.job_datei.empty()) {
            std::string rest = app::ini_read("Main", "Last_W0");
            a.job_datei = app::get_token(rest, "|");
            m.wayp_format = rest;
        }
        // A name handed over from outside overrides both. It comes after the defaults, so with an
        // unknown ending the format key chosen so far stays in force.
        if (!a.wayp_datei_offen.empty()) {
            a.job_datei = platform::Replace(a.wayp_datei_offen, "|", "");
            uebergabe_format(a.job_datei);
            auftrag.quick = true;
        }
        app::selfil_zeigen(auftrag);
        // The dialog returns its choice in job_datei; empty means there is nothing to read.
        if (a.job_datei.empty()) return;

        bool anhaengen = false;
        if (m.wayp_max >= 0) {
            // Yes appends and No replaces, with No as the default button. For an empty list the
            // question is left out and anhaengen stays false.
            const int antwort = platform::MsgBox(
                app::res_txt(1290, app::file_name(a.job_datei) + " " + app::res_txt(260)),
                platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2,
                app::res_txt(3430));
            if (antwort == platform::vbCancel) return;
            anhaengen = antwort == platform::vbYes;
        }

        const std::string name = app::file_name(a.job_datei);
        const std::string ordner = app::file_dir(a.job_datei);
        a.job_datei.clear();
        // The loop below runs only while job_abbruch is 0, so a cancel left over from an earlier
        // job would stop it before the first file.
        app::jobs().job_abbruch = 0;
        std::string liste = name;
        // Only a "*" makes the name a pattern, which is expanded to the matching names joined by
        // "|", such as "a.wp|b.wp". A pattern without a match leaves the list empty, and no job
        // runs.
        if (name.find('*') != std::string::npos) {
            liste.clear();
            for (const std::string& n : muster_dateien(ordner, name)) {
                if (!liste.empty()) liste += '|';
                liste += n;
            }
        }

        int32_t gelesen = 0;
        bool track_gesehen = false;
        while (!liste.empty() && app::jobs().job_abbruch == 0) {
            const std::string datei = app::get_token(liste, "|");
            if (datei.empty()) continue;
            a.job_datei = app::path_join(ordner, datei);
            if (anhaengen) {
                // After appending, the list no longer stands for one file, so only the folder is
                // kept as its path.
                m.wayp_datei = ordner_mit_strich(a.job_datei);
            } else {
                // The path is copied and set again afterwards, so the job gets it whatever
                // emptying the list does to job_datei. A refusal ends the loop.
                const std::string pfad = a.job_datei;
                if (!model::wayp_liste_neu(1)) break;
                a.job_datei = pfad;
                m.wayp_datei = pfad;
            }
            // Set anew for each file and after the list was emptied, so that the job finds the
            // format chosen in the dialog.
            m.wayp_format = app::selfil_format_key();
            ss.form1_filnam = app::file_name(a.job_datei);
            job("W_O");
            ++gelesen;
            // The list is emptied for the first file at most; with three matches the second and
            // third are added to it.
            anhaengen = true;
            // A job_datei still filled after the job sets this flag, which counts only when a
            // single file was read and then brings the extra status text.
            if (!a.job_datei.empty()) track_gesehen = true;
        }

        app::JobWindows& w = app::job_windows();
        // The redraw comes before the result texts, because it puts back the status text it found
        // and would overwrite them.
        zeichnung_erneuern();

        if (gelesen > 1) {
            w.set_op2_anz(app::res_txt(2411, gelesen));
            w.op2_hoehe_zuruecksetzen();
            // A title of 40 bytes is cut to its first 30 plus "...", 33 in all.
            if (ss.form1_wayp_titel.size() > 30)
                ss.form1_wayp_titel = ss.form1_wayp_titel.substr(0, 30) + "...";
        } else if (gelesen == 1 && track_gesehen) {
            w.op2_hoehe_zuruecksetzen();
            // The height is reset first, so the factor applies to the normal size and does not
            // grow from read to read.
            if (QWidget* op2 = status_fenster())
                op2->resize(op2->width(), static_cast<int>(std::lround(op2->height() * 1.7)));
            w.set_op2_anz2(app::res_txt(2414));
        }
        // The name follows wayp_datei and not the file read last, since after an append wayp_datei
        // holds a folder.
        ss.form1_filnam = app::file_name(m.wayp_datei);

        // The name was cleared at the start, so it is filled only if this read brought a track.
        // The panel has to open here, before the guard puts the older pending name back on
        // leaving.
        if (!a.track_datei_offen.empty()) {
            const int antwort = platform::MsgBox(platform::Trim(w.op2_anz_text()) + "\r\n" +
                                                     app::res_txt(2414) + "\r\n" +
                                                     app::res_txt(6410) + "?",
                                                 platform::vbYesNo);
            if (antwort == platform::vbYes) zeich_akt_Click();
            else a.track_datei_offen.clear();
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "Wayp_Datei_lesen_Click");
    }
}

void batch_Click(int16_t index) {
    const std::string ext = index == 0 ? ".wp" : ".t";
    std::string pfad;
    try {
        if (index == 0) routen_fenster_schliessen();
        pfad = start_ordner(index == 0 ? "Last_W0" : "Last_T0");
        bool mit_uo = false;
        const Form1Nachbarn& n = form1_nachbarn();
        // A set hook takes the place of the folder dialog; an empty result ends the command.
        const std::string ordner = n.ordner_waehlen ? n.ordner_waehlen(ext, pfad, &mit_uo)
                                                    : selfold_waehlen(ext, pfad, &mit_uo);
        if (ordner.empty()) return;
        // From here on pfad serves the error message, which names the folder or file being worked
        // on.
        pfad = ordner;
        // Both listings get the same flags, so the check for GPX files covers the same folders as
        // the conversion.
        const int flags = mit_uo ? 2 : 0;

        std::string gpx = ".gpx";
        const int32_t gpx_anz = app::f_listdir(ordner, gpx, flags, false);
        // One GPX file is enough to refuse the batch before anything is written, so that no file
        // already there is replaced.
        if (gpx_anz > 0) {
            platform::MsgBox(app::res_txt(5825, gpx_anz), platform::vbCritical);
            return;
        }
        std::string e = ext;
        app::f_listdir(ordner, e, flags, false);
        // The list is copied: opening and saving may list folders again.
        const std::vector<std::string> dateien = app::state().dir_liste;

        int32_t konvertiert = 0;
        for (const std::string& datei : dateien) {
            pfad = datei;
            if (index == 0) {
                if (wp_datei_konvertieren(datei)) ++konvertiert;
            } else {
                bool ende = false;
                if (track_datei_konvertieren(datei, ende)) ++konvertiert;
                // When the user ends the batch or the panel is not there, it stops without the
                // closing count; files converted before stay.
                if (ende) return;
            }
        }
        // Only files whose GPX file was written count as converted.
        platform::MsgBox(app::res_txt(5826, konvertiert), platform::vbInformation);
    } catch (const std::exception& ex) {
        // An exception passes over the reset in wp_datei_konvertieren, and the flag would stay set
        // for later commands.
        model::standin().konvert_aktiv = false;
        platform::MsgBox(std::string(ex.what()) + " in batch_Click " + pfad, platform::vbCritical);
    }
}

void druck_Click() {
    Form1Nachbarn& n = form1_nachbarn();
    if (!n.selwp_zeigen) {
        nicht_verfuegbar();
        return;
    }
    // The choice lives in form1_befehle() and is shared with the save to the receiver, so each
    // dialog starts from what the other one left.
    n.selwp_zeigen(app::res_txt(970), form1_befehle().selwp);
    job("DRU");
}

// --- The receiver menu ---

void Wayp_Garmin_lesen_Click() {
    try {
        // Without a port nothing could be read: no question about the list comes first.
        // (The phone folders of the GPX protocol need no port.)
        if (app::state().gps_port == 0 && app::state().gps_protokoll != -2) {
            platform::MsgBox(app::res_txt(txt_kein_port), platform::vbExclamation);
            return;
        }
        // Set when the user chose not to save. The changed mark is already cleared then, and this
        // lets it come back if no waypoint arrives.
        bool verworfen = false;
        if (!aenderungen_sichern(&verworfen)) return;
        routen_fenster_schliessen();
        model::ModelState& m = model::state();
        bool ersetzen = false;
        if (m.wayp_max >= 0) {
            // Yes appends and No replaces. Yes is the default button, so a plain Return keeps the
            // present waypoints.
            const int antwort = platform::MsgBox(
                app::satzanfang(app::res_txt(1290, app::res_txt(1291, "GPS"))),
                platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton1,
                app::res_txt(3430));
            if (antwort == platform::vbCancel) return;
            ersetzen = antwort == platform::vbNo;
        }
        // The list is replaced only when the first waypoint comes: a read that brings none
        // leaves the list, its file name and its changed mark as they were (changes the user
        // chose not to save are still unsaved then).
        const bool geaendert = m.wayp_geaendert || verworfen;
        bool gekommen = false;
        {
            // The callback lives only in this block, so it covers this job alone and its
            // references to the local variables stay valid.
            const app::ErsterDatensatz erster([&] {
                gekommen = true;
                // When appending, the arrival is only noted; list, file name and changed mark are
                // left to the job.
                if (!ersetzen) return;
                m.wayp_geaendert = false; // the save question was answered before the read
                model::wayp_liste_neu(1);
                model::save_state().form1_filnam.clear();
                m.wayp_datei.clear();
            });
            job("W_L");
        }
        // With no waypoint received the mark from before the save question returns. A drawing is
        // renewed only when its list was replaced.
        if (!gekommen) m.wayp_geaendert = geaendert;
        else if (ersetzen) zeichnung_erneuern();
    } catch (const std::exception& e) {
        platform::report_error(e, "Wayp_Garmin_lesen_Click");
    }
}

void R_Garmin_Lesen_Click() {
    try {
        routen_fenster_schliessen();
        job("R_L");
    } catch (const std::exception& e) {
        platform::report_error(e, "R_Garmin_Lesen_Click");
    }
}

void T_Garmin_Lesen_Click() {
    // "<g>" stands where a track file's path would be, so the receiver's track takes the same way
    // through the drawing panel as a file.
    app::state().track_datei_offen = "<g>";
    zeich_akt_Click();
}

void Wayp_Garmin_Speichern_Click() {
    try {
        Form1Nachbarn& n = form1_nachbarn();
        if (!n.selwp_zeigen) {
            nicht_verfuegbar();
            return;
        }
        SelwpWahl& wahl = form1_befehle().selwp;
        n.selwp_zeigen(app::res_txt(1340, "GPS"), wahl);
        // The chosen routes are copied into the formats' state before the job starts, since the
        // dialog fills only the command's own record.
        formats::state().selwp.routen_m = wahl.routen_m;
        routen_fenster_schliessen();

        const app::AppState& a = app::state();
        const model::ModelState& m = model::state();
        // Looks for routes that would be sent without all their waypoints. With ausw_w off that is
        // taken as given; with ausw_wm on, the points of the chosen routes must all be marked in
        // the list.
        if (a.gps_protokoll > 0 && wahl.ausw_r) {
            bool fehlt = !wahl.ausw_w;
            if (!fehlt && wahl.ausw_wm) {
                for (int32_t r = 0; r <= m.route_max && !fehlt; ++r) {
                    // With ausw_rm on, a route counts only if its flag in routen_m is set; an
                    // index past the end of routen_m counts as not chosen.
                    const bool gewaehlt = !wahl.ausw_rm ||
                                          (static_cast<size_t>(r) < wahl.routen_m.size() &&
                                           wahl.routen_m[static_cast<size_t>(r)]);
                    if (!gewaehlt) continue;
                    // A copy, because get_token eats the string. For "A$B$C" with only A marked,
                    // the walk ends at B and does not look at C.
                    std::string keys = m.route[static_cast<size_t>(r)].keys;
                    while (!keys.empty() && !fehlt) {
                        const std::string key = app::get_token(keys, "$");
                        if (key.empty()) continue;
                        const int32_t wp = model::wayp_suchen(key, "");
                        // A key that is not in the list at all counts as missing, just like an
                        // unmarked waypoint.
                        if (wp < 0 || !model::wp_lv_selected(wp)) fehlt = true;
                    }
                }
            }
            // Over USB (port 100) the save goes on without this question.
            if (fehlt && a.gps_port != 100) {
                if (platform::MsgBox(app::res_txt(3885), platform::vbOKCancel | platform::vbExclamation) ==
                    platform::vbCancel)
                    return;
            }
        }
        job("W_S");
    } catch (const std::exception& e) {
        platform::report_error(e, "Wayp_Garmin_Speichern_Click");
    }
}

void gar_off_Click() {
    Form1Nachbarn& n = form1_nachbarn();
    if (!n.garmin_comm) {
        nicht_verfuegbar();
        return;
    }
    const app::AppState& a = app::state();
    if (a.gps_port == 0) {
        platform::MsgBox(app::res_txt(txt_kein_port), platform::vbExclamation);
        return;
    }
    // The port is released before the command goes out, and link_oeffnen follows right after it,
    // ahead of the answer check, so it is called on the failure path too.
    app::port_freigeben();
    // A serial receiver acknowledges the command before it goes off; over USB no
    // acknowledgement comes, so only the sending can be reported.
    const bool usb = a.gps_port == 100;
    const std::string antwort = n.garmin_comm(10, std::string(1, '\x08'), usb ? -2 : 6);
    app::link_oeffnen(false);
    // A serial receiver that gives no answer may still be on, so the question about ending the
    // program is not asked.
    if (!usb && antwort.empty()) {
        platform::MsgBox(app::res_txt(txt_keine_antwort_aus), platform::vbExclamation);
        return;
    }
    // Ending the program is the weighty answer: a Return keeps it running.
    if (platform::MsgBox(app::res_txt(usb ? txt_aus_gesendet : 1160),
                         platform::vbYesNo | platform::vbCritical | platform::vbDefaultButton2) == platform::vbYes) {
        // The main window sets this hook to close itself; without it the answer has no effect.
        if (n.form1_entladen) n.form1_entladen();
    }
}

void gar_ident_Click() {
    Form1Nachbarn& n = form1_nachbarn();
    if (!n.garmin_prop_zeigen) {
        nicht_verfuegbar();
        return;
    }
    app::AppState& a = app::state();
    // Length and character set are remembered before the dialog, which may change both in the
    // shared state.
    const int16_t len = a.gps_name_len;
    const int16_t satz = a.gps_zeichensatz;
    n.garmin_prop_zeigen();
    // Names are shortened only when the limits got tighter: a length going from 10 to 6 does it,
    // from 6 to 10 does not. A higher gps_zeichensatz has the same effect as a smaller length.
    if (a.gps_name_len < len || a.gps_zeichensatz > satz) model::namen_kuerzen(false);
    app::link_oeffnen(false);
}

void garmin_OnComm(int comm_event, const std::string& input) {
    int schritt = 1;
    try {
        const int code = comm_event;
        schritt = 2;
        // Only event 2 with a set hook is passed on; other events are dropped. schritt is already
        // 2 here, so an error from the hook is reported with "pos= 2".
        if (code == 2 && form1_nachbarn().garmin_on_comm) form1_nachbarn().garmin_on_comm(input);
    } catch (const std::exception& e) {
        platform::MsgBox(std::string(e.what()) + " event=" + std::to_string(comm_event) + " pos= " +
                             std::to_string(schritt) + " in Garmin_OnComm",
                         platform::vbCritical);
    }
}

// --- Further commands ---

void suchen_Click() {
    if (!form1_nachbarn().such_zeigen) {
        nicht_verfuegbar();
        return;
    }
    form1_nachbarn().such_zeigen();
}

void row_Click() {
    try {
        const model::ModelState& m = model::state();
        const app::AppState& a = app::state();
        std::vector<geo::pos_rec> p;
        // Takes the first two marked waypoints in list order and stops there; with fewer the
        // command ends without a message.
        for (int32_t i = 0; i <= m.wayp_max && p.size() < 2; ++i)
            if (model::wp_lv_selected(i))
                p.push_back({m.wayp[static_cast<size_t>(i)].lat, m.wayp[static_cast<size_t>(i)].lon});
        if (p.size() < 2) return;
        float dist = 0, bear = 0;
        // Only the distance is used, for the title of the input box; the bearing is a by-product
        // of the call.
        geo::dist_bear(p[1], p[0], dist, bear);
        const std::string titel = app::res_txt(475) + " (" + app::format_sig3(dist, false) + " " +
                                  a.einheit_dist_text + ")";
        Form1Befehle& b = form1_befehle();
        std::string antwort;
        while (true) {
            antwort = app::finbox(app::res_txt(477), titel, b.row_abstand,
                                  app::res_txt(478, a.einheit_dist_text), app::res_txt(479),
                                  b.row_anzahl, false);
            // A bare tab means both fields came back empty. It ends the command, while other
            // unusable entries are asked for again.
            if (antwort == "\t") {
                platform::Beep();
                return;
            }
            std::string rest = antwort;
            // The entries are stored before they are checked, so the repeated question, and the
            // next call of the command, show what was typed.
            b.row_abstand = app::get_token(rest, "\t");
            b.row_anzahl = rest;
            const bool abstand = platform::Val(app::comma_to_point(b.row_abstand)) > 0;
            const bool anzahl = platform::Val(app::comma_to_point(b.row_anzahl)) > 0;
            // Exactly one of the two values must be above 0. "5" and "0" are accepted; "5" and
            // "3", or two zeros, give a beep and a new question.
            if (abstand != anzahl) break;
            platform::Beep();
        }
        // The answer, still with its tab, follows the job's short name as its parameter, for
        // example "FIL5" with a tab and "0".
        job("FIL" + antwort);
        if (form1_nachbarn().markierung_wiederherstellen) form1_nachbarn().markierung_wiederherstellen();
    } catch (const std::exception& e) {
        platform::report_error(e, "row_Click");
    }
}

void routen_akt_Click() {
    Form1Nachbarn& n = form1_nachbarn();
    if (!n.routen_zeigen) {
        nicht_verfuegbar();
        return;
    }
    model::ModelState& m = model::state();
    // Set before the lists are filled, and still in force when the window appears.
    m.routen_offen = true;
    // A current route past the last one, as after deletions, falls back to the first.
    if (m.route_akt > m.route_max) m.route_akt = 0;
    // The first route marked '1' becomes the current one: "0010" gives index 2. Without a mark
    // route_akt stays. The size test is needed because route_auswahl may be shorter than the route
    // list.
    for (int32_t r = 0; r <= m.route_max; ++r) {
        if (static_cast<size_t>(r) < m.route_auswahl.size() && m.route_auswahl[static_cast<size_t>(r)] == '1') {
            m.route_akt = r;
            break;
        }
    }
    // The route lists are filled before the window is shown, so it opens with its content in
    // place.
    model::route_list_fill();
    model::route_list_zeich();
    model::Route_set_W_Liste(-1);
    n.routen_zeigen();
    model::standin().form1.R_W_einfueg_visible = true;
    model::form_front_delayed(0, 0.5);
}

void zeich_akt_Click() {
    Form1Nachbarn& n = form1_nachbarn();
    if (!n.zeich_st_zeigen) {
        nicht_verfuegbar();
        return;
    }
    app::AppState& a = app::state();
    // Opening the panel also takes up a pending track, so callers set track_datei_offen
    // beforehand.
    n.zeich_st_zeigen();
    platform::DoEvents();
    // The drawing flags are read only on the first opening, while zeich_offen is still unset; the
    // flag must therefore be set after this line. Reading them again would replace settings
    // changed since.
    if (!a.zeich_offen) app::flags_zeich_read();
    a.zeich_offen = true;
    // The two switch-off entries need protocol 0, while the position entry is also enabled for
    // protocol -1.
    a.profil_menus.gar_off_enabled = a.gps_protokoll == 0;
    a.profil_menus.zeich_st_gar_off_enabled = a.gps_protokoll == 0;
    a.profil_menus.zeich_st_akt_pos_enabled = a.gps_protokoll == 0 || a.gps_protokoll == -1;
    app::ZeichStControls& z = a.zeich_einst.zeich_st;
    if (z.quer_auto.value == 1) z.quer.value = 2;
    model::route_list_zeich();
    model::form_front_delayed(0, 0.5);
}

} // namespace ui
