// Position texts: every format against independent reference coordinates, the zone rules,
// the kept zone, relative texts and the failure values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "geo/pos_text.h"
#include "app/helpers.h"
#include "app/state.h"
#include "geo/geodesy.h"
#include "platform/error.h"
#include "platform/number.h"
#include "pos_fixture.h"

using postest::pos_deg;
using postest::PosTest;
using postest::Texte;

namespace {

struct Referenz {
    std::string key, lat, lon;
    double E = 0, N = 0;
    // PROJ's WGS 84 position of E and N rounded to the metre.
    double lat_m = 0, lon_m = 0;
};

// tests/data/geo_grid_reference.txt, made with PROJ by geo_grid_reference.sh beside it.
std::vector<Referenz> referenzen() {
    std::ifstream f(std::string(PELMORO_TEST_DATA) + "/geo_grid_reference.txt");
    std::vector<Referenz> r;
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        Referenz z;
        if (in >> z.key >> z.lat >> z.lon >> z.E >> z.N >> z.lat_m >> z.lon_m) r.push_back(z);
    }
    return r;
}

// How a reference key is shown: format, datum, zone list index, and whether the texts are
// within a 100-km square (British, Irish, MGRS).
struct Gitter {
    int16_t fmt;
    const char* datum;
    int16_t zone_idx;
    bool quadrat;
};

const std::map<std::string, Gitter>& gitter() {
    static const std::map<std::string, Gitter> g = {
        {"utm32_wgs", {3, "WGS 84", 0, false}},    {"utm33_wgs", {3, "WGS 84", 0, false}},
        {"utm37_wgs", {3, "WGS 84", 0, false}},    {"utm34s_wgs", {3, "WGS 84", 0, false}},
        {"utm31_wgs", {3, "WGS 84", 0, false}},    {"utm35_wgs", {3, "WGS 84", 0, false}},
        {"utm56s_wgs", {3, "WGS 84", 0, false}},
        {"utm17s_wgs", {3, "WGS 84", 0, false}},   {"utm60_wgs", {3, "WGS 84", 0, false}},
        {"utm31_ed50", {3, "European 1950", 0, false}},
        {"utm30_ed50", {3, "European 1950", 0, false}},
        {"gk4_dhdn", {5, "Potsdam (Rauenberg) DHDN", 0, false}},
        {"gk3_dhdn", {5, "Potsdam (Rauenberg) DHDN", 0, false}},
        {"gk3_wgs", {5, "WGS 84", 0, false}},
        {"swiss_ch1903", {6, "CH-1903", 0, false}}, {"swiss_wgs", {6, "WGS 84", 0, false}},
        {"gb_osgb36", {8, "OSGB 36", 0, true}},     {"gb_wgs", {8, "WGS 84", 0, true}},
        {"irl_ire65", {9, "Ireland 1965", 0, true}}, {"irl_wgs", {9, "WGS 84", 0, true}},
        {"lam1_ntf", {7, "NTF", 0, false}},         {"lam2_ntf", {7, "NTF", 0, false}},
        {"lam3_ntf", {7, "NTF", 0, false}},         {"lam4_ntf", {7, "NTF", 0, false}},
        {"lam2z_ntf", {7, "NTF", 2, false}},        {"lam2_wgs", {7, "WGS 84", 0, false}},
        {"nz_nzgd49", {10, "Geodetic Datum 1949", 0, false}},
        {"nz_wgs", {10, "WGS 84", 0, false}},
    };
    return g;
}

// Zone texts of the reference points, from the grids' published lettering.
const std::map<std::string, std::string>& zonen() {
    static const std::map<std::string, std::string> z = {
        {"utm32_wgs 48.137", "32U"},  {"utm32_wgs 60.0", "32V"},    {"utm33_wgs 75.0", "33X"},
        {"utm37_wgs 75.0", "37X"},    {"utm34s_wgs -33.9249", "34H"}, {"utm17s_wgs -0.5", "17M"},
        {"utm32_wgs 63.9", "32V"},    {"utm31_wgs 72.1", "31X"},    {"utm31_wgs 83.9", "31X"},
        {"utm35_wgs 72.1", "35X"},    {"utm56s_wgs -79.9", "56C"},
        {"utm60_wgs 0.2", "60N"},     {"utm31_ed50 52.0", "31U"},   {"utm30_ed50 40.4168", "30T"},
        {"gb_osgb36 51.5007", "TQ"},  {"gb_osgb36 55.9533", "NT"},  {"gb_osgb36 50.066", "SW"},
        {"gb_osgb36 58.64", "ND"},    {"gb_wgs 53.0", "SK"},        {"irl_ire65 53.3498", "O"},
        {"irl_ire65 51.8985", "W"},   {"irl_ire65 54.5973", "J"},   {"irl_wgs 53.27", "M"},
        {"lam1_ntf 48.8566", "1"},    {"lam2_ntf 47.9029", "2"},    {"lam3_ntf 43.6047", "3"},
        {"lam4_ntf 41.9192", "4"},    {"lam2z_ntf 48.8566", "2"},   {"lam2_wgs 46.5", "2"},
    };
    return z;
}

// MGRS squares of the UTM reference points.
const std::map<std::string, std::string>& mgrs_zonen() {
    static const std::map<std::string, std::string> z = {
        {"48.137", "32UPU"}, {"60.0", "32VKM"}, {"-33.9249", "34HBH"}, {"0.2", "60NWF"},
        {"52.0", "31UFT"},
    };
    return z;
}

double zahl(const std::string& s) { return platform::Val(s); }

} // namespace

// Every reference point in its grid: the texts agree with PROJ to the metre (plus the float
// working values), and parsing the texts returns the position within the grid's resolution.
TEST_F(PosTest, ReferencePointsBothDirections) {
    const auto refs = referenzen();
    ASSERT_FALSE(refs.empty());
    for (char dec : {'.', ','}) {
        platform::locale().decimal = dec;
        for (const auto& r : refs) {
            const auto gi = gitter().find(r.key);
            if (gi == gitter().end()) continue;
            const Gitter& g = gi->second;
            SCOPED_TRACE(r.key + " " + r.lat + " " + r.lon + " decimal " + dec);
            const auto p = pos_deg(testsupport::c_strtod(r.lat.c_str()), testsupport::c_strtod(r.lon.c_str()));
            const Texte t = texte(p, g.fmt, g.datum, g.zone_idx);
            const auto z = zonen().find(r.key + " " + r.lat);
            if (z != zonen().end()) EXPECT_EQ(t.zone, z->second);
            if (g.quadrat) {
                EXPECT_NEAR(zahl(t.x), std::fmod(r.E, 100000), 1.5);
                EXPECT_NEAR(zahl(t.y), std::fmod(r.N, 100000), 1.5);
                EXPECT_EQ(t.x.size(), 5u);
            } else {
                // Rounding to the metre and the single-precision working values (the
                // Swiss constants alone are worth 0.4 m) leave at most a metre and a half.
                EXPECT_NEAR(zahl(t.x), r.E, 1.5);
                EXPECT_NEAR(zahl(t.y), r.N, 1.5);
            }
            EXPECT_EQ(t.x.find(','), std::string::npos);
            // The texts' metre rounding and the single-precision working values.
            const double zurueck = 1.5;
            const auto back = lesen(t, g.fmt, g.datum);
            EXPECT_LT(postest::abstand_m(back, p), zurueck);

            // The same UTM points in MGRS: five digits within the 100-km square.
            if (g.fmt == 3) {
                const Texte m = texte(p, 4, g.datum);
                const auto mz = mgrs_zonen().find(r.lat);
                if (mz != mgrs_zonen().end()) EXPECT_EQ(m.zone, mz->second);
                EXPECT_NEAR(zahl(m.x), std::fmod(r.E, 100000), 1.5);
                EXPECT_NEAR(zahl(m.y), std::fmod(r.N, 100000), 1.5);
                EXPECT_LT(postest::abstand_m(lesen(m, 4, g.datum), p), zurueck);
            }
        }
    }
}

// Every built-in grid reads PROJ's coordinates, rounded to the metre as a text holds them,
// to within a metre of PROJ's position for them, also in the wide zones and the Svalbard
// zones far from their central meridians. The zone text is the one the program writes.
TEST_F(PosTest, ReferenceTextsParseToProjsPosition) {
    const auto refs = referenzen();
    for (const auto& r : refs) {
        const auto gi = gitter().find(r.key);
        if (gi == gitter().end()) continue;
        const Gitter& g = gi->second;
        SCOPED_TRACE(r.key + " " + r.lat + " " + r.lon);
        const auto p = pos_deg(testsupport::c_strtod(r.lat.c_str()), testsupport::c_strtod(r.lon.c_str()));
        const auto soll = pos_deg(r.lat_m, r.lon_m);
        std::vector<int16_t> formate = {g.fmt};
        if (g.fmt == 3) formate.push_back(4);
        for (const int16_t fmt : formate) {
            const bool quadrat = g.quadrat || fmt == 4;
            const Texte t = texte(p, fmt, g.datum, g.zone_idx);
            ASSERT_FALSE(t.x.empty());
            ASSERT_FALSE(t.y.empty());
            auto text = [&](double v, size_t stellen) {
                const double m = std::llround(v);
                return platform::Format(quadrat ? std::fmod(m, 100000) : m, std::string(stellen, '0'));
            };
            const Texte proj{t.zone, text(r.E, t.x.size()), text(r.N, t.y.size())};
            EXPECT_LT(postest::abstand_m(lesen(proj, fmt, g.datum), soll), 1.0)
                << fmt << " " << proj.zone << " " << proj.x << " " << proj.y;
        }
    }
}

// UTM and MGRS where the grids end: beyond 84 degrees north and 80 degrees south the texts
// are empty; just south of the equator the northing keeps seven digits and its row.
TEST_F(PosTest, UtmAndMgrsAtTheEdgesOfTheGrid) {
    const struct {
        double lat, lon;
        int16_t fmt;
        const char *zone, *x, *y;
    } cases[] = {
        {84.2, 9.0, 3, "", "", ""},
        {84.2, 9.0, 4, "", "", ""},
        {-80.2, 9.0, 3, "", "", ""},
        {-80.2, 9.0, 4, "", "", ""},
        {83.9, 9.0, 3, "31X", nullptr, nullptr},
        {-79.9, 9.0, 3, "32C", nullptr, nullptr},
        // 0.11 m south of the equator.
        {-0.000001, 9.0, 3, "32M", "0500000", "9999999"},
        {-0.000001, 9.0, 4, "32MNE", "00000", "99999"},
        {-0.000001, 3.0, 4, "31MEV", "00000", "99999"},
        {0.000001, 9.0, 3, "32N", "0500000", "0000000"},
        {0.000001, 9.0, 4, "32NNF", "00000", "00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.fmt));
        Texte t{"", "", ""};
        geo::state().zone = 0;
        geo::state().letzte_zone = 0;
        geo::pos_text(pos_deg(c.lat, c.lon), t.zone, t.x, t.y, -1, c.fmt);
        if (c.x == nullptr) {
            EXPECT_EQ(t.zone, c.zone);
            EXPECT_EQ(t.y.size(), 7u);
            continue;
        }
        EXPECT_EQ(t.x, c.x);
        EXPECT_EQ(t.y, c.y);
        if (*c.x == 0) continue;
        EXPECT_EQ(t.zone, c.zone);
        EXPECT_LT(postest::abstand_m(lesen(t, c.fmt, "WGS 84"), pos_deg(c.lat, c.lon)), 1.0);
    }
}

// Blanks around the texts and lower-case letters never change the position read.
TEST_F(PosTest, BlanksAndLetterCaseDoNotChangeAPosition) {
    const struct {
        int16_t fmt;
        Texte gleich, text;
    } cases[] = {
        {3, {"32U", "0500000", "5500000"}, {" 32U", "0500000", "5500000"}},
        {3, {"32U", "0500000", "5500000"}, {"32U ", " 0500000 ", " 5500000 "}},
        {3, {"32U", "0500000", "5500000"}, {"32u", "0500000", "5500000"}},
        {3, {"32H", "0500000", "6500000"}, {"32h", "0500000", "6500000"}},
        {4, {"32UMV", "00000", "00000"}, {"32umv", "00000", "00000"}},
        {4, {"32UMV", "00000", "00000"}, {"  32UmV ", " 00000", "00000 "}},
        {8, {"TQ", "30268", "79646"}, {" tq ", " 30268", "79646 "}},
        {5, {"", "4468472", "5333307"}, {"", " 4468472", " 5333307"}},
        {0, {"", "E11.5", "N48.1"}, {" ", " E11.5 ", " N48.1 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.zone + "|" + c.text.x + "|" + c.text.y);
        const auto a = lesen(c.gleich, c.fmt, "WGS 84");
        const auto b = lesen(c.text, c.fmt, "WGS 84");
        EXPECT_EQ(a.lat, b.lat);
        EXPECT_EQ(a.lon, b.lon);
    }
}

// The datum file's transverse Mercator and Lambert grids against PROJ.
TEST_F(PosTest, DatumFileGrids) {
    auto& st = geo::state();
    geo::grid_rec tm;
    tm.p0 = 3, tm.p1 = 0, tm.k0 = 0.9996f, tm.fe = 500000, tm.fn = 0, tm.kind = "   ";
    geo::grid_rec l93;
    l93.kind = "L  ", l93.p0 = 3, l93.p1 = 46.5, l93.sp1 = 44, l93.sp2 = 49;
    l93.fe = 700000, l93.fn = 6600000;
    st.grid_tab = {tm, l93};
    for (const auto& r : referenzen()) {
        const auto p = pos_deg(testsupport::c_strtod(r.lat.c_str()), testsupport::c_strtod(r.lon.c_str()));
        if (r.key == "tm31_ed50") {
            const Texte t = texte(p, 11, "European 1950");
            EXPECT_EQ(t.zone, "");
            EXPECT_NEAR(zahl(t.x), r.E, 1.5);
            EXPECT_NEAR(zahl(t.y), r.N, 1.5);
            EXPECT_LT(postest::abstand_m(lesen(t, 11, "European 1950"), p), 2.0);
        } else if (r.key == "l93_grs80") {
            const Texte t = texte(p, 12, "GRS 80");
            // Lambert northings are shown only below 5000 km, so this grid has no texts here.
            EXPECT_EQ(t.x, "");
            EXPECT_EQ(t.y, "");
            EXPECT_EQ(t.zone, "");
            EXPECT_EQ(st.letzte_zone, 5);
        }
    }
}

TEST_F(PosTest, NegativeGridValuesInKilometres) {
    // A datum file grid without false easting: west of its meridian the easting is negative.
    geo::grid_rec tm;
    tm.p0 = 3, tm.p1 = 0, tm.k0 = 0.9996f, tm.fe = 0, tm.fn = 0, tm.kind = "   ";
    geo::state().grid_tab = {tm};
    app::state().gitter_km = true;
    const auto west = pos_deg(45, 3 - 1.6);
    const Texte t = texte(west, 11, "WGS 84");
    ASSERT_FALSE(t.x.empty());
    EXPECT_EQ(t.x.substr(0, 1), "-");
    EXPECT_NE(t.x.substr(1, 1), "0") << t.x;
    EXPECT_EQ(t.x.size(), texte(pos_deg(45, 3 + 1.6), 11, "WGS 84").x.size());
    EXPECT_LT(postest::abstand_m(lesen(t, 11, "WGS 84"), west), 2.0);
    // In whole metres every digit stays, as the reading side counts them.
    app::state().gitter_km = false;
    const Texte m = texte(west, 11, "WGS 84");
    EXPECT_EQ(m.x.size(), 8u) << m.x;
    EXPECT_LT(postest::abstand_m(lesen(m, 11, "WGS 84"), west), 2.0);
}

// The OS worked example (Airy 1830, 52 39 27.2531 N, 1 43 4.5177 E: E 651409.903,
// N 313177.270). The built-in grid scales by 0.9996 instead of 0.9996012717, which puts it
// 0.32 m west and 0.53 m south of the published values here; a datum file grid with the
// published constants gives them to the metre.
TEST_F(PosTest, BritishGridWorkedExample) {
    // The WGS 84 position of the example point, through a datum with the Airy ellipsoid and
    // no shift; the single-precision geocentric values of that step are worth half a metre.
    geo::pos_rec p;
    geo::koord_parse("", "E1.71792158", "N52.65757031", p, 0, datum_nr("Airy"));
    const Texte t = texte(p, 8, "Airy");
    EXPECT_EQ(t.zone, "TG");
    EXPECT_NEAR(zahl(t.x), 51409.58, 1.0);
    EXPECT_NEAR(zahl(t.y), 13176.74, 1.0);
    geo::grid_rec bng;
    bng.p0 = -2, bng.p1 = 49, bng.k0 = 0.9996012717f, bng.fe = 400000, bng.fn = -100000;
    geo::state().grid_tab = {bng};
    const Texte v = texte(p, 11, "Airy");
    EXPECT_NEAR(zahl(v.x), 651409.903, 1.0);
    EXPECT_NEAR(zahl(v.y), 313177.270, 1.0);
    // The same coordinates read in the built-in grid lie the scale difference away (0.6 m
    // here).
    const auto a = lesen({"TG", "51410", "13177"}, 8, "Airy");
    const auto b = lesen({"", "0651410", "0313177"}, 11, "Airy");
    const double d = postest::abstand_m(a, b);
    EXPECT_GT(d, 0.3);
    EXPECT_LT(d, 1.5);
}

TEST_F(PosTest, DegreeTexts) {
    struct Fall {
        double deg;
        const char* hemi;
        int16_t fmt;
        const char* text;
    };
    const Fall faelle[] = {
        {47.20575, "N", 0, "N 47.20575\xB0"},
        {7, "E", 0, "E007.00000\xB0"},
        {-0.5, "E", 0, "W000.50000\xB0"},
        {-0.5, "E", 1, "W000\xB0" "30.000'"},
        {-12.5, "N", 1, "S 12\xB0" "30.000'"},
        {47.20575, "N", 2, "N 47\xB0" "12'20.7\""},
        {179.99, "E", 2, "E179\xB0" "59'24.0\""},
        // 59.99995 minutes past a degree: the next degree with 00.000 minutes.
        {10 + 59.99995 / 60, "E", 1, "E011\xB0" "00.000'"},
        // seconds above 59.96 roll into the next minute
        {10 + 30 / 60.0 + 59.97 / 3600, "N", 2, "N 10\xB0" "31'00.0\""},
        // seconds that would be written 60.0 roll too, and a full minute into the degree
        {10 + 30 / 60.0 + 59.955 / 3600, "N", 2, "N 10\xB0" "31'00.0\""},
        {10 + 59 / 60.0 + 59.961 / 3600, "N", 2, "N 11\xB0" "00'00.0\""},
        {1.5, "E", 3, ""},
        {1.5, "E", -2, ""},
    };
    for (char dec : {'.', ','}) {
        platform::locale().decimal = dec;
        for (const auto& f : faelle) {
            int16_t fmt = f.fmt;
            std::string t = geo::latlon_text(f.deg, f.hemi, fmt);
            // pos_text replaces the first comma of every text; latlon_text alone does not.
            t = app::comma_to_point(t);
            EXPECT_EQ(t, f.text) << f.deg << " fmt " << f.fmt << " decimal " << dec;
        }
    }
    platform::locale().decimal = '.';
    geo::state().posform = 1;
    int16_t fmt = -1;
    EXPECT_EQ(geo::latlon_text(8, "E", fmt), "E008\xB0" "00.000'");
    EXPECT_EQ(fmt, 1);
}

TEST_F(PosTest, DegreeFormatsOfThePositionText) {
    const auto p = pos_deg(-33.9249, 18.4241);
    platform::locale().decimal = ',';
    Texte t = texte(p, 0, "WGS 84");
    EXPECT_EQ(t.zone, "");
    EXPECT_EQ(t.x, "E018.42410\xB0");
    EXPECT_EQ(t.y, "S 33.92490\xB0");
    EXPECT_LT(postest::abstand_m(lesen(t, 0, "WGS 84"), p), 1.2);
    t = texte(p, 2, "WGS 84");
    EXPECT_EQ(t.y, "S 33\xB0" "55'29.6\"");
    EXPECT_LT(postest::abstand_m(lesen(t, 2, "WGS 84"), p), 3.2);
    // On another datum the degrees are those of that datum: OSGB 36 lies about 100 m east
    // of WGS 84 in London.
    const auto london = pos_deg(51.5007, -0.1246);
    t = texte(london, 0, "OSGB 36");
    EXPECT_NEAR(platform::Val(t.x.substr(1)), 0.1246 - 0.0015, 0.0004);
    EXPECT_EQ(t.x[0], 'W');
    EXPECT_LT(postest::abstand_m(lesen(t, 0, "OSGB 36"), london), 1.2);
}

// Degree formats of the datum file: grads counted from the meridian of Paris.
TEST_F(PosTest, DatumFileDegreeFormat) {
    geo::grid_rec g;
    g.kind = "d  ", g.p0 = 2.33722917f, g.k0 = 400.0f / 360;
    geo::grid_rec dm;
    dm.kind = "dm ", dm.p0 = 0, dm.k0 = 1;
    geo::state().grid_tab = {g, dm};
    const auto p = pos_deg(45, 90 + 2.33722917);
    Texte t = texte(p, 11, "WGS 84");
    // Grads carry their own unit sign, and read back with it.
    EXPECT_EQ(t.x, "E100.00000g");
    EXPECT_EQ(t.y, "N 50.00000g");
    EXPECT_LT(postest::abstand_m(lesen(t, 11, "WGS 84"), p), 1.5);
    t = texte(p, 12, "WGS 84");
    EXPECT_EQ(t.y, "N 45\xB0" "00.000'");
}

TEST_F(PosTest, UtmZoneRules) {
    struct Fall {
        double lat, lon;
        const char* zone;
    };
    const Fall faelle[] = {
        {60, 4, "32V"},   {75, 10, "33X"},   {75, 35, "37X"},   {75, 8.9, "31X"},
        {56, 3.5, "32V"}, {55.9, 3.5, "31U"}, {64, 3.5, "31W"}, {45, 6, "31T"},
        {45, 12, "33T"},  {-45, -180, "01G"}, {83.9, 20, "33X"}, {-79.9, 0.5, "31C"},
    };
    for (const auto& f : faelle) {
        const Texte t = texte(pos_deg(f.lat, f.lon), 3, "WGS 84");
        EXPECT_EQ(t.zone, f.zone) << f.lat << " " << f.lon;
        EXPECT_EQ(t.x.size(), 7u);
    }
    // A zone chosen in the list wins over the automatic choice.
    EXPECT_EQ(texte(pos_deg(48.1, 11), 3, "WGS 84", 33).zone, "33U");
}

TEST_F(PosTest, KeptZoneAndSouthernBands) {
    auto& st = geo::state();
    // zone_mode 1 keeps the zone of the previous call.
    Texte a = texte(pos_deg(48.1, 8), 3, "WGS 84", 0, 0);
    EXPECT_EQ(a.zone, "32U");
    Texte b;
    geo::pos_text(pos_deg(48.1, 16), b.zone, b.x, b.y, 1, 3);
    EXPECT_EQ(b.zone, "32U");
    EXPECT_EQ(st.letzte_zone, 32);
    // 16 E lies 7 degrees east of the central meridian 9 E.
    EXPECT_GT(platform::Val(b.x), 1000000);
    // A kept northern zone keeps a southern position unshifted.
    Texte c;
    geo::pos_text(pos_deg(-1, 9), c.zone, c.x, c.y, 1, 3);
    EXPECT_EQ(c.zone, "32U");
    EXPECT_EQ(c.y, "-0110530");
    // Automatic: south of the equator 10000 km are added.
    const Texte d = texte(pos_deg(-1, 9), 3, "WGS 84");
    EXPECT_EQ(d.zone, "32M");
    EXPECT_EQ(d.y, "9889470");
}

TEST_F(PosTest, MgrsLettersAndKilometres) {
    // zone and band edges: 6 E lies in zone 31 (the odd one), 8 N in band P.
    struct Fall {
        double lat, lon;
        const char* zone;
    };
    const Fall faelle[] = {
        {48.137, 11.575, "32UPU"}, {0.0001, 5.999, "31NHA"}, {8, 12.001, "33PSJ"},
        {-0.0001, 3, "31MEV"},     {-8.0001, 9, "32LNS"},   {71.99, 20.999, "34WDE"},
    };
    for (const auto& f : faelle) {
        const auto p = pos_deg(f.lat, f.lon);
        const Texte t = texte(p, 4, "WGS 84");
        EXPECT_EQ(t.zone, f.zone) << f.lat << " " << f.lon;
        EXPECT_EQ(t.x.size(), 5u);
        EXPECT_EQ(t.y.size(), 5u);
        EXPECT_LT(postest::abstand_m(lesen(t, 4, "WGS 84"), p), 2.0) << f.lat << " " << f.lon;
    }
    EXPECT_EQ(geo::mgrs_spalte("32UPU"), 6);
    EXPECT_EQ(geo::mgrs_zeile("32UPU"), 53);
    EXPECT_EQ(geo::mgrs_zeile("31MEV"), -1);
    EXPECT_EQ(geo::mgrs_spalte("32U"), 0);
    EXPECT_EQ(geo::mgrs_zeile("32U"), 0);
    app::state().gitter_km = true;
    platform::locale().decimal = ',';
    const Texte k = texte(pos_deg(48.137, 11.575), 4, "WGS 84");
    EXPECT_EQ(k.x, "91.567");
    EXPECT_EQ(k.y, "34.734");
}

TEST_F(PosTest, GaussKruegerStrips) {
    auto& st = geo::state();
    // "Zone 2" of the list (index 3): the 6 E meridian also at 10 E, strip digit 2.
    Texte t = texte(pos_deg(50, 10), 5, "Potsdam (Rauenberg) DHDN", 3);
    EXPECT_EQ(t.x.substr(0, 1), "2");
    EXPECT_EQ(t.x.size(), 7u);
    EXPECT_GT(platform::Val(t.x), 2700000);
    EXPECT_LT(postest::abstand_m(lesen(t, 5, "Potsdam (Rauenberg) DHDN"), pos_deg(50, 10)), 2.0);
    // Automatic at -2 E: the 0 strip.
    t = texte(pos_deg(50, -2), 5, "Potsdam (Rauenberg) DHDN");
    EXPECT_EQ(t.x.substr(0, 1), "0");
    EXPECT_EQ(st.letzte_zone, 1);
    // South of the equator: no texts.
    t = texte(pos_deg(-10, 10), 5, "WGS 84");
    EXPECT_EQ(t.x, "");
    EXPECT_EQ(t.y, "");
    // Beyond 500 km from the strip meridian the place is outside the grid: no texts.
    t = texte(pos_deg(10, 24), 5, "WGS 84", 1);
    EXPECT_EQ(t.x, "");
    EXPECT_EQ(t.y, "");
    app::state().gitter_km = true;
    t = texte(pos_deg(48.137, 11.575), 5, "Potsdam (Rauenberg) DHDN");
    EXPECT_EQ(t.x, "4468.472");
    EXPECT_EQ(t.y, "5333.307");
}

TEST_F(PosTest, SwissAndNationalGridsOutsideTheirAreas) {
    // Swiss values below 100 km keep their leading zero; negative values are emptied.
    Texte t = texte(pos_deg(45.83, 9.03), 6, "CH-1903");
    EXPECT_EQ(t.y.substr(0, 2), "07");
    EXPECT_EQ(t.y.size(), 6u);
    t = texte(pos_deg(38.72, -9.14), 6, "CH-1903");
    EXPECT_EQ(t.x, "");
    EXPECT_EQ(t.y, "");
    // Far away one of the two values can fall into the number range by chance (Wellington);
    // the place is outside the grid all the same.
    t = texte(pos_deg(-41.29, 174.78), 6, "CH-1903");
    EXPECT_EQ(t.x, "");
    EXPECT_EQ(t.y, "");
    // British: the square SV near the false origin; beyond 1500 km north or 1000 km east
    // nothing, and the zone text stays as it was.
    t = texte(pos_deg(49.9, -6.3), 8, "OSGB 36");
    EXPECT_EQ(t.zone, "SV");
    Texte aussen{"unchanged", "x", "y"};
    geo::state().datum = 3;
    geo::pos_text(pos_deg(64, -2), aussen.zone, aussen.x, aussen.y, -1, 8);
    EXPECT_EQ(aussen.zone, "unchanged");
    EXPECT_EQ(aussen.x, "");
    EXPECT_EQ(aussen.y, "");
    geo::pos_text(pos_deg(52, 13), aussen.zone, aussen.x, aussen.y, -1, 8);
    EXPECT_EQ(aussen.x, "");
    // Irish: outside the 5 x 5 squares.
    geo::pos_text(pos_deg(51.5, 0), aussen.zone, aussen.x, aussen.y, -1, 9);
    EXPECT_EQ(aussen.x, "");
    EXPECT_EQ(aussen.zone, "unchanged");
    // Lambert and NZ far away: the texts concerned are empty, nothing throws.
    t = texte(pos_deg(30, -20), 7, "NTF");
    EXPECT_EQ(t.x, "");
    // Grids end at 88 degrees.
    Texte pol{"z", "x", "y"};
    geo::pos_text(pos_deg(88.5, 10), pol.zone, pol.x, pol.y, -1, 3);
    EXPECT_EQ(pol.x, "");
    EXPECT_EQ(pol.zone, "z");
}

TEST_F(PosTest, LambertZones) {
    // Zone 4 with its false easting 234: a point on the central meridian at the origin.
    geo::state().datum = 5;
    geo::pos_rec p;
    geo::koord_parse("4", "0000234", "4185861", p, 7, 5);
    Texte t = texte(p, 7, "NTF", 4);
    // single-precision constants: within a metre of the false origin
    EXPECT_NEAR(zahl(t.x), 234, 1.0);
    EXPECT_NEAR(zahl(t.y), 4185861, 1.0);
    EXPECT_EQ(t.x.size(), 7u);
    EXPECT_EQ(t.zone, "4");
    // A zone 5 kept from a datum file grid falls back to zone 2 in the built-in format.
    geo::state().letzte_zone = 5;
    Texte k;
    geo::pos_text(pos_deg(48.8566, 2.3522), k.zone, k.x, k.y, 1, 7);
    EXPECT_EQ(k.zone, "2");
    EXPECT_NEAR(platform::Val(k.y), 2428696, 2);
}

TEST_F(PosTest, RelativeTexts) {
    auto& st = geo::state();
    // UTM: 100 m east of the grid line 690 km at 1 : 50000 is 2 mm; a preset of two
    // digits stands for the value with five zeros appended.
    geo::pos_rec p;
    st.datum = 0;
    geo::koord_parse("32U", "0690100", "5340000", p, 3, 0);
    st.relativ = 1;
    st.vorgabe_zone = "32U";
    st.vorgabe_lon = "069";
    st.vorgabe_lat = "53";
    Texte t = texte(p, 3, "WGS 84", 0, 0);
    EXPECT_EQ(t.zone, "32U");
    EXPECT_EQ(t.x, "069\t2");
    EXPECT_EQ(t.y, "53\t800");
    EXPECT_LT(postest::abstand_m(lesen(t, 3, "WGS 84"), p), 1.5);
    // Zone mode -1 is never relative.
    EXPECT_EQ(texte(p, 3, "WGS 84", 0, -1).x, "0690100");

    // Degrees: 1 km east of the preset point is 20 mm.
    st.vorgabe_zone = "";
    st.vorgabe_lon = "E8";
    st.vorgabe_lat = "N47";
    geo::pos_rec ref;
    geo::koord_parse("", "E8", "N47", ref, 0, 0);
    geo::pos_rec q = ref;
    geo::dist_to_wgs_dir(1, 90, ref, q);
    t = texte(q, 0, "WGS 84", 0, 0);
    EXPECT_EQ(t.x, "E8\t20");
    EXPECT_EQ(t.y, "N47\t0");
    EXPECT_LT(postest::abstand_m(lesen(t, 0, "WGS 84"), q), 1.5);

    // British: offsets within the preset square; at 1 : 1000 a millimetre is a metre.
    app::state().massstab_vorgabe = 1000;
    st.vorgabe_zone = "TQ";
    st.vorgabe_lon = "30";
    st.vorgabe_lat = "80";
    const auto london = pos_deg(51.5007, -0.1246);
    t = texte(london, 8, "OSGB 36", 0, 0);
    EXPECT_EQ(t.zone, "TQ");
    EXPECT_EQ(t.x.substr(0, 3), "30\t");
    EXPECT_LT(postest::abstand_m(lesen(t, 8, "OSGB 36"), london), 1.5);
}

TEST_F(PosTest, UnknownFormatsGiveEmptyTexts) {
    for (int16_t fmt : {int16_t{11}, int16_t{40}, int16_t{-2}}) {
        Texte t{"z", "x", "y"};
        geo::pos_text(pos_deg(48, 11), t.zone, t.x, t.y, -1, fmt);
        EXPECT_EQ(t.x, "") << fmt;
        EXPECT_EQ(t.y, "") << fmt;
    }
    // A datum index outside the table is an error of the caller.
    geo::state().datum = 40;
    Texte t;
    EXPECT_THROW(geo::pos_text(pos_deg(48, 11), t.zone, t.x, t.y, -1, 3), platform::Error);
}
