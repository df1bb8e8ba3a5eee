// The shipped datum file against PROJ (Debian's proj-bin): every datum's ellipsoid and
// shift against the EPSG transformation it comes from (projinfo), the datums without a
// three-parameter set in EPSG against PROJ's own transformation over their area (cs2cs),
// and the shipped Lambert grid against its EPSG definition.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo_fixture.h"
#include "platform/number.h"
#include "platform/text.h"
#include "support/comma_locale.h"

using namespace geotest;

namespace {

bool proj_da() {
    static const bool da = std::system("command -v projinfo >/dev/null 2>&1 && command -v cs2cs >/dev/null 2>&1") == 0;
    return da;
}

std::string ausgabe(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

// Distance in metres between two positions (short distances).
double abstand_m(const geo::pos_rec& a, const geo::pos_rec& b) {
    const double r = 6378137.0 * M_PI / 180.0;
    const double dn = (deg(a.lat) - deg(b.lat)) * r;
    const double de = (deg(a.lon) - deg(b.lon)) * r * std::cos(deg(a.lat) * M_PI / 180.0);
    return std::sqrt(dn * dn + de * de);
}

class DatumFile : public GeoTest {
protected:
    void SetUp() override {
        GeoTest::SetUp();
        if (!proj_da()) GTEST_SKIP() << "PROJ's tools (proj-bin) are not installed";
        geo::posform_builtin_fill();
        ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        ASSERT_TRUE(boxes->asked.empty());
    }
    static int16_t nr_in(const std::vector<std::string>& liste, const std::string& name) {
        for (size_t i = 0; i < liste.size(); ++i)
            if (liste[i] == name) return static_cast<int16_t>(i);
        ADD_FAILURE() << "not in the list: " << name;
        return 0;
    }
    static int16_t datum_nr(const std::string& name) { return nr_in(geo::state().datum_liste, name); }
    static int16_t format_nr(const std::string& name) { return nr_in(geo::state().posform_liste, name); }
};

struct EpsgWerte {
    double a = 0, rf = 0, tx = 0, ty = 0, tz = 0;
    bool ok = false;
};

// The source ellipsoid and the translation of a transformation's WKT.
EpsgWerte werte_aus_wkt(const std::string& wkt) {
    EpsgWerte w;
    const size_t e = wkt.find("ELLIPSOID[\"");
    if (e == std::string::npos) return w;
    const size_t komma = wkt.find("\",", e);
    if (komma == std::string::npos) return w;
    std::istringstream in(wkt.substr(komma + 2));
    char c = 0;
    in >> w.a >> c >> w.rf;
    // The axis in the ellipsoid's own unit (a few are given in feet).
    const size_t einheit = wkt.find("LENGTHUNIT[\"", komma);
    const size_t faktor = einheit == std::string::npos ? einheit : wkt.find("\",", einheit);
    if (faktor != std::string::npos) w.a *= testsupport::c_strtod(wkt.c_str() + faktor + 2);
    auto parameter = [&wkt](const char* name, double& v) {
        const std::string key = std::string("PARAMETER[\"") + name + "\",";
        const size_t p = wkt.find(key);
        if (p == std::string::npos) return false;
        v = testsupport::c_strtod(wkt.c_str() + p + key.size());
        return true;
    };
    w.ok = parameter("X-axis translation", w.tx) && parameter("Y-axis translation", w.ty) &&
           parameter("Z-axis translation", w.tz);
    return w;
}

TEST_F(DatumFile, EveryDatumMatchesTheEpsgTransformationItComesFrom) {
    std::map<std::string, std::string> code;
    for (const std::string& line : fixture_lines("datum_epsg.txt")) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        code[line.substr(0, tab)] = line.substr(tab + 1);
    }
    // One projinfo run per transformation, four at a time; each answer is one line that
    // starts with its code.
    std::string codes;
    for (const auto& [name, c] : code)
        if (c != "-") codes += c + "\n";
    const std::string cmd = "printf '" + codes +
                            "' | xargs -P 4 -I{} sh -c 'echo \"{} $(projinfo -k operation {} -o WKT2_2019 -q "
                            "--single-line 2>&1)\"'";
    std::map<std::string, EpsgWerte> epsg;
    std::istringstream out(ausgabe(cmd));
    std::string line;
    while (std::getline(out, line)) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos) epsg[line.substr(0, blank)] = werte_aus_wkt(line.substr(blank + 1));
    }

    const auto& st = geo::state();
    ASSERT_GT(st.datum_tab.size(), 200u);
    for (const geo::datum_rec& d : st.datum_tab) {
        SCOPED_TRACE(d.name);
        const auto c = code.find(d.name);
        ASSERT_NE(c, code.end()) << "every shipped datum names its source";
        if (c->second == "-") continue;
        const auto w = epsg.find(c->second);
        ASSERT_NE(w, epsg.end()) << c->second;
        ASSERT_TRUE(w->second.ok) << c->second;
        // The table holds single-precision values: half a metre of the axis, and a few units
        // of 10^-10 of the flattening.
        EXPECT_NEAR(d.a, w->second.a, 1.0);
        EXPECT_NEAR(d.f, 1 / w->second.rf, 2e-9);
        EXPECT_NEAR(d.dx, w->second.tx, 0.5);
        EXPECT_NEAR(d.dy, w->second.ty, 0.5);
        EXPECT_NEAR(d.dz, w->second.tz, 0.5);
    }
    EXPECT_EQ(st.datum_liste[static_cast<size_t>(st.datum_wgs84)], "WGS 84");
}

// Datums whose EPSG transformations have rotations: the three-parameter set against PROJ's
// transformation to WGS 84 over the datum's area.
TEST_F(DatumFile, ThreeParameterSetsFollowProjOverTheirArea) {
    const struct {
        const char* datum;
        const char* crs;
        double lat0, lat1, lon0, lon1;
        double grenze_m;
    } cases[] = {
        {"Potsdam (Rauenberg) DHDN", "EPSG:4314", 47.5, 54.5, 6.5, 14.5, 7.0},
        {"KKJ", "EPSG:4123", 60.0, 69.0, 21.0, 30.0, 4.0},
        // The receivers' set for RT 90; no three-parameter set follows its rotations closer.
        {"RT 90", "EPSG:4124", 55.5, 68.0, 12.0, 23.0, 30.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datum);
        std::string punkte;
        std::vector<std::pair<double, double>> orte;
        for (int i = 0; i <= 5; ++i)
            for (int j = 0; j <= 5; ++j) {
                const double lat = c.lat0 + (c.lat1 - c.lat0) * i / 5, lon = c.lon0 + (c.lon1 - c.lon0) * j / 5;
                orte.emplace_back(lat, lon);
                punkte += testsupport::c_fixed(lat, 6) + " " + testsupport::c_fixed(lon, 6) + "\\n";
            }
        std::istringstream out(
            ausgabe("printf '" + punkte + "' | cs2cs -f %.9f " + c.crs + " EPSG:4326 2>/dev/null"));
        const int16_t d = datum_nr(c.datum);
        double schlimmst = 0;
        for (const auto& [lat, lon] : orte) {
            double wlat = 0, wlon = 0;
            ASSERT_TRUE(out >> wlat >> wlon);
            std::string rest;
            std::getline(out, rest);
            const std::string x = "E" + testsupport::c_fixed(lon, 8), y = "N" + testsupport::c_fixed(lat, 8);
            geo::pos_rec p;
            geo::koord_parse("", x, y, p, 0, d);
            schlimmst = std::max(schlimmst, abstand_m(p, pos(wlat, wlon)));
        }
        EXPECT_LT(schlimmst, c.grenze_m);
    }
}

// The shipped Lambert grid shows both coordinates, as EPSG defines the grid (Belgian
// Lambert 2008, EPSG:3812, on ETRS89), and its texts read back to the place.
TEST_F(DatumFile, TheLambertGridIsShownAndReadBack) {
    auto& st = geo::state();
    const int16_t f = format_nr("(B) Belgian Lambert 2008");
    st.datum = datum_nr("ETRS89");
    const std::vector<std::pair<double, double>> orte = {
        {50.8466, 4.3528}, {51.2194, 4.4025}, {50.6326, 5.5797}, {49.6116, 6.1319}, {51.3, 2.9}};
    std::string punkte;
    for (const auto& [lat, lon] : orte)
        punkte += testsupport::c_fixed(lat, 6) + " " + testsupport::c_fixed(lon, 6) + "\\n";
    std::istringstream out(ausgabe("printf '" + punkte + "' | cs2cs -f %.3f EPSG:4258 EPSG:3812 2>/dev/null"));
    for (const auto& [lat, lon] : orte) {
        SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(lon));
        double e = 0, n = 0;
        ASSERT_TRUE(out >> e >> n);
        std::string rest;
        std::getline(out, rest);
        std::string zone, x, y;
        st.zone = 0;
        st.letzte_zone = 0;
        geo::pos_text(pos(lat, lon), zone, x, y, -1, f);
        ASSERT_FALSE(x.empty());
        ASSERT_FALSE(y.empty());
        EXPECT_NEAR(platform::Val(x), e, 1.5);
        EXPECT_NEAR(platform::Val(y), n, 1.5);
        geo::pos_rec p;
        geo::koord_parse(zone, x, y, p, f, st.datum);
        EXPECT_LT(abstand_m(p, pos(lat, lon)), 1.0);
    }
}

} // namespace
