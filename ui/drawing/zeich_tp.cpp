// The track point branches of the drawing window's left-button release: hand moves and
// inserts, making a point current, and marking a range between two points, by a frame or
// along the profile diagram.
#include "ui/drawing/zeich_tp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/colour_classes.h"
#include "draw/current_point.h"
#include "draw/gummiband.h"
#include "draw/mark_befehle.h"
#include "draw/projektion.h"
#include "draw/track_loeschen.h"
#include "draw/track_marken.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "draw/zeichnung.h"
#include "engine/sicht.h"
#include "geo/geodesy.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/flaeche.h"
#include "platform/text.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_wp.h"
#include "ui/drawing/zeich_wp_intern.h"
#include "ui/edit/seltrack.h"

namespace ui {

using namespace wp_intern;

namespace {

constexpr int32_t weiss = 0xFFFFFF;
constexpr int txt_ohne_sicht = 9842;  // a hand click adds no point before a view is drawn

app::DrawSettings& einst() { return app::state().zeich_einst; }

geo::pos_rec punkt_pos(const draw::trackp_rec& p) {
    geo::pos_rec r;
    r.lat = p.lat;
    r.lon = p.lon;
    return r;
}

// The undo copy of the points, taken before a hand edit changes them, so that undo takes
// back the last hand move or insert and not an older edit; neue_punkte: the points the edit
// adds.
void undo_kopie(int32_t neue_punkte = 0) { draw::trackp_kopie_nehmen(neue_punkte); }

// The line pieces of the drawing window, in sheet units, straight onto its picture: solid,
// in copy mode and in the colours and the width the drawing gives the track, so that a
// piece looks as the next drawing draws it and the white of a later delete covers it.
struct Linien {
    platform::BildFlaeche* f = nullptr;
    draw::StueckFarben farben;
    Linien() {
        if (zeich_vorhanden()) {
            f = &zeich_fenster().bild();
            f->draw_style = platform::style_solid;
            f->draw_mode = platform::mode_copy_pen;
        }
    }
    ~Linien() {
        if (f) zeich_fenster().update();
    }
    Linien(const Linien&) = delete;
    Linien& operator=(const Linien&) = delete;
    // White as wide as the track's full line: it covers a piece whether the drawing drew it
    // full or (with the points shown) thinner.
    void abdecken() {
        if (!f) return;
        f->set_fore_color(weiss);
        f->draw_width = einst().font_size[14];
    }
    // The colour of the track's piece from point i - 1 to point i, as wide as the drawing
    // draws the track's lines (thinner while the points are shown or hand drawing is on).
    void stueck_farbe(int32_t i) {
        if (!f) return;
        f->set_fore_color(app::color_rgb(farben.stueck(i)));
        f->draw_width = draw::track_zeichenbreite(draw::track_punkte_gezeigt());
    }
    // The colour of point i itself.
    void punkt_farbe(int32_t i) {
        if (f) f->set_fore_color(app::color_rgb(farben.punkt(i)));
    }
    void linie(float x1, float y1, float x2, float y2) {
        if (!f) return;
        if (x1 <= draw::nicht_zeichenbar || x2 <= draw::nicht_zeichenbar) return;
        f->line(x1, y1, x2, y2);
    }
    void zu_punkt(float x, float y, int32_t i) {
        float px = 0, py = 0;
        draw::trackp_xy(i, px, py);
        linie(x, y, px, py);
    }
    void zwischen(int32_t i, int32_t k) {
        float x = 0, y = 0;
        draw::trackp_xy(i, x, y);
        zu_punkt(x, y, k);
    }
};

// The line pieces at the points von .. bis: from the point before and to the point after
// each, in white or (farbig) in the track's colours.
void bereich_linien(Linien& l, int32_t von, int32_t bis, bool farbig) {
    for (int32_t i = von; i <= bis; ++i) {
        if (draw::trackp_verbunden(i)) {
            if (farbig) l.stueck_farbe(i);
            l.zwischen(i - 1, i);
        }
        if (draw::trackp_verbunden(i + 1)) {
            if (farbig) l.stueck_farbe(i + 1);
            l.zwischen(i, i + 1);
        }
    }
}

// The grabbed point (or the marked range around it) moves to the release point; moved
// points keep their track.
void verschieben(const MausArgs& a) {
    app::AppState& s = app::state();
    app::DrawSettings& e = einst();
    draw::DrawState& d = draw::state();
    const int32_t i = e.treffer_tp;
    const float X = mm_x(a.x), Y = mm_y(a.y);
    geo::pos_rec P;
    draw::xy_to_wgs(X, Y, P, 0);
    float dist = 0;
    int16_t richtung = 0;
    geo::dist_int(P, punkt_pos(d.trackp.at(static_cast<size_t>(i))), dist, richtung);
    const bool bereich = s.mark_von <= i && i <= s.mark_bis;
    int antwort = platform::vbYes;
    if (a.shift == 0)
        antwort = platform::MsgBox(app::res_txt(bereich ? 5506 : 5505, dist_text(dist, richtung), "#", "#"),
                                   platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
    line_loeschen();
    if (antwort != platform::vbYes) return;
    undo_kopie();
    model::save_state().track_geaendert = true;

    if (bereich) {
        const int32_t von = std::max<int32_t>(s.mark_von, 0), bis = std::min<int32_t>(s.mark_bis, d.trackp_max);
        float gx = 0, gy = 0;
        draw::trackp_xy(i, gx, gy);
        const float ox = X - gx, oy = Y - gy;
        Linien l;
        l.abdecken();
        bereich_linien(l, von, bis, false);
        // The screen places before the move, so that every point keeps the same offset.
        std::vector<std::pair<float, float>> alt(static_cast<size_t>(bis - von + 1));
        for (int32_t k = von; k <= bis; ++k) draw::trackp_xy(k, alt[static_cast<size_t>(k - von)].first, alt[static_cast<size_t>(k - von)].second);
        for (int32_t k = von; k <= bis; ++k) {
            const auto [sx, sy] = alt[static_cast<size_t>(k - von)];
            // A point with no place on the drawing has no screen place to move from.
            if (sx <= draw::nicht_zeichenbar || sy <= draw::nicht_zeichenbar) continue;
            draw::trackp_rec& p = d.trackp[static_cast<size_t>(k)];
            geo::pos_rec q;
            q.lat = p.lat;
            q.lon = p.lon;
            draw::xy_to_wgs(sx + ox, sy + oy, q, 0);
            p.lat = q.lat;
            p.lon = q.lon;
            p.scr_x = 0;
        }
        draw::track_kumulieren();
        bereich_linien(l, von, bis, true);
        return;
    }

    float ax = 0, ay = 0;
    draw::trackp_xy(i, ax, ay);
    // The point moves first, so that its pieces take the colours of its new place.
    draw::trackp_rec& p = d.trackp.at(static_cast<size_t>(i));
    p.lat = P.lat;
    p.lon = P.lon;
    p.scr_x = 0;
    draw::track_kumulieren();
    const draw::Zeichnung& zn = d.zeichnung;
    if (X >= 0 && X <= zn.feld_breite && Y >= 0 && Y <= zn.feld_hoehe && i > 0) {
        Linien l;
        if (draw::trackp_verbunden(i)) {
            l.abdecken();
            l.zu_punkt(ax, ay, i - 1);
            l.stueck_farbe(i);
            l.zu_punkt(X, Y, i - 1);
        }
        if (draw::trackp_verbunden(i + 1)) {
            l.abdecken();
            l.zu_punkt(ax, ay, i + 1);
            l.stueck_farbe(i + 1);
            l.zu_punkt(X, Y, i + 1);
        }
    }
    draw::mark_zeigen(X, Y, 0);
}

// The drawing shows a view, so that a click has a position: a scale and a view box (a pass
// that found nothing to show leaves the box empty).
bool sicht_gezeichnet() { return draw::state().zeichnung.massstab > 0 && !engine::box_leer(); }

// The panel's follow option: read and set (the panel's box when it exists).
int16_t auto_pan_wert() { return draw::auswert_panel().auto_pan; }
void auto_pan_setzen(int16_t v) {
    if (zeich_nachbarn().auto_pan_setzen) zeich_nachbarn().auto_pan_setzen(v);
    draw::auswert_panel().auto_pan = v;
}

// A new point at the click, right after the current point; it becomes the current point.
void einfuegen(const MausArgs& a) {
    app::AppState& s = app::state();
    app::DrawSettings& e = einst();
    draw::DrawState& d = draw::state();
    const float X = mm_x(a.x), Y = mm_y(a.y);
    undo_kopie(1);
    const int32_t c = draw::trackp_akt();
    const int32_t max = d.trackp_max + 1;
    if (d.trackp.size() < static_cast<size_t>(max) + 1) d.trackp.resize(static_cast<size_t>(max) + 1);
    d.trackp_max = max;
    model::save_state().track_geaendert = true;
    const int32_t n = std::min(c + 1, max);
    // The points after the current one move up by one.
    std::move_backward(d.trackp.begin() + n, d.trackp.begin() + max, d.trackp.begin() + max + 1);
    // The new point starts empty: no text, photos or mark of the point it was copied from.
    draw::trackp_rec neu;
    geo::pos_rec P;
    draw::xy_to_wgs(X, Y, P, 0);
    neu.lat = P.lat;
    neu.lon = P.lon;
    neu.time = 0;
    neu.alt = draw::alt_none;
    // The first point of a drawing starts a segment; drawn after the last point it starts the
    // drawn track too, so that the points are the track of its own name and not the end of
    // the track before.
    const bool erster = e.zeich_st.handz.value == 1;
    neu.seg_start = erster ? -1 : 0;
    e.zeich_st.handz.value = 2;
    neu.trk_start = n == 0 || (erster && n == max) ? 1 : 0;
    neu.scr_x = 0;
    neu.diag_x = -1;
    neu.value = draw::kein_wert;
    // A point that starts the drawn track is of its name; any other belongs to the track of
    // the point before it, so that points drawn into a loaded track keep that track's name.
    neu.trk_no = neu.trk_start != 0 ? d.track_max : d.trackp[static_cast<size_t>(n) - 1].trk_no;
    neu.colour = 1;
    neu.pulse = draw::pulse_none;
    d.trackp[static_cast<size_t>(n)] = std::move(neu);
    // The marked range keeps its points.
    if (s.mark_von >= n) ++s.mark_von;
    if (s.mark_bis >= n) ++s.mark_bis;
    draw::track_kumulieren();

    const int16_t folgen = auto_pan_wert();
    auto_pan_setzen(0);
    draw::trackp_akt_setzen(n);
    const draw::Zeichnung& zn = d.zeichnung;
    if (e.zeich_status > 0 && X >= 0 && X <= zn.feld_breite && Y >= 0 && Y <= zn.feld_hoehe && n > 0) {
        const bool segment = d.trackp[static_cast<size_t>(n)].seg_start != 0;
        Linien l;
        // The point's own colour, read before the piece after it (the colour walk goes
        // forward: a point asked after a later one starts it again from the first point).
        const int16_t farbe = l.f ? l.farben.punkt(n) : int16_t{0};
        if (segment) {
            // The circle as the drawing draws it at a segment start while hand drawing is on.
            l.punkt_farbe(n);
            if (l.f) {
                l.f->draw_width = draw::track_zeichenbreite(draw::track_punkte_gezeigt());
                l.f->circle(X, Y, e.font_size[20] / 5.0f);
            }
        } else {
            // Between the points' own places on the drawing, as every later drawing of the
            // track draws the pieces.
            if (draw::trackp_verbunden(n + 1)) {
                l.abdecken();
                l.zwischen(n - 1, n + 1);
            }
            l.stueck_farbe(n);
            l.zwischen(n - 1, n);
            if (draw::trackp_verbunden(n + 1)) {
                l.stueck_farbe(n + 1);
                l.zwischen(n, n + 1);
            }
        }
        // The point keeps the colour it was drawn with, as the drawing leaves it in its points
        // (a highlight of the range over it takes that colour).
        if (l.f) d.trackp[static_cast<size_t>(n)].colour = farbe;
    }
    line_loeschen();
    draw::mark_zeigen(X, Y, 0);
    auto_pan_setzen(folgen);
    e.treffer_tp = -1;
}

} // namespace

bool handz_zweig(MausArgs& a) {
    app::DrawSettings& e = einst();
    const float dx = std::abs(a.x - e.maus_x), dy = std::abs(a.y - e.maus_y);
    const bool klick = dx < a.radius && dy < a.radius;
    if (klick) {
        if (sicht_gezeichnet()) {
            einfuegen(a);
        } else {
            // Without a view a click has no position: no point, and the first such click
            // says what to do.
            line_loeschen();
            e.treffer_tp = -1;
            if (!e.zeich_st.handz_ohne_sicht_gemeldet) {
                e.zeich_st.handz_ohne_sicht_gemeldet = true;
                platform::MsgBox(app::res_txt(txt_ohne_sicht), platform::vbOKOnly | platform::vbInformation);
            }
        }
        return false;
    }
    if (e.treffer_tp >= 0) verschieben(a);
    return true;
}

void tp_zweig(MausArgs& a) {
    app::AppState& s = app::state();
    app::DrawSettings& e = einst();
    const int32_t p = trackpunkt_suchen(a.x, a.y);
    line_loeschen();
    // A drag between two points marks the range, also one that ends on the first points.
    if (p >= 0 && p != e.treffer_tp) {
        s.mark_von = e.treffer_tp;
        s.mark_bis = p;
        if (s.mark_von > s.mark_bis) std::swap(s.mark_von, s.mark_bis);
        draw::zeich_bereich_auftrag(1, s.mark_von, s.mark_bis);
        if (s.mark_von >= 0 && s.mark_bis > 0) draw::auswert();
    } else if (p >= 0) {
        if (!e.track_edit_aktiv) {
            if (zeich_nachbarn().edit_panel_zeigen) zeich_nachbarn().edit_panel_zeigen();
            e.track_edit_aktiv = true;
        }
        draw::trackp_akt_setzen(p);
    }
    e.treffer_tp = -1;
}

void tp_rahmen_zweig(MausArgs& a) {
    app::DrawSettings& e = einst();
    e.treffer_tp = -1;
    if (a.x < e.maus_x) std::swap(a.x, e.maus_x);
    if (a.y < e.maus_y) std::swap(a.y, e.maus_y);
    float x = -1, y = 0;
    int32_t rot = 255;
    draw::gummiband_linie(x, y, rot);
    if (a.x >= e.maus_x + a.radius || a.y >= e.maus_y + a.radius) {
        draw::bereich_info(mm_x(e.maus_x), mm_y(e.maus_y), mm_x(a.x), mm_y(a.y));
        draw::auswert();
    } else if (e.track_edit_aktiv) {
        mm_wayp_zeigen(zeich_fenster(), 'A');
    }
}

void tp_diag_zweig(MausArgs& a) {
    app::AppState& s = app::state();
    app::DrawSettings& e = einst();
    const draw::DrawState& d = draw::state();
    if (a.x < e.maus_x) std::swap(a.x, e.maus_x);
    line_loeschen();
    const float links = mm_x(e.maus_x), rechts = mm_x(a.x);
    auto erster_ab = [&](float x, int32_t sonst) {
        for (int32_t i = 0; i <= d.trackp_max; ++i)
            if (d.trackp[static_cast<size_t>(i)].diag_x >= x) return i;
        return sonst;
    };
    const int32_t von = erster_ab(links, 0);
    const int32_t bis = erster_ab(rechts, d.trackp_max);
    if (bis == von) {
        draw::trackp_akt_setzen(von);
    } else {
        s.mark_von = von;
        s.mark_bis = bis;
        draw::zeich_bereich_auftrag(1, s.mark_von, s.mark_bis);
        if (s.mark_von >= 0 && s.mark_bis > 0) draw::auswert();
    }
    e.treffer_tp = -1;
}

bool im_diag_band(float x, float y, float& oben) {
    const ZeichNachbarn& n = zeich_nachbarn();
    float l = n.diag_x_links, r = n.diag_x_rechts, o = n.diag_y_oben, u = n.diag_y_unten;
    if (r < l) {
        // The band the last drawing left, when it drew a diagram.
        const draw::Zeichnung& zn = draw::state().zeichnung;
        if (zn.diag_hoehe <= 0 || einst().zeich_st.zeigen_diag.value != 1) return false;
        l = px_x(zn.diag_x_links);
        r = px_x(zn.diag_x_rechts);
        o = px_y(zn.diag_y_oben);
        u = px_y(zn.diag_y_unten);
    }
    oben = o;
    return l <= x && x <= r && o <= y && y <= u;
}

namespace {

// The chooser among the runs of a frame: the first run marked as it opens, each change of
// the selection marking the runs chosen.
void laeufe_waehlen(draw::SelTrackBereich& s) {
    SelTrack& d = seltrack_fenster();
    d.sequence->setText(platform::to_qstring(s.sequence));
    d.Tracklist->clear();
    for (const std::string& t : s.Tracklist) d.Tracklist->addItem(platform::to_qstring(t));
    d.Label1->setText(platform::to_qstring(s.Label1));
    if (s.gewaehlt >= 0 && s.gewaehlt < d.Tracklist->count()) d.Tracklist->setCurrentRow(s.gewaehlt);
    d.incl->setVisible(s.incl_visible);
    d.zeigen();
}

} // namespace

void zeich_tp_installieren() {
    draw::mark_befehl_nachbarn().seltrack_zeigen = laeufe_waehlen;
    ZeichNachbarn& n = zeich_nachbarn();
    n.handz_zweig = handz_zweig;
    n.tp_zweig = tp_zweig;
    n.tp_rahmen_zweig = tp_rahmen_zweig;
    n.tp_diag_zweig = tp_diag_zweig;
}

} // namespace ui
