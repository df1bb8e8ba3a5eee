/*
 * Binds the main window's menu entries and title box to free command functions and writes the
 * program state back into its lists. An entry bound here runs its command and then
 * form1_auffrischen, so labels, menu marks and lists follow whatever the command left in the
 * state. The lists are filled from geo::state() and the form1 part of model::standin(), with their
 * signals blocked. The lambdas handed out hold a plain pointer to the window, so it must outlive
 * the entries and neighbour hooks that use it.
 */
#include "ui/main/form1_befehle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>
#include <string>

#include "geo/state.h"
#include "model/standins.h"
#include "platform/text.h"
#include "ui/main/form1.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_view.h"

namespace ui {

namespace {

// The title box's focus, click and key events as its handlers expect them.
class TitelFilter : public QObject {
public:
    // The box is also the filter's parent, so Qt deletes the filter together with the box.
    explicit TitelFilter(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    // The handlers run before the box processes the event itself; returning false lets it still do
    // so, and typing, clicking and focus keep working.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != box_) return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            wayp_titel_GotFocus();
            break;
        case QEvent::MouseButtonRelease:
            if (wayp_titel_Click(platform::from_qstring(box_->text()))) box_->selectAll();
            break;
        case QEvent::KeyPress:
            // Keys that yield no text, such as the arrows or Shift, do not count as typing.
            if (!static_cast<QKeyEvent*>(e)->text().isEmpty()) wayp_titel_KeyPress();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

void form1_listen_zeigen(Form1& f) {
    const geo::GeoState& g = geo::state();
    const model::Form1Standin& s = model::standin().form1;
    {
        const QSignalBlocker still(f.zone);
        // The entries are compared first and rebuilt only on a difference. Equal counts are
        // checked before the loop, which keeps the index into zone_liste in range.
        bool gleich = f.zone->count() == static_cast<int>(g.zone_liste.size());
        for (int i = 0; gleich && i < f.zone->count(); ++i)
            gleich = f.zone->itemText(i) == platform::to_qstring(g.zone_liste[static_cast<size_t>(i)]);
        if (!gleich) {
            f.zone->clear();
            for (const std::string& z : g.zone_liste) f.zone->addItem(platform::to_qstring(z));
        }
        // A zone past the last entry shows as no choice (-1); with 3 entries, zone 3 already does.
        f.zone->setCurrentIndex(g.zone < f.zone->count() ? g.zone : -1);
        // Shown (and usable) only for the formats with zones.
        f.zone->setEnabled(g.zone_enabled);
        f.zone->setVisible(g.zone_enabled);
    }
    {
        const QSignalBlocker still(f.Datum);
        // Here an index past the end leaves the box at its present entry instead of emptying it,
        // as for the two lists below.
        if (g.datum < f.Datum->count()) f.Datum->setCurrentIndex(g.datum);
    }
    {
        const QSignalBlocker still(f.posform);
        if (g.posform < f.posform->count()) f.posform->setCurrentIndex(g.posform);
    }
    {
        const QSignalBlocker still(f.sort);
        if (s.sort < f.sort->count()) f.sort->setCurrentIndex(s.sort);
    }
    {
        const QSignalBlocker still(f.sort_oben);
        f.sort_oben->setChecked(s.sort_oben != 0);
    }
}

void form1_auffrischen(Form1& f) {
    f.anzeige_aktualisieren();
    f.menus_aktualisieren();
    form1_listen_zeigen(f);
}

void form1_befehl(Form1& f, const char* name, std::function<void()> fn) {
    Form1* w = &f;
    // fn is moved into the stored command, which owns it from then on. The refresh comes after fn,
    // so an exception from fn skips it.
    w->befehl_setzen(name, -1, [w, fn = std::move(fn)] {
        fn();
        form1_auffrischen(*w);
    });
}

void form1_befehle_verbinden(Form1& f) {
    Form1* w = &f;
    // Like form1_befehl, but with an index for members of menu arrays; -1 stands for an entry
    // without one.
    auto setzen = [w](const char* name, int index, std::function<void()> fn) {
        w->befehl_setzen(name, index, [w, fn = std::move(fn)] {
            fn();
            form1_auffrischen(*w);
        });
    };
    // File menu
    setzen("wayp_neu", -1, wayp_neu_Click);
    // The index is captured by value, so each entry keeps its own number after the loop has ended.
    for (int16_t i = 0; i < 2; ++i) setzen("Wayp_Datei_Speich", i, [i] { Wayp_Datei_Speich_Click(i); });
    setzen("druck", -1, druck_Click);
    for (int16_t i = 0; i < 2; ++i) setzen("batch", i, [i] { batch_Click(i); });
    // Receiver menu
    setzen("Wayp_Garmin_lesen", -1, Wayp_Garmin_lesen_Click);
    setzen("R_Garmin_Lesen", -1, R_Garmin_Lesen_Click);
    setzen("T_Garmin_Lesen", -1, T_Garmin_Lesen_Click);
    setzen("Wayp_Garmin_Speichern", -1, Wayp_Garmin_Speichern_Click);
    setzen("gar_off", -1, gar_off_Click);
    setzen("gar_ident", -1, gar_ident_Click);
    // Further commands
    setzen("suchen", -1, suchen_Click);
    setzen("row", -1, row_Click);
    setzen("routen_akt", -1, routen_akt_Click);
    // Units, grid options, time zones, list colour
    for (int16_t i = 0; i < 5; ++i) {
        setzen("einh", i, [i] { einh_Click(i); });
        setzen("einh_s", i, [i] { einh_s_Click(i); });
    }
    for (int16_t i = 0; i < 2; ++i) setzen("einh_alt", i, [i] { einh_alt_Click(i); });
    // Index 2 is left out on purpose of the list: no command is set for it here.
    for (int16_t i : {0, 1, 3}) setzen("ei_grid_u", i, [i] { ei_grid_u_Click(i); });
    for (int16_t i = 0; i < 6; ++i) {
        setzen("Zeit_LZ", i, [i] { Zeit_LZ_Click(i); });
        setzen("Zeit_Z", i, [i] { Zeit_Z_Click(i); });
    }
    setzen("Zeit_LH", -1, Zeit_LH_Click);
    setzen("Zeit_H", -1, Zeit_H_Click);
    setzen("back_b", -1, back_b_Click);

    // The window's part of the commands' neighbours.
    form1_nachbarn().form1_entladen = [w] { w->close(); };
    Form1AnsichtNachbarn& n = form1_ansicht_nachbarn();
    // Matching entries are renamed where they stand, so count and order stay and the chosen index
    // still fits.
    n.sort_eintrag_ersetzen = [w](const std::string& alt, const std::string& neu) {
        const QString a = platform::to_qstring(alt);
        for (int i = 0; i < w->sort->count(); ++i)
            if (w->sort->itemText(i) == a) w->sort->setItemText(i, platform::to_qstring(neu));
    };

    f.wayp_titel->installEventFilter(new TitelFilter(f.wayp_titel));
}

} // namespace ui
