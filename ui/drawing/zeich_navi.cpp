// The drawing window's navigation: the zoom commands with the one saved view, the centring
// and edge pans with their moving preview, the end of a zoom frame or pan drag, the clicks
// of the right and middle buttons with the centre and edge popups, the scroll bars, the
// window frame and its display options.
//
// None of these draws: each changes the view (box, sheet position, scale mode) and asks for
// one redraw. Mouse positions are window pixels; the drawing's layout values are sheet
// millimetres, so positions are divided by the window factors before they meet them.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/current_point.h"
#include "draw/gummiband.h"
#include "draw/optionen.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "draw/zeichnung.h"
#include "engine/zeichnen.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "ui/base/fenster_platz.h"
#include "ui/base/hilfe.h"
#include "ui/base/translation.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_navi.h"
#include "ui/drawing/zeich_st_nachbarn.h"


#include <QDesktopServices>

namespace ui {

ZeichNaviNachbarn& zeich_navi_nachbarn() {
    static ZeichNaviNachbarn n;
    return n;
}

namespace {

constexpr int txt_abbr = 2350;
constexpr int txt_hilfe = 5430;
constexpr int txt_massstab = 5310;
constexpr int txt_wp_zentrieren = 5530;
constexpr int hilfe_thema = 600;
// The least inner height the resize gives a window to keep its frame above the screen's bottom.
constexpr int kleinste_hoehe = 100;

app::DrawSettings& einst() { return app::state().zeich_einst; }
app::ZeichStControls& panel() { return einst().zeich_st; }
const draw::Zeichnung& zn() { return draw::state().zeichnung; }

using zeich_masse::ganz;
using zeich_masse::mm_x;
using zeich_masse::mm_y;
int px_x(double mm) { return ganz(zeich_masse::px_x(static_cast<float>(mm))); }
int px_y(double mm) { return ganz(zeich_masse::px_y(static_cast<float>(mm))); }

// The valid positions: latitudes from -90 to +90 degrees, longitudes the whole 32-bit range.
constexpr int64_t lat_grenze = int64_t{1} << 30;
constexpr int64_t lon_min = std::numeric_limits<int32_t>::min();
constexpr int64_t lon_max = std::numeric_limits<int32_t>::max();

int32_t lat_klemmen(double v) {
    return static_cast<int32_t>(std::clamp(std::nearbyint(v), -static_cast<double>(lat_grenze),
                                           static_cast<double>(lat_grenze)));
}
int32_t lon_klemmen(double v) {
    return static_cast<int32_t>(
        std::clamp(std::nearbyint(v), static_cast<double>(lon_min), static_cast<double>(lon_max)));
}

// A view box around c with the span halb × 2 (each corner rounded, halves to even, and kept
// on the valid positions instead of running over the 32-bit range).
void box_um(const geo::pos_rec& c, double halb_lat, double halb_lon) {
    geo::GeoState& g = geo::state();
    g.box_min.lat = lat_klemmen(c.lat - halb_lat);
    g.box_min.lon = lon_klemmen(c.lon - halb_lon);
    g.box_max.lat = lat_klemmen(c.lat + halb_lat);
    g.box_max.lon = lon_klemmen(c.lon + halb_lon);
}

// Moves the view box by -d, in 64 bits; a shift that would carry a corner off the valid
// positions is shortened so that the box keeps its span at the edge.
void box_verschieben(int64_t d_lat, int64_t d_lon) {
    geo::GeoState& g = geo::state();
    auto kuerzen = [](int64_t d, int64_t lo, int64_t hi, int64_t untere, int64_t obere) {
        if (hi - d > obere) d = hi - obere;
        if (lo - d < untere) d = lo - untere;
        return d;
    };
    d_lat = kuerzen(d_lat, g.box_min.lat, g.box_max.lat, -lat_grenze, lat_grenze);
    d_lon = kuerzen(d_lon, g.box_min.lon, g.box_max.lon, lon_min, lon_max);
    auto setzen = [](int32_t& v, int64_t neu, int64_t lo, int64_t hi) {
        v = static_cast<int32_t>(std::clamp(neu, lo, hi));
    };
    setzen(g.box_min.lon, int64_t{g.box_min.lon} - d_lon, lon_min, lon_max);
    setzen(g.box_min.lat, int64_t{g.box_min.lat} - d_lat, -lat_grenze, lat_grenze);
    setzen(g.box_max.lon, int64_t{g.box_max.lon} - d_lon, lon_min, lon_max);
    setzen(g.box_max.lat, int64_t{g.box_max.lat} - d_lat, -lat_grenze, lat_grenze);
}

geo::pos_rec wgs_an(float x_mm, float y_mm) {
    geo::pos_rec p;
    draw::xy_to_wgs(x_mm, y_mm, p, 0);
    return p;
}


// Rounds to tenths through a 16-bit tenfold value (halves to even), as the sheet bars count.
float zehntel(float v) {
    const double t = std::nearbyint(static_cast<double>(v) * 10);
    if (!(t >= -32768 && t <= 32767)) throw platform::Overflow();
    return static_cast<float>(t / 10);
}

void teilen_pruefen(float n) {
    if (n == 0) throw platform::Error("Division by zero");
}

} // namespace

// ---- the panel's scale mode and orientation ----

void massstab_waehlen(int16_t i) {
    if (i < 0 || i > 2) return;
    app::ZeichStControls& st = panel();
    if (st.Massstab_akt[static_cast<size_t>(i)] && massstab_gewaehlt() == i) return;
    st.Massstab_akt = {i == 0, i == 1, i == 2};
    if (zeich_navi_nachbarn().Massstab_akt_Click) {
        zeich_navi_nachbarn().Massstab_akt_Click(i);
    } else {
        print::blatt_rollbalken();
        // A change of the panel's scale leaves the print stale until the next drawing.
        draw::druck_veraltet();
    }
}

int16_t massstab_gewaehlt() {
    const app::ZeichStControls& st = panel();
    for (int16_t i = 0; i < 3; ++i)
        if (st.Massstab_akt[static_cast<size_t>(i)]) return i;
    return -1;
}

void quer_setzen(int16_t v) {
    app::ZeichStControls& st = panel();
    if (st.quer.value == v) return;
    st.quer.value = v;
    if (zeich_navi_nachbarn().quer_Click) zeich_navi_nachbarn().quer_Click();
    else draw::druck_veraltet();
}

void anzeige_werte_pruefen() {
    app::DrawSettings& z = einst();
    if (z.pos_anzeige < 0 || z.pos_anzeige > 2) z.pos_anzeige = 0;
    if (z.zeich_bedien < 0 || z.zeich_bedien > 3) z.zeich_bedien = 3;
    app::ZeichControls& c = z.zeich;
    c.pos_zeig = {z.pos_anzeige == 1, z.pos_anzeige == 2};
    c.zoom_zeig = {(z.zeich_bedien & 1) != 0, (z.zeich_bedien & 2) != 0};
    c.pos_visible = z.pos_anzeige != 0;
}

// ---- the controls ----

// Every navigation asks for one redraw. The hover label would point at the old place of its
// waypoint afterwards, so it goes first.
void zeich::neu_zeichnen() {
    wp_popup->hide();
    wp_line->hide();
    const int16_t modus = 0;
    draw::zeich_auftrag(modus);
}

void zeich::navi_bauen() {
    auto eintrag = [](QMenu* m, const char* name, int text, int index) {
        QAction* a = m->addAction(QString());
        a->setObjectName(name);
        a->setProperty(index_property, index);
        set_tag(a, std::to_string(text));
        return a;
    };
    auto trenner = [](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(name);
        return a;
    };

    mm_rand = new QMenu(this);
    mm_rand->setObjectName("mm_rand");
    const int rand_txt[3] = {5440, 5450, 5460};
    for (int i = 0; i < 3; ++i) m_rand[static_cast<size_t>(i)] = eintrag(mm_rand, "m_rand", rand_txt[i], i);
    trenner(mm_rand, "abbr_4");
    eintrag(mm_rand, "abbr_5", txt_abbr, 0);

    m_mitte = new QMenu(this);
    m_mitte->setObjectName("m_mitte");
    const int zoom_txt[6] = {5290, 5300, txt_massstab, 5320, 5329, 5340};
    for (int i = 0; i < 6; ++i) m_zoom[static_cast<size_t>(i)] = eintrag(m_mitte, "m_zoom", zoom_txt[i], i);
    m_zoom[3]->setEnabled(false);
    m_zoom[5]->setEnabled(false);
    trenner(m_mitte, "leer2");
    m_maus[0] = eintrag(m_mitte, "m_maus", 5350, 0);
    m_maus[1] = eintrag(m_mitte, "m_maus", 5360, 1);
    for (QAction* a : m_maus) {
        a->setCheckable(true);
        a->setVisible(false);
    }
    m_maus[0]->setChecked(true);
    trenner(m_mitte, "leer");
    const int pan_txt[4] = {5370, 5370, 5380, 5390};
    for (int i = 0; i < 4; ++i) m_pan[static_cast<size_t>(i)] = eintrag(m_mitte, "m_pan", pan_txt[i], i);
    const int cal_txt[3] = {5400, 5410, 5411};
    for (int i = 0; i < 3; ++i) {
        cal_pan[static_cast<size_t>(i)] = eintrag(m_mitte, "cal_pan", cal_txt[i], i);
        cal_pan[static_cast<size_t>(i)]->setVisible(false);
    }
    trenner(m_mitte, "leer3");
    // The display items are the window's own (they also stand in its display menu).
    for (QAction* a : pos_zeig) m_mitte->addAction(a);
    for (QAction* a : zoom_zeig) m_mitte->addAction(a);
    m_help = eintrag(m_mitte, "m_help", txt_hilfe, 0);
    trenner(m_mitte, "abbr_2");
    eintrag(m_mitte, "abbr_3", txt_abbr, 0);

    // The bars rest in their middle; a value asks for a shift by that percentage.
    for (QScrollBar* b : {Scrollx, Scrolly}) {
        b->setRange(-100, 100);
        b->setSingleStep(1);
        b->setPageStep(20);
        b->setValue(0);
    }
    connect(Scrollx, &QScrollBar::sliderMoved, this, [this] { Scrollx_Scroll(); });
    connect(Scrolly, &QScrollBar::sliderMoved, this, [this] { Scrolly_Scroll(); });
    connect(Scrollx, &QScrollBar::valueChanged, this, [this] {
        if (!Scrollx->isSliderDown()) Scrollx_Change();
    });
    connect(Scrolly, &QScrollBar::valueChanged, this, [this] {
        if (!Scrolly->isSliderDown()) Scrolly_Change();
    });
    connect(Scrollx, &QScrollBar::sliderReleased, this, [this] { Scrollx_Change(); });
    connect(Scrolly, &QScrollBar::sliderReleased, this, [this] { Scrolly_Change(); });
    scroll_timer = new QTimer(this);
    scroll_timer->setObjectName("scroll_timer");
    scroll_timer->setInterval(500);
    connect(scroll_timer, &QTimer::timeout, this, [this] { scroll_timer_Timer(); });

    for (int i = 0; i < 3; ++i) {
        connect(Zoomb[static_cast<size_t>(i)], &QToolButton::clicked, this,
                [this, i] { Zoomb_Click(static_cast<int16_t>(i)); });
    }

    wp_line = new QFrame(this);
    wp_line->setObjectName("wp_line");
    wp_line->setFrameShape(QFrame::NoFrame);
    wp_line->setAutoFillBackground(true);
    QPalette lp = wp_line->palette();
    lp.setColor(QPalette::Window, Qt::black);
    wp_line->setPalette(lp);
    wp_line->setAttribute(Qt::WA_TransparentForMouseEvents);
    wp_line->hide();
    wp_popup->setMouseTracking(true);
}

// ---- the saved view and the zoom commands ----

void zeich::ansicht_merken() {
    const geo::GeoState& g = geo::state();
    const print::PrintState& p = print::state();
    ansicht.min_lat = g.box_min.lat;
    ansicht.min_lon = g.box_min.lon;
    ansicht.max_lat = g.box_max.lat;
    ansicht.max_lon = g.box_max.lon;
    ansicht.blatt_x = p.blatt_pos_x;
    ansicht.blatt_y = p.blatt_pos_y;
    ansicht.quer = panel().quer.value;
    const int16_t m = massstab_gewaehlt();
    if (m >= 0) ansicht.modus = m;
    m_zoom[5]->setEnabled(true);
}

void zeich::m_zoom_Click(int16_t index) {
    app::DrawSettings& z = einst();
    geo::GeoState& g = geo::state();
    print::PrintState& p = print::state();
    try {
        if (index != 5) ansicht_merken();
        const float f = z.web_modus != 0 ? 0.9f : 1.0f;
        switch (index) {
        case 0:
        case 1: {
            massstab_waehlen(2);
            geo::pos_rec span;
            draw::bild_ausdehnung(span);
            const geo::pos_rec c = wgs_an(mm_x(z.maus_x), mm_y(z.maus_y));
            const double q = index == 0 ? 0.25 : 1.0;
            box_um(c, span.lat * q * f, span.lon * q * f);
            engine::state().web_versatz = geo::pos_rec{};
            break;
        }
        case 2: {
            massstab_waehlen(1);
            const draw::Zeichnung& a = zn();
            const int32_t n = app::scale_parse(panel().Massstab_feld);
            teilen_pruefen(static_cast<float>(n));
            teilen_pruefen(a.innen_breite);
            teilen_pruefen(a.innen_hoehe);
            const double sx = (mm_x(z.maus_x) - a.rand_links) / a.innen_breite * a.massstab / n;
            const double sy = (a.feld_hoehe - a.rand_oben - mm_y(z.maus_y)) / a.innen_hoehe * a.massstab / n;
            p.blatt_pos_x = static_cast<float>(std::floor(2 * sx - 0.5) / 2);
            p.blatt_pos_y = static_cast<float>(std::floor(2 * sy - 0.5) / 2);
            print::blatt_rollbalken();
            break;
        }
        case 3: {
            massstab_waehlen(2);
            g.box_min = geo::pos_rec{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
            g.box_max = geo::pos_rec{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
            const draw::DrawState& d = draw::state();
            const int32_t von = std::max<int32_t>(app::state().mark_von, 0);
            const int32_t bis = std::min<int32_t>(app::state().mark_bis, d.trackp_max);
            for (int32_t i = von; i <= bis; ++i) {
                const draw::trackp_rec& t = d.trackp[static_cast<size_t>(i)];
                draw::bbox_erweitern(geo::pos_rec{t.lat, t.lon}, g.box_min, g.box_max);
            }
            break;
        }
        case 4:
            massstab_waehlen(0);
            break;
        case 5:
            g.box_min = geo::pos_rec{ansicht.min_lat, ansicht.min_lon};
            g.box_max = geo::pos_rec{ansicht.max_lat, ansicht.max_lon};
            p.blatt_pos_x = ansicht.blatt_x;
            p.blatt_pos_y = ansicht.blatt_y;
            quer_setzen(ansicht.quer);
            massstab_waehlen(ansicht.modus);
            m_zoom[5]->setEnabled(false);
            break;
        default:
            return;
        }
        neu_zeichnen();
    } catch (const std::exception& e) {
        platform::report_error(e, "m_zoom_click");
    }
}

void zeich::Zoomb_Click(int16_t index) {
    if (index == 0) {
        m_help_Click();
        return;
    }
    einst().maus_x = scale_width() / 2;
    einst().maus_y = scale_height() / 2;
    m_zoom_Click(static_cast<int16_t>(index - 1));
}

void zeich::m_help_Click() {
    auto oeffnen = zeich_st_nachbarn().hilfe_oeffnen;
    hilfe_zeigen(hilfe_thema, oeffnen ? oeffnen : [](const QUrl& u) { return QDesktopServices::openUrl(u); });
}

// ---- pans and the moving preview ----

void zeich::vorschau_start() {
    if (!zeich_scroll->isHidden()) return;
    const draw::Zeichnung& a = zn();
    zeich_scroll->setGeometry(0, 0, std::max(0, px_x(a.feld_breite) - Scrolly->width()),
                              std::max(0, px_y(a.feld_hoehe) - Scrollx->height()));
    // Brightened once per gesture; the moves only shift it.
    QImage schnapp = flaeche_->bild().copy();
    platform::adjustBrightness(schnapp, 100);
    zeich_scroll->setPixmap(QPixmap::fromImage(schnapp));
    zeich_scroll->show();
    zeich_scroll->raise();
    karte_b->clear();
}

void zeich::m_pan_Click(int16_t index) {
    app::DrawSettings& z = einst();
    const draw::Zeichnung& a = zn();
    print::PrintState& p = print::state();
    const model::ModelState& m = model::state();
    try {
        if (index < 0 || index > 3) return;
        auto wegpunkt = [&]() -> const model::wayp_rec& {
            if (m.wayp_akt < 0 || m.wayp_akt > m.wayp_max) throw platform::Error("Subscript out of range");
            return m.wayp[static_cast<size_t>(m.wayp_akt)];
        };
        auto trackpunkt = [&]() -> const draw::trackp_rec& {
            const draw::DrawState& d = draw::state();
            const int32_t i = draw::trackp_akt();
            if (i < 0 || i > d.trackp_max) throw platform::Error("Subscript out of range");
            return d.trackp[static_cast<size_t>(i)];
        };
        ansicht_merken();
        vorschau_start();
        float x = 0, y = 0;
        if (panel().Massstab_akt[1]) {
            switch (index) {
            case 0:
                wegpunkt();
                draw::wp_xy(m.wayp_akt, x, y);
                break;
            case 1: draw::wgs_to_screen(geo::pos_rec{m.ref_point.lat, m.ref_point.lon}, x, y, 0); break;
            case 2:
                trackpunkt();
                draw::trackp_xy(draw::trackp_akt(), x, y);
                break;
            default:
                x = mm_x(z.maus_x);
                y = mm_y(z.maus_y);
            }
            zeich_scroll->move(px_x(a.rand_links + 0.5 * a.innen_breite - x), px_y(a.rand_oben + 0.5 * a.innen_hoehe - y));
            teilen_pruefen(a.innen_breite);
            teilen_pruefen(a.innen_hoehe);
            p.blatt_pos_x += (x - a.rand_links) / a.innen_breite - 0.5f;
            p.blatt_pos_y -= (y - a.rand_oben) / a.innen_hoehe - 0.5f;
            print::blatt_rollbalken();
        } else {
            massstab_waehlen(2);
            geo::pos_rec ziel;
            switch (index) {
            case 0: {
                const model::wayp_rec& w = wegpunkt();
                ziel = geo::pos_rec{w.lat, w.lon};
                break;
            }
            case 1: ziel = geo::pos_rec{m.ref_point.lat, m.ref_point.lon}; break;
            case 2: {
                const draw::trackp_rec& t = trackpunkt();
                ziel = geo::pos_rec{t.lat, t.lon};
                break;
            }
            default: ziel = wgs_an(mm_x(z.maus_x), mm_y(z.maus_y));
            }
            draw::wgs_to_screen(ziel, x, y, 0);
            zeich_scroll->move(px_x(a.rand_links + 0.5 * a.innen_breite - x), px_y(a.rand_oben + 0.5 * a.innen_hoehe - y));
            geo::pos_rec span;
            draw::bild_ausdehnung(span);
            box_um(ziel, span.lat / 2.0, span.lon / 2.0);
            engine::state().web_versatz = geo::pos_rec{};
        }
        neu_zeichnen();
    } catch (const std::exception& e) {
        platform::report_error(e, "m_pan_click");
    }
}

void zeich::m_rand_Click(int16_t index) {
    app::DrawSettings& z = einst();
    const draw::Zeichnung& a = zn();
    print::PrintState& p = print::state();
    try {
        if (index < 0 || index > 2) return;
        const float mx = mm_x(z.maus_x), my = mm_y(z.maus_y);
        int dx = 0, dy = 0;
        if (mx < a.rand_links) dx = -1;
        if (mx > a.rand_links + a.innen_breite) dx = 1;
        if (my < a.feld_hoehe - a.rand_oben - a.innen_hoehe) dy = 1;
        if (my > a.feld_hoehe - a.rand_oben) dy = -1;
        ansicht_merken();
        const float s = index == 0 ? 1.0f : index == 1 ? 0.5f : 0.1f;
        vorschau_start();
        zeich_scroll->move(px_x(-a.innen_breite * s * dx), px_y(a.innen_hoehe * s * dy));
        if (panel().Massstab_akt[1]) {
            p.blatt_pos_x = zehntel(p.blatt_pos_x + dx * s);
            p.blatt_pos_y = zehntel(p.blatt_pos_y + dy * s);
            print::blatt_rollbalken();
        } else {
            massstab_waehlen(2);
            const geo::pos_rec c = wgs_an(a.rand_links + a.innen_breite / 2 + a.innen_breite * s * dx,
                                          a.rand_oben + a.innen_hoehe / 2 - a.innen_hoehe * s * dy);
            geo::pos_rec span;
            draw::bild_ausdehnung(span);
            box_um(c, span.lat / 2.0, span.lon / 2.0);
        }
        neu_zeichnen();
        zeich_scroll->hide();
        zeich_scroll->clear();
    } catch (const std::exception& e) {
        platform::report_error(e, "m_rand_click");
    }
}

// ---- the end of a drag and the clicks of the other buttons ----

void zeich::zieh_band_weg() {
    float x = -1, y = 0;
    if (einst().zieh_modus == 1) {
        int32_t farbe = 0xFF0000;
        draw::gummiband_linie(x, y, farbe);
    } else {
        int16_t anker = 0;
        draw::zoom_rahmen(x, y, anker);
    }
}

void zeich::zieh_ende(MausArgs& m) {
    app::DrawSettings& z = einst();
    const draw::Zeichnung& a = zn();
    print::PrintState& p = print::state();
    zieh_band_weg();
    ansicht_merken();
    if (z.zieh_modus == 1) {
        massstab_waehlen(2);
        if (m.x < z.maus_x) std::swap(m.x, z.maus_x);
        if (m.y > z.maus_y) std::swap(m.y, z.maus_y);
        if (panel().quer_auto.value != 0)
            quer_setzen(std::fabs(m.y - z.maus_y) < std::fabs(m.x - z.maus_x) ? 1 : 0);
        const geo::pos_rec unten_links = wgs_an(mm_x(z.maus_x), mm_y(z.maus_y));
        draw::xy_to_wgs(mm_x(m.x), mm_y(m.y), geo::state().box_max, 0);
        geo::state().box_min = unten_links;
        engine::state().web_versatz = geo::pos_rec{};
    } else if (panel().Massstab_akt[1]) {
        teilen_pruefen(a.innen_breite);
        teilen_pruefen(a.innen_hoehe);
        p.blatt_pos_x = zehntel(p.blatt_pos_x - (mm_x(m.x) - mm_x(z.maus_x)) / a.innen_breite);
        p.blatt_pos_y = zehntel(p.blatt_pos_y + (mm_y(m.y) - mm_y(z.maus_y)) / a.innen_hoehe);
        print::blatt_rollbalken();
    } else {
        massstab_waehlen(2);
        const geo::pos_rec p1 = wgs_an(mm_x(z.maus_x), mm_y(z.maus_y));
        const geo::pos_rec p2 = wgs_an(mm_x(m.x), mm_y(m.y));
        box_verschieben(int64_t{p2.lat} - p1.lat, int64_t{p2.lon} - p1.lon);
    }
    neu_zeichnen();
}

void zeich::klick(MausArgs& m) {
    zieh_band_weg();
    zeich_scroll->hide();
    zeich_scroll->clear();
    // Outside the inner drawing area: the edge popup and pan.
    const bool rand = !zeich_masse::im_innenfeld(mm_x(m.x), mm_y(m.y));
    switch (m.shift) {
    case 4:
        if (rand) m_rand_Click(1);
        else m_pan_Click(3);
        return;
    case 1: m_zoom_Click(0); return;
    case 5: m_zoom_Click(1); return;
    case 2: m_zoom_Click(4); return;
    case 6: m_zoom_Click(2); return;
    default: break;
    }
    if (rand) {
        popup_befehl(popup_zeigen ? popup_zeigen(*mm_rand) : nullptr);
        return;
    }
    mitte_vorbereiten();
    popup_befehl(popup_zeigen ? popup_zeigen(*m_mitte) : nullptr);
}

void zeich::mitte_vorbereiten() {
    const app::DrawSettings& z = einst();
    const app::ZeichStControls& st = panel();
    const model::ModelState& m = model::state();
    const draw::DrawState& d = draw::state();
    const int32_t von = app::state().mark_von, bis = app::state().mark_bis;
    m_zoom[2]->setText(platform::to_qstring(app::res_txt(txt_massstab, st.Massstab_feld)));
    m_zoom[2]->setEnabled(!st.Massstab_akt[1]);
    m_zoom[3]->setEnabled(von >= 0 && bis > 0 && von < d.trackp_max && bis <= d.trackp_max);
    m_zoom[4]->setEnabled(!st.Massstab_akt[0]);
    // Names are shown as they stand: an "&" in a name is no shortcut.
    auto menue_text = [](const std::string& s) { return platform::to_qstring(s).replace('&', QStringLiteral("&&")); };
    if (m.wayp_akt >= 0 && m.wayp_akt <= m.wayp_max) {
        const std::string& name = m.wayp[static_cast<size_t>(m.wayp_akt)].name;
        m_pan[0]->setText(menue_text(app::res_txt(txt_wp_zentrieren, platform::Trim(name))));
        m_pan[0]->setVisible(name != m.ref_point.name);
    } else {
        m_pan[0]->setVisible(false);
    }
    m_pan[1]->setText(menue_text(app::res_txt(txt_wp_zentrieren, platform::Trim(m.ref_point.name))));
    m_pan[2]->setEnabled(z.track_edit_aktiv);
    pos_zeig[1]->setEnabled(st.zeigen_k_best.value != 0 && draw::ansicht().karten_max > 0);
    for (QAction* a : cal_pan) a->setVisible(z.cal_modus > 0);
}

void zeich::popup_befehl(QAction* a) {
    if (!a) return;
    const int16_t i = static_cast<int16_t>(a->property(index_property).toInt());
    const QString n = a->objectName();
    if (n == QLatin1String("m_zoom")) m_zoom_Click(i);
    else if (n == QLatin1String("m_pan")) m_pan_Click(i);
    else if (n == QLatin1String("m_rand")) m_rand_Click(i);
    else if (n == QLatin1String("pos_zeig")) pos_zeig_Click(i);
    else if (n == QLatin1String("zoom_zeig")) zoom_zeig_Click(i);
    else if (n == QLatin1String("m_help")) m_help_Click();
    else if (n == QLatin1String("cal_pan") && zeich_nachbarn().cal_pan_click) zeich_nachbarn().cal_pan_click(i);
}

// ---- scrolling ----

void zeich::scroll_vorschau(QScrollBar* bar) {
    if (scroll_zustand == 2) return;
    if (scroll_zustand == 0) {
        scroll_zustand = 1;
        zeich_scroll->hide();
        vorschau_start();
    }
    // While the thumb is dragged its place runs ahead of the value.
    const int v = bar->sliderPosition();
    const draw::Zeichnung& a = zn();
    if (bar == Scrollx) zeich_scroll->move(px_x(-(static_cast<double>(v) * a.innen_breite) / 100), zeich_scroll->y());
    else zeich_scroll->move(zeich_scroll->x(), px_y(-(static_cast<double>(v) * a.innen_hoehe) / 100));
    scroll_timer->start();
}

void zeich::scroll_change(QScrollBar* bar, const char* achse) {
    if (scroll_zustand == 2) return;
    if (scroll_achse.empty() && scroll_zustand == 1) {
        scroll_achse = achse;
        scroll_timer_Timer();
        return;
    }
    scroll_achse = achse;
    scroll_vorschau(bar);
}

void zeich::Scrollx_Scroll() { scroll_vorschau(Scrollx); }
void zeich::Scrolly_Scroll() { scroll_vorschau(Scrolly); }
void zeich::Scrollx_Change() { scroll_change(Scrollx, "X"); }
void zeich::Scrolly_Change() { scroll_change(Scrolly, "Y"); }

void zeich::scroll_timer_Timer() {
    const int x = Scrollx->value();
    const int y = Scrolly->value();
    if (scroll_achse.empty() && !(x == 0 && y == 0)) return;
    try {
        ansicht_merken();
        print::PrintState& p = print::state();
        if (panel().Massstab_akt[1]) {
            if (scroll_achse == "Y") p.blatt_pos_y = p.blatt_pos_y - static_cast<float>(y) / 100;
            else p.blatt_pos_x = p.blatt_pos_x + static_cast<float>(x) / 100;
            print::blatt_rollbalken();
        } else {
            massstab_waehlen(2);
            const draw::Zeichnung& a = zn();
            const geo::pos_rec p0 = wgs_an(0, 0);
            const geo::pos_rec p1 = scroll_achse == "Y"
                                        ? wgs_an(0, static_cast<float>(-(static_cast<double>(y) * a.innen_hoehe) / 100))
                                        : wgs_an(static_cast<float>(-(static_cast<double>(x) * a.innen_breite) / 100), 0);
            box_verschieben(int64_t{p1.lat} - p0.lat, int64_t{p1.lon} - p0.lon);
        }
        scroll_achse.clear();
        neu_zeichnen();
        zeich_scroll->hide();
        zeich_scroll->clear();
        scroll_timer->stop();
        scroll_zustand = 2;
        Scrollx->setValue(0);
        Scrolly->setValue(0);
        scroll_zustand = 0;
    } catch (const std::exception& e) {
        const std::string t = e.what();
        if (t != scroll_fehler_) platform::report_error(e, "scroll_timer");
        scroll_fehler_ = t;
    }
}

// ---- the window frame and the display options ----

bool zeich::Form_QueryUnload(int16_t) {
    showMinimized();
    return true;
}

void zeich::Form_Resize() {
    scroll_pos();
    if (resize_aktiv_ || engine::state().zeichnen_aktiv != 0) return;
    const int16_t zustand = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    if (zustand == 2 || fenster_zustand_alt_ == 2) {
        // A maximised window is drawn again at its new size. The state change and the resize
        // that the window manager sends for it arrive in either order: they are gathered
        // into one request, made once the events have been handled.
        if (zustand != 1 && !max_zeichnen_) {
            max_zeichnen_ = true;
            QTimer::singleShot(0, this, [this] {
                max_zeichnen_ = false;
                if (!isMinimized()) neu_zeichnen();
            });
        }
    } else if (zustand == 0) {
        const int16_t quer = panel().quer.value;
        if (quer == 0 || quer == 1) {
            int w = width();
            int soll = static_cast<int>(std::lround(quer == 1 ? w * 0.707 : w / 0.707));
            // A frame that the proportion would take below the available area gets narrower
            // instead, keeping the proportion, so that it ends at the area's bottom and the
            // scroll bar and zoom buttons at its lower edge stay within reach. A window that
            // is still to be placed at its first paint goes up as far as it needs, so the
            // whole height of the area counts then. (A window whose top lies too low for any
            // useful height is left to its proportion.)
            const QRect rahmen = frameGeometry();
            const QRect flaeche = verfuegbare_flaeche(rahmen.topLeft());
            const int oben = platz_ausstehend(this) ? flaeche.top() : std::max(rahmen.top(), flaeche.top());
            // The frame as the window system gives it, guessed from a framed window until
            // it has framed this one (X11, before the first show).
            const QMargins raender = rahmen_raender(this);
            const int frei = flaeche.bottom() + 1 - oben - (raender.top() + raender.bottom());
            if (!flaeche.isEmpty() && soll > frei && frei >= kleinste_hoehe) {
                soll = frei;
                w = static_cast<int>(std::lround(quer == 1 ? frei / 0.707 : frei * 0.707));
            }
            // The window manager may give another size than asked: that answer stands, so
            // that the correction never runs against it in a loop.
            const bool antwort = resize_gefragt_.isValid() &&
                                 (resize_gefragt_.width() == width() || resize_gefragt_.height() == height());
            resize_gefragt_ = QSize();
            if ((std::abs(height() - soll) > 1 || w != width()) && !antwort) {
                resize_aktiv_ = true;
                resize_gefragt_ = QSize(w, soll);
                resize(w, soll);
                resize_aktiv_ = false;
                // A window not shown yet takes the new size at once, without a resize event of
                // its own (Qt drops one asked for inside the event that shows it): the scroll
                // bars and zoom buttons go to the edges of the size it now has.
                scroll_pos();
            }
        }
    }
    fenster_zustand_alt_ = zustand;
}

void zeich::pos_zeig_Click(int16_t index) {
    app::DrawSettings& z = einst();
    anzeige_werte_pruefen();
    const int16_t alt = z.pos_anzeige;
    if (index == 0) z.pos_anzeige = alt == 1 ? 0 : 1;
    else if (index == 1) z.pos_anzeige = alt == 2 ? 0 : 2;
    anzeige_werte_pruefen();
    pos_zeig[0]->setChecked(z.pos_anzeige == 1);
    pos_zeig[1]->setChecked(z.pos_anzeige == 2);
    pos->setVisible(z.pos_anzeige > 0);
}

void zeich::zoom_zeig_Click(int16_t index) {
    app::DrawSettings& z = einst();
    anzeige_werte_pruefen();
    if (index == 0) z.zeich_bedien = static_cast<int16_t>(z.zeich_bedien ^ 1);
    else if (index == 1) z.zeich_bedien = static_cast<int16_t>(z.zeich_bedien ^ 2);
    anzeige_werte_pruefen();
    zoom_zeig[0]->setChecked((z.zeich_bedien & 1) != 0);
    zoom_zeig[1]->setChecked((z.zeich_bedien & 2) != 0);
    scroll_pos();
}

int16_t zeich::knopf_maske(Qt::MouseButtons b) {
    int16_t m = 0;
    if (b & Qt::LeftButton) m |= 1;
    if (b & Qt::RightButton) m |= 2;
    if (b & Qt::MiddleButton) m |= 4;
    return m;
}

} // namespace ui
