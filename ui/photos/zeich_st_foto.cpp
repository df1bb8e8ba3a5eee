/*
 * Carries out the photo menu's commands. foto_Click first turns a dropped list or a file dialog
 * choice into paths, then either looks up a photo's time in the track or starts the photo job. A
 * photo's time and a typed date both end in lokalisieren, which moves the current track point. The
 * calls into other windows go through callbacks that foto_installieren sets. All ways out of a
 * command meet at one end, which stores the photo folder and clears foto_aktiv.
 */
#include "ui/photos/zeich_st_foto.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include <string>
#include <vector>

#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/current_point.h"
#include "draw/trackpoints.h"
#include "photo/foto_job.h"
#include "photo/foto_zeit.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/hilfe.h"
#include "ui/base/translation.h"
#include "ui/photos/foto_korr.h"
#include "ui/photos/foto_slide.h"
#include "ui/panel/zeich_st.h"

namespace ui {

namespace {

constexpr int hilfe_foto = 550;

std::string lokal_text(int32_t t) { return platform::general_date_text(app::time_to_local(t)); }

// Makes the point of time t current and tells where the time lies.
void lokalisieren(int32_t t) {
    float dist = 0;
    int32_t gap = 0;
    // The search returns the index of the track point and fills dist and gap. A negative index
    // means that no point matches; the current point then stays where it was.
    int32_t i = photo::trackp_zeit_suchen(t, dist, gap, false, 0);
    const std::string zeit = lokal_text(t) + "\r\n";
    if (i < 0) {
        platform::MsgBox(app::res_txt(5790, zeit), platform::vbCritical);
        return;
    }
    draw::trackp_akt_setzen(i);
    const app::AppState& a = app::state();
    // Distance and time gap are reported independently, so one lookup can bring up both messages;
    // with both at zero the point is set silently.
    if (dist > 0)
        platform::MsgBox(app::res_txt(5805, zeit, app::format_sig3(dist, false) + " " + a.einheit_dist_text),
                         platform::vbInformation);
    if (gap > 0) platform::MsgBox(app::res_txt(5806, zeit, platform::Trim(app::duration_text(gap, false))));
}

// Asks again until the input is recognised as a date; an empty answer gives up without moving the
// current point.
void datum_suchen() {
    std::string eingabe;
    platform::Date d = 0;
    // The user's own date form is taken too (a German "15.06.2024 12:38:00").
    while (!platform::date_recognize_user(eingabe, d)) {
        const draw::DrawState& ds = draw::state();
        const int32_t akt = draw::trackp_akt();
        std::string vorgabe;
        // The current track point's time is offered as a preset, if there is such a point and it
        // has a time.
        if (akt >= 0 && akt < static_cast<int32_t>(ds.trackp.size()) && app::has_time(ds.trackp[static_cast<size_t>(akt)].time))
            vorgabe = lokal_text(ds.trackp[static_cast<size_t>(akt)].time);
        // The menu's caption without its access key sign is the question.
        eingabe = app::finbox(platform::Replace(app::res_txt(5787), "&", ""), app::res_txt(460), vorgabe, "", "", "",
                              false);
        if (eingabe.empty()) return;
    }
    // The typed date is local and counted in days, the track's times are seconds from zeit_basis
    // without the zone. With 1.5 days since the basis and a zone of 2 hours (2/24 day) the result
    // is 129600 - 7200 = 122400.
    const int32_t t = platform::CLng((d - app::zeit_basis - app::zeitzone(d, false)) * 86400.0);
    lokalisieren(t);
}

// The callbacks are empty until foto_installieren runs, so foto_Click tests them before calling.
FotoMenuNachbarn g_nachbarn;

} // namespace

FotoMenuNachbarn& foto_menu_nachbarn() { return g_nachbarn; }

DurchsuchenAuftrag foto_auftrag(int titel_nr, bool mehrere) {
    DurchsuchenAuftrag auf;
    auf.titel = platform::Replace(app::res_txt(titel_nr), "&", "");
    auf.mehrere = mehrere;
    // Names and patterns belong together by position.
    auf.filter_namen = {"JPG file"};
    auf.filter_muster = {"*.jpg"};
    auf.vorgabe = photo::last_foto_vorgabe();
    return auf;
}

// Enables the clock correction item when Last_Foto names an existing JPG file or a folder with at
// least one JPG. An exception is swallowed, so that the menu still opens and the item keeps its
// state.
void foto_m_Click() {
    try {
        if (!zeich_st_vorhanden()) return;
        QAction* korr = nullptr;
        for (QAction* a : zeich_st_fenster().foto_m->actions())
            if (!a->isSeparator() && a->property(index_property).toInt() == 8) korr = a;
        if (!korr) return;
        const std::string last = app::ini_read("Main", "Last_Foto");
        bool an = false;
        if (photo::ist_jpg(last)) an = platform::file_exists(last);
        else an = !last.empty() && !photo::jpg_namen(last).empty();
        korr->setEnabled(an);
    } catch (...) {
    }
}

// Index is rewritten on the way: the dropped photos (2) continue as item 0 for one file and as
// item 1 for several.
void foto_Click(int16_t Index) {
    app::AppState& a = app::state();
    std::string ordner;
    // The command; a return ends it at the common end below.
    auto befehl = [&] {
        std::string foto;                 // item 0: the photo's path
        std::vector<std::string> fotos;   // items 1 and 3: full paths
        if (Index == 2) {
            const std::string liste = a.foto_dateien_offen;
            // Emptied at once, so the dropped files are used up even if the user cancels the
            // question below.
            a.foto_dateien_offen.clear();
            std::vector<std::string> teile;
            size_t von = 0;
            // The list is separated by zero characters. The first part is a full path, the later
            // ones are names in its folder: "/p/a.jpg", "b.jpg" becomes "/p/a.jpg" and "/p/b.jpg".
            // An empty list gives one empty part, and the file dialog then opens as for item 0.
            for (size_t p; (p = liste.find('\0', von)) != std::string::npos; von = p + 1) teile.push_back(liste.substr(von, p - von));
            teile.push_back(liste.substr(von));
            if (teile.size() == 1) {
                Index = 0;
                foto = teile[0];
            } else {
                if (platform::MsgBox(app::res_txt(5793, static_cast<int>(teile.size())),
                                     platform::vbOKCancel | platform::vbInformation) != platform::vbOK)
                    return;  // Cancel ends the command
                Index = 1;
                const std::string dir = app::file_dir(teile[0]);
                fotos.push_back(teile[0]);
                for (size_t k = 1; k < teile.size(); ++k) fotos.push_back(app::path_join(dir, teile[k]));
            }
        }
        // Takes the photo names of an earlier run off the track points before new photos are
        // placed.
        if (Index == 1 || Index == 3)
            for (draw::trackp_rec& p : draw::state().trackp) p.foto.clear();
        // Dropped files are already in foto or fotos and skip the dialog; items 8, 9 and 11 need
        // no file.
        const bool waehlen = (Index == 0 && foto.empty()) || ((Index == 1 || Index == 3) && fotos.empty());
        if (waehlen) {
            // The menu texts serve as titles; locating takes one photo, placing several.
            const DurchsuchenAuftrag auf = foto_auftrag(Index == 0 ? 5783 : Index == 1 ? 5784 : 5796, Index != 0);
            a.foto_aktiv = true;
            // Without a browse function the empty result ends the command just like a cancelled
            // dialog.
            const DurchsuchenErgebnis r = g_nachbarn.durchsuchen ? g_nachbarn.durchsuchen(auf) : DurchsuchenErgebnis{};
            // Leaving the dialog without a choice ends the command.
            if (r.abgebrochen || r.dateien.empty()) return;
            if (Index == 0) foto = r.dateien.front();
            else fotos = r.dateien;
            // Set only after a dialog choice, so dropped photos leave Last_Foto unchanged.
            ordner = app::file_dir(Index == 0 ? foto : fotos.front());
        }
        if (Index == 0) {
            // A time of 0 means that none could be found for the photo.
            const int32_t t = photo::foto_zeit(foto, true);
            if (t == 0) platform::MsgBox(app::res_txt(5792), platform::vbCritical);
            else lokalisieren(t);
        } else if (Index == 9) {
            datum_suchen();
        } else if (Index == 1 || Index == 3) {
            a.foto_aktiv = true;
            // The names travel as a list beside the job's parameter.
            std::vector<std::string> namen;
            for (const std::string& f : fotos) namen.push_back(app::file_name(f));
            photo::state().job_fotos = namen;
            // The letter after FOT tells the job which task to do: W for photo waypoints, S for
            // the slide show. The first photo's full path follows, since the names in job_fotos
            // have no folder. The list is cleared right after the call, so it is valid only while
            // job_starten runs.
            const bool ok = app::job_starten(std::string("FOT") + (Index == 1 ? "W" : "S") + fotos.front());
            photo::state().job_fotos.clear();
            // A job that did not start must not change the remembered folder.
            if (!ok) ordner.clear();
        } else if (Index == 8) {
            if (g_nachbarn.korr_zeigen) g_nachbarn.korr_zeigen();
        } else if (Index == 11) {
            const auto oeffnen = zeich_st_nachbarn().hilfe_oeffnen;
            hilfe_zeigen(hilfe_foto, oeffnen ? oeffnen : [](const QUrl& u) { return QDesktopServices::openUrl(u); });
        }
    };
    try {
        befehl();
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbCritical);
        // After a failure the folder is not stored, but the steps below still run.
        ordner.clear();
    }
    platform::SetBusyPointer(false);
    platform::DoEvents();
    if (!ordner.empty()) app::ini_write("Main", "Last_Foto", ordner);
    a.foto_aktiv = false;
}

void foto_installieren(DurchsuchenFn durchsuchen) {
    photo::foto_job_registrieren();
    g_nachbarn.durchsuchen = std::move(durchsuchen);
    g_nachbarn.korr_zeigen = [] {
        // The browse function is handed over at each showing, so a replacement in g_nachbarn takes
        // effect without installing again.
        foto_korr& k = foto_korr_fenster();
        k.durchsuchen = g_nachbarn.durchsuchen;
        k.exec();
    };
    // The job reaches the dialog through this callback, and the dialog is not built before the
    // first call.
    photo::foto_job_nachbarn().foto_slide = [](photo::SlideOptionen& o) { foto_slide_fenster().zeigen(o); };
    zeich_st_nachbarn().foto_Click = [](int16_t i) { foto_Click(i); };
    zeich_st_nachbarn().foto_m_Click = [] { foto_m_Click(); };
}

} // namespace ui
