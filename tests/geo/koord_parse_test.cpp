// Position parsing: the degree, grid number and offset readers, the zone rules of the grids,
// the origin sample, round trips of the kilometre texts and bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "app/state.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "platform/error.h"
#include "platform/number.h"
#include "pos_fixture.h"

using postest::deg;
using postest::pos_deg;
using postest::PosTest;
using postest::Texte;

namespace {
constexpr double rad_deg = 180 / 3.14159265358979;
}

TEST_F(PosTest, DmsParse) {
    struct Fall {
        const char* text;
        const char* hemi;
        double grad;
        int beeps;
    };
    const Fall faelle[] = {
        {"N47 12.345", "NS", 47.20575, 0},
        {"47\xB0" "12.345'N", "NS", 47.20575, 0},
        {"47 12.345", "NS", 47.20575, 0},
        {"47.20575", "NS", 47.20575, 0},
        {"47\xB0" "12'20.7", "NS", 47.20575, 0},
        {"n47 30", "NS", 47.5, 0},
        {"47,5", "NS", 47.5, 0},
        {"S12 30", "NS", -12.5, 0},
        {"-12 30", "NS", -12.5, 0},
        {"12 30 S", "NS", -12.5, 0},
        {"W7 30", "EW", -7.5, 0},
        {"E007\xB0" "30.000'", "EW", 7.5, 0},
        {"12 30\t5", "NS", 12.5, 0},
        {"", "NS", 0, 0},
        {"abc", "NS", 0, 0},
        {"N95", "NS", 95, 1},
        {"E190", "EW", 190, 1},
        {"W180", "EW", -180, 0},
        // a degree part that is not a number: beep, the value all the same
        {"x\xB0" "12", "NS", 0.2, 1},
    };
    for (const auto& f : faelle) {
        const int vorher = boxes->beeps;
        const double r = geo::dms_parse(f.text, f.hemi);
        EXPECT_NEAR(r * rad_deg, f.grad, 1e-9) << f.text;
        EXPECT_EQ(boxes->beeps - vorher, f.beeps) << f.text;
    }
}

TEST_F(PosTest, DegreeTextsThatHaveNoDegreeFormAreNotReadable) {
    struct Fall {
        const char* text;
        const char* hemi;
        bool lesbar;
    };
    const Fall faelle[] = {
        {"E7.27\xB0" "153", "EW", false},   // decimal degrees followed by minutes
        {"E7.27 153", "EW", false},
        {"47.5\xB0" "12'", "NS", false},
        {"47\xB0" "12.5'30\"", "NS", false}, // minutes with a fraction before seconds
        {"47'12\xB0", "NS", false},          // signs out of order
        {"1 2 3 4", "NS", false},
        {"N47x", "NS", false},
        {"E7.27\xB0", "EW", true},
        {"E7 27.153", "EW", true},
        {"E7\xB0" "27.153'", "EW", true},
        {"N48\xB0" "12'30.5\"", "NS", true},
        {"S12 30", "NS", true},
        {"-12,5", "NS", true},
        {"12 30 S", "NS", true},
        {"N47", "NS", true},
        {"", "NS", true},
        {"E8\t-3.5", "EW", true}, // the relative tail is not part of the degrees
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(geo::grad_text_lesbar(f.text, f.hemi), f.lesbar);
    }
}

TEST_F(PosTest, GridNumParseAndOffsets) {
    struct Fall {
        const char* text;
        int16_t stellen;
        int32_t wert;
    };
    const Fall faelle[] = {
        {"6", 6, 600000},         {"123", 5, 12300},      {"500.000", 7, 500000},
        {"500,000", 7, 500000},   {"-12", 5, -12000},     {"12345\t10", 5, 12345},
        {"", 7, 0},               {" 0690100 ", 7, 690100}, {"0500000", 7, 500000},
        {"500000", 7, 5000000},   {"12.3456", 5, 12346},  {"-0400000", 7, -400000},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(geo::grid_num_parse(f.text, f.stellen), f.wert) << f.text;
    EXPECT_THROW(geo::grid_num_parse("99999999999", 7), platform::Overflow);
    EXPECT_THROW(geo::grid_num_parse("1e300", 7), platform::Overflow);

    // map millimetres at 1 : 50000 to ground metres
    EXPECT_EQ(geo::dist_parse("12345\t10"), 500);
    EXPECT_EQ(geo::dist_parse("12345\t"), 0);
    EXPECT_EQ(geo::dist_parse("12345\t  "), 0);
    EXPECT_EQ(geo::dist_parse("12345"), 0);
    EXPECT_EQ(geo::dist_parse("1\t-4"), -200);
    app::state().massstab_vorgabe = 25000;
    EXPECT_EQ(geo::dist_parse("1\t3"), 75);
}

TEST_F(PosTest, UtmAndMgrsZoneTexts) {
    geo::pos_rec p;
    // A one-digit zone: 5Q is zone 05 with the central meridian -153.
    geo::koord_parse("5Q", "0500000", "2000000", p, 3, 0);
    EXPECT_NEAR(deg(p.lon), -153, 1e-6);
    EXPECT_GT(deg(p.lat), 18);
    // Bands C to M, in either case, are south of the equator.
    geo::pos_rec s1, s2, n;
    geo::koord_parse("33m", "0500000", "9000000", s1, 3, 0);
    geo::koord_parse("33M", "0500000", "9000000", s2, 3, 0);
    geo::koord_parse("33N", "0500000", "0000000", n, 3, 0);
    EXPECT_EQ(s1.lat, s2.lat);
    EXPECT_NEAR(deg(s1.lat), -9.04, 0.01);
    EXPECT_NEAR(deg(n.lat), 0, 1e-6);
    EXPECT_NEAR(deg(n.lon), 15, 1e-6);

    // The leading-zero option: 500000 is 500 km with it and the leading digits of a
    // seven-digit number without it; 500.000 is 500 km either way.
    geo::pos_rec a, b, c;
    app::state().utm_null = true;
    geo::koord_parse("32U", "500000", "5300000", a, 3, 0);
    geo::koord_parse("32U", "500.000", "5300000", c, 3, 0);
    EXPECT_NEAR(deg(a.lon), 9, 1e-6);
    EXPECT_EQ(a.lon, c.lon);
    app::state().utm_null = false;
    geo::koord_parse("32U", "500000", "5300000", b, 3, 0);
    EXPECT_GT(std::fabs(deg(b.lon) - 9), 10);
    geo::koord_parse("32U", "500.000", "5300000", c, 3, 0);
    EXPECT_EQ(a.lon, c.lon);

    // MGRS: 123 and 456 are 12300 m and 45600 m within the square.
    geo::pos_rec m1, m2;
    geo::koord_parse("32UPU", "123", "456", m1, 4, 0);
    geo::koord_parse("32UPU", "12300", "45600", m2, 4, 0);
    EXPECT_EQ(m1.lat, m2.lat);
    EXPECT_EQ(m1.lon, m2.lon);
    const Texte t = texte(m1, 4, "WGS 84");
    EXPECT_EQ(t.zone, "32UPU");
    EXPECT_NEAR(platform::Val(t.x), 12300, 1);
    EXPECT_NEAR(platform::Val(t.y), 45600, 1);

    // An offset of 10 mm at 1 : 50000 adds 500 m; a TAB with nothing after it adds nothing.
    geo::pos_rec r1, r2, r3;
    geo::koord_parse("32U", "0690000\t10", "5340000\t", r1, 3, 0);
    geo::koord_parse("32U", "0690500", "5340000", r2, 3, 0);
    geo::koord_parse("32U", "0690000", "5340000", r3, 3, 0);
    EXPECT_EQ(r1.lon, r2.lon);
    EXPECT_EQ(r1.lat, r2.lat);
    EXPECT_NEAR(postest::abstand_m(r1, r3), 500, 1);
}

TEST_F(PosTest, OriginSamples) {
    geo::pos_rec p;
    geo::koord_parse("org", "", "", p, 3, 0);
    EXPECT_NEAR(deg(p.lat), 0, 1e-6);
    EXPECT_NEAR(deg(p.lon), 3, 1e-6);
    struct Fall {
        int16_t fmt;
        const char* datum;
        const char* x;
        const char* y;
    };
    const Fall faelle[] = {
        {5, "Potsdam (Rauenberg) DHDN", "3500000", "0000000"},
        {6, "CH-1903", "600000", "200000"},
        {10, "Geodetic Datum 1949", "2510000", "6023150"},
        {7, "NTF", "0600000", "2200000"},
    };
    for (const auto& f : faelle) {
        geo::pos_rec o;
        const auto nr = datum_nr(f.datum);
        geo::state().datum = nr;
        geo::koord_parse("org", "", "", o, f.fmt, nr);
        const Texte t = texte(o, f.fmt, f.datum, f.fmt == 7 ? 2 : 0);
        EXPECT_NEAR(platform::Val(t.x), platform::Val(f.x), 1.0) << f.fmt;
        EXPECT_NEAR(platform::Val(t.y), platform::Val(f.y), 1.0) << f.fmt;
    }
    // The datum file's transverse Mercator grid: its false origin.
    geo::grid_rec tm;
    tm.p0 = 9, tm.p1 = 0, tm.k0 = 0.9996f, tm.fe = 500000, tm.fn = 0;
    geo::state().grid_tab = {tm};
    geo::koord_parse("org", "", "", p, 11, 0);
    EXPECT_NEAR(deg(p.lat), 0, 1e-6);
    EXPECT_NEAR(deg(p.lon), 9, 1e-6);
}

TEST_F(PosTest, DatumFileDegreeFormatInGrads) {
    geo::grid_rec g;
    g.kind = "d  ", g.p0 = 2.33722917f, g.k0 = 400.0f / 360;
    geo::grid_rec dms;
    dms.kind = "dms", dms.p0 = 0, dms.k0 = 1;
    geo::state().grid_tab = {g, dms};
    geo::pos_rec p;
    geo::koord_parse("", "100", "50", p, 11, 0);
    // within the single-precision geocentric values of the datum step (half a metre)
    EXPECT_NEAR(deg(p.lon), 90 + 2.33722917, 1e-5);
    EXPECT_NEAR(deg(p.lat), 45, 1e-5);
    // Any degree format reads every notation.
    geo::koord_parse("", "E8 30", "N47 12'36", p, 12, 0);
    EXPECT_NEAR(deg(p.lon), 8.5, 1e-5);
    EXPECT_NEAR(deg(p.lat), 47.21, 1e-5);
}

TEST_F(PosTest, BritishAndIrishLetters) {
    // T and G: 600 km east and 300 km north of the false origin, the same point as the
    // grid written out in full (a datum file grid with the same constants).
    geo::grid_rec gb;
    gb.p0 = -2, gb.p1 = 49, gb.k0 = 0.9996f, gb.fe = 400000, gb.fn = -100000;
    geo::state().grid_tab = {gb};
    const auto osgb = datum_nr("OSGB 36");
    geo::state().datum = osgb;
    geo::pos_rec a, b, c;
    geo::koord_parse("TG", "0", "0", a, 8, osgb);
    geo::koord_parse("", "0600000", "0300000", b, 11, osgb);
    EXPECT_LT(postest::abstand_m(a, b), 1.0);
    geo::koord_parse("tg", "0", "0", c, 8, osgb);
    EXPECT_EQ(a.lat, c.lat);
    // A letter outside the list counts as -1: 500 km further west.
    geo::pos_rec s, i;
    geo::koord_parse("SG", "0", "0", s, 8, osgb);
    geo::koord_parse("IG", "0", "0", i, 8, osgb);
    EXPECT_LT(deg(i.lon), deg(s.lon) - 4);
    // Irish: the square O holds Dublin.
    geo::pos_rec d;
    geo::koord_parse("O", "15903", "34672", d, 9, datum_nr("Ireland 1965"));
    EXPECT_LT(postest::abstand_m(d, pos_deg(53.3498, -6.2603)), 2.0);
}

// The kilometre texts of every grid read back to the position, with either decimal
// separator of the system.
TEST_F(PosTest, KilometreTextsRoundTrip) {
    struct Fall {
        int16_t fmt;
        const char* datum;
        double lat, lon;
    };
    const Fall faelle[] = {
        {3, "European 1950", 48.137, 11.575},   {3, "WGS 84", -33.9249, 18.4241},
        {4, "WGS 84", 48.137, 11.575},          {5, "Potsdam (Rauenberg) DHDN", 52.52, 13.405},
        {6, "CH-1903", 46.9511, 7.4386},        {7, "NTF", 43.6047, 1.4442},
        {8, "OSGB 36", 55.9533, -3.1883},       {9, "Ireland 1965", 51.8985, -8.4756},
        {10, "Geodetic Datum 1949", -41.2865, 174.7762},
    };
    app::state().gitter_km = true;
    for (char dec : {'.', ','}) {
        platform::locale().decimal = dec;
        for (const auto& f : faelle) {
            const auto p = pos_deg(f.lat, f.lon);
            const Texte t = texte(p, f.fmt, f.datum);
            EXPECT_NE(t.x.find('.'), std::string::npos) << t.x;
            EXPECT_EQ(t.y.find(','), std::string::npos) << t.y;
            EXPECT_LT(postest::abstand_m(lesen(t, f.fmt, f.datum), p), 2.0)
                << f.fmt << " " << t.zone << " " << t.x << " " << t.y;
        }
    }
}

TEST_F(PosTest, BadInputNeverCrashes) {
    // Texts without numbers read as 0 and give a valid position.
    geo::pos_rec p = pos_deg(1, 1);
    geo::koord_parse("", "abc", "xyz", p, 0, 0);
    EXPECT_EQ(p.lat, 0);
    EXPECT_EQ(p.lon, 0);

    // Failures are errors of the caller, and the position keeps its value.
    const geo::pos_rec vorher = pos_deg(10, 20);
    p = vorher;
    EXPECT_THROW(geo::koord_parse("32U", "99999999999", "0", p, 3, 0), platform::Overflow);
    EXPECT_EQ(p.lat, vorher.lat);
    EXPECT_THROW(geo::koord_parse("", "1", "1", p, 3, 99), platform::Error);
    EXPECT_THROW(geo::koord_parse("", "1", "1", p, 11, 0), platform::Error);
    geo::grid_rec k0null;
    k0null.k0 = 0;
    geo::state().grid_tab = {k0null};
    EXPECT_THROW(geo::koord_parse("", "0500000", "1000000", p, 11, 0), platform::Error);
    EXPECT_EQ(p.lon, vorher.lon);

    // Odd texts in every format: a position or an error, nothing else.
    geo::grid_rec lam;
    lam.kind = "L  ", lam.p0 = 3, lam.p1 = 46.5, lam.sp1 = 44, lam.sp2 = 49;
    lam.fe = 700000, lam.fn = 6600000;
    geo::grid_rec dms;
    dms.kind = "dms", dms.k0 = 1;
    geo::state().grid_tab = {k0null, lam, dms};
    const char* texte_[] = {"",       "1e300",   "-1e300",  "1e309", "9999999", "-9999999",
                            "\t\t",   "\xB0\xB0", "''",     "N",     "2147483647",
                            "999.999", "org",    "0\t99999999", "-", "."};
    geo::state().datum = datum_nr("NTF");
    for (int16_t fmt = 0; fmt <= 13; ++fmt) {
        for (const char* zone : {"", "org", "99ZZZ", "5", "QQ", "1"}) {
            for (const char* x : texte_) {
                for (const char* y : {"0", "1e309", "-9999999", "6602315"}) {
                    geo::pos_rec q;
                    try {
                        geo::koord_parse(zone, x, y, q, fmt, geo::state().datum);
                    } catch (const platform::Error&) {
                    }
                }
            }
        }
    }
    SUCCEED();
}

TEST_F(PosTest, PositionTextsNeverCrash) {
    // Every format on every datum, around the globe and at the poles: texts or an error.
    geo::grid_rec tm;
    tm.p0 = 9, tm.k0 = 0.9996f, tm.fe = 500000;
    geo::grid_rec lam;
    lam.kind = "L  ", lam.p0 = 3, lam.p1 = 46.5, lam.sp1 = 44, lam.sp2 = 49;
    geo::state().grid_tab = {tm, lam};
    const auto& st = geo::state();
    for (int16_t d = 0; d < static_cast<int16_t>(st.datum_tab.size()); ++d) {
        for (int16_t fmt = -1; fmt <= 13; ++fmt) {
            for (double lat : {-90.0, -88.0, -45.0, 0.0, 45.0, 87.9, 90.0}) {
                for (double lon : {-180.0, -90.0, 0.0, 90.0, 179.9999}) {
                    Texte t;
                    geo::state().datum = d;
                    geo::state().zone = 0;
                    try {
                        geo::pos_text(pos_deg(lat, lon), t.zone, t.x, t.y, -1, fmt);
                    } catch (const platform::Error&) {
                    }
                }
            }
        }
    }
    SUCCEED();
}
