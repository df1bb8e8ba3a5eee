/*
 * Connects the panel's option controls with the current map and the calibration.
 * cal_listen_fuellen sets the starting state: sliders first, through their change handlers, then
 * the resolution list, then the projection state in cal_ok_state(), which proj_change, proj_click
 * and cal_ok_click read later. The projection and resolution handlers do nothing while cal_modus
 * is 0, whereas the display mirrors and the preview switch work without that test.
 */
#include "draw/cal_optionen.h"

#include <algorithm>
#include <cmath>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/cal_feinjust.h"
#include "draw/ansicht.h"
#include "draw/cal_ok.h"
#include "draw/karte_cal.h"
#include "draw/zeich_auftrag.h"
#include "platform/number.h"

namespace draw {

namespace {

bool kalibriert() { return app::state().zeich_einst.cal_modus > 0; }

// A scan resolution as typed; one beyond the field's range counts as none.
int16_t dpi_von(const std::string& text) {
    // Val reads the leading number, so "300 dpi" gives 300. The range is tested before the cast
    // because a double outside int16_t has no defined conversion; 40000 gives 0.
    const double v = platform::round_half_even(platform::Val(text));
    return std::fabs(v) <= 32767 ? static_cast<int16_t>(v) : int16_t(0);
}

void neu_zeichnen() {
    const int16_t modus = 0;
    zeich_auftrag(modus);
}

} // namespace

// Only index 0 clears the projection, so a typed text with index -1 reaches the map. Nothing is
// redrawn here.
void proj_change() {
    if (!kalibriert()) return;
    const CalOk& ok = cal_ok_state();
    ansicht().karten[0].proj = ok.proj_index == 0 ? std::string() : ok.proj_text;
}

void proj_click() {
    if (!kalibriert()) return;
    const CalOk& ok = cal_ok_state();
    // Unlike in proj_change, a typed text (index -1) counts as no projection here, and the map is
    // redrawn at once.
    ansicht().karten[0].proj = ok.proj_index > 0 ? ok.proj_text : std::string();
    neu_zeichnen();
}

void scanres_change(const std::string& text) {
    if (!kalibriert()) return;
    cal_check();
    kalibrierung().scan_dpi = dpi_von(text);
}

void zeigen_cal_click(int welcher, int16_t wert) {
    auto& st = app::state().zeich_einst.zeich_st;
    // The order of this table is the meaning of welcher, so it must match the numbers the panel
    // passes.
    app::CheckBoxState* option[] = {&st.zeigen_w, &st.zeigen_t, &st.zeigen_g, &st.zeigen_k_b};
    if (welcher < 0 || welcher > 3) return;
    app::CheckBoxState& o = *option[welcher];
    if (o.value != wert) {
        o.value = wert;
        if (zeigen_option_geaendert) zeigen_option_geaendert(welcher);
    }
    // Mirrors 0 to 2 redraw even when the value was already set; mirror 3 leaves drawing to its
    // handler.
    if (welcher < 3) neu_zeichnen();
}

void zeigen_pend_click(bool an) {
    Kalibrierung& c = kalibrierung();
    c.panel.zeigen_pend = an;
    // A value of 1 marks a change not yet computed; after cal_punkt_setzen it is 2 and no new
    // preview is needed.
    if (an && c.cal_geaendert == 1) cal_ok_click(1);
}

CalListen cal_listen_fuellen(bool kal_da, const std::string& scan_key) {
    Kalibrierung& c = kalibrierung();
    // Hides the namespace's regler_wert, which returns a text. Slider units are tenths of stretch
    // and twentieths of shear: 1.5 gives 15 and 0.5 gives 10.
    auto regler_wert = [](double v) { return static_cast<int16_t>(platform::round_half_even(v)); };
    int16_t d = regler_wert(c.cal_dehnung * 10.0), s = regler_wert(c.cal_scherung * 20.0);
    if (!kal_da) {
        std::string t[3];
        size_t a = 0;
        // Splits the key at blanks; a missing part becomes an empty string, since a never passes
        // the end of the key.
        for (std::string& tok : t) {
            while (a < scan_key.size() && scan_key[a] == ' ') ++a;
            const size_t e = std::min(scan_key.find(' ', a), scan_key.size());
            tok = scan_key.substr(a, e - a);
            a = e;
        }
        // A number that is none is the missing key's 0; a large one goes to the slider's end.
        const auto gespeichert = [](const std::string& text, double faktor, int16_t min, int16_t max) {
            // Clamped as a double, before the cast to int16_t: a stored stretch of 500 becomes
            // 5000 and then 1500.
            return std::clamp(app::ini_zahl(text, app::ZahlTyp::Zahl).value_or(0) * faktor, double(min), double(max));
        };
        d = regler_wert(gespeichert(t[0], 10, dehn_w_min, dehn_w_max));
        c.scan_dpi = app::ini_integer(t[1], 0);
        s = regler_wert(gespeichert(t[2], 20, scher_w_min, scher_w_max));
    }
    d = std::clamp(d, dehn_w_min, dehn_w_max);
    s = std::clamp(s, scher_w_min, scher_w_max);
    // Like a slider's own change event, the handlers run only for a new value.
    if (c.panel.dehn_w != d) dehn_w_change(d);
    if (c.panel.Scher_w != s) scher_w_change(s);

    CalListen l;
    l.scanres = {app::res_txt(6350), "75 dpi", "100 dpi", "150 dpi", "200 dpi", "254 dpi", "300 dpi"};
    // A resolution not in the list keeps index 0 and shows only as text, for example "120 dpi".
    for (size_t i = 1; i < l.scanres.size(); ++i)
        if (platform::Val(l.scanres[i]) == c.scan_dpi) {
            l.scanres_index = static_cast<int16_t>(i);
            break;
        }
    if (c.scan_dpi != 0) l.scanres_text = std::to_string(c.scan_dpi) + " dpi";

    l.proj = {app::res_txt(6350), "Conic", "Mercator", "Pelmoro old"};
    CalOk& ok = cal_ok_state();
    const std::string& mp = ansicht().karten[0].proj;
    // Only the part before the first comma is compared, so "Mercator,5" selects entry 2 while
    // proj_text keeps the whole string.
    const std::string erstes = mp.substr(0, mp.find(','));
    ok.proj_index = 0;
    ok.proj_text = l.proj[0];
    for (size_t i = 0; i < l.proj.size(); ++i)
        if (l.proj[i] == erstes) {
            ok.proj_index = static_cast<int16_t>(i);
            break;
        }
    if (!mp.empty()) ok.proj_text = mp;
    // The map's projection as it stood, also when it names no entry of the list, so that
    // OK offers the folder a new projection only when it really changed.
    ok.proj_vorher = mp;
    return l;
}

} // namespace draw
