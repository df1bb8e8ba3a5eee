/*
 * Opens, reads and saves tracks on command and offers these commands as buttons of a small window.
 * A click calls a free function, which changes the shared app, draw and save state and starts a
 * job; auffrischen then copies that state back into the labels and buttons, so the commands need
 * no access to the window. Opening runs through the file dialog, the question about appending and
 * one job per file. A request waiting in track_datei_offen is taken up each time the window is
 * shown.
 */
#include "ui/main/zeich_st_standin.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
#include "ui/base/qt_boxes.h"

namespace ui {

namespace {

constexpr int txt_fenster = 8601;   // the window's caption
constexpr int txt_speich_unter = 370;
constexpr int txt_track = 3730;
constexpr int txt_gps_lesen = 8852;
constexpr int txt_gps_senden = 8853;

// Upper-cases the name but not the ending, so ext has to be given in capitals: "tour.gpx" becomes
// "TOUR.GPX" and ends with ".GPX". The sizes are compared first, because a name shorter than the
// ending would make the start position wrap around.
bool endet_mit(std::string name, const char* ext) {
    name = platform::UCase(name);
    const std::string e = ext;
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
}

// All tracks are dropped before a file replaces them.
void tracks_leeren() {
    draw::DrawState& d = draw::state();
    d.trackp.clear();
    // Both hold the index of the last element, so -1 means empty. The next ++d.track_max then
    // gives the first track the index 0, and trackp_max >= 0 asks whether any point is loaded.
    d.trackp_max = -1;
    d.track_max = -1;
    d.track_namen.clear();
    model::save_state().track_geaendert = false;
}

} // namespace

int Track_datei_lesen_Click() {
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    model::SaveState& ss = model::save_state();
    int gelesen = 0;
    try {
        // A changed track may be saved before another file is opened.
        if (d.trackp_max >= 0 && ss.track_geaendert) {
            // Yes saves first and gives up the opening when the save fails, No lets the changes
            // go, and any other answer ends the command before the loaded tracks are touched.
            const int antwort = platform::MsgBox(app::res_txt(1060, app::file_name(a.track_datei)),
                                                 platform::vbYesNoCancel | platform::vbExclamation);
            if (antwort == platform::vbYes) {
                if (!model::track_datei_speichern(0)) {
                    platform::MsgBox(app::res_txt(1070), platform::vbCritical);
                    return 0;
                }
            } else if (antwort != platform::vbNo) {
                return 0;
            }
        }

        app::SelfilAuftrag auftrag{app::res_txt(6410), "T_O", false};
        // job_datei carries the proposal into the dialog and the choice out of it; when it is
        // empty afterwards, the command ends.
        a.job_datei = a.track_datei;
        if (a.job_datei.empty()) {
            std::string rest = app::ini_read("Main", "Last_T0");
            a.job_datei = app::get_token(rest, "|");
            a.track_format = rest;
        }
        if (!a.track_datei_offen.empty()) {
            // The bar is taken out of a handed-over path, so "a.gpx|" becomes "a.gpx", whose
            // ending then picks the format. With any ending but the two below the format stays
            // empty.
            a.job_datei = platform::Replace(a.track_datei_offen, "|", "");
            a.track_format = endet_mit(a.job_datei, ".GPX")   ? "GPS"
                             : endet_mit(a.job_datei, ".TXT") ? "PELmoro"
                                                              : "";
            auftrag.quick = true;
        }
        app::selfil_zeigen(auftrag);
        if (a.job_datei.empty()) return 0;

        // Stays false when no point is loaded, so that the first file still goes through
        // tracks_leeren.
        bool anhaengen = false;
        if (d.trackp_max >= 0) {
            // The second button, No, is preset: plain Enter replaces the loaded tracks, and
            // appending takes a deliberate Yes.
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
        // An abort left over from an earlier job would otherwise end the loop before its first
        // file.
        app::jobs().job_abbruch = 0;
        std::vector<std::string> namen;
        // A name with an asterisk is a pattern for several files of the folder. When none is
        // found, the loop does not run and the loaded tracks stay.
        if (name.find('*') != std::string::npos) namen = muster_dateien(ordner, name);
        else namen.push_back(name);

        for (const std::string& datei : namen) {
            if (app::jobs().job_abbruch != 0) break;
            a.job_datei = app::path_join(ordner, datei);
            if (anhaengen) {
                // Appended tracks no longer belong to one file, so only the folder is kept as the
                // current name, with a slash at its end: "/a" becomes "/a/".
                a.track_datei = ordner.empty() || ordner.back() == '/' ? ordner : ordner + "/";
            } else {
                tracks_leeren();
                a.track_datei = a.job_datei;
            }
            a.track_format = app::selfil_format_key();
            ss.zeich_st_filnam = app::res_txt(1820, datei);
            ++d.track_max;
            // The name list is brought to track_max + 1 entries before the job starts. With two
            // tracks loaded, track_max rises from 1 to 2 and the new name lands in entry 2.
            d.track_namen.resize(static_cast<size_t>(d.track_max) + 1);
            d.track_namen.back() = datei;
            app::job_windows().op2_show();
            app::job_starten("T_O");
            ++gelesen;
            // Only the first file may replace the old tracks. Without this line each further file
            // of a pattern would throw away the one before it.
            anhaengen = true;
        }
        ss.zeich_st_filnam = app::res_txt(1820, app::file_name(a.track_datei));
        if (gelesen > 1) {
            app::op2_anz(app::res_txt(2411, gelesen));
            app::job_windows().op2_hoehe_zuruecksetzen();
        }
    } catch (const std::exception& e) {
        // An error ends the loop, but the files read before it stay loaded and are still counted
        // in the result.
        platform::report_error(e, "Track_Datei_lesen_Click");
    }
    // Stands behind the catch block, so that a handed-over file that failed is not tried again at
    // the next showing.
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
        draw::DrawState& d = draw::state();
        // The name and track_max are set before the job starts, so that track 0 exists when the
        // receiver's points come in.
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

void zeich_st_Form_Activate() {
    std::string& offen = app::state().track_datei_offen;
    // "<g>" asks for the receiver's tracks.
    if (offen == "<g>") {
        // Cleared before the reading, so that the request is not repeated at the next showing and
        // the test below finds no file to open.
        offen.clear();
        Track_Garmin_lesen_Click();
    }
    if (!offen.empty()) Track_datei_lesen_Click();
}

zeich_st_standin::zeich_st_standin(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("zeich_st");
    auto* spalte = new QVBoxLayout(this);
    auto* knoepfe = new QHBoxLayout;
    Track_datei_lesen = new QPushButton(this);
    Track_datei_lesen->setObjectName("Track_datei_lesen");
    Track_Datei_speich[0] = new QPushButton(this);
    Track_Datei_speich[1] = new QPushButton(this);
    for (int i = 0; i < 2; ++i) {
        Track_Datei_speich[i]->setObjectName("Track_Datei_speich");
        // Both save buttons bear the same object name; the index property tells them apart.
        Track_Datei_speich[i]->setProperty("index", i);
    }
    knoepfe->addWidget(Track_datei_lesen);
    knoepfe->addWidget(Track_Datei_speich[0]);
    knoepfe->addWidget(Track_Datei_speich[1]);
    Track_Garmin_lesen = new QPushButton(this);
    Track_Garmin_lesen->setObjectName("Track_Garmin_lesen");
    Track_Garmin_Speichern = new QPushButton(this);
    Track_Garmin_Speichern->setObjectName("Track_Garmin_Speichern");
    knoepfe->addWidget(Track_Garmin_lesen);
    knoepfe->addWidget(Track_Garmin_Speichern);
    zeichnen = new QPushButton(this);
    zeichnen->setObjectName("zeichnen");
    knoepfe->addWidget(zeichnen);
    // The draw command is looked up at the click and not copied here, because it may be installed
    // after this window was built.
    connect(zeichnen, &QPushButton::clicked, this, [] {
        if (zeich_st_zeichnen()) zeich_st_zeichnen()();
    });
    spalte->addLayout(knoepfe);
    filnam = new QLabel(this);
    filnam->setObjectName("filnam");
    filnam->setTextFormat(Qt::PlainText);
    spalte->addWidget(filnam);
    track_titel = new QLineEdit(this);
    track_titel->setObjectName("track_titel");
    spalte->addWidget(track_titel);
    zeigen_t = new QCheckBox(QStringLiteral("Tracks"), this);
    zeigen_t->setObjectName("zeigen_t");
    zeigen_t->setEnabled(false); // shows what is loaded; there is no drawing to switch
    spalte->addWidget(zeigen_t);

    connect(Track_datei_lesen, &QPushButton::clicked, this, [this] {
        Track_datei_lesen_Click();
        auffrischen();
    });
    connect(Track_Garmin_lesen, &QPushButton::clicked, this, [this] {
        Track_Garmin_lesen_Click();
        auffrischen();
    });
    connect(Track_Garmin_Speichern, &QPushButton::clicked, this, [this] {
        Track_Garmin_Speichern_Click();
        auffrischen();
    });
    for (int16_t i = 0; i < 2; ++i)
        connect(Track_Datei_speich[i], &QPushButton::clicked, this, [this, i] {
            Track_Datei_speich_Click(i);
            auffrischen();
        });
    // The title box holds the title the own track file stores.
    connect(track_titel, &QLineEdit::textEdited, this, [](const QString& t) {
        app::state().zeich_einst.zeich_st.track_titel = platform::from_qstring(t);
    });
}

std::function<void()>& zeich_st_zeichnen() {
    static std::function<void()> f;
    return f;
}

// The activation comes after the window is up, since it may open dialogs and run a job;
// auffrischen comes last, so that the labels show what was loaded.
void zeich_st_standin::zeigen() {
    if (!platziert_) {
        neben_besitzer(this);
        platziert_ = true;
    }
    show();
    raise();
    activateWindow();
    zeich_st_Form_Activate();
    auffrischen();
}

void zeich_st_standin::auffrischen() {
    // The texts in the language chosen now.
    setWindowTitle(platform::to_qstring(app::res_txt(txt_fenster)));
    Track_datei_lesen->setText(platform::to_qstring(app::res_txt(350)));
    Track_Datei_speich[0]->setText(platform::to_qstring(app::res_txt(360)));
    Track_Datei_speich[1]->setText(platform::to_qstring(app::res_txt(txt_speich_unter)));
    Track_Garmin_lesen->setText(platform::to_qstring(app::res_txt(txt_gps_lesen)));
    Track_Garmin_Speichern->setText(platform::to_qstring(app::res_txt(txt_gps_senden)));
    zeichnen->setText(platform::to_qstring(app::res_txt(9450)));
    zeichnen->setVisible(static_cast<bool>(zeich_st_zeichnen()));
    const app::ZeichStControls& z = app::state().zeich_einst.zeich_st;
    const QString titel = platform::to_qstring(z.track_titel);
    // Setting the same text again would move the cursor to the end of the field while the user
    // types in it.
    if (track_titel->text() != titel) track_titel->setText(titel);
    track_titel->setVisible(z.track_titel_visible);
    filnam->setText(platform::to_qstring(model::save_state().zeich_st_filnam));
    zeigen_t->setChecked(z.zeigen_t.value == 1);
    Track_Datei_speich[0]->setEnabled(draw::state().trackp_max >= 0);
    Track_Datei_speich[1]->setEnabled(draw::state().trackp_max >= 0);
}

ZeichStStandinScope::ZeichStStandinScope() : w_(new zeich_st_standin) {
    // The command holds its own copy of the window pointer. The destructor therefore takes the
    // command away before it deletes the window.
    form1_nachbarn().zeich_st_zeigen = [w = w_] { w->zeigen(); };
}

ZeichStStandinScope::~ZeichStStandinScope() {
    form1_nachbarn().zeich_st_zeigen = nullptr;
    delete w_;
}

} // namespace ui
