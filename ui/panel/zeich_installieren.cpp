// The drawing window's connections to the main window and to the control panel.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "app/state.h"
#include "draw/projektion.h"
#include "draw/route_from_track.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/zeich_auftrag.h"
#include "print/druck_hilfen.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_navi.h"
#include "ui/panel/zeich_st.h"
#include "ui/drawing/zeich_tp.h"
#include "ui/panel/zeich_st_ausw.h"
#include "ui/panel/zeich_st_tracks.h"
#include "ui/edit/track_edit_dialoge.h"
#include "ui/drawing/zeich_wp.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_view.h"

namespace ui {

// The track editing command reaches the panel and the drawing window.
void track_edit_installieren() {
    zeich_st_nachbarn().track_loeschen = draw::track_loeschen;
    draw::TrackLoeschenNachbarn& l = draw::track_loeschen_nachbarn();
    l.wp_popup_zeigen = [](const std::string& text, float x, float y) {
        if (zeich_vorhanden()) zeich_fenster().wp_popup_zeigen(text, zeich_masse::px_x(x), zeich_masse::px_y(y));
    };
    l.rueckgaengig_zeigen = [] {
        if (zeich_st_vorhanden()) rueckgaengig_anzeigen(zeich_st_fenster());
    };
    draw::TrackNachbarn& t = draw::track_nachbarn();
    t.trim_rahmen_verbergen = [] {
        if (zeich_st_vorhanden()) zeich_st_fenster().TrimT->hide();
    };
    t.edit_panel_verbergen = [] {
        if (!zeich_st_vorhanden()) return;
        zeich_st& st = zeich_st_fenster();
        st.zeich_pu->hide();
        st.auto_pan->setChecked(false);
        // Hand drawing ends with the editing (its handler unticks the menu's mark too).
        st.handz->setCheckState(Qt::Unchecked);
        st.optionen_zeigen();
    };
    t.titel_zeigen = [] {
        if (zeich_st_vorhanden()) zeich_st_fenster().titel_zeigen();
    };
    track_edit_dialoge_installieren();
}

// The drawing window's calls of the panel; each does nothing while there is no panel.
void zeich_nachbarn_installieren() {
    ZeichNachbarn& n = zeich_nachbarn();
    n.edit_panel_zeigen = [] {
        if (!zeich_st_vorhanden()) return;
        zeich_st_fenster().zeich_pu->show();
        zeich_st_fenster().play_speed->show(); // beside Play whenever the panel is open
    };
    n.auto_pan_zeigen = [](bool an) {
        if (zeich_st_vorhanden()) zeich_st_fenster().auto_pan->setVisible(an);
    };
    n.auto_pan_setzen = [](int16_t v) {
        if (zeich_st_vorhanden()) zeich_st_fenster().auto_pan->setChecked(v == 1);
    };
    n.play_speed_verbergen = [] {
        if (zeich_st_vorhanden()) zeich_st_fenster().play_speed->hide();
    };
    n.fokus_an_tafel = [] {
        if (!zeich_st_vorhanden()) return;
        zeich_st& st = zeich_st_fenster();
        if (!st.isVisible()) return;
        st.activateWindow();
        st.setFocus(Qt::OtherFocusReason);
    };
    n.bereich_wechseln = [] {
        if (!zeich_st_vorhanden()) return;
        zeich_st& st = zeich_st_fenster();
        const bool null = st.ausw_sel[1]->isChecked();
        const int i = null ? 0 : 1;
        st.ausw_sel[static_cast<size_t>(i)]->setChecked(true);
        st.ausw_sel_Click(i);
    };
    n.fokus_zum_panel = [] {
        if (!zeich_st_vorhanden()) return;
        zeich_st& st = zeich_st_fenster();
        if (!st.isVisible()) return;
        st.raise();
        st.activateWindow();
        st.Form_Activate();
    };
    n.panel_aktivieren = [] {
        if (zeich_st_vorhanden()) zeich_st_fenster().activateWindow();
    };
    n.oberer_knopf = [] {
        if (!zeich_st_vorhanden()) return;
        zeich_st& st = zeich_st_fenster();
        QPushButton* ok = st.OK[2];
        if (!ok) return;
        const QScreen* sc = st.screen() ? st.screen() : QGuiApplication::primaryScreen();
        if (!sc) return;
        const QRect r = st.frameGeometry();
        ok->setVisible(sc->geometry().height() - r.height() < r.top());
    };
}

void zeich_laeufe_beenden() {
    app::state().zeich_einst.play_aktiv = 0;
    pos_stop_setzen();
}

void zeich_installieren() {
    port_freigabe_installieren();
    zeich_wp_installieren();
    zeich_tp_installieren();
    track_edit_installieren();
    // A scale mode or orientation the drawing window chose shows on the panel at once, and
    // the print waits for a new drawing.
    zeich_navi_nachbarn().Massstab_akt_Click = [](int16_t) {
        print::blatt_rollbalken();
        if (!zeich_st_vorhanden()) return;
        zeich_st_fenster().optionen_zeigen();
        zeich_st_fenster().druck_veraltet();
    };
    zeich_navi_nachbarn().quer_Click = [] {
        if (!zeich_st_vorhanden()) return;
        zeich_st_fenster().optionen_zeigen();
        zeich_st_fenster().druck_veraltet();
    };
    form1_ansicht_nachbarn().zeich_verbergen = [] {
        if (zeich_vorhanden()) zeich_fenster().hide();
    };
    form1_nachbarn().zeich_layout_schreiben = zeich_pos_schreiben;
    form1_nachbarn().laeufe_beenden = zeich_laeufe_beenden;
    // A new waypoint made from the track is circled on the drawing at once; the next
    // drawing pass replaces the circle.
    draw::route_aus_track_nachbarn().wp_kreis = [](int32_t i, float radius) {
        if (!zeich_vorhanden()) return;
        float x = draw::nicht_zeichenbar, y = draw::nicht_zeichenbar;
        draw::wp_xy(i, x, y);
        if (x <= draw::nicht_zeichenbar || y <= draw::nicht_zeichenbar) return;
        zeich& z = zeich_fenster();
        z.bild().circle(x, y, radius);
        z.update();
    };
}

} // namespace ui
