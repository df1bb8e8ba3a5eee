#include "model/waypoints.h"

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/route_standins.h"
#include "model/standins.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace model {

ModelState& state() {
    static ModelState s;
    return s;
}

void reset_state() {
    ModelState& s = state();
    // The list view keeps its observers (a window showing it); everything else starts anew.
    s.Waypl2.Clear();
    s.Waypl2.set_column_count(0);
    s.Waypl2.set_sort_key(0);
    s.Waypl2.set_label_edit(false);
    s.wayp.clear();
    s.wayp_max = -1;
    s.wayp_akt = -1;
    s.wayp_geaendert = false;
    s.wayp_markiert = 0;
    s.ref_point = refp_rec{"??????", 0, 0};
    s.wayp_neu_name.clear();
    s.wayp_datei.clear();
    s.wayp_format.clear();
    s.mark_gesichert.assign(1, 0);
    s.klick_zeit = 0;
    s.route.clear();
    s.route_max = -1;
    s.route_akt = -1;
    s.route_auswahl.clear();
    s.route_spalte_auswahl.clear();
    s.routen_offen = false;
    s.route_zeile = 0;
    s.route_mark_von = -1;
    s.route_mark_bis = -1;
    reset_route_standins();
    s.waypl_header = WayplHeaderState{};
    s.sort_vorher = 0;
    s.route_legs.clear();
    s.route_legs_built = false;
    s.front = ModelState::FrontDelayed{};
    standin() = Standins{};
    // Remembered duplicate answers and the batch's lookup tables belong to the list too.
    reset_import_batch();
}

// --- Waypoint key and search ---

std::string wayp_key(const std::string& name, const std::string& komm) {
    if (!komm.empty() && komm[0] == '@') return name + komm.substr(0, 4);
    return name;
}

std::string wayp_key(int32_t wp) {
    const wayp_rec& w = state().wayp.at(static_cast<size_t>(wp));
    return wayp_key(w.name, w.comment);
}

int32_t wayp_suchen(const std::string& name, const std::string& komm, int32_t ohne, int32_t bis) {
    ModelState& s = state();
    if (bis == -100) bis = s.wayp_max;
    const std::string key = platform::UCase(wayp_key(name, komm));
    for (int32_t i = 0; i <= bis; ++i) {
        if (i == ohne) continue;
        const wayp_rec& w = s.wayp.at(static_cast<size_t>(i));
        // Cheap length test first: the key of waypoint i is its name plus at most four characters.
        size_t len = w.name.size() + (!w.comment.empty() && w.comment[0] == '@'
                                          ? std::min<size_t>(4, w.comment.size())
                                          : 0);
        if (len != key.size()) continue;
        if (platform::UCase(wayp_key(w.name, w.comment)) == key) return i;
    }
    return -1;
}

bool wayp_akt_pruefen() {
    const ModelState& s = state();
    if (s.wayp_akt < 0 || s.wayp_akt > s.wayp_max) {
        platform::MsgBox(app::res_txt(2050), platform::vbCritical);
        return true;
    }
    return false;
}

std::string kom_hoehe(const std::string& komm, int16_t alt, int vorne) {
    std::string k = platform::Trim(komm);
    if (alt == alt_none) return k;
    const app::AppState& st = app::state();
    float v = static_cast<float>(alt) / st.fakt_hoehe;
    std::string a = platform::Format(v, "0");
    if (platform::InStr(k, a) > 0) return k;
    if (vorne != 0) return a + st.einheit_hoehe_text + " " + k;
    return k + " " + a + st.einheit_hoehe_text;
}

std::string kom_hoehe_i(int32_t i) {
    const wayp_rec& w = state().wayp.at(static_cast<size_t>(i));
    return kom_hoehe(w.comment, w.alt, 0);
}

// --- Refresh after list changes ---

void lists_refresh() {
    ModelState& s = state();
    Standins& st = standin();
    s.routen_offen = false;
    if (st.routen_hide) st.routen_hide();
    st.form1.R_W_einfueg_visible = false;
    routes_check();
    if (st.form1.sort == 10) wayp_sort(4);
    form_front_delayed(0, 0.5);
}

// --- Delayed bring-to-front ---

namespace {

// Waits until the deadline while pending window events run; false when a cancel set the
// deadline to 0 meanwhile. While the panel waits after the drawing window, a mouse-down in
// the drawing starts its wait again, so the panel does not cover the drawing in use.
bool front_wait_deadline(double sekunden) {
    ModelState::FrontDelayed& f = state().front;
    while (platform::Timer() < f.deadline) {
        platform::DoEvents();
        if (f.deadline == 0) return false;
        if (f.phase == 2 && app::state().zeich_einst.maus_x > -1) f.deadline = platform::Timer() + sekunden;
        platform::Sleep(5);
    }
    return true;
}

void front_wait(std::string frm, double sekunden) {
    ModelState::FrontDelayed& f = state().front;
    // The same window asked for again: nothing to do until a cancel forgot it.
    if (!f.frm.empty() && f.deadline_set && frm == f.frm) return;
    for (;;) {
        f.frm = frm;
        if (f.deadline_set && f.deadline != 0) {
            // A wait runs in an earlier call; it serves this request now.
            f.deadline = platform::Timer() + sekunden;
            return;
        }
        f.deadline = platform::Timer() + sekunden;
        f.deadline_set = true;
        if (!front_wait_deadline(sekunden)) return;
        f.deadline = 0;
        if (standin().bring_to_front) standin().bring_to_front(f.frm);
        if (f.phase != 1) return;
        frm = "zeich_st";
        f.phase = 2;
        sekunden = 1.5;
    }
}

} // namespace

void form_front_delayed(const std::string& frm, double sekunden) {
    app::jobs().job_fenster = 0;
    state().front.phase = 0;
    front_wait(frm, sekunden);
}

void form_front_delayed(int frm, double sekunden) {
    app::jobs().job_fenster = 0;
    ModelState::FrontDelayed& f = state().front;
    if (frm != 1) {
        f.deadline = 0;
        f.deadline_set = true;
        f.frm.clear();
        return;
    }
    f.phase = 1;
    front_wait("zeich", sekunden);
}

} // namespace model
