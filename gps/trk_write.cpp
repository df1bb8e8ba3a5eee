/*
 * Decides what the track upload does with one track. The upload puts three numbers into com;
 * Form_Activate compares them with the receiver's limits and derives the pending choice, and a
 * closing button replaces com with the answer and hides the dialog. All callers share one object,
 * so targets and choices last from track to track.
 */
#include "gps/trk_write.h"

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"

namespace gps {

namespace {

constexpr int txt_kapazitaet = 2760;
constexpr int txt_zu_lang = 2850;
constexpr int txt_teilen = 2853;
constexpr int txt_zu_viele = 2859;

// Number 1 is the track's points, 2 the points already in the active log, 3 the saved tracks so
// far.
int32_t zahl(const std::string& com, int n) {
    return static_cast<int32_t>(platform::Val(app::get_token_n(com, " ", n)));
}

} // namespace

TWrite& t_write() {
    static TWrite t;
    return t;
}

// Assigns to the same object, so references from t_write() stay valid.
void reset_t_write() { t_write() = TWrite{}; }

void TWrite::Form_Load() { geladen = true; }

// The two targets exclude each other and have different limits, so each change repeats the length
// check.
void TWrite::act_Click() {
    act = true;
    saved = false;
    Tracknam_visible = false;
    Form_Activate();
}

void TWrite::saved_Click() {
    saved = true;
    act = false;
    Tracknam_visible = true;
    Form_Activate();
}

void TWrite::toolong_do_Click(int index) {
    if (index >= 0 && index <= 2) toolong_do = index;
    Form_Activate();
}

void TWrite::Form_Activate() {
    try {
        const app::AppState& a = app::state();
        const int32_t punkte = zahl(com, 1);
        // The active log offers only what earlier tracks left: 10000 less 9500 leaves 500.
        const int32_t limit = act ? a.gps_max_trackp - zahl(com, 2) : a.gps_max_trackp_gesp;
        if (punkte <= limit) {
            hoehe = 1728;
            pending.clear();
            return;
        }
        hoehe = 3084;
        toolong_caption = app::res_txt(txt_zu_lang, "GPS", limit > 0 ? limit : 0);
        // Compression keeps the first and last point and so needs room for two.
        toolong_do_enabled[1] = limit >= 2;
        if (!toolong_do_enabled[1] && toolong_do == 1) toolong_do = 0;
        // A piece of one point would make no progress: splitting needs two points a piece.
        const bool teilbar = a.gps_max_trackp_gesp >= 2;
        toolong_do_enabled[2] = saved && teilbar && a.gps_max_tracks >= 1;
        int32_t stuecke = 0;
        if (saved && teilbar) {
            // Neighbouring pieces share a point, so each further one adds one less than the limit:
            // 1200 points at 500 give 1199 / 499 + 1 = 3.
            stuecke = (punkte - 1) / (a.gps_max_trackp_gesp - 1) + 1;
            toolong_do2_caption = app::res_txt(txt_teilen, stuecke);
        }
        if (toolong_do == 1) pending = "C";
        else if (toolong_do == 2 && stuecke > 0) pending = std::to_string(stuecke);
        else pending.clear();
    } catch (const std::exception& e) {
        platform::report_error(e, "Form_Activate");
    }
}

void TWrite::OKButton_Click() {
    // The active log cannot be split. The choice falls back to sending everything and the dialog
    // stays open for another OK.
    if (act && toolong_do == 2) {
        platform::Beep();
        toolong_do_Click(0);
        return;
    }
    std::string wahl = pending;
    int32_t n = 0;
    if (!wahl.empty() && wahl != "C") {
        n = static_cast<int32_t>(platform::Val(wahl));
        wahl = "S";
    } else {
        n = saved ? 1 : 0;
    }
    // Three pieces after eight saved tracks make 11, which needs confirming if the receiver holds
    // 10.
    const int32_t summe = n + zahl(com, 3);
    if (n != 0 && summe > app::state().gps_max_tracks &&
        platform::MsgBox(app::res_txt(txt_zu_viele, summe, "GPS") + "\r\n" + app::res_txt(txt_kapazitaet),
                         platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2) != platform::vbOK)
        return;
    pending = wahl;
    com = wahl;
    visible = false;
}

void TWrite::CancelButton_Click() {
    // With no target and an empty com the upload skips just this track, whereas "#" from
    // Abbr_Click ends the questions.
    act = false;
    saved = false;
    com.clear();
    visible = false;
}

void TWrite::Abbr_Click() {
    act = false;
    saved = false;
    com = "#";
    visible = false;
}

} // namespace gps
