/*
 * Ties the start-option and help entries to their handlers. form1_menues_verbinden registers each
 * handler under a command name and, for the two menus, an index; it also fills two hooks through
 * which other window code opens the search and the help. A help click turns its menu position into
 * a topic number before the page is shown.
 */
#include "ui/main/form1_menues.h"

#include <QAction>

#include <iterator>

#include "app/ini.h"
#include "app/state.h"
#include "platform/number.h"
#include "ui/main/form1.h"
#include "ui/main/form1_befehle.h"
#include "ui/main/form1_list.h"
#include "ui/main/form1_view.h"
#include "ui/main/form1_files.h"
#include "ui/base/hilfe.h"
#include "ui/main/such.h"

namespace ui {

namespace {

constexpr int thema_anschluss = 109;

} // namespace

void progstart_Click(Form1& f, int16_t index) {
    app::AppState& a = app::state();
    // The three flags work as one choice: index 1 leaves them false, true, false.
    for (int16_t i = 0; i < 3; ++i) a.profil_menus.progstart[static_cast<size_t>(i)] = i == index;
    f.menus_aktualisieren();
    app::ini_write(a.profil, "Start", platform::Str(index));
}

int hilf_thema(int16_t index) {
    // The menu position is the array index: 2 gives 109, while 3 and 11 both give -1.
    static constexpr int themen[] = {hilfe_inhalt, 170, thema_anschluss, -1, -1, -1, 100, 200, 300, 400, 103};
    return index >= 0 && index < static_cast<int16_t>(std::size(themen)) ? themen[index] : -1;
}

void hilf_Click(Form1& f, int16_t index) {
    const int thema = hilf_thema(index);
    if (thema >= 0) hilfe_zeigen(thema, f.link_oeffnen);
}

void hilf_verb_Click(Form1& f) { hilfe_zeigen(thema_anschluss, f.link_oeffnen); }

void form1_menues_verbinden(Form1& f) {
    Form1* w = &f;
    // Each lambda copies i, because it runs after the loop has ended.
    for (int16_t i = 0; i < 3; ++i)
        w->befehl_setzen("progstart", i, [w, i] { progstart_Click(*w, i); });
    for (int16_t i = 0; i < 11; ++i)
        if (hilf_thema(i) >= 0) w->befehl_setzen("hilf", i, [w, i] { hilf_Click(*w, i); });
    form1_befehl(f, "hilf_verb", [w] { hilf_verb_Click(*w); });
    form1_nachbarn().such_zeigen = such_zeigen;
    // The time-zone entries' help.
    form1_ansicht_nachbarn().hilfe = [w](int thema) { hilfe_zeigen(thema, w->link_oeffnen); };
}

} // namespace ui
