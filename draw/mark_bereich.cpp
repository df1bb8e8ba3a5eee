#include "draw/mark_bereich.h"

#include <exception>

#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/colour_classes.h"
#include "draw/current_point.h"
#include "draw/gummiband.h"
#include "draw/projektion.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "draw/treffer.h"
#include "platform/error.h"
#include "platform/events.h"
#include "print/druck_hilfen.h"

namespace draw {

namespace {

constexpr int txt_weiss = 4830;      // progress: the stretch is taken off the picture
constexpr int txt_normal = 4840;     // progress: the stretch is drawn again
constexpr int txt_hervor = 4860;     // progress: the range is highlighted
constexpr int txt_abgebrochen = 2656;
constexpr uint32_t weiss = 0xFFFFFF;

// The user stopped the pass (the abort flag was set while events ran).
struct Abbruch {
    int16_t flag;
};

struct Stift {
    bool weiss = false;  // white whatever the colour
    int16_t modus = platform::mode_copy_pen;
    int16_t breite = 1;
    // The circles the drawing draws at the points of the stretch (segment starts, every point
    // while the points are shown) too: a stretch painted white loses them with its lines,
    // one drawn again gets them back.
    bool kreise = false;
};

void stift_setzen(print::Ausgabe& f, const Stift& s) {
    f.draw_mode = s.modus;
    f.draw_width = s.breite;
    f.draw_style = platform::style_solid;
}

// One pass over a .. b (b is cut to the last point and written back).
void durchgang(print::Ausgabe& f, int16_t art, int32_t a, int32_t& b, const Stift& stift, int16_t& bruch,
               double& pumpzeit, bool& gepumpt) {
    DrawState& d = state();
    const app::DrawSettings& z = app::state().zeich_einst;
    const Zeichnung& zn = d.zeichnung;
    stift_setzen(f, stift);
    float vx = nicht_zeichenbar, vy = 0;
    bool innen_vorher = false;
    if (b > d.trackp_max) b = d.trackp_max;
    const bool hervor = art == 1 || art == -1;
    // The circles as the picture shows them: at every point when its drawing showed the
    // points.
    const bool punkte = zn.punkte_gezeigt;
    const float radius = z.font_size[20] / 5.0f;
    for (int32_t i = 0; i <= b; ++i) {
        uint32_t farbe = 0;
        int16_t klasse = 1;
        if (hervor) {
            // The highlight reads only what it draws: it starts at the point before the range.
            if (i < a - 1) i = a - 1;
            if (i < 0) i = 0;
            farbe = static_cast<uint32_t>(app::color_rgb(d.trackp[static_cast<size_t>(i)].colour));
            // A circle drawn again takes the colour the drawing gave the point.
            if (d.trackp[static_cast<size_t>(i)].colour != 0) klasse = d.trackp[static_cast<size_t>(i)].colour;
        } else {
            // The colour classes keep running state from point 0 on.
            klasse = trackp_farbe(i);
            if (klasse == 0) klasse = 1;
            int16_t nr = klasse;
            if (i > 0 && z.lfarbe_modus == 0 && d.trackp[static_cast<size_t>(i) - 1].colour != 0)
                nr = d.trackp[static_cast<size_t>(i) - 1].colour;
            farbe = static_cast<uint32_t>(app::color_rgb(nr));
            d.trackp[static_cast<size_t>(i)].colour = klasse;
        }
        if (stift.weiss) farbe = weiss;
        f.set_fore_color(static_cast<int32_t>(farbe));
        float x = vx, y = vy;
        if (i >= a - 1) trackp_xy(i, x, y);
        const trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        bruch = static_cast<int16_t>(bruch | p.seg_start);
        const bool aussen = x < 0 || x > zn.feld_breite || y < 0 || y > zn.feld_hoehe;
        // The circle of a point inside, where the drawing draws one: the first point of the
        // track and of every segment, every point when the points were shown. Drawn again as
        // the drawing drew it; in white as wide as the track's line, the widest the drawing
        // draws circles with (with the points shown it draws them thinner; a click draws a
        // segment start's circle with the points shown).
        if (stift.kreise && i >= a && i <= b && !aussen && (punkte || bruch != 0 || i == 0)) {
            f.draw_width = stift.weiss ? track_linienbreite() : track_zeichenbreite(punkte);
            f.circle(x, y, radius, stift.weiss ? weiss : static_cast<uint32_t>(app::color_rgb(klasse)));
            f.draw_width = stift.breite;
        }
        if (i > a && i <= b) {
            if (aussen) {
                if (bruch == 0) {
                    if (vx > nicht_zeichenbar) linie_clip(f, vx, vy, x, y, static_cast<int32_t>(farbe));
                    innen_vorher = false;
                }
            } else {
                if (vx > nicht_zeichenbar && bruch == 0) {
                    if (innen_vorher) f.line(vx, vy, x, y);
                    else linie_clip(f, vx, vy, x, y, static_cast<int32_t>(farbe));
                }
                innen_vorher = true;
            }
            const double jetzt = platform::Timer();
            if (!gepumpt || jetzt - pumpzeit > 1) {
                platform::DoEvents();
                if (app::jobs().job_abbruch != 0) throw Abbruch{app::jobs().job_abbruch};
                gepumpt = true;
                pumpzeit = jetzt;
            }
        }
        if (i == 0 || p.lat != d.trackp[static_cast<size_t>(i) - 1].lat ||
            p.lon != d.trackp[static_cast<size_t>(i) - 1].lon)
            bruch = 0;
        vx = x;
        vy = y;
    }
}

// The leg from point i - 1 to point i where the drawing draws one, in the colour and as wide
// as it drew it: whole between two points inside the field, else the part in the field.
void bein(print::Ausgabe& f, int32_t i, StueckFarben& farben) {
    if (!trackp_verbunden(i)) return;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    trackp_xy(i - 1, x1, y1);
    trackp_xy(i, x2, y2);
    if (x1 == nicht_zeichenbar || y1 == nicht_zeichenbar || x2 == nicht_zeichenbar || y2 == nicht_zeichenbar)
        return;
    const DrawState& d = state();
    const Zeichnung& zn = d.zeichnung;
    auto innen = [&](float x, float y) { return x >= 0 && x <= zn.feld_breite && y >= 0 && y <= zn.feld_hoehe; };
    // The colour the drawing gave the leg: with the colours per track that of the point before,
    // else that of the point; the classes walked again for a point the drawing left no colour.
    int16_t nr = d.trackp[static_cast<size_t>(i)].colour;
    if (app::state().zeich_einst.lfarbe_modus == 0 && d.trackp[static_cast<size_t>(i) - 1].colour != 0)
        nr = d.trackp[static_cast<size_t>(i) - 1].colour;
    if (nr == 0) nr = farben.stueck(i);
    const int32_t farbe = app::color_rgb(nr);
    f.set_fore_color(farbe);
    f.draw_width = track_zeichenbreite(zn.punkte_gezeigt);
    if (innen(x1, y1) && innen(x2, y2)) f.line(x1, y1, x2, y2);
    else linie_clip(f, x1, y1, x2, y2, farbe);
}

void zeichnen(int16_t art, int32_t von, int32_t bis, bool eigener_job) {
    MarkBereichStand& st = mark_bereich_stand();
    if ((art == 1 || art == -1) && von == st.gefragt_von && bis == st.gefragt_bis) return;
    st.gefragt_von = von;
    st.gefragt_bis = bis;
    if (art == 0) {
        st.hervorgehoben = false;
        return;
    }
    app::JobState& j = app::jobs();
    const int16_t aussen = j.job_abbruch;
    j.job_abbruch = 0;
    bool abgebrochen = false;
    int16_t eigen = 0;
    print::Ausgabe* f = print::state().zeich;
    if (!zeich_ist_sichtbar() || !f) {
        if (!eigener_job) j.job_abbruch = aussen;
        return;
    }
    platform::SetBusyPointer(true);
    try {
        const int16_t w = track_linienbreite();
        int16_t bruch = 0;
        double pumpzeit = 0;
        bool gepumpt = false;
        try {
            if (art == 2 || art == 3) {
                const Stift s{art == 2, platform::mode_copy_pen, w, true};
                st.gezeichnet_von = von;
                st.gezeichnet_bis = bis;
                app::op_anz(app::res_txt(art == 2 ? txt_weiss : txt_normal));
                durchgang(*f, art, st.gezeichnet_von, st.gezeichnet_bis, s, bruch, pumpzeit, gepumpt);
            } else {
                if (st.hervorgehoben) {
                    app::op_anz(app::res_txt(txt_weiss));
                    st.hervorgehoben = false;
                    durchgang(*f, art, st.gezeichnet_von, st.gezeichnet_bis,
                              Stift{true, platform::mode_copy_pen, static_cast<int16_t>(3 * w)}, bruch, pumpzeit,
                              gepumpt);
                    app::op_anz(app::res_txt(txt_normal));
                    // The lines and the circles the white crossed, as the picture showed them
                    // (the lines thinner with the points shown), and the ends of the legs
                    // into the range and out of it that the wide white reached over: the leg
                    // into the range first, so that the circle at its first point lies on top
                    // as the drawing draws it.
                    StueckFarben farben;
                    bein(*f, st.gezeichnet_von, farben);
                    const Zeichnung& zn = state().zeichnung;
                    durchgang(*f, art, st.gezeichnet_von, st.gezeichnet_bis,
                              Stift{false, platform::mode_copy_pen, track_zeichenbreite(zn.punkte_gezeigt), true},
                              bruch, pumpzeit, gepumpt);
                    bein(*f, st.gezeichnet_bis + 1, farben);
                }
                const int16_t modus =
                    app::state().zeich_einst.font_size[19] != 0 ? platform::mode_mask_pen : platform::mode_copy_pen;
                if (von >= 0 && bis > 0) {
                    const int32_t akt = trackp_akt();
                    if (art != -1 && (akt == von || akt == bis)) mark_zeigen(-1);
                    st.gezeichnet_von = von;
                    st.gezeichnet_bis = bis;
                    app::op_anz(app::res_txt(txt_hervor));
                    durchgang(*f, art, st.gezeichnet_von, st.gezeichnet_bis,
                              Stift{false, modus, static_cast<int16_t>(3 * w)}, bruch, pumpzeit, gepumpt);
                    st.hervorgehoben = true;
                }
                f->draw_mode = platform::mode_copy_pen;
                f->draw_width = 1;
            }
        } catch (const Abbruch& a) {
            abgebrochen = true;
            eigen = a.flag;
        }
        f->refresh();
    } catch (const std::exception& e) {
        platform::report_error(e, "mark_bereich");
    }
    app::op_anz(abgebrochen ? app::res_txt(txt_abgebrochen) : std::string());
    // The job of its own owns the flag; a job that called it keeps its own stop or restart,
    // and a stop pressed while the stretch was drawn reaches it too.
    if (eigener_job) j.job_abbruch = 0;
    else j.job_abbruch = aussen != 0 ? aussen : eigen;
    platform::SetBusyPointer(false);
}

} // namespace

MarkBereichStand& mark_bereich_stand() {
    static MarkBereichStand s;
    return s;
}

void reset_mark_bereich() { mark_bereich_stand() = MarkBereichStand{}; }

void mark_bereich(int16_t art, int32_t von, int32_t bis) { zeichnen(art, von, bis, false); }

void mark_bereich_job(int16_t art, int32_t von, int32_t bis) { zeichnen(art, von, bis, true); }

void linie_clip_x(float& p1, float& q1, float& p2, float& q2, float c) {
    if (p1 == p2 || p2 == c) return;
    q1 = (c - p2) * (q1 - q2) / (p1 - p2) + q2;
    p1 = c;
    q2 = (q2 - q1) * (-c) / (p2 - c) + q1;
    p2 = 0;
}

} // namespace draw
