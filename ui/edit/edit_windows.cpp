#include "ui/edit/edit_windows.h"

#include "ui/edit/routen.h"
#include "ui/edit/selrou.h"
#include "ui/edit/selwp.h"
#include "ui/main/form1_files.h"

namespace ui {

void install_edit_windows() {
    // Each window of this folder fills its hooks in form1_nachbarn() here.
    routen_installieren();
    selrou_installieren();
    selwp_installieren();
}

} // namespace ui
