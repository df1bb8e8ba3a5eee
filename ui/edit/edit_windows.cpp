#include "ui/edit/edit_windows.h"

#include "ui/edit/waypoint.h"
#include "ui/main/form1_files.h"

namespace ui {

void install_edit_windows() {
    // Each window of this folder fills its hooks in form1_nachbarn() here.
    form1_nachbarn().edit_w = Edit_w_Click;
}

} // namespace ui
