/*
 * Runs the map part of the drawing control panel: choosing a map or a map folder, the brightness
 * slider, the map titles and the reactions to the map options. The values live in the shared
 * app::ZeichStControls, which ctl() returns; handlers change that state, and karte_zeigen() copies
 * it into the widgets. karte_bauen() has to come first, since it creates karte_, which the
 * brightness functions and weich_Click() use without a test. A chosen map goes into
 * draw::kalibrierung(), and switching on zeigen_k then shows it.
 */
#include "ui/panel/zeich_st_karte.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <exception>

#include "app/file_dialog.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/karte_bilder.h"
#include "draw/karte_cal.h"
#include "draw/optionen.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/drawing/zeich.h"
#include "ui/panel/zeich_st_bau.h"
#include "ui/panel/zeich_st.h"

namespace ui {

namespace {

// The two captions of gesamt_k: this one for a single map, the next while zeigen_k_best is on.
constexpr int txt_karte_gesamt = 5820;
constexpr int txt_karten_gesamt = 5821;
constexpr int txt_hell = 5920;
constexpr int txt_kalibrierung_abgebrochen = 1220;
constexpr int txt_karte_waehlen = 6360;
constexpr int txt_ordner_waehlen = 6361;

app::ZeichStControls& ctl() { return app::state().zeich_einst.zeich_st; }

// The orientation step and the option-change step of the display options.
void option_geaendert(zeich_st& p) {
    // The orientation is settled first, so that draw::option_geaendert() already finds it.
    if (ctl().Massstab_akt[0] && ctl().quer_auto.value == 1) p.option_setzen("quer", 2);
    p.druck_veraltet();
    draw::option_geaendert();
}

// The title of a map in the frame: its folder for the best-map choice, else its name.
std::string titel_von(const std::string& pfad, bool ordner, bool ohne_endung) {
    // For x/berg.png this gives the folder x, or else "berg" or "berg.png", depending on
    // ohne_endung.
    if (ordner) return app::file_dir(pfad);
    return ohne_endung ? app::file_name(app::file_base(pfad)) : app::file_name(pfad);
}

void titel_aus_letzter_karte() {
    const std::string k = letzte_karte();
    // Without a remembered map the titles stay as they are.
    if (k.empty()) return;
    ctl().karte_titel2 = titel_von(k, ctl().zeigen_k_best.value != 0, true);
    ctl().karte_titel3.clear();
}

} // namespace

void web_karte_aus() {
    // Changes the state only; the ticks of the Karte_OSM entries follow at the next
    // karte_zeigen().
    app::state().zeich_einst.web_modus = 0;
    ctl().OSM_Rahmen_visible = false;
    ctl().Karte_OSM = {false, false};
    ctl().zeigen_k_best.visible = true;
    ctl().zeigen_k_best4.visible = true;
}

std::string letzte_karte() { return app::get_token_n(app::ini_read("Main", "Last_K0"), "|", 1); }

void zeich_st::karte_bauen() {
    karte_ = std::make_shared<ZeichStKarte>();
    ZeichStKarte& k = *karte_;
    k.Hell = neu<QScrollBar>(rahmen_k, "Hell", 1080, 1020, 1500, 225);
    k.Hell->setOrientation(Qt::Horizontal);
    k.Hell->setRange(ctl().Hell.min, ctl().Hell.max);
    k.Hell->setSingleStep(1);
    k.Hell->setPageStep(1);
    set_tag(k.Hell, "");
    k.Hell_anz = neu<QLabel>(rahmen_k, "Hell_anz", 2700, 1020, 1200, 225);
    set_tag(k.Hell_anz, "");
    k.karte_titel2 = neu<QLineEdit>(rahmen_k, "karte_titel2", 120, 1260, 1800, 225);
    k.karte_titel3 = neu<QLineEdit>(rahmen_k, "karte_titel3", 1980, 1260, 1900, 225);
    for (QLineEdit* t : {k.karte_titel2, k.karte_titel3}) {
        // Read and copied, never edited.
        t->setReadOnly(true);
        set_tag(t, std::to_string(txt_karte_titel_tip));
    }
    // weich_Click() sets the value 2, which a check box can show only as a tristate one.
    if (auto* w = findChild<QCheckBox*>("weich")) w->setTristate(true);
    // The frame leaves the row of "Grid", "Diagram" and "Map" below it free, so that the map
    // box stays reachable while its frame shows.
    rahmen_k->resize(rahmen_k->width(), px_from_twips(rahmen_k, 1500));
    zeigen_k_b->move(zeigen_k_b->x(), px_from_twips(zeigen_k_b, 60));
    // Connected only after the range is set, so that setRange() cannot call Hell_Change() while
    // Hell_anz is still missing.
    connect(k.Hell, &QScrollBar::valueChanged, this, [this] { Hell_Change(); });
    for (int i = 0; i < 2; ++i)
        connect(karte_oeffnen[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] {
            karte_oeffnen_Click(i);
            auffrischen();
        });
    // Fills the label, and also writes the slider's current value into ctl().Hell.value.
    Hell_Change();
}

void zeich_st::karte_zeigen() {
    if (!karte_) return;
    ZeichStKarte& k = *karte_;
    const app::ZeichStControls& z = ctl();
    // Equal texts are not set again, because setText() would drop the user's selection in a box
    // meant for copying.
    for (auto [w, t] : {std::pair{k.karte_titel2, &z.karte_titel2}, std::pair{k.karte_titel3, &z.karte_titel3}})
        if (w->text() != platform::to_qstring(*t)) w->setText(platform::to_qstring(*t));
    // setValue() calls Hell_Change(), which writes the slider's value back into the state. A value
    // outside the range is therefore skipped: with a maximum of 50, a stored 60 would be clamped
    // and come back as 50.
    if (k.Hell->value() != z.Hell.value && z.Hell.value >= k.Hell->minimum() && z.Hell.value <= k.Hell->maximum())
        k.Hell->setValue(z.Hell.value);
    hell_anz_zeigen(); // in the language of the moment
    if (auto* b4 = findChild<QCheckBox*>("zeigen_k_best4"); b4 && !z.zeigen_k_best4.caption.empty())
        b4->setText(platform::to_qstring(z.zeigen_k_best4.caption));
    for (int i = 0; i < 2; ++i) {
        QAction* a = Karte_OSM[static_cast<size_t>(i)];
        if (a->isCheckable()) a->setChecked(z.Karte_OSM[static_cast<size_t>(i)]);
    }
}

void zeich_st::Hell_Change() {
    const int v = karte_->Hell->value();
    ctl().Hell.value = static_cast<int16_t>(v);
    hell_anz_zeigen();
}

void zeich_st::hell_anz_zeigen() {
    const int v = karte_->Hell->value();
    // Positive values get a sign: 3 becomes "+3", while 0 and -3 stay "0" and "-3".
    const std::string s = v > 0 ? "+" + std::to_string(v) : std::to_string(v);
    karte_->Hell_anz->setText(platform::to_qstring(app::res_txt(txt_hell, s)));
}

void zeich_st::karte_oeffnen_Click(int index) {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    draw::Kalibrierung& kal = draw::kalibrierung();
    try {
        web_karte_aus();
        // Index 0 asks for a folder and switches the best-map choice on, index 1 asks for a single
        // map and switches it off.
        option_setzen("zeigen_k_best", static_cast<int16_t>(1 - index));
        // A running calibration is ended before another map is chosen. The mode is cleared and the
        // panel closed before the message appears, so nothing of the calibration is active while
        // the box waits.
        if (z.cal_modus > 0) {
            z.cal_modus = 0;
            if (zeich_vorhanden()) draw::mark_zeigen(-1);
            zeich_cal->hide();
            cal_anzeige_zurueck();
            platform::MsgBox(app::res_txt(txt_kalibrierung_abgebrochen), platform::vbCritical);
            if (zeich_vorhanden()) zeich_fenster().setCursor(Qt::CrossCursor);
        }
        app::SelfilAuftrag auftrag;
        auftrag.caption = app::res_txt(index == 0 ? txt_ordner_waehlen : txt_karte_waehlen);
        auftrag.akt = "K_O";
        if (kal.karte_datei.empty()) kal.karte_datei = letzte_karte();
        // job_datei carries the path both ways: the preset into the dialog and the choice out of
        // it.
        a.job_datei = kal.karte_datei;
        app::selfil_zeigen(auftrag);
        // An empty result ends the command. The web map stays off, the best-map choice stays
        // changed and an ended calibration is not resumed.
        if (a.job_datei.empty()) return;
        kal.karte_datei = a.job_datei;
        // The calibration file lies beside the map under the same name: x/berg.png gives
        // x/berg.cal.
        kal.cal_datei = app::file_base(kal.karte_datei) + ".cal";
        ctl().karte_titel2 = titel_von(kal.karte_datei, ctl().zeigen_k_best.value != 0, false);
        ctl().karte_titel3.clear();
        // The paths and this status are set before zeigen_k is switched on, so that whatever the
        // option starts finds the new map.
        draw::state().zeichnung.karte_status = 0;
        option_setzen("zeigen_k", 1);
        app::best4_caption_setzen(z.k_max);
        karte_zeigen();
    } catch (const std::exception& e) {
        // Nothing of this command is open: the message is all there is to do.
        platform::MsgBox(e.what(), platform::vbCritical);
    }
}

void zeigen_k_best_Click(zeich_st& p) {
    app::ZeichStControls& z = ctl();
    const std::string& karte = draw::kalibrierung().karte_datei;
    if (!karte.empty()) {
        // The first map's image name is shown only while the best-map choice is off. With no map
        // in the list or no image name, the folder of the chosen map stands in.
        const auto& ka = draw::ansicht().karten;
        const std::string bild = ka.empty() ? std::string() : ka[0].image;
        z.karte_titel2 = app::file_name(bild).empty() || z.zeigen_k_best.value == 1 ? app::file_dir(karte)
                                                                                      : app::file_name(bild);
    } else {
        titel_aus_letzter_karte();
    }
    z.karte_titel3.clear();
    z.zeigen_k_best4.visible = z.zeigen_k_best.value == 1;
    const int nr = z.zeigen_k_best.value != 0 ? txt_karten_gesamt : txt_karte_gesamt;
    z.gesamt_k.caption = app::res_txt(nr);
    if (auto* g = p.findChild<QCheckBox*>("gesamt_k")) {
        // The tag holds the text's number and has to change with the caption, or a translation by
        // tag would bring back the other text.
        set_tag(g, std::to_string(nr));
        g->setText(platform::to_qstring(z.gesamt_k.caption));
    }
    option_geaendert(p);
    p.karte_zeigen();
}

void zeigen_k_best4_Click(zeich_st& p) {
    if (ctl().zeigen_k_best4.value == 0) draw::karte_lesen("", 0);
    option_geaendert(p);
}

void zeigen_k_Click(zeich_st& p) {
    app::DrawSettings& z = app::state().zeich_einst;
    // gesamt_k can be used only while the map is shown and no web map is active.
    ctl().gesamt_k.enabled = ctl().zeigen_k.value == 1 && z.web_modus == 0;
    option_geaendert(p);
    p.rahmen_zeigen("zeigen_k");
    // With a map file chosen, its titles and the web frame's state stay untouched. Without one,
    // the titles come from the last map, or are cleared in web mode, where the button gets its
    // caption instead.
    if (draw::kalibrierung().karte_datei.empty()) {
        if (z.web_modus < 1) {
            titel_aus_letzter_karte();
        } else {
            ctl().karte_titel2.clear();
            ctl().karte_titel3.clear();
            ctl().OSM_Web_do_caption = app::web_knopf_caption();
            p.OSM_Web_do->setText(platform::to_qstring(ctl().OSM_Web_do_caption));
        }
        ctl().OSM_Rahmen_visible = z.web_modus >= 1;
    }
    p.karte_zeigen();
}

void zeigen_k_b_Click(zeich_st&) {
    app::DrawSettings& z = app::state().zeich_einst;
    // The bitwise and gives 1 when both boxes are ticked. A grey box (2) with a ticked one gives 2
    // & 1 = 0, so nothing blinks.
    z.zeich.blink_takt = static_cast<int16_t>(ctl().zeigen_k_b.value & ctl().zeigen_k.value);
    if (z.zeich_status >= 1 && draw::state().zeichnung.blink_objekte != 0) {
        z.zeich.karte_b_visible = z.zeich.blink_takt == 1;
        if (zeich_vorhanden() && zeich_fenster().karte_b) zeich_fenster().karte_b->setVisible(z.zeich.karte_b_visible);
    }
}

void weich_Click(zeich_st& p) {
    ZeichStKarte& k = *p.karte_;
    const double jetzt = platform::Timer();
    // Two clicks less than 0.2 seconds apart set the third state: clicks at 10.00 and 10.15 do, at
    // 10.00 and 10.30 they do not. weich_geklickt keeps the very first click from being compared
    // with a time that was never taken.
    if (k.weich_geklickt && static_cast<float>(jetzt - k.weich_klick_zeit) < 0.2f) p.option_setzen("weich", 2);
    if (ctl().weich.value == 2) draw::karte_lesen("", 0);
    // Stores the time taken on entry, so that a slow karte_lesen() does not shorten the measured
    // gap to the next click.
    k.weich_klick_zeit = jetzt;
    k.weich_geklickt = true;
}

} // namespace ui
