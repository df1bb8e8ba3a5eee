// The drawing control panel's track options (splitting, naming, file dates, speed
// averaging), the date stamping of a folder's track files, the switch-off of the receiver
// and the live position panel's recording interval and Stop button.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <exception>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/current_point.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/live/live_position.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_bau.h"
#include "ui/panel/zeich_st_tracks.h"
#include "ui/main/form1_files.h"

namespace ui {

namespace {

// The seconds of an interval text: the number it starts with, times 60 for " min", times
// 3600 for " h"; 0 when it starts with no number.
int16_t intervall_sekunden(const std::string& text) {
    double s = platform::Val(text);
    if (text.find(" min") != std::string::npos) s *= 60;
    else if (text.find(" h") != std::string::npos) s *= 3600;
    return platform::CInt(s);
}

} // namespace

void zeich_st::track_optionen_bauen() {
    // Below the frame's caption.
    rec_label = neu<QLabel>(zeich_pos, "rec_label", 240, 300, 2400, 225);
    set_tag(rec_label, std::to_string(txt_als_track));
    rec_interv->move(px_from_twips(this, 240), px_from_twips(this, 540));
    pos_ok = neu<QPushButton>(zeich_pos, "pos_ok", 2520, 540, 1095, 315);
    set_tag(pos_ok, std::to_string(txt_stop));
    connect(pos_ok, &QPushButton::clicked, this, [this] { pos_ok_Click(); });
    connect(rec_interv, &QComboBox::currentIndexChanged, this, [this] {
        if (geladen_) rec_interv_Click();
    });
    connect(opt, &QMenu::aboutToShow, this, [this] { opt_Click(); });
    connect(tr_split, &QAction::triggered, this, [this] { tr_split_Click(); });
    connect(tr_name, &QAction::triggered, this, [this] { tr_name_Click(); });
    for (int i = 0; i < 2; ++i) connect(tr_zeit[i], &QAction::triggered, this, [this, i] { tr_zeit_Click(i); });
    for (int i = 0; i < 3; ++i) connect(tr_trim[i], &QAction::triggered, this, [this, i] { tr_trim_Click(i); });
    for (int i = 0; i < 6; ++i) connect(g_mitt[i], &QAction::triggered, this, [this, i] { g_mitt_Click(i); });
    connect(gar_off, &QAction::triggered, this, [this] { gar_off_Click(); });
}

void zeich_st::opt_Click() {
    const app::AppState& a = app::state();
    const app::DrawSettings& z = a.zeich_einst;
    tr_zeit[1]->setEnabled(!a.track_datei.empty() && z.datei_trackdatum);
    // The check marks show the options as the settings left them.
    tr_split->setChecked(z.track_teilen);
    tr_name->setChecked(z.trackname_datei);
    tr_zeit[0]->setChecked(z.datei_trackdatum);
    for (int i = 0; i < 3; ++i) tr_trim[static_cast<size_t>(i)]->setChecked(i == z.trim_beim_lesen);
    for (int i = 0; i < 6; ++i) g_mitt[static_cast<size_t>(i)]->setChecked(i == a.speed_mittel);
}

void zeich_st::tr_split_Click() {
    app::DrawSettings& z = app::state().zeich_einst;
    z.track_teilen = !z.track_teilen;
    z.zeich_st.tr_split = z.track_teilen;
    tr_split->setChecked(z.track_teilen);
    app::flags_zeich_write();
}

void zeich_st::tr_name_Click() {
    app::DrawSettings& z = app::state().zeich_einst;
    z.trackname_datei = !z.trackname_datei;
    z.zeich_st.tr_name = z.trackname_datei;
    tr_name->setChecked(z.trackname_datei);
    app::flags_zeich_write();
}

// What happens after a track was read from the receiver: exactly the chosen entry is ticked.
void zeich_st::tr_trim_Click(int index) {
    app::DrawSettings& z = app::state().zeich_einst;
    for (int i = 0; i < 3; ++i) {
        tr_trim[static_cast<size_t>(i)]->setChecked(i == index);
        z.zeich_st.tr_trim[static_cast<size_t>(i)] = i == index;
    }
    z.trim_beim_lesen = static_cast<int16_t>(index);
    app::flags_zeich_write();
}

void zeich_st::tr_zeit_Click(int index) {
    try {
        app::AppState& a = app::state();
        app::DrawSettings& z = a.zeich_einst;
        if (index == 0) {
            z.datei_trackdatum = !z.datei_trackdatum;
            z.zeich_st.tr_zeit[0] = z.datei_trackdatum;
            tr_zeit[0]->setChecked(z.datei_trackdatum);
            app::flags_zeich_write();
            return;
        }
        if (index != 1) return;
        const std::string ordner = app::file_dir(a.track_datei);
        std::vector<std::string> namen;
        // A name of another kind is passed over; the rest of the folder is still stamped.
        for (const std::string& n : muster_dateien(ordner, "*.t"))
            if (platform::LCase(app::file_ext(n)) == ".t") namen.push_back(n);
        if (namen.empty()) return;
        if (platform::MsgBox(app::res_txt(6459, "\r\n" + ordner), platform::vbOKCancel | platform::vbExclamation) ==
            platform::vbCancel)
            return;
        int n = 0, m = 0;
        for (const std::string& name : namen) {
            const std::string voll = app::path_join(ordner, name);
            ++n;
            const int32_t t = track_datei_datum(voll);
            if (t > 0 && app::datei_zeit(voll, t) != 0) ++m;
        }
        platform::MsgBox(app::res_txt(6454, m, n, "\r\n" + ordner), platform::vbInformation);
    } catch (const std::exception& e) {
        platform::report_error(e, "tr_zeit_Click");
    }
}

void zeich_st::g_mitt_Click(int index) {
    if (index < 0 || index > 5) return;
    app::AppState& a = app::state();
    for (int i = 0; i < 6; ++i) {
        g_mitt[static_cast<size_t>(i)]->setChecked(i == index);
        a.zeich_einst.zeich_st.g_mitt[static_cast<size_t>(i)] = i == index;
    }
    a.speed_mittel = static_cast<int16_t>(index);
    app::flags_zeich_write();
}

void zeich_st::rec_interv_Click() {
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    ZeichStNachbarn& nb = zeich_st_nachbarn();
    a.zeich_einst.zeich_st.rec_interv.list_index = static_cast<int16_t>(rec_interv->currentIndex());
    int16_t neu = rec_interv->currentIndex() < 0 ? 0 : intervall_sekunden(platform::from_qstring(rec_interv->currentText()));
    if (rec_interv_vorher_ == 0 && neu > 0 && a.zeich_einst.akt_pos_aktiv && d.trackp_max >= 0) {
        const int antwort = platform::MsgBox(gps_track_frage(),
                                             platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2,
                                             app::res_txt(3430));
        // Recording starts only when the loaded tracks are appended to or may go: closing
        // the box, or keeping changed tracks, records nothing.
        bool verwerfen = antwort == platform::vbNo;
        bool aufnehmen = antwort == platform::vbYes;
        if (verwerfen && !track_aenderung_frei()) verwerfen = false;
        if (verwerfen) {
            draw::tracks_verwerfen();
            draw::trackname_anhaengen(live_trackname());
            aufnehmen = true;
        }
        if (!aufnehmen) {
            neu = 0;
            rec_interv_vorher_ = 0;
            rec_interv->setCurrentIndex(0);  // runs this handler again with no recording
            rec_sek = 0;
            return;
        }
    }
    rec_sek = neu;
    if (neu == 0) {
        if (nb.ausw_cls) nb.ausw_cls();
        else Ausw->update();
    }
    rec_interv_vorher_ = neu;
}

void zeich_st::pos_ok_Click() { pos_stop = -1; }

void zeich_st::gar_off_Click() { zeich_st_gar_off_Click(); }

} // namespace ui
