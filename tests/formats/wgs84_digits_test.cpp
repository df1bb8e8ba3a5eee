// Positions in the exchange text formats on WGS 84: a position that a format's digits hold
// exactly is written with those digits and read back within the rounding to semicircles, in
// formats that write their own files and in MapSource text.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "formats_fixture.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "support/comma_locale.h"

using formatstest::FormatsTest;
using modeltest::semi;

namespace {

// Positions with five decimals, which every format below holds; near the equator, the poles
// and the date line the geocentric step's rounding would show first.
struct Ort {
    const char* name;
    double lat, lon;
};
const std::vector<Ort> orte = {{"MUC", 48.12345, 11.54321},  {"SYD", -33.87655, 151.20999},
                               {"EQU", 0.00001, -0.00001},   {"POL", 89.5, 179.99999},
                               {"WEST", -71.06543, -179.98765}, {"ALP", 46.55555, 7.77777}};

// A semicircle is 9.3 mm of latitude: two of them are within 0.02 m.
constexpr int toleranz = 2;

class Wgs84DigitsTest : public FormatsTest {
protected:
    void liste() {
        for (const Ort& o : orte) add_wp(o.name, "", o.lat, o.lon);
        add_rows();
    }
    // Each position's digits stand in the file text.
    static void ziffern_pruefen(const std::string& text) {
        for (const Ort& o : orte) {
            const std::string lat = testsupport::c_fixed(std::fabs(o.lat), 5);
            const std::string lon = testsupport::c_fixed(std::fabs(o.lon), 5);
            EXPECT_NE(text.find(lat), std::string::npos) << o.name << " " << lat;
            EXPECT_NE(text.find(lon), std::string::npos) << o.name << " " << lon;
        }
    }
    void pruefen() {
        ASSERT_EQ(anzahl(), static_cast<int32_t>(orte.size()));
        for (size_t i = 0; i < orte.size(); ++i) {
            SCOPED_TRACE(orte[i].name);
            EXPECT_NEAR(wp(static_cast<int32_t>(i)).lat, semi(orte[i].lat), toleranz);
            EXPECT_NEAR(wp(static_cast<int32_t>(i)).lon, semi(orte[i].lon), toleranz);
        }
    }
};

TEST_F(Wgs84DigitsTest, OwnFilesRoundTripWithinTheirDigits) {
    struct Fall { const char* key; const char* datei; int16_t posform; };
    for (const Fall& f : {Fall{"StreetAtlas", "s.txt", 1}, Fall{"OziExplorer", "o.wpt", 1},
                          Fall{"TerrainNavigator", "t.mxf", 1}, Fall{"Atlas", "b.bna", 0}}) {
        SCOPED_TRACE(f.key);
        model::state().wayp_format = f.key;
        leeren();
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = f.posform;
        liste();
        boxes->asked.clear();
        ASSERT_TRUE(schreiben(dir.file(f.datei), "W"));
        ziffern_pruefen(dir.read(f.datei));
        leeren();
        lesen(dir.file(f.datei));
        EXPECT_TRUE(boxes->asked.empty());
        pruefen();
        // Written again, the file has the same digits.
        ASSERT_TRUE(schreiben(dir.file(f.datei), "W"));
        ziffern_pruefen(dir.read(f.datei));
    }
}

TEST_F(Wgs84DigitsTest, MapsourceTextReadsItsDigits) {
    model::state().wayp_format = "Mapsource";
    geo::state().datum = geo::state().datum_wgs84;
    std::string t = "Grid\tLat/Lon hddd.ddddd\xB0\r\nDatum\tWGS 84\r\n\r\n";
    for (const Ort& o : orte) {
        const std::string pos = (o.lat < 0 ? "S" : "N") + testsupport::c_fixed(std::fabs(o.lat), 5) +
                                (o.lon < 0 ? " W" : " E") + testsupport::c_fixed(std::fabs(o.lon), 5);
        t += std::string("Waypoint\t") + o.name + "\t\tUser Waypoint\t" + pos + "\t\r\n";
    }
    lesen(dir.write("m.txt", t));
    pruefen();
}

} // namespace
