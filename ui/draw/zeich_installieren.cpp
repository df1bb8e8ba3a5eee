// The drawing window's connections to the main window.
#include <QCheckBox>
#include <QGroupBox>

#include "app/state.h"
#include "draw/projektion.h"
#include "draw/route_from_track.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/zeich_auftrag.h"
#include "print/druck_hilfen.h"
#include "ui/draw/zeich.h"
#include "ui/draw/zeich_masse.h"
#include "ui/draw/zeich_navi.h"
#include "ui/draw/zeich_st.h"
#include "ui/draw/zeich_tp.h"
#include "ui/draw/zeich_st_ausw.h"
#include "ui/edit/track_edit_dialoge.h"
#include "ui/draw/zeich_wp.h"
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
    track_edit_dialoge_installieren();
}

void zeich_laeufe_beenden() {
    app::state().zeich_einst.play_aktiv = 0;
    if (zeich_st_vorhanden()) zeich_st_fenster().pos_stop = -1;
}

void zeich_installieren() {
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
