/*
 * Carries out the drawing panel's track commands: opening track files, reading the receiver's
 * track log, sending tracks to it and switching it off. The open command passes its file through
 * app::state().job_datei to the dialog and then to the job, and both reading commands judge the
 * result by draw::state().trackp_max, the index of the last point. Changed tracks get the save
 * question before they are replaced, and the old points are dropped late, just before or just as
 * new data comes. Receiver work relies on the hook set by port_freigabe_installieren to free the
 * port. Apart from this, track_datei_datum scans a binary track file for its first time stamp.
 */
#include "ui/panel/zeich_st_tracks.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <exception>
#include <fstream>

#include "app/draw_settings.h"
#include "app/file_dialog.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/link.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/current_point.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/tracks_chrono.h"
#include "draw/trackpoints.h"
#include "gps/link.h"
#include "gps/state.h"
#include "model/list_name.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/text.h"
#include "ui/dialogs/selfil_formats.h"
#include "ui/panel/zeich_st.h"
#include "ui/main/form1_files.h"

namespace ui {

namespace {

constexpr int txt_track = 3730;
constexpr int txt_anhaengen_titel = 3430;

// The save question for changed tracks before they are replaced: true when they may go.
bool geaenderte_tracks_frei() {
    const app::AppState& a = app::state();
    // Without points (trackp_max below 0) or without the changed mark there is nothing to lose, so
    // no question appears.
    if (draw::state().trackp_max < 0 || !model::save_state().track_geaendert) return true;
    const int antwort = platform::MsgBox(app::res_txt(1060, model::track_name(a.track_datei)),
                                         platform::vbYesNoCancel | platform::vbExclamation);
    // No gives the changes up, Yes goes on only after a successful save, and any other answer
    // keeps the tracks. A failed save counts as a refusal, so the caller must not discard anything
    // then.
    if (antwort == platform::vbNo) return true;
    if (antwort != platform::vbYes) return false;
    if (model::track_datei_speichern(0)) return true;
    platform::MsgBox(app::res_txt(1070), platform::vbCritical);
    return false;
}

// Searches the top-level windows by object name and gives null when none has it, so callers must
// test the result.
QWidget* fenster(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

void panel_auffrischen() {
    if (zeich_st_vorhanden()) zeich_st_fenster().auffrischen();
}

// Reads two bytes, low byte first: D5 00 gives 213. On a short read the missing bytes count as 0,
// so the value alone does not show a failure and the caller has to test the stream.
uint16_t u16(std::istream& in) {
    unsigned char b[2] = {0, 0};
    in.read(reinterpret_cast<char*>(b), 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// Compares without regard to case. The length test comes first because the subtraction would wrap
// round for a name shorter than the ending. An empty ending matches every name.
bool ende_mit(const std::string& name, const std::string& ext) {
    const std::string n = platform::LCase(name), e = platform::LCase(ext);
    return n.size() >= e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0;
}

} // namespace

bool track_aenderung_frei() { return geaenderte_tracks_frei(); }

std::string gps_track_frage() {
    // The German text begins with the placeholder's words.
    return app::satzanfang(app::res_txt(1290, app::res_txt(txt_track_von, "GPS")));
}

void pos_stop_setzen(bool empfaenger_job) {
    if (zeich_st_vorhanden()) zeich_st_fenster().pos_stop = -1;
    // The live position holds the port at the NMEA rate and frames what arrives as
    // sentences: the receiver's answers would never be seen.
    if (empfaenger_job && gps::state().nmea_live != 0) gps::nmea_verlassen();
}

void port_freigabe_installieren() {
    app::set_port_freigeben([] { pos_stop_setzen(true); });
}

bool ist_track_datei(const std::string& pfad) {
    const QFileInfo fi(platform::to_qstring(pfad));
    if (!fi.exists() || !fi.isFile()) return false;
    // The endings are those of the program's own track type plus those of each entry in the
    // dialog's T_O list, whose entries are numbered from 1.
    std::vector<std::string> endungen = muster_endungen(selfil_eigener_typ('T'));
    for (int n = 1; n <= selfil_anzahl("T_O"); ++n)
        for (const std::string& e : muster_endungen(selfil_eintrag("T_O", n))) endungen.push_back(e);
    // An ending counts only with a dot and at least one more character, since ende_mit would
    // accept any name for an empty one.
    for (const std::string& e : endungen)
        if (e.size() > 1 && e[0] == '.' && ende_mit(pfad, e)) return true;
    return false;
}

int Track_datei_lesen_Click() {
    // One open command at a time: a second activation of the panel meanwhile returns.
    static bool laeuft = false;
    if (laeuft) return 0;
    laeuft = true;
    // The destructor clears the flag on every way out, early returns and exceptions included. A
    // path that left it set would block the open command until the program ends.
    struct Frei {
        ~Frei() { laeuft = false; }
    } frei;
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    int verarbeitet = 0;
    try {
        // Only the live position loop is asked to stop here. The receiver link keeps its mode,
        // because reading a file does not use the port.
        pos_stop_setzen();
        if (!geaenderte_tracks_frei()) return 0;

        app::SelfilAuftrag auftrag{app::res_txt(6410), "T_O", false};
        // job_datei goes into the dialog as the proposal and comes back as the choice. Without a
        // current track file the proposal is the last one from the settings, stored as file and
        // format with a bar between: get_token cuts off the file, and what is left in rest is the
        // format.
        a.job_datei = a.track_datei;
        if (a.job_datei.empty()) {
            std::string rest = app::ini_read("Main", "Last_T0");
            a.job_datei = app::get_token(rest, "|");
            a.track_format = rest;
        }
        if (!a.track_datei_offen.empty()) {
            // A file handed over from outside is taken only when it is an existing local
            // track file; anything else is dropped unopened.
            const std::string pfad = platform::Replace(a.track_datei_offen, "|", "");
            if (!ist_track_datei(pfad)) {
                a.track_datei_offen.clear();
                return 0;
            }
            a.job_datei = pfad;
            // ende_mit ignores case, so "TOUR.GPX" gets "GPS" too. Any ending other than these two
            // leaves the format empty.
            a.track_format = ende_mit(pfad, ".gpx") ? "GPS" : ende_mit(pfad, ".txt") ? "PELmoro" : "";
            auftrag.quick = true;
        }
        app::selfil_zeigen(auftrag);
        // An empty choice ends the command while the loaded tracks are still untouched.
        if (a.job_datei.empty()) return 0;

        bool anhaengen = false;
        if (d.trackp_max >= 0) {
            const int antwort = platform::MsgBox(
                app::res_txt(1290, app::file_name(a.job_datei) + " " + app::res_txt(txt_track)),
                platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2,
                app::res_txt(txt_anhaengen_titel));
            if (antwort != platform::vbYes && antwort != platform::vbNo) return 0;
            anhaengen = antwort == platform::vbYes;
        }
        // The loop below sets anhaengen after its first file, so that further files join the first
        // instead of replacing it. The user's own answer is kept here for the ordering at the end.
        const bool angehaengt = anhaengen;

        const std::string name = app::file_name(a.job_datei);
        const std::string ordner = app::file_dir(a.job_datei);
        a.job_datei.clear();
        // Reset before the loop, which tests it ahead of each file: a cancelled job stops the
        // remaining files, while those already read stay loaded.
        app::jobs().job_abbruch = 0;
        std::vector<std::string> namen;
        // A name with an asterisk stands for all matching files of the folder, each read by a job
        // of its own. When nothing matches, the loop does not run and the command returns 0.
        if (name.find('*') != std::string::npos) namen = muster_dateien(ordner, name);
        else namen.push_back(name);

        bool einer_gelesen = false;
        bool mit_wegpunkten = false;
        for (const std::string& datei : namen) {
            if (app::jobs().job_abbruch != 0) break;
            a.job_datei = app::path_join(ordner, datei);
            if (anhaengen) {
                // Appended tracks come from more than one source, so only the folder is kept, with
                // a slash at its end: "/a/b" becomes "/a/b/". An empty folder stays empty, as a
                // lone slash would mean the root.
                a.track_datei = ordner.empty() || ordner.back() == '/' ? ordner : ordner + "/";
            } else {
                draw::tracks_verwerfen();
                a.track_datei = a.job_datei;
            }
            a.track_format = app::selfil_format_key();
            model::zeich_st_filnam_setzen(1820, datei);
            draw::trackname_anhaengen(datei);
            // Taken after any discarding, so that the comparison after the job measures only what
            // this file added.
            const int32_t vorher = d.trackp_max;
            app::job_windows().op2_show();
            app::job_starten("T_O");
            ++verarbeitet;
            anhaengen = true;
            // The reader empties the job file also after a successful read, so a file
            // counts as read when it added points; it keeps the job file when the file also
            // held waypoints.
            if (d.trackp_max > vorher) einer_gelesen = true;
            if (!a.job_datei.empty()) mit_wegpunkten = true;
        }
        model::zeich_st_filnam_setzen(1820, app::file_name(a.track_datei));
        app::JobWindows& w = app::job_windows();
        if (verarbeitet > 1) {
            w.set_op2_anz(app::res_txt(2411, verarbeitet));
            w.op2_hoehe_zuruecksetzen();
            std::string& titel = a.zeich_einst.zeich_st.track_titel;
            // A title of 45 characters becomes the first 30 and three dots; one of exactly 30
            // stays whole.
            if (titel.size() > 30) titel = titel.substr(0, 30) + "...";
        } else if (einer_gelesen && mit_wegpunkten) {
            // Only what the reader found in the file: a waypoint file handed over with it
            // does not make the file hold waypoints.
            w.op2_hoehe_mal(1.7f);
            w.set_op2_anz2(app::res_txt(2415));
        }
        draw::tracks_chronologisch(angehaengt ? -1 : 0);

        // A waypoint file that came with the track is offered for opening.
        if (!a.wayp_datei_offen.empty() &&
            platform::Replace(a.wayp_datei_offen, "|", "") != platform::Replace(a.track_datei_offen, "|", "")) {
            const std::string frage = platform::Trim(w.op2_anz_text()) + "\r\n" + app::res_txt(2415) + "\r\n" +
                                      app::res_txt(1300) + "?";
            // Yes leaves wayp_datei_offen set and brings the main window forward if it is visible.
            // Any other answer drops the name.
            if (platform::MsgBox(frage, platform::vbYesNo) == platform::vbYes) {
                if (QWidget* f = fenster("Form1"); f && f->isVisible()) {
                    f->raise();
                    f->activateWindow();
                    f->setFocus();
                }
            } else {
                a.wayp_datei_offen.clear();
            }
        }
        // Cleared after the waypoint question, which still compares against it. Left set, it would
        // be taken again by the next open command in place of the user's choice.
        a.track_datei_offen.clear();
    } catch (const std::exception& e) {
        platform::report_error(e, "Track_Datei_lesen_Click");
    }
    // Also reached after a reported exception, so the panel shows whatever was loaded up to then.
    panel_auffrischen();
    return verarbeitet;
}

void Track_Datei_speich_Click(int16_t index) {
    model::track_datei_speichern(index);
}

void Track_Garmin_lesen_Click() {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    draw::DrawState& d = draw::state();
    ZeichStNachbarn& n = zeich_st_nachbarn();
    bool ersetzen = false;
    if (d.trackp_max >= 0) {
        const int antwort = platform::MsgBox(gps_track_frage(),
                                             platform::vbYesNoCancel | platform::vbQuestion |
                                                 platform::vbDefaultButton2,
                                             app::res_txt(txt_anhaengen_titel));
        if (antwort != platform::vbYes && antwort != platform::vbNo) return;
        // Appending loses nothing, so the save question comes only with No. The answer is merely
        // noted here, as the discarding waits for the first point.
        if (antwort == platform::vbNo) {
            if (!geaenderte_tracks_frei()) return;
            ersetzen = true;
        }
    }
    // The tracks are replaced, and the read's name entered, only when its first point comes:
    // a read that brings none leaves the tracks, their names, title and file name and their
    // changed mark as they were.
    const bool geaendert = model::save_state().track_geaendert;
    bool gekommen = false;
    {
        // The callback refers to local variables of this function, and the inner block ends the
        // object's life as soon as the job is over.
        const app::ErsterDatensatz erster([&] {
            gekommen = true;
            if (ersetzen) {
                draw::tracks_verwerfen();
                if (z.track_edit_aktiv && n.schliess_pu_Click) n.schliess_pu_Click();
            }
            // Set after any discarding, this is the index of the first new point, where trimming
            // will start. With 100 points kept, trackp_max is 99 and trim_von becomes 100, so the
            // older points are left alone.
            if (zeich_st_vorhanden()) zeich_st_fenster().trim_von = d.trackp_max + 1;
            draw::trackname_anhaengen("(GPS)");
        });
        app::job_windows().op2_show();
        app::job_starten("T_L"); // the job frees the port (the live position stops) before it runs
    }
    if (!gekommen) {
        model::save_state().track_geaendert = geaendert;
        panel_auffrischen();
        return;
    }
    draw::tracks_chronologisch(0);
    panel_auffrischen();
    if (d.trackp_max < 0) return;

    // Value 1 trims at once, 2 opens the trim panel for the user, and any other value leaves the
    // points as read. The handlers are optional entries, hence the tests before the calls.
    if (z.trim_beim_lesen == 1 && n.Trim_ok_Click && n.loesch_Click) {
        // Trimmed at once; the user has three seconds to answer before it ends by itself.
        if (n.trim_knoepfe) n.trim_knoepfe(true);
        n.loesch_Click(100);
        n.Trim_ok_Click(0);
        const double start = platform::Timer();
        while (n.trim_aktiv && n.trim_aktiv()) {
            const double jetzt = platform::Timer();
            // A clock that counts from midnight jumps back below start at the change of day. The
            // first test ends the wait then; with a start of 86399 the limit of 86402 would not be
            // reached.
            if (jetzt < start || jetzt >= start + 3) break;
            platform::WaitEvents(0.05);
        }
        // If trimming is still open after the wait, index 3 accepts the result just as the user's
        // OK does.
        if (n.trim_aktiv && n.trim_aktiv()) n.Trim_ok_Click(3);
        if (n.trim_knoepfe) n.trim_knoepfe(false);
    } else if (z.trim_beim_lesen == 2 && n.loesch_Click && zeich_st_vorhanden()) {
        zeich_st& p = zeich_st_fenster();
        p.Edit_t_Click();
        n.loesch_Click(100);
        // Marks the panel as opened by the read, so that closing the trimming also runs
        // schliess_pu_Click.
        p.trim_panel_auto = -1;
        model::form_front_delayed(0, 0);
        model::form_front_delayed("zeich_st", 0.5);
    }
    // The status of the read stays readable for a while.
    app::job_windows().op2_show();
    platform::DoEvents();
    platform::Sleep(2000);
}

void Track_Garmin_Speichern_Click() {
    app::job_windows().op2_show();
    app::job_starten("T_S");
}

void zeich_st_gar_off_Click() {
    if (app::state().gps_port == 0) {
        // Without a port nothing can be sent, and the message says so.
        platform::MsgBox(app::res_txt(1000), platform::vbExclamation);
        return;
    }
    try {
        // Runs the installed hook first, which takes a live position out of NMEA mode before the
        // command is sent.
        app::port_freigeben();
        gps::garmin_comm(gps::pid_command_data, static_cast<int16_t>(8), gps::nur_senden, false);
        platform::MsgBox(app::res_txt(1161), platform::vbCritical | platform::vbOKOnly);
    } catch (const std::exception& e) {
        platform::report_error(e, "gar_off_Click");
    }
    // Also runs after a failed send, because the handler above only reports the error.
    app::link_oeffnen(false);
}

int32_t track_datei_datum(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    if (!in) return 0;
    char kopf[13];
    if (!in.read(kopf, 13) || std::string(kopf, 13) != "PELmoro track") return 0;
    int version = u16(in);
    // A version above 213 may have a record layout this reader does not know, so it gives no date
    // rather than a wrong one.
    if (!in || version > 213) return 0;
    // The title's length precedes it, so the title can be skipped unread to reach the first point.
    const uint16_t titel = u16(in);
    in.seekg(titel, std::ios::cur);
    while (in) {
        if (version >= 203) {
            char art = 0;
            if (!in.get(art)) return 0;
            // An 'A' switches the version for the records that follow. From 203 on a 'T' must
            // still come before the point; below 203 records have no kind byte, so the position
            // follows directly.
            if (art == 'A') {
                version = u16(in);
                if (!in) return 0;
                if (version >= 203) {
                    if (!in.get(art)) return 0;
                    if (art != 'T') return 0;
                }
            } else if (art != 'T') {
                return 0;
            }
        }
        char pos[8];
        if (!in.read(pos, 8)) return 0;
        unsigned char t[4];
        if (!in.read(reinterpret_cast<char*>(t), 4)) return 0;
        const int32_t zeit = static_cast<int32_t>(static_cast<uint32_t>(t[0]) | (static_cast<uint32_t>(t[1]) << 8) |
                                            (static_cast<uint32_t>(t[2]) << 16) | (static_cast<uint32_t>(t[3]) << 24));
        if (app::has_time(zeit)) return zeit;
        in.seekg(1, std::ios::cur);
        // The rest of a record depends on the version and must be skipped exactly, or the next one
        // is read out of step. In version 213 a point with a 5 byte text takes 1 + 8 + 4 + 1 + 2 +
        // 5 + 2 + 2 = 25 bytes.
        if (version >= 200) {
            const uint16_t n = u16(in);
            in.seekg(n, std::ios::cur);
        }
        if (version >= 203) in.seekg(2, std::ios::cur);
        if (version >= 213) in.seekg(2, std::ios::cur);
        // Skipping past the end of a file need not fail by itself, so the end is tested by looking
        // at the next byte.
        if (in.peek() == std::char_traits<char>::eof()) return 0;
    }
    return 0;
}

} // namespace ui
