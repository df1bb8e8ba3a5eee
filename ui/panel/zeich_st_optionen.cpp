// The drawing control panel's display options: what the drawing shows and its extent (the
// selection frame with its option frames and the extent boxes), the track colours by value
// classes and the interval marks, and the scale: overview, fixed scale or free view, the
// scale field, the orientation, and the draw and print buttons with the printing of every
// sheet.
//
// The option values are kept in app::state().zeich_einst.zeich_st, where the drawing and the
// track services read them; the widgets show them. A value set by a handler runs that
// option's own handler, as a click would, and only when it changes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <exception>
#include <map>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/optionen.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "draw/track_nachbarn.h"
#include "draw/zeich_auftrag.h"
#include "engine/zeichnen.h"
#include "model/route_legs.h"
#include "model/route_standins.h"
#include "model/routes.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/drawing/zeich.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_bau.h"
#include "ui/panel/zeich_st_cal.h"
#include "ui/panel/zeich_st_karte.h"
#include "ui/panel/zeich_st_tracks.h"
#include "ui/main/form1.h"
#include "ui/main/form1_files.h"

namespace ui {

using Feld = app::CheckBoxState app::ZeichStControls::*;

// Holds the panel's option widgets and links each check box to its stored value. The zeich_st
// member optionen_ points to it from optionen_bauen on. Control flows one way: a click changes the
// value in ZeichStControls, the option's handler adjusts dependent values, and optionen_zeigen
// then brings the widgets into line.
struct ZeichStOptionen {
    // One check box: the widget, the member pointer to its value in ZeichStControls, and the step
    // that follows a change. The handler stays null where a new value needs no further step, so
    // callers test it first.
    struct Box {
        QCheckBox* w = nullptr;
        Feld feld = nullptr;
        void (*handler)(zeich_st&) = nullptr;
    };
    // Keyed by the control's exact name, upper and lower case included ("Zeigen_ws" but
    // "zeigen_wss"). The helpers look names up with at(), which throws for an unknown one, so a
    // name used in a handler needs a row in the table of optionen_bauen.
    std::map<std::string, Box> boxen;
    std::array<QRadioButton*, 3> Massstab_akt{};
    QComboBox *zeigen_diag_y = nullptr, *zeigen_diag_x = nullptr, *tr_interv = nullptr, *tr_interv_z = nullptr,
              *Lfarbe_sel = nullptr;
    QLineEdit *zeigen_diag_sval = nullptr, *zeit_feld = nullptr;
    std::array<QLineEdit*, 2> Lfarbe_schwelle{};
    std::array<QLabel*, 3> Lfarbe_f{};
    QLabel *zeit_e = nullptr, *Label3 = nullptr, *Bertext = nullptr;
    // Set when the interval value field or a threshold field gets the focus and used up by the
    // next mouse press in one of them, which then selects the whole text.
    bool fokus_neu = false;
    bool im_zeigen = false;  // while the widgets are set from the values
};

namespace {

constexpr uint32_t weiss = 0xFFFFFF;
constexpr int txt_druckt = 5180;
constexpr int txt_blaetter_mit_diagramm = 5801;
constexpr int txt_kein_track = 6430;

app::ZeichStControls& ctl() { return app::state().zeich_einst.zeich_st; }

// The value of an option by its control's name.
app::CheckBoxState& box(zeich_st& p, const std::string& name) { return ctl().*(p.optionen_->boxen.at(name).feld); }
int16_t v(zeich_st& p, const std::string& name) { return box(p, name).value; }

// Sets an option as a click would: its handler runs when the value changes.
void setzen(zeich_st& p, const std::string& name, int16_t wert) {
    ZeichStOptionen::Box& b = p.optionen_->boxen.at(name);
    app::CheckBoxState& s = ctl().*b.feld;
    // Leaving on an equal value also ends the chains between handlers that set each other. Ticking
    // zeigen_wk sets zeigen_wd to 0; the handler of zeigen_wd sees 0 and does not set zeigen_wk
    // back.
    if (s.value == wert) return;
    s.value = wert;
    // The model keeps a second copy of this value, and optionen_zeigen takes the tick of zeigen_r
    // from that copy. Both have to be written together, and before the handler runs.
    if (name == "zeigen_r") model::route_standin().zeich_st.zeigen_r = wert;
    if (b.handler) b.handler(p);
}

// Changes the stored flag only; the widget turns grey or active at the next optionen_zeigen.
void freigeben(zeich_st& p, const std::string& name, bool an) { box(p, name).enabled = an; }

// The option-change step: printing waits for a new drawing, whose heading is built anew.
void option_geaendert(zeich_st& p) {
    p.druck_veraltet();
    draw::option_geaendert();
}

// The orientation step: the overview with "auto" lets the next drawing choose.
void ausrichtung(zeich_st& p) {
    if (ctl().Massstab_akt[0] && v(p, "quer_auto") == 1) setzen(p, "quer", 2);
}

// Shows the option frame of a check box; the white box marks the frame on show.
void rahmen_wechsel(zeich_st& p, const std::string& name) {
    // The name passed in must be one of these five. For another name rahmen would stay null, and
    // the branch that hides the frame uses it unchecked.
    static const std::pair<const char*, QGroupBox* zeich_st::*> paare[] = {
        {"zeigen_diag", &zeich_st::Rahmen_diag}, {"zeigen_t", &zeich_st::Rahmen_t}, {"zeigen_r", &zeich_st::Rahmen_r},
        {"zeigen_k", &zeich_st::rahmen_k},       {"zeigen_w", &zeich_st::Rahmen_w}};
    const uint32_t liste = app::state().liste_farbe;
    QGroupBox* rahmen = nullptr;
    for (const auto& [n, r] : paare)
        if (name == n) rahmen = p.*r;
    app::CheckBoxState& c = box(p, name);
    // The waypoint frame counts as off only when zeigen_w and zeigen_r are both 0. With zeigen_w 0
    // and zeigen_r 1 it can still be shown, and zeigen_wm is then disabled below. The other four
    // boxes go by their own value.
    const bool aus = name == "zeigen_w" ? v(p, "zeigen_w") == 0 && v(p, "zeigen_r") == 0 : c.value == 0;
    if (aus) {
        // Only the frame of this box is hidden. If another box's frame is on show, it stays, and
        // so does that box's white mark.
        rahmen->hide();
        if (name == "zeigen_diag") ctl().Rahmen_diag_visible = false;
        if (c.back_color != liste) c.back_color = liste;
        return;
    }
    if (name == "zeigen_w") freigeben(p, "zeigen_wm", v(p, "zeigen_w") == 1);
    // At most one frame is visible: the comparison shows the wanted one and hides the other four
    // in the same pass. Rahmen_diag_visible must follow, as it is the stored record of whether the
    // diagram frame is on show.
    for (const auto& [n, r] : paare) (p.*r)->setVisible(p.*r == rahmen);
    ctl().Rahmen_diag_visible = rahmen == p.Rahmen_diag;
    if (c.back_color != weiss) c.back_color = weiss;
    // The other four boxes lose the white mark. The colours are only stored here, so the caller
    // must run optionen_zeigen for them to appear.
    for (const auto& [n, r] : paare) {
        if (name == n) continue;
        app::CheckBoxState& o = box(p, n);
        if (o.back_color != liste) o.back_color = liste;
    }
}

void massstab_uebersicht_waehlen(zeich_st& p) {
    // Skipped when the overview is already chosen, because Massstab_akt_Click also unticks
    // OK_alle, sets the sheet bars anew and outdates the print.
    if (!ctl().Massstab_akt[0]) p.Massstab_akt_Click(0);
}

// Shared handler of the boxes that choose what the extent covers. Such a choice matters to the
// overview, so the scale switches there. The last line repeats a step of Massstab_akt_Click for
// the case that the overview was already on and that call was skipped.
void gesamt(zeich_st& p) {
    option_geaendert(p);
    massstab_uebersicht_waehlen(p);
    if (v(p, "quer_auto") == 1) setzen(p, "quer", 2);
}

void gesamt_w(zeich_st& p) {
    // gesamt_wm narrows gesamt_w, so it needs both the waypoints shown and gesamt_w ticked.
    // zeigen_w and optionen_texte apply the same condition; a change to it belongs in all three
    // places.
    freigeben(p, "gesamt_wm", v(p, "zeigen_w") == 1 && v(p, "gesamt_w") == 1);
    gesamt(p);
}

void zeigen_w(zeich_st& p) {
    // The dependent boxes are only disabled when the waypoints go off; their values are kept, so
    // ticking zeigen_w again brings back the earlier choice.
    freigeben(p, "gesamt_w", v(p, "zeigen_w") == 1);
    freigeben(p, "gesamt_wm", v(p, "zeigen_w") == 1 && v(p, "gesamt_w") == 1);
    rahmen_wechsel(p, "zeigen_w");
    ausrichtung(p);
    option_geaendert(p);
}

void zeigen_r(zeich_st& p) {
    // Each non-zero value counts here, so a greyed zeigen_r (2) keeps gesamt_r enabled, whereas
    // the waypoint and track boxes ask for exactly 1.
    freigeben(p, "gesamt_r", v(p, "zeigen_r") != 0);
    rahmen_wechsel(p, "zeigen_r");
    ausrichtung(p);
    option_geaendert(p);
}

// Handler of the track box. It first updates the dependent boxes, the frame and the edit button,
// then ends a running track edit when the box goes off, or offers to load a track when it goes on
// and none is held.
void zeigen_t(zeich_st& p) {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    const bool an = v(p, "zeigen_t") == 1;
    freigeben(p, "gesamt_t", an);
    freigeben(p, "zeigen_diag", an);
    rahmen_wechsel(p, "zeigen_t");
    p.Edit_t->setVisible(an);
    ausrichtung(p);
    option_geaendert(p);
    // Switching the tracks off during an edit has to end that edit too: the mark display is
    // changed if the drawing window is visible, the range from mark_von to mark_bis is redrawn,
    // and the trim is ended last, after the range has been used.
    if (!an && z.track_edit_aktiv) {
        if (QWidget* w = zeich_vorhanden() ? &zeich_fenster() : nullptr; w && w->isVisible()) draw::mark_zeigen(-1);
        draw::zeich_bereich_auftrag(1, a.mark_von, a.mark_bis);
        draw::trim_beenden();
    }
    // Ticked by the user without a track: the offer to read one (not when a calibration gives
    // the box back).
    const bool zurueck = p.cal_ && p.cal_->anzeige_zurueck;
    // A trackp_max of -1 means that no track point is held. The offer is left out while handz is
    // set and while the live position runs, since akt_pos_Click ticks the track box itself and
    // records its own track.
    if (an && !zurueck && ctl().handz.value == 0 && draw::state().trackp_max == -1 && !p.akt_pos->isChecked()) {
        // The file comes first. The receiver is offered only if trackp_max is still -1 afterwards,
        // for example because nothing was chosen, and only on a yes to the question.
        Track_datei_lesen_Click();
        if (draw::state().trackp_max == -1 &&
            platform::MsgBox(app::res_txt(txt_kein_track, "GPS", "#", "#"), platform::vbYesNo) == platform::vbYes)
            Track_Garmin_lesen_Click();
    }
}

void zeigen_diag(zeich_st& p) {
    rahmen_wechsel(p, "zeigen_diag");
    option_geaendert(p);
}

void zeigen_rm(zeich_st& p) {
    const bool an = v(p, "zeigen_rm") == 1;
    // The route list and the route colour boxes belong to this option and are switched directly,
    // as they have no entry in boxen. optionen_texte sets the same visibility at the start.
    p.routen_m->setVisible(an);
    for (QWidget* f : p.route_farbe) f->setVisible(an);
    ausrichtung(p);
    option_geaendert(p);
}

void zeigen_rd(zeich_st& p) {
    // Also the handler of zeigen_rs. The choice between zeigen_rz and zeigen_rsum makes sense only
    // while at least one of the two figures is shown, so both boxes disappear when zeigen_rs and
    // zeigen_rd are off.
    const bool an = v(p, "zeigen_rs") == 1 || v(p, "zeigen_rd") == 1;
    box(p, "zeigen_rz").visible = an;
    box(p, "zeigen_rsum").visible = an;
}

void zeigen_rsum(zeich_st& p) {
    // Together with zeigen_rz this keeps at least one of the two ticked. With zeigen_rsum 1 and
    // zeigen_rz 0, unticking zeigen_rsum sets zeigen_rz to 1; its handler finds 1 and stops. Both
    // may be ticked at once.
    if (v(p, "zeigen_rsum") == 0) setzen(p, "zeigen_rz", 1);
}

void zeigen_rz(zeich_st& p) {
    if (v(p, "zeigen_rz") == 0) setzen(p, "zeigen_rsum", 1);
}

void Zeigen_ws(zeich_st& p) {
    // Clearing zeigen_wss through setzen runs its handler, which gives Zeigen_wn and zeigen_wk
    // back as ticked and enabled. Only disabling the box would leave those two greyed and locked.
    if (v(p, "Zeigen_ws") == 0) setzen(p, "zeigen_wss", 0);
    freigeben(p, "zeigen_wss", v(p, "Zeigen_ws") == 1);
}

void zeigen_wss(zeich_st& p) {
    // While zeigen_wss is on, Zeigen_wn and zeigen_wk are held at the greyed value 2 and disabled.
    // Switching it off sets both to 1, whatever they were before. The change of zeigen_wk also
    // runs its own handler, which clears zeigen_wd.
    const int16_t w = v(p, "zeigen_wss") == 1 ? 2 : 1;
    setzen(p, "Zeigen_wn", w);
    setzen(p, "zeigen_wk", w);
    freigeben(p, "Zeigen_wn", v(p, "zeigen_wss") == 0);
    freigeben(p, "zeigen_wk", v(p, "zeigen_wss") == 0);
}

void zeigen_wc(zeich_st& p) {
    // zeigen_wkd depends on two boxes, so the handler of zeigen_wk calls this step as well. The
    // greyed value 2 of zeigen_wk counts as shown.
    freigeben(p, "zeigen_wkd", v(p, "zeigen_wc") == 1 || v(p, "zeigen_wk") == 1 || v(p, "zeigen_wk") == 2);
}

void zeigen_wk(zeich_st& p) {
    zeigen_wc(p);
    // zeigen_wk and zeigen_wd exclude each other: whichever is switched on sets the other to 0.
    // Both may be off.
    if (v(p, "zeigen_wk") != 0) setzen(p, "zeigen_wd", 0);
}

void zeigen_wd(zeich_st& p) {
    if (v(p, "zeigen_wd") != 0) setzen(p, "zeigen_wk", 0);
}

void zeigen_diag_w(zeich_st& p) { freigeben(p, "zeigen_diag_wm", v(p, "zeigen_diag_w") == 1); }

void zeigen_diag_s(zeich_st& p) {
    ZeichStOptionen& o = *p.optionen_;
    o.zeigen_diag_sval->setVisible(v(p, "zeigen_diag_s") == 1);
    // The tick is remembered separately for each of the five quantities of the y axis (rows 0 to
    // 4), so that zeigen_diag_y_Click can restore it when the quantity changes. Without a valid
    // row nothing is stored.
    const int y = o.zeigen_diag_y->currentIndex();
    if (y >= 0 && y <= 4) app::state().zeich_einst.diag_grenze_an[static_cast<size_t>(y)] = v(p, "zeigen_diag_s");
}

void quer_auto(zeich_st& p) {
    // Ticking "auto" puts quer into its greyed state 2. Unticking it leaves quer as it is until
    // the user clicks that box, which turns 2 into 0.
    if (v(p, "quer_auto") == 1) setzen(p, "quer", 2);
}

void quer(zeich_st& p) { p.druck_veraltet(); }

void OK_alle(zeich_st& p) {
    // The visibility is stored and applied at once. The stored flag is needed too, since
    // optionen_zeigen shows OK_leer only while both the flag and OK_alle are set.
    ctl().OK_leer.visible = v(p, "OK_alle") == 1;
    p.OK_leer->setVisible(ctl().OK_leer.visible);
}

// One row of the table in optionen_bauen. With text 0 the remaining fields are unused and the box
// is taken from the list of existing ones; otherwise a box is made in the given frame at l, t with
// width b.
struct BoxDef {
    const char* name;
    Feld feld;
    void (*handler)(zeich_st&);
    int text;                 // 0: the box exists already
    QGroupBox* zeich_st::*rahmen;
    int l, t, b;
};

void einen_text(QWidget* w, int nr) { set_tag(w, std::to_string(nr)); }

// Printing and the web map wait for a new drawing; the heading stays.
void druck_und_web_aus(zeich_st& p) {
    // Each of the two buttons has a stored flag beside its widget state, and both are changed
    // together. optionen_texte relies on the flags when it saves and restores them around its
    // calls.
    model::save_state().zeich_st_OK1_enabled = false;
    p.OK[1]->setEnabled(false);
    ctl().OSM_Web_do_enabled = false;
    p.OSM_Web_do->setEnabled(false);
}

// The slot of an interval kind: 1 and 2 share slot 0, 6 and 7 slot 4.
int intervall_slot(int k) {
    // Kinds that share a slot also get the same list of mark texts in intervall_anzeigen, so a
    // remembered list row means the same text for both. Kinds 3 to 5 each leave out a different
    // text and therefore have slots of their own. Kind 0 and values outside 1 to 7 give -1, which
    // callers test before indexing.
    static const int slot[8] = {-1, 0, 0, 1, 2, 3, 4, 4};
    return k >= 1 && k <= 7 ? slot[k] : -1;
}

// The threshold fields and colour boxes of the chosen colour mode.
void lfarbe_anzeigen(zeich_st& p) {
    ZeichStOptionen& o = *p.optionen_;
    app::DrawSettings& z = app::state().zeich_einst;
    const int m = o.Lfarbe_sel->currentIndex();
    // The mode indexes the stored thresholds, which are used here for modes 0 to 5; an empty list
    // gives -1.
    if (m < 0 || m > 5) return;
    {
        // Writing the fields would otherwise fire textChanged and run Lfarbe_schwelle_Change,
        // which withdraws printing although the user typed nothing.
        const zeich_st::optionen_still still(p);
        for (size_t i = 0; i < 2; ++i) {
            const QString t = platform::to_qstring(z.lfarbe_schwellen[static_cast<size_t>(m)][i]);
            if (o.Lfarbe_schwelle[i]->text() != t) o.Lfarbe_schwelle[i]->setText(t);
            z.zeich_st.Lfarbe_schwelle[i] = z.lfarbe_schwellen[static_cast<size_t>(m)][i];
        }
    }
    // Mode 0 needs no classes and hides everything. In the other modes one threshold separates two
    // colours, and the third box appears only when a second threshold is set.
    o.Lfarbe_f[0]->setVisible(m >= 1);
    o.Lfarbe_f[1]->setVisible(m >= 1);
    o.Lfarbe_f[2]->setVisible(m >= 1 && !z.lfarbe_schwellen[static_cast<size_t>(m)][1].empty());
    o.Lfarbe_schwelle[0]->setVisible(m >= 1);
    o.Lfarbe_schwelle[1]->setVisible(m >= 1);
    app::farbmodus_setzen();
}

// The value field, its unit and the mark-text list of the chosen interval kind.
void intervall_anzeigen(zeich_st& p) {
    ZeichStOptionen& o = *p.optionen_;
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    // Row 0 means no interval marks. Then the fields are only hidden and the remembered values
    // stay for the next choice.
    const int k = o.tr_interv->currentIndex();
    const bool an = k >= 1;
    for (QWidget* w : {static_cast<QWidget*>(o.zeit_feld), static_cast<QWidget*>(o.zeit_e),
                       static_cast<QWidget*>(o.Label3), static_cast<QWidget*>(o.tr_interv_z)})
        w->setVisible(an);
    if (!an) return;
    const int slot = intervall_slot(k);
    // Kinds 1 and 2 are measured in the distance unit, 3 to 5 in minutes and 6 upwards in the
    // height unit.
    o.zeit_e->setText(platform::to_qstring(k <= 2 ? a.einheit_dist_text : k <= 5 ? std::string("min") : a.einheit_hoehe_text));
    // The mark texts, without those that repeat the interval's own quantity.
    const zeich_st::optionen_still still(p);
    o.tr_interv_z->clear();
    std::vector<int32_t> daten;
    // The number before each text identifies what the mark shows. It is not the row in the list,
    // because rows are left out depending on the interval kind.
    const std::pair<int, std::string> texte[] = {
        {0, app::res_txt(5630)},   {1, app::res_txt(3160)}, {2, app::res_txt(3160) + " " + a.einheit_dist_text},
        {3, app::res_txt(5950)},   {4, app::res_txt(3170)}, {5, app::res_txt(3170) + " " + app::res_txt(4470)},
        {6, app::res_txt(2345)},   {7, app::res_txt(2345) + " " + a.einheit_hoehe_text},
        {8, app::res_txt(3210)},   {9, app::res_txt(3210) + " " + a.einheit_speed_text},
        {10, app::res_txt(4535)}};
    for (const auto& [art, text] : texte) {
        // Kinds 1 and 2 drop texts 1 and 2, kinds 3 to 5 drop the text of their own number, and
        // kinds from 6 drop texts 6 and 7. For kind 4 the list thus holds 0, 1, 2, 3, 5 and so on,
        // and row 4 stands for text 5.
        if ((art == 1 || art == 2) && k <= 2) continue;
        if (art >= 3 && art <= 5 && art == k) continue;
        if ((art == 6 || art == 7) && k >= 6) continue;
        o.tr_interv_z->addItem(platform::to_qstring(text));
        daten.push_back(art);
    }
    // item_data translates a list row back into the text number, so it has to be renewed whenever
    // the list is refilled.
    z.zeich_st.tr_interv_z.item_data = daten;
    z.zeich_st.tr_interv_z.list_count = static_cast<int16_t>(daten.size());
    o.zeit_feld->setText(platform::to_qstring(z.intervall_wert[static_cast<size_t>(slot)]));
    // The remembered row is checked against the new list, and row 0 is taken when it does not fit.
    // The change signal has no effect here because of the guard above, so tr_interv_Click stores
    // the final row by calling tr_interv_z_Click.
    const int zi = z.intervall_z[static_cast<size_t>(slot)];
    o.tr_interv_z->setCurrentIndex(zi >= 0 && zi < o.tr_interv_z->count() ? zi : 0);
}

} // namespace

// Creates the option widgets and connects them. The panel's basic boxes, frames, buttons and the
// scale field must exist before, since their pointers are read here. optionen_texte follows once
// the lists have their texts.
void zeich_st::optionen_bauen() {
    optionen_ = std::make_shared<ZeichStOptionen>();
    ZeichStOptionen& o = *optionen_;
    using C = app::ZeichStControls;
    // The table of all check box options. The prefix ui:: is needed for the handlers, because
    // inside this class the bare names mean the check box members. A null handler marks an option
    // whose change triggers no further step.
    const BoxDef defs[] = {
        {"zeigen_w", &C::zeigen_w, ui::zeigen_w, 0, nullptr, 0, 0, 0},
        {"zeigen_r", &C::zeigen_r, ui::zeigen_r, 0, nullptr, 0, 0, 0},
        {"zeigen_t", &C::zeigen_t, ui::zeigen_t, 0, nullptr, 0, 0, 0},
        {"zeigen_g", &C::zeigen_g, nullptr, 0, nullptr, 0, 0, 0},
        {"zeigen_diag", &C::zeigen_diag, ui::zeigen_diag, 0, nullptr, 0, 0, 0},
        {"zeigen_k", &C::zeigen_k, ui::zeigen_k_Click, 0, nullptr, 0, 0, 0},
        {"Zeigen_ws", &C::Zeigen_ws, ui::Zeigen_ws, 0, nullptr, 0, 0, 0},
        {"zeigen_wss", &C::zeigen_wss, ui::zeigen_wss, 0, nullptr, 0, 0, 0},
        {"OK_alle", &C::OK_alle, ui::OK_alle, 0, nullptr, 0, 0, 0},
        {"OK_leer", &C::OK_leer, nullptr, 0, nullptr, 0, 0, 0},
        {"zeigen_k_b", &C::zeigen_k_b, ui::zeigen_k_b_Click, 0, nullptr, 0, 0, 0},
        {"zeigen_k_w", &C::zeigen_k_w, nullptr, 5900, &zeich_st::rahmen_k, 120, 300, 3600},
        {"zeigen_k_best", &C::zeigen_k_best, ui::zeigen_k_best_Click, 5925, &zeich_st::rahmen_k, 120, 540, 3700},
        {"zeigen_k_best4", &C::zeigen_k_best4, ui::zeigen_k_best4_Click, 5926, &zeich_st::rahmen_k, 480, 780, 3340},
        {"weich", &C::weich, ui::weich_Click, 3778, &zeich_st::rahmen_k, 120, 1020, 900},
        {"Zeigen_wn", &C::Zeigen_wn, nullptr, txt_opt_name, &zeich_st::Rahmen_w, 120, 720, 2200},
        {"zeigen_wk", &C::zeigen_wk, ui::zeigen_wk, txt_opt_beschreibung, &zeich_st::Rahmen_w, 120, 1020, 2200},
        {"zeigen_wkd", &C::zeigen_wkd, nullptr, txt_opt_nur_druck, &zeich_st::Rahmen_w, 2400, 1020, 2200},
        {"zeigen_wc", &C::zeigen_wc, ui::zeigen_wc, txt_opt_koordinaten, &zeich_st::Rahmen_w, 120, 1320, 2200},
        {"zeigen_wd", &C::zeigen_wd, ui::zeigen_wd, txt_opt_datum, &zeich_st::Rahmen_w, 2400, 720, 2200},
        {"zeigen_wm", &C::zeigen_wm, nullptr, txt_opt_nur_markierte, &zeich_st::Rahmen_w, 2400, 1320, 2200},
        {"zeigen_rn", &C::zeigen_rn, nullptr, txt_opt_routennamen, &zeich_st::Rahmen_r, 120, 120, 1500},
        {"zeigen_rs", &C::zeigen_rs, ui::zeigen_rd, 3160, &zeich_st::Rahmen_r, 1680, 120, 1300},
        {"zeigen_rd", &C::zeigen_rd, ui::zeigen_rd, txt_opt_dauer, &zeich_st::Rahmen_r, 2880, 1032, 1300},
        {"zeigen_rz", &C::zeigen_rz, ui::zeigen_rz, txt_opt_zweig, &zeich_st::Rahmen_r, 1680, 420, 1300},
        {"zeigen_rsum", &C::zeigen_rsum, ui::zeigen_rsum, txt_opt_summe, &zeich_st::Rahmen_r, 3060, 420, 1300},
        {"zeigen_rt", &C::zeigen_rt, nullptr, txt_opt_anweisungen, &zeich_st::Rahmen_r, 120, 420, 1500},
        {"zeigen_rm", &C::zeigen_rm, ui::zeigen_rm, txt_opt_nur_markierte, &zeich_st::Rahmen_r, 2880, 732, 1500},
        {"zeigen_diag_s", &C::zeigen_diag_s, ui::zeigen_diag_s, txt_opt_min_max, &zeich_st::Rahmen_diag, 120, 585, 1900},
        {"zeigen_diag_w", &C::zeigen_diag_w, ui::zeigen_diag_w, txt_opt_wp_marken, &zeich_st::Rahmen_diag, 120, 825, 1900},
        {"zeigen_diag_wm", &C::zeigen_diag_wm, nullptr, txt_opt_nur_markierte, &zeich_st::Rahmen_diag, 2100, 825, 1900},
        {"zeigen_diag_p", &C::zeigen_diag_p, nullptr, txt_opt_mit_pausen, &zeich_st::Rahmen_diag, 120, 1065, 1900},
        {"zeigen_diag_tt", &C::zeigen_diag_tt, nullptr, txt_opt_tracktexte, &zeich_st::Rahmen_diag, 2100, 1065, 1900},
        {"zeigen_diag_zoom", &C::zeigen_diag_zoom, nullptr, txt_opt_zoom_bereich, &zeich_st::Rahmen_diag, 120, 1305, 3800},
        {"zeigen_pausen", &C::zeigen_pausen, nullptr, txt_opt_pausen, &zeich_st::Rahmen_t, 120, 1620, 1300},
        {"zeigen_txt", &C::zeigen_txt, nullptr, txt_opt_texte, &zeich_st::Rahmen_t, 1440, 1620, 1300},
        {"zeigen_p", &C::zeigen_p, nullptr, txt_opt_einzelpunkte, &zeich_st::Rahmen_t, 2760, 1620, 1400},
        {"gesamt_k", &C::gesamt_k, ui::gesamt, 5820, &zeich_st::Rahmen4, 3000, 480, 1700},
        {"gesamt_t", &C::gesamt_t, ui::gesamt, 3730, &zeich_st::Rahmen4, 3000, 780, 1700},
        {"gesamt_r", &C::gesamt_r, ui::gesamt, 1450, &zeich_st::Rahmen4, 3000, 1080, 1700},
        {"gesamt_w", &C::gesamt_w, ui::gesamt_w, 260, &zeich_st::Rahmen4, 3000, 1380, 1700},
        {"gesamt_wm", &C::gesamt_wm, ui::gesamt, txt_opt_nur_markierte, &zeich_st::Rahmen4, 3240, 1680, 1500},
        {"quer", &C::quer, ui::quer, txt_opt_quer, &zeich_st::Rahmen4, 240, 1800, 1500},
        {"quer_auto", &C::quer_auto, ui::quer_auto, txt_opt_auto, &zeich_st::Rahmen4, 1800, 1800, 900},
        {"ueber", &C::ueber, nullptr, txt_opt_ueber, &zeich_st::Rahmen4, 240, 2160, 3600},
    };
    // The order must match the rows with text 0 above, as the boxes are handed out one after
    // another. A row added there needs its box at the same position here.
    QCheckBox* vorhanden[] = {zeigen_w, zeigen_r, zeigen_t, zeigen_g, zeigen_diag, zeigen_k,
                              Zeigen_ws, zeigen_wss, OK_alle, OK_leer, zeigen_k_b};
    size_t alt = 0;
    for (const BoxDef& d : defs) {
        QCheckBox* w = nullptr;
        if (d.text == 0) {
            w = vorhanden[alt++];
        } else {
            // The diagram's rows stand closer (see its frame).
            w = neu<QCheckBox>(this->*d.rahmen, d.name, d.l, d.t, d.b, d.rahmen == &zeich_st::Rahmen_diag ? 240 : 255);
            einen_text(w, d.text);
        }
        o.boxen[d.name] = ZeichStOptionen::Box{w, d.feld, d.handler};
        const std::string name = d.name;
        // The signal clicked comes from the user's action and not from setCheckState, so showing
        // the values does not run the option again. The name is copied because the loop variable
        // is gone by the time of the click.
        connect(w, &QCheckBox::clicked, this, [this, name] { option_Click(name); });
    }
    Edit_t->raise();
    set_tag(Zeigen_ws, std::to_string(txt_opt_symbol));
    set_tag(zeigen_wss, std::to_string(txt_opt_anzeigemodus));
    // The route list's choice.
    connect(routen_m, &QListWidget::itemClicked, this, [this] {
        ausrichtung(*this);
        option_geaendert(*this);
    });
    connect(routen_m, &QListWidget::itemDoubleClicked, this, [this] { routen_m_DblClick(); });
    // In this mode a click on a route adds or removes just that one, so several can be selected.
    // routen_m_LostFocus later reads the selection.
    routen_m->setSelectionMode(QAbstractItemView::MultiSelection);
    routen_m->installEventFilter(this);

    // The mouse over an option's check box shows its frame; the frames pass their moves on.
    for (QCheckBox* b : {zeigen_k, zeigen_diag, zeigen_t, zeigen_r, zeigen_w}) b->setMouseTracking(true);
    // Without mouse tracking Qt reports moves only while a button is held, and passing the pointer
    // on from the frames would not work.
    for (QGroupBox* g : {Rahmen1, Rahmen4, rahmen_k, Rahmen_diag, Rahmen_t, Rahmen_r, Rahmen_w, TrimT, zeich_cal,
                         zeich_pos, zeich_pu})
        g->setMouseTracking(true);

    // The diagram frame's lists and limits.
    // Below the "Edit Track" button, the rows close enough to end above the row of "Grid",
    // "Diagram" and "Map".
    o.zeigen_diag_y = neu<QComboBox>(Rahmen_diag, "zeigen_diag_y", 120, 270, 1900, 300);
    o.zeigen_diag_x = neu<QComboBox>(Rahmen_diag, "zeigen_diag_x", 2100, 270, 1900, 300);
    o.zeigen_diag_sval = neu<QLineEdit>(Rahmen_diag, "zeigen_diag_sval", 2100, 585, 1900, 240);
    o.zeigen_diag_sval->hide();
    // activated reports only a choice made by the user, so unlike the lists of the track frame
    // this one needs no test of im_zeigen.
    connect(o.zeigen_diag_y, &QComboBox::activated, this, [this] { zeigen_diag_y_Click(); });
    connect(o.zeigen_diag_x, &QComboBox::activated, this,
            [this] { ctl().zeigen_diag_x.list_index = static_cast<int16_t>(optionen_->zeigen_diag_x->currentIndex()); });
    // Not guarded by im_zeigen: a text set by the program runs the handler as well, which
    // zeigen_diag_y_Click has to allow for.
    connect(o.zeigen_diag_sval, &QLineEdit::textChanged, this, [this] { zeigen_diag_sval_Change(); });

    // The track frame: interval marks and line colours.
    auto liste = [](QWidget* eltern, const char* name, int l, int t, int b) {
        return neu<QComboBox>(eltern, name, l, t, b, 315);
    };
    auto feld = [](QWidget* eltern, const char* name, int l, int t, int b) {
        return neu<QLineEdit>(eltern, name, l, t, b, 285);
    };
    auto schild = [this](QWidget* eltern, const char* name, int l, int t, int b, int nr) {
        auto* e = neu<QLabel>(eltern, name, l, t, b, 225);
        // Number 0 leaves the label without a text number, as for zeit_e, whose unit is written by
        // intervall_anzeigen.
        if (nr > 0) einen_text(e, nr);
        return e;
    };
    schild(Rahmen_t, "Label1", 120, 60, 1900, txt_opt_intervalle);
    o.tr_interv = liste(Rahmen_t, "tr_interv", 120, 300, 1900);
    o.zeit_feld = feld(Rahmen_t, "zeit_feld", 2100, 300, 800);
    o.zeit_e = schild(Rahmen_t, "zeit_e", 2960, 330, 900, 0);
    o.Label3 = schild(Rahmen_t, "Label3", 120, 660, 1900, txt_opt_zusatztext);
    o.tr_interv_z = liste(Rahmen_t, "tr_interv_z", 2100, 630, 1900);
    schild(Rahmen_t, "Label2", 120, 1020, 2400, txt_opt_linienfarbe);
    o.Lfarbe_sel = liste(Rahmen_t, "Lfarbe_sel", 2580, 990, 1560);
    // The thresholds and the colour boxes of the three classes in one row below.
    for (int i = 0; i < 2; ++i) {
        o.Lfarbe_schwelle[static_cast<size_t>(i)] = feld(Rahmen_t, "Lfarbe_schwelle", 120 + i * 900, 1320, 800);
        o.Lfarbe_schwelle[static_cast<size_t>(i)]->setProperty(index_property, i);
    }
    for (int i = 0; i < 3; ++i) {
        QLabel* f = neu<QLabel>(Rahmen_t, "Lfarbe_f", 2100 + i * 300, 1350, 240, 225, i);
        // A label does not paint its palette's background by itself; without this the class
        // colours set in optionen_zeigen would not appear. Labels also have no click signal, hence
        // the event filter.
        f->setAutoFillBackground(true);
        f->installEventFilter(this);
        o.Lfarbe_f[static_cast<size_t>(i)] = f;
    }
    for (QWidget* w : {static_cast<QWidget*>(o.zeit_feld), static_cast<QWidget*>(o.Lfarbe_schwelle[0]),
                       static_cast<QWidget*>(o.Lfarbe_schwelle[1]), static_cast<QWidget*>(Massstab_feld),
                       static_cast<QWidget*>(o.zeigen_diag_sval)})
        w->installEventFilter(this);
    // currentIndexChanged fires for changes made by the program too. The test of im_zeigen keeps
    // filling and showing the lists from counting as a choice by the user; the same holds for the
    // signals below.
    connect(o.tr_interv, &QComboBox::currentIndexChanged, this, [this] {
        if (!optionen_->im_zeigen) tr_interv_Click();
    });
    connect(o.tr_interv_z, &QComboBox::currentIndexChanged, this, [this] {
        if (!optionen_->im_zeigen) tr_interv_z_Click();
    });
    connect(o.Lfarbe_sel, &QComboBox::currentIndexChanged, this, [this] {
        if (!optionen_->im_zeigen) Lfarbe_sel_Click();
    });
    for (int i = 0; i < 2; ++i)
        connect(o.Lfarbe_schwelle[static_cast<size_t>(i)], &QLineEdit::textChanged, this, [this, i] {
            if (!optionen_->im_zeigen) Lfarbe_schwelle_Change(i);
        });
    connect(o.zeit_feld, &QLineEdit::textChanged, this, [this] {
        if (!optionen_->im_zeigen) zeit_feld_Change();
    });

    // The scale frame.
    o.Bertext = schild(Rahmen4, "Bertext", 2760, 240, 2080, txt_opt_bereich);
    for (int i = 0; i < 3; ++i) {
        auto* r = neu<QRadioButton>(Rahmen4, "Massstab_akt", 240, 780 + 300 * i, 2200, 255, i);
        // The three texts have consecutive numbers, in the order that Massstab_akt_Click uses: 0
        // overview, 1 fixed scale, 2 free view.
        einen_text(r, txt_opt_uebersicht + i);
        o.Massstab_akt[static_cast<size_t>(i)] = r;
        connect(r, &QRadioButton::clicked, this, [this, i] { Massstab_akt_Click(i); });
    }
    connect(Massstab_feld, &QLineEdit::textChanged, this, [this] {
        if (!optionen_->im_zeigen) Massstab_feld_Change();
    });
    for (int i = 0; i < 3; ++i) connect(OK[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { OK_Click(i); });
}

// Guard that silences the change handlers for the length of a scope. It notes the earlier state
// and does nothing if the options are not built yet.
zeich_st::optionen_still::optionen_still(zeich_st& p) : p_(p), vorher_(p.optionen_ && p.optionen_->im_zeigen) {
    if (p_.optionen_) p_.optionen_->im_zeigen = true;
}

zeich_st::optionen_still::~optionen_still() {
    // Puts back the earlier state, not simply false. optionen_zeigen calls lfarbe_anzeigen while
    // im_zeigen is set, and the inner guard must not end the silence of the outer call.
    if (p_.optionen_) p_.optionen_->im_zeigen = vorher_;
}

void zeich_st::optionen_texte() {
    // The lists are filled by the window's translation (in the chosen language); here their
    // choices are shown without counting as a change of the options.
    ZeichStOptionen& o = *optionen_;
    app::ZeichStControls& z = ctl();
    // The stored counts are copied from the filled lists, so this must run after the texts have
    // been entered and again when the lists change.
    z.zeigen_diag_y.list_count = static_cast<int16_t>(o.zeigen_diag_y->count());
    z.zeigen_diag_x.list_count = static_cast<int16_t>(o.zeigen_diag_x->count());
    z.Lfarbe_sel.list_count = static_cast<int16_t>(o.Lfarbe_sel->count());
    z.tr_interv.list_count = static_cast<int16_t>(o.tr_interv->count());
    // What the options enable and show follows their values from the start.
    zeigen_rd(*this);
    routen_m->setVisible(z.zeigen_rm.value == 1);
    for (QWidget* f : route_farbe) f->setVisible(z.zeigen_rm.value == 1);
    freigeben(*this, "zeigen_wss", z.Zeigen_ws.value == 1);
    freigeben(*this, "Zeigen_wn", z.zeigen_wss.value == 0);
    freigeben(*this, "zeigen_wk", z.zeigen_wss.value == 0);
    zeigen_wc(*this);
    zeigen_diag_w(*this);
    freigeben(*this, "gesamt_w", z.zeigen_w.value == 1);
    freigeben(*this, "gesamt_wm", z.zeigen_w.value == 1 && z.gesamt_w.value == 1);
    freigeben(*this, "gesamt_r", z.zeigen_r.value != 0);
    freigeben(*this, "gesamt_t", z.zeigen_t.value == 1);
    OK_leer->setVisible(z.OK_alle.value == 1);
    // The scale field shows the fixed scale from the start.
    if (z.Massstab_feld.empty()) z.Massstab_feld = app::scale_text(app::state().massstab_vorgabe);
    // The two calls below may withdraw printing and the web map when the lists' rows differ from
    // the stored ones. Since the user changed nothing, the flags are kept and written back.
    const bool drucken = model::save_state().zeich_st_OK1_enabled, web = z.OSM_Web_do_enabled;
    tr_interv_Click();
    Lfarbe_sel_Click();
    model::save_state().zeich_st_OK1_enabled = drucken;
    z.OSM_Web_do_enabled = web;
    optionen_zeigen();
}

void zeich_st::optionen_zeigen() {
    if (!optionen_) return;
    ZeichStOptionen& o = *optionen_;
    // The earlier state is restored at the end, because this method is also reached from handlers
    // that run while the widgets are already being set.
    const bool vorher = o.im_zeigen;
    o.im_zeigen = true;
    app::ZeichStControls& z = ctl();
    for (auto& [name, b] : o.boxen) {
        const app::CheckBoxState& s = z.*(b.feld);
        const int16_t wert = name == "zeigen_r" ? model::route_standin().zeich_st.zeigen_r : s.value;
        const Qt::CheckState cs = drei_zustand(wert);
        // Touched only when the state differs, and with signals blocked, so that showing a value
        // is not taken for a change.
        if (b.w->checkState() != cs) {
            const bool blockiert = b.w->blockSignals(true);
            b.w->setCheckState(cs);
            b.w->blockSignals(blockiert);
        }
        b.w->setEnabled(s.enabled);
        // These four boxes do not take their visibility from here. OK_leer gets it further down,
        // where OK_alle counts as well.
        if (name != "Zeigen_ws" && name != "zeigen_wss" && name != "OK_alle" && name != "OK_leer")
            b.w->setVisible(s.visible);
        // A box whose back_color still has this value keeps its present look; the colours stored
        // by rahmen_wechsel are applied.
        if (s.back_color != 0x8000000F) set_back_color(b.w, s.back_color);
    }
    for (int i = 0; i < 3; ++i) o.Massstab_akt[static_cast<size_t>(i)]->setChecked(z.Massstab_akt[static_cast<size_t>(i)]);
    // The lists show the choices the settings made.
    for (const auto& [liste, s] : {std::pair<QComboBox*, const app::ListState*>{o.zeigen_diag_y, &z.zeigen_diag_y},
                                   {o.zeigen_diag_x, &z.zeigen_diag_x}, {o.Lfarbe_sel, &z.Lfarbe_sel},
                                   {o.tr_interv, &z.tr_interv}})
        if (s->list_index >= 0 && s->list_index < liste->count() && liste->currentIndex() != s->list_index) {
            // With the signals blocked, the list's own handler does not run. The fields that
            // depend on the colour mode or the interval kind are therefore renewed by hand, and
            // only when the row really changed.
            const bool blockiert = liste->blockSignals(true);
            liste->setCurrentIndex(s->list_index);
            liste->blockSignals(blockiert);
            if (liste == o.Lfarbe_sel) lfarbe_anzeigen(*this);
            if (liste == o.tr_interv) intervall_anzeigen(*this);
        }
    for (int i = 0; i < 3; ++i) {
        QPalette pal = o.Lfarbe_f[static_cast<size_t>(i)]->palette();
        pal.setColor(QPalette::Window, to_qcolor(z.Lfarbe_f_back[static_cast<size_t>(i)]));
        o.Lfarbe_f[static_cast<size_t>(i)]->setPalette(pal);
    }
    OK_leer->setVisible(z.OK_leer.visible && z.OK_alle.value == 1);
    o.im_zeigen = vorher;
}

// Qt has already switched the tick when this runs, but the stored value decides: 0 becomes 1,
// while 1 and 2 become 0. The final optionen_zeigen corrects the widget where the two differ and
// shows what the handler changed in other boxes.
void zeich_st::option_Click(const std::string& name) {
    ZeichStOptionen::Box& b = optionen_->boxen.at(name);
    app::CheckBoxState& s = ctl().*b.feld;
    // A click ticks an unticked box and unticks a ticked or greyed one.
    const int16_t wert = s.value == 0 ? 1 : 0;
    s.value = wert;
    if (name == "zeigen_r") model::route_standin().zeich_st.zeigen_r = wert;
    if (b.handler) b.handler(*this);
    optionen_zeigen();
}

void zeich_st::option_setzen(const std::string& name, int16_t wert) {
    setzen(*this, name, wert);
    optionen_zeigen();
}

void zeich_st::rahmen_zeigen(const std::string& name) {
    // rahmen_wechsel only stores the colours and enabled flags, so the refresh below is needed to
    // make them visible.
    rahmen_wechsel(*this, name);
    optionen_zeigen();
}

void zeich_st::routen_m_DblClick() {
    model::ModelState& m = model::state();
    m.routen_offen = true;
    // The current route is set before the route list and the waypoint list are filled, so that
    // they are built with the new choice already in place.
    m.route_akt = routen_m->currentRow();
    model::route_list_fill();
    model::Route_set_W_Liste(-1);
    // The callback is called only if one has been set. The button on the main window is reached by
    // searching the top-level windows for a Form1.
    if (form1_nachbarn().routen_zeigen) form1_nachbarn().routen_zeigen();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form1*>(w)) f->R_W_einfueg->setVisible(true);
}

void zeich_st::routen_m_LostFocus() {
    model::ModelState& m = model::state();
    std::string auswahl;
    // Writes one character per route, "1" for selected. With three routes (route_max 2) and only
    // the second selected the result is "010". Routes without a row in the list count as not
    // selected, so the text always covers all routes.
    for (int32_t i = 0; i <= m.route_max; ++i) {
        const QListWidgetItem* it = i < routen_m->count() ? routen_m->item(i) : nullptr;
        auswahl += it && it->isSelected() ? "1" : "0";
    }
    m.route_auswahl = auswahl;
}

void zeich_st::zeigen_diag_y_Click() {
    ZeichStOptionen& o = *optionen_;
    app::DrawSettings& z = app::state().zeich_einst;
    const int y = o.zeigen_diag_y->currentIndex();
    z.zeich_st.zeigen_diag_y.list_index = static_cast<int16_t>(y);
    if (y < 0 || y > 4) return;
    // The text of the new quantity is copied first, because writing it into the field runs
    // zeigen_diag_sval_Change, which writes to the same stored place.
    const std::string text = z.diag_grenze_text[static_cast<size_t>(y)];
    o.zeigen_diag_sval->setText(platform::to_qstring(text));
    // Called directly as well, since setText sends no signal when the new quantity has the same
    // text as the old one.
    zeigen_diag_sval_Change();
    setzen(*this, "zeigen_diag_s", static_cast<int16_t>(z.diag_grenze_an[static_cast<size_t>(y)]));
    // setzen runs the handler only for a changed value. Called here in any case, it sets the
    // field's visibility and stores the tick for the new quantity even when both quantities have
    // the same tick.
    zeigen_diag_s(*this);
    if (platform::Trim(text).empty()) setzen(*this, "zeigen_diag_s", 0);
    optionen_zeigen();
}

void zeich_st::zeigen_diag_sval_Change() {
    ZeichStOptionen& o = *optionen_;
    app::DrawSettings& z = app::state().zeich_einst;
    const std::string text = platform::from_qstring(o.zeigen_diag_sval->text());
    z.zeich_st.zeigen_diag_sval = text;
    const int y = o.zeigen_diag_y->currentIndex();
    if (y >= 0 && y <= 4) z.diag_grenze_text[static_cast<size_t>(y)] = text;
    // A limit without text cannot stay switched on. Clearing the field unticks zeigen_diag_s,
    // whose handler also hides the field and stores the tick as off for this quantity.
    if (platform::Trim(text).empty()) setzen(*this, "zeigen_diag_s", 0);
    optionen_zeigen();
}

// --- Line colours and interval marks ---

void zeich_st::tr_interv_Click() {
    try {
        // Another interval kind withdraws printing until it is drawn; the same kind chosen
        // again (the list written anew in another language) changes nothing drawn.
        const int16_t k = static_cast<int16_t>(optionen_->tr_interv->currentIndex());
        // The comparison must come before the new row is stored, otherwise no change would ever be
        // seen.
        if (k != ctl().tr_interv.list_index) druck_und_web_aus(*this);
        ctl().tr_interv.list_index = k;
        intervall_anzeigen(*this);
        // The text list was refilled silently, so its row is stored by this call. For kind 0 there
        // is no slot, and the call would withdraw printing needlessly.
        if (k >= 1) tr_interv_z_Click();
    } catch (const std::exception& e) {
        platform::report_error(e, "tr_interv_Click");
    }
}

void zeich_st::tr_interv_z_Click() {
    ZeichStOptionen& o = *optionen_;
    app::DrawSettings& z = app::state().zeich_einst;
    const int slot = intervall_slot(o.tr_interv->currentIndex());
    const int16_t zi = static_cast<int16_t>(o.tr_interv_z->currentIndex());
    // Compared with the row remembered for this slot, before it is overwritten. Without a slot the
    // choice counts as changed.
    const bool anders = slot < 0 || z.intervall_z[static_cast<size_t>(slot)] != zi;
    z.zeich_st.tr_interv_z.list_index = zi;
    if (slot >= 0) z.intervall_z[static_cast<size_t>(slot)] = zi;
    if (anders) druck_und_web_aus(*this);
}

void zeich_st::Lfarbe_sel_Click() {
    const int m = optionen_->Lfarbe_sel->currentIndex();
    // Only another colour mode withdraws printing (see tr_interv_Click).
    const bool anders = m != ctl().Lfarbe_sel.list_index;
    // The row is stored even when it is outside 0 to 5; only the display and the stored thresholds
    // need a valid mode.
    ctl().Lfarbe_sel.list_index = static_cast<int16_t>(m);
    if (m < 0 || m > 5) return;
    lfarbe_anzeigen(*this);
    if (anders) druck_und_web_aus(*this);
    optionen_zeigen();
}

void zeich_st::Lfarbe_schwelle_Change(int i) {
    ZeichStOptionen& o = *optionen_;
    app::DrawSettings& z = app::state().zeich_einst;
    const int m = o.Lfarbe_sel->currentIndex();
    if (m < 0 || m > 5 || i < 0 || i > 1) return;
    const std::string text = platform::from_qstring(o.Lfarbe_schwelle[static_cast<size_t>(i)]->text());
    // Two forms are kept: the cleaned text per colour mode, trimmed and passed through
    // comma_to_point, and below it the text exactly as typed. The field itself is not rewritten,
    // so the cursor stays where the user is typing.
    z.lfarbe_schwellen[static_cast<size_t>(m)][static_cast<size_t>(i)] = platform::Trim(app::comma_to_point(text));
    z.zeich_st.Lfarbe_schwelle[static_cast<size_t>(i)] = text;
    // The third colour box follows the second threshold while it is being typed and disappears
    // again when that text is emptied.
    o.Lfarbe_f[2]->setVisible(m >= 1 && !z.lfarbe_schwellen[static_cast<size_t>(m)][1].empty());
    druck_und_web_aus(*this);
}

void zeich_st::Lfarbe_f_Click(int i) {
    ZeichStOptionen& o = *optionen_;
    app::DrawSettings& z = app::state().zeich_einst;
    const int m = o.Lfarbe_sel->currentIndex();
    if (m < 0 || m > 5 || i < 0 || i > 2) return;
    int16_t& f = z.lfarbe_farbe[static_cast<size_t>(m)][static_cast<size_t>(i)];
    // Each click moves to the next of six colours, numbered 1 to 6: 1 becomes 2, 6 becomes 1, and
    // an unset 0 becomes 1.
    f = static_cast<int16_t>(f % 6 + 1);
    // Runs after the new colour number is stored and before optionen_zeigen paints the boxes from
    // Lfarbe_f_back.
    app::farbmodus_setzen();
    druck_und_web_aus(*this);
    optionen_zeigen();
}

void zeich_st::zeit_feld_Change() {
    ZeichStOptionen& o = *optionen_;
    app::DrawSettings& z = app::state().zeich_einst;
    druck_veraltet();
    const int slot = intervall_slot(o.tr_interv->currentIndex());
    // The typed value belongs to the slot of the chosen interval kind; without a kind it is not
    // kept.
    if (slot >= 0) z.intervall_wert[static_cast<size_t>(slot)] = platform::from_qstring(o.zeit_feld->text());
}

// --- Scale, sheets, drawing and printing ---

void zeich_st::Massstab_akt_Click(int i) {
    if (i < 0 || i > 2) return;
    app::ZeichStControls& z = ctl();
    for (int k = 0; k < 3; ++k) z.Massstab_akt[static_cast<size_t>(k)] = k == i;
    // Sheets matter only at a fixed scale that is finer than the overview. With 100000 for the
    // overview and 50000 in the field the drawing does not fit on one sheet and the sheet bars
    // appear; with 25000 for the overview they stay hidden.
    const bool blaetter = i == 1 && draw::state().zeichnung.massstab_uebersicht > app::scale_parse(z.Massstab_feld);
    print::PrintState& p = print::state();
    p.blatt_x.visible = p.blatt_y.visible = blaetter;
    p.blatt_x_num_visible = p.blatt_y_num_visible = blaetter;
    print::blatt_rollbalken();
    druck_veraltet();
    // A change of the scale mode always takes back the printing of all sheets, as the number of
    // sheets may differ. The handler of OK_alle hides OK_leer with it.
    setzen(*this, "OK_alle", 0);
    if (i == 0 && v(*this, "quer_auto") == 1) setzen(*this, "quer", 2);
    auffrischen();
}

void zeich_st::Massstab_feld_Change() {
    app::AppState& a = app::state();
    const std::string text = platform::from_qstring(Massstab_feld->text());
    a.zeich_einst.zeich_st.Massstab_feld = text;
    const int32_t s = app::scale_parse(text);
    // Only a positive scale replaces the stored one. While the field is empty or half typed the
    // last valid scale stays, and Massstab_feld_LostFocus puts it back into the field.
    if (s > 0) a.massstab_vorgabe = s;
    option_geaendert(*this);
}

void zeich_st::Massstab_feld_GotFocus() {
    // The first four characters are treated as a fixed lead. In a text such as "1 : 50000" the
    // number starts at position 4, and the selection below runs from there to the next blank or
    // the end, so typing replaces only the number.
    Massstab_feld->setCursorPosition(4);
    // The selection waits until the focus has settled, as a click would otherwise undo it.
    QTimer::singleShot(0, Massstab_feld, [f = Massstab_feld] {
        const QString t = f->text();
        int ende = t.indexOf(QLatin1Char(' '), 4);
        if (ende < 0) ende = static_cast<int>(t.size());
        // Nothing is selected when the text has no character after the lead.
        if (ende > 4) f->setSelection(4, ende - 4);
    });
}

void zeich_st::Massstab_feld_LostFocus() {
    // Writes the last valid scale in its regular form. If the text differs from what was typed,
    // the change signal stores the new text too.
    Massstab_feld->setText(platform::to_qstring(app::scale_text(app::state().massstab_vorgabe)));
}

void zeich_st::OK_Click(int i) {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    try {
        // Only button 1 prints; buttons 0 and 2 both draw.
        const int16_t modus = static_cast<int16_t>(i == 1 ? 1 : 0);
        if (modus == 1) app::job_windows().set_anz(app::res_txt(txt_druckt));
        // Set while the drawing window is brought up and cleared before the drawing is ordered.
        // The handler at the end clears it too, so that an exception in between does not leave it
        // set.
        engine::state().zeichnen_aktiv = -1;
        zeich& w = zeich_fenster();
        w.show();
        if (w.isMinimized()) w.showNormal();
        z.zeich.WindowState = 0;
        z.zeich_status = 2;
        engine::state().zeichnen_aktiv = 0;
        // All sheets are run through only when printing at the fixed scale with OK_alle ticked. In
        // every other case one order is given for the present view.
        if (z.zeich_st.OK_alle.value == 1 && z.zeich_st.Massstab_akt[1] && modus == 1) {
            // Tracks together with the diagram are refused for this kind of printing. The notice
            // set above is cleared again, since no print follows.
            if (z.zeich_st.zeigen_t.value == 1 && z.zeich_st.zeigen_diag.value == 1) {
                platform::MsgBox(app::res_txt(txt_blaetter_mit_diagramm), platform::vbCritical);
                app::job_windows().set_anz("");
                return;
            }
            print::PrintState& p = print::state();
            // The bars count ten units per sheet. With blatt_x.max 20 and blatt_y.max 10 the
            // columns 0 to 2 and the rows 0 and 1 give six sheets, printed column by column. A
            // maximum of 0 still gives one sheet.
            for (int c = 0; 10 * c <= p.blatt_x.max; ++c) {
                p.blatt_pos_x = static_cast<float>(c);
                for (int r = 0; 10 * r <= p.blatt_y.max; ++r) {
                    p.blatt_pos_y = static_cast<float>(r);
                    // The position has to be set and the bars renewed before the order, which
                    // draws the sheet chosen at that moment.
                    print::blatt_rollbalken();
                    draw::zeich_auftrag(modus);
                    // A cancelled job ends both loops at once. OK_alle then stays ticked, whereas
                    // a complete run unticks it.
                    if (app::jobs().job_abbruch != 0) {
                        auffrischen();
                        return;
                    }
                }
            }
            setzen(*this, "OK_alle", 0);
        } else {
            draw::zeich_auftrag(modus);
        }
        auffrischen();
    } catch (const std::exception& e) {
        // Cleared here because the exception may have come while the flag was still set.
        engine::state().zeichnen_aktiv = 0;
        platform::report_error(e, "zeich_st_OK_click");
    }
}

// Handles the events of the filtered widgets. True means the event is used up and the widget does
// not get it; false lets it go on as usual. Before optionen_bauen has run, nothing is handled.
bool zeich_st::optionen_ereignis(QObject* o, QEvent* e) {
    if (!optionen_) return false;
    ZeichStOptionen& op = *optionen_;
    switch (e->type()) {
    case QEvent::MouseMove:
        // The map box shows its frame on a click only.
        for (QCheckBox* b : {zeigen_diag, zeigen_t, zeigen_r, zeigen_w})
            if (o == b) {
                // The object name serves as the key of the option, so the boxes' object names must
                // equal the names in the table. Over an unticked box this hides its frame instead
                // of showing it.
                rahmen_zeigen(platform::from_qstring(b->objectName()));
                return false;
            }
        // The frames hand the pointer's moves to the panel.
        for (QGroupBox* g : {Rahmen1, Rahmen4, rahmen_k, Rahmen_diag, Rahmen_t, Rahmen_r, Rahmen_w, TrimT, zeich_cal,
                             zeich_pos, zeich_pu})
            if (o == g) {
                // The position is relative to the frame. It is first converted to the panel's
                // surface and then from pixels to twips, which Form_MouseMove expects.
                const QPointF q = g->mapTo(flaeche, static_cast<QMouseEvent*>(e)->position().toPoint());
                Form_MouseMove(0, 0, twips_from_px(this, static_cast<int>(q.x())), twips_from_px(this, static_cast<int>(q.y())));
                return false;
            }
        break;
    case QEvent::MouseButtonPress:
        for (int i = 0; i < 3; ++i)
            if (o == op.Lfarbe_f[static_cast<size_t>(i)]) {
                Lfarbe_f_Click(i);
                return true;
            }
        if (op.fokus_neu && (o == op.zeit_feld || o == op.Lfarbe_schwelle[0] || o == op.Lfarbe_schwelle[1])) {
            // The first click after the focus came selects the whole text.
            op.fokus_neu = false;
            auto* f = static_cast<QLineEdit*>(o);
            // Delayed until the press has been handled, because the field would otherwise set the
            // cursor and drop the selection.
            QTimer::singleShot(0, f, [f] { f->selectAll(); });
        }
        break;
    case QEvent::FocusIn:
        // The mark is set however the focus came, so after a change by keyboard the first later
        // click also selects the text.
        if (o == op.zeit_feld || o == op.Lfarbe_schwelle[0] || o == op.Lfarbe_schwelle[1]) op.fokus_neu = true;
        if (o == Massstab_feld) Massstab_feld_GotFocus();
        break;
    case QEvent::FocusOut:
        if (o == Massstab_feld) Massstab_feld_LostFocus();
        if (o == routen_m) routen_m_LostFocus();
        break;
    case QEvent::KeyPress:
        if (o == op.zeit_feld) {
            // A typed comma becomes a point.
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->text() == QStringLiteral(",")) {
                // insert puts the point at the cursor and replaces selected text, as typing would.
                // Returning true keeps the comma itself from arriving as well.
                op.zeit_feld->insert(QStringLiteral("."));
                return true;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui
