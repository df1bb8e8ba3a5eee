/*
 * Withdraws the panel's print and web map controls after an option change; option_geaendert also
 * sets head_neu for the heading.
 */
#include "draw/optionen.h"

#include "app/state.h"
#include "draw/trackpoints.h"
#include "model/save_commands.h"

namespace draw {

void druck_veraltet() {
    app::ZeichStControls& z = app::state().zeich_einst.zeich_st;
    model::save_state().zeich_st_OK1_enabled = false;
    z.OK_alle.visible = false;
    z.OSM_Web_do_enabled = false;
}

void option_geaendert() {
    druck_veraltet();
    state().head_neu = -1;
}

} // namespace draw
