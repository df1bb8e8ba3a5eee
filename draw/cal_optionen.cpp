#include "draw/cal_optionen.h"

#include <cmath>

#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/cal_ok.h"
#include "draw/karte_cal.h"
#include "draw/zeich_auftrag.h"
#include "platform/number.h"

namespace draw {

namespace {

bool kalibriert() { return app::state().zeich_einst.cal_modus > 0; }

void neu_zeichnen() {
    const int16_t modus = 0;
    zeich_auftrag(modus);
}

} // namespace

void proj_change() {
    if (!kalibriert()) return;
    const CalOk& ok = cal_ok_state();
    ansicht().karten[0].proj = ok.proj_index == 0 ? std::string() : ok.proj_text;
}

void proj_click() {
    if (!kalibriert()) return;
    const CalOk& ok = cal_ok_state();
    ansicht().karten[0].proj = ok.proj_index > 0 ? ok.proj_text : std::string();
    neu_zeichnen();
}

void scanres_change(const std::string& text) {
    if (!kalibriert()) return;
    cal_check();
    // A resolution beyond the field's range counts as none.
    const double v = platform::round_half_even(platform::Val(text));
    kalibrierung().scan_dpi = std::fabs(v) <= 32767 ? static_cast<int16_t>(v) : int16_t(0);
}

void zeigen_cal_click(int welcher, int16_t wert) {
    auto& st = app::state().zeich_einst.zeich_st;
    app::CheckBoxState* option[] = {&st.zeigen_w, &st.zeigen_t, &st.zeigen_g, &st.zeigen_k_b};
    if (welcher < 0 || welcher > 3) return;
    app::CheckBoxState& o = *option[welcher];
    if (o.value != wert) {
        o.value = wert;
        if (zeigen_option_geaendert) zeigen_option_geaendert(welcher);
    }
    if (welcher < 3) neu_zeichnen();
}

void zeigen_pend_click(bool an) {
    Kalibrierung& c = kalibrierung();
    c.panel.zeigen_pend = an;
    if (an && c.cal_geaendert == 1) cal_ok_click(1);
}

} // namespace draw
