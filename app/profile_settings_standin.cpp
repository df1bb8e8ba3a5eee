#include "app/profile_settings_standin.h"

#include "app/draw_settings.h"
#include "app/ini.h"
#include "app/state.h"

namespace app {

void flags__read() {
    if (state().profil.empty()) profil_erstellen_standard();
    if (state().zeich_offen) flags_zeich_read();
}

} // namespace app
