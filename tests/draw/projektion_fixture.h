#pragma once
// A drawing open on a landscape sheet of 278.9 x 197.4 mm at 1 : 100 000, with the WGS 84
// datum chosen and the drawing's projection installed; helpers that ask PROJ.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "geo/geo_fixture.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/locale.h"
#include "print/druck_hilfen.h"
#include "support/comma_locale.h"

namespace drawtest {

using geotest::pos;

inline bool proj_da() {
    static const bool da = std::system("command -v cs2cs >/dev/null 2>&1") == 0;
    return da;
}

// Runs cs2cs from longitude/latitude degrees (WGS 84) to the given projection; one x y pair
// per point.
inline std::vector<std::pair<double, double>> cs2cs(const std::string& ziel,
                                                    const std::vector<geo::pos_rec>& punkte) {
    std::string eingabe;
    for (const auto& p : punkte)
        eingabe += testsupport::c_fixed(geotest::deg(p.lon), 10) + " " + testsupport::c_fixed(geotest::deg(p.lat), 10) +
                   "\\n";
    const std::string cmd = "printf '%b' '" + eingabe + "' | cs2cs -f %.4f +proj=longlat +ellps=WGS84 +to " +
                            ziel + " 2>/dev/null";
    std::vector<std::pair<double, double>> r;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return r;
    std::string out;
    char line[256];
    while (std::fgets(line, sizeof line, f)) out += line;
    pclose(f);
    std::istringstream in(out);
    double x = 0, y = 0;
    std::string z;
    while (in >> x >> y >> z) r.emplace_back(x, y);
    return r;
}

class DrawTest : public geotest::GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        platform::locale().decimal = '.';
        draw::reset_state();
        draw::reset_ansicht();
        model::reset_state();
        print::reset_state();
        lies(geotest::test_datums);
        waehle("WGS 84");
        geo::state().posform = 0;
        draw::projektion_einrichten();
        app::state().zeich_einst.zeich_status = 2;
        draw::state().zeichnung = draw::Zeichnung{};
        auto& a = draw::state().zeichnung;
        a.massstab = 100000;
        a.feld_breite = 278.9f;
        a.feld_hoehe = 197.4f;
        a.rand_links = 10;
        a.rand_oben = 8;
        a.innen_breite = 259;
        a.innen_hoehe = 181;
    }
    void TearDown() override {
        draw::reset_state();
        draw::reset_ansicht();
        model::reset_state();
        print::reset_state();
        GeoTest::TearDown();
    }
    // A waypoint at lat, lon degrees, named W0, W1 ..., with its row in the main list.
    void wegpunkt(double lat, double lon, bool markiert = false) {
        auto& m = model::state();
        model::wayp_rec w;
        w.name = "W" + std::to_string(m.wayp_max + 1);
        w.lat = pos(lat, lon).lat;
        w.lon = pos(lat, lon).lon;
        m.wayp.push_back(w);
        ++m.wayp_max;
        model::waypl_einfueg(m.wayp_max, markiert);
    }
    // A track point; the first one starts the track.
    void trackpunkt(double lat, double lon) {
        auto& d = draw::state();
        draw::trackp_rec p;
        p.lat = pos(lat, lon).lat;
        p.lon = pos(lat, lon).lon;
        p.trk_start = d.trackp_max < 0 ? 1 : 0;
        d.trackp.push_back(p);
        ++d.trackp_max;
    }
    // The view box from its corners in degrees.
    void box(double s, double w, double n, double e) {
        auto& g = geo::state();
        g.box_min = pos(s, w);
        g.box_max = pos(n, e);
        g.box_mitte = geo::pos_rec{static_cast<int32_t>(std::lround(g.box_min.lat / 2.0 + g.box_max.lat / 2.0)),
                                   static_cast<int32_t>(std::lround(g.box_min.lon / 2.0 + g.box_max.lon / 2.0))};
    }
};

} // namespace drawtest
