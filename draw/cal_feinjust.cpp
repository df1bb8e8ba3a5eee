/*
 * Turns two slider values, a percentage and an angle, into label texts and display flags in g_fj,
 * and notes the offset between the two reference points for their coupling. Each slider stores its
 * raw value in the panel and then runs regler_change with its own Regler constant. fest_click
 * measures the offset once, when the coupling is switched on; cal_punkt_change later applies it
 * whenever point 1 changes.
 */
#include "draw/cal_feinjust.h"

#include <exception>

#include "app/draw_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/cal_punkt.h"
#include "draw/karte_cal.h"
#include "geo/datum.h"
#include "geo/geodesy.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "platform/number.h"

namespace draw {

namespace {

Feinjust g_fj;

// One slider's constants. The raw value divided by teiler is the amount shown: 25 gives +2.5% for
// dehnung, 30 gives +1.50 degrees for scherung. gelb_ab is exclusive: dehnung is still plain at 50
// and yellow at 51.
struct Regler {
    int text;
    double teiler;
    const char* format;
    const char* einheit;
    int gelb_ab;
    int pause_schritt;
    const char* fehler;
};
constexpr Regler dehnung{5640, 10, "0.0", "%", 50, 10, " in dehn_w_Change"};
constexpr Regler scherung{5641, 20, "0.00", "\xB0", 60, 20, " in Scher_w_Change"};

void warten(double bis) {
    while (platform::Timer() < bis) {
    }
}

// r must be dehnung or scherung itself, not a copy, because its address selects the text.
void regler_change(const Regler& r, int16_t v, std::string& label, bool& gelb, bool& null_sichtbar) {
    try {
        label = regler_text(v, &r == &scherung);
        gelb = (v < 0 ? -v : v) > r.gelb_ab;
        null_sichtbar = v != 0;
        cal_modus_setzen();
        // Redraws and pauses only at whole units, 10 steps being 1% and 20 steps 1 degree; 0
        // counts as one too.
        if (v % r.pause_schritt == 0 && app::state().zeich_einst.cal_modus != 2) {
            // The clock counts on without a turn at midnight (whatever the machine's time
            // since its start), so the pause always ends.
            const double bis = platform::Timer() + 0.5;
            // bis was fixed before this call, so the redraw's own time counts towards the half
            // second.
            if (g_fj.neu_malen) g_fj.neu_malen();
            (g_fj.warten_bis ? g_fj.warten_bis : warten)(bis);
        }
    } catch (const std::exception& e) {
        platform::MsgBox(e.what() + std::string(r.fehler), platform::vbCritical);
    }
}

} // namespace

Feinjust& feinjust() { return g_fj; }
void reset_feinjust() { g_fj = Feinjust{}; }

std::string regler_text(int16_t v, bool scher) {
    if (v == 0) return app::res_txt((scher ? scherung : dehnung).text, app::res_txt(5630));
    return regler_wert(v, scher);
}

std::string regler_wert(int16_t v, bool scher) {
    const Regler& r = scher ? scherung : dehnung;
    std::string s = v > 0 ? "+" : "";
    s += platform::Format(v / r.teiler, r.format) + r.einheit;
    return app::res_txt(r.text, s);
}

void dehn_w_change(int16_t v) {
    // Stored first so that a redraw started by regler_change finds the new value.
    kalibrierung().panel.dehn_w = v;
    regler_change(dehnung, v, g_fj.dehn_t, g_fj.dehn_t_gelb, g_fj.dehn_0_sichtbar);
}

void scher_w_change(int16_t v) {
    kalibrierung().panel.Scher_w = v;
    regler_change(scherung, v, g_fj.Scher_t, g_fj.Scher_t_gelb, g_fj.scher_0_sichtbar);
}

void dehn_0_click() {
    // When the value is 0 already, a click causes no redraw, no pause and no call of
    // cal_modus_setzen.
    if (kalibrierung().panel.dehn_w != 0) dehn_w_change(0);
}

void scher_0_click() {
    if (kalibrierung().panel.Scher_w != 0) scher_w_change(0);
}

void fest_click(bool an) {
    g_fj.fest = an;
    const geo::GeoState& g = geo::state();
    const int16_t f = g.posform;
    bool gitter = f > 2;
    if (f >= geo::posform_builtin_anz) {
        const size_t k = static_cast<size_t>(f - geo::posform_builtin_anz);
        gitter = k < g.grid_tab.size() && g.grid_tab[k].kind == "   ";
    }
    g_fj.fest_gitter = gitter;
    if (!an) return;
    try {
        CalPanel& pn = kalibrierung().panel;
        geo::pos_rec p[2];
        for (int i = 0; i < 2; ++i) geo::koord_parse(pn.zone[i], pn.lon[i], pn.lat[i], p[i], -1, -1);
        if (!gitter) {
            float dist = 0, bear = 0;
            geo::dist_bear(p[1], p[0], dist, bear);
            g_fj.fest_versatz[0] = dist;
            g_fj.fest_versatz[1] = bear;
            return;
        }
        std::string zone, x, y;
        // Takes the zone from the view's centre and hands it on for both points, since differences
        // are meaningful only within one zone.
        geo::pos_text(g.box_mitte, zone, x, y, -1, -1);
        double e[2], n[2];
        for (int i = 0; i < 2; ++i) {
            geo::pos_text(p[i], zone, x, y, 1, -1);
            e[i] = platform::Val(x);
            n[i] = platform::Val(y);
        }
        // The offset is kept in kilometres, as koppeln expects: metre values 4512345 and 4513595
        // give 1.25.
        const double teiler = app::state().gitter_km ? 1 : 1000;
        g_fj.fest_versatz[0] = static_cast<float>((e[1] - e[0]) / teiler);
        g_fj.fest_versatz[1] = static_cast<float>((n[1] - n[0]) / teiler);
    } catch (const std::exception& e) {
        platform::MsgBox(e.what() + std::string(" in fest_Click"), platform::vbCritical);
    }
}

} // namespace draw
