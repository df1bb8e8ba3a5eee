#pragma once
// Fixture of the position text and parsing tests: a fresh state with a datum table of the
// datums the national grids need, built from their published ellipsoid differences and
// three-parameter shifts, and helpers for positions in degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/state.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "platform/locale.h"
#include "support/comma_locale.h"
#include "support/scripted_boxes_fixture.h"

namespace postest {

inline geo::pos_rec pos_deg(double lat, double lon) {
    geo::pos_rec p;
    p.lat = static_cast<int32_t>(std::llround(lat / 180.0 * 2147483648.0));
    p.lon = static_cast<int32_t>(std::llround(lon / 180.0 * 2147483648.0));
    return p;
}
inline double deg(int32_t semi) { return semi * 180.0 / 2147483648.0; }

// Distance in metres between two positions (short distances).
inline double abstand_m(const geo::pos_rec& a, const geo::pos_rec& b) {
    const double r = 6378137.0 * M_PI / 180.0;
    const double dn = (deg(a.lat) - deg(b.lat)) * r;
    const double de = (deg(a.lon) - deg(b.lon)) * r * std::cos(deg(a.lat) * M_PI / 180.0);
    return std::sqrt(dn * dn + de * de);
}

// A datum record derived as the datum file reader derives it (single precision).
// df is the flattening difference as written in the datum file (times 10^4).
inline geo::datum_rec datum(const std::string& name, double da, double df4, int dx, int dy,
                            int dz) {
    geo::datum_rec d;
    d.name = name;
    d.a = static_cast<float>(6378137 - da);
    d.f = static_cast<float>(0.003352810665 - df4 / 10000);
    d.dx = static_cast<int16_t>(dx);
    d.dy = static_cast<int16_t>(dy);
    d.dz = static_cast<int16_t>(dz);
    d.e2 = 2 * d.f - d.f * d.f;
    d.b = d.a * (1 - d.f);
    d.e2p = (d.a / d.b) * (d.a / d.b) - 1;
    d.n = (d.a - d.b) / (d.a + d.b);
    return d;
}

// A fresh position state whose only datum is WGS 84, chosen.
inline void nur_wgs84() {
    geo::reset_state();
    geo::GeoState& g = geo::state();
    g.datum_tab = {datum("WGS 84", 0, 0, 0, 0, 0)};
    g.datum_liste = {"WGS 84"};
    g.datum_wgs84 = 0;
    g.datum = 0;
}

struct Texte {
    std::string zone, x, y;
};

class PosTest : public ::testing::Test {
protected:
    void SetUp() override {
        geo::reset_state();
        app::reset_state();
        platform::locale().decimal = '.';
        auto& st = geo::state();
        st.datum_tab = {
            datum("WGS 84", 0, 0, 0, 0, 0),
            datum("Potsdam (Rauenberg) DHDN", 739.845, 0.10037483, 606, 23, 413),
            datum("CH-1903", 739.845, 0.10037483, 674, 15, 405),
            datum("OSGB 36", 573.604, 0.11960023, 375, -111, 431),
            datum("Ireland 1965", 796.811, 0.11960023, 506, -122, 611),
            datum("NTF", -112.2, -0.54738855, -168, -60, 320),
            datum("Geodetic Datum 1949", -251, -0.14192702, 84, -22, 209),
            datum("European 1950", -251, -0.14192702, -87, -98, -121),
            datum("GRS 80", 0, -0.000000164, 0, 0, 0),
            datum("Airy", 573.604, 0.11960023, 0, 0, 0),
        };
        for (const auto& d : st.datum_tab) st.datum_liste.push_back(d.name);
        st.datum_wgs84 = 0;
        st.datum = 0;
        st.posform = 0;
        app::state().massstab_vorgabe = 50000;
        app::state().fakt_dist = 1000;
    }
    void TearDown() override {
        geo::reset_state();
        app::reset_state();
        platform::locale().decimal = '.';
    }

    static int16_t datum_nr(const std::string& name) {
        const auto& st = geo::state();
        for (size_t i = 0; i < st.datum_tab.size(); ++i)
            if (st.datum_tab[i].name == name) return static_cast<int16_t>(i);
        ADD_FAILURE() << "no datum " << name;
        return 0;
    }
    // Texts of a position in format fmt on the named datum, zone list index zone_idx.
    static Texte texte(const geo::pos_rec& p, int16_t fmt, const std::string& datum_name,
                       int16_t zone_idx = 0, int16_t zone_mode = -1) {
        auto& st = geo::state();
        st.datum = datum_nr(datum_name);
        st.zone = zone_idx;
        Texte t;
        geo::pos_text(p, t.zone, t.x, t.y, zone_mode, fmt);
        return t;
    }
    static geo::pos_rec lesen(const Texte& t, int16_t fmt, const std::string& datum_name) {
        geo::pos_rec p;
        geo::state().datum = datum_nr(datum_name);
        geo::koord_parse(t.zone, t.x, t.y, p, fmt, geo::state().datum);
        return p;
    }

    testsupport::ScriptedBoxesScope boxes;
};

} // namespace postest
