/*
 * Finds stretch and shear from a third point. A call with modus 0 stores the point's picture
 * pixels, and a call with modus 1 takes the place on the drawing where it belongs. suchen then
 * varies the two sliders, recomputing the calibration through cal_punkt_setzen at each trial,
 * until the two places lie as close as it can get them. The user's answer keeps, swaps, zeroes or
 * undoes the result.
 */
#include "draw/calp3.h"

#include <exception>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/cal_feinjust.h"
#include "draw/cal_punkt.h"
#include "draw/karte_cal.h"
#include "draw/projektion.h"
#include "platform/boxes.h"

namespace draw {

namespace {

Calp3 g_c3;

int16_t& cal_modus() { return app::state().zeich_einst.cal_modus; }

void zeiger(int z) {
    if (g_c3.zeiger) g_c3.zeiger(z);
}

// The sliders set as their change handlers see it, and the calibration values.
void regler(int16_t d, int16_t s) {
    Kalibrierung& c = kalibrierung();
    if (c.panel.dehn_w != d) dehn_w_change(d);
    if (c.panel.Scher_w != s) scher_w_change(s);
    c.cal_dehnung = d / 10.0f;
    c.cal_scherung = s / 20.0f;
}

struct Runde {
    int zahl = 0;
    int16_t d = 0, s = 0;
};

// The pattern search for the click at x, y; false when the dialog was not reached.
bool suchen(float x, float y, Runde& runde, int16_t& d0, int16_t& s0, int16_t& d, int16_t& s) {
    geo::pos_rec p3;
    // Converted once, under the starting calibration, so the target stays a fixed geographic
    // position while the trials alter the map and may move the view.
    xy_to_wgs(x, y, p3, 0);
    CalPanel& pn = kalibrierung().panel;
    d0 = d = pn.dehn_w;
    s0 = s = pn.Scher_w;
    int step = 16;
    static constexpr int richtung[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    int r = 0;
    // Squared screen distance between the target and the stored picture point; the square is
    // enough for comparing. It is valid only after cal_punkt_setzen has applied the trial values.
    auto abstand = [&] {
        float sx = 0, sy = 0, tx = 0, ty = 0;
        wgs_to_screen(p3, sx, sy, 0);
        calpunkt2_xy(g_c3.cal_punkt3[0], g_c3.cal_punkt3[1], tx, ty);
        return (ty - sy) * (ty - sy) + (tx - sx) * (tx - sx);
    };
    float err = abstand();
    bool bereich = false;
    for (;;) {
        // A trial beyond a slider's end stops the whole search, even if a better value was found
        // before; the starting values are restored below.
        const int d1 = d + step * richtung[r][0];
        if (d1 < dehn_w_min || d1 > dehn_w_max) {
            bereich = true;
            break;
        }
        dehn_w_change(static_cast<int16_t>(d1));
        kalibrierung().cal_dehnung = d1 / 10.0f;
        const int s1 = s + step * richtung[r][1];
        if (s1 < scher_w_min || s1 > scher_w_max) {
            bereich = true;
            break;
        }
        scher_w_change(static_cast<int16_t>(s1));
        kalibrierung().cal_scherung = s1 / 20.0f;
        cal_punkt_setzen();
        const float e = abstand();
        // A step that is no worse is kept and repeated in the same direction; otherwise the next
        // of the eight directions is tried. When all are used up the step halves: 16, 8, 4, 2, 1.
        if (e <= err) {
            d = static_cast<int16_t>(d1);
            s = static_cast<int16_t>(s1);
            err = e;
            continue;
        }
        if (++r < 8) continue;
        r = 0;
        if (step > 1) {
            step /= 2;
            continue;
        }
        ++runde.zahl;
        // At step 1 the directions are gone through again until two rounds end on the same pair;
        // 100 then forces the exit. Otherwise the count ends the search after 20 rounds.
        if (runde.zahl > 1 && d == runde.d && s == runde.s) runde.zahl = 100;
        if (runde.zahl > 20) break;
        runde.d = d;
        runde.s = s;
    }
    // The sliders still hold the last rejected trial, so the best pair must be put back before
    // cal_punkt_setzen reads them.
    if (!bereich) regler(d, s);
    cal_modus() = 1;
    cal_punkt_setzen();
    zeiger(0);
    if (bereich) {
        platform::MsgBox(app::res_txt(5644), platform::vbCritical);
        regler(d0, s0);
        cal_punkt_setzen();
        return false;
    }
    if (d == d0 && s == s0) {
        platform::MsgBox(app::res_txt(5645), platform::vbCritical);
        return false;
    }
    return true;
}

} // namespace

Calp3& calp3_state() { return g_c3; }
void reset_calp3() { g_c3 = Calp3{}; }

void calp3(int16_t& modus, float x, float y) {
    try {
        if (modus == 0) {
            cal_modus() = 2;
            g_c3.cal_punkt3[0] = x;
            g_c3.cal_punkt3[1] = y;
            zeiger(1);
            if (g_c3.hinweis) g_c3.hinweis(app::res_txt(5643));
            return;
        }
        if (modus != 1) return;
        Runde runde;
        for (;;) {
            int16_t d0 = 0, s0 = 0, d = 0, s = 0;
            if (!suchen(x, y, runde, d0, s0, d, s)) return;
            const std::string res =
                app::res_txt(5646) + "\n" +
                app::res_txt(5649, regler_wert(d0, false) + "   " + regler_wert(s0, true) + "\n",
                             regler_wert(d, false) + "   " + regler_wert(s, true));
            // Without an installed dialog the answer is 12, which falls to the default branch and
            // restores the starting values.
            const int16_t antwort = g_c3.frage ? g_c3.frage(res, x, y) : int16_t(12);
            cal_modus() = antwort;
            switch (antwort) {
            case 10:
                cal_modus() = 1;
                return;
            // Swaps the roles of the two places and searches again. The old calibration is
            // restored first, since both conversions depend on it, and nx, ny are taken before
            // cal_punkt3 is overwritten.
            case 11: {
                regler(d0, s0);
                cal_punkt_setzen();
                float nx = 0, ny = 0, px = 0, py = 0;
                calpunkt2_xy(g_c3.cal_punkt3[0], g_c3.cal_punkt3[1], nx, ny);
                calpunkt1_xy(x, y, px, py);
                g_c3.cal_punkt3[0] = px;
                g_c3.cal_punkt3[1] = py;
                x = nx;
                y = ny;
                cal_modus() = 2;
                continue;
            }
            case 13:
                regler(0, 0);
                cal_punkt_setzen();
                cal_modus() = 1;
                return;
            default:
                regler(d0, s0);
                cal_punkt_setzen();
                cal_modus() = 1;
                return;
            }
        }
    } catch (const std::exception& e) {
        platform::MsgBox(e.what() + std::string(" in calp3"), platform::vbCritical);
    }
}

} // namespace draw
