// The drawing window's connections to the main window and to the stand-in control panel.
#include "app/state.h"
#include "draw/zeich_auftrag.h"
#include "ui/draw/zeich.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_view.h"
#include "ui/main/zeich_st_standin.h"

namespace ui {

void zeich_installieren() {
    form1_ansicht_nachbarn().zeich_verbergen = [] {
        if (zeich_vorhanden()) zeich_fenster().hide();
    };
    form1_nachbarn().zeich_layout_schreiben = zeich_pos_schreiben;
    // The panel's draw command: the window opens (loaded at its first use) and is drawn.
    zeich_st_zeichnen() = [] {
        zeich& z = zeich_fenster();
        app::state().zeich_einst.zeich_status = 2;
        z.show();
        z.raise();
        z.activateWindow();
        const int16_t modus = 0;
        draw::zeich_auftrag(modus);
    };
}

} // namespace ui
