// The main window's language switch: the language menu's command and the texts the window
// builds at run time, which window translation alone does not reach.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/list_rows.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/form1.h"
#include "ui/main/form1_list.h"
#include "ui/base/translation.h"

namespace ui {

namespace {

constexpr int txt_liste_titel = 1330;  // the title of a new list
constexpr int txt_zeit_liste = 1370;   // time zone of this list: #
constexpr int txt_zeit_heim = 1390;    // home time zone: #

} // namespace

void Form1::sprache_wechseln(int16_t index) {
    app::AppState& st = app::state();
    const model::SaveState& ss = model::save_state();
    // The list title is the new list's default text in the old language, or typed by the user.
    const bool titel_standard = ss.form1_wayp_titel == app::res_txt(txt_liste_titel);
    st.sprache = index;
    for (size_t k = 0; k < m_lang_sel.size(); ++k) m_lang_sel[k]->setChecked(static_cast<int>(k) == index);
    auswahl_fuellen(sort);
    app::ini_write("Main", "Lang3", platform::Str(st.sprache));
    forms_sprache();
    laufzeit_texte(titel_standard);
}

void Form1::laufzeit_texte(bool titel_standard) {
    app::AppState& st = app::state();
    model::SaveState& ss = model::save_state();
    ss.form1_Zeit_LS = app::res_txt(txt_zeit_liste, st.zeitzone_liste);
    st.profil_menus.Zeit_S_caption = app::res_txt(txt_zeit_heim, st.zeitzone_heim);
    Zeit_LS->setText(platform::to_qstring(ss.form1_Zeit_LS));
    Zeit_S->setText(platform::to_qstring(st.profil_menus.Zeit_S_caption));
    if (titel_standard) {
        ss.form1_wayp_titel = app::res_txt(txt_liste_titel);
        wayp_titel->setText(platform::to_qstring(ss.form1_wayp_titel));
    }

    // The time column holds words ("no time"): the rows write it in the new language.
    if (model::state().wayp_max >= 0) model::wayp_sort_do(6);

    // The column headers: those of an empty list, or the ones the rows write for the current
    // settings (taken from the first row).
    platform::ListView& lv = model::state().Waypl2;
    if (lv.Count() == 0) {
        list_headers_setzen();
    } else if (lv.column_count() >= 8) {
        const int32_t i = model::lv_wp_index(0);
        if (i >= 0 && i <= model::state().wayp_max)
            for (int k = 0; k <= 6; ++k)
                lv.set_header_text(k + 1, model::wp_spalte_parts(i, k, lv.Selected(1)).header);
    }
    anzeige_aktualisieren();
}

} // namespace ui
