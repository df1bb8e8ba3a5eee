/*
 * Checks how the text of a datum file becomes the tables in geo::state() and how a datum is then
 * picked by name. Most tests write a small file and read it through lies; those that expect a
 * message or an error call geo::datum_datei_lesen directly. The results sit in shared state that
 * the base fixture resets around each test, so a test that reads twice resets in between. Where a
 * message box is expected, its answer is queued first and the current folder holds the language
 * file.
 */
#include "geo/datum.h"

#include <cmath>

#include "app/restxt.h"
#include "geo_fixture.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/temp_dir.h"

using namespace geotest;

namespace {

// Five zero differences make a line the WGS 84 entry, whatever its name. The texts here carry it
// because a file without such a line raises a critical message.
const std::string wgs = "WGS 84,0,0,0,0,0\r\n";

class Datum : public GeoTest {};

TEST_F(Datum, FirstLineWithElevenFields) {
    // Twelve fields go in and eleven are kept, one default datum for each built-in format; d11 is
    // dropped.
    lies("d0,d1,d2,d3,d4,d5,d6,d7,d8,d9,d10,d11\r\n" + wgs);
    const auto& v = geo::state().datum_vorgabe;
    ASSERT_EQ(v.size(), 11u);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(v[i], "d" + std::to_string(i));
}

TEST_F(Datum, OlderFirstLineWithoutMgrs) {
    // With ten fields the fourth also serves the fifth place and the rest move up by one: d3
    // stands at 3 and 4, d4 at 5, d9 at 10.
    lies("d0,d1,d2,d3,d4,d5,d6,d7,d8,d9\r\n" + wgs);
    const auto& v = geo::state().datum_vorgabe;
    ASSERT_EQ(v.size(), 11u);
    const char* expected[] = {"d0", "d1", "d2", "d3", "d3", "d4", "d5", "d6", "d7", "d8", "d9"};
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(v[i], expected[i]) << i;
}

TEST_F(Datum, FormatLines) {
    // A line starting with # describes a format: name, default datum, then either a kind letter
    // with its values or directly the numbers of a transverse Mercator grid. The eleven fields of
    // the first line take places 0 to 10, so the first format line lands at 11.
    lies("a,a,a,a,a,a,a,a,a,a,a\r\n"
         "#Grads,NTF,D,2.33722917,1.111111\r\n"
         "#Minutes,Potsdam,DM,-17.6666667\r\n"
         "#Seconds,P,DMS ,0,0\r\n"
         "#Lower,P,dms,1,2,3,4\r\n"
         "#Lambert,NTF,L,3,46.5,44,49,700000.5,6600001.5\r\n"
         "#TM,OSGB 36,-2,49,0.9996012717,400000,-100000\r\n"
         "#TM no scale,X,9,0\r\n" + wgs);
    const auto& st = geo::state();
    ASSERT_EQ(st.grid_tab.size(), 7u);
    // Eleven built-in formats and the seven read here make 18, so grid_tab[i] belongs to
    // posform_liste[11 + i].
    ASSERT_EQ(st.posform_liste.size(), 18u);
    EXPECT_EQ(st.posform_liste[11], "Grads");
    EXPECT_EQ(st.posform_liste[17], "TM no scale");
    ASSERT_EQ(st.datum_vorgabe.size(), 18u);
    EXPECT_EQ(st.datum_vorgabe[11], "NTF");
    EXPECT_EQ(st.datum_vorgabe[16], "OSGB 36");

    const auto& g = st.grid_tab;
    EXPECT_EQ(g[0].kind, "d  ");
    EXPECT_FLOAT_EQ(g[0].p0, 2.33722917f);
    EXPECT_FLOAT_EQ(g[0].k0, 1.111111f);
    EXPECT_EQ(g[1].kind, "dm ");
    EXPECT_FLOAT_EQ(g[1].p0, -17.6666667f);
    EXPECT_FLOAT_EQ(g[1].k0, 1); // missing units per degree: 1
    EXPECT_EQ(g[2].kind, "dms");
    EXPECT_FLOAT_EQ(g[2].k0, 1); // 0 becomes 1
    // Lower-case "dms" is no degree format: a transverse Mercator grid on meridian 0.
    EXPECT_EQ(g[3].kind, "   ");
    EXPECT_FLOAT_EQ(g[3].p0, 0);
    // The text dms reads as the number 0 for p0, and the values after it fill p1, k0, fe and fn in
    // turn.
    EXPECT_FLOAT_EQ(g[3].p1, 1);
    EXPECT_FLOAT_EQ(g[3].k0, 2);
    EXPECT_EQ(g[3].fe, 3);
    EXPECT_EQ(g[3].fn, 4);
    EXPECT_EQ(g[4].kind, "L  ");
    EXPECT_FLOAT_EQ(g[4].p0, 3);
    EXPECT_FLOAT_EQ(g[4].p1, 46.5f);
    EXPECT_FLOAT_EQ(g[4].sp1, 44);
    EXPECT_FLOAT_EQ(g[4].sp2, 49);
    EXPECT_EQ(g[4].fe, 700000); // halves to even
    EXPECT_EQ(g[4].fn, 6600002);
    EXPECT_EQ(g[5].kind, "   ");
    EXPECT_FLOAT_EQ(g[5].p0, -2);
    EXPECT_FLOAT_EQ(g[5].p1, 49);
    EXPECT_FLOAT_EQ(g[5].k0, 0.9996012717f);
    EXPECT_EQ(g[5].fe, 400000);
    EXPECT_EQ(g[5].fn, -100000);
    // Without a scale field the scale is 0: no default applies.
    EXPECT_FLOAT_EQ(g[6].k0, 0);
    // The format lines are no datums.
    EXPECT_EQ(st.datum_tab.size(), 1u);
}

TEST_F(Datum, DerivedValuesOfPublishedEllipsoids) {
    // The second field is the WGS 84 axis minus the datum's own, so Bessel gives 6378137 - 739.845
    // = 6377397.155. The third is the same difference of the flattenings times 10000:
    // 0.003352810665 - 0.000010037483 = 0.003342773182, which is 1 / 299.1528.
    lies("a\r\n"
         "Bessel,739.845,0.10037483,582,105,414\r\n"
         "International,-251,-0.14192702,-87,-98,-121\r\n"
         "Airy,573.604,0.11960023,375,-111,431\r\n" + wgs);
    struct { double a, rf, b; } published[] = {
        {6377397.155, 299.1528128, 6356078.963},
        {6378388.0, 297.0, 6356911.946},
        {6377563.396, 299.3249646, 6356256.909},
        {6378137.0, 298.257223563, 6356752.314},
    };
    const auto& t = geo::state().datum_tab;
    ASSERT_EQ(t.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const auto& d = t[i];
        const double f = 1 / published[i].rf;
        EXPECT_NEAR(d.a, published[i].a, 0.5) << d.name;
        EXPECT_NEAR(d.f, f, 1e-9) << d.name;
        EXPECT_NEAR(d.b, published[i].b, 1.0) << d.name;
        EXPECT_NEAR(d.e2, 2 * f - f * f, 1e-8) << d.name;
        // e2p and n are differences of single-precision values: a few 1e-7.
        EXPECT_NEAR(d.e2p, (2 * f - f * f) / ((1 - f) * (1 - f)), 3e-7) << d.name;
        EXPECT_NEAR(d.n, f / (2 - f), 6e-8) << d.name;
    }
    EXPECT_EQ(t[0].dx, 582);
    EXPECT_EQ(t[0].dy, 105);
    EXPECT_EQ(t[0].dz, 414);
    EXPECT_EQ(geo::state().datum_wgs84, 3);
    EXPECT_EQ(geo::state().datum_liste.back(), "WGS 84");
}

TEST_F(Datum, FlatteningDifferenceScaling) {
    // The size of the third field decides its scale: 0.00015 is subtracted as it stands, while
    // 0.00025 is first divided by 10000 and changes the flattening by only 0.000000025. Negative
    // values such as the clarke line's are scaled too.
    lies("a\r\n"
         "plain,0,0.00015,0,0,0\r\n"
         "scaled,0,0.00025,0,0,0\r\n"
         "clarke,0,-0.37264639,0,0,0\r\n"
         "tiny,0,-0.0000000000164,0,0,0\r\n" + wgs);
    const auto& t = geo::state().datum_tab;
    const float fw = 0.003352810665f;
    EXPECT_FLOAT_EQ(t[0].f, fw - 0.00015f);
    EXPECT_FLOAT_EQ(t[1].f, fw - 0.00025f / 10000);
    EXPECT_FLOAT_EQ(t[2].f, fw + 0.37264639f / 10000);
    // A flattening difference that is not 0 is no WGS 84 line, however small.
    EXPECT_EQ(geo::state().datum_wgs84, 4);
}

TEST_F(Datum, ShiftsAreRoundedHalfToEven) {
    // 2.5 goes to 2 and -3.5 to -4, the even neighbours; 4.4999 is no tie and goes to 4. The 4.5
    // of WGS 72 would become 5 if halves went away from zero.
    lies("a\r\nx,1,0,2.5,-3.5,4.4999\r\nWGS 72,2,0.00031211,0,0,4.5\r\n" + wgs);
    const auto& t = geo::state().datum_tab;
    EXPECT_EQ(t[0].dx, 2);
    EXPECT_EQ(t[0].dy, -4);
    EXPECT_EQ(t[0].dz, 4);
    EXPECT_EQ(t[1].dz, 4);
}

TEST_F(Datum, Nad83WrittenWithADecimalComma) {
    // The decimal comma cuts -0,00000016 into two fields. For the name NAD83 they are joined again
    // and the shifts are taken one field later; for NAD 83 the second half is read as a shift of
    // 16, and 1 and 2 follow it.
    lies("a\r\nNAD83,0,-0,00000016,1,2,3\r\nNAD 83,0,-0,00000016,1,2\r\n" + wgs);
    const auto& t = geo::state().datum_tab;
    EXPECT_FLOAT_EQ(t[0].f, 0.003352810665f + 0.00000016f);
    EXPECT_EQ(t[0].dx, 1);
    EXPECT_EQ(t[0].dy, 2);
    EXPECT_EQ(t[0].dz, 3);
    // Any other name: the fields stay apart.
    EXPECT_FLOAT_EQ(t[1].f, 0.003352810665f);
    EXPECT_EQ(t[1].dx, 16);
    EXPECT_EQ(t[1].dy, 1);
    EXPECT_EQ(t[1].dz, 2);
}

TEST_F(Datum, NamesAreKeptAsWritten) {
    lies("a\r\n Potsdam ,739.845,0.10037483,582,105,414\r\n" + wgs);
    EXPECT_EQ(geo::state().datum_tab[0].name, " Potsdam ");
    EXPECT_EQ(geo::state().datum_liste[0], " Potsdam ");
}

TEST_F(Datum, TheLaterWgs84LineWins) {
    lies("a\r\n" + wgs + "x,1,0,0,0,0\r\nWGS84 again,0,0,0,0,0\r\nx,1,0,0,0,0\r\n");
    EXPECT_EQ(geo::state().datum_wgs84, 2);
    // An empty line is a datum without a name whose values are all 0.
    geo::reset_state();
    lies("a\r\n" + wgs + "\r\nx,1,0,0,0,0\r\n");
    EXPECT_EQ(geo::state().datum_wgs84, 1);
    EXPECT_EQ(geo::state().datum_tab[1].name, "");
}

// Texts are looked up in a language file built from the shipped text form into a folder of
// its own, as the program's folder would hold it.
class DatumMessages : public Datum {
protected:
    void SetUp() override {
        Datum::SetUp();
        app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt",
                            res_dir.file("pelmoro.res"), true);
        bin = res_dir.path();
        ASSERT_TRUE(platform::file_exists(bin + "/pelmoro.res"));
    }
    testsupport::TempDir res_dir;
    std::string bin;
};

TEST_F(DatumMessages, NoWgs84Line) {
    testsupport::CurrentFolderScope cur(bin);
    boxes->answer(platform::vbOK);
    const std::string p = dir.write("Datum.ini", "a\r\nx,1,0,0,0,0\r\n");
    // A file without a WGS 84 line still counts as read: its datums are kept and the index is -1.
    EXPECT_TRUE(geo::datum_datei_lesen(p));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].flags & 0x70, platform::vbCritical);
    EXPECT_NE(boxes->asked[0].text.find("WGS 84"), std::string::npos);
    EXPECT_EQ(geo::state().datum_wgs84, -1);
    EXPECT_EQ(geo::state().datum_tab.size(), 1u);
}

TEST_F(DatumMessages, MissingFile) {
    boxes->answer(platform::vbOK);
    {
        testsupport::CurrentFolderScope cur(dir.path());
        // The language file is needed for the message: take it from the program's folder.
        std::string res;
        ASSERT_TRUE(platform::read_file(bin + "/pelmoro.res", res));
        dir.write("pelmoro.res", res);
        EXPECT_FALSE(geo::datum_datei_lesen());
    }
    ASSERT_EQ(boxes->asked.size(), 1u);
    const std::string& t = boxes->asked[0].text;
    EXPECT_EQ(boxes->asked[0].flags & 0x70, platform::vbCritical);
    EXPECT_NE(t.find("Datum.ini"), std::string::npos);
    EXPECT_NE(t.find(dir.path()), std::string::npos);
    const std::string tail = " - please follow the instructions in the file readme.txt";
    // Sizes are unsigned: without this check a shorter text would make the subtraction below wrap
    // round.
    ASSERT_GE(t.size(), tail.size());
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
    EXPECT_TRUE(geo::state().datum_tab.empty());
}

TEST_F(DatumMessages, FileNameWithOtherLetterCase) {
    dir.write("DATUM.INI", "a\r\n" + wgs);
    testsupport::CurrentFolderScope cur(dir.path());
    EXPECT_TRUE(geo::datum_datei_lesen());
    EXPECT_EQ(geo::state().datum_wgs84, 0);
}

TEST_F(Datum, ShiftOutOfRangeRaisesAnOverflow) {
    // 40000 lies past 32767, the end of the signed 16-bit range. The error ends the reading at
    // once, so neither the line named after nor the WGS 84 line reaches the table.
    const std::string p = dir.write(
        "Datum.ini", "a\r\nfirst,1,0,1,2,3\r\nbad,1,0,40000,0,0\r\nafter,1,0,0,0,0\r\n" + wgs);
    EXPECT_THROW(geo::datum_datei_lesen(p), platform::Overflow);
    // The lines before stay.
    ASSERT_EQ(geo::state().datum_tab.size(), 1u);
    EXPECT_EQ(geo::state().datum_tab[0].name, "first");
    // 3000000000 stands in the place of fn and lies past 2147483647; the failing format leaves no
    // entry in the grid table.
    const std::string q = dir.write("Datum2.ini", "a\r\n#G,x,1,2,3,4,3000000000,0\r\n" + wgs);
    geo::reset_state();
    EXPECT_THROW(geo::datum_datei_lesen(q), platform::Overflow);
    EXPECT_TRUE(geo::state().grid_tab.empty());
}

TEST_F(Datum, DamagedLinesNeverCrash) {
    // The four lines with # become grids even when fields are missing. The line of commas has only
    // zero values and would count as WGS 84 too, but the real line comes last and wins.
    lies("\r\n,,,,\r\n#\r\n#,,,\r\n#x,y,L\r\n#x,y,D\r\n\xff\xfe,abc,def,x,-,+\r\n" + wgs);
    EXPECT_EQ(geo::state().grid_tab.size(), 4u);
    EXPECT_EQ(geo::state().datum_wgs84, static_cast<int16_t>(geo::state().datum_tab.size() - 1));
    // A number too large for the shift is an overflow, not a crash.
    geo::reset_state();
    const std::string p = dir.write("Datum3.ini", "a\r\nhuge,1,0,1e400,0,0\r\n" + wgs);
    EXPECT_THROW(geo::datum_datei_lesen(p), platform::Overflow);
}

// The shipped datum file: every default names a datum exactly, WGS 84 comes last.
TEST_F(Datum, ShippedDatumFile) {
    // The built-in formats must be in the list first, because the sizes of the format list and the
    // default list are compared below.
    geo::posform_builtin_fill();
    ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
    EXPECT_TRUE(boxes->asked.empty());
    const auto& st = geo::state();
    ASSERT_GE(st.datum_tab.size(), 20u);
    EXPECT_EQ(st.datum_wgs84, static_cast<int16_t>(st.datum_tab.size() - 1));
    EXPECT_EQ(st.datum_liste.back(), "WGS 84");
    ASSERT_EQ(st.datum_vorgabe.size(), st.posform_liste.size());
    for (size_t f = 0; f < st.datum_vorgabe.size(); ++f) {
        const std::string v = platform::Trim(st.datum_vorgabe[f]);
        bool found = false;
        for (const auto& d : st.datum_liste) found = found || d == v;
        EXPECT_TRUE(found) << "format " << f << ": " << v;
    }
    for (const auto& d : st.datum_tab) {
        EXPECT_FALSE(d.name.empty());
        EXPECT_EQ(d.name, platform::Trim(d.name));
        EXPECT_GT(d.a, 6377000);
        EXPECT_LT(d.a, 6378400);
    }
    // One format of each kind.
    std::string kinds;
    // Brackets mark where each three-character kind begins and ends, so blanks of neighbouring
    // kinds can't run together into a false match.
    for (const auto& g : st.grid_tab) kinds += "[" + g.kind + "]";
    EXPECT_NE(kinds.find("[d  ]"), std::string::npos);
    EXPECT_NE(kinds.find("[dm ]"), std::string::npos);
    EXPECT_NE(kinds.find("[L  ]"), std::string::npos);
    EXPECT_NE(kinds.find("[   ]"), std::string::npos);
}

class DatumSelect : public DatumMessages {
protected:
    // Fixes the positions the cases rely on: Potsdam 0, the three entries beginning with Euro 1 to
    // 3, WGS 84 4.
    void SetUp() override {
        DatumMessages::SetUp();
        lies("a\r\nPotsdam,739.845,0.10037483,582,105,414\r\n"
             "European 1950,-251,-0.14192702,-87,-98,-121\r\n"
             "European 1979,-251,-0.14192702,-86,-98,-119\r\n"
             "Euro,-251,-0.14192702,-86,-98,-119\r\n" + wgs);
    }
};

TEST_F(DatumSelect, PrefixRules) {
    auto& st = geo::state();
    // Entries are compared by how many leading characters they share with the name, ignoring case.
    // European 19 shares 11 with entries 1 and 2, so the earlier one is taken; European 1979 x
    // shares 13 with entry 2 and only 11 with entry 1.
    struct { const char* name; const char* alias; int16_t start; int16_t expected; } cases[] = {
        {"WGS-84", "WGS 84", 0, 4},                  // through the alias
        {"wgs 84", "WGS 84", 2, 4},
        {"Potsdam (Rauenberg) DHDN", "", 4, 0},      // longest prefix: Potsdam
        {"POTSDAM-RAUENBERG DHDN", "WGS 84", 4, 0},  // alias not in the name
        {"European 1950 (mean)", "", 4, 1},
        {"European 19", "", 0, 1},                   // equally long: the earlier entry
        {"EUR", "", 0, 1},                           // three characters shared by three entries
        {"European 1979 x", "", 0, 2},               // a later, longer prefix wins
        {"Eu", "", 0, 1},                            // two characters are enough
    };
    for (const auto& c : cases) {
        st.datum = c.start;
        geo::datum_select(c.name, c.alias);
        EXPECT_EQ(st.datum, c.expected) << c.name;
    }
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(DatumSelect, NoMatchOnWgs84Informs) {
    testsupport::CurrentFolderScope cur(bin);
    auto& st = geo::state();
    st.datum = 4;
    boxes->answer(platform::vbOK);
    // With WGS 84 already selected there is nothing to choose, so the box only informs and the
    // selection stays.
    geo::datum_select("X", "");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].flags, platform::vbExclamation);
    EXPECT_NE(boxes->asked[0].text.find("X"), std::string::npos);
    EXPECT_EQ(st.datum, 4);
}

TEST_F(DatumSelect, NoMatchElsewhereAsks) {
    testsupport::CurrentFolderScope cur(bin);
    auto& st = geo::state();
    // From another datum the box offers a change to WGS 84: No keeps Potsdam, Yes selects entry 4.
    st.datum = 0;
    boxes->answer(platform::vbNo);
    geo::datum_select("Tokyo", "");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo + platform::vbExclamation);
    EXPECT_NE(boxes->asked[0].text.find("Tokyo"), std::string::npos);
    EXPECT_NE(boxes->asked[0].text.find("Potsdam"), std::string::npos);
    EXPECT_EQ(st.datum, 0);
    boxes->answer(platform::vbYes);
    geo::datum_select("Tokyo", "");
    EXPECT_EQ(st.datum, 4);
}

} // namespace
