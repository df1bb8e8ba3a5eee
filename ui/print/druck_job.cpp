/*
 * Links printing to the windows. DruckScope registers the job DRU and the callbacks that open the
 * printer and headline dialogs, and its destructor takes them back and destroys both dialogs. When
 * the job runs, the selection and the main window's texts are copied into two plain structs for
 * op_Druck.
 */
#include "ui/print/druck_job.h"

#include <QLabel>

#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>

#include "geo/state.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "app/translation_text.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "ui/print/druck_kopf.h"
#include "ui/print/druck_selprinter.h"
#include "ui/main/form1.h"
#include "ui/main/form1_files.h"

namespace ui {

namespace {

// An index outside the list, negative ones included, gives an empty string.
std::string eintrag(const std::vector<std::string>& liste, int i) {
    return i >= 0 && static_cast<size_t>(i) < liste.size() ? liste[static_cast<size_t>(i)] : std::string();
}

} // namespace

print::DruckAuswahl druck_auswahl(const SelwpWahl& wahl) {
    print::DruckAuswahl a;
    a.ausw_w = wahl.ausw_w;
    a.ausw_wm = wahl.ausw_wm;
    a.ausw_r = wahl.ausw_r;
    a.ausw_rm = wahl.ausw_rm;
    a.routen_m = wahl.routen_m;
    a.r_k = wahl.r_k;
    return a;
}

print::DruckFenster druck_fenster() {
    const geo::GeoState& g = geo::state();
    print::DruckFenster f;
    f.posform = g.posform < 0 ? 0 : g.posform;
    // With a main window the texts come from its controls; without one they are looked up in the
    // stored state.
    if (Form1* w = form1()) {
        f.posform_text = platform::from_qstring(w->posform->currentText());
        f.datum_text = platform::from_qstring(w->Datum->currentText());
        f.sort_text = platform::from_qstring(w->sort->currentText());
        f.wayp_titel = platform::from_qstring(w->wayp_titel->text());
    } else {
        f.posform_text = eintrag(g.posform_liste, g.posform);
        f.datum_text = eintrag(g.datum_liste, g.datum);
        f.sort_text = eintrag(app::sort_liste_texte(g.posform), model::standin().form1.sort);
        f.wayp_titel = model::save_state().form1_wayp_titel;
    }
    return f;
}

void job_DRU() {
    print::op_Druck(druck_auswahl(form1_befehle().selwp), druck_fenster());
}

void routen_druck_Click() {
    SelwpWahl& w = form1_befehle().selwp;
    // job_DRU reads this same shared selection, so the flags must be set before druck_Click.
    w.ausw_r = true;
    w.ausw_rm = true;
    druck_Click();
}

DruckScope::DruckScope(Form1* form1) {
    // register_job returns the handler it replaces, which the destructor puts back.
    vorher_ = app::register_job("DRU", [](const std::string&) { job_DRU(); });
    print::state().selprinter_zeigen = [] {
        Selprinter& d = selprinter();
        d.exec();
        // The current row is -1 when no printer is selected, which is reported as false.
        return d.psel->currentRow() >= 0;
    };
    print::state().print_head_zeigen = [](int16_t pri) {
        Print_head& d = print_head();
        // Must be set before exec, as the dialog reads it while showing to choose the output it
        // measures on.
        d.pri->setText(QString::number(pri));
        d.exec();
        print::state().kopf_text = d.headline_text();
    };
    if (form1) form1->drucker_eigenschaften = [form1](const std::string& name) {
        drucker_eigenschaften_zeigen(name, form1);
    };
}

DruckScope::~DruckScope() {
    app::register_job("DRU", std::move(vorher_));
    print::state().selprinter_zeigen = nullptr;
    print::state().print_head_zeigen = nullptr;
    selprinter_entladen();
    print_head_entladen();
}

} // namespace ui
