/*
 * Keeps the single window state that the route procedures write into, and runs the window's
 * callback on request. The reset does not call that callback itself.
 */
#include "model/routen_fenster.h"

namespace model {

RoutenFenster& routen_fenster() {
    static RoutenFenster f;
    return f;
}

// Resets field by field, with the same values as the member initialisers; a field added to the
// struct keeps its old value unless it gets a line here too.
void reset_routen_fenster() {
    RoutenFenster& r = routen_fenster();
    platform::ListView& lv = r.W_Liste2;
    lv.Clear();
    lv.set_column_count(0);
    lv.set_sort_key(0);
    lv.set_label_edit(false);
    r.W_Liste2_top = 420;
    r.W_Liste2_height = 3000;
    r.header_height = 300;
    r.row_height = 240;
    r.top_index = 1;
    r.repaints = 0;
    r.foot.clear();
    r.foot_back = 0x8000000F;
    r.nam.clear();
    r.Warn = false;
    r.next_enabled = {false, false};
    r.next_tooltip = {};
    r.Rahmen1.clear();
    r.vonbis = {};
    r.Pfeil = {LineControl{220, 420, 160, 360, false}, LineControl{220, 420, 160, 480, false}};
    r.speed_feld.clear();
    r.korr_feld.clear();
    r.anw.clear();
    r.speed_feld_fokus = r.korr_feld_fokus = r.anw_fokus = false;
    r.m_r_kop = r.m_w_entf = r.m_w_mark = r.m_w_kop = r.m_w_aus = r.m_w_rename = r.m_w_open = false;
    r.Farbe = 0;
    // One blank entry must remain: route_list_fill writes menu[0] when there are no routes.
    r.m_rlist.assign(1, MenuEntry{});
    r.Quick = false;
    r.route_zieh_zeile = -1;
}

// The callback runs before this returns, so write all values first.
void routen_fenster_geaendert() {
    const RoutenFenster& r = routen_fenster();
    if (r.geaendert) r.geaendert();
}

} // namespace model
