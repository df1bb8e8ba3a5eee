/*
 * Builds captions and list entries as plain strings from numbered texts and the unit names in
 * state(), keeping nothing between calls, so a list has to be built again after a change of unit.
 */
#include "app/translation_text.h"

#include "app/restxt.h"
#include "app/state.h"

namespace app {

std::string amp_doppeln(std::string text) {
    // The step of 2 passes the added "&" and the original one; a step of 1 would find the original
    // again without end. "A&B" becomes "A&&B".
    for (size_t p = text.find('&'); p != std::string::npos; p = text.find('&', p + 2))
        text.insert(p, 1, '&');
    return text;
}

std::vector<std::string> sort_liste_texte(int posform) {
    // -1 is not a degree format, so without a selection the texts 960 and 950 are used.
    const bool grad = posform >= 0 && posform <= 2;
    return {res_txt(1650), res_txt(2330), res_txt(180),  res_txt(2345), res_txt(2220),
            res_txt(2230), res_txt(1080), res_txt(2260), res_txt(grad ? 930 : 960),
            res_txt(grad ? 940 : 950),    res_txt(1450), res_txt(1090), res_txt(1100),
            res_txt(2340)};
}

std::vector<std::string> Lfarbe_sel_texte() {
    const AppState& st = state();
    return {res_txt(5993),
            res_txt(3210) + " (" + st.einheit_speed_text + ")",
            res_txt(2345) + " (" + st.einheit_hoehe_text + ")",
            res_txt(5994) + " (" + st.einheit_hoehe_text + "/min)",
            res_txt(4536) + " (%)",
            res_txt(4535)};
}

std::vector<std::string> tr_interv_texte() {
    const AppState& st = state();
    return {res_txt(5630),
            res_txt(3160),
            res_txt(3160) + " " + st.einheit_dist_text,
            res_txt(5950),
            res_txt(3170),
            res_txt(3170) + " " + res_txt(4470),
            res_txt(2345),
            res_txt(2345) + " " + st.einheit_hoehe_text};
}

std::vector<std::string> zeigen_diag_y_texte() {
    return {res_txt(3210), res_txt(2345), res_txt(5994), res_txt(4536) + " (%)", res_txt(4535)};
}

std::vector<std::string> zeigen_diag_x_texte() {
    return {res_txt(6480), res_txt(6481), res_txt(6482)};
}

} // namespace app
