#include "ui/main/form1_profil.h"

#include "app/ini.h"
#include "app/state.h"
#include "model/list_rows.h"
#include "model/route_legs.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "ui/base/twips.h"
#include "ui/main/form1_list.h"

namespace ui {

void profil_umschalten(int i, Waypl2View* view) {
    app::AppState& a = app::state();
    platform::ListView& lv = model::state().Waypl2;
    // The widths travel through the profile's settings as one number per column of the list.
    a.waypl2_widths.clear();
    for (int k = 1; k <= lv.column_count(); ++k) a.waypl2_widths.push_back(lv.header(k).width);
    const int16_t laenge = a.gps_name_len;
    const int16_t zeichensatz = a.gps_zeichensatz;

    app::profil_waehlen(i, spalten_mass(view), model::w_liste2_design_breiten());
    // The position column in the new profile's form (a grid in metres or in kilometres).
    model::wayp_sort(5);

    for (int k = 1; k <= lv.column_count() && static_cast<size_t>(k) <= a.waypl2_widths.size(); ++k)
        lv.set_header_width(k, a.waypl2_widths[static_cast<size_t>(k - 1)]);
    if (view) view->apply_widths();
    // Names are cut only when the new receiver takes fewer characters, or fewer kinds of
    // character (the character-set rules run from 0, the narrowest, to -4).
    // A length of 0 sets no limit.
    const auto grenze = [](int16_t n) { return n > 0 ? static_cast<int>(n) : 1 << 20; };
    if (grenze(a.gps_name_len) < grenze(laenge) || a.gps_zeichensatz > zeichensatz)
        model::namen_kuerzen(false);
}

} // namespace ui
