/*
 * Binds the two "new" commands and watches the reference-point box and its label through one event
 * filter. A click on the label only moves the focus, so it ends in refp_GotFocus by the same path
 * as a click in the box. The mean of the marked waypoints is computed here and handed on through a
 * hook.
 */
#include "ui/main/form1_neu.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>

#include "app/restxt.h"
#include "model/list_rows.h"
#include "model/wayp_mittel.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/main/form1.h"
#include "ui/main/form1_befehle.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_list.h"

namespace ui {

namespace {

constexpr int txt_zu_wenige = 1190; // fewer than two marked positions
constexpr int txt_weit = 1200;      // marked waypoints far apart

// The reference-point box's focus and the label's click.
// The window is only reached while it is the program's main window (not while it is being
// destroyed, when its controls still send events).
class RefpFilter : public QObject {
public:
    // The window is the filter's parent, so Qt deletes the filter with it.
    explicit RefpFilter(Form1& f) : QObject(&f), f_(&f), refp_(f.refp), refp_h_(f.refp_h) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (form1() != f_) return false;
        if (o == refp_ && e->type() == QEvent::FocusIn)
            form1_sicher("refp_GotFocus", [this] { refp_GotFocus(*f_); });
        if (o == refp_h_ && e->type() == QEvent::MouseButtonRelease)
            form1_sicher("refp_h_Click", [this] { refp_h_Click(*f_); });
        // False passes the event on, so the box and the label still handle it after the handler
        // has run.
        return false;
    }

private:
    Form1* f_;
    QObject* refp_;
    QObject* refp_h_;
};

} // namespace

void neu_mitt_Click() {
    try {
        model::ModelState& m = model::state();
        if (m.wayp_neu_name.empty()) m.wayp_neu_name = "NEW-01";
        const model::Mittelwert r = model::wp_mittelwert();
        // One marked waypoint ends the command here; r.weit further down only warns, and the
        // command goes on.
        if (r.n < 2) {
            platform::MsgBox(app::res_txt(txt_zu_wenige), platform::vbCritical);
            return;
        }
        if (r.weit) platform::MsgBox(app::res_txt(txt_weit), platform::vbExclamation);
        if (form1_nachbarn().neu_mitt) form1_nachbarn().neu_mitt(r);
        else Form1::nicht_verfuegbar();
    } catch (const std::exception& e) {
        platform::report_error(e, "neu_mitt_click");
    }
}

void neu_symb_Click() { model::wp_symbol_liste(); }

void refp_GotFocus(Form1& f) {
    model::ModelState& m = model::state();
    if (model::wayp_akt_pruefen()) return;
    if (model::refp_setzen(m.wayp_akt)) {
        const QString name = platform::to_qstring(m.ref_point.name);
        // Entry 0 is reused, so repeated choices don't lengthen the box's list.
        if (f.refp->count() == 0) f.refp->addItem(name);
        else f.refp->setItemText(0, name);
    }
    // The focus goes on to the list even when refp_setzen returns false. Because it leaves the
    // box, the next click there raises FocusIn again.
    f.Waypl2->setFocus();
}

void refp_h_Click(Form1& f) { f.refp->setFocus(Qt::MouseFocusReason); }

void form1_neu_verbinden(Form1& f) {
    Form1* w = &f;
    auto setzen = [w](const char* name, std::function<void()> fn) { form1_befehl(*w, name, std::move(fn)); };
    setzen("neu_mitt", neu_mitt_Click);
    setzen("neu_symb", neu_symb_Click);
    // Call this once per window: a second call would install another filter, and each focus or
    // click would run its handler twice.
    auto* filter = new RefpFilter(f);
    f.refp->installEventFilter(filter);
    f.refp_h->installEventFilter(filter);
}

} // namespace ui
