// The waypoint popup mm_wayp of the drawing window: its entries, the four forms in which a
// release prepares it, and the commands of its waypoint entries.
#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QCheckBox>

#include <exception>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/gummiband.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/zeichnen.h"
#include "formats/jobs.h"
#include "geo/geodesy.h"
#include "model/list_rows.h"
#include "model/route_insert.h"
#include "model/standins.h"
#include "model/wayp_delete.h"
#include "model/wayp_mittel.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/kommentar_link.h"
#include "ui/base/translation.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_tp.h"
#include "ui/drawing/zeich_wp.h"
#include "ui/drawing/zeich_wp_intern.h"
#include "ui/edit/waypoint.h"

namespace ui {

using namespace wp_intern;

// Built at the first call and shared by every caller. A function left unset in it means the
// default runs: QDesktopServices for links, the drawing window's own commands for the cursor
// entries.
ZeichWpNachbarn& zeich_wp_nachbarn() {
    static ZeichWpNachbarn n;
    return n;
}

namespace {

app::DrawSettings& einst() { return app::state().zeich_einst; }

// The object name and the index property are the entry's identity: mm_wayp_zeigen reads both back
// from the chosen action to find its command. An empty tag makes a separator. The menu is the
// action's parent and so deletes it.
QAction* eintrag(QMenu* m, const char* name, int index, const std::string& tag) {
    auto* a = new QAction(m);
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty(index_property, index);
    if (tag.empty()) a->setSeparator(true);
    else set_tag(a, tag);
    m->addAction(a);
    return a;
}

void zeigen(QAction* a, bool an) { a->setVisible(an); }

} // namespace

void mm_wayp_anlegen(zeich& z) {
    z.mm_wayp = new QMenu(&z);
    z.mm_wayp->setObjectName("mm_wayp");
    // The position in this array is the index that m_wayp_Click switches on, so an entry put in
    // the middle would shift the commands after it. The empty tags at 7, 10 and 12 are separators
    // and have no case there.
    const char* tags[13] = {"5210", "5220", "5221", "5225", "5230", "5240", "5250", "", "5260", "5270", "", "5275", ""};
    for (int i = 0; i < 13; ++i) z.m_wayp[static_cast<size_t>(i)] = eintrag(z.mm_wayp, "m_wayp", i, tags[i]);
    z.m_nwp = eintrag(z.mm_wayp, "m_nwp", 0, "5280");
    z.m_coord_copy = eintrag(z.mm_wayp, "m_coord_copy", 0, "5285");
    z.abbr_0 = eintrag(z.mm_wayp, "abbr_0", 0, "");
    const char* edit_tags[3] = {"5860", "5861", ""};
    for (int i = 0; i < 3; ++i) z.m_edit[static_cast<size_t>(i)] = eintrag(z.mm_wayp, "m_edit", i, edit_tags[i]);
    z.abbr_1 = eintrag(z.mm_wayp, "abbr_1", 0, "2350");
    // As designed: entries 0 and 1 and separator 7 hidden until a form shows them.
    z.m_wayp[0]->setVisible(false);
    z.m_wayp[1]->setVisible(false);
    z.m_wayp[7]->setVisible(false);
}

// Visibility is set anew at each call, so nothing lingers from the form shown before. m_coord_copy
// and abbr_1 are not touched and stay in all forms; forms A and D show no m_wayp entry at all.
void mm_wayp_zeigen(zeich& z, char v) {
    const app::DrawSettings& e = einst();
    const model::ModelState& m = model::state();
    const bool B = v == 'B', C = v == 'C';
    bool markiert = false;
    // Only form B has a clicked waypoint in wayp_akt; in the other forms the index may be stale,
    // so it is not looked up.
    if (B) markiert = model::wp_lv_selected(m.wayp_akt);
    const bool eins = m.wayp_markiert >= 1;
    for (int i = 0; i <= 12; ++i) {
        QAction* a = z.m_wayp[static_cast<size_t>(i)];
        switch (i) {
        // With no waypoint marked this entry disappears, while entry 9 below stays in forms B and
        // C and is only greyed.
        case 6: zeigen(a, (B || C) && eins); break;
        case 9:
            zeigen(a, B || C);
            if (B || C) a->setEnabled(eins);
            break;
        case 10: zeigen(a, B || C); break;
        default: zeigen(a, B); break;
        }
        if (!B) continue;
        if (i == 1) a->setEnabled(m.routen_offen);
        if (i == 2) {
            a->setEnabled(m.routen_offen);
            if (m.routen_offen) {
                const std::string& keys = m.route.at(static_cast<size_t>(m.route_akt)).keys;
                // The separators on both sides make the search match whole keys. With keys "12$7$"
                // the key "2" is sought as "$2$" in "$12$7$" and not found, though a bare "2"
                // would match inside "12".
                a->setEnabled(("$" + keys).find("$" + model::wayp_key(m.wayp_akt) + "$") != std::string::npos);
            }
        }
        if (i == 3) a->setEnabled(draw::state().trackp_max > 0);
        if (i == 11) {
            // Only a link to an existing JPEG file can be shown.
            const std::string& k = m.wayp.at(static_cast<size_t>(m.wayp_akt)).comment;
            a->setEnabled(platform::Left(k, 1) == ">" && !link_pruefen(kommentar_link(k), true).isEmpty());
        }
    }
    const bool t = e.zeich_st.zeigen_t.value == 1, ed = e.track_edit_aktiv;
    if (v == 'A') {
        zeigen(z.m_edit[0], false);
        zeigen(z.m_edit[1], true);
        zeigen(z.m_edit[2], true);
    } else {
        // With the track shown, exactly one of the two switches is visible, the one that changes
        // the present mode; without it both go, and their separator with them.
        zeigen(z.m_edit[0], t && !ed);
        zeigen(z.m_edit[1], t && ed);
        zeigen(z.m_edit[2], t);
    }
    zeigen(z.m_nwp, B || C);
    zeigen(z.abbr_0, B || C);
    // Command 8 inverts the mark, so the text has to follow the waypoint's present state.
    if (B) z.m_wayp[8]->setText(platform::to_qstring(app::res_txt(markiert ? 5490 : 5260, "#", "#", "#")));

    // Null means that nothing was chosen or that no popup function is set; either way no command
    // runs.
    QAction* gewaehlt = z.popup_zeigen ? z.popup_zeigen(*z.mm_wayp) : nullptr;
    if (!gewaehlt) return;
    const QString name = gewaehlt->objectName();
    const int16_t index = static_cast<int16_t>(gewaehlt->property(index_property).toInt());
    ZeichWpNachbarn& n = zeich_wp_nachbarn();
    if (name == QLatin1String("m_wayp")) m_wayp_Click(index);
    else if (name == QLatin1String("m_nwp")) m_nwp_Click();
    else if (name == QLatin1String("m_coord_copy")) {
        if (n.m_coord_copy_Click) n.m_coord_copy_Click();
        else m_coord_copy_Click();
    } else if (name == QLatin1String("m_edit")) {
        if (n.m_edit_Click) n.m_edit_Click(index);
        else m_edit_Click(index);
    }
}

// ---- the commands ----

namespace {

bool link_geben(const QUrl& u) {
    const auto& f = zeich_wp_nachbarn().link_oeffnen;
    return f ? f(u) : QDesktopServices::openUrl(u);
}

// Works on wayp_akt, which the click branch set before form B was shown. Rows from wp_lv_pos count
// from 0 and list positions from 1, hence row + 1.
void markierung_umkehren() {
    model::ModelState& m = model::state();
    const int32_t row = model::wp_lv_pos(m.wayp_akt);
    const bool neu = !model::lv_selected(row);
    float x = 0, y = 0;
    draw::wp_xy(m.wayp_akt, x, y);
    m.Waypl2.set_selected(row + 1, neu);
    kreis_malen(neu, x, y, m.wayp.at(static_cast<size_t>(m.wayp_akt)).comment);
    model::wp_count_show();
    bild_zeigen();
}

void markierungen_entfernen() {
    model::HourglassPointer sanduhr;
    formats::state().waypl_sperre = true;
    model::ModelState& m = model::state();
    platform::ListView& lv = m.Waypl2;
    // wayp_max is the last index, so wayp_max + 1 is the number of waypoints. A list of 5 rows
    // with wayp_max 3 gives 4 rows to paint, and no row is looked up beyond the waypoints.
    const long zeilen = std::min<long>(lv.Count(), static_cast<long>(m.wayp_max) + 1);
    for (long row = 0; row < zeilen; ++row) {
        const int32_t w = model::lv_wp_index(static_cast<int32_t>(row));
        float x = 0, y = 0;
        draw::wp_xy(w, x, y);
        kreis_malen(false, x, y, m.wayp.at(static_cast<size_t>(w)).comment);
    }
    // Clears the marks of the whole list in one pass, after the circles have gone back to their
    // comment colours.
    lv.set_marks([](long, bool) { return false; });
    formats::state().waypl_sperre = false;
    model::wp_count_show();
    bild_zeigen();
}

// Moves the clicked waypoint onto the nearest track point within one distance unit, after
// a question, and offers the point's altitude.
void zum_track() {
    app::AppState& a = app::state();
    model::ModelState& m = model::state();
    const draw::DrawState& d = draw::state();
    const int32_t w = einst().treffer_wp;
    model::wayp_rec& r = m.wayp.at(static_cast<size_t>(w));
    const geo::pos_rec wp{r.lat, r.lon};
    // Any start value above the limit of 1 would do. The strict comparison below keeps the first
    // of equally near points: distances 0.8, 0.3, 0.3 choose index 1.
    float best = 10000;
    int16_t best_b = 0;
    int32_t best_i = -1;
    for (int32_t i = 0; i <= d.trackp_max; ++i) {
        const draw::trackp_rec& t = d.trackp[static_cast<size_t>(i)];
        float dist = 0;
        int16_t b = 0;
        geo::dist_int(geo::pos_rec{t.lat, t.lon}, wp, dist, b);
        if (dist < best) {
            best = dist;
            best_b = b;
            best_i = i;
        }
    }
    // A distance of exactly 1 still counts as near. best_i stays -1 when there is no track point
    // to loop over.
    if (best > 1 || best_i < 0) {
        platform::MsgBox(app::res_txt(5501, a.einheit_dist_text), platform::vbOKOnly);
        return;
    }
    const draw::trackp_rec& t = d.trackp[static_cast<size_t>(best_i)];
    // Both places are computed before the coordinates change, because the move line drawn
    // afterwards still needs the old one.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    draw::wgs_to_screen(wp, x1, y1, -1);
    draw::wgs_to_screen(geo::pos_rec{t.lat, t.lon}, x2, y2, -1);
    // At distance 0 the waypoint already lies on the point: there is no move to ask about, its
    // time stays as it is, and only the altitude is compared.
    if (best > 0) {
        // The rubber band takes window pixels, while wgs_to_screen gave sheet units.
        float ax = px_x(x1), ay = px_y(y1), bx = px_x(x2), by = px_y(y2);
        int16_t anker = 1;
        draw::zoom_rahmen(ax, ay, anker);
        anker = 0;
        draw::zoom_rahmen(bx, by, anker);
        // The line must be on the screen before the message box blocks, since it shows which move
        // is being asked about.
        bild_zeigen();
        const int antwort = platform::MsgBox(app::res_txt(5500, r.name, dist_text(best, best_b)),
                                             platform::vbYesNo | platform::vbQuestion);
        line_loeschen();
        if (antwort == platform::vbYes) {
            r.lat = t.lat;
            r.lon = t.lon;
            // The time comes from the track point, unlike a drag, which sets the present time.
            r.time = t.time;
            model::wp_abst_neu(w);
            m.wayp_geaendert = true;
            if (im_feld(x2, y2) && zeich_vorhanden()) {
                zug_malen(x1, y1, x2, y2);
            } else {
                // The move stands even so; the message only tells that the new place cannot be
                // shown on the drawing.
                platform::MsgBox(app::res_txt(5510), platform::vbOKOnly | platform::vbCritical);
            }
        }
        bild_zeigen();
    }
    // Asked whatever the answer to the move was. A point without an altitude, or with the same
    // one, raises no question.
    if (t.alt > model::alt_none && t.alt != r.alt) {
        // fakt_hoehe converts for display only: with a factor of 2, a stored 250 is shown as 125,
        // and the stored value is what gets copied.
        const std::string alt = r.alt == model::alt_none ? "---" : platform::Format(r.alt / a.fakt_hoehe, "0");
        const std::string neu = platform::Format(t.alt / a.fakt_hoehe, "0") + " " + a.einheit_hoehe_text;
        if (platform::MsgBox(app::res_txt(5499, r.name, alt, neu), platform::vbYesNo | platform::vbQuestion) ==
            platform::vbYes) {
            r.alt = t.alt;
            model::wp_abst_neu(w);
            m.wayp_geaendert = true;
        }
    }
}

} // namespace

namespace wp_intern {

// The filling comes first, so the title, the hidden wnaechst and the disabled OK hold whatever it
// sets. exec returns only when the editor is closed.
void editor_oeffnen(int32_t i) {
    WAYPOINT& w = waypoint_fenster();
    waypoint_fuellen(w, i);
    w.setWindowTitle(platform::to_qstring(app::res_txt(301)));
    w.wnaechst->setVisible(false);
    w.OK->setEnabled(false);
    w.exec();
}

bool link_oeffnen(const std::string& kommentar, bool nur_foto) {
    return link_oeffnen_sicher(kommentar_link(kommentar), nur_foto, link_geben);
}

} // namespace wp_intern

// The at() calls throw when an index no longer fits the list; the exception is reported here and
// does not escape into the window's event handling.
void m_wayp_Click(int16_t index) {
    try {
        model::ModelState& m = model::state();
        const int32_t tw = einst().treffer_wp;
        switch (index) {
        case 0:
            if (engine::state().zeichnen_aktiv != 0) return;
            m.wayp_akt = tw;
            editor_oeffnen(tw);
            break;
        case 1:
            // route_insert_wps is given no waypoint, so the clicked one is made current first.
            m.wayp_akt = tw;
            model::route_insert_wps(0);
            break;
        case 2: model::route_insert_wps(-1); break;
        case 3: zum_track(); break;
        case 4: {
            const model::wayp_rec& r = m.wayp.at(static_cast<size_t>(tw));
            // The name and the position are both in place before the distances are recomputed.
            // wp_setzen later compares this name to carry the reference point along with a moved
            // waypoint.
            model::standin().form1.refp = r.name;
            m.ref_point = model::refp_rec{r.name, r.lat, r.lon};
            model::wp_dist_update();
            break;
        }
        case 5: model::wayp_loesch(tw); break;
        // Passes -1 in place of a waypoint index; the entry is on show only while at least one
        // waypoint is marked.
        case 6: model::wayp_loesch(-1); break;
        case 8: markierung_umkehren(); break;
        case 9: markierungen_entfernen(); break;
        case 11: link_oeffnen(m.wayp.at(static_cast<size_t>(m.wayp_akt)).comment, true); break;
        default: break;
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "m_wayp_Click");
    }
}


} // namespace ui
