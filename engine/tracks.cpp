// The tracks: every track point joined to the one before, coloured per track or by the
// colour classes, broken at segment starts and at the edge of the drawing field, with the
// drawn points in the hit map, an optional white underlay over a map and, on a printout,
// the legend of the colour classes written upwards along the left edge.
#include <array>
#include <string>

#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tempo.h"
#include "app/translation_text.h"
#include "draw/colour_classes.h"
#include "draw/projektion.h"
#include "draw/rotated_labels.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "draw/treffer.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "engine/zeichnen.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace engine {

namespace {

constexpr uint32_t weiss = 0xFFFFFF;
constexpr int txt_tracks = 5070;
constexpr int txt_klassen_falsch = 5999;

// The colour classes of mode m can colour nothing sensibly (text 5999).
bool klassen_unbrauchbar(int16_t m) {
    const app::DrawSettings& z = app::state().zeich_einst;
    const std::array<int16_t, 3>& f = z.lfarbe_farbe[static_cast<size_t>(m)];
    const std::string s0 = platform::Trim(z.zeich_st.Lfarbe_schwelle[0]);
    const std::string s1 = platform::Trim(z.zeich_st.Lfarbe_schwelle[1]);
    if (f[0] == f[1] || s0.empty()) return true;
    if (!s1.empty()) return f[0] == f[2] || f[1] == f[2] || !(app::std_min_parse(s0) < app::std_min_parse(s1));
    return f[1] == 7;
}

// The part of the segment from (x1, y1) to (x2, y2) on the window and, when printing, on
// the printer: the whole segment when it starts inside, else only what lies in the field.
void segment(Durchgang& d, bool ganz, float x1, float y1, float x2, float y2, uint32_t farbe) {
    platform::Zeichenflaeche& f = d.fenster();
    const int32_t druck_farbe = print::state().druck_farbe;
    if (ganz) {
        f.line(x1, y1, x2, y2);
        if (d.ziel == 1) d.drucker().line(x1, y1, x2, y2, static_cast<uint32_t>(druck_farbe));
    } else {
        draw::linie_clip(f, x1, y1, x2, y2, static_cast<int32_t>(farbe));
        if (d.ziel == 1) draw::linie_clip(d.drucker(), x1, y1, x2, y2, druck_farbe);
    }
}

// One walk over all track points: the main walk (colours, hit map, circles and the points'
// colour fields) or the white underlay. False when the pass must go to its closing steps.
bool gang(Durchgang& d, bool unterlage, int16_t m, bool& klassen) {
    draw::DrawState& ds = draw::state();
    draw::Zeichnung& zn = ds.zeichnung;
    const app::AppState& a = app::state();
    platform::Zeichenflaeche& f = d.fenster();
    const bool drucken = d.ziel == 1;
    const bool punkte = draw::track_punkte_gezeigt();
    const float radius = a.zeich_einst.font_size[20] / 5.0f;
    // The underlay keeps a break across repeated positions whatever the setting.
    const bool pause_regel = unterlage || state().pause_inst == -1;
    const float w = zn.feld_breite, h = zn.feld_hoehe;
    Takt takt(d);

    bool innen_vorher = false;
    bool bruch = true;
    bool vorpunkt = false; // the point before has a place on the drawing
    float px = 0, py = 0;
    for (int32_t i = 0; i <= ds.trackp_max; ++i) {
        float x = 0, y = 0;
        draw::trackp_xy(i, x, y);
        draw::trackp_rec& p = ds.trackp[static_cast<size_t>(i)];
        uint32_t farbe = weiss;
        int16_t c = 1;
        if (!unterlage) {
            c = draw::trackp_farbe(i);
            if (c == 0) c = 1;
            else klassen = true;
            p.colour_class = c;
            // The segment into point i keeps the colour of the track point i - 1 belongs to.
            int16_t nr = c;
            if (m == 0 && i > 0 && ds.trackp[static_cast<size_t>(i) - 1].colour != 0)
                nr = ds.trackp[static_cast<size_t>(i) - 1].colour;
            farbe = static_cast<uint32_t>(app::color_rgb(nr));
            f.set_fore_color(static_cast<int32_t>(farbe));
            if (drucken && a.druck_sw) {
                d.drucker().set_fore_color(static_cast<int32_t>(farbe));
                print::state().druck_farbe = static_cast<int32_t>(farbe);
            }
        }
        if (p.seg_start != 0) bruch = true;
        // A point without a place on the drawing breaks the line: nothing leads into it or
        // out of it (rather than a line towards the corner).
        const bool platz = x != draw::nicht_zeichenbar && y != draw::nicht_zeichenbar;
        const bool innen = platz && x >= 0 && x <= w && y >= 0 && y <= h;
        if (innen) {
            if (!unterlage) {
                zn.pixel_treffer.at(static_cast<int32_t>(platform::round_half_even(x)),
                                    static_cast<int32_t>(platform::round_half_even(y)), 0) = 1;
                d.inhalt_flags |= 2;
                p.colour = c;
            }
            if (!bruch && vorpunkt) segment(d, innen_vorher, px, py, x, y, farbe);
            if (!unterlage && (punkte || bruch)) f.circle(x, y, radius, static_cast<uint32_t>(app::color_rgb(c)));
        } else {
            if (!unterlage) p.colour = 0;
            if (platz && !bruch && vorpunkt) segment(d, false, px, py, x, y, farbe);
        }
        innen_vorher = innen;
        vorpunkt = platz;
        // A break survives a point that repeats the position before it (a pause recorded as
        // repeated points) and a point that cannot be placed.
        if (platz) {
            if (i > 0 && pause_regel) {
                const draw::trackp_rec& v = ds.trackp[static_cast<size_t>(i) - 1];
                if (p.lat != v.lat || p.lon != v.lon) bruch = false;
            } else {
                bruch = false;
            }
        }
        px = x;
        py = y;
        // The once-a-second test at every eighth point: reading the clock for each point
        // costs about as much as placing it.
        if ((i & 7) == 0 &&
            takt.schritt(ds.trackp_max > 0 ? static_cast<float>(i) / static_cast<float>(ds.trackp_max) : 1.0f))
            return false;
    }
    return true;
}

// The legend of the colour classes on a printout, rotated along the left edge.
void legende(Durchgang& d, int16_t m) {
    const app::DrawSettings& z = app::state().zeich_einst;
    platform::Zeichenflaeche& f = d.fenster();
    platform::Zeichenflaeche& dr = d.drucker();
    print::PrintState& pr = print::state();
    d.spalte_y -= 2;
    f.set_font_size(z.font_size[4]);
    dr.set_font_size(z.font_size[5]);
    f.set_fore_color(0);
    // The unit is what the list entry holds in brackets.
    const std::string eintrag = app::Lfarbe_sel_texte()[static_cast<size_t>(m)];
    std::string u;
    const size_t klammer = eintrag.find('(');
    if (klammer != std::string::npos) {
        u = eintrag.substr(klammer + 1);
        if (!u.empty()) u.pop_back();
    }
    const std::array<std::string, 2>& s = z.lfarbe_schwellen[static_cast<size_t>(m)];
    const std::array<int16_t, 3>& farbe = z.lfarbe_farbe[static_cast<size_t>(m)];
    auto eintragen = [&](const std::string& text, int16_t klasse) {
        pr.druck_farbe = app::color_rgb(farbe[static_cast<size_t>(klasse)]);
        draw::beschriftung_zeichnen(text, d.spalte_x, d.spalte_y, d.ziel, 90);
        d.spalte_y = dr.CurrentY;
    };
    eintragen("<" + s[0] + " " + u + " ", 0);
    eintragen(">" + s[0] + " " + u + " ", 1);
    if (!s[1].empty()) {
        eintragen(">" + s[1] + " " + u + " ", 2);
        d.spalte_y -= 1;
    }
}

} // namespace

Schritt tracks_zeichnen(Durchgang& d) {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    if (stufe_beginnen(app::res_txt(txt_tracks))) return Schritt::abschluss;

    const int16_t index = z.zeich_st.Lfarbe_sel.list_index;
    const int16_t m = index >= 0 && index <= 5 ? index : 0;
    z.lfarbe_modus = m;
    if (m != 0 && d.hinweis_text.empty() && klassen_unbrauchbar(m)) d.hinweis_text = app::res_txt(txt_klassen_falsch);

    platform::Zeichenflaeche& f = d.fenster();
    const bool drucken = d.ziel == 1;
    const std::array<int16_t, 22>& fs = z.font_size;
    const bool punkte = draw::track_punkte_gezeigt();
    bool klassen = false;

    if (z.zeich_st.zeigen_k.value != 0 && z.zeich_st.zeigen_k_w.value != 0) {
        f.set_fore_color(static_cast<int32_t>(weiss));
        f.draw_width = static_cast<int16_t>(punkte ? 3 : 3 * fs[14]);
        if (drucken) {
            platform::Zeichenflaeche& dr = d.drucker();
            dr.draw_width = static_cast<int16_t>(5 * fs[15]);
            dr.set_fore_color(static_cast<int32_t>(weiss));
            print::state().druck_farbe = static_cast<int32_t>(weiss);
        }
        if (!gang(d, true, m, klassen)) return Schritt::abschluss;
    }

    f.draw_width = draw::track_zeichenbreite(punkte);
    // The circles at every point stay on the picture for the range drawing.
    draw::state().zeichnung.punkte_gezeigt = punkte;
    if (drucken) {
        platform::Zeichenflaeche& dr = d.drucker();
        dr.draw_width = fs[15];
        dr.set_fore_color(0);
        print::state().druck_farbe = 0;
    }
    if (fs[19] != 0) {
        f.draw_mode = platform::mode_mask_pen;
        if (drucken) d.drucker().draw_mode = platform::mode_mask_pen;
    }
    app::job_windows().op_cls();
    const bool fertig = gang(d, false, m, klassen);
    f.draw_mode = platform::mode_copy_pen;
    if (drucken) d.drucker().draw_mode = platform::mode_copy_pen;
    if (!fertig) return Schritt::abschluss;

    if (d.hinweis_text.empty() && m > 0 && !klassen) {
        static constexpr int ohne_werte[6] = {0, 6500, 6501, 6500, 6501, 6499};
        d.hinweis_text = app::res_txt(ohne_werte[m]);
    }
    if (d.ziel > 0 && m > 0) legende(d, m);
    return Schritt::weiter;
}

} // namespace engine
