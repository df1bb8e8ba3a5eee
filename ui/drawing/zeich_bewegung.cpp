// The mouse moving over the drawing window: a lost release cleaned up, the windows brought
// to the front, the blinking paused, the cursor position (or the map under it) in the label
// pos, the feedback of a drag (the pan snapshot, the zoom frame, the rubber bands of the
// left button) and, after the mouse rested 0.3 s without a button, the hover label of the
// waypoint under it.
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/gummiband.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/zeichnen.h"
#include "geo/geodesy.h"
#include "geo/pos_text.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/text.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_tp.h"
#include "ui/drawing/zeich_navi.h"
#include "ui/main/form1_list.h"

namespace ui {

namespace {

constexpr int txt_von = 2610;
constexpr int txt_karte_akt = 5066;
constexpr int txt_karte_nr = 5067;
constexpr int txt_keine_karte = 5068;
constexpr int txt_karte = 5069;
constexpr double hover_wartezeit = 0.3;

app::DrawSettings& einst() { return app::state().zeich_einst; }
const draw::Zeichnung& zn() { return draw::state().zeichnung; }

using zeich_masse::gradformat;
using zeich_masse::mm_x;
using zeich_masse::mm_y;
using zeich_masse::px_x;
using zeich_masse::px_y;
using zeich_masse::runden;


// An index outside the hit map, the waypoint list or the map catalogue ends the move silently.
struct Ausserhalb {};

} // namespace

void zeich::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove(knopf_maske(e->buttons()), static_cast<int16_t>(form1_shift_state(e->modifiers())),
                   static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
}

// The order of the tests decides what a move does: drag cleanup comes first, then the position
// label, the running drag, the left button's feedback and last the hover wait. That wait handles
// events inside this call, so further moves enter the method again while an earlier one is still
// in its loop. They communicate through hover_zeit_gesetzt, hover_zeit, hover_x_ and hover_y_.
void zeich::Form_MouseMove(int16_t button, int16_t, float x, float y) {
    app::JobState& j = app::jobs();
    if (j.job_abbruch != 0 || engine::state().zeichnen_aktiv != 0) return;
    app::DrawSettings& z = einst();
    try {
        if (j.job_fenster == 3 || klick_warten != 0) return;
        j.job_fenster = 0;

        // A drag whose release was lost.
        if (button == 0 && z.zieh_modus > 0) {
            if (z.zieh_modus == 1) {
                float rx = -1, ry = 0;
                int32_t farbe = 0xFF0000;
                draw::gummiband_linie(rx, ry, farbe);
            }
            // Must be back at 0 before the drag branches below, which would otherwise go on moving
            // the snapshot or the line with no button held.
            z.zieh_modus = 0;
            zeich_scroll->hide();
            zeich_scroll->clear();
        }

        // An event without a new position has to end here: it would start the hover wait anew each
        // time and put off the label of a resting mouse.
        if (x == letzte_x_ && y == letzte_y_) return;
        letzte_x_ = x;
        letzte_y_ = y;

        const app::AppState& a = app::state();
        if (a.vorne_edit && (z.cal_modus > 0 || z.track_edit_aktiv) && z.play_aktiv == 0 && !z.akt_pos_aktiv)
            model::form_front_delayed(1, 0.5);
        else if (a.vorne_modus >= 1)
            model::form_front_delayed("zeich", 0.5);

        if (z.zeich.blink_takt != 0) {
            // tick in zeich_cal.cpp counts this down: 4 becomes 3, 2 and 1, and karte_b shows at
            // 1. While there are blinking objects it therefore returns on the third tick after the
            // last move. A takt of 0 means no blinking and is left alone.
            z.zeich.blink_takt = 4;
            karte_b->hide();
            z.zeich.karte_b_visible = false;
        }

        if (z.zeich_status != 2) return;
        anzeige_werte_pruefen();
        if (z.pos_anzeige != 0) pos_label(x, y);

        if (z.cal_modus == 2) return;

        auto popup_weg = [this] {
            wp_popup->hide();
            wp_line->hide();
        };
        if (z.zieh_modus == 2) {
            hover_zeit_gesetzt = false;
            popup_weg();
            // The snapshot shifts by the distance from the press: pressed at x 100 and now at 130,
            // it sits at 30.
            zeich_scroll->move(static_cast<int>(std::lround(x - z.maus_x)), static_cast<int>(std::lround(y - z.maus_y)));
            return;
        }
        if (z.zieh_modus == 1) {
            hover_zeit_gesetzt = false;
            int32_t farbe = 0xFF0000;
            draw::gummiband_linie(x, y, farbe);
            popup_weg();
            return;
        }
        if (button == 1) {
            hover_zeit_gesetzt = false;
            int16_t anker = 0;
            // The stored hits pick the feedback: an index from 0 up in either gives the frame, -2
            // in either the line, and -3 in treffer_tp a frame drawn to oben instead of the
            // mouse's y. With -1 in both nothing is drawn.
            if (z.treffer_wp > -1 || z.treffer_tp > -1) {
                draw::zoom_rahmen(x, y, anker);
            } else if (z.treffer_wp == -2 || z.treffer_tp == -2) {
                int32_t farbe = 0xFF;
                draw::gummiband_linie(x, y, farbe);
            } else if (z.treffer_tp == -3) {
                float oben = 0;
                im_diag_band(x, y, oben);
                draw::zoom_rahmen(x, oben, anker);
            }
            popup_weg();
            return;
        }

        // The playback uses the label for its pauses: no waypoint label meanwhile.
        if (z.play_aktiv != 0) return;
        // The hover wait: a running wait only starts its 0.3 s anew.
        hover_x_ = x;
        // Stored before the test below, so that a call already waiting uses the latest place and
        // not the one it was started with.
        hover_y_ = y;
        if (hover_zeit_gesetzt) {
            hover_zeit = platform::Timer();
            return;
        }
        // Reached when no wait is running. The drag branches clear this flag, and the loop below
        // then returns without showing a label.
        hover_zeit_gesetzt = true;
        hover_zeit = platform::Timer();
        for (;;) {
            platform::WaitEvents(0.02);
            if (!hover_zeit_gesetzt) return;
            if (platform::Timer() >= hover_zeit + hover_wartezeit) break;
        }
        hover_zeit_gesetzt = false;

        const draw::TrefferKarte& hm = zn().pixel_treffer;
        const float hx = mm_x(hover_x_), hy = mm_y(hover_y_);
        if (hx > static_cast<float>(hm.ub_x()) || hy > static_cast<float>(hm.ub_y())) return;
        const int32_t ix = runden(hx), iy = runden(hy);
        if (!hm.innen(ix, iy, 1)) return;
        // Layer 1 holds the waypoint index plus 1: a 5 stands for waypoint 4, and 0 for an empty
        // cell, which takes the old label away.
        const int32_t v = hm.at(ix, iy, 1);
        if (v == 0) {
            popup_weg();
            z.treffer_wp = -1;
            return;
        }
        const int32_t i = v - 1;
        // wayp_max is itself a valid index. A value beyond it, or a negative one, leaves the label
        // and treffer_wp as they are.
        if (i < 0 || i > model::state().wayp_max) return;
        z.treffer_wp = i;
        hover_label(i);
    } catch (const Ausserhalb&) {
    } catch (const std::exception& e) {
        platform::report_error(e, "Form_mousemove");
    }
}

void zeich::pos_label(float x, float y) {
    const app::DrawSettings& z = einst();
    const draw::Zeichnung& a = zn();
    const float xm = mm_x(x), ym = mm_y(y);
    if (!zeich_masse::im_innenfeld(xm, ym)) {
        pos->hide();
        return;
    }
    pos->show();
    std::string text;
    if (z.pos_anzeige == 2) {
        const draw::TrefferKarte& hm = a.pixel_treffer;
        const int32_t ix = runden(xm), iy = runden(ym);
        if (!hm.innen(ix, iy, 2)) throw Ausserhalb{};
        // Layer 2 holds the map's index plus 1, and its sign does not matter here: 3 and -3 both
        // lead to karten[2], 1 to karten[0], 0 to no map.
        const int32_t k = std::abs(hm.at(ix, iy, 2));
        const draw::Ansicht& an = draw::ansicht();
        if (k == 0) text = app::res_txt(txt_keine_karte);
        else if (k == 1) text = app::res_txt(an.karten_max > 0 ? txt_karte_akt : txt_karte);
        else text = app::res_txt(txt_karte_nr, k);
        if (k != 0) {
            if (static_cast<size_t>(k - 1) >= an.karten.size()) throw Ausserhalb{};
            const draw::karte_rec& kr = an.karten[static_cast<size_t>(k - 1)];
            // The label shows plain text: the title's "&" stays one "&".
            text += "  " + app::file_name(kr.image) + "  " + kr.title;
        }
    } else {
        geo::pos_rec p;
        draw::xy_to_wgs(xm, ym, p, 0);
        std::string zone, ostwert, nordwert;
        geo::pos_text(p, zone, ostwert, nordwert, 0, -1);
        const model::refp_rec& r = model::state().ref_point;
        float d = 0;
        int16_t b = 0;
        geo::dist_int(p, geo::pos_rec{r.lat, r.lon}, d, b);
        std::string erste = ostwert, zweite = nordwert;
        if (gradformat()) std::swap(erste, zweite);
        text = app::res_txt(txt_von, r.name) + " " + app::format_sig3(d, false) + " " + app::state().einheit_dist_text +
               " " + std::to_string(b) + "\xB0   " + zone + "  " + erste + "  " + zweite + " ";
    }
    // Taken before the text changes, so that scroll_pos runs only when the new text has altered
    // the label's height.
    const int h = pos->height();
    pos->setText(platform::to_qstring(text));
    pos->adjustSize();
    if (pos->height() != h) scroll_pos();
}

// Needs an index from 0 to wayp_max, which the caller has checked. The box is measured before it
// is placed, because its size decides on which side of the waypoint it goes.
void zeich::hover_label(int32_t i) {
    const model::wayp_rec& w = model::state().wayp[static_cast<size_t>(i)];
    std::string zone, ostwert, nordwert;
    geo::pos_text(geo::pos_rec{w.lat, w.lon}, zone, ostwert, nordwert, 0, -1);
    const std::string kom = model::kom_hoehe_i(i).substr(0, 40);
    const std::string lage =
        gradformat() ? nordwert + "  " + ostwert : zone + "  " + ostwert + "  " + nordwert;
    const QString zeilen[3] = {platform::to_qstring(platform::Trim(w.name)), platform::to_qstring(kom),
                               platform::to_qstring(lage)};
    const QFontMetricsF fm(wp_popup->font());
    qreal breit = 0;
    for (const QString& l : zeilen) breit = std::max(breit, fm.horizontalAdvance(l));
    const int bw = static_cast<int>(std::lround(fm.horizontalAdvance(QStringLiteral("o")) + breit));
    // Three lines with a tenth to spare: a line spacing of 20 gives 66 pixels.
    const int bh = static_cast<int>(std::lround(1.1 * fm.lineSpacing() * 3));
    wp_popup->resize(bw, bh);

    float wx = 0, wy = 0;
    draw::wp_xy(i, wx, wy);
    const int x = static_cast<int>(std::lround(px_x(wx)));
    const int y = static_cast<int>(std::lround(px_y(wy)));
    int links = x;
    // Too wide for the right side, the box goes to the left and its text is aligned towards the
    // waypoint. In a window 800 wide, x 750 and bw 120 reach 870, so the box starts at 630.
    if (x + bw > width()) {
        wp_popup->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        links = x - bw;
    } else {
        wp_popup->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    int oben = 0, linie_ende = 0;
    // The same choice for the height, with a gap of 10 pixels. In a window 600 high, y 560 and bh
    // 50 would reach 620, so the box starts at 500 and the line ends at 550.
    if (y + 10 + bh > height()) {
        oben = y - 10 - bh;
        linie_ende = y - 10;
    } else {
        oben = y + 10;
        linie_ende = y + 10;
    }
    wp_popup->move(links, oben);
    // The line covers both end rows, hence the 1 added: from y 100 to 110 it is 11 pixels high.
    // The smaller y is its top whether the box lies above or below.
    wp_line->setGeometry(x, std::min(y, linie_ende), 1, std::abs(linie_ende - y) + 1);
    wp_popup->setText(zeilen[0] + QLatin1Char('\n') + zeilen[1] + QLatin1Char('\n') + zeilen[2]);
    wp_popup->show();
    wp_popup->raise();
    wp_line->show();
    wp_line->raise();
}

} // namespace ui
