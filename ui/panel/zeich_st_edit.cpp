// The Edit Track panel's commands: the delete and range menus, the segment-start box, the
// close button and the track title box.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <exception>

#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/mark_befehle.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/text.h"
#include "ui/drawing/zeich.h"
#include "ui/panel/zeich_st.h"

namespace ui {

namespace {

// The title box's focus, clicks and keys reach the panel's handlers.
class TitelFilter : public QObject {
public:
    // The panel becomes the filter's QObject parent and deletes it with its other children, so the
    // new in edit_befehle_verbinden() needs no matching delete.
    explicit TitelFilter(zeich_st& p) : QObject(&p), p_(p) {}

protected:
    // Returning false lets the text box handle each event itself as well. The panel's handlers run
    // before it, so they see the box as it was before the event.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn: p_.track_titel_GotFocus(); break;
        case QEvent::MouseButtonRelease: p_.track_titel_Click(); break;
        case QEvent::KeyPress: {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            // A key without text, such as Shift alone, is not passed on and so does not mark the
            // track as changed.
            if (!t.isEmpty()) {
                int16_t k = static_cast<int16_t>(t.at(0).unicode());
                p_.track_titel_KeyPress(k);
            }
            break;
        }
        default: break;
        }
        return false;
    }

private:
    zeich_st& p_;
};

} // namespace

// To be called once, after the menus and controls exist: a second call would connect each command
// twice. An entry's index property is read here and captured by value, so changing it later has no
// effect on the command.
void zeich_st::edit_befehle_verbinden() {
    for (QAction* a : loeschen->actions()) {
        if (a->isSeparator()) continue;
        const int16_t i = static_cast<int16_t>(a->property("index").toInt());
        connect(a, &QAction::triggered, this, [this, i] { loesch_Click(i); });
    }
    for (QAction* a : mark) {
        if (!a || a->isSeparator()) continue;
        const int16_t i = static_cast<int16_t>(a->property("index").toInt());
        connect(a, &QAction::triggered, this, [this, i] { mark_Click(i); });
    }
    // clicked comes from the user's action, not from setChecked() or setCheckState(), so code can
    // set the box without altering the track.
    connect(Pause, &QCheckBox::clicked, this, [this] { Pause_Click(); });
    connect(schliess_pu, &QPushButton::clicked, this, [this] { schliess_pu_Click(); });
    track_titel->installEventFilter(new TitelFilter(*this));
}

void zeich_st::loesch_Click(int16_t index) {
    try {
        int16_t modus = index;
        // Entry 10 is the trim command: it goes on as mode 100 with trim_von back at 0. A caller
        // that passes 100 directly keeps trim_von as it is. The other modes are only forwarded to
        // the deletion.
        if (modus == 10) {
            modus = 100;
            trim_von = 0;
        }
        if (zeich_st_nachbarn().track_loeschen) zeich_st_nachbarn().track_loeschen(modus);
        if (modus != 100) return;
        // The deletion showed the hourglass.
        if (model::standin().hourglass) model::standin().hourglass(false);
        TrimT->show();
        TrimT->raise();
        app::state().zeich_einst.trim_aktiv = true;
        if (zeich_st_nachbarn().trim_oeffnen) zeich_st_nachbarn().trim_oeffnen();
    } catch (const std::exception& e) {
        platform::report_error(e, "l\xF6sch_Click");
    }
}

void zeich_st::mark_Click(int16_t index) {
    int16_t code = index;
    draw::mark_click_do(code);
}

void zeich_st::Pause_Click() {
    app::AppState& a = app::state();
    if (a.zeich_einst.auswert_aktiv != 0) return;
    draw::DrawState& d = draw::state();
    const int32_t akt = draw::trackp_akt();
    // trackp_max is the index of the last point, not a count, and the vector's size is tested
    // separately. Without a valid current point the click only beeps.
    if (akt < 0 || akt > d.trackp_max || static_cast<size_t>(akt) >= d.trackp.size()) {
        platform::Beep();
        return;
    }
    model::save_state().track_geaendert = true;
    // The flag stays 0 during the calls below and gets its final value after them, so they find
    // the point joined to its predecessor.
    d.trackp[static_cast<size_t>(akt)].seg_start = 0;
    draw::mark_zeigen(-1);
    // Both ends of a marked range change sign, 5 to 9 becoming -5 to -9. As mark_bis is then
    // negative, the next click does not turn them back.
    if (a.mark_bis > 0) {
        a.mark_von = -a.mark_von;
        a.mark_bis = -a.mark_bis;
        draw::zeich_bereich_auftrag(1, -1, -1);
    }
    const bool an = Pause->checkState() == Qt::Checked;
    // The affected stretch runs from the previous point to the current one: 6 to 7 for point 7,
    // and 0 to 0 for point 0.
    const int32_t von = std::max<int32_t>(akt - 1, 0), bis = akt;
    draw::zeich_bereich_auftrag(an ? 2 : 3, von, bis);
    // Point 0 always starts a segment.
    d.trackp[static_cast<size_t>(akt)].seg_start = akt == 0 || an ? -1 : 0;
    // Must follow the final seg_start, as the evaluation would otherwise work with the temporary
    // 0.
    draw::auswert();
}

void zeich_st::schliess_pu_Click() {
    app::AppState& a = app::state();
    if (a.zeich_einst.play_aktiv != 0) a.zeich_einst.play_aktiv = 0;
    if (zeich_vorhanden() && zeich_fenster().isVisible()) draw::mark_zeigen(-1);
    draw::trim_beenden();
    // The range is read after trim_beenden(), so the order uses the marks as they stand once
    // trimming has ended.
    draw::zeich_bereich_auftrag(1, a.mark_von, a.mark_bis);
    play_speed->hide();
    auto_pan->hide();
}

void zeich_st::track_titel_GotFocus() {
    app::state().fokus_neu = true;
    eingabe_fokus = true;
}

// Only the first click after the focus arrived selects the placeholder, later ones place the
// cursor as usual. In "<abc> x" the bracket is at 4, so p is 5 and "<abc>" is selected. Without a
// '>' p is 0 and nothing is selected.
void zeich_st::track_titel_Click() {
    app::AppState& a = app::state();
    if (!a.fokus_neu) return;
    const std::string t = platform::from_qstring(track_titel->text());
    const size_t gt = t.find('>');
    const int p = gt == std::string::npos ? 0 : static_cast<int>(gt) + 1;
    if (!t.empty() && t[0] == '<') {
        track_titel->setCursorPosition(0);
        platform::DoEvents();
        track_titel->setSelection(0, p);
    }
    a.fokus_neu = false;
}

void zeich_st::track_titel_KeyPress(int16_t&) { model::save_state().track_geaendert = true; }

// The three click hooks are filled only when empty, so one installed earlier stays in force;
// zeich_st_sichtbar is replaced on every call.
void edit_nachbarn_installieren() {
    ZeichStNachbarn& n = zeich_st_nachbarn();
    if (!n.mark_Click)
        n.mark_Click = [](int16_t i) {
            if (zeich_st_vorhanden()) zeich_st_fenster().mark_Click(i);
        };
    // The receiver read's trim (100) opens the panel when it is not there yet.
    if (!n.loesch_Click) n.loesch_Click = [](int16_t i) { zeich_st_fenster().loesch_Click(i); };
    if (!n.schliess_pu_Click)
        n.schliess_pu_Click = [] {
            if (zeich_st_vorhanden()) zeich_st_fenster().schliess_pu_Click();
        };
    draw::mark_befehl_nachbarn().zeich_st_sichtbar = [](bool an) {
        if (!zeich_st_vorhanden()) return;
        zeich_st& p = zeich_st_fenster();
        if (an) p.show();
        else p.hide();
    };
}

} // namespace ui
