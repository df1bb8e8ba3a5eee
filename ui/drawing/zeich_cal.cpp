/*
 * Relates picture coordinates of the first map in the catalogue to the drawing window by linear
 * interpolation between the map's two projected corners. The captions of the calibration panel,
 * "coordinate/size", are the store for the reference points: the point command writes them, and
 * the blink tick and the point pans read them back. The border command runs the interpolation
 * backwards, from the mouse press to a picture value. Markers and blinking share two counters,
 * blink_phase for the point shown and blink_takt for the map objects. zeich_cal_installieren
 * starts the timer and enters the commands in the neighbour table.
 */
#include "ui/drawing/zeich_cal.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <stdexcept>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "draw/ansicht.h"
#include "draw/cal_feinjust.h"
#include "draw/cal_punkt.h"
#include "draw/karte_cal.h"
#include "draw/projektion.h"
#include "draw/track_marken.h"
#include "draw/zeich_auftrag.h"
#include "draw/zeichnung.h"
#include "geo/pos_text.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_live.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_navi.h"

namespace ui {

namespace {

constexpr int16_t txt_nahe = 5562;
constexpr int16_t txt_gekoppelt = 5561;
constexpr int16_t txt_ohne_masse = 9920;
constexpr int16_t txt_ohne_karte = 9921;

constexpr uint32_t rand_farbe = 0xFF00FF;

// The first or second number of a caption "coordinate/size".
double zahl(const std::string& caption, int n) {
    // A decimal comma becomes a point before Val reads the number. From "250/1000" n = 1 gives 250
    // and n = 2 gives 1000.
    return platform::Val(app::comma_to_point(app::get_token_n(caption, "/", n)));
}

// Throws when the catalogue is empty, so callers can use the result without a test. In a tick
// blink_Timer catches this and suspends the blinking.
const draw::karte_rec& karte0() {
    const auto& k = draw::ansicht().karten;
    if (k.empty()) throw std::runtime_error(app::res_txt(txt_ohne_karte));
    return k[0];
}

// The window places (drawing units) of the current map's lower-left and upper-right corners.
struct Ecken {
    float x00 = 0, y00 = 0, xWH = 0, yWH = 0;
};
Ecken ecken() {
    const draw::karte_rec& k = karte0();
    Ecken e;
    draw::wgs_to_screen(k.pos00, e.x00, e.y00, -1);
    draw::wgs_to_screen(k.posWH, e.xWH, e.yWH, -1);
    return e;
}

// Picture and window are related through the corners and the picture size: two corners on
// one window column or row, or a size of 0, leave no relation.
bool abbildbar(const Ecken& e, double W, double H) {
    // NaN passes every test against 0, so the sizes are also tested for being finite.
    return W != 0 && H != 0 && e.xWH != e.x00 && e.yWH != e.y00 && std::isfinite(W) && std::isfinite(H);
}

// The size read from a caption, written back in its plain form.
std::string groesse_text(double v) { return QString::number(v, 'g', 15).toStdString(); }

void ohne_masse_melden() { platform::MsgBox(app::res_txt(txt_ohne_masse), platform::vbExclamation); }

draw::CalPanel& tafel() { return draw::kalibrierung().panel; }

// Hands out the shared field itself, so assignments to it take effect. 0 means no point marker is
// blinking; from 1 on, tick alternates between 1 and 2.
int16_t& blink_phase() { return draw::mark_controls().blink_phase; }

// Takes drawing units and stores window pixels; the colour and width are set anew on each call.
void linie_setzen(draw::MarkLinie& l, float x1, float y1, float x2, float y2, bool sichtbar) {
    float fx = 1, fy = 1;
    draw::pixel_faktoren(fx, fy);
    l.x1 = x1 * fx;
    l.y1 = y1 * fy;
    l.x2 = x2 * fx;
    l.y2 = y2 * fy;
    l.farbe = rand_farbe;
    l.breite = 1;
    l.visible = sichtbar;
}

// The reference points and the border lines of the map under calibration; s the point shown.
void kalibrier_marken(int s) {
    const draw::karte_rec& k = karte0();
    std::string zone, x, y;
    // The three texts are not read afterwards. As in m_nwp_Click, the call leaves the zone that
    // later calls with zone mode 1 keep at the view centre's.
    geo::pos_text(geo::state().box_mitte, zone, x, y, 0, -1);
    if (app::trace_log()) {
        std::string zeile;
        app::print_zone(zeile, "blink.timer");
        for (int32_t v : {k.pos00.lat, k.pos00.lon, k.posWH.lat, k.posWH.lon})
            app::print_zone(zeile, (v >= 0 ? " " : "") + std::to_string(v) + " ");
        app::trace_write(zeile + "\r\n");
    }
    const Ecken e = ecken();
    const draw::CalPanel& p = tafel();
    // The size comes from the captions of point 1, whichever point is shown; only the coordinates
    // below depend on s.
    const double W = zahl(p.x[0], 2), H = zahl(p.y[0], 2);
    if (!abbildbar(e, W, H)) throw std::runtime_error(app::res_txt(txt_ohne_masse));
    const double px = zahl(p.x[s], 1), py = zahl(p.y[s], 1);
    // With corners at 10 and 110 and a picture width of 1000, px 250 lands at 100 * 250 / 1000 +
    // 10 = 35.
    const float sx = static_cast<float>((e.xWH - e.x00) * px / W + e.x00);
    const float sy = static_cast<float>((e.yWH - e.y00) * py / H + e.y00);
    draw::mark_zeigen(sx, sy, 0, std::nullopt, 0);
    // Keeps the phase in step with the point shown. It also starts the alternation: from phase 0
    // tick passes s = 1, so the phase becomes 2 and the next advance leads to 1.
    blink_phase() = static_cast<int16_t>(s + 1);

    const draw::Zeichnung& zn = draw::state().zeichnung;
    const int16_t takt = app::state().zeich_einst.zeich.blink_takt;
    const double Wr = platform::round_half_even(W), Hr = platform::round_half_even(H);
    // Tested again after rounding: a width of 0.4 passes abbildbar but rounds to 0 and would be a
    // divisor below.
    if (Wr == 0 || Hr == 0) throw std::runtime_error(app::res_txt(txt_ohne_masse));
    auto& linien = draw::mark_controls().borderline;
    for (size_t i = 0; i < 4; ++i) {
        // A border of 0 means none is set. The lines stay on while the map objects blink; with
        // takt at 0 they blink themselves, together with point 1.
        const bool sichtbar = k.border[i] > 0 && (takt != 0 || s == 0);
        // Even sides hold a picture x and become vertical lines, odd sides hold a picture y and
        // become horizontal ones.
        if (i % 2 == 0) {
            const float bx = static_cast<float>((e.xWH - e.x00) * k.border[i] / Wr + e.x00);
            linie_setzen(linien[i], bx, 0, bx, zn.feld_hoehe, sichtbar);
        } else {
            const float by = static_cast<float>((e.yWH - e.y00) * k.border[i] / Hr + e.y00);
            linie_setzen(linien[i], 0, by, zn.feld_breite, by, sichtbar);
        }
    }
}

// The current-point marker outside calibration: the cross in phase 2, the circles in phase 1.
void punkt_marke() {
    draw::MarkControls& m = draw::mark_controls();
    // The live position has its own marker with the heading arrow; it blinks in this phase.
    if (app::state().zeich_einst.akt_pos_aktiv) {
        // The live marker paints by the phase in the drawing state, so the shared phase is copied
        // there before it is refreshed.
        draw::state().zeichnung.blink_phase = m.blink_phase;
        live_marke_auffrischen();
        return;
    }
    const int16_t ph = m.blink_phase;
    m.mark_q.visible = ph == 2;
    for (draw::MarkLinie& l : m.mark_l) l.visible = ph == 2;
    for (draw::MarkForm& k : m.mark_k) k.visible = ph == 1;
    m.mark_d.farbe = ph == 1 ? 0xFFFFFFu : m.mark_l[0].farbe;
}

// The panel's upper draw button shows while the panel reaches below the screen.
void oberer_knopf() {
    if (zeich_nachbarn().oberer_knopf) zeich_nachbarn().oberer_knopf();
}

void tick() {
    draw::Kalibrierung& c = draw::kalibrierung();
    app::DrawSettings& z = app::state().zeich_einst;
    draw::Zeichnung& zn = draw::state().zeichnung;
    int16_t& takt = z.zeich.blink_takt;
    int16_t& phase = blink_phase();
    // A request for one run only. It is cleared before the call, so a call that throws is not
    // repeated on the next tick, and it lapses when karte_status is not 3.
    if (c.blink_cal != 0) {
        c.blink_cal = 0;
        if (zn.karte_status == 3) draw::cal_punkt_setzen();
    }
    // The start of the live position sets the live marker's phase: it blinks from there.
    if (z.akt_pos_aktiv && phase == 0 && z.cal_modus <= 0) phase = zn.blink_phase;
    // The phase rests in a tick that begins with takt at 1. While map objects blink, takt
    // alternates between 2 and 1, so the marker changes on every second tick; otherwise it
    // normally changes on each.
    if (phase > 0 && takt != 1) {
        ++phase;
        if (phase > 2) phase = 1;
    }
    if (takt != 0 && zn.blink_objekte != 0) {
        --takt;
        if (takt == 0) takt = 2;
    }
    const int s = phase == 1 ? 0 : 1;
    if (z.cal_modus > 0) {
        kalibrier_marken(s);
    } else {
        // Nothing else in the tick hides the border lines once calibration has ended.
        for (draw::MarkLinie& l : draw::mark_controls().borderline) l.visible = false;
        if (phase != 0) punkt_marke();
    }
    if (draw::mark_nachbarn().zeigen) draw::mark_nachbarn().zeigen();
    if (takt != 0 && zn.blink_objekte != 0) {
        z.zeich.karte_b_visible = takt == 1;
        if (zeich_vorhanden()) zeich_fenster().karte_b->setVisible(takt == 1);
    }
    oberer_knopf();
}

} // namespace

BlinkZustand& blink_zustand() {
    static BlinkZustand b;
    return b;
}

void blink_Timer() {
    BlinkZustand& b = blink_zustand();
    // An error sets 30 skipped ticks, about 30 seconds at the timer's 1000 ms, after which the
    // blinking is tried again.
    if (b.blink_pause > 0) {
        --b.blink_pause;
        return;
    }
    try {
        tick();
    } catch (const std::exception& e) {
        // The pause starts before the box, so that ticks while it is open add no second one.
        b.blink_pause = 30;
        platform::MsgBox(std::string(e.what()) + " Error: blinking suspended", platform::vbCritical);
    }
}

// Index 0 or 1 moves that reference point to the place of the mouse press; index 2 only passes the
// place on to the calp3 handler. Every check and the question about close points come before the
// first change, so a refusal leaves panel and mode untouched.
void calp_Click(int16_t index) {
    if (index < 0 || index > 2) return;
    app::DrawSettings& z = app::state().zeich_einst;
    draw::CalPanel& p = tafel();
    const Ecken e = ecken();
    if (!abbildbar(e, zahl(p.x[0], 2), zahl(p.y[0], 2))) {
        ohne_masse_melden();
        return;
    }
    float px = 0, py = 0;
    // The press is in window pixels, the corners in drawing units.
    draw::calpunkt1_xy(zeich_masse::mm_x(z.maus_x), zeich_masse::mm_y(z.maus_y), px, py);
    if (index == 2) {
        if (zeich_nachbarn().calp3) zeich_nachbarn().calp3(0, px, py);
        return;
    }
    const size_t I = static_cast<size_t>(index), O = 1 - I;
    {
        const double W = zahl(p.x[I], 2), H = zahl(p.y[I], 2);
        if (W == 0 || H == 0) {
            ohne_masse_melden();
            return;
        }
        // Asks only if the points are closer than a tenth of the size in both directions. At 1000
        // by 800, distances of 90 and 70 give 0.09 and 0.0875 and ask; 90 and 80 give 0.1 in
        // height and do not. No is the default button.
        if (std::abs(px - zahl(p.x[O], 1)) / W < 0.1 && std::abs(py - zahl(p.y[O], 1)) / H < 0.1 &&
            platform::MsgBox(app::res_txt(txt_nahe),
                             platform::vbYesNo | platform::vbCritical | platform::vbDefaultButton2) == platform::vbNo)
            return;
    }
    z.cal_modus = 1;
    const std::string W = groesse_text(zahl(p.x[I], 2));
    bool mit = false;
    if (I == 0 && draw::feinjust().fest) {
        mit = platform::MsgBox(app::res_txt(txt_gekoppelt), platform::vbYesNo | platform::vbInformation) ==
              platform::vbYes;
        if (mit) {
            // The shift needs the old caption of point 1, so it is taken before that caption is
            // overwritten. If point 1 goes from 200 to 250, point 2 goes from 900 to 950. The y
            // values below follow the same order.
            const double d = px - zahl(p.x[0], 1);
            p.x[1] = draw::zahl_text(static_cast<float>(platform::round_half_even(zahl(p.x[1], 1) + d))) + "/" +
                     W;
        }
    }
    p.x[I] = draw::zahl_text(static_cast<float>(platform::round_half_even(px))) + "/" + W;
    const std::string H = groesse_text(zahl(p.y[I], 2));
    if (mit) {
        const double d = py - zahl(p.y[0], 1);
        p.y[1] = draw::zahl_text(static_cast<float>(platform::round_half_even(zahl(p.y[1], 1) + d))) + "/" +
                 H;
    }
    p.y[I] = draw::zahl_text(static_cast<float>(platform::round_half_even(py))) + "/" + H;
    // Set to the phase before the wanted one, because the tick called next advances it: index 0
    // gives 2, which wraps to 1 and shows point 1; index 1 gives 1, then 2, and shows point 2.
    // This holds while takt is not 1.
    blink_phase() = static_cast<int16_t>(2 - index);
    blink_Timer();
    draw::cal_check();
    draw::cal_modus_setzen();
}

// Items 0 to 3 set one side, 4 to 7 two adjoining sides, 8 to 11 clear one side and 12 clears all
// four. Clearing needs no picture size and so comes before that check.
void bord_Click(int16_t index) {
    if (index < 0 || index > 12) return;
    const app::DrawSettings& z = app::state().zeich_einst;
    draw::karte_rec& k = draw::ansicht().karten.at(0);
    if (index >= 8) {
        if (index == 12) std::fill(std::begin(k.border), std::end(k.border), 0.0);
        else k.border[index - 8] = 0;
        return;
    }
    const Ecken e = ecken();
    const double W = zahl(tafel().x[0], 2), H = zahl(tafel().y[0], 2);
    if (!abbildbar(e, W, H)) {
        ohne_masse_melden();
        return;
    }
    // The inverse of the interpolation in kalibrier_marken: with corners at 10 and 110 and W 1000,
    // a press at 35 gives 250.
    const double x = (zeich_masse::mm_x(z.maus_x) - e.x00) * W / (e.xWH - e.x00);
    const double y = (zeich_masse::mm_y(z.maus_y) - e.y00) * H / (e.yWH - e.y00);
    auto setzen = [&](int i) { k.border[i] = i % 2 == 0 ? x : y; };
    setzen(index % 4);
    // The second side of a corner follows the first: item 4 sets sides 0 and 1, item 7 sides 3 and
    // 0. One of the two is always even, so both x and y are used.
    if (index >= 4) setzen((index - 3) % 4);
}

void cal_pan_Click(int16_t index) {
    const app::DrawSettings& z = app::state().zeich_einst;
    if (z.cal_modus == 0) return;
    const draw::karte_rec& k = karte0();
    const Ecken e = ecken();
    massstab_waehlen(2);
    geo::pos_rec span;
    draw::bild_ausdehnung(span);
    const double dLat = span.lat, dLon = span.lon;
    auto& g = geo::state();
    auto r = [](double v) { return static_cast<int32_t>(platform::round_half_even(v)); };
    if (index >= -1 && index <= 1) {
        int32_t& letzter = blink_zustand().cal_pan_punkt;
        // 1 - letzter switches between the points, 0 to 1 and 1 to 0.
        if (index == -1) index = static_cast<int16_t>(1 - letzter);
        letzter = index;
        const draw::CalPanel& p = tafel();
        const double px = zahl(p.x[index], 1), W = zahl(p.x[index], 2);
        const double py = zahl(p.y[index], 1), H = zahl(p.y[index], 2);
        if (!abbildbar(e, W, H)) {
            ohne_masse_melden();
            return;
        }
        const float sx = static_cast<float>((e.xWH - e.x00) * px / W + e.x00);
        const float sy = static_cast<float>((e.yWH - e.y00) * py / H + e.y00);
        geo::pos_rec q;
        draw::xy_to_wgs(sx, sy, q, 0);
        // The view keeps its span and gets the point as its centre: at lon 1000 with dLon 400 it
        // runs from 800 to 1200.
        g.box_min.lon = r(q.lon - dLon / 2);
        g.box_min.lat = r(q.lat - dLat / 2);
        g.box_max.lon = r(dLon / 2 + q.lon);
        g.box_max.lat = r(dLat / 2 + q.lat);
    } else if (index == 2 || index == -2) {
        const geo::pos_rec m = g.box_mitte;
        // q tells the quarter of the map the view centre lies in: 0 lower left, 1 upper left, 2
        // lower right, 3 upper right. The target is the next corner clockwise, so 0 leads to the
        // upper left and 1 to the upper right. 3 - q turns the direction: from the lower left, 0
        // becomes 3 and leads to the lower right.
        int q = 0;
        if (static_cast<double>(m.lat) - k.pos00.lat > static_cast<double>(k.posWH.lat) - m.lat) q += 1;
        if (static_cast<double>(m.lon) - k.pos00.lon > static_cast<double>(k.posWH.lon) - m.lon) q += 2;
        if (index == -2) q = 3 - q;
        const double lat = q < 2 ? k.posWH.lat - dLat : k.pos00.lat;
        const double lon = q == 0 || q == 2 ? k.pos00.lon : k.posWH.lon - dLon;
        g.box_min.lat = r(lat);
        g.box_min.lon = r(lon);
        // Built on the rounded minimum, so that the box stays as wide as the span up to rounding.
        g.box_max.lon = r(dLon + g.box_min.lon);
        g.box_max.lat = r(dLat + g.box_min.lat);
    }
    const int16_t modus = 0;
    draw::zeich_auftrag(modus);
}

void zeich_cal_installieren(zeich& z) {
    // A repeated call finds the timer by its name and restarts it instead of adding a second one.
    // The window owns it as its parent.
    auto* t = z.findChild<QTimer*>("blink");
    if (!t) {
        t = new QTimer(&z);
        t->setObjectName("blink");
        t->setInterval(1000);
        QObject::connect(t, &QTimer::timeout, &z, [] { blink_Timer(); });
    }
    t->start();
    // The hook can outlive the window; the QPointer is then null and the call does nothing.
    draw::kalibrierung().blink_neu = [t = QPointer<QTimer>(t)] {
        if (t) t->start();
    };
    ZeichNachbarn& n = zeich_nachbarn();
    // Handlers entered earlier are kept; only empty places are filled.
    if (!n.calp_click) n.calp_click = calp_Click;
    if (!n.bord_click) n.bord_click = bord_Click;
    if (!n.cal_pan_click) n.cal_pan_click = cal_pan_Click;
}

} // namespace ui
