#include "ui/edit/edit_windows.h"

#include "ui/edit/routen.h"
#include "ui/edit/selrou.h"
#include "ui/edit/selwp.h"
#include "ui/edit/t_to_r.h"
#include "ui/edit/waypoint.h"
#include "ui/main/form1_files.h"

namespace ui {

void install_edit_windows() {
    // Each window of this folder fills its hooks in form1_nachbarn() here.
    form1_nachbarn().edit_w = Edit_w_Click;
    // The routes window opens a leg's waypoint as the main window's edit command does.
    wp_editor_oeffnen() = [] { Edit_w_Click(0); };
    form1_nachbarn().neu_mitt = neu_mitt_oeffnen;
    routen_installieren();
    selrou_installieren();
    selwp_installieren();
    t_to_r_installieren();
}

} // namespace ui
