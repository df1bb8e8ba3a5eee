// The drawing window's connections to the main window.
#include "app/state.h"
#include "draw/zeich_auftrag.h"
#include "ui/draw/zeich.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_view.h"

namespace ui {

void zeich_installieren() {
    form1_ansicht_nachbarn().zeich_verbergen = [] {
        if (zeich_vorhanden()) zeich_fenster().hide();
    };
    form1_nachbarn().zeich_layout_schreiben = zeich_pos_schreiben;
}

} // namespace ui
