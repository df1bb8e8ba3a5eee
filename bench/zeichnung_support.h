#pragma once
// The drawing state several benchmarks start from: a view box in one projection of the
// drawing, the projection installed, and the standard sheet of 278.9 × 197.4 mm with its
// margins at a given scale.
#include <cstdint>

#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "geo/state.h"

namespace bench {

inline int32_t semikreise(double grad) { return static_cast<int32_t>(grad / 180 * 2147483648.0); }

// The view from (lat_min, lon_min) to (lat_max, lon_max) in degrees, centred between them.
inline draw::Zeichnung& zeichnung_einrichten(int16_t proj_modus, double lat_min, double lon_min, double lat_max,
                                             double lon_max, double massstab) {
    geo::GeoState& g = geo::state();
    g.proj_modus = proj_modus;
    g.box_min = {semikreise(lat_min), semikreise(lon_min)};
    g.box_max = {semikreise(lat_max), semikreise(lon_max)};
    g.box_mitte = {semikreise((lat_min + lat_max) / 2), semikreise((lon_min + lon_max) / 2)};
    draw::projektion_einrichten();
    draw::reset_ansicht();
    draw::Zeichnung& a = draw::state().zeichnung;
    a.massstab = massstab;
    a.feld_breite = 278.9f;
    a.feld_hoehe = 197.4f;
    a.rand_links = 10;
    a.rand_oben = 8;
    a.innen_breite = 259;
    a.innen_hoehe = 181;
    app::state().zeich_einst.zeich_status = 2;
    return a;
}

} // namespace bench
